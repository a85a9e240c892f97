#pragma once
// The raster layer: device contexts over QImage pixels, colour, monochrome and 1-bit
// device-independent bitmaps, brushes, BitBlt with ternary raster operations, rectangle fills,
// focus rectangles, text and icons. Drawing code written against the classic device-context
// model runs here unchanged and gives the same pixels.
//
// Colours: every function takes and returns 0x00BBGGRR values (platform::OleColor, red in the
// low byte). A value with the high bit set (a system colour) is translated on entry with
// platform::translateColor, so callers may pass system colours anywhere.
//
// Handles are plain pointers (HDC, HBITMAP, HBRUSH, HPALETTE) that never own. Ownership lies
// with the std::unique_ptr returned by each create function (DcPtr, BitmapPtr, BrushPtr,
// PalettePtr): the object is released when its owner ends, by whatever path. Destruction order
// does not matter: a bitmap, brush or palette that dies while selected into a context is first
// taken out of it (the context falls back to its default object), and a context that dies
// releases its selections.
//
// Coordinates are pixels of the selected bitmap, origin top-left, rows top-down. Every drawing
// call clips to the bitmap; pixels outside it are never touched nor read.
#include "platform/host/colors.h"
#include "platform/host/picture.h"

#include <QFont>
#include <QImage>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform::gdi {

namespace detail { struct Access; }

class DeviceContext;
class Bitmap;
class Brush;
class Palette;

using HDC = DeviceContext*;
using HBITMAP = Bitmap*;
using HBRUSH = Brush*;
using HPALETTE = Palette*;

using DcPtr = std::unique_ptr<DeviceContext>;
using BitmapPtr = std::unique_ptr<Bitmap>;
using BrushPtr = std::unique_ptr<Brush>;
using PalettePtr = std::unique_ptr<Palette>;

using Rop = std::uint32_t;   // ternary raster operation; only bits 16..23 (the truth table) count

// Raster operations. The truth-table byte is indexed by (pattern << 2 | source << 1 | dest).
constexpr Rop SRCCOPY = 0x00CC0020;      // D = S
constexpr Rop SRCPAINT = 0x00EE0086;     // D = D | S
constexpr Rop SRCAND = 0x008800C6;       // D = D & S
constexpr Rop SRCINVERT = 0x00660046;    // D = D ^ S
constexpr Rop SRCERASE = 0x00440328;     // D = S & ~D
constexpr Rop NOTSRCCOPY = 0x00330008;   // D = ~S
constexpr Rop NOTSRCERASE = 0x001100A6;  // D = ~(D | S)
constexpr Rop DSna = 0x00220326;         // D = D & ~S
constexpr Rop MERGECOPY = 0x00C000CA;    // D = P & S
constexpr Rop MERGEPAINT = 0x00BB0226;   // D = ~S | D
constexpr Rop PATCOPY = 0x00F00021;      // D = P
constexpr Rop PATPAINT = 0x00FB0A09;     // D = P | ~S | D
constexpr Rop PATINVERT = 0x005A0049;    // D = P ^ D
constexpr Rop DSTINVERT = 0x00550009;    // D = ~D
constexpr Rop BLACKNESS = 0x00000042;    // D = 0
constexpr Rop WHITENESS = 0x00FF0062;    // D = all ones
constexpr Rop PSDPxax = 0x00B8074A;      // D = (D ^ P) & S ^ P: D where S is 1, P where S is 0

// Evaluates a ternary raster operation bitwise over three values (any width up to 32 bits).
std::uint32_t evalRop(Rop rop, std::uint32_t pattern, std::uint32_t source, std::uint32_t dest);
bool ropUsesSource(Rop rop);
bool ropUsesPattern(Rop rop);

// Background modes and map modes. Map modes are stored and read back; drawing is always in
// pixels (only the text mode exists on this layer).
enum BkMode { TRANSPARENT = 1, OPAQUE = 2 };
constexpr int MM_TEXT = 1;

// Text flags understood by drawText. Everything else is ignored.
constexpr unsigned DT_CENTER = 0x1;
constexpr unsigned DT_RIGHT = 0x2;
constexpr unsigned DT_VCENTER = 0x4;
constexpr unsigned DT_BOTTOM = 0x8;
constexpr unsigned DT_SINGLELINE = 0x20;
constexpr unsigned DT_NOCLIP = 0x100;
constexpr unsigned DT_NOPREFIX = 0x800;

// The icon size drawIcon stretches every icon to.
constexpr int StandardIconSize = 32;

// A rectangle with right and bottom exclusive.
struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
};

// ----------------------------------------------------------------------------------------------
// Bitmaps

class Bitmap {
public:
    enum Format {
        Colour,   // 24-bit RGB (stored as QImage::Format_RGB32)
        Mono,     // 1 bit per pixel: 0 is black, 1 is white
        Dib1,     // 1 bit per pixel with a replaceable two-entry colour table
    };

    ~Bitmap();
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    Format format() const { return format_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // The pixel's colour: the RGB of a colour bitmap, black/white of a mono bitmap, the table
    // entry of a 1-bit section. Out of range: 0.
    OleColor pixel(int x, int y) const;
    // The bit (0 or 1) of a mono bitmap or 1-bit section; 0 for colour bitmaps and out of range.
    int bit(int x, int y) const;
    void setPixel(int x, int y, OleColor c);   // colour: the RGB; 1-bit: the nearest table entry
    void setBit(int x, int y, int bit);        // mono and 1-bit only

    // The two entries of a 1-bit section (index 0, index 1); black and white for mono bitmaps.
    std::array<OleColor, 2> colorTable() const { return table_; }

    // The pixels of a colour bitmap; a null image for the other formats. The surface shows
    // this image directly, so it stays at the same address for the bitmap's life.
    QImage& image() { return image_; }
    const QImage& image() const { return image_; }

    // Replaces the pixels of a colour bitmap (keeps the bitmap's identity; used when a surface
    // is resized).
    void assign(QImage image);

    // The live bitmaps (created and not yet released); the default bitmap of contexts is not
    // counted.
    static int liveCount();

private:
    friend struct detail::Access;   // the implementation reaches the internals
    Bitmap(Format f, int w, int h, bool counted);
    static Bitmap* stockMono();   // the 1 x 1 mono bitmap a new memory context starts with

    Format format_;
    int width_, height_;
    QImage image_;                    // Colour
    std::vector<std::uint8_t> bits_;  // Mono, Dib1: one byte per pixel, 0 or 1
    std::array<OleColor, 2> table_{0x000000u, 0xFFFFFFu};
    DeviceContext* selectedIn_ = nullptr;
    bool counted_;
};

// The most pixels a bitmap holds: 128 MB of colour pixels, more than an 8K screen shows. A
// bitmap (or a surface) asked to be larger, or whose pixels cannot be allocated, is empty
// (0 x 0), and drawing on it draws nothing.
constexpr long long MaxBitmapPixels = 1LL << 25;
bool fitsInBitmap(int width, int height);

// A colour bitmap of the screen's format when `dc` is the screen context or holds a colour
// bitmap; a mono bitmap when `dc` is a memory context that still holds its default (mono)
// bitmap, as the classic model does. Starts black.
BitmapPtr createCompatibleBitmap(HDC dc, int width, int height);
// A monochrome bitmap, one plane, one bit per pixel, all bits 0.
BitmapPtr createBitmap(int width, int height);
// A 1-bit device-independent section, rows top-down, with the given table; all indices 0.
BitmapPtr createDibSection1(HDC dc, int width, int height, OleColor index0, OleColor index1);
// Replaces both entries of the colour table of the 1-bit section selected into `dc` (the bits
// stay; their colours change). Nothing happens for other bitmaps.
void setDibColorTable(HDC dc, OleColor index0, OleColor index1);

// A colour bitmap holding the pixels of a bitmap picture (type 1), to select into a working
// context. The picture itself is never changed: writing into the bitmap writes a private copy.
// Null for a picture of another type or without an image.
BitmapPtr bitmapOfPicture(const Picture& picture);
BitmapPtr bitmapOfPicture(const PicturePtr& picture);   // null for none
BitmapPtr bitmapOfPicture(quintptr pictureHandle);      // by the picture's Handle; null if gone

// ----------------------------------------------------------------------------------------------
// Brushes and palettes

class Brush {
public:
    ~Brush();
    Brush(const Brush&) = delete;
    Brush& operator=(const Brush&) = delete;

    bool isPattern() const { return pattern_; }
    // The brush pixel at surface position (x, y): the pattern repeats every 8 pixels (or the
    // pattern bitmap's size when smaller) from the surface's origin.
    // For a mono pattern, 1 bits take `bk` and 0 bits `text` (the context's colours).
    OleColor colorAt(int x, int y, OleColor text, OleColor bk) const;

    static int liveCount();

private:
    friend struct detail::Access;   // the implementation reaches the internals
    Brush(bool counted);
    static Brush* stockWhite();   // the brush a new context starts with

    bool pattern_ = false;
    bool monoPattern_ = false;
    OleColor solid_ = 0xFFFFFFu;
    int pw_ = 0, ph_ = 0;
    std::vector<OleColor> colours_;   // colour pattern, row-major pw_ x ph_
    std::vector<std::uint8_t> bits_;  // mono pattern
    std::vector<DeviceContext*> selectedIn_;
    bool counted_;
};

// A brush of one colour.
BrushPtr createSolidBrush(OleColor colour);
// A brush whose pattern is the top-left 8 x 8 pixels of `bitmap` (the whole bitmap when
// smaller), copied now: the bitmap may change or die afterwards. Null bitmap: null.
BrushPtr createPatternBrush(HBITMAP bitmap);

// Palettes have no effect on pixels here (every surface is true colour); they exist so that
// code which brings a palette in and out of a context runs unchanged.
class Palette {
public:
    ~Palette();
    Palette(const Palette&) = delete;
    Palette& operator=(const Palette&) = delete;
    static int liveCount();

private:
    friend struct detail::Access;   // the implementation reaches the internals
    explicit Palette(bool counted);
    static Palette* stockDefault();
    std::vector<DeviceContext*> selectedIn_;
    bool counted_;
};

PalettePtr createHalftonePalette(HDC dc);
// Selects the palette into the context; returns the one it had (the default palette at first).
HPALETTE selectPalette(HDC dc, HPALETTE palette, bool forceBackground);
int realizePalette(HDC dc);   // always 0: nothing to map on a true-colour surface

// ----------------------------------------------------------------------------------------------
// Device contexts

class DeviceContext {
public:
    enum Kind { Screen, Memory };

    ~DeviceContext();
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;

    Kind kind() const { return kind_; }
    // The selected bitmap; null for the screen context (which has no pixels here: drawing on it
    // does nothing and reading from it reads nothing).
    HBITMAP bitmap() const { return bitmap_; }
    HBRUSH brush() const { return brush_; }
    HPALETTE palette() const { return palette_; }

    static int liveCount();

private:
    friend struct detail::Access;   // the implementation reaches the internals
    explicit DeviceContext(Kind k);

    Kind kind_;
    HBITMAP bitmap_ = nullptr;
    HBRUSH brush_ = nullptr;
    HPALETTE palette_ = nullptr;
    OleColor text_ = 0x000000u;
    OleColor bk_ = 0xFFFFFFu;
    int bkMode_ = OPAQUE;
    int mapMode_ = MM_TEXT;
    QFont font_;
};

// The screen context (true colour). Releasing it is destroying the owner.
DcPtr getDC();
// A new memory context: text colour black, background white, opaque background, the text map
// mode, a white brush, the default palette and the 1 x 1 mono default bitmap (one shared by
// every context: select a bitmap of your own before drawing).
DcPtr createCompatibleDC(HDC dc);

// Selects a bitmap; returns the previous one. A bitmap can be in one context at a time:
// selecting it into a second context fails and returns null. Selecting into the screen context
// fails too.
HBITMAP selectBitmap(HDC dc, HBITMAP bitmap);
// Selects a brush (the pattern that raster operations use); returns the previous one.
HBRUSH selectBrush(HDC dc, HBRUSH brush);

OleColor setTextColor(HDC dc, OleColor c);   // returns the previous text colour
OleColor getTextColor(HDC dc);
OleColor setBkColor(HDC dc, OleColor c);     // returns the previous background colour
OleColor getBkColor(HDC dc);
int setBkMode(HDC dc, int mode);             // TRANSPARENT or OPAQUE; returns the previous mode
int getBkMode(HDC dc);
int setMapMode(HDC dc, int mode);            // stored only; returns the previous mode
int getMapMode(HDC dc);
void setFont(HDC dc, const QFont& font);     // the font drawText uses
QFont getFont(HDC dc);

// ----------------------------------------------------------------------------------------------
// Drawing

// Combines the source area (src at sx, sy) and the destination's brush with the destination
// area (dest at x, y, width x height) by `rop`. The source is first brought to the
// destination's format:
//  - colour to mono: 1 where the source pixel equals src's background colour, else 0;
//  - mono to colour: 1 bits take dest's background colour, 0 bits its text colour;
//  - into a 1-bit section: the nearest table entry by RGB distance (ties to index 0); for the
//    black/white table, index 0 exactly when red + green + blue <= 382;
//  - a 1-bit section as source counts as the colours of its table.
// The raster operation then runs on the destination's own values (RGB bits or 1-bit indices).
// Only pixels inside both bitmaps change. `src` may be null when the operation reads no
// source. Source and destination may be the same bitmap (the source is read before writing).
void bitBlt(HDC dest, int x, int y, int width, int height, HDC src, int sx, int sy, Rop rop);
// bitBlt without a source: the destination's brush combined with the area.
void patBlt(HDC dest, int x, int y, int width, int height, Rop rop);
// Fills the rectangle with the brush (PATCOPY), the pattern aligned with the bitmap's origin.
void fillRect(HDC dc, const Rect& r, HBRUSH brush);
// Inverts every other pixel of the rectangle's outline, where (x + y) is even in bitmap
// coordinates: the top and bottom rows across the full width, the left and right columns
// between them. Drawing it twice restores the pixels.
void drawFocusRect(HDC dc, const Rect& r);

// Draws one line of text in the context's font and text colour in `r`: DT_CENTER / DT_RIGHT
// and DT_VCENTER / DT_BOTTOM place it, clipped to `r` unless DT_NOCLIP; "&" underlines the
// next character and "&&" shows one "&" unless DT_NOPREFIX. With OPAQUE background mode the
// text's cell is filled with the background colour first. Glyphs are drawn without
// antialiasing, so every text pixel is exactly the text colour. Colour bitmaps only.
// Returns the height of the text drawn.
int drawText(HDC dc, const QString& text, const Rect& r, unsigned flags);

// Draws an icon picture (type 3) at (x, y) stretched to StandardIconSize x StandardIconSize,
// with its own transparency (its alpha blended over the destination). Other types: nothing.
void drawIcon(HDC dc, int x, int y, const Picture& icon);
void drawIcon(HDC dc, int x, int y, quintptr pictureHandle);
// The same, scaled to width x height (nearest pixel).
void drawIconEx(HDC dc, int x, int y, const Picture& icon, int width, int height);
void drawIconEx(HDC dc, int x, int y, quintptr pictureHandle, int width, int height);

// Monochrome state drawing of a picture at (x, y), width x height, from the picture's top-left
// corner: every pixel of the image that is not white is painted with `brush`; white pixels and
// the transparent pixels of an icon (alpha below 128) leave the destination unchanged. A bitmap
// is drawn at its own size (clipped to width x height); an icon is scaled to width x height.
void drawStateMono(HDC dc, HBRUSH brush, const Picture& picture, int x, int y, int width, int height);

// One pixel, in the colour model of drawing: the colour of the selected bitmap's pixel
// (mono: black or white; 1-bit section: its table colour). Out of range: 0xFFFFFFFF.
OleColor getPixel(HDC dc, int x, int y);
void setPixel(HDC dc, int x, int y, OleColor c);

// ----------------------------------------------------------------------------------------------
// Colours

// The RGB value of a colour; system colours become their current value. The palette is
// accepted for symmetry and ignored.
OleColor oleTranslateColor(OleColor c, HPALETTE palette = nullptr);
// The current RGB value of a system colour by its index (15 = button face).
OleColor getSysColor(int index);

// QRgb (0xAARRGGBB, alpha set) of a colour, and back.
constexpr QRgb toQRgb(OleColor c) {
    return 0xFF000000u | (QRgb(redOf(c)) << 16) | (QRgb(greenOf(c)) << 8) | QRgb(blueOf(c));
}
constexpr OleColor fromQRgb(QRgb q) { return rgb(int((q >> 16) & 0xFF), int((q >> 8) & 0xFF), int(q & 0xFF)); }

}  // namespace platform::gdi
