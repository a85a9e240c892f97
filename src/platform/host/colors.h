#pragma once
// 32-bit colour values: the low three bytes are red, green, blue (red lowest); a value with the
// high bit set names a system colour by its index in the low byte.
#include <QColor>
#include <QObject>
#include <QPalette>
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

// The system colours by name, as Qt Designer's property editor offers them beside a colour
// picker; Custom is a colour of its own (an RGB value).
namespace SystemColors {
Q_NAMESPACE
enum Name : int {
    Custom = -1,
    ScrollBar, Desktop, ActiveTitle, InactiveTitle, Menu, Window, WindowFrame, MenuText, WindowText,
    TitleText, ActiveBorder, InactiveBorder, AppWorkspace, Highlight, HighlightText, ButtonFace,
    ButtonShadow, GrayText, ButtonText, InactiveTitleText, Highlight3D, DarkShadow3D, Light3D,
    InfoText, InfoBackground,
};
Q_ENUM_NS(Name)
}  // namespace SystemColors

constexpr OleColor rgb(int r, int g, int b) {
    return OleColor(r & 0xFF) | (OleColor(g & 0xFF) << 8) | (OleColor(b & 0xFF) << 16);
}
constexpr int redOf(OleColor c) { return int(c & 0xFF); }
constexpr int greenOf(OleColor c) { return int((c >> 8) & 0xFF); }
constexpr int blueOf(OleColor c) { return int((c >> 16) & 0xFF); }
constexpr bool isSystemColor(OleColor c) { return (c & 0x80000000u) != 0; }

// The colour translation: system colours become their RGB value (as 0x00BBGGRR); other values
// keep their low three bytes. The one function every drawing path uses.
//
// System colours come from the application's palette (QGuiApplication::palette()), so that a
// form follows the desktop's light or dark scheme: button face is the palette's Button, button
// text ButtonText, window Base, window text Text, highlight Highlight, grey text the disabled
// Text, 3D highlight Light, 3D light Midlight, button shadow Dark, 3D dark shadow Shadow, tooltips
// ToolTipBase and ToolTipText; titles, menus, borders and the desktop take the nearest roles.
// Without an application, or under the classic source, they are the classic 3D scheme's values.
OleColor translateColor(OleColor c);

// Where system colours come from. The classic scheme is what the pixel rules of the button, the
// raster layer and the picture effects were written against; tests of those pixels ask for it.
enum class SystemColorSource { Palette, Classic };
SystemColorSource systemColorSource();
void setSystemColorSource(SystemColorSource s);   // controls on screen redraw

// The classic scheme's value of a system colour; other values keep their low three bytes.
OleColor classicColor(OleColor c);

// Sets the source for a scope and puts the previous one back.
class ScopedSystemColorSource {
public:
    explicit ScopedSystemColorSource(SystemColorSource s) : previous_(systemColorSource()) { setSystemColorSource(s); }
    ~ScopedSystemColorSource() { setSystemColorSource(previous_); }
    ScopedSystemColorSource(const ScopedSystemColorSource&) = delete;
    ScopedSystemColorSource& operator=(const ScopedSystemColorSource&) = delete;

private:
    SystemColorSource previous_;
};

// Ready-made palettes for a desktop that has none to give (the offscreen platform, a bare X
// server): a dark one, and the classic 3D scheme as a palette, from which every system colour
// but the desktop's reads its classic value.
QPalette darkPalette();
QPalette classicPalette();
// Applies a palette by name: "desktop" (what the platform gives; the default), "light" (the
// style's own), "dark", or "classic" (the classic palette and source). False for another name.
bool applyPaletteByName(const QString& name);

QColor toQColor(OleColor c);         // translated first
OleColor fromQColor(const QColor& c);

// A colour's two faces in Qt Designer, each of which sets the whole value: the colour as it
// shows (an RGB value once set), and the system colour it names (Custom for an RGB value, or
// for a system colour outside the named ones). Setting Custom on a system colour keeps the
// colour it shows now, as an RGB value; an invalid QColor changes nothing.
SystemColors::Name systemColorName(OleColor c);
OleColor withSystemColorName(OleColor current, SystemColors::Name name);
OleColor withRgb(OleColor current, const QColor& c);

// "&H00C0C0C0&" form, as colours are written in form files and shown to developers.
QString colorToText(OleColor c);
bool colorFromText(const QString& text, OleColor* out);

}  // namespace platform
