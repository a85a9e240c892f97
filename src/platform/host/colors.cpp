#include "platform/host/colors.h"

#include "platform/host/control.h"
#include "platform/host/form.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QString>
#include <QStyle>
#include <algorithm>

namespace platform {

namespace {

constexpr int SystemColorCount = 0x19;

// The classic 3D scheme: the values the controls' pixel rules were written against.
constexpr OleColor classicTable[SystemColorCount] = {
    rgb(200, 200, 200),   // scroll bar
    rgb(0, 128, 128),     // desktop
    rgb(0, 0, 128),       // active title
    rgb(128, 128, 128),   // inactive title
    rgb(192, 192, 192),   // menu
    rgb(255, 255, 255),   // window
    rgb(0, 0, 0),         // window frame
    rgb(0, 0, 0),         // menu text
    rgb(0, 0, 0),         // window text
    rgb(255, 255, 255),   // title text
    rgb(192, 192, 192),   // active border
    rgb(192, 192, 192),   // inactive border
    rgb(128, 128, 128),   // application workspace
    rgb(0, 0, 128),       // highlight
    rgb(255, 255, 255),   // highlight text
    rgb(192, 192, 192),   // button face
    rgb(128, 128, 128),   // button shadow
    rgb(128, 128, 128),   // grey text
    rgb(0, 0, 0),         // button text
    rgb(192, 192, 192),   // inactive title text
    rgb(255, 255, 255),   // 3D highlight
    rgb(0, 0, 0),         // 3D dark shadow
    rgb(223, 223, 223),   // 3D light
    rgb(0, 0, 0),         // tooltip text
    rgb(255, 255, 225),   // tooltip background
};

// The palette role each system colour is read from (the same roles a desktop's own system
// colours fill when it builds a palette from them).
struct Role {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};
constexpr Role roleTable[SystemColorCount] = {
    {QPalette::Active, QPalette::Mid},              // scroll bar
    {QPalette::Active, QPalette::Dark},             // desktop
    {QPalette::Active, QPalette::Highlight},        // active title
    {QPalette::Active, QPalette::Dark},             // inactive title
    {QPalette::Active, QPalette::Window},           // menu
    {QPalette::Active, QPalette::Base},             // window
    {QPalette::Active, QPalette::Shadow},           // window frame
    {QPalette::Active, QPalette::WindowText},       // menu text
    {QPalette::Active, QPalette::Text},             // window text
    {QPalette::Active, QPalette::HighlightedText},  // title text
    {QPalette::Active, QPalette::Window},           // active border
    {QPalette::Active, QPalette::Window},           // inactive border
    {QPalette::Active, QPalette::Dark},             // application workspace
    {QPalette::Active, QPalette::Highlight},        // highlight
    {QPalette::Active, QPalette::HighlightedText},  // highlight text
    {QPalette::Active, QPalette::Button},           // button face
    {QPalette::Active, QPalette::Dark},             // button shadow
    {QPalette::Disabled, QPalette::Text},           // grey text
    {QPalette::Active, QPalette::ButtonText},       // button text
    {QPalette::Active, QPalette::Window},           // inactive title text
    {QPalette::Active, QPalette::Light},            // 3D highlight
    {QPalette::Active, QPalette::Shadow},           // 3D dark shadow
    {QPalette::Active, QPalette::Midlight},         // 3D light
    {QPalette::Active, QPalette::ToolTipText},      // tooltip text
    {QPalette::Active, QPalette::ToolTipBase},      // tooltip background
};

SystemColorSource source = SystemColorSource::Palette;

// The palette's values, read once per palette: drawing translates colours pixel by pixel.
struct PaletteValues {
    const QCoreApplication* app = nullptr;   // the application they were read from
    bool valid = false;
    OleColor values[SystemColorCount] = {};
};
PaletteValues cache;

// Tells every control and form that the system colours changed, so that what they set from
// them (widget palettes, retained drawings) is made again.
void systemColorsChanged() {
    cache.valid = false;
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    for (QWidget* w : QApplication::allWidgets()) {
        if (auto* c = qobject_cast<Control*>(w)) c->systemColorsChanged();
        else if (auto* f = qobject_cast<Form*>(w)) f->setBackColor(f->BackColor());
    }
}

// Hears the application's palette change (a desktop switching to dark, setPalette), which Qt
// tells the application object itself before any widget.
class PaletteWatch : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched == parent() && e->type() == QEvent::ApplicationPaletteChange) systemColorsChanged();
        return false;
    }
};
QPointer<PaletteWatch> watch;

void readPalette(QCoreApplication* app) {
    cache.app = app;
    cache.valid = true;
    if (!qobject_cast<QGuiApplication*>(app)) {
        std::copy(std::begin(classicTable), std::end(classicTable), cache.values);
        return;
    }
    if (!watch) {
        watch = new PaletteWatch(app);
        app->installEventFilter(watch);
    }
    const QPalette p = QGuiApplication::palette();
    for (int i = 0; i < SystemColorCount; ++i) cache.values[i] = fromQColor(p.color(roleTable[i].group, roleTable[i].role));
}

}  // namespace

OleColor classicColor(OleColor c) {
    if (!isSystemColor(c)) return c & 0x00FFFFFFu;
    const int i = int(c & 0xFF);
    return i < SystemColorCount ? classicTable[i] : rgb(0, 0, 0);
}

OleColor translateColor(OleColor c) {
    if (!isSystemColor(c)) return c & 0x00FFFFFFu;
    const int i = int(c & 0xFF);
    if (source == SystemColorSource::Classic || i >= SystemColorCount) return classicColor(c);
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return classicTable[i];
    if (!cache.valid || cache.app != app) readPalette(app);
    return cache.values[i];
}

SystemColorSource systemColorSource() { return source; }

void setSystemColorSource(SystemColorSource s) {
    if (s == source) return;
    source = s;
    systemColorsChanged();
}

QPalette darkPalette() {
    QPalette p;
    p.setResolveMask(0);
    auto all = [&p](QPalette::ColorRole r, QColor c) { p.setColor(r, c); };
    all(QPalette::Window, QColor(53, 53, 53));
    all(QPalette::WindowText, QColor(230, 230, 230));
    all(QPalette::Base, QColor(35, 35, 35));
    all(QPalette::AlternateBase, QColor(45, 45, 45));
    all(QPalette::ToolTipBase, QColor(64, 64, 64));
    all(QPalette::ToolTipText, QColor(230, 230, 230));
    all(QPalette::PlaceholderText, QColor(140, 140, 140));
    all(QPalette::Text, QColor(230, 230, 230));
    all(QPalette::Button, QColor(53, 53, 53));
    all(QPalette::ButtonText, QColor(230, 230, 230));
    all(QPalette::BrightText, QColor(255, 90, 90));
    all(QPalette::Light, QColor(95, 95, 95));
    all(QPalette::Midlight, QColor(72, 72, 72));
    all(QPalette::Mid, QColor(40, 40, 40));
    all(QPalette::Dark, QColor(28, 28, 28));
    all(QPalette::Shadow, QColor(12, 12, 12));
    all(QPalette::Highlight, QColor(42, 130, 218));
    all(QPalette::HighlightedText, QColor(255, 255, 255));
    all(QPalette::Link, QColor(90, 165, 255));
    all(QPalette::LinkVisited, QColor(190, 140, 255));
    for (QPalette::ColorRole r : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, r, QColor(125, 125, 125));
    p.setColor(QPalette::Disabled, QPalette::Base, QColor(45, 45, 45));
    p.setColor(QPalette::Disabled, QPalette::Highlight, QColor(80, 80, 80));
    p.setColor(QPalette::Disabled, QPalette::HighlightedText, QColor(170, 170, 170));
    return p;
}

QPalette classicPalette() {
    QPalette p;
    p.setResolveMask(0);
    auto sys = [](OleColor c) { return toQColor(classicColor(c)); };
    auto all = [&p](QPalette::ColorRole r, QColor c) { p.setColor(r, c); };
    all(QPalette::Window, sys(SysColor::Menu));
    all(QPalette::WindowText, sys(SysColor::MenuText));
    all(QPalette::Base, sys(SysColor::Window));
    all(QPalette::AlternateBase, sys(SysColor::Light3D));
    all(QPalette::ToolTipBase, sys(SysColor::InfoBackground));
    all(QPalette::ToolTipText, sys(SysColor::InfoText));
    all(QPalette::PlaceholderText, sys(SysColor::GrayText));
    all(QPalette::Text, sys(SysColor::WindowText));
    all(QPalette::Button, sys(SysColor::ButtonFace));
    all(QPalette::ButtonText, sys(SysColor::ButtonText));
    all(QPalette::BrightText, sys(SysColor::Highlight3D));
    all(QPalette::Light, sys(SysColor::Highlight3D));
    all(QPalette::Midlight, sys(SysColor::Light3D));
    all(QPalette::Mid, sys(SysColor::ScrollBar));
    all(QPalette::Dark, sys(SysColor::ButtonShadow));
    all(QPalette::Shadow, sys(SysColor::DarkShadow3D));
    all(QPalette::Highlight, sys(SysColor::Highlight));
    all(QPalette::HighlightedText, sys(SysColor::HighlightText));
    all(QPalette::Link, QColor(0, 0, 255));
    all(QPalette::LinkVisited, QColor(128, 0, 128));
    for (QPalette::ColorRole r : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, r, sys(SysColor::GrayText));
    p.setColor(QPalette::Disabled, QPalette::Base, sys(SysColor::ButtonFace));
    return p;
}

bool applyPaletteByName(const QString& name) {
    const QString n = name.trimmed().toLower();
    QPalette p;
    if (n == QLatin1String("desktop")) p.setResolveMask(0);   // nothing of its own: the platform's
    else if (n == QLatin1String("light")) p = QApplication::style()->standardPalette();
    else if (n == QLatin1String("dark")) p = darkPalette();
    else if (n == QLatin1String("classic")) p = classicPalette();
    else return false;
    setSystemColorSource(n == QLatin1String("classic") ? SystemColorSource::Classic : SystemColorSource::Palette);
    QApplication::setPalette(p);
    return true;
}

QColor toQColor(OleColor c) {
    const OleColor t = translateColor(c);
    return QColor(redOf(t), greenOf(t), blueOf(t));
}

OleColor fromQColor(const QColor& c) { return rgb(c.red(), c.green(), c.blue()); }

SystemColors::Name systemColorName(OleColor c) {
    const OleColor index = c & 0x7FFFFFFFu;
    return isSystemColor(c) && index < OleColor(SystemColorCount) ? SystemColors::Name(index) : SystemColors::Custom;
}

OleColor withSystemColorName(OleColor current, SystemColors::Name name) {
    if (name >= 0 && name < SystemColorCount) return 0x80000000u | OleColor(name);
    return isSystemColor(current) ? translateColor(current) : current;
}

OleColor withRgb(OleColor current, const QColor& c) { return c.isValid() ? fromQColor(c) : current; }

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
