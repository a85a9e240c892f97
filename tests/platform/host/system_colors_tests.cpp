// System colours: read from the application's palette, or the classic 3D scheme on request.
#include "platform/host/colors.h"
#include "platform/host/form.h"

#include <QApplication>
#include <QStyle>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// Installs an application palette for a test and puts the previous one back.
struct AppPalette {
    explicit AppPalette(const QPalette& p) { QApplication::setPalette(p); }
    ~AppPalette() {
        QApplication::setPalette(old);
        QCoreApplication::sendPostedEvents();
    }
    QPalette old = QGuiApplication::palette();
};

struct Mapping {
    OleColor sys;
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};
const Mapping mappings[] = {
    {SysColor::ButtonFace, QPalette::Active, QPalette::Button},
    {SysColor::ButtonText, QPalette::Active, QPalette::ButtonText},
    {SysColor::Window, QPalette::Active, QPalette::Base},
    {SysColor::WindowText, QPalette::Active, QPalette::Text},
    {SysColor::Highlight, QPalette::Active, QPalette::Highlight},
    {SysColor::HighlightText, QPalette::Active, QPalette::HighlightedText},
    {SysColor::GrayText, QPalette::Disabled, QPalette::Text},
    {SysColor::Highlight3D, QPalette::Active, QPalette::Light},
    {SysColor::Light3D, QPalette::Active, QPalette::Midlight},
    {SysColor::ButtonShadow, QPalette::Active, QPalette::Dark},
    {SysColor::DarkShadow3D, QPalette::Active, QPalette::Shadow},
    {SysColor::InfoBackground, QPalette::Active, QPalette::ToolTipBase},
    {SysColor::InfoText, QPalette::Active, QPalette::ToolTipText},
    {SysColor::Menu, QPalette::Active, QPalette::Window},
    {SysColor::MenuText, QPalette::Active, QPalette::WindowText},
};

// A palette in which every role of every group has a colour of its own.
QPalette distinctPalette() {
    QPalette p;
    int n = 1;
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        for (int r = 0; r < QPalette::NColorRoles; ++r)
            if (r != QPalette::NoRole) {
                p.setColor(g, QPalette::ColorRole(r), QColor(n * 7 % 256, n * 13 % 256, n));
                ++n;
            }
    return p;
}

}  // namespace

TEST(SystemColors, ReadTheirRolesFromTheApplicationPalette) {
    const QPalette p = distinctPalette();
    const AppPalette installed(p);
    for (const Mapping& m : mappings)
        EXPECT_EQ(translateColor(m.sys), fromQColor(p.color(m.group, m.role))) << colorToText(m.sys).toStdString();
    // Plain colours and unknown indexes are untouched by the palette.
    EXPECT_EQ(translateColor(0x00C0FFFFu), 0x00C0FFFFu);
    EXPECT_EQ(translateColor(0x80000040u), rgb(0, 0, 0));
}

TEST(SystemColors, ClassicSourceIgnoresThePaletteAndPutsItBack) {
    const AppPalette installed(darkPalette());
    const OleColor darkFace = fromQColor(darkPalette().color(QPalette::Button));
    EXPECT_EQ(translateColor(SysColor::ButtonFace), darkFace);
    {
        const ScopedSystemColorSource classic(SystemColorSource::Classic);
        EXPECT_EQ(translateColor(SysColor::ButtonFace), rgb(192, 192, 192));
        EXPECT_EQ(translateColor(SysColor::Highlight3D), rgb(255, 255, 255));
    }
    EXPECT_EQ(translateColor(SysColor::ButtonFace), darkFace);
}

// The classic palette is the classic scheme: read through the roles, every system colour but
// the desktop's (which no role holds) comes out as its classic value.
TEST(SystemColors, ClassicPaletteGivesTheClassicScheme) {
    const AppPalette installed(classicPalette());
    for (OleColor c = SysColor::ScrollBar; c <= SysColor::InfoBackground; ++c) {
        if (c == SysColor::Desktop) continue;
        EXPECT_EQ(translateColor(c), classicColor(c)) << colorToText(c).toStdString();
    }
}

// A dark palette is readable: text stands out from its ground and the 3D edges from the face.
TEST(SystemColors, DarkPaletteKeepsTextAndEdgesApart) {
    const AppPalette installed(darkPalette());
    auto lightness = [](OleColor c) { return QColor(redOf(c), greenOf(c), blueOf(c)).lightness(); };
    const int face = lightness(translateColor(SysColor::ButtonFace));
    EXPECT_LT(face, 100);
    EXPECT_GT(lightness(translateColor(SysColor::ButtonText)) - face, 120);
    EXPECT_GT(lightness(translateColor(SysColor::WindowText)) - lightness(translateColor(SysColor::Window)), 120);
    EXPECT_GT(lightness(translateColor(SysColor::GrayText)) - face, 40);
    EXPECT_GT(lightness(translateColor(SysColor::Highlight3D)), face);
    EXPECT_LT(lightness(translateColor(SysColor::ButtonShadow)), face);
    EXPECT_LT(lightness(translateColor(SysColor::DarkShadow3D)), lightness(translateColor(SysColor::ButtonShadow)));
}

// A palette changed while a form is shown reaches the form's own colour; a fixed one stays.
TEST(SystemColors, ShownFormFollowsAPaletteChange) {
    Form themed, fixed;
    fixed.setBackColor(0x00C0FFFFu);
    themed.show();
    fixed.show();
    const AppPalette installed(darkPalette());
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(themed.palette().color(QPalette::Window), darkPalette().color(QPalette::Button));
    EXPECT_EQ(fixed.palette().color(QPalette::Window), QColor(0xFF, 0xFF, 0xC0));
}

TEST(SystemColors, PalettesByName) {
    const AppPalette keep(QGuiApplication::palette());
    EXPECT_TRUE(applyPaletteByName(QStringLiteral("Dark")));
    EXPECT_EQ(translateColor(SysColor::ButtonFace), fromQColor(darkPalette().color(QPalette::Button)));
    EXPECT_TRUE(applyPaletteByName(QStringLiteral("classic")));
    EXPECT_EQ(systemColorSource(), SystemColorSource::Classic);
    EXPECT_EQ(translateColor(SysColor::ButtonFace), rgb(192, 192, 192));
    EXPECT_TRUE(applyPaletteByName(QStringLiteral("light")));
    EXPECT_EQ(systemColorSource(), SystemColorSource::Palette);
    EXPECT_EQ(translateColor(SysColor::ButtonFace), fromQColor(QApplication::style()->standardPalette().color(QPalette::Button)));
    EXPECT_FALSE(applyPaletteByName(QStringLiteral("sepia")));
    EXPECT_EQ(systemColorSource(), SystemColorSource::Palette);
}
