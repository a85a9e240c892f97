#include "platform/host/colors.h"

#include <QString>

namespace platform {

OleColor translateColor(OleColor c) {
    if (!isSystemColor(c)) return c & 0x00FFFFFFu;
    // The classic 3D scheme: the values the controls were drawn against.
    switch (c & 0xFF) {
        case 0x00: return rgb(200, 200, 200);   // scroll bar
        case 0x01: return rgb(0, 128, 128);     // desktop
        case 0x02: return rgb(0, 0, 128);       // active title
        case 0x03: return rgb(128, 128, 128);   // inactive title
        case 0x04: return rgb(192, 192, 192);   // menu
        case 0x05: return rgb(255, 255, 255);   // window
        case 0x06: return rgb(0, 0, 0);         // window frame
        case 0x07: return rgb(0, 0, 0);         // menu text
        case 0x08: return rgb(0, 0, 0);         // window text
        case 0x09: return rgb(255, 255, 255);   // title text
        case 0x0A: return rgb(192, 192, 192);   // active border
        case 0x0B: return rgb(192, 192, 192);   // inactive border
        case 0x0C: return rgb(128, 128, 128);   // application workspace
        case 0x0D: return rgb(0, 0, 128);       // highlight
        case 0x0E: return rgb(255, 255, 255);   // highlight text
        case 0x0F: return rgb(192, 192, 192);   // button face
        case 0x10: return rgb(128, 128, 128);   // button shadow
        case 0x11: return rgb(128, 128, 128);   // grey text
        case 0x12: return rgb(0, 0, 0);         // button text
        case 0x13: return rgb(192, 192, 192);   // inactive title text
        case 0x14: return rgb(255, 255, 255);   // 3D highlight
        case 0x15: return rgb(0, 0, 0);         // 3D dark shadow
        case 0x16: return rgb(223, 223, 223);   // 3D light
        case 0x17: return rgb(0, 0, 0);         // tooltip text
        case 0x18: return rgb(255, 255, 225);   // tooltip background
        default: return rgb(0, 0, 0);
    }
}

QColor toQColor(OleColor c) {
    const OleColor t = translateColor(c);
    return QColor(redOf(t), greenOf(t), blueOf(t));
}

OleColor fromQColor(const QColor& c) { return rgb(c.red(), c.green(), c.blue()); }

QString colorToText(OleColor c) {
    return QStringLiteral("&H%1&").arg(c, 8, 16, QLatin1Char('0')).toUpper();
}

bool colorFromText(const QString& text, OleColor* out) {
    QString t = text.trimmed();
    if (!t.startsWith(QLatin1String("&H"), Qt::CaseInsensitive)) return false;
    t = t.mid(2);
    if (t.endsWith(QLatin1Char('&'))) t.chop(1);
    if (t.isEmpty() || t.size() > 8) return false;
    bool ok = false;
    const uint v = t.toUInt(&ok, 16);
    if (!ok) return false;
    *out = v;
    return true;
}

}  // namespace platform
