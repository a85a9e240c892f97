// Pixels of DrawButton: borders by style and state, the drop-down part, picture and caption
// layout, focus marks, separators, handles and the toggle's dither.
#include "button_fixture.h"

#include "platform/gdi/surface.h"
#include "platform/host/colors.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <gtest/gtest.h>

using namespace buttontest;
using platform::OleColor;
using platform::translateColor;

namespace {

constexpr OleColor kBack = 0x00C8C8C8;      // BackColor
// The border colours differ from the system colours that the draw uses as constants (3D
// highlight white, button shadow and grey text 808080), so that mixing them up shows.
constexpr OleColor kHi = 0x00F0E8E0;        // ColorHighlight
constexpr OleColor kLight = 0x00707070;     // ColorLightShadow
constexpr OleColor kDark = 0x00404040;      // ColorDarkShadow
constexpr OleColor kPic = 0x000000FF;       // picture pixels (red)
constexpr OleColor kMask = 0x0000FF00;      // MaskColor (green)

class ButtonDraw : public ::testing::Test {
protected:
    // The pixel rules are written against the classic 3D scheme.
    platform::ScopedSystemColorSource classic{platform::SystemColorSource::Classic};
    axButton* make(int style, int w, int h) {
        b = f.add(QStringLiteral("b%1").arg(++n), style, 0, 0, w, h);
        b->setBackColor(kBack);
        b->setColorHighlight(kHi);
        b->setColorLightShadow(kLight);
        b->setColorDarkShadow(kDark);
        b->setMaskColor(kMask);
        return b;
    }
    // A w x h bitmap of kPic with a one-pixel kMask frame, so that transparency shows too.
    static platform::PicturePtr picture(int w, int h) {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(QColor(255, 0, 0));
        for (int x = 0; x < w; ++x) img.setPixel(x, 0, qRgb(0, 255, 0)), img.setPixel(x, h - 1, qRgb(0, 255, 0));
        for (int y = 0; y < h; ++y) img.setPixel(0, y, qRgb(0, 255, 0)), img.setPixel(w - 1, y, qRgb(0, 255, 0));
        return platform::Picture::fromBitmap(img);
    }
    OleColor px(int x, int y) const { return platform::gdi::fromQRgb(b->image().pixel(x, y)); }
    // The bounding box of the pixels of one colour.
    QRect boxOf(OleColor c) const {
        QRect r;
        const QImage& img = b->image();
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (platform::gdi::fromQRgb(img.pixel(x, y)) == c) r |= QRect(x, y, 1, 1);
        return r;
    }
    // A column (or row) of the image as colours, top to bottom.
    std::vector<OleColor> column(int x) const {
        std::vector<OleColor> out;
        for (int y = 0; y < b->image().height(); ++y) out.push_back(px(x, y));
        return out;
    }
    std::vector<OleColor> row(int y) const {
        std::vector<OleColor> out;
        for (int x = 0; x < b->image().width(); ++x) out.push_back(px(x, y));
        return out;
    }
    static std::vector<OleColor> run(std::initializer_list<std::pair<int, OleColor>> parts) {
        std::vector<OleColor> out;
        for (auto [count, c] : parts) out.insert(out.end(), count, c);
        return out;
    }
    // How many pixels differ, in being the caption's ink or not, from the text drawn by hand
    // into rectangle r of a surface of the button's size; -1 when that text shows no ink.
    int captionMismatches(const QString& text, const platform::gdi::Rect& r) const {
        const QImage& img = b->image();
        platform::gdi::Surface ref(img.width(), img.height());
        ref.setBackColor(kBack);
        ref.setForeColor(b->ForeColor());
        ref.setFont(b->Font());
        ref.Cls();
        platform::gdi::drawText(ref.hDC(), text, r, 0x25);
        const OleColor ink = translateColor(b->ForeColor());
        int inked = 0, diffs = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const bool inRef = ref.pixel(x, y) == ink;
                inked += inRef;
                diffs += inRef != (px(x, y) == ink);
            }
        return inked == 0 ? -1 : diffs;
    }
    void lit(bool pushed) {
        auto& s = b->stateForTest();
        s.MouseOver = true;
        s.PressedPart = pushed ? 0 : -1;
        s.ButtonPushed = pushed;
        s.MouseIsDown = pushed;
        b->DrawButton();
    }
    FormFixture f;
    axButton* b = nullptr;
    int n = 0;
};

TEST_F(ButtonDraw, CoolButtonPictureCentredAndPushed) {
    make(0, 25, 25);
    b->setPicture(picture(16, 16));
    // Flat while the pointer is away: no border, the picture's inside at (5, 5) .. (18, 18).
    EXPECT_EQ(boxOf(kPic), QRect(5, 5, 14, 14));   // the picture at (4, 4), inside its frame
    EXPECT_EQ(boxOf(kHi), QRect());
    EXPECT_EQ(boxOf(kMask), QRect());              // the mask colour is transparent
    lit(false);
    EXPECT_EQ(boxOf(kPic), QRect(5, 5, 14, 14));
    EXPECT_EQ(row(0), run({{24, kHi}, {1, kLight}}));
    EXPECT_EQ(column(24), run({{25, kLight}}));
    lit(true);                                     // R(4.5) = 4, plus the push offset
    EXPECT_EQ(boxOf(kPic), QRect(6, 6, 14, 14));
    EXPECT_EQ(row(0), run({{24, kLight}, {1, kHi}}));
    EXPECT_EQ(column(24), run({{25, kHi}}));
}

TEST_F(ButtonDraw, MainPartBordersAndPushOffsetByStyle) {
    // 20 x 16, a 4 x 4 picture and no caption: PX = R(7 + 3 - 2) = 8, PY = R(4 + 3 - 2 + 1) = 6,
    // so the picture's inside is (9, 7) .. (10, 8), one pixel further when pushed. The columns
    // 0, 1, 18 and 19 show both edges and, in a thick border, the inner lines.
    using Col = std::vector<OleColor>;
    const Col thinRaised0 = run({{15, kHi}, {1, kLight}}), thinRaised1 = run({{1, kHi}, {14, kBack}, {1, kLight}});
    const Col thinSunken0 = run({{15, kLight}, {1, kHi}}), thinSunken1 = run({{1, kLight}, {14, kBack}, {1, kHi}});
    struct Case {
        const char* what;
        int style;
        bool value, hovered, pushed;
        Col c0, c1, c18, c19;
        QPoint inside;
    };
    const Case cases[] = {
        {"toolbar", 1, false, false, false, thinRaised0, thinRaised1, thinRaised1, run({{16, kLight}}), {9, 7}},
        {"toolbar pushed", 1, false, true, true, thinSunken0, thinSunken1, thinSunken1, run({{16, kHi}}), {10, 8}},
        {"standard", 6, false, false, false, run({{15, kHi}, {1, kDark}}), run({{1, kHi}, {13, kBack}, {1, kLight}, {1, kDark}}),
         run({{1, kHi}, {14, kLight}, {1, kDark}}), run({{16, kDark}}), {9, 7}},
        {"standard pushed", 6, false, true, true, run({{15, kDark}, {1, kHi}}), run({{1, kDark}, {13, kLight}, {1, kBack}, {1, kHi}}),
         run({{1, kDark}, {14, kBack}, {1, kHi}}), run({{16, kHi}}), {10, 8}},
        {"up pushed", 7, false, true, true, thinSunken0, thinSunken1, thinSunken1, run({{16, kHi}}), {10, 8}},
        {"down pushed", 7, true, false, true, thinSunken0, thinSunken1, thinSunken1, run({{16, kHi}}), {9, 7}},
    };
    for (const Case& c : cases) {
        make(c.style, 20, 16);
        b->setPicture(picture(4, 4));
        b->setValue(c.value);
        auto& s = b->stateForTest();
        s.MouseOver = c.hovered;
        s.PressedPart = c.pushed ? 0 : -1;
        s.ButtonPushed = s.MouseIsDown = c.pushed;
        b->DrawButton();
        EXPECT_EQ(column(0), c.c0) << c.what;
        EXPECT_EQ(column(1), c.c1) << c.what;
        EXPECT_EQ(column(18), c.c18) << c.what;
        EXPECT_EQ(column(19), c.c19) << c.what;
        EXPECT_EQ(boxOf(kPic), QRect(c.inside, QSize(2, 2))) << c.what;
    }
}

TEST_F(ButtonDraw, PictureChoiceByState) {
    make(0, 25, 25);
    auto pic = picture(16, 16);
    QImage blue(8, 8, QImage::Format_RGB32);
    blue.fill(QColor(0, 0, 255));
    QImage yellow(8, 8, QImage::Format_RGB32);
    yellow.fill(QColor(255, 255, 0));
    b->setPicture(pic);
    b->setFlatPicture(platform::Picture::fromBitmap(blue));
    b->setDownPicture(platform::Picture::fromBitmap(yellow));
    EXPECT_EQ(boxOf(0xFF0000), QRect(8, 8, 8, 8));   // flat picture while away: PX = PY = R(8.5) = 8
    lit(false);
    EXPECT_EQ(boxOf(kPic), QRect(5, 5, 14, 14));
    lit(true);
    EXPECT_EQ(boxOf(0x00FFFF), QRect(9, 9, 8, 8));    // down picture, pushed
    EXPECT_EQ(boxOf(kPic), QRect());
    // Other styles always show Picture.
    b->setStyle(1);
    EXPECT_EQ(boxOf(kPic), QRect(6, 6, 14, 14));
}

TEST_F(ButtonDraw, EmptyPictureTakesPartInTheLayout) {
    // A new button: empty Picture, caption, picture on top: the caption's rectangle starts at
    // 2T + 0 = 6. The caption pixels equal text drawn by hand into that rectangle.
    make(1, 80, 40);
    b->setCaption(QStringLiteral("Wg"));
    platform::gdi::Surface ref(80, 40);
    ref.setBackColor(kBack);
    ref.setForeColor(b->ForeColor());
    ref.setFont(b->Font());
    ref.Cls();
    const int CW = 80 - 6, CH = 40 - 8;
    platform::gdi::drawText(ref.hDC(), QStringLiteral("Wg"), {3, 6, 3 + CW, 3 + CH}, 0x25);
    const OleColor text = translateColor(b->ForeColor());
    int textPixels = 0;
    for (int y = 1; y < 39; ++y)
        for (int x = 1; x < 79; ++x) {
            const bool inRef = ref.pixel(x, y) == text;
            textPixels += inRef;
            EXPECT_EQ(px(x, y) == text, inRef) << x << "," << y;
        }
    EXPECT_GT(textPixels, 10);

    // With no picture at all the caption uses the full content rectangle instead.
    b->setPicture(nullptr);
    ref.Cls();
    platform::gdi::drawText(ref.hDC(), QStringLiteral("Wg"), {3, 3, 3 + CW, 3 + CH}, 0x25);
    int diffs = 0;
    for (int y = 1; y < 39; ++y)
        for (int x = 1; x < 79; ++x) diffs += (px(x, y) == text) != (ref.pixel(x, y) == text);
    EXPECT_EQ(diffs, 0);
}

TEST_F(ButtonDraw, PictureAlignLayouts) {
    // A 10 x 10 picture whose inside starts at (PX + 1, PY + 1), and the caption's rectangle.
    // 60 x 40: L = T = 3, CW = 54, CH = 32. 61 x 41: CW = 55, CH = 33, so that the halves of
    // CW and CH are not whole and the results fall on .5 (rounded to the even neighbour).
    struct Case { int w, h, align; QRect inside; platform::gdi::Rect caption; };
    const Case cases[] = {
        {60, 40, 0, QRect(4, 16, 8, 8), {13, 3, 57, 35}},    // PX = L, PY = R(16 + 3 - 5 + 1) = 15
        {60, 40, 1, QRect(48, 16, 8, 8), {3, 3, 47, 35}},    // PX = L + CW - pw = 47
        {60, 40, 2, QRect(27, 4, 8, 8), {3, 16, 57, 35}},    // PX = R(27 + 3 - 5 + 1) = 26, PY = T
        {60, 40, 3, QRect(27, 26, 8, 8), {3, 3, 57, 25}},    // PY = T + CH - ph = 25
        {61, 41, 0, QRect(4, 17, 8, 8), {13, 3, 58, 36}},    // PY = R(16.5 + 3 - 5 + 1) = R(15.5) = 16
        {61, 41, 1, QRect(49, 17, 8, 8), {3, 3, 48, 36}},
        {61, 41, 2, QRect(27, 4, 8, 8), {3, 16, 58, 36}},    // PX = R(27.5 + 3 - 5 + 1) = R(26.5) = 26
        {61, 41, 3, QRect(27, 27, 8, 8), {3, 3, 58, 26}},
        {60, 40, 7, QRect(1, 1, 8, 8), {0, 0, 0, 0}},        // out of range: the corner, no caption
        {60, 40, -1, QRect(1, 1, 8, 8), {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        make(1, c.w, c.h);
        b->setPicture(picture(10, 10));
        b->setCaption(QStringLiteral("x"));
        b->setPictureAlign(c.align);
        EXPECT_EQ(boxOf(kPic), c.inside) << c.w << " " << c.align;
        if (c.caption.right == 0) {
            EXPECT_EQ(boxOf(translateColor(b->ForeColor())), QRect()) << c.align;   // no room: no caption
        } else {
            EXPECT_EQ(captionMismatches(QStringLiteral("x"), c.caption), 0) << c.w << " " << c.align;
        }
    }
}

TEST_F(ButtonDraw, DropDownPartPerStyle) {
    // 40 x 20 with the drop-down part: W = 30, the part is x = 30 .. 39.
    const auto arrow = [&](int F) {
        const int x0 = 30 + 1 - F, y0 = 10;
        return boxOf(0) == QRect(x0 + 1, y0, 5, 3) && px(x0 + 3, y0 + 2) == 0 && px(x0 + 2, y0 + 2) != 0;
    };
    // Cool, away: no border anywhere, but the arrow.
    make(0, 40, 20);
    b->setDropDown(true);
    EXPECT_EQ(boxOf(kHi), QRect());
    EXPECT_EQ(boxOf(kLight), QRect());
    EXPECT_TRUE(arrow(0));
    // Cool, hovered: thin borders on both parts.
    lit(false);
    EXPECT_EQ(column(29), run({{20, kLight}}));
    EXPECT_EQ(column(30), run({{19, kHi}, {1, kLight}}));
    EXPECT_EQ(column(39), run({{20, kLight}}));

    // Toolbar: thin main part, thick drop-down part.
    make(1, 40, 20);
    b->setDropDown(true);
    EXPECT_EQ(column(28), run({{1, kHi}, {18, kBack}, {1, kLight}}));   // no inner line in a thin border
    EXPECT_EQ(column(29), run({{20, kLight}}));
    EXPECT_EQ(column(30), run({{19, kHi}, {1, kDark}}));
    EXPECT_EQ(column(38), run({{1, kHi}, {18, kLight}, {1, kDark}}));   // the thick border's inner line
    EXPECT_EQ(column(39), run({{20, kDark}}));
    EXPECT_TRUE(arrow(0));

    // Standard, drop-down pressed: that part sunken, the main part raised, content unmoved.
    make(6, 40, 20);
    b->setDropDown(true);
    b->setPicture(picture(6, 6));
    const QRect before = boxOf(kPic);
    auto& s = b->stateForTest();
    s.PressedPart = 1;
    s.DropDownPushed = true;
    s.MouseIsDown = true;
    b->DrawButton();
    EXPECT_EQ(boxOf(kPic), before);
    EXPECT_EQ(row(0)[30], kDark);          // sunken thick: dark top
    EXPECT_EQ(row(1)[31], kLight);         // inner line inside top and left
    EXPECT_EQ(column(39)[5], kHi);         // light right edge
    EXPECT_EQ(row(0)[0], kHi);             // main part still raised
    EXPECT_EQ(column(29)[5], kDark);

    // Toggles draw nothing in the strip and no arrow.
    make(7, 40, 20);
    b->setDropDown(true);
    EXPECT_EQ(boxOf(0), QRect());

    // The arrow's row is R(SH / 2): 10.5 gives 10, 11.5 gives 12.
    for (auto [h, y0] : {std::pair{21, 10}, std::pair{23, 12}}) {
        make(0, 40, h);
        b->setDropDown(true);
        EXPECT_EQ(boxOf(0), QRect(32, y0, 5, 3)) << h;
    }
}

TEST_F(ButtonDraw, FocusedStandardButtonColumns) {
    make(6, 40, 20);
    b->setDropDown(true);
    b->stateForTest().HasFocus = true;
    b->DrawButton();
    const OleColor frame = translateColor(0x80000015u);
    const std::vector<OleColor> top = row(0);
    EXPECT_EQ(top, run({{40, frame}}));
    EXPECT_EQ(column(0), run({{20, frame}}));
    EXPECT_EQ(column(39), run({{20, frame}}));
    // Main rectangle x = 1 .. W - 2 = 28, column 29 background, drop-down x = 30 .. 38.
    EXPECT_EQ(column(1), run({{1, frame}, {17, kHi}, {1, kDark}, {1, frame}}));
    EXPECT_EQ(column(28), run({{1, frame}, {18, kDark}, {1, frame}}));
    EXPECT_EQ(column(29), run({{1, frame}, {18, kBack}, {1, frame}}));
    EXPECT_EQ(column(30), run({{1, frame}, {17, kHi}, {1, kDark}, {1, frame}}));
    EXPECT_EQ(column(38), run({{1, frame}, {18, kDark}, {1, frame}}));
}

TEST_F(ButtonDraw, StandardButtonFocusMarks) {
    // Without focus: a 2-pixel box in button face over the content edge; with focus: the dotted
    // rectangle (CL + 1, CT, CR - 1, CB + 1) around the caption area.
    make(6, 50, 30);
    b->setBackColor(0x00FF00FF);
    b->setPicture(nullptr);
    b->setCaption(QStringLiteral("i"));
    const OleColor face = translateColor(0x8000000Fu);
    EXPECT_EQ(px(2, 10), face);   // L - 1
    EXPECT_EQ(px(3, 10), face);   // the pen grows inward
    EXPECT_EQ(px(4, 10), 0x00FF00FFu);
    EXPECT_EQ(px(10, 2), face);
    b->stateForTest().HasFocus = true;
    b->DrawButton();
    // Caption rectangle (3, 3, 47, 25): focus rectangle (4, 3) .. (45, 25) inclusive, every other pixel.
    const OleColor inverted = 0x00FFFFFFu ^ 0x00FF00FFu;
    EXPECT_EQ(px(4, 3), 0x00FF00FFu);      // x + y odd: untouched
    EXPECT_EQ(px(5, 3), inverted);
    EXPECT_EQ(px(4, 10), inverted);
    EXPECT_EQ(px(45, 10) == inverted, (45 + 10) % 2 == 0);
    EXPECT_EQ(px(46, 10), 0x00FF00FFu);
    EXPECT_EQ(px(7, 25), inverted);        // the bottom row is CB
    EXPECT_EQ(px(8, 26), 0x00FF00FFu);
    EXPECT_EQ(px(2, 10), 0x00FF00FFu);     // no face box now
}

// Every style but the standard button (which marks its focus itself) shows the focus as the
// platform style shows a focused tool button: its focus frame three pixels inside the main
// part, over what the button shows. Not one pixel outside that frame changes, and losing the
// focus gives back the unfocused pixels exactly.
TEST_F(ButtonDraw, FocusFrameInsideTheFace) {
    struct Case { int style; bool dropDown; bool value; int w, h; QRect frame; };
    const Case cases[] = {
        {0, false, false, 40, 25, QRect(3, 3, 34, 19)},  {0, true, false, 40, 25, QRect(3, 3, 24, 19)},
        {1, false, false, 25, 25, QRect(3, 3, 19, 19)},  {1, true, false, 40, 25, QRect(3, 3, 24, 19)},
        {7, false, false, 30, 20, QRect(3, 3, 24, 14)},  {7, false, true, 30, 20, QRect(3, 3, 24, 14)},
        {2, false, false, 20, 20, QRect(3, 3, 14, 14)},  {3, false, false, 20, 20, QRect(3, 3, 14, 14)},
        {4, false, false, 20, 20, QRect(3, 3, 14, 14)},  {5, false, false, 20, 20, QRect(3, 3, 14, 14)},
        {1, false, false, 8, 8, QRect(1, 1, 6, 6)},      // too small for the inset: one pixel in
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("style %1, drop-down %2, value %3, %4 x %5").arg(c.style).arg(c.dropDown).arg(c.value).arg(c.w).arg(c.h).toStdString());
        make(c.style, c.w, c.h);
        b->setPicture(picture(16, 16));
        b->setDropDown(c.dropDown);
        if (c.style == 7) b->setValue(c.value);
        b->DrawButton();
        const QImage away = b->image().copy();
        b->stateForTest().HasFocus = true;
        b->DrawButton();
        const QImage focused = b->image().copy();
        b->stateForTest().HasFocus = false;
        b->DrawButton();
        EXPECT_EQ(b->image(), away);

        // The platform style's own focus frame, drawn by hand over the unfocused button.
        QImage expected = away.copy();
        {
            QStyleOptionFocusRect o;
            o.initFrom(b);
            o.rect = c.frame;
            o.state |= QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange;
            o.backgroundColor = QColor(platform::gdi::toQRgb(translateColor(kBack)));
            QPainter p(&expected);
            b->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &o, &p, b);
        }
        EXPECT_EQ(focused, expected);
        int changed = 0, outside = 0;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                if (focused.pixel(x, y) != away.pixel(x, y)) {
                    ++changed;
                    outside += !c.frame.contains(x, y);
                }
        EXPECT_GT(changed, 0);
        EXPECT_EQ(outside, 0);
    }

    // Given the focus for real, from the keyboard or by a click, the button shows it.
    ASSERT_TRUE(f.show());
    for (Qt::FocusReason reason : {Qt::TabFocusReason, Qt::MouseFocusReason}) {
        make(0, 40, 25);
        const QImage away = b->image().copy();
        b->setFocus(reason);
        QApplication::processEvents();
        ASSERT_TRUE(b->hasFocus());
        EXPECT_NE(b->image(), away) << reason;
        b->clearFocus();
        EXPECT_EQ(b->image(), away) << reason;
    }
}

TEST_F(ButtonDraw, SeparatorsAndHandles) {
    make(2, 20, 12);
    EXPECT_EQ(column(9), run({{12, kLight}}));
    EXPECT_EQ(column(10), run({{12, kHi}}));
    EXPECT_EQ(boxOf(kLight), QRect(9, 0, 1, 12));
    make(3, 12, 20);
    EXPECT_EQ(row(9), run({{12, kLight}}));
    EXPECT_EQ(row(10), run({{12, kHi}}));

    make(4, 20, 12);
    const OleColor face = translateColor(0x8000000Fu);
    for (int x0 : {6, 10}) {
        EXPECT_EQ(column(x0), run({{11, kHi}, {1, kLight}})) << x0;
        EXPECT_EQ(column(x0 + 1), run({{1, kHi}, {10, face}, {1, kLight}})) << x0;
        EXPECT_EQ(column(x0 + 2), run({{1, kHi}, {11, kLight}})) << x0;
    }
    EXPECT_EQ(column(5), run({{12, kBack}}));
    EXPECT_EQ(column(9), run({{12, kBack}}));
    EXPECT_EQ(column(13), run({{12, kBack}}));
    make(5, 12, 20);
    for (int y0 : {6, 10}) {
        EXPECT_EQ(row(y0), run({{11, kHi}, {1, kLight}})) << y0;
        EXPECT_EQ(row(y0 + 1), run({{1, kHi}, {10, face}, {1, kLight}})) << y0;
        EXPECT_EQ(row(y0 + 2), run({{1, kHi}, {11, kLight}})) << y0;
    }
    // Never a caption or picture.
    b->setCaption(QStringLiteral("X"));
    b->setPicture(picture(4, 4));
    EXPECT_EQ(boxOf(kPic), QRect());
}

TEST_F(ButtonDraw, ToggleDither) {
    // 30 x 20 with the drop-down part: the main part is x = 0 .. 19; a 4 x 4 picture at (8, 8).
    make(7, 30, 20);
    b->setDropDown(true);
    b->setPicture(picture(4, 4));
    b->setValue(true);
    EXPECT_TRUE(b->ditherBrush());
    // Down, pointer away: thin sunken border on the main part, plain BackColor inside.
    EXPECT_EQ(column(0), run({{19, kLight}, {1, kHi}}));
    EXPECT_EQ(column(19), run({{20, kHi}}));
    EXPECT_EQ(px(5, 5), kBack);
    EXPECT_EQ(px(25, 5), kBack);
    EXPECT_EQ(boxOf(kPic), QRect(9, 9, 2, 2));   // not moved

    b->stateForTest().MouseOver = true;
    b->DrawButton();
    const OleColor hi = translateColor(0x80000014u), face = translateColor(0x8000000Fu);
    int checked = 0;
    for (int y = 1; y <= 18; ++y)
        for (int x = 1; x <= 28; ++x) {
            if (x == 19) continue;                            // the main part's right edge
            if (x >= 8 && x <= 11 && y >= 8 && y <= 11) continue;   // the picture
            EXPECT_EQ(px(x, y), ((x + y) % 2) ? hi : face) << x << "," << y;
            ++checked;
        }
    EXPECT_GT(checked, 400);
    EXPECT_EQ(boxOf(kPic), QRect(9, 9, 2, 2));   // drawn over the dither
    EXPECT_EQ(column(29), run({{20, kBack}}));    // the outermost ring keeps BackColor
    EXPECT_EQ(row(0), run({{19, kLight}, {1, kHi}, {10, kBack}}));
    // Never a caption, and the brush is made once.
    b->setCaption(QStringLiteral("III"));
    EXPECT_EQ(boxOf(translateColor(b->ForeColor())), QRect());
}

TEST_F(ButtonDraw, DisabledCaptionIsGreyAndForeColorEndsAsButtonText) {
    make(0, 60, 24);
    b->setForeColor(0x000000FF);
    b->setCaption(QStringLiteral("Hi"));
    EXPECT_NE(boxOf(0x000000FF), QRect());
    b->setEnabled_(false);
    EXPECT_EQ(boxOf(0x000000FF), QRect());
    EXPECT_NE(boxOf(translateColor(0x80000011u)), QRect());
    EXPECT_EQ(b->ForeColor(), 0x80000012u);
}

TEST_F(ButtonDraw, PictureEffectsByState) {
    make(0, 25, 25);
    b->setBackColor(0x0000FF00);   // green face
    b->setMaskColor(0x00FFFFFF);
    b->setPicture(picture(16, 16));   // red with a green frame
    b->setShowFlatGrey(true);
    // Grey: the picture ANDed with the face: red & green is black.
    EXPECT_EQ(px(10, 10), 0u);
    lit(false);                 // hovered: transparent drawing shows the red
    EXPECT_EQ(px(10, 10), kPic);
    b->setEnabled_(false);      // disabled: embossed, whatever the hover
    EXPECT_NE(px(10, 10), kPic);
}

TEST_F(ButtonDraw, PictureEffectChosenByStateWithItsColours) {
    // 25 x 25, the 16 x 16 picture at (4, 4): red inside (5 .. 18), a frame of the mask colour.
    // Grey ANDs the whole picture with the face (the mask plays no part); the disabled picture
    // paints the red (dark) pixels in the system button shadow and repeats them one pixel right
    // and down in the system 3D highlight, whatever the border colours; otherwise the frame is
    // transparent.
    const OleColor shadow = translateColor(0x80000010u), light = translateColor(0x80000014u);
    const OleColor redAndFace = kPic & kBack, frameAndFace = kMask & kBack;
    struct Case {
        const char* what;
        int style;
        bool enabled, hovered, pushed;
        std::vector<std::pair<QPoint, OleColor>> pixels;
    };
    const Case cases[] = {
        {"cool away: grey", 0, true, false, false, {{{10, 10}, redAndFace}, {{4, 10}, frameAndFace}}},
        {"cool hovered", 0, true, true, false, {{{10, 10}, kPic}, {{4, 10}, kBack}}},
        {"toolbar away", 1, true, false, false, {{{10, 10}, kPic}, {{4, 10}, kBack}}},
        {"toggle away", 7, true, false, false, {{{10, 10}, kPic}, {{4, 10}, kBack}}},
        {"cool disabled", 0, false, false, false,
         {{{5, 5}, shadow}, {{18, 18}, shadow}, {{19, 6}, light}, {{6, 19}, light}, {{19, 5}, kBack}, {{4, 10}, kBack}}},
        {"standard disabled, pushed", 6, false, true, true,
         {{{6, 6}, shadow}, {{19, 19}, shadow}, {{20, 11}, light}, {{11, 20}, light}, {{5, 11}, kBack}}},
    };
    for (const Case& c : cases) {
        make(c.style, 25, 25);
        b->setPicture(picture(16, 16));
        b->setShowFlatGrey(true);
        b->setEnabled_(c.enabled);
        auto& s = b->stateForTest();
        s.MouseOver = c.hovered;
        s.PressedPart = c.pushed ? 0 : -1;
        s.ButtonPushed = s.MouseIsDown = c.pushed;
        b->DrawButton();
        for (auto [p, colour] : c.pixels) EXPECT_EQ(px(p.x(), p.y()), colour) << c.what << " at " << p.x() << "," << p.y();
    }
}

TEST_F(ButtonDraw, HugeLayoutValuesDoNotEndTheDraw) {
    make(1, 40, 20);
    b->setCaption(QStringLiteral("x"));
    b->setPicture(picture(40000, 1));
    b->setPictureAlign(0);
    b->DrawButton();
    EXPECT_EQ(b->state().ContentWidth, 34);
    EXPECT_EQ(px(0, 0), kHi);   // the border is still there
    // The caption's left edge L + pw is clamped to 32767, past its right edge: no caption.
    EXPECT_EQ(boxOf(translateColor(b->ForeColor())), QRect());
}

TEST_F(ButtonDraw, TinySurfacesInEveryStyleAndState) {
    for (int w : {0, 1, 3, 11}) {
        for (int style = 0; style <= 8; ++style) {
            make(style, w, w);
            b->setPicture(picture(16, 16));
            b->setCaption(QStringLiteral("&x"));
            b->setDropDown(true);
            b->setValue(true);
            auto& s = b->stateForTest();
            s.MouseOver = s.HasFocus = s.ButtonPushed = s.DropDownPushed = s.MouseIsDown = true;
            s.PressedPart = 1;
            b->DrawButton();
            EXPECT_EQ(b->image().size(), QSize(w, w)) << style;
        }
    }
}

}  // namespace

namespace {

TEST(ButtonDrawResources, DitherBrushOncePerToggleAndNothingElseKept) {
    namespace gdi = platform::gdi;
    FormFixture f;
    const int brushes = gdi::Brush::liveCount(), palettes = gdi::Palette::liveCount();
    const int bitmaps = gdi::Bitmap::liveCount(), dcs = gdi::DeviceContext::liveCount();
    auto* b = f.add(QStringLiteral("t"), 7, 0, 0, 30, 20);
    QImage img(16, 16, QImage::Format_RGB32);
    img.fill(Qt::red);
    b->setPicture(platform::Picture::fromBitmap(img));
    b->setValue(true);
    b->stateForTest().MouseOver = true;
    const int withButtonBrushes = gdi::Brush::liveCount();
    EXPECT_EQ(withButtonBrushes, brushes + 1);   // the dither brush
    const int withButtonBitmaps = gdi::Bitmap::liveCount(), withButtonDcs = gdi::DeviceContext::liveCount();
    const platform::gdi::Brush* dither = b->ditherBrush();
    for (int i = 0; i < 5; ++i) b->DrawButton();
    b->setEnabled_(false);   // the disabled picture path too
    EXPECT_EQ(b->ditherBrush(), dither);   // made once, by the first toggle draw
    EXPECT_EQ(gdi::Brush::liveCount(), withButtonBrushes);
    EXPECT_EQ(gdi::Palette::liveCount(), palettes);   // each draw's effects instance is gone
    EXPECT_EQ(gdi::Bitmap::liveCount(), withButtonBitmaps);
    EXPECT_EQ(gdi::DeviceContext::liveCount(), withButtonDcs);
    delete b;
    EXPECT_EQ(gdi::Brush::liveCount(), brushes);
    EXPECT_EQ(gdi::Bitmap::liveCount(), bitmaps);
    EXPECT_EQ(gdi::DeviceContext::liveCount(), dcs);
}

// A desktop that turns dark while the buttons are shown: they redraw from the new palette, the
// toggle's checkerboard is made again, the drop-down arrow stays readable, and a picture's
// light grey stays transparent (the mask colour names the colour pictures were painted with).
TEST(ButtonDrawPalette, ShownButtonsRedrawInANewPalette) {
    const platform::ScopedSystemColorSource fromPalette(platform::SystemColorSource::Palette);
    FormFixture f;
    auto* tool = f.add(QStringLiteral("tool"), 1, 0, 0, 40, 25);
    tool->setDropDown(true);
    QImage img(16, 16, QImage::Format_RGB32);
    img.fill(QColor(192, 192, 192));
    img.setPixel(8, 8, qRgb(255, 0, 0));
    tool->setPicture(platform::Picture::fromBitmap(img));   // at (7, 4); MaskColor is the new button's face
    auto* grey = f.add(QStringLiteral("grey"), 0, 0, 30, 25, 25);   // the picture at (4, 4), dimmed
    img.setPixel(9, 9, qRgb(255, 255, 0));
    grey->setPicture(platform::Picture::fromBitmap(img));
    grey->setShowFlatGrey(true);
    auto* toggle = f.add(QStringLiteral("toggle"), 7, 50, 0, 30, 20);
    toggle->setValue(true);
    toggle->stateForTest().MouseOver = true;
    toggle->DrawButton();
    ASSERT_TRUE(f.show());
    // The faces are read without the focus frame that the first button gets as the form shows.
    if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
    auto px = [](axButton* b, int x, int y) { return platform::gdi::fromQRgb(b->image().pixel(x, y)); };
    const QPalette old = QGuiApplication::palette();
    const QPalette dark = platform::darkPalette();
    QApplication::setPalette(dark);
    QCoreApplication::sendPostedEvents();
    const OleColor face = platform::fromQColor(dark.color(QPalette::Button));
    const OleColor light = platform::fromQColor(dark.color(QPalette::Light));
    const OleColor text = platform::fromQColor(dark.color(QPalette::ButtonText));
    EXPECT_EQ(px(tool, 5, 12), face);
    EXPECT_EQ(px(tool, 0, 0), light);   // the raised border's 3D highlight
    EXPECT_EQ(px(tool, 29, 24), platform::fromQColor(dark.color(QPalette::Dark)));
    EXPECT_EQ(px(tool, 33, 12), text);  // the drop-down arrow
    EXPECT_EQ(px(tool, 7, 4), face);    // the picture's grey is transparent
    EXPECT_EQ(px(tool, 15, 12), 0x000000FFu);
    EXPECT_EQ(px(grey, 4, 4), face);                // its grey background stays transparent
    EXPECT_EQ(px(grey, 13, 13), platform::rgb(192, 192, 0));   // yellow dimmed as on the classic face
    EXPECT_EQ(px(grey, 12, 12), platform::rgb(192, 0, 0));
    EXPECT_EQ(px(toggle, 2, 2), face);
    EXPECT_EQ(px(toggle, 3, 2), light);
    QApplication::setPalette(old);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(px(tool, 5, 12), translateColor(0x8000000Fu));
    EXPECT_EQ(px(toggle, 3, 2), translateColor(0x80000014u));
}

// A disabled picture on a face of a fixed colour (a toolbar's grey) is embossed in the colours
// that face was chosen for, whatever the palette; on the system face, in the palette's own, so
// that under a dark palette neither reads as enabled.
TEST(ButtonDrawPalette, DisabledPictureEmbossesForItsFace) {
    const platform::ScopedSystemColorSource fromPalette(platform::SystemColorSource::Palette);
    const QPalette old = QGuiApplication::palette();
    const QPalette dark = platform::darkPalette();
    QApplication::setPalette(dark);
    FormFixture f;
    QImage img(16, 16, QImage::Format_RGB32);
    img.fill(QColor(192, 192, 192));
    img.setPixel(8, 8, qRgb(0, 0, 128));   // one dark pixel: shadow there, highlight at (9, 9)
    auto* fixed = f.add(QStringLiteral("fixed"), 1, 0, 0, 25, 25);
    fixed->setBackColor(0x00C0C0C0);
    auto* system = f.add(QStringLiteral("system"), 1, 30, 0, 25, 25);
    for (axButton* b : {fixed, system}) {
        b->setMaskColor(0x00C0C0C0);
        b->setPicture(platform::Picture::fromBitmap(img));
        b->setEnabled_(false);
    }
    ASSERT_TRUE(f.show());
    QCoreApplication::sendPostedEvents();
    auto px = [](axButton* b, int x, int y) { return platform::gdi::fromQRgb(b->image().pixel(x, y)); };
    // The picture at (4, 4) on a 25-pixel toolbar button.
    EXPECT_EQ(px(fixed, 12, 12), platform::classicColor(0x80000010u));
    EXPECT_EQ(px(fixed, 13, 13), platform::classicColor(0x80000014u));
    EXPECT_EQ(px(system, 12, 12), platform::fromQColor(dark.color(QPalette::Dark)));
    EXPECT_EQ(px(system, 13, 13), platform::fromQColor(dark.color(QPalette::Light)));
    EXPECT_NE(platform::fromQColor(dark.color(QPalette::Light)), platform::classicColor(0x80000014u));
    QApplication::setPalette(old);
    QCoreApplication::sendPostedEvents();
}

}  // namespace
