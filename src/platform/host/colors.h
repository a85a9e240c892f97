#pragma once
// 32-bit colour values: the low three bytes are red, green, blue (red lowest); a value with the
// high bit set names a system colour by its index in the low byte.
#include <QColor>
#include <QtGlobal>

namespace platform {

using OleColor = quint32;   // write `quint32` in Q_PROPERTY declarations

namespace SysColor {
constexpr OleColor ScrollBar = 0x80000000u;
constexpr OleColor Desktop = 0x80000001u;
constexpr OleColor ActiveTitle = 0x80000002u;
constexpr OleColor InactiveTitle = 0x80000003u;
constexpr OleColor Menu = 0x80000004u;
constexpr OleColor Window = 0x80000005u;
constexpr OleColor WindowFrame = 0x80000006u;
constexpr OleColor MenuText = 0x80000007u;
constexpr OleColor WindowText = 0x80000008u;
constexpr OleColor TitleText = 0x80000009u;
constexpr OleColor ActiveBorder = 0x8000000Au;
constexpr OleColor InactiveBorder = 0x8000000Bu;
constexpr OleColor AppWorkspace = 0x8000000Cu;
constexpr OleColor Highlight = 0x8000000Du;
constexpr OleColor HighlightText = 0x8000000Eu;
constexpr OleColor ButtonFace = 0x8000000Fu;
constexpr OleColor ButtonShadow = 0x80000010u;
constexpr OleColor GrayText = 0x80000011u;
constexpr OleColor ButtonText = 0x80000012u;
constexpr OleColor InactiveTitleText = 0x80000013u;
constexpr OleColor Highlight3D = 0x80000014u;   // 3D highlight
constexpr OleColor DarkShadow3D = 0x80000015u;  // 3D dark shadow
constexpr OleColor Light3D = 0x80000016u;
constexpr OleColor InfoText = 0x80000017u;
constexpr OleColor InfoBackground = 0x80000018u;
}  // namespace SysColor

constexpr OleColor rgb(int r, int g, int b) {
    return OleColor(r & 0xFF) | (OleColor(g & 0xFF) << 8) | (OleColor(b & 0xFF) << 16);
}
constexpr int redOf(OleColor c) { return int(c & 0xFF); }
constexpr int greenOf(OleColor c) { return int((c >> 8) & 0xFF); }
constexpr int blueOf(OleColor c) { return int((c >> 16) & 0xFF); }
constexpr bool isSystemColor(OleColor c) { return (c & 0x80000000u) != 0; }

// The colour translation: system colours become their RGB value (as 0x00BBGGRR); other values
// keep their low three bytes. The one function every drawing path uses.
OleColor translateColor(OleColor c);

QColor toQColor(OleColor c);         // translated first
OleColor fromQColor(const QColor& c);

// "&H00C0C0C0&" form, as colours are written in form files and shown to developers.
QString colorToText(OleColor c);
bool colorFromText(const QString& text, OleColor* out);

}  // namespace platform
