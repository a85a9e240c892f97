/*
 * Emulates device contexts, bitmaps, brushes and palettes in memory, with QImage for colour pixels
 * and one byte per pixel for two-colour ones. Objects are created through Access, put into a
 * context by the select functions, and then read by the drawing functions, which work on the
 * context's bitmap. A selection is recorded on both sides: the context points to the object and
 * the object remembers the context, so whichever is destroyed first can release the other. Shared
 * stock objects fill a slot when nothing else is selected and stay out of that bookkeeping. Block
 * transfers and fills meet in blt, and icons in forEachScaled. Colours go through translateColor
 * before they are stored, so later code can compare them directly.
 */
#include "platform/gdi/gdi.h"

#include <QGuiApplication>
#include <QPainter>
#include <algorithm>
#include <optional>
#include <utility>

namespace platform::gdi {

namespace {
// The stock bitmap, brush and palette are built with counted set to false and stay out of these
// totals. The counts therefore return to zero once the created objects are gone, even though the
// stock ones still exist.
int liveBitmaps = 0;
int liveBrushes = 0;
int livePalettes = 0;
int liveContexts = 0;

// Answer for a null context, and from getPixel for a point outside the bitmap. Its top byte is
// set, so it cannot be confused with a plain colour such as black, which is 0.
constexpr OleColor InvalidColor = 0xFFFFFFFFu;

// 0x00RRGGBB, the order QImage keeps its pixels in; bitwise raster operations do not care.
constexpr std::uint32_t rawOf(OleColor c) { return toQRgb(c) & 0x00FFFFFFu; }
constexpr OleColor colourOfRaw(std::uint32_t raw) { return fromQRgb(raw); }

// Picks the table entry with the smaller squared RGB distance, and entry 0 on a tie. With a black
// and white table, grey 100 is 3 * 100 * 100 = 30000 from black and 3 * 155 * 155 = 72075 from
// white, so it gives 0.
int nearestIndex(const std::array<OleColor, 2>& table, OleColor c) {
    auto dist = [c](OleColor t) {
        const int dr = redOf(c) - redOf(t), dg = greenOf(c) - greenOf(t), db = blueOf(c) - blueOf(t);
        return dr * dr + dg * dg + db * db;
    };
    return dist(table[0]) <= dist(table[1]) ? 0 : 1;
}

// The % operator keeps the sign of a, so -3 % 8 is -3; adding m gives 5, a valid tile index. It
// needs m > 0.
int floorMod(int a, int m) {
    const int r = a % m;
    return r < 0 ? r + m : r;
}
}  // namespace

namespace detail {
// Gateway through which the free functions here reach the objects' internals. Many accessors
// return references, so assigning to the result changes the object itself. They do not keep the
// two sides of a selection in step: code that replaces a context's slot must also update
// selectedIn of the old and the new object.
struct Access {
    static BitmapPtr makeBitmap(Bitmap::Format f, int w, int h) { return BitmapPtr(new Bitmap(f, w, h, true)); }
    static Bitmap* stockMono() { return Bitmap::stockMono(); }
    static Brush* stockWhite() { return Brush::stockWhite(); }
    static Palette* stockPalette() { return Palette::stockDefault(); }
    static BrushPtr makeBrush() { return BrushPtr(new Brush(true)); }
    static PalettePtr makePalette() { return PalettePtr(new Palette(true)); }
    static DcPtr makeDc(DeviceContext::Kind k) { return DcPtr(new DeviceContext(k)); }
    static DeviceContext*& selectedIn(Bitmap* b) { return b->selectedIn_; }
    static std::vector<DeviceContext*>& selectedIn(Brush* b) { return b->selectedIn_; }
    static std::vector<DeviceContext*>& selectedIn(Palette* p) { return p->selectedIn_; }
    static std::array<OleColor, 2>& table(Bitmap* b) { return b->table_; }
    static std::vector<std::uint8_t>& bits(Bitmap* b) { return b->bits_; }
    static Brush& brush(Brush* b) { return *b; }
    static DeviceContext& dc(HDC d) { return *d; }

    // Brush internals.
    static void setSolid(Brush* b, OleColor c) { b->solid_ = c; }
    static void setPattern(Brush* b, int w, int h, bool mono) {
        b->pattern_ = true;
        b->monoPattern_ = mono;
        b->pw_ = w;
        b->ph_ = h;
    }
    static std::vector<OleColor>& colours(Brush* b) { return b->colours_; }
    static std::vector<std::uint8_t>& patternBits(Brush* b) { return b->bits_; }

    // Context internals.
    static HBITMAP& bitmap(HDC d) { return d->bitmap_; }
    static HBRUSH& brushOf(HDC d) { return d->brush_; }
    static HPALETTE& paletteOf(HDC d) { return d->palette_; }
    static OleColor& text(HDC d) { return d->text_; }
    static OleColor& bk(HDC d) { return d->bk_; }
    static int& bkMode(HDC d) { return d->bkMode_; }
    static int& mapMode(HDC d) { return d->mapMode_; }
    static QFont& font(HDC d) { return d->font_; }
};
}  // namespace detail

using detail::Access;

// ---------------------------------------------------------------------------------------------
// Raster operations

std::uint32_t evalRop(Rop rop, std::uint32_t p, std::uint32_t s, std::uint32_t d) {
    // Bits 16 to 23 of the operation form a truth table with one result bit for each combination
    // of pattern, source and destination.
    const unsigned code = (rop >> 16) & 0xFF;
    switch (code) {   // the common ones directly
        case 0xCC: return s;
        case 0x88: return d & s;
        case 0xEE: return d | s;
        case 0x66: return d ^ s;
        case 0x22: return d & ~s;
        case 0xF0: return p;
        case 0x5A: return d ^ p;
        case 0x00: return 0;
        case 0xFF: return ~0u;
        default: break;
    }
    // Bit i of the code is the result where p, s and d equal bits 2, 1 and 0 of i. The loop ORs
    // together the combinations whose bit is set, for 32 pixels' bits at once. Code 0xB8 has bits
    // 3, 4, 5 and 7 set, which works out as d where s is 1 and p where s is 0.
    std::uint32_t r = 0;
    for (unsigned i = 0; i < 8; ++i) {
        if (!(code & (1u << i))) continue;
        r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    }
    return r;
}

// The source matters if flipping s can change the result, so table entries with s = 0 (bits 0, 1,
// 4, 5, mask 0x33) are compared with those two places higher. For 0xCC the difference under the
// mask is 0x33, so it does; for 0xF0 it is 0, so a null source is fine.
bool ropUsesSource(Rop rop) {
    const unsigned c = (rop >> 16) & 0xFF;
    return (((c >> 2) ^ c) & 0x33) != 0;
}

// Same test for the pattern: the low four entries have p = 0, the high four p = 1. 0x5A compares
// 0xA with 0x5 and needs a brush, while 0xCC compares 0xC with 0xC and does not.
bool ropUsesPattern(Rop rop) {
    const unsigned c = (rop >> 16) & 0xFF;
    return (((c >> 4) ^ c) & 0x0F) != 0;
}

// ---------------------------------------------------------------------------------------------
// Bitmaps

bool fitsInBitmap(int width, int height) {
    // The product is taken in 64 bits because 65536 * 65536 would already overflow an int. A zero
    // side is accepted and means an empty bitmap.
    return width >= 0 && height >= 0 && static_cast<long long>(width) * height <= MaxBitmapPixels;
}

// Negative sides become 0 and a size over the limit gives a 0 x 0 bitmap rather than an error, so
// callers must look at width() and height() to learn whether they got what they asked for.
Bitmap::Bitmap(Format f, int w, int h, bool counted)
    : format_(f), width_(std::max(0, w)), height_(std::max(0, h)), counted_(counted) {
    if (!fitsInBitmap(width_, height_)) width_ = height_ = 0;
    if (format_ == Colour) {
        if (width_ > 0 && height_ > 0) {
            image_ = QImage(width_, height_, QImage::Format_RGB32);
            if (image_.isNull()) width_ = height_ = 0;   // out of memory: an empty bitmap, never a null one to write in
            else image_.fill(0xFF000000u);
        }
    } else {
        // One byte per pixel holding index 0 or 1, row after row without padding, so pixel (x, y)
        // is at y * width_ + x.
        bits_.assign(std::size_t(width_) * std::size_t(height_), 0);
    }
    if (counted_) ++liveBitmaps;
}

Bitmap::~Bitmap() {
    // The context's slot is written directly because this bitmap is going away; afterwards the
    // context draws on the shared 1 x 1 stock bitmap instead of freed memory.
    if (selectedIn_) Access::bitmap(selectedIn_) = stockMono();
    if (counted_) --liveBitmaps;
}

Bitmap* Bitmap::stockMono() {
    static Bitmap* stock = new Bitmap(Mono, 1, 1, false);   // never freed: contexts may outlive statics
    return stock;
}

int Bitmap::liveCount() { return liveBitmaps; }

// Two-colour formats look the stored index up in the table, so changing the table recolours
// existing pixels. Outside the bitmap the answer is 0, the same as black; getPixel checks the
// range itself to tell the two apart.
OleColor Bitmap::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    if (format_ == Colour) return colourOfRaw(reinterpret_cast<const QRgb*>(image_.constScanLine(y))[x]);
    return table_[bits_[std::size_t(y) * width_ + x]];
}

int Bitmap::bit(int x, int y) const {
    if (format_ == Colour || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return bits_[std::size_t(y) * width_ + x];
}

// The colour is resolved before it is stored or matched, since the table holds resolved colours.
// In a two-colour bitmap the pixel takes the index of the nearer entry, not the exact colour. The
// non-const scanLine detaches an image whose pixels are shared, so a picture that lent them is not
// altered.
void Bitmap::setPixel(int x, int y, OleColor c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    c = translateColor(c);
    if (format_ == Colour)
        reinterpret_cast<QRgb*>(image_.scanLine(y))[x] = toQRgb(c);
    else
        bits_[std::size_t(y) * width_ + x] = std::uint8_t(nearestIndex(table_, c));
}

void Bitmap::setBit(int x, int y, int b) {
    if (format_ == Colour || x < 0 || y < 0 || x >= width_ || y >= height_) return;
    bits_[std::size_t(y) * width_ + x] = b ? 1 : 0;
}

// Replaces pixels and size together; a null image leaves the bitmap at 0 x 0. The pixel code casts
// scan lines to QRgb, so other formats must be converted to 32 bits here.
void Bitmap::assign(QImage image) {
    if (format_ != Colour) return;
    image_ = image.isNull() || image.format() == QImage::Format_RGB32 ? std::move(image)
                                                                      : image.convertToFormat(QImage::Format_RGB32);
    width_ = image_.width();
    height_ = image_.height();
}

BitmapPtr createCompatibleBitmap(HDC dc, int width, int height) {
    // What counts is the bitmap now selected, not the kind of context alone. A new memory context
    // holds the mono stock bitmap and so yields a mono bitmap; with a Colour or Dib1 bitmap
    // selected, or with a null context, the result is Colour.
    const bool mono = dc && dc->kind() == DeviceContext::Memory && dc->bitmap() &&
                      dc->bitmap()->format() == Bitmap::Mono;
    return Access::makeBitmap(mono ? Bitmap::Mono : Bitmap::Colour, width, height);
}

BitmapPtr createBitmap(int width, int height) { return Access::makeBitmap(Bitmap::Mono, width, height); }

BitmapPtr createDibSection1(HDC, int width, int height, OleColor index0, OleColor index1) {
    BitmapPtr b = Access::makeBitmap(Bitmap::Dib1, width, height);
    Access::table(b.get()) = {translateColor(index0), translateColor(index1)};
    return b;
}

// Existing indices stay as they are and take on the new colours. Contexts whose bitmap is not Dib1
// are left alone.
void setDibColorTable(HDC dc, OleColor index0, OleColor index1) {
    if (!dc || !dc->bitmap() || dc->bitmap()->format() != Bitmap::Dib1) return;
    Access::table(dc->bitmap()) = {translateColor(index0), translateColor(index1)};
}

BitmapPtr bitmapOfPicture(const Picture& picture) {
    if (picture.Type() != Picture::Bitmap || picture.image().isNull()) return nullptr;
    BitmapPtr b = Access::makeBitmap(Bitmap::Colour, 0, 0);
    b->assign(picture.image());   // shares the pixels until someone writes
    return b;
}

BitmapPtr bitmapOfPicture(const PicturePtr& picture) { return picture ? bitmapOfPicture(*picture) : nullptr; }

BitmapPtr bitmapOfPicture(quintptr pictureHandle) { return bitmapOfPicture(Picture::fromHandle(pictureHandle)); }

// ---------------------------------------------------------------------------------------------
// Brushes and palettes

Brush::Brush(bool counted) : counted_(counted) {
    if (counted_) ++liveBrushes;
}

Brush::~Brush() {
    // The slots are set directly rather than through selectBrush, which would remove entries from
    // selectedIn_ while this loop walks it.
    for (DeviceContext* dc : selectedIn_) Access::brushOf(dc) = stockWhite();
    if (counted_) --liveBrushes;
}

Brush* Brush::stockWhite() {
    static Brush* stock = new Brush(false);
    return stock;
}

int Brush::liveCount() { return liveBrushes; }

// The pattern is anchored at (0, 0) of the coordinates passed in, not at the shape being filled,
// so neighbouring fills join without a seam. Mono patterns take their colours from the caller at
// drawing time: bit 0 gives text, bit 1 gives bk.
OleColor Brush::colorAt(int x, int y, OleColor text, OleColor bk) const {
    if (!pattern_) return solid_;
    const int px = floorMod(x, pw_), py = floorMod(y, ph_);
    const std::size_t i = std::size_t(py) * pw_ + px;
    if (monoPattern_) return bits_[i] ? bk : text;
    return colours_[i];
}

BrushPtr createSolidBrush(OleColor colour) {
    BrushPtr b = Access::makeBrush();
    Access::setSolid(b.get(), translateColor(colour));
    return b;
}

// Copies at most the top left 8 x 8 pixels, so the brush does not depend on the bitmap afterwards;
// a 16 x 16 bitmap is cropped and a 4 x 4 one repeats every 4 pixels. Mono keeps bits to be
// coloured later, while Colour and Dib1 freeze their present colours. A null or empty bitmap gives
// null, which also keeps zero away from floorMod.
BrushPtr createPatternBrush(HBITMAP bitmap) {
    if (!bitmap || bitmap->width() == 0 || bitmap->height() == 0) return nullptr;
    const int w = std::min(8, bitmap->width()), h = std::min(8, bitmap->height());
    BrushPtr b = Access::makeBrush();
    const bool mono = bitmap->format() == Bitmap::Mono;
    Access::setPattern(b.get(), w, h, mono);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (mono)
                Access::patternBits(b.get()).push_back(std::uint8_t(bitmap->bit(x, y)));
            else
                Access::colours(b.get()).push_back(bitmap->pixel(x, y));
        }
    return b;
}

Palette::Palette(bool counted) : counted_(counted) {
    if (counted_) ++livePalettes;
}

Palette::~Palette() {
    for (DeviceContext* dc : selectedIn_) Access::paletteOf(dc) = stockDefault();
    if (counted_) --livePalettes;
}

Palette* Palette::stockDefault() {
    static Palette* stock = new Palette(false);
    return stock;
}

int Palette::liveCount() { return livePalettes; }

PalettePtr createHalftonePalette(HDC) { return Access::makePalette(); }

namespace {
void unlist(std::vector<DeviceContext*>& v, DeviceContext* dc) {
    v.erase(std::remove(v.begin(), v.end(), dc), v.end());
}
}  // namespace

// Returns the previous palette so the caller can put it back, or null if an argument is null.
// Selecting the current palette again returns early, which keeps the context from being listed
// twice. The last argument has no effect.
HPALETTE selectPalette(HDC dc, HPALETTE palette, bool) {
    if (!dc || !palette) return nullptr;
    HPALETTE prev = Access::paletteOf(dc);
    if (prev == palette) return prev;
    if (prev != Access::stockPalette()) unlist(Access::selectedIn(prev), dc);
    Access::paletteOf(dc) = palette;
    if (palette != Access::stockPalette()) Access::selectedIn(palette).push_back(dc);
    return prev;
}

int realizePalette(HDC) { return 0; }

// ---------------------------------------------------------------------------------------------
// Device contexts

DeviceContext::DeviceContext(Kind k) : kind_(k) {
    brush_ = Access::stockWhite();
    palette_ = Access::stockPalette();
    if (kind_ == Memory) bitmap_ = Access::stockMono();
    font_ = QGuiApplication::font();
    ++liveContexts;
}

// Removes this context from the objects still selected in it, so their destructors do not write
// into a freed context. Stock objects hold no such record and are skipped.
DeviceContext::~DeviceContext() {
    if (bitmap_ && bitmap_ != Access::stockMono()) Access::selectedIn(bitmap_) = nullptr;
    if (brush_ != Access::stockWhite()) unlist(Access::selectedIn(brush_), this);
    if (palette_ != Access::stockPalette()) unlist(Access::selectedIn(palette_), this);
    --liveContexts;
}

int DeviceContext::liveCount() { return liveContexts; }

DcPtr getDC() { return Access::makeDc(DeviceContext::Screen); }
DcPtr createCompatibleDC(HDC) { return Access::makeDc(DeviceContext::Memory); }

// A bitmap has a single selectedIn_ pointer, so it can be in one context at a time; only the stock
// bitmap may be shared. Null means the selection was refused and the context is unchanged.
// Otherwise the previous bitmap is returned, which is the stock one on the first selection in a
// memory context.
HBITMAP selectBitmap(HDC dc, HBITMAP bitmap) {
    if (!dc || !bitmap || dc->kind() == DeviceContext::Screen) return nullptr;
    HBITMAP prev = Access::bitmap(dc);
    if (prev == bitmap) return prev;
    Bitmap* stock = Access::stockMono();
    if (bitmap != stock && Access::selectedIn(bitmap) && Access::selectedIn(bitmap) != dc) return nullptr;
    if (prev && prev != stock) Access::selectedIn(prev) = nullptr;
    Access::bitmap(dc) = bitmap;
    if (bitmap != stock) Access::selectedIn(bitmap) = dc;
    return prev;
}

// Unlike a bitmap, a brush may be selected in several contexts at once, so it keeps a list. The
// old brush must drop this context before the new one adds it, or its destructor would later reset
// a slot it no longer holds.
HBRUSH selectBrush(HDC dc, HBRUSH brush) {
    if (!dc || !brush) return nullptr;
    HBRUSH prev = Access::brushOf(dc);
    if (prev == brush) return prev;
    if (prev != Access::stockWhite()) unlist(Access::selectedIn(prev), dc);
    Access::brushOf(dc) = brush;
    if (brush != Access::stockWhite()) Access::selectedIn(brush).push_back(dc);
    return prev;
}

OleColor setTextColor(HDC dc, OleColor c) {
    if (!dc) return InvalidColor;
    return std::exchange(Access::text(dc), translateColor(c));
}
OleColor getTextColor(HDC dc) { return dc ? Access::text(dc) : InvalidColor; }
OleColor setBkColor(HDC dc, OleColor c) {
    if (!dc) return InvalidColor;
    return std::exchange(Access::bk(dc), translateColor(c));
}
OleColor getBkColor(HDC dc) { return dc ? Access::bk(dc) : InvalidColor; }
// An unknown mode is rejected with 0 and the stored mode is kept; otherwise the previous mode is
// returned.
int setBkMode(HDC dc, int mode) {
    if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    return std::exchange(Access::bkMode(dc), mode);
}
int getBkMode(HDC dc) { return dc ? Access::bkMode(dc) : 0; }
int setMapMode(HDC dc, int mode) { return dc ? std::exchange(Access::mapMode(dc), mode) : 0; }
int getMapMode(HDC dc) { return dc ? Access::mapMode(dc) : 0; }
void setFont(HDC dc, const QFont& font) {
    if (dc) Access::font(dc) = font;
}
QFont getFont(HDC dc) { return dc ? Access::font(dc) : QFont(); }

// ---------------------------------------------------------------------------------------------
// Block transfers

namespace {

// A read-only view of a bitmap's pixels (or a private copy when source and destination are
// the same bitmap).
struct SourceView {
    Bitmap::Format format = Bitmap::Colour;
    int width = 0, height = 0;
    QImage image;                        // Colour (implicitly shared, never written)
    std::vector<std::uint8_t> bits;      // Mono, Dib1
    const std::vector<std::uint8_t>* bitsRef = nullptr;
    std::array<OleColor, 2> table{};

    explicit SourceView(Bitmap* b, bool copy) : format(b->format()), width(b->width()), height(b->height()) {
        table = b->colorTable();
        if (format == Bitmap::Colour) {
            image = b->image();
            // Moving a region within one bitmap would otherwise read pixels already overwritten:
            // shifting right by one, pixel 1 receives pixel 0 and pixel 2 would then read the new
            // pixel 1. The private copy keeps the old values readable.
            if (copy) image.detach();
        } else if (copy) {
            bits = Access::bits(b);
            // The pointer refers to this object's own vector, so a copied or moved view would
            // still point into the old one. blt therefore builds the view in place with emplace.
            bitsRef = &bits;
        } else {
            bitsRef = &Access::bits(b);
        }
    }
    std::uint32_t raw(int x, int y) const {   // colour sources
        return reinterpret_cast<const QRgb*>(image.constScanLine(y))[x] & 0x00FFFFFFu;
    }
    int bit(int x, int y) const { return (*bitsRef)[std::size_t(y) * width + x]; }
};

// Common path for bitBlt, patBlt and fillRect. It clips the rectangle, brings source and brush
// into the destination's form (raw RGB or an index), and runs the operation pixel by pixel.
// Nothing is drawn when an operand that the operation needs is missing; operands it does not need
// may be null.
void blt(HDC dest, int x, int y, int w, int h, HDC src, int sx, int sy, Rop rop, HBRUSH brush) {
    if (!dest || !dest->bitmap() || w <= 0 || h <= 0) return;
    Bitmap* d = dest->bitmap();
    const bool useS = ropUsesSource(rop);
    const bool useP = ropUsesPattern(rop);
    if (useS && (!src || !src->bitmap())) return;
    if (useP && !brush) return;

    // Clipping in 64 bits: coordinates far outside the bitmap must not wrap around.
    using L = long long;
    L x0 = std::max<L>(x, 0), y0 = std::max<L>(y, 0);
    L x1 = std::min<L>(L(x) + w, d->width()), y1 = std::min<L>(L(y) + h, d->height());
    std::optional<SourceView> sv;
    if (useS) {
        Bitmap* s = src->bitmap();
        // Destination pixel px reads source pixel px - x + sx, so the source edges are shifted
        // into destination coordinates. With x = 10, w = 20, sx = -3 and a source 8 wide, the
        // range becomes 13 to 21: pixel 13 reads 0 and pixel 20 reads 7.
        x0 = std::max(x0, L(x) - sx);
        y0 = std::max(y0, L(y) - sy);
        x1 = std::min(x1, L(x) - sx + s->width());
        y1 = std::min(y1, L(y) - sy + s->height());
        // Leaves before the view is built, which could mean copying a whole bitmap for nothing.
        if (x0 >= x1 || y0 >= y1) return;
        sv.emplace(s, s == d);
    }
    if (x0 >= x1 || y0 >= y1) return;

    const OleColor destText = Access::text(dest), destBk = Access::bk(dest);
    const OleColor srcBk = src ? Access::bk(src) : 0;
    const std::uint32_t srcBkRaw = rawOf(srcBk);
    const std::array<OleColor, 2> dTable = d->colorTable();

    if (d->format() == Bitmap::Colour) {
        QImage& img = d->image();
        const std::uint32_t textRaw = rawOf(destText), bkRaw = rawOf(destBk);
        const std::uint32_t rawTable0 = rawOf(sv ? sv->table[0] : 0), rawTable1 = rawOf(sv ? sv->table[1] : 0);
        for (int py = int(y0); py < int(y1); ++py) {
            QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(py));
            for (int px = int(x0); px < int(x1); ++px) {
                std::uint32_t s = 0, p = 0;
                if (sv) {
                    const int qx = int(L(px) - x + sx), qy = int(L(py) - y + sy);
                    switch (sv->format) {
                        case Bitmap::Colour: s = sv->raw(qx, qy); break;
                        // A mono source has no colours of its own here: 0 becomes the destination
                        // context's text colour and 1 its background colour. A Dib1 source uses
                        // its own table instead.
                        case Bitmap::Mono: s = sv->bit(qx, qy) ? bkRaw : textRaw; break;
                        case Bitmap::Dib1: s = sv->bit(qx, qy) ? rawTable1 : rawTable0; break;
                    }
                }
                if (useP) p = rawOf(Access::brush(brush).colorAt(px, py, destText, destBk));
                const std::uint32_t dv = line[px] & 0x00FFFFFFu;
                // Operations that invert also set the top byte, so it is masked off and put back
                // as 0xFF, the value an RGB32 image expects there.
                line[px] = 0xFF000000u | (evalRop(rop, p, s, dv) & 0x00FFFFFFu);
            }
        }
        return;
    }

    // One bit per pixel: the operation runs on the indices.
    std::vector<std::uint8_t>& bits = Access::bits(d);
    const bool toMono = d->format() == Bitmap::Mono;
    for (int py = int(y0); py < int(y1); ++py) {
        for (int px = int(x0); px < int(x1); ++px) {
            std::uint32_t s = 0, p = 0;
            if (sv) {
                const int qx = int(L(px) - x + sx), qy = int(L(py) - y + sy);
                if (toMono) {
                    switch (sv->format) {
                        // Turns a colour source into a mask: a pixel exactly equal to the source
                        // context's background colour gives 1, anything else 0. With a white
                        // background, a nearly white pixel still gives 0. The destination's
                        // colours play no part.
                        case Bitmap::Colour: s = sv->raw(qx, qy) == srcBkRaw ? 1 : 0; break;
                        case Bitmap::Mono: s = std::uint32_t(sv->bit(qx, qy)); break;
                        case Bitmap::Dib1: s = sv->table[sv->bit(qx, qy)] == srcBk ? 1 : 0; break;
                    }
                } else {
                    OleColor c = 0;
                    switch (sv->format) {
                        case Bitmap::Colour: c = colourOfRaw(sv->raw(qx, qy)); break;
                        case Bitmap::Mono: c = sv->bit(qx, qy) ? destBk : destText; break;
                        case Bitmap::Dib1: c = sv->table[sv->bit(qx, qy)]; break;
                    }
                    // A Dib1 destination has its own two colours, so the source pixel is first
                    // resolved to a colour and then matched to the nearer entry.
                    s = std::uint32_t(nearestIndex(dTable, c));
                }
            }
            if (useP) p = std::uint32_t(nearestIndex(dTable, Access::brush(brush).colorAt(px, py, destText, destBk)));
            std::uint8_t& dv = bits[std::size_t(py) * d->width() + px];
            // evalRop works on 32 bits, and inverting an index sets the upper ones as well (~0 is
            // 0xFFFFFFFF). Keeping bit 0 leaves a valid index for the table lookup.
            dv = std::uint8_t(evalRop(rop, p, s, dv) & 1u);
        }
    }
}

}  // namespace

void bitBlt(HDC dest, int x, int y, int width, int height, HDC src, int sx, int sy, Rop rop) {
    blt(dest, x, y, width, height, src, sx, sy, rop, dest ? dest->brush() : nullptr);
}

void patBlt(HDC dest, int x, int y, int width, int height, Rop rop) {
    if (ropUsesSource(rop)) return;
    blt(dest, x, y, width, height, nullptr, 0, 0, rop, dest ? dest->brush() : nullptr);
}

// The brush is passed straight to blt, so the one selected in the context is neither used nor
// replaced.
void fillRect(HDC dc, const Rect& r, HBRUSH brush) {
    blt(dc, r.left, r.top, r.width(), r.height(), nullptr, 0, 0, PATCOPY, brush);
}

void drawFocusRect(HDC dc, const Rect& r) {
    if (!dc || !dc->bitmap() || r.width() <= 0 || r.height() <= 0) return;
    Bitmap* b = dc->bitmap();
    // Inverts the pixels of a row where x + y is even, which gives the dotted look. Inverting
    // twice restores the old pixel, so drawing the same rectangle again removes it. On colour
    // bitmaps the top byte is left as it is.
    auto invertRow = [b](int y, int left, int right) {
        for (int x = left; x < right; ++x) {
            if (((x + y) & 1) != 0 || x < 0 || y < 0 || x >= b->width() || y >= b->height()) continue;
            if (b->format() == Bitmap::Colour) {
                QRgb& q = reinterpret_cast<QRgb*>(b->image().scanLine(y))[x];
                q ^= 0x00FFFFFFu;
            } else {
                b->setBit(x, y, b->bit(x, y) ^ 1);
            }
        }
    };
    // Four strips, as four pattern inversions: top and bottom across, the sides between them.
    invertRow(r.top, r.left, r.right);
    invertRow(r.bottom - 1, r.left, r.right);
    // The sides skip the first and last row, since a corner inverted twice would vanish. For a
    // rectangle 4 wide and 3 high at (0, 0), rows 0 and 2 invert x = 0 and 2, and row 1 inverts x
    // = 3.
    for (int y = r.top + 1; y < r.bottom - 1; ++y) {
        invertRow(y, r.left, r.left + 1);
        invertRow(y, r.right - 1, r.right);
    }
}

// ---------------------------------------------------------------------------------------------
// Text and icons

int drawText(HDC dc, const QString& text, const Rect& r, unsigned flags) {
    if (!dc || !dc->bitmap() || dc->bitmap()->format() != Bitmap::Colour || dc->bitmap()->image().isNull())
        return 0;
    QImage& img = dc->bitmap()->image();
    QPainter painter(&img);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    QFont f = Access::font(dc);
    f.setStyleStrategy(QFont::StyleStrategy(f.styleStrategy() | QFont::NoAntialias));
    painter.setFont(f);

    int align = 0;
    // Centre wins over right and vertical centre over bottom if both flags are given; left and top
    // apply when neither is.
    if (flags & DT_CENTER) align |= Qt::AlignHCenter;
    else if (flags & DT_RIGHT) align |= Qt::AlignRight;
    else align |= Qt::AlignLeft;
    if (flags & DT_VCENTER) align |= Qt::AlignVCenter;
    else if (flags & DT_BOTTOM) align |= Qt::AlignBottom;
    else align |= Qt::AlignTop;
    if (flags & DT_SINGLELINE) align |= Qt::TextSingleLine;
    // With this flag Qt underlines the character after an & and hides the & itself; DT_NOPREFIX
    // shows it literally.
    if (!(flags & DT_NOPREFIX)) align |= Qt::TextShowMnemonic;

    const QRect box(r.left, r.top, r.width(), r.height());
    // An empty rectangle ends the call only when clipping is on, as nothing could show. With
    // DT_NOCLIP it still serves as the anchor for the text.
    if (!(flags & DT_NOCLIP)) {
        if (box.isEmpty()) return 0;
        painter.setClipRect(box);
    }
    const QRect used = painter.boundingRect(box, align, text);
    // The background must go down before the text, and it covers the measured text area rather
    // than the whole rectangle.
    if (Access::bkMode(dc) == OPAQUE) painter.fillRect(used, QColor::fromRgb(toQRgb(Access::bk(dc))));
    painter.setPen(QColor::fromRgb(toQRgb(Access::text(dc))));
    painter.drawText(box, align, text);
    return used.height();
}

namespace {
// Draws an image with its alpha over the destination, scaled to w x h by nearest pixel.
// `paint` decides what each visible source pixel writes.
template <class Paint>
void forEachScaled(Bitmap* d, const QImage& src, int x, int y, int w, int h, Paint paint) {
    if (!d || src.isNull() || w <= 0 || h <= 0) return;
    // The callbacks read straight alpha, so other formats are converted; an image without alpha
    // comes out fully opaque.
    const QImage argb = src.format() == QImage::Format_ARGB32 ? src : src.convertToFormat(QImage::Format_ARGB32);
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = int(std::min<long long>((long long)x + w, d->width()));
    const int y1 = int(std::min<long long>((long long)y + h, d->height()));
    for (int py = y0; py < y1; ++py) {
        // Samples at the middle of the destination pixel. Shrinking 32 rows to 16, row 0 reads 1 *
        // 32 / 32 = 1 and row 15 reads 31 * 32 / 32 = 31. The factor 2 * (py - y) + 1 stays below
        // 2 * h, so the index stays inside the source.
        const int qy = int((2LL * (py - y) + 1) * argb.height() / (2LL * h));   // pixel centres
        const QRgb* line = reinterpret_cast<const QRgb*>(argb.constScanLine(qy));
        for (int px = x0; px < x1; ++px) {
            const int qx = int((2LL * (px - x) + 1) * argb.width() / (2LL * w));
            paint(px, py, line[qx]);
        }
    }
}

void blendIcon(HDC dc, const Picture& icon, int x, int y, int w, int h) {
    if (!dc || icon.Type() != Picture::Icon) return;
    Bitmap* d = dc->bitmap();
    forEachScaled(d, icon.image(), x, y, w, h, [d](int px, int py, QRgb s) {
        const int a = qAlpha(s);
        if (a == 0) return;
        if (a == 255) {
            d->setPixel(px, py, fromQRgb(s));
            return;
        }
        const OleColor under = d->pixel(px, py);
        // Weighted mean of icon and background, where adding 127 rounds to the nearest value.
        // Source 255 over 0 with alpha 128 gives (32640 + 127) / 255 = 128.
        auto mix = [a](int sc, int dc) { return (sc * a + dc * (255 - a) + 127) / 255; };
        d->setPixel(px, py, rgb(mix(qRed(s), redOf(under)), mix(qGreen(s), greenOf(under)), mix(qBlue(s), blueOf(under))));
    });
}
}  // namespace

void drawIcon(HDC dc, int x, int y, const Picture& icon) {
    blendIcon(dc, icon, x, y, StandardIconSize, StandardIconSize);
}

void drawIcon(HDC dc, int x, int y, quintptr pictureHandle) {
    if (PicturePtr p = Picture::fromHandle(pictureHandle)) drawIcon(dc, x, y, *p);
}

void drawIconEx(HDC dc, int x, int y, const Picture& icon, int width, int height) {
    blendIcon(dc, icon, x, y, width, height);
}

void drawIconEx(HDC dc, int x, int y, quintptr pictureHandle, int width, int height) {
    if (PicturePtr p = Picture::fromHandle(pictureHandle)) drawIconEx(dc, x, y, *p, width, height);
}

// Uses the picture as a stencil: pixels with alpha below 128 or pure white are left out, and the
// rest take the brush colour at their destination position. The picture's own colours are not
// drawn.
void drawStateMono(HDC dc, HBRUSH brush, const Picture& picture, int x, int y, int width, int height) {
    if (!dc || !dc->bitmap() || !brush || picture.image().isNull()) return;
    Bitmap* d = dc->bitmap();
    const OleColor text = Access::text(dc), bk = Access::bk(dc);
    auto paint = [d, brush, text, bk](int px, int py, QRgb s) {
        if (qAlpha(s) < 128 || (s & 0x00FFFFFFu) == 0x00FFFFFFu) return;
        d->setPixel(px, py, brush->colorAt(px, py, text, bk));
    };
    if (picture.Type() == Picture::Bitmap) {
        const QImage& img = picture.image();
        // Bitmaps are cropped to the area and drawn at their own size, so a 16 x 16 bitmap in a 24
        // x 24 area covers 16 x 16. Icons are scaled to the full area.
        const int w = std::min(width, img.width()), h = std::min(height, img.height());
        forEachScaled(d, img.copy(0, 0, w, h), x, y, w, h, paint);
    } else if (picture.Type() == Picture::Icon) {
        forEachScaled(d, picture.image(), x, y, width, height, paint);
    }
}

OleColor getPixel(HDC dc, int x, int y) {
    if (!dc || !dc->bitmap()) return InvalidColor;
    Bitmap* b = dc->bitmap();
    if (x < 0 || y < 0 || x >= b->width() || y >= b->height()) return InvalidColor;
    return b->pixel(x, y);
}

void setPixel(HDC dc, int x, int y, OleColor c) {
    if (dc && dc->bitmap()) dc->bitmap()->setPixel(x, y, c);
}

// ---------------------------------------------------------------------------------------------
// Colours

OleColor oleTranslateColor(OleColor c, HPALETTE) { return translateColor(c); }
// Builds a system colour value from the marker bit and the low byte of the index, then lets
// translateColor resolve it. Index 5 becomes 0x80000005, and so does 261, because higher bits are
// dropped.
OleColor getSysColor(int index) { return translateColor(0x80000000u | OleColor(index & 0xFF)); }

}  // namespace platform::gdi
