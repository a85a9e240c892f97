// Picture effects, pixel by pixel on small surfaces. Pictures and expected surfaces are written
// as rows of characters; each test names what its characters stand for.
#include "effects/paint_effects.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

using namespace effects;
using platform::Picture;
using platform::rgb;
namespace Sys = platform::SysColor;

namespace {

// The effects' pixels are written against the classic 3D scheme's system colours, whatever the
// desktop's palette.
class ClassicColors : public ::testing::Environment {
    void SetUp() override { platform::setSystemColorSource(platform::SystemColorSource::Classic); }
    void TearDown() override { platform::setSystemColorSource(platform::SystemColorSource::Palette); }
};
[[maybe_unused]] ::testing::Environment* const classicColors = ::testing::AddGlobalTestEnvironment(new ClassicColors);

using Rows = std::vector<std::string>;
using Legend = std::map<char, OleColor>;

QImage imageOf(const Rows& rows, const Legend& legend) {
    QImage img(int(rows[0].size()), int(rows.size()), QImage::Format_ARGB32);
    img.fill(Qt::transparent);   // ' ' stays transparent (icons)
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (rows[y][x] != ' ') img.setPixel(x, y, gdi::toQRgb(legend.at(rows[y][x])));
    return img;
}

PicturePtr bitmapOf(const Rows& rows, const Legend& legend) { return Picture::fromBitmap(imageOf(rows, legend)); }
PicturePtr iconOf(const Rows& rows, const Legend& legend) { return Picture::fromIcon(imageOf(rows, legend)); }

// A colour surface in its own memory context.
struct Canvas {
    gdi::DcPtr screen = gdi::getDC();
    gdi::DcPtr dc = gdi::createCompatibleDC(screen.get());
    gdi::BitmapPtr bitmap;

    Canvas(int w, int h, OleColor fill) : bitmap(gdi::createCompatibleBitmap(screen.get(), w, h)) {
        gdi::selectBitmap(dc.get(), bitmap.get());
        bitmap->image().fill(gdi::toQRgb(fill));
    }
    explicit Canvas(gdi::BitmapPtr b) : bitmap(std::move(b)) { gdi::selectBitmap(dc.get(), bitmap.get()); }
    gdi::HDC hdc() const { return dc.get(); }
    OleColor at(int x, int y) const { return bitmap->pixel(x, y); }

    // The surface in the legend's characters; '?' for a colour the legend does not name.
    Rows rows(const Legend& legend) const {
        Rows out;
        for (int y = 0; y < bitmap->height(); ++y) {
            std::string r;
            for (int x = 0; x < bitmap->width(); ++x) {
                char c = '?';
                for (const auto& [ch, col] : legend)
                    if (col == at(x, y)) { c = ch; break; }
                r += c;
            }
            out.push_back(r);
        }
        return out;
    }
    // Every pixel against an expectation; reports the first few that differ.
    void expectEach(const std::function<OleColor(int, int)>& expected) const {
        int bad = 0;
        for (int y = 0; y < bitmap->height(); ++y)
            for (int x = 0; x < bitmap->width(); ++x)
                if (at(x, y) != expected(x, y) && bad++ < 5)
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << at(x, y)
                                  << ", expected " << expected(x, y);
        EXPECT_EQ(bad, 0);
    }
    QImage snapshot() const { return bitmap->image().copy(); }
    // Every pixel's colour, whatever the bitmap's format.
    std::vector<OleColor> pixels() const {
        std::vector<OleColor> out;
        for (int y = 0; y < bitmap->height(); ++y)
            for (int x = 0; x < bitmap->width(); ++x) out.push_back(at(x, y));
        return out;
    }
};

constexpr OleColor Grey = rgb(192, 192, 192);      // the usual mask colour, = button face
constexpr OleColor GreyOff = rgb(192, 192, 193);   // one step away from it
constexpr OleColor Red = rgb(255, 0, 0);
constexpr OleColor Blue = rgb(0, 0, 255);
constexpr OleColor Black = rgb(0, 0, 0);
constexpr OleColor White = rgb(255, 255, 255);
constexpr OleColor Green = rgb(0, 128, 0);
constexpr OleColor Shadow = rgb(128, 128, 128);    // button shadow
constexpr OleColor Magenta = rgb(255, 0, 255);

// ----------------------------------------------------------------------------------------------
// Transparent drawing of a bitmap

struct TransparentCase {
    const char* name;
    Rows picture;
    int destX, destY, width, height, srcX, srcY;
    OleColor mask;
    bool halftone;   // pass HalftonePalette instead of 0
    Rows expected;   // on a 6 x 5 green surface
};

TEST(PaintTransparent, BitmapMaskColourExactlyTransparent) {
    // '.' grey, '1' grey one step off, 'r' red, '#' black, 'w' white, 'g' green background.
    const Legend legend{{'.', Grey}, {'1', GreyOff}, {'r', Red}, {'#', Black}, {'w', White}, {'g', Green}};
    const Rows pic{"..1r",
                   ".#r.",
                   "w..."};
    const Rows plain{"gggggg",
                     "ggg1rg",
                     "gg#rgg",
                     "gwgggg",
                     "gggggg"};
    const std::vector<TransparentCase> cases{
        {"grey mask", pic, 1, 1, 4, 3, 0, 0, Grey, false, plain},
        {"button face names the same grey", pic, 1, 1, 4, 3, 0, 0, Sys::ButtonFace, false, plain},
        {"halftone palette as 0", pic, 1, 1, 4, 3, 0, 0, Grey, true, plain},
        {"the off-by-one grey as mask", pic, 1, 1, 4, 3, 0, 0, GreyOff, false,
         {"gggggg",
          "g..grg",
          "g.#r.g",
          "gw...g",
          "gggggg"}},
        {"no mask pixel: copied whole", {"r#", "wr"}, 2, 2, 2, 2, 0, 0, Grey, false,
         {"gggggg",
          "gggggg",
          "ggr#gg",
          "ggwrgg",
          "gggggg"}},
        {"only mask pixels: unchanged", {"...", "..."}, 0, 0, 3, 2, 0, 0, Grey, false,
         {"gggggg", "gggggg", "gggggg", "gggggg", "gggggg"}},
        {"source offset", pic, 0, 0, 3, 2, 1, 1, Grey, false,
         {"#rgggg",
          "gggggg",
          "gggggg",
          "gggggg",
          "gggggg"}},
        {"area larger than the bitmap: the rest stays", pic, 1, 1, 5, 4, 0, 0, Grey, false, plain},
        {"clipped at the surface's edges", pic, -2, 3, 4, 3, 0, 0, Grey, false,
         {"gggggg",
          "gggggg",
          "gggggg",
          "1rgggg",
          "rggggg"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PaintEffects fx;
        Canvas canvas(6, 5, Green);
        fx.PaintTransparentStdPic(canvas.hdc(), c.destX, c.destY, c.width, c.height, bitmapOf(c.picture, legend),
                                  c.srcX, c.srcY, c.mask, c.halftone ? fx.HalftonePalette() : nullptr);
        EXPECT_EQ(canvas.rows(legend), c.expected);
    }
}

TEST(PaintTransparent, MonochromeSourceUsesItsOwnColours) {
    // Bits 1 show the source context's background colour (red), bits 0 its text colour (blue);
    // whichever of the two is the mask stays transparent.
    const Legend legend{{'r', Red}, {'b', Blue}, {'g', Green}};
    const int bits[2][3] = {{1, 0, 1}, {0, 0, 1}};
    struct Case { OleColor mask; Rows expected; };
    for (const Case& c : {Case{Red, {"gbg", "bbg"}}, Case{Blue, {"rgr", "ggr"}}, Case{Green, {"rbr", "bbr"}}}) {
        Canvas canvas(3, 2, Green);
        gdi::BitmapPtr mono = gdi::createBitmap(3, 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) mono->setBit(x, y, bits[y][x]);
        gdi::DcPtr src = gdi::createCompatibleDC(canvas.screen.get());
        gdi::selectBitmap(src.get(), mono.get());
        gdi::setBkColor(src.get(), Red);
        gdi::setTextColor(src.get(), Blue);
        PaintEffects fx;
        fx.PaintTransparentDC(canvas.hdc(), 0, 0, 3, 2, src.get(), 0, 0, c.mask, nullptr);
        EXPECT_EQ(canvas.rows(legend), c.expected) << "mask " << std::hex << c.mask;
    }
}

TEST(PaintTransparent, SourceThatIsTheDestinationIsReadFirst) {
    const Legend legend{{'r', Red}, {'b', Blue}, {'w', White}, {'g', Green}};
    Canvas canvas(4, 1, Green);
    for (int x = 0; x < 4; ++x) canvas.bitmap->setPixel(x, 0, std::array{Red, Blue, White, Green}[x]);
    PaintEffects fx;
    fx.PaintTransparentDC(canvas.hdc(), 1, 0, 3, 1, canvas.hdc(), 0, 0, Magenta, nullptr);
    EXPECT_EQ(canvas.rows(legend), Rows{"rrbw"});
}

// ----------------------------------------------------------------------------------------------
// Icons: drawn at the standard icon size by the transparent and disabled paths, at the
// requested size by the normal one.

// 16 x 16, transparent but for a grey (mask colour) pixel at (0, 0), a red 2 x 2 block at
// (2, 2) and a blue pixel at (12, 12), outside the quarter that the standard size shows.
PicturePtr sampleIcon() {
    Rows rows(16, std::string(16, ' '));
    rows[0][0] = '.';
    rows[2][2] = rows[2][3] = rows[3][2] = rows[3][3] = 'r';
    rows[12][12] = 'b';
    return iconOf(rows, {{'.', Grey}, {'r', Red}, {'b', Blue}});
}

TEST(PaintIcon, TransparentShowsTheTopLeftQuarterEnlarged) {
    PaintEffects fx;
    Canvas canvas(20, 20, Green);
    // srcX and srcY are ignored for icons; the area beyond the icon's standard size is
    // transparent too.
    fx.PaintTransparentStdPic(canvas.hdc(), 1, 1, 16, 16, sampleIcon(), 5, 5, Grey, nullptr);
    canvas.expectEach([](int x, int y) { return x >= 5 && x < 9 && y >= 5 && y < 9 ? Red : Green; });

    Canvas wide(40, 40, Green);
    fx.PaintTransparentStdPic(wide.hdc(), 0, 0, 38, 38, sampleIcon(), 0, 0, Grey, nullptr);
    wide.expectEach([](int x, int y) {
        if (x >= 4 && x < 8 && y >= 4 && y < 8) return Red;
        if (x >= 24 && x < 26 && y >= 24 && y < 26) return Blue;
        return Green;
    });
}

TEST(PaintIcon, NormalAndGreyScaleDrawTheWholeIconAtTheRequestedSize) {
    const auto expected = [](int x, int y) {
        if (x == 1 && y == 1) return Grey;   // no mask colour here: the grey pixel shows
        if (x >= 3 && x < 5 && y >= 3 && y < 5) return Red;
        if (x == 13 && y == 13) return Blue;
        return Green;
    };
    PaintEffects fx;
    Canvas normal(18, 18, Green), grey(18, 18, Green);
    fx.PaintNormalStdPic(normal.hdc(), 1, 1, 16, 16, sampleIcon(), 3, 3, nullptr);
    fx.PaintGreyScaleStdPic(grey.hdc(), 1, 1, 16, 16, sampleIcon(), 3, 3, nullptr);
    normal.expectEach(expected);
    grey.expectEach(expected);

}

TEST(PaintIcon, DisabledEmbossesDarkPixelsAndTreatsTransparencyAsLight) {
    Rows rows(16, std::string(16, ' '));
    rows[1][1] = '#';
    rows[0][5] = 'w';   // light: never painted
    const PicturePtr icon = iconOf(rows, {{'#', Black}, {'w', White}});
    PaintEffects fx;
    Canvas canvas(12, 12, Green);
    fx.PaintDisabledStdPic(canvas.hdc(), 0, 0, 12, 12, icon, 0, 0, Sys::ButtonFace, Sys::Highlight3D,
                           Sys::ButtonShadow, nullptr);
    // The black pixel covers (2..3, 2..3) at the standard size.
    canvas.expectEach([](int x, int y) {
        if (x >= 2 && x < 4 && y >= 2 && y < 4) return Shadow;
        if (x >= 3 && x < 5 && y >= 3 && y < 5) return White;
        return Green;
    });
}

// ----------------------------------------------------------------------------------------------
// Normal and greyscale drawing of a bitmap

TEST(PaintBitmap, NormalCopiesTheAreaOpaque) {
    const Legend legend{{'.', Grey}, {'r', Red}, {'#', Black}, {'g', Green}};
    PaintEffects fx;
    Canvas canvas(4, 3, Green);
    fx.PaintNormalStdPic(canvas.hdc(), 1, 1, 2, 2, bitmapOf({"r..", ".#r", "..."}, legend), 1, 0, nullptr);
    EXPECT_EQ(canvas.rows(legend), (Rows{"gggg", "g..g", "g#rg"}));
}

TEST(PaintBitmap, GreyScaleIsTheBitwiseAnd) {
    // 'd' the destination's own colour, invisible over it; 'm' a colour that only some bits
    // survive of; white keeps the destination, black makes it black.
    constexpr OleColor Dest = rgb(200, 150, 100);
    constexpr OleColor Mixed = rgb(0x0F, 0xF0, 0x55);
    const Legend legend{{'d', Dest}, {'m', Mixed}, {'w', White}, {'#', Black}, {'a', rgb(8, 144, 68)}};
    PaintEffects fx;
    Canvas canvas(5, 2, Dest);
    fx.PaintGreyScaleStdPic(canvas.hdc(), 0, 0, 4, 2, bitmapOf({"dmw#", "dddm"}, legend), 0, 0, nullptr);
    EXPECT_EQ(canvas.rows(legend), (Rows{"dad#d", "dddad"}));
}

TEST(PaintBitmap, GreyScaleCornerPaintsTheShapeFlatGrey) {
    constexpr OleColor Flat = rgb(100, 100, 100);
    const Legend legend{{'r', Red}, {'w', White}, {'#', Black}, {'g', Green}, {'f', Flat}};
    PaintEffects fx;
    Canvas canvas(4, 2, Green);
    fx.PaintGreyScaleCornerStdPic(canvas.hdc(), 0, 0, 3, 2, bitmapOf({"rw#", "wwr"}, legend), 1, 1, nullptr);
    EXPECT_EQ(canvas.rows(legend), (Rows{"fgfg", "ggfg"}));

    Rows rows(4, std::string(4, ' '));
    rows[0][0] = 'r';
    rows[1][1] = 'w';
    Canvas icon(4, 4, Green);
    fx.PaintGreyScaleCornerStdPic(icon.hdc(), 0, 0, 4, 4, iconOf(rows, legend), 0, 0, nullptr);
    EXPECT_EQ(icon.rows(legend), (Rows{"fggg", "gggg", "gggg", "gggg"}));
}

// ----------------------------------------------------------------------------------------------
// Disabled drawing

TEST(PaintDisabled, DarkPixelsEmbossedLightAndMaskPixelsTransparent) {
    // '#' black strokes, 'w' white paper, 'n' a colour that none of the masks below matches;
    // on the surface: 'g' green background, 'h' the 3D highlight, 's' the button shadow.
    const Legend pictureLegend{{'#', Black}, {'w', White}};
    const Legend surface{{'g', Green}, {'h', White}, {'s', Shadow}};
    // Dark pixels in the last column (4, 1) and the last row (0, 4) paint no highlight; the
    // shadow of (1, 1) covers the highlight of (0, 0).
    const PicturePtr pic = bitmapOf({"#wwww",
                                     "w#ww#",
                                     "wwwww",
                                     "wwwww",
                                     "#wwww"}, pictureLegend);
    const Rows expected{"sgggggg",
                        "gsggsgg",
                        "gghgggg",
                        "ggggggg",
                        "sgggggg",
                        "ggggggg",
                        "ggggggg"};
    // White as mask takes the direct way to the two-level image; it must agree with a mask
    // colour that the picture does not contain. The system colours are translated.
    for (OleColor mask : {Magenta, White, OleColor(Sys::ButtonFace)}) {
        PaintEffects fx;
        Canvas canvas(7, 7, Green);
        fx.PaintDisabledStdPic(canvas.hdc(), 0, 0, 5, 5, pic, 0, 0, mask, Sys::Highlight3D, Sys::ButtonShadow,
                               nullptr);
        EXPECT_EQ(canvas.rows(surface), expected) << "mask " << std::hex << mask;
    }
    // An area larger than the picture: the highlights of the last column and row now fall
    // inside it, and what lies beyond the picture is neither dark nor light but left alone.
    PaintEffects fx;
    Canvas canvas(7, 7, Green);
    fx.PaintDisabledStdPic(canvas.hdc(), 0, 0, 7, 7, pic, 0, 0, Magenta, Sys::Highlight3D, Sys::ButtonShadow,
                           nullptr);
    EXPECT_EQ(canvas.rows(surface), (Rows{"sgggggg",
                                          "gsggsgg",
                                          "gghgghg",
                                          "ggggggg",
                                          "sgggggg",
                                          "ghggggg",
                                          "ggggggg"}));
}

TEST(PaintDisabled, WhichPixelsCountAsDark) {
    // A 3 x 2 picture, its first row a, b, c and its second white, drawn at (0, 0) on a 4 x 2
    // green surface; highlight white, shadow grey.
    constexpr OleColor Light383 = rgb(128, 128, 127);
    constexpr OleColor Dark382 = rgb(127, 128, 127);
    const Legend surface{{'g', Green}, {'h', White}, {'s', Shadow}};
    struct Case { const char* name; OleColor a, b, c, mask; Rows expected; };
    const Case cases[] = {
        {"sum 382 dark, 383 light", Dark382, Light383, Dark382, Magenta, {"sgsg", "ghgg"}},
        {"black as mask: black strokes vanish", Black, Dark382, Black, Black, {"gsgg", "gghg"}},
        {"dark mask colour stays transparent", Dark382, Black, Dark382, Dark382, {"gsgg", "gghg"}},
        {"mask given as a system colour", Black, Dark382, Black, Sys::ButtonText, {"gsgg", "gghg"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage img(3, 2, QImage::Format_RGB32);
        img.fill(gdi::toQRgb(White));
        for (int x = 0; x < 3; ++x) img.setPixel(x, 0, gdi::toQRgb(std::array{c.a, c.b, c.c}[x]));
        PaintEffects fx;
        Canvas canvas(4, 2, Green);
        fx.PaintDisabledStdPic(canvas.hdc(), 0, 0, 3, 2, Picture::fromBitmap(img), 0, 0, c.mask, White, Shadow,
                               nullptr);
        EXPECT_EQ(canvas.rows(surface), c.expected);
    }
}

TEST(PaintDisabled, MonochromeSourceColoursDependOnThePath) {
    // Bits 1 0 1 over 1 1 1, in a context whose background is black and text white. Through
    // the transparent copy (any mask but white) the bits take those colours, so the 1 bits are
    // dark; copied straight into the two-level image (mask white) they take its own colours,
    // white for 1 and black for 0, so only the 0 bit is dark.
    const Legend surface{{'g', Green}, {'h', White}, {'s', Shadow}};
    struct Case { OleColor mask; Rows expected; };
    const Case cases[] = {{Magenta, {"sgsg", "sssg", "gggg"}}, {White, {"gsgg", "gghg", "gggg"}}};
    for (const Case& c : cases) {
        Canvas canvas(4, 3, Green);
        gdi::BitmapPtr mono = gdi::createBitmap(3, 2);
        for (int x = 0; x < 3; ++x) {
            mono->setBit(x, 0, x != 1);
            mono->setBit(x, 1, 1);
        }
        gdi::DcPtr src = gdi::createCompatibleDC(canvas.screen.get());
        gdi::selectBitmap(src.get(), mono.get());
        gdi::setBkColor(src.get(), Black);
        gdi::setTextColor(src.get(), White);
        PaintEffects fx;
        fx.PaintDisabledDC(canvas.hdc(), 0, 0, 3, 2, src.get(), 0, 0, c.mask, White, Shadow, nullptr);
        EXPECT_EQ(canvas.rows(surface), c.expected) << "mask " << std::hex << c.mask;
    }
}

TEST(PaintDisabled, HighlightAndShadowShowWhateverTheyAre) {
    // The colours that mark transparency inside the embossing must never swallow the
    // highlight or the shadow, black and the pure primaries included.
    struct Case { OleColor highlight, shadow; };
    const Case cases[] = {{Black, Red}, {Red, Black}, {Black, Blue}, {Blue, Red}, {Black, Sys::ButtonShadow},
                          {Sys::DarkShadow3D, Sys::Highlight3D}};
    for (const Case& c : cases) {
        const OleColor hi = platform::translateColor(c.highlight), sh = platform::translateColor(c.shadow);
        Canvas canvas(3, 3, Green);
        gdi::BitmapPtr src = gdi::createCompatibleBitmap(canvas.screen.get(), 2, 2);
        src->image().fill(gdi::toQRgb(White));
        src->setPixel(0, 0, Black);
        gdi::DcPtr srcDC = gdi::createCompatibleDC(canvas.screen.get());
        gdi::selectBitmap(srcDC.get(), src.get());
        PaintEffects fx;
        fx.PaintDisabledDC(canvas.hdc(), 1, 1, 2, 2, srcDC.get(), 0, 0, Magenta, c.highlight, c.shadow, nullptr);
        canvas.expectEach([&](int x, int y) { return x == 1 && y == 1 ? sh : x == 2 && y == 2 ? hi : Green; });
    }
}

// ----------------------------------------------------------------------------------------------
// What draws nothing, and what every call leaves behind

TEST(PaintEffectsCalls, NoneEmptyAndOtherTypesDrawNothing) {
    const PicturePtr bitmap = bitmapOf({"#r", "r#"}, {{'#', Black}, {'r', Red}});
    const PicturePtr metafile = std::make_shared<Picture>(Picture::Metafile, bitmap->image(), QString());
    struct Case { const char* name; PicturePtr picture; int width; };
    const Case cases[] = {{"none", nullptr, 2},
                          {"empty", Picture::empty(), 2},
                          {"metafile", metafile, 2},
                          {"bitmap without an image", Picture::fromBitmap(QImage()), 2},
                          {"icon without an image", Picture::fromIcon(QImage()), 2},
                          {"zero width", bitmap, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PaintEffects fx;
        Canvas canvas(3, 3, Green);
        const QImage before = canvas.snapshot();
        const int brushes = gdi::Brush::liveCount();
        const PicturePtr& p = c.picture;
        fx.PaintDisabledStdPic(canvas.hdc(), 0, 0, c.width, 2, p, 0, 0, Grey, White, Shadow, nullptr);
        fx.PaintTransparentStdPic(canvas.hdc(), 0, 0, c.width, 2, p, 0, 0, Grey, nullptr);
        fx.PaintNormalStdPic(canvas.hdc(), 0, 0, c.width, 2, p, 0, 0, nullptr);
        fx.PaintGreyScaleStdPic(canvas.hdc(), 0, 0, c.width, 2, p, 0, 0, nullptr);
        fx.PaintGreyScaleCornerStdPic(canvas.hdc(), 0, 0, c.width, 2, p, 0, 0, nullptr);
        EXPECT_EQ(canvas.snapshot(), before);
        EXPECT_EQ(gdi::Brush::liveCount(), brushes);
    }
}

TEST(PaintEffectsCalls, EveryCallReleasesWhatItMakes) {
    const PicturePtr bitmap = bitmapOf({"#r", "rw"}, {{'#', Black}, {'r', Red}, {'w', White}});
    const PicturePtr icon = sampleIcon();
    Canvas canvas(40, 40, Green);
    const int dcs = gdi::DeviceContext::liveCount(), bitmaps = gdi::Bitmap::liveCount(),
              brushes = gdi::Brush::liveCount(), palettes = gdi::Palette::liveCount();
    {
        PaintEffects fx;
        EXPECT_EQ(gdi::Palette::liveCount(), palettes + 1);
        for (const PicturePtr& p : {bitmap, icon}) {
            fx.PaintDisabledStdPic(canvas.hdc(), 0, 0, 20, 20, p, 0, 0, Grey, White, Shadow, nullptr);
            fx.PaintTransparentStdPic(canvas.hdc(), 0, 0, 20, 20, p, 0, 0, Grey, nullptr);
            fx.PaintNormalStdPic(canvas.hdc(), 0, 0, 20, 20, p, 0, 0, nullptr);
            fx.PaintGreyScaleStdPic(canvas.hdc(), 0, 0, 20, 20, p, 0, 0, nullptr);
            fx.PaintGreyScaleCornerStdPic(canvas.hdc(), 0, 0, 20, 20, p, 0, 0, nullptr);
        }
        EXPECT_EQ(gdi::DeviceContext::liveCount(), dcs);
        EXPECT_EQ(gdi::Bitmap::liveCount(), bitmaps);
        EXPECT_EQ(gdi::Brush::liveCount(), brushes);
    }
    EXPECT_EQ(gdi::Palette::liveCount(), palettes);
}

// ----------------------------------------------------------------------------------------------
// The effects against the classic chain of block transfers (masks, raster operations, a
// two-level image and a stencil) that they stand in for, on random pictures and surfaces.

// Transparent copy by masks: a monochrome mask of the mask colour, the source blacked out
// under it, the background blacked out elsewhere, the two ORed, the result copied back once.
void chainTransparentDC(gdi::HDC dest, int x, int y, int w, int h, gdi::HDC src, int sx, int sy, OleColor mask) {
    const gdi::DcPtr screen = gdi::getDC();
    const OleColor maskRgb = gdi::oleTranslateColor(mask);
    const gdi::DcPtr back = gdi::createCompatibleDC(screen.get()), copy = gdi::createCompatibleDC(screen.get()),
                     stencil = gdi::createCompatibleDC(screen.get());
    const gdi::BitmapPtr backBm = gdi::createCompatibleBitmap(screen.get(), w, h),
                         copyBm = gdi::createCompatibleBitmap(screen.get(), w, h), maskBm = gdi::createBitmap(w, h);
    gdi::selectBitmap(back.get(), backBm.get());
    gdi::bitBlt(back.get(), 0, 0, w, h, dest, x, y, gdi::SRCCOPY);
    gdi::selectBitmap(copy.get(), copyBm.get());
    gdi::setBkColor(copy.get(), gdi::getBkColor(src));
    gdi::setTextColor(copy.get(), gdi::getTextColor(src));
    gdi::bitBlt(copy.get(), 0, 0, w, h, src, sx, sy, gdi::SRCCOPY);
    gdi::selectBitmap(stencil.get(), maskBm.get());
    gdi::setBkColor(copy.get(), maskRgb);
    gdi::setTextColor(copy.get(), White);
    gdi::bitBlt(stencil.get(), 0, 0, w, h, copy.get(), 0, 0, gdi::SRCCOPY);
    gdi::setTextColor(copy.get(), Black);
    gdi::setBkColor(copy.get(), White);
    gdi::bitBlt(copy.get(), 0, 0, w, h, stencil.get(), 0, 0, gdi::DSna);
    gdi::bitBlt(back.get(), 0, 0, w, h, stencil.get(), 0, 0, gdi::SRCAND);
    gdi::bitBlt(back.get(), 0, 0, w, h, copy.get(), 0, 0, gdi::SRCPAINT);
    gdi::bitBlt(dest, x, y, w, h, back.get(), 0, 0, gdi::SRCCOPY);
}

// Embossing by a two-level image of the source and a stencil drawn twice with a key colour.
void chainDisabledDC(gdi::HDC dest, int x, int y, int w, int h, gdi::HDC src, int sx, int sy, OleColor mask,
                     OleColor highlight, OleColor shadow) {
    const gdi::DcPtr screen = gdi::getDC();
    const OleColor hi = gdi::oleTranslateColor(highlight), sh = gdi::oleTranslateColor(shadow);
    const gdi::DcPtr twoLevel = gdi::createCompatibleDC(screen.get());
    const gdi::BitmapPtr dib = gdi::createDibSection1(screen.get(), w, h, Black, White);
    gdi::selectBitmap(twoLevel.get(), dib.get());
    if (gdi::oleTranslateColor(mask) == White) {
        gdi::bitBlt(twoLevel.get(), 0, 0, w, h, src, sx, sy, gdi::SRCCOPY);
    } else {
        const gdi::DcPtr flat = gdi::createCompatibleDC(screen.get());
        const gdi::BitmapPtr flatBm = gdi::createCompatibleBitmap(screen.get(), w, h);
        gdi::selectBitmap(flat.get(), flatBm.get());
        const gdi::BrushPtr white = gdi::createSolidBrush(White);
        gdi::fillRect(flat.get(), gdi::Rect{0, 0, w, h}, white.get());
        chainTransparentDC(flat.get(), 0, 0, w, h, src, sx, sy, mask);
        gdi::bitBlt(twoLevel.get(), 0, 0, w, h, flat.get(), 0, 0, gdi::SRCCOPY);
    }
    const gdi::DcPtr work = gdi::createCompatibleDC(screen.get());
    const gdi::BitmapPtr workBm = gdi::createCompatibleBitmap(screen.get(), w, h);
    gdi::selectBitmap(work.get(), workBm.get());
    gdi::bitBlt(work.get(), 0, 0, w, h, dest, x, y, gdi::SRCCOPY);
    OleColor key = Black;
    for (OleColor k : {Black, Red, Blue})
        if (k != hi && k != sh) { key = k; break; }
    gdi::setDibColorTable(twoLevel.get(), White, Black);
    const gdi::DcPtr stencil = gdi::createCompatibleDC(screen.get());
    const gdi::BitmapPtr stencilBm = gdi::createBitmap(w, h);
    gdi::selectBitmap(stencil.get(), stencilBm.get());
    gdi::setBkColor(stencil.get(), hi);
    gdi::setTextColor(stencil.get(), key);
    gdi::bitBlt(stencil.get(), 0, 0, w, h, twoLevel.get(), 0, 0, gdi::SRCCOPY);
    chainTransparentDC(work.get(), 1, 1, w, h, stencil.get(), 0, 0, key);
    gdi::setBkColor(stencil.get(), sh);
    gdi::bitBlt(stencil.get(), 0, 0, w, h, twoLevel.get(), 0, 0, gdi::SRCCOPY);
    chainTransparentDC(work.get(), 0, 0, w, h, stencil.get(), 0, 0, key);
    gdi::bitBlt(dest, x, y, w, h, work.get(), 0, 0, gdi::SRCCOPY);
}

TEST(PaintEffectsChain, SamePixelsAsTheBlockTransferChain) {
    const OleColor colours[] = {Grey, GreyOff, Black, White, Red, Blue, Green, rgb(128, 128, 127),
                                rgb(127, 128, 127), Shadow};
    std::mt19937 rng(20261220);
    const auto anyColour = [&] { return colours[rng() % std::size(colours)]; };
    struct Colours { OleColor mask, highlight, shadow; };
    const Colours sets[] = {{Grey, Sys::Highlight3D, Sys::ButtonShadow}, {White, Black, Red},
                            {Black, Red, Black}, {Sys::ButtonFace, Blue, Red}};
    enum Kind { Colour, Mono, OneBit };
    const auto makeBitmap = [](Kind kind, int w, int h, OleColor index0, OleColor index1) {
        if (kind == Mono) return gdi::createBitmap(w, h);
        if (kind == OneBit) return gdi::createDibSection1(nullptr, w, h, index0, index1);
        return gdi::createCompatibleBitmap(nullptr, w, h);
    };
    // Every operation with every colour set, onto every kind of surface, from every kind of
    // source, twice with different pictures.
    constexpr int Combinations = 2 * 4 * 3 * 3;
    for (int round = 0; round < 2 * Combinations; ++round) {
        const bool disabled = round % 2 == 0;
        const Colours& c = sets[(round / 2) % 4];
        const Kind surface = Kind((round / 8) % 3), source = Kind((round / 24) % 3);
        const int w = 3 + int(rng() % 8), h = 3 + int(rng() % 8);
        const OleColor t0 = anyColour(), t1 = anyColour(), u0 = anyColour(), u1 = anyColour();
        Canvas src(makeBitmap(source, w + 2, h + 2, t0, t1)), a(makeBitmap(surface, 12, 12, u0, u1)),
            b(makeBitmap(surface, 12, 12, u0, u1));
        for (int y = 0; y < src.bitmap->height(); ++y)
            for (int x = 0; x < src.bitmap->width(); ++x) src.bitmap->setPixel(x, y, anyColour());
        // A monochrome source shows its bits in its context's colours, which may be the mask.
        gdi::setBkColor(src.hdc(), anyColour());
        gdi::setTextColor(src.hdc(), anyColour());
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x) {
                const OleColor c = anyColour();
                a.bitmap->setPixel(x, y, c);
                b.bitmap->setPixel(x, y, c);
            }
        // Anywhere on the surface, partly outside it too; always inside the source.
        const int x = int(rng() % 14) - 3, y = int(rng() % 14) - 3, sx = int(rng() % 3), sy = int(rng() % 3);
        SCOPED_TRACE(testing::Message() << "round " << round << (disabled ? " disabled" : " transparent")
                                        << ", surface " << surface << ", source " << source << ": " << w << " x "
                                        << h << " at " << x << ", " << y);
        PaintEffects fx;
        if (disabled) {
            fx.PaintDisabledDC(a.hdc(), x, y, w, h, src.hdc(), sx, sy, c.mask, c.highlight, c.shadow, nullptr);
            chainDisabledDC(b.hdc(), x, y, w, h, src.hdc(), sx, sy, c.mask, c.highlight, c.shadow);
        } else {
            fx.PaintTransparentDC(a.hdc(), x, y, w, h, src.hdc(), sx, sy, c.mask, nullptr);
            chainTransparentDC(b.hdc(), x, y, w, h, src.hdc(), sx, sy, c.mask);
        }
        EXPECT_EQ(a.pixels(), b.pixels());
    }
}

}  // namespace
