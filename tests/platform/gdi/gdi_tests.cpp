// Pixel rules of the raster layer, on small bitmaps against expected pixels.
#include "platform/gdi/gdi.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace platform;
using namespace platform::gdi;

namespace {

// The pixel rules are written against the classic 3D scheme's system colours (this program's
// surface tests too), whatever the desktop's palette.
class ClassicColors : public ::testing::Environment {
    void SetUp() override { setSystemColorSource(SystemColorSource::Classic); }
    void TearDown() override { setSystemColorSource(SystemColorSource::Palette); }
};
[[maybe_unused]] ::testing::Environment* const classicColors = ::testing::AddGlobalTestEnvironment(new ClassicColors);

// A colour bitmap from rows of pixels.
BitmapPtr colourBitmap(const std::vector<std::vector<OleColor>>& rows) {
    DcPtr screen = getDC();
    BitmapPtr b = createCompatibleBitmap(screen.get(), int(rows[0].size()), int(rows.size()));
    for (int y = 0; y < int(rows.size()); ++y)
        for (int x = 0; x < int(rows[y].size()); ++x) b->setPixel(x, y, rows[y][x]);
    return b;
}

std::vector<std::vector<OleColor>> pixelsOf(const Bitmap& b) {
    std::vector<std::vector<OleColor>> rows(b.height(), std::vector<OleColor>(b.width()));
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) rows[y][x] = b.pixel(x, y);
    return rows;
}

std::vector<std::vector<int>> bitsOf(const Bitmap& b) {
    std::vector<std::vector<int>> rows(b.height(), std::vector<int>(b.width()));
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) rows[y][x] = b.bit(x, y);
    return rows;
}

// A context with a bitmap selected; the context dies first, then the bitmap.
struct Ctx {
    BitmapPtr bitmap;
    DcPtr dc;
    explicit Ctx(BitmapPtr b) : bitmap(std::move(b)), dc(createCompatibleDC(nullptr)) {
        selectBitmap(dc.get(), bitmap.get());
    }
    HDC operator*() const { return dc.get(); }
};

constexpr OleColor Black = 0x000000, White = 0xFFFFFF, Red = 0x0000FF, Green = 0x00FF00, Blue = 0xFF0000;

}  // namespace

// ---------------------------------------------------------------------------------------------

// Each raster operation against its formula, over values that exercise every bit combination:
// the fast paths and the general evaluator must agree with the operation's meaning.
TEST(RasterOps, EachOperationMatchesItsFormula) {
    struct Case {
        const char* name;
        Rop rop;
        std::function<std::uint32_t(std::uint32_t p, std::uint32_t s, std::uint32_t d)> f;
    };
    const std::vector<Case> cases = {
        {"SRCCOPY", SRCCOPY, [](auto, auto s, auto) { return s; }},
        {"SRCAND", SRCAND, [](auto, auto s, auto d) { return d & s; }},
        {"SRCPAINT", SRCPAINT, [](auto, auto s, auto d) { return d | s; }},
        {"SRCINVERT", SRCINVERT, [](auto, auto s, auto d) { return d ^ s; }},
        {"DSna", DSna, [](auto, auto s, auto d) { return d & ~s; }},
        {"SRCERASE", SRCERASE, [](auto, auto s, auto d) { return s & ~d; }},
        {"NOTSRCCOPY", NOTSRCCOPY, [](auto, auto s, auto) { return ~s; }},
        {"NOTSRCERASE", NOTSRCERASE, [](auto, auto s, auto d) { return ~(d | s); }},
        {"MERGECOPY", MERGECOPY, [](auto p, auto s, auto) { return p & s; }},
        {"MERGEPAINT", MERGEPAINT, [](auto, auto s, auto d) { return ~s | d; }},
        {"PATCOPY", PATCOPY, [](auto p, auto, auto) { return p; }},
        {"PATPAINT", PATPAINT, [](auto p, auto s, auto d) { return p | ~s | d; }},
        {"PATINVERT", PATINVERT, [](auto p, auto, auto d) { return p ^ d; }},
        {"DSTINVERT", DSTINVERT, [](auto, auto, auto d) { return ~d; }},
        {"BLACKNESS", BLACKNESS, [](auto, auto, auto) { return 0u; }},
        {"WHITENESS", WHITENESS, [](auto, auto, auto) { return ~0u; }},
        {"PSDPxax", PSDPxax, [](auto p, auto s, auto d) { return (s & d) | (~s & p); }},
    };
    // The eight combinations of (p, s, d) bits sit in the eight bit positions of each byte.
    const std::uint32_t p = 0xF0F0F0, s = 0xCCCCCC, d = 0xAAAAAA;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(evalRop(c.rop, p, s, d) & 0xFFFFFF, c.f(p, s, d) & 0xFFFFFF);
        EXPECT_EQ(ropUsesSource(c.rop), (c.f(p, 0, d) & 0xFFFFFF) != (c.f(p, ~0u, d) & 0xFFFFFF));

        // The same through bitBlt on colour pixels, with a solid brush as the pattern.
        Ctx dst(colourBitmap({{rgb(0x55, 0xFF, 0x00), rgb(0x12, 0x34, 0x56)}}));
        Ctx src(colourBitmap({{rgb(0x0F, 0x33, 0xF0), rgb(0xFF, 0x00, 0x81)}}));
        BrushPtr brush = createSolidBrush(rgb(0x3C, 0xA5, 0x0F));
        selectBrush(*dst, brush.get());
        const OleColor before0 = dst.bitmap->pixel(0, 0), before1 = dst.bitmap->pixel(1, 0);
        bitBlt(*dst, 0, 0, 2, 1, *src, 0, 0, c.rop);
        const std::uint32_t pr = toQRgb(rgb(0x3C, 0xA5, 0x0F)) & 0xFFFFFF;
        for (auto [x, before] : {std::pair{0, before0}, std::pair{1, before1}}) {
            const std::uint32_t expected =
                c.f(pr, toQRgb(src.bitmap->pixel(x, 0)) & 0xFFFFFF, toQRgb(before) & 0xFFFFFF) & 0xFFFFFF;
            EXPECT_EQ(dst.bitmap->pixel(x, 0), fromQRgb(expected)) << "x=" << x;
        }
    }
}

// Colour to mono: 1 exactly where the source equals the source context's background colour.
TEST(Conversion, ColourToMonoUsesSourceBackground) {
    Ctx src(colourBitmap({{Red, Green, Blue, rgb(0xFE, 0, 0)}}));
    Ctx mono(createBitmap(4, 1));
    setBkColor(*src, Red);
    setTextColor(*src, Blue);   // the text colour plays no part
    bitBlt(*mono, 0, 0, 4, 1, *src, 0, 0, SRCCOPY);
    EXPECT_EQ(bitsOf(*mono.bitmap), (std::vector<std::vector<int>>{{1, 0, 0, 0}}));

    setBkColor(*src, SysColor::ButtonFace);   // a system colour is translated first
    src.bitmap->setPixel(1, 0, rgb(192, 192, 192));
    bitBlt(*mono, 0, 0, 4, 1, *src, 0, 0, SRCCOPY);
    EXPECT_EQ(bitsOf(*mono.bitmap), (std::vector<std::vector<int>>{{0, 1, 0, 0}}));
}

// Mono to colour: 1 bits take the destination's background colour, 0 bits its text colour,
// whatever the source context's colours are.
TEST(Conversion, MonoToColourUsesDestinationColours) {
    Ctx mono(createBitmap(3, 1));
    mono.bitmap->setBit(1, 0, 1);
    setBkColor(*mono, Green);
    setTextColor(*mono, Green);
    Ctx dst(colourBitmap({{Black, Black, Black}}));
    setBkColor(*dst, Red);
    setTextColor(*dst, Blue);
    bitBlt(*dst, 0, 0, 3, 1, *mono, 0, 0, SRCCOPY);
    EXPECT_EQ(pixelsOf(*dst.bitmap), (std::vector<std::vector<OleColor>>{{Blue, Red, Blue}}));
}

// Into a 1-bit section with the black/white table: index 0 exactly when r + g + b <= 382.
// After the table is swapped the bits stay, their colours change, and the section as a source
// counts as its table colours.
TEST(Conversion, OneBitSectionThresholdAndTableSwap) {
    Ctx src(colourBitmap({{rgb(128, 128, 127), rgb(127, 128, 127), Black, White, rgb(255, 127, 0), rgb(0, 255, 128)}}));
    DcPtr screen = getDC();
    Ctx dib(createDibSection1(screen.get(), 6, 1, Black, White));
    bitBlt(*dib, 0, 0, 6, 1, *src, 0, 0, SRCCOPY);
    EXPECT_EQ(bitsOf(*dib.bitmap), (std::vector<std::vector<int>>{{1, 0, 0, 1, 0, 1}}));

    setDibColorTable(*dib, White, Black);
    EXPECT_EQ(bitsOf(*dib.bitmap), (std::vector<std::vector<int>>{{1, 0, 0, 1, 0, 1}}));
    EXPECT_EQ(dib.bitmap->pixel(0, 0), Black);
    EXPECT_EQ(dib.bitmap->pixel(1, 0), White);

    // Section to mono with the section context's default background (white): 1 where the
    // index shows white, i.e. the dark pixels of the original.
    Ctx mono(createBitmap(6, 1));
    bitBlt(*mono, 0, 0, 6, 1, *dib, 0, 0, SRCCOPY);
    EXPECT_EQ(bitsOf(*mono.bitmap), (std::vector<std::vector<int>>{{0, 1, 1, 0, 1, 0}}));

    // Section to colour: its table colours.
    Ctx col(colourBitmap({{Red, Red, Red, Red, Red, Red}}));
    bitBlt(*col, 0, 0, 6, 1, *dib, 0, 0, SRCCOPY);
    EXPECT_EQ(pixelsOf(*col.bitmap), (std::vector<std::vector<OleColor>>{{Black, White, White, Black, White, Black}}));
}

// Operations on a mono destination run on the bits; a source into mono converts first.
TEST(Conversion, RopOnMonoDestinationWorksOnBits) {
    Ctx mono(createBitmap(4, 1));
    mono.bitmap->setBit(0, 0, 1);
    mono.bitmap->setBit(1, 0, 1);
    Ctx src(colourBitmap({{White, Black, White, Black}}));   // background white: 1 0 1 0
    bitBlt(*mono, 0, 0, 4, 1, *src, 0, 0, SRCAND);
    EXPECT_EQ(bitsOf(*mono.bitmap), (std::vector<std::vector<int>>{{1, 0, 0, 0}}));
    bitBlt(*mono, 0, 0, 4, 1, *src, 0, 0, SRCINVERT);
    EXPECT_EQ(bitsOf(*mono.bitmap), (std::vector<std::vector<int>>{{0, 0, 1, 0}}));
}

// The transparent-drawing sequence built from the four operations and the three rules: the
// mask colour keeps the background, every other pixel takes the source.
TEST(Conversion, MaskSequenceDrawsTransparently) {
    const OleColor mask = Green;
    Ctx source(colourBitmap({{Red, mask, Blue}, {mask, White, mask}}));
    Ctx back(colourBitmap({{Black, rgb(1, 2, 3), Black}, {rgb(4, 5, 6), Black, rgb(7, 8, 9)}}));
    Ctx m(createBitmap(3, 2));
    setBkColor(*source, mask);
    setTextColor(*source, White);
    bitBlt(*m, 0, 0, 3, 2, *source, 0, 0, SRCCOPY);
    setTextColor(*source, Black);
    setBkColor(*source, White);
    bitBlt(*source, 0, 0, 3, 2, *m, 0, 0, DSna);
    bitBlt(*back, 0, 0, 3, 2, *m, 0, 0, SRCAND);
    bitBlt(*back, 0, 0, 3, 2, *source, 0, 0, SRCPAINT);
    EXPECT_EQ(pixelsOf(*back.bitmap),
              (std::vector<std::vector<OleColor>>{{Red, rgb(1, 2, 3), Blue}, {rgb(4, 5, 6), White, rgb(7, 8, 9)}}));
}

// A pattern operation with a checkerboard brush: PSDPxax keeps the destination where the
// (mono) source is 1 and puts the pattern where it is 0.
TEST(Patterns, PatternRopWithDitherBrush) {
    Ctx board(colourBitmap({{White, Red}, {Red, White}}));
    BrushPtr dither = createPatternBrush(board.bitmap.get());
    Ctx dst(colourBitmap({{Blue, Blue, Blue, Blue}, {Blue, Blue, Blue, Blue}}));
    Ctx mono(createBitmap(4, 2));
    for (int x = 0; x < 4; ++x) mono.bitmap->setBit(x, 0, 1);   // top row 1, bottom row 0
    // mono -> colour: the destination's background white for 1, text black for 0; then the op
    // sees S all ones on the top row and all zeros below.
    selectBrush(*dst, dither.get());
    bitBlt(*dst, 0, 0, 4, 2, *mono, 0, 0, PSDPxax);
    EXPECT_EQ(pixelsOf(*dst.bitmap), (std::vector<std::vector<OleColor>>{{Blue, Blue, Blue, Blue}, {Red, White, Red, White}}));
}

// The pattern repeats from the bitmap's origin, not from the rectangle's corner: fills at odd
// offsets continue the same tiling. An 8 x 8 pattern with distinct columns shows the period.
TEST(Patterns, PatternAlignedWithOrigin) {
    std::vector<std::vector<OleColor>> rows(8, std::vector<OleColor>(8));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) rows[y][x] = rgb(x * 30, y * 30, 7);
    Ctx pat(colourBitmap(rows));
    BrushPtr brush = createPatternBrush(pat.bitmap.get());
    Ctx dst(createCompatibleBitmap(getDC().get(), 19, 11));
    fillRect(*dst, {3, 1, 12, 6}, brush.get());
    fillRect(*dst, {12, 5, 19, 11}, brush.get());
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 19; ++x) {
            const bool inside = (x >= 3 && x < 12 && y >= 1 && y < 6) || (x >= 12 && y >= 5);
            EXPECT_EQ(dst.bitmap->pixel(x, y), inside ? rows[y % 8][x % 8] : Black) << x << "," << y;
        }

    // A brush bigger than 8 x 8 keeps only its top-left 8 x 8.
    std::vector<std::vector<OleColor>> big(10, std::vector<OleColor>(10, Red));
    big[0][0] = Blue;
    Ctx bigPat(colourBitmap(big));
    BrushPtr b2 = createPatternBrush(bigPat.bitmap.get());
    bigPat.bitmap->setPixel(0, 0, Green);   // copied at creation: later changes do not show
    Ctx d2(createCompatibleBitmap(getDC().get(), 10, 1));
    fillRect(*d2, {0, 0, 10, 1}, b2.get());
    EXPECT_EQ(d2.bitmap->pixel(0, 0), Blue);
    EXPECT_EQ(d2.bitmap->pixel(8, 0), Blue);
    EXPECT_EQ(d2.bitmap->pixel(9, 0), Red);

    // A mono pattern takes the destination context's colours when it is used: 1 bits the
    // background colour, 0 bits the text colour.
    Ctx monoPat(createBitmap(2, 1));
    monoPat.bitmap->setBit(1, 0, 1);
    BrushPtr mb = createPatternBrush(monoPat.bitmap.get());
    Ctx d3(createCompatibleBitmap(getDC().get(), 4, 1));
    setTextColor(*d3, Red);
    setBkColor(*d3, Green);
    fillRect(*d3, {0, 0, 4, 1}, mb.get());
    EXPECT_EQ(pixelsOf(*d3.bitmap), (std::vector<std::vector<OleColor>>{{Red, Green, Red, Green}}));
}

// Blocks clip to both bitmaps; an overlapping copy within one bitmap reads before it writes.
TEST(Blocks, ClippingAndOverlap) {
    Ctx a(colourBitmap({{Red, Green, Blue, White}}));
    bitBlt(*a, 1, 0, 3, 1, *a, 0, 0, SRCCOPY);
    EXPECT_EQ(pixelsOf(*a.bitmap), (std::vector<std::vector<OleColor>>{{Red, Red, Green, Blue}}));

    Ctx small(colourBitmap({{Blue, Blue}}));
    Ctx big(colourBitmap({{Black, Black, Black, Black}}));
    bitBlt(*big, -1, 0, 5, 1, *small, 0, 0, SRCCOPY);   // only x 0 has source and dest
    EXPECT_EQ(pixelsOf(*big.bitmap), (std::vector<std::vector<OleColor>>{{Blue, Black, Black, Black}}));

    // Drawing on the screen context does nothing and reading it reads nothing.
    DcPtr screen = getDC();
    bitBlt(screen.get(), 0, 0, 4, 1, *a, 0, 0, SRCCOPY);
    bitBlt(*big, 0, 0, 4, 1, screen.get(), 0, 0, SRCCOPY);
    EXPECT_EQ(pixelsOf(*big.bitmap), (std::vector<std::vector<OleColor>>{{Blue, Black, Black, Black}}));
}

// A new memory context starts with black text on white, and a bitmap compatible with it is
// mono until a colour bitmap is selected; one compatible with the screen is colour.
TEST(Contexts, Defaults) {
    DcPtr screen = getDC();
    DcPtr mem = createCompatibleDC(screen.get());
    EXPECT_EQ(getTextColor(mem.get()), Black);
    EXPECT_EQ(getBkColor(mem.get()), White);
    EXPECT_EQ(getMapMode(mem.get()), MM_TEXT);
    EXPECT_EQ(createCompatibleBitmap(mem.get(), 2, 2)->format(), Bitmap::Mono);
    EXPECT_EQ(createCompatibleBitmap(screen.get(), 2, 2)->format(), Bitmap::Colour);

    BitmapPtr b = createCompatibleBitmap(screen.get(), 2, 2);
    HBITMAP old = selectBitmap(mem.get(), b.get());
    EXPECT_NE(old, nullptr);
    DcPtr other = createCompatibleDC(screen.get());
    EXPECT_EQ(selectBitmap(other.get(), b.get()), nullptr);   // already selected elsewhere
    EXPECT_EQ(selectBitmap(mem.get(), old), b.get());
    EXPECT_EQ(selectBitmap(other.get(), b.get()), old);       // free again
}

// The focus rectangle inverts every other outline pixel where x + y is even; twice restores.
TEST(FocusRect, DottedXorAndRestore) {
    Ctx c(colourBitmap(std::vector<std::vector<OleColor>>(5, std::vector<OleColor>(7, rgb(10, 20, 30)))));
    const OleColor inv = rgb(245, 235, 225);
    const OleColor o = rgb(10, 20, 30);
    drawFocusRect(*c, {1, 0, 7, 4});
    EXPECT_EQ(pixelsOf(*c.bitmap), (std::vector<std::vector<OleColor>>{
                                       {o, o, inv, o, inv, o, inv},
                                       {o, inv, o, o, o, o, o},
                                       {o, o, o, o, o, o, inv},
                                       {o, inv, o, inv, o, inv, o},
                                       {o, o, o, o, o, o, o},
                                   }));
    drawFocusRect(*c, {1, 0, 7, 4});
    EXPECT_EQ(pixelsOf(*c.bitmap), std::vector<std::vector<OleColor>>(5, std::vector<OleColor>(7, o)));
}

// Text: one line centred in the rectangle, exactly the text colour (no antialiasing), never
// outside the rectangle; "&&" shows one "&"; "&x" adds an underline below x.
TEST(Text, MnemonicsCentringAndClipping) {
    auto draw = [](const QString& text, unsigned flags, Rect r = {2, 2, 58, 22}) {
        auto c = std::make_unique<Ctx>(colourBitmap(std::vector<std::vector<OleColor>>(24, std::vector<OleColor>(60, White))));
        setTextColor(**c, Red);
        setBkMode(**c, TRANSPARENT);
        QFont f;
        f.setPixelSize(12);
        setFont(**c, f);
        drawText(**c, text, r, flags);
        return c;
    };
    const unsigned flags = DT_SINGLELINE | DT_VCENTER | DT_CENTER;

    auto plain = draw("AB", flags);
    int minX = 99, maxX = -1, minY = 99, maxY = -1, count = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 60; ++x) {
            const OleColor p = plain->bitmap->pixel(x, y);
            if (p == White) continue;
            EXPECT_EQ(p, Red) << x << "," << y;
            ++count;
            minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
    ASSERT_GT(count, 10);
    EXPECT_NEAR((minX + maxX) / 2.0, 30.0, 2.0);   // horizontally centred in 2..58
    EXPECT_NEAR((minY + maxY) / 2.0, 12.0, 3.0);   // vertically centred in 2..22

    // "A&&B" is drawn as "A&B" shown literally.
    EXPECT_EQ(pixelsOf(*draw("A&&B", flags)->bitmap), pixelsOf(*draw("A&B", flags | DT_NOPREFIX)->bitmap));

    // "&AB": the pixels of "AB" plus an underline: extra pixels only, all below the glyphs' top.
    auto underlined = draw("&AB", flags);
    int extra = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 60; ++x) {
            const OleColor u = underlined->bitmap->pixel(x, y), p = plain->bitmap->pixel(x, y);
            if (p == Red) {
                EXPECT_EQ(u, Red) << x << "," << y;
            } else if (u == Red) {
                ++extra;
                EXPECT_GT(y, maxY - 2) << "underline above the baseline at " << x << "," << y;
                EXPECT_LE(x, (minX + maxX) / 2 + 1) << "underline beyond the first character";
            }
        }
    EXPECT_GT(extra, 2);

    // Clipping: a rectangle narrower than the text keeps every pixel inside it.
    auto clipped = draw("WWWWWWWW", flags, {20, 4, 30, 20});
    int inside = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 60; ++x)
            if (clipped->bitmap->pixel(x, y) == Red) {
                EXPECT_TRUE(x >= 20 && x < 30 && y >= 4 && y < 20) << x << "," << y;
                ++inside;
            }
    EXPECT_GT(inside, 0);

    // An opaque background mode fills the text's cell with the background colour first.
    auto opaque = std::make_unique<Ctx>(colourBitmap(std::vector<std::vector<OleColor>>(24, std::vector<OleColor>(60, White))));
    setTextColor(**opaque, Red);
    setBkColor(**opaque, Blue);
    drawText(**opaque, "AB", {2, 2, 58, 22}, flags);
    int blue = 0, red = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 60; ++x) {
            const OleColor p = opaque->bitmap->pixel(x, y);
            blue += p == Blue;
            red += p == Red;
            if (p != White) {
                EXPECT_TRUE(x >= 2 && x < 58 && y >= 2 && y < 22) << x << "," << y;
            }
        }
    EXPECT_GT(blue, red);
    EXPECT_GT(red, 10);
    EXPECT_EQ(opaque->bitmap->pixel(0, 0), White);
}

// Icons: drawIcon stretches to the standard size with the icon's own transparency;
// drawIconEx scales to the given size.
TEST(Icons, StandardSizeAndTransparency) {
    QImage img(16, 16, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    img.setPixel(0, 0, 0xFFFF0000u);   // red, opaque
    img.setPixel(15, 15, 0xFF0000FFu); // blue, opaque
    img.setPixel(1, 1, 0xFFFF0000u);   // red, opaque
    img.setPixel(2, 0, 0x80FFFFFFu);   // half-transparent white
    PicturePtr icon = Picture::fromIcon(img);

    Ctx c(colourBitmap(std::vector<std::vector<OleColor>>(40, std::vector<OleColor>(40, Black))));
    drawIcon(*c, 2, 3, icon->Handle());
    EXPECT_EQ(c.bitmap->pixel(2, 3), Red);
    EXPECT_EQ(c.bitmap->pixel(3, 4), Red);          // each icon pixel covers 2 x 2
    EXPECT_EQ(c.bitmap->pixel(33, 34), Blue);       // the last pixel ends at 2 + 32
    EXPECT_EQ(c.bitmap->pixel(34, 35), Black);
    EXPECT_EQ(c.bitmap->pixel(10, 10), Black);      // transparent: unchanged
    EXPECT_EQ(c.bitmap->pixel(6, 3), rgb(128, 128, 128));   // blended 50 %

    Ctx e(colourBitmap(std::vector<std::vector<OleColor>>(20, std::vector<OleColor>(20, Black))));
    drawIconEx(*e, 0, 0, *icon, 8, 8);   // each pixel samples the source at its centre
    EXPECT_EQ(e.bitmap->pixel(0, 0), Red);
    EXPECT_EQ(e.bitmap->pixel(1, 1), Black);
    EXPECT_EQ(e.bitmap->pixel(7, 7), Blue);
    EXPECT_EQ(e.bitmap->pixel(8, 8), Black);

    // A bitmap picture is not an icon: nothing drawn.
    PicturePtr bmp = Picture::fromBitmap(QImage(4, 4, QImage::Format_RGB32));
    drawIcon(*e, 10, 10, *bmp);
    EXPECT_EQ(e.bitmap->pixel(10, 10), Black);
}

// Monochrome state drawing: every non-white pixel in the brush colour; white and transparent
// pixels leave the destination.
TEST(Icons, MonoStateDrawing) {
    QImage bits(3, 1, QImage::Format_RGB32);
    bits.setPixel(0, 0, 0xFFFFFFFFu);
    bits.setPixel(1, 0, 0xFF000000u);
    bits.setPixel(2, 0, 0xFFFEFFFFu);   // almost white still paints
    PicturePtr bmp = Picture::fromBitmap(bits);
    BrushPtr grey = createSolidBrush(rgb(100, 100, 100));
    Ctx c(colourBitmap({{Red, Red, Red, Red}}));
    drawStateMono(*c, grey.get(), *bmp, 0, 0, 4, 1);   // wider than the bitmap: its own size
    const OleColor g = rgb(100, 100, 100);
    EXPECT_EQ(pixelsOf(*c.bitmap), (std::vector<std::vector<OleColor>>{{Red, g, g, Red}}));

    QImage ic(2, 1, QImage::Format_ARGB32);
    ic.setPixel(0, 0, 0x00000000u);   // transparent black
    ic.setPixel(1, 0, 0xFF00FF00u);
    PicturePtr icon = Picture::fromIcon(ic);
    Ctx d(colourBitmap({{Blue, Blue}}));
    drawStateMono(*d, grey.get(), *icon, 0, 0, 2, 1);
    EXPECT_EQ(pixelsOf(*d.bitmap), (std::vector<std::vector<OleColor>>{{Blue, g}}));
}

// A bitmap picture selected into a context is a source like any bitmap; writing into it never
// changes the picture.
TEST(Pictures, BitmapPictureInAContext) {
    QImage img(2, 1, QImage::Format_RGB32);
    img.setPixel(0, 0, toQRgb(Red));
    img.setPixel(1, 0, toQRgb(Green));
    PicturePtr pic = Picture::fromBitmap(img);
    EXPECT_EQ(bitmapOfPicture(PicturePtr()), nullptr);
    EXPECT_EQ(bitmapOfPicture(Picture::empty()), nullptr);
    Ctx p(bitmapOfPicture(pic->Handle()));
    ASSERT_NE(p.bitmap, nullptr);
    Ctx dst(colourBitmap({{Black, Black}}));
    bitBlt(*dst, 0, 0, 2, 1, *p, 0, 0, SRCCOPY);
    EXPECT_EQ(pixelsOf(*dst.bitmap), (std::vector<std::vector<OleColor>>{{Red, Green}}));
    patBlt(*p, 0, 0, 2, 1, BLACKNESS);
    EXPECT_EQ(p.bitmap->pixel(0, 0), Black);
    EXPECT_EQ(fromQRgb(pic->image().pixel(0, 0)), Red);
}

// Every context, bitmap, brush and palette is released when its owner ends, in any order and
// also when the drawing code leaves by an exception.
TEST(Ownership, EverythingReleasedAfterAnException) {
    const int dcs = DeviceContext::liveCount(), bms = Bitmap::liveCount();
    const int brs = Brush::liveCount(), pals = Palette::liveCount();
    auto drawAndThrow = [dcs] {
        DcPtr screen = getDC();
        PalettePtr pal = createHalftonePalette(screen.get());
        DcPtr work = createCompatibleDC(screen.get());
        BitmapPtr bm = createCompatibleBitmap(screen.get(), 4, 4);
        BitmapPtr mono = createBitmap(4, 4);
        DcPtr maskDc = createCompatibleDC(screen.get());
        selectBitmap(work.get(), bm.get());
        selectBitmap(maskDc.get(), mono.get());
        selectPalette(work.get(), pal.get(), true);
        BrushPtr brush = createSolidBrush(Red);
        selectBrush(work.get(), brush.get());
        realizePalette(work.get());
        EXPECT_EQ(DeviceContext::liveCount(), dcs + 3);
        throw std::runtime_error("draw failed");
    };
    EXPECT_THROW(drawAndThrow(), std::runtime_error);
    EXPECT_EQ(DeviceContext::liveCount(), dcs);
    EXPECT_EQ(Bitmap::liveCount(), bms);
    EXPECT_EQ(Brush::liveCount(), brs);
    EXPECT_EQ(Palette::liveCount(), pals);

    // Objects that die while selected leave the context with its defaults, still usable.
    DcPtr dc = createCompatibleDC(nullptr);
    {
        BitmapPtr bm = createCompatibleBitmap(nullptr, 2, 2);
        BrushPtr brush = createSolidBrush(Red);
        PalettePtr pal = createHalftonePalette(dc.get());
        selectBitmap(dc.get(), bm.get());
        selectBrush(dc.get(), brush.get());
        selectPalette(dc.get(), pal.get(), false);
    }
    EXPECT_EQ(dc->bitmap()->format(), Bitmap::Mono);
    EXPECT_EQ(dc->bitmap()->width(), 1);
    BitmapPtr fresh = createCompatibleBitmap(nullptr, 1, 1);
    selectBitmap(dc.get(), fresh.get());
    patBlt(dc.get(), 0, 0, 1, 1, PATCOPY);   // the default white brush
    EXPECT_EQ(getPixel(dc.get(), 0, 0), White);
    fresh.reset();
    dc.reset();
    EXPECT_EQ(DeviceContext::liveCount(), dcs);
    EXPECT_EQ(Bitmap::liveCount(), bms);
}

TEST(Colours, SystemColoursTranslated) {
    EXPECT_EQ(getSysColor(15), translateColor(SysColor::ButtonFace));
    EXPECT_EQ(oleTranslateColor(SysColor::Highlight3D), translateColor(SysColor::Highlight3D));
    EXPECT_EQ(oleTranslateColor(0x12345678u), 0x345678u);
    BrushPtr b = createSolidBrush(SysColor::ButtonShadow);
    Ctx c(colourBitmap({{Black}}));
    fillRect(*c, {0, 0, 1, 1}, b.get());
    EXPECT_EQ(c.bitmap->pixel(0, 0), translateColor(SysColor::ButtonShadow));
}
