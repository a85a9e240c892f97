// The retained drawing surface: primitives' end points, pen width, following the control.
#include "platform/gdi/surface.h"
#include "platform/host/user_control.h"

#include <climits>
#include <gtest/gtest.h>

using namespace platform;
using namespace platform::gdi;

namespace {

constexpr OleColor B = 0x00FFFFFF;   // the background of these tests: white
constexpr OleColor X = 0x000000FF;   // the drawing colour: red

// The surface's pixels as rows, each pixel as the background, the drawing colour or '?'.
std::vector<std::string> picture(const Surface& s) {
    std::vector<std::string> rows;
    for (int y = 0; y < int(s.ScaleHeight()); ++y) {
        std::string row;
        for (int x = 0; x < int(s.ScaleWidth()); ++x) {
            const OleColor p = s.pixel(x, y);
            row += p == B ? '.' : p == X ? '#' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

std::unique_ptr<Surface> blank(int w, int h) {
    auto s = std::make_unique<Surface>(w, h);
    s->setBackColor(B);
    s->setForeColor(X);
    s->Cls();
    return s;
}

}  // namespace

// A line stops one pixel short of its end point, in every direction; a box includes both
// corners; a filled box covers both corners' rows and columns; PSet sets one pixel.
TEST(Surface, LineBoxAndPointEnds) {
    struct Case {
        const char* name;
        std::function<void(Surface&)> draw;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"horizontal", [](Surface& s) { s.Line(1, 1, 5, 1); }, {"......", ".####.", "......", "......"}},
        {"leftward", [](Surface& s) { s.Line(5, 2, 1, 2); }, {"......", "......", "..####", "......"}},
        {"vertical", [](Surface& s) { s.Line(0, 0, 0, 3); }, {"#.....", "#.....", "#.....", "......"}},
        {"upward", [](Surface& s) { s.Line(3, 3, 3, 0); }, {"......", "...#..", "...#..", "...#.."}},
        {"far end point", [](Surface& s) { s.Line(4, 0, 2000000000, 0); }, {"....##", "......", "......", "......"}},
        {"diagonal", [](Surface& s) { s.Line(0, 0, 3, 3); }, {"#.....", ".#....", "..#...", "......"}},
        {"steep", [](Surface& s) { s.Line(0, 0, 2, 3); }, {"#.....", ".#....", ".#....", "......"}},
        {"zero length", [](Surface& s) { s.Line(2, 2, 2, 2); }, {"......", "......", "......", "......"}},
        {"box", [](Surface& s) { s.Box(1, 0, 4, 3); }, {".####.", ".#..#.", ".#..#.", ".####."}},
        {"box reversed corners", [](Surface& s) { s.Box(4, 3, 1, 0); }, {".####.", ".#..#.", ".#..#.", ".####."}},
        {"filled box", [](Surface& s) { s.FilledBox(2, 1, 3, 2); }, {"......", "..##..", "..##..", "......"}},
        {"point", [](Surface& s) { s.PSet(5, 3); }, {"......", "......", "......", ".....#"}},
        {"given colour", [](Surface& s) { s.Line(0, 0, 2, 0, 0x00FF00); }, {"??....", "......", "......", "......"}},
        {"clipped", [](Surface& s) { s.Box(-2, -2, 2, 9); }, {"..#...", "..#...", "..#...", "..#..."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = blank(6, 4);
        c.draw(*s);
        EXPECT_EQ(picture(*s), c.expected);
    }
}

// A 2-pixel pen: a box grows inward (never past its corners), a horizontal line grows down,
// a vertical one right.
TEST(Surface, WidePenPlacement) {
    auto s = blank(8, 7);
    s->setDrawWidth(2);
    s->Box(1, 1, 6, 5);
    EXPECT_EQ(picture(*s), (std::vector<std::string>{
                               "........",
                               ".######.",
                               ".######.",
                               ".##..##.",
                               ".######.",
                               ".######.",
                               "........",
                           }));
    auto t = blank(6, 4);
    t->setDrawWidth(2);
    t->Line(0, 1, 3, 1);
    t->Line(5, 0, 5, 2);   // grows right, off the surface
    EXPECT_EQ(picture(*t), (std::vector<std::string>{".....#", "###..#", "###...", "......"}));
    t->setDrawWidth(0);
    EXPECT_EQ(t->DrawWidth(), 1);
}

// Cls fills with BackColor (a system colour translated); ForeColor, BackColor and Font reach
// the surface's context, whose background mode is transparent.
TEST(Surface, ColoursAndContext) {
    Surface s(3, 2);
    s.setBackColor(SysColor::ButtonFace);
    s.Cls();
    EXPECT_EQ(s.pixel(2, 1), translateColor(SysColor::ButtonFace));
    EXPECT_EQ(s.BackColor(), SysColor::ButtonFace);   // keeps the value set
    s.setForeColor(SysColor::GrayText);
    EXPECT_EQ(getTextColor(s.hDC()), translateColor(SysColor::GrayText));
    EXPECT_EQ(getBkColor(s.hDC()), translateColor(SysColor::ButtonFace));
    EXPECT_EQ(getBkMode(s.hDC()), TRANSPARENT);
    EXPECT_EQ(s.hDC()->bitmap(), s.Image());

    // Drawing through hDC lands in the retained image.
    BrushPtr red = createSolidBrush(X);
    fillRect(s.hDC(), {1, 0, 2, 2}, red.get());
    EXPECT_EQ(s.pixel(1, 1), X);
    EXPECT_EQ(s.pixel(0, 1), translateColor(SysColor::ButtonFace));
}

// HIMETRIC sizes convert unrounded; a 16-pixel picture's size comes back to 16 when rounded.
TEST(Surface, ScaleFromHimetric) {
    Surface s(1, 1);
    PicturePtr pic = Picture::fromBitmap(QImage(16, 13, QImage::Format_RGB32));
    EXPECT_EQ(std::lround(s.ScaleX(pic->Width())), 16);
    EXPECT_EQ(std::lround(s.ScaleY(pic->Height())), 13);
    EXPECT_DOUBLE_EQ(s.ScaleX(2540), 96.0);
}

// A surface owned by a control shows its image there and follows the control's size, keeping
// the pixels that still fit and filling new ones with BackColor.
TEST(Surface, FollowsTheControl) {
    UserControl control;
    control.resize(4, 3);
    auto s = std::make_unique<Surface>(&control);
    EXPECT_EQ(control.retainedImage(), &s->image());
    EXPECT_EQ(s->hWnd(), &control);
    EXPECT_EQ(s->ScaleWidth(), 4.0);
    s->setBackColor(B);
    s->setForeColor(X);
    s->Cls();
    s->PSet(3, 2);
    s->PSet(0, 0);
    control.resize(6, 4);
    EXPECT_EQ(picture(*s), (std::vector<std::string>{"#.....", "......", "...#..", "......"}));
    control.resize(2, 2);
    EXPECT_EQ(picture(*s), (std::vector<std::string>{"#.", ".."}));
    EXPECT_EQ(control.retainedImage(), &s->image());

    EXPECT_TRUE(s->Enabled());
    control.setEnabled(false);
    EXPECT_FALSE(s->Enabled());
    control.setEnabled(true);
    {
        // A disabled container leaves the control's own setting, which the drawing reads.
        QWidget container;
        control.setParent(&container);
        container.setEnabled(false);
        EXPECT_TRUE(s->Enabled());
        control.setParent(nullptr);
    }

    s.reset();
    EXPECT_EQ(control.retainedImage(), nullptr);
}

// A bitmap or surface beyond the pixel budget, or asked for absurd sizes, is empty: nothing is
// allocated, drawing on it touches nothing, and it works again once brought to a sane size.
TEST(SurfaceLimits, TooLargeIsEmptyAndDrawsNothing) {
    struct Case { int w, h; bool holds; };
    const Case cases[] = {
        {8192, 4096, true},            // 2^25 pixels: the most a bitmap holds
        {8192, 4097, false},
        {INT_MAX, INT_MAX, false},     // the product overflows an int
        {-5, 7, false},                // negative sizes count as 0
    };
    for (const Case& c : cases) {
        BitmapPtr colour = createCompatibleBitmap(nullptr, c.w, c.h), mono = createBitmap(c.w, c.h);
        for (Bitmap* b : {colour.get(), mono.get()}) {
            EXPECT_EQ(b->width() > 0 && b->height() > 0, c.holds) << c.w << " x " << c.h;
            b->setPixel(c.w - 1, c.h - 1, X);   // clipped away, or inside
            b->setBit(0, 0, 1);
        }
    }
    auto s = blank(4, 3);
    s->resize(40000, 40000);
    EXPECT_EQ(s->ScaleWidth(), 0);
    EXPECT_TRUE(s->image().isNull());
    s->Cls();
    s->FilledBox(0, 0, 39999, 39999);
    s->Line(0, 0, 39999, 39999);
    s->PSet(5, 5);
    s->resize(3, 2);
    s->PSet(1, 1);
    EXPECT_EQ(picture(*s), (std::vector<std::string>{"...", ".#."}));
}

TEST(SurfaceLimits, AControlTooLargeToDrawShowsItsBackColour) {
    UserControl c;
    c.setBackColor(0x00FF00u);
    c.resize(8192, 8192);
    Surface s(&c);
    s.FilledBox(0, 0, 8191, 8191, X);
    EXPECT_EQ(s.ScaleWidth(), 0);
    EXPECT_TRUE(s.image().isNull());
    const QImage shown = c.grab(QRect(0, 0, 4, 4)).toImage();
    EXPECT_EQ(QColor(shown.pixel(1, 1)), QColor(0, 255, 0));
    c.resize(8, 6);
    s.FilledBox(0, 0, 7, 5, X);
    EXPECT_EQ(s.ScaleWidth(), 8);
    EXPECT_EQ(s.pixel(7, 5), X);
}
