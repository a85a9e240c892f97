#include "effects/paint_effects.h"

#include <algorithm>

namespace effects {

namespace {

constexpr QRgb Black = 0xFF000000u;
constexpr QRgb White = 0xFFFFFFFFu;

QRgb rgbOf(OleColor c, gdi::HPALETTE palette) { return gdi::toQRgb(gdi::oleTranslateColor(c, palette)); }

// The part of a width x height area at (x, y) that lies inside a w x h bitmap, as offsets into
// the area: columns [x0, x1), rows [y0, y1). Empty when x0 >= x1 or y0 >= y1.
struct Clip {
    int x0, x1, y0, y1;
    Clip(int x, int y, int width, int height, int w, int h)
        : x0(std::max(0, -x)), x1(std::min(width, w - x)), y0(std::max(0, -y)), y1(std::min(height, h - y)) {}
    bool empty() const { return x0 >= x1 || y0 >= y1; }
};

// The area of a colour image; pixels outside the image take `outside`. The sources pass their
// mask colour there, so that an area larger than its source leaves the destination alone
// beyond the source's edge.
void readImage(const QImage& img, int sx, int sy, int width, int height, QRgb outside, QRgb* out) {
    std::fill(out, out + std::size_t(width) * height, outside);
    const Clip c(sx, sy, width, height, img.width(), img.height());
    if (c.empty()) return;
    const uchar* bits = img.constBits();
    const qsizetype stride = img.bytesPerLine();
    for (int y = c.y0; y < c.y1; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(bits + (sy + y) * stride) + sx;
        QRgb* o = out + std::size_t(y) * width;
        for (int x = c.x0; x < c.x1; ++x) o[x] = row[x] | 0xFF000000u;
    }
}

// The area of any context's bitmap in colour: 1 bits of a monochrome bitmap take `one`, 0 bits
// `zero`; a 1-bit section shows its table colours. Outside the bitmap (and for the screen,
// which has none): `outside`.
void readDC(gdi::HDC dc, int sx, int sy, int width, int height, QRgb one, QRgb zero, QRgb outside, QRgb* out) {
    const gdi::HBITMAP bm = dc ? dc->bitmap() : nullptr;
    if (!bm) {
        std::fill(out, out + std::size_t(width) * height, outside);
        return;
    }
    if (bm->format() == gdi::Bitmap::Colour) {
        readImage(bm->image(), sx, sy, width, height, outside, out);
        return;
    }
    std::fill(out, out + std::size_t(width) * height, outside);
    const Clip c(sx, sy, width, height, bm->width(), bm->height());
    if (c.empty()) return;
    const auto table = bm->colorTable();
    const bool mono = bm->format() == gdi::Bitmap::Mono;
    const QRgb colours[2] = {mono ? zero : gdi::toQRgb(table[0]), mono ? one : gdi::toQRgb(table[1])};
    for (int y = c.y0; y < c.y1; ++y)
        for (int x = c.x0; x < c.x1; ++x)
            out[std::size_t(y) * width + x] = colours[bm->bit(sx + x, sy + y)];
}

// Writes a colour area back into a monochrome bitmap or a 1-bit section, clipped to it (colour
// bitmaps are changed in place). A monochrome bitmap takes 1 for white and 0 for every other
// colour; a 1-bit section the nearer of its two table colours.
void writeDC(gdi::HDC dc, int x, int y, int width, int height, const QRgb* in) {
    const gdi::HBITMAP bm = dc->bitmap();
    const Clip c(x, y, width, height, bm->width(), bm->height());
    for (int r = c.y0; r < c.y1; ++r)
        for (int col = c.x0; col < c.x1; ++col) {
            const QRgb v = in[std::size_t(r) * width + col];
            if (bm->format() == gdi::Bitmap::Mono)
                bm->setBit(x + col, y + r, v == White ? 1 : 0);
            else
                bm->setPixel(x + col, y + r, gdi::fromQRgb(v));
        }
}

bool hasBitmap(gdi::HDC dc) { return dc && dc->bitmap(); }

// Runs apply(x, y, pixel) on every pixel of the width x height area at (destX, destY) of dc,
// area coordinates, clipped. A colour bitmap is changed in place (the common case, and the
// fast one); a monochrome bitmap or a 1-bit section through a colour copy, written back by
// its own rule. `area` is the working buffer for that copy.
template <class Apply>
void forEachDestPixel(gdi::HDC dc, int destX, int destY, int width, int height, std::vector<QRgb>& area,
                      const Apply& apply) {
    const gdi::HBITMAP bm = dc->bitmap();
    if (bm->format() == gdi::Bitmap::Colour) {
        QImage& img = bm->image();
        const Clip c(destX, destY, width, height, img.width(), img.height());
        if (c.empty()) return;
        uchar* bits = img.bits();
        const qsizetype stride = img.bytesPerLine();
        for (int y = c.y0; y < c.y1; ++y) {
            QRgb* row = reinterpret_cast<QRgb*>(bits + (destY + y) * stride) + destX;
            for (int x = c.x0; x < c.x1; ++x) apply(x, y, row[x]);
        }
        return;
    }
    area.resize(std::size_t(width) * height);
    readDC(dc, destX, destY, width, height, White, Black, Black, area.data());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) apply(x, y, area[std::size_t(y) * width + x]);
    writeDC(dc, destX, destY, width, height, area.data());
}

// A colour working context of width x height on which an icon is drawn at the standard icon
// size over `background`, the way the icon paths prepare their source.
struct IconCanvas {
    gdi::DcPtr screen = gdi::getDC();
    gdi::DcPtr dc = gdi::createCompatibleDC(screen.get());
    gdi::BitmapPtr bitmap;
    gdi::HBITMAP previous = nullptr;
    gdi::HPALETTE previousPalette = nullptr;

    IconCanvas(int width, int height, gdi::HPALETTE palette, OleColor background,
               const platform::Picture& icon)
        : bitmap(gdi::createCompatibleBitmap(screen.get(), width, height)) {
        previous = gdi::selectBitmap(dc.get(), bitmap.get());
        previousPalette = gdi::selectPalette(dc.get(), palette, true);
        gdi::realizePalette(dc.get());
        gdi::setBkColor(dc.get(), background);
        // A solid fill of the whole bitmap, written directly: it is most of the cost otherwise.
        bitmap->image().fill(gdi::toQRgb(gdi::oleTranslateColor(background)));
        gdi::drawIcon(dc.get(), 0, 0, icon);
    }
    ~IconCanvas() {
        gdi::selectPalette(dc.get(), previousPalette, true);
        gdi::realizePalette(dc.get());
        gdi::selectBitmap(dc.get(), previous);
    }
};

// A working context holding a bitmap picture's pixels, for the operations that blit it whole.
struct PictureContext {
    gdi::DcPtr screen = gdi::getDC();
    gdi::DcPtr dc = gdi::createCompatibleDC(screen.get());
    gdi::BitmapPtr bitmap;
    gdi::HBITMAP previous = nullptr;
    gdi::HPALETTE previousPalette = nullptr;

    PictureContext(const platform::Picture& picture, gdi::HPALETTE palette)
        : bitmap(gdi::bitmapOfPicture(picture)) {
        previousPalette = gdi::selectPalette(dc.get(), palette, true);
        gdi::realizePalette(dc.get());
        previous = gdi::selectBitmap(dc.get(), bitmap.get());
    }
    ~PictureContext() {
        gdi::selectBitmap(dc.get(), previous);
        gdi::selectPalette(dc.get(), previousPalette, true);
        gdi::realizePalette(dc.get());
    }
};

}  // namespace

PaintEffects::PaintEffects() {
    const gdi::DcPtr screen = gdi::getDC();
    halftone_ = gdi::createHalftonePalette(screen.get());
}

PaintEffects::~PaintEffects() = default;

// ------------------------------------------------------------------------------------------------
// Transparent and normal drawing

void PaintEffects::transparent(gdi::HDC destDC, int destX, int destY, int width, int height, QRgb maskRgb) {
    // Only the picture's opaque pixels change the destination; branch-free, so that the mix of
    // mask and picture pixels costs nothing.
    const QRgb* src = src_.data();
    forEachDestPixel(destDC, destX, destY, width, height, area_, [&](int x, int y, QRgb& p) {
        const QRgb v = src[std::size_t(y) * width + x];
        p = v == maskRgb ? p : v;
    });
}

void PaintEffects::PaintTransparentDC(gdi::HDC destDC, int destX, int destY, int width, int height,
                                      gdi::HDC srcDC, int srcX, int srcY, OleColor maskColor,
                                      gdi::HPALETTE palette) {
    if (width <= 0 || height <= 0 || !hasBitmap(destDC) || !srcDC) return;
    palette = paletteOr(palette);
    const QRgb maskRgb = rgbOf(maskColor, palette);
    src_.resize(std::size_t(width) * height);
    readDC(srcDC, srcX, srcY, width, height, gdi::toQRgb(gdi::getBkColor(srcDC)),
           gdi::toQRgb(gdi::getTextColor(srcDC)), maskRgb, src_.data());
    transparent(destDC, destX, destY, width, height, maskRgb);
}

void PaintEffects::PaintTransparentStdPic(gdi::HDC destDC, int destX, int destY, int width, int height,
                                          const PicturePtr& srcPicture, int srcX, int srcY,
                                          OleColor maskColor, gdi::HPALETTE palette) {
    if (!srcPicture || width <= 0 || height <= 0 || !hasBitmap(destDC)) return;
    palette = paletteOr(palette);
    src_.resize(std::size_t(width) * height);
    if (srcPicture->Type() == platform::Picture::Bitmap) {
        const QRgb maskRgb = rgbOf(maskColor, palette);
        readImage(srcPicture->image(), srcX, srcY, width, height, maskRgb, src_.data());
        transparent(destDC, destX, destY, width, height, maskRgb);
    } else if (srcPicture->Type() == platform::Picture::Icon) {
        // The icon over the mask colour: its own transparent pixels become mask pixels.
        const OleColor iconMask = gdi::oleTranslateColor(maskColor);
        const QRgb maskRgb = rgbOf(iconMask, palette);
        const IconCanvas canvas(width, height, palette, iconMask, *srcPicture);
        readImage(canvas.bitmap->image(), 0, 0, width, height, maskRgb, src_.data());
        transparent(destDC, destX, destY, width, height, maskRgb);
    }
}

void PaintEffects::PaintNormalStdPic(gdi::HDC destDC, int destX, int destY, int width, int height,
                                     const PicturePtr& srcPicture, int srcX, int srcY,
                                     gdi::HPALETTE palette) {
    if (!srcPicture || width <= 0 || height <= 0 || !destDC) return;
    if (srcPicture->Type() == platform::Picture::Bitmap) {
        const PictureContext pc(*srcPicture, paletteOr(palette));
        if (!pc.bitmap) return;   // no image: the context would still hold its 1 x 1 default
        gdi::bitBlt(destDC, destX, destY, width, height, pc.dc.get(), srcX, srcY, gdi::SRCCOPY);
    } else if (srcPicture->Type() == platform::Picture::Icon) {
        gdi::drawIconEx(destDC, destX, destY, *srcPicture, width, height);
    }
}

// ------------------------------------------------------------------------------------------------
// Disabled and greyscale drawing

void PaintEffects::disabled(gdi::HDC destDC, int destX, int destY, int width, int height, QRgb maskRgb,
                            QRgb highlightRgb, QRgb shadowRgb) {
    // Dark: not the mask colour and nearer black than white. The flags carry an extra top row
    // and left column of zeros, so that the pixel up and to the left always exists.
    const std::size_t w1 = std::size_t(width) + 1;
    dark_.assign(w1 * (std::size_t(height) + 1), 0);
    std::uint8_t* flags = dark_.data();
    const QRgb* in = src_.data();
    for (int y = 0; y < height; ++y) {
        std::uint8_t* f = flags + (y + 1) * w1 + 1;
        const QRgb* s = in + std::size_t(y) * width;
        for (int x = 0; x < width; ++x) {
            const QRgb p = s[x];
            f[x] = std::uint8_t((p != maskRgb) & (qRed(p) + qGreen(p) + qBlue(p) <= 382));
        }
    }
    // The shadow in place over the highlight one pixel right and down; a highlight that would
    // leave the area is dropped. Branch-free, as the flags follow the picture's strokes.
    const auto apply = [&](int x, int y, QRgb& p) {
        QRgb v = p;
        v = flags[y * w1 + x] ? highlightRgb : v;
        v = flags[(y + 1) * w1 + x + 1] ? shadowRgb : v;
        p = v;
    };
    forEachDestPixel(destDC, destX, destY, width, height, area_, apply);
}

void PaintEffects::PaintDisabledDC(gdi::HDC destDC, int destX, int destY, int width, int height,
                                   gdi::HDC srcDC, int srcX, int srcY, OleColor maskColor,
                                   OleColor highlightColor, OleColor shadowColor, gdi::HPALETTE palette) {
    if (width <= 0 || height <= 0 || !hasBitmap(destDC) || !srcDC) return;
    palette = paletteOr(palette);
    const QRgb maskRgb = rgbOf(maskColor, palette);
    // A white mask copies the source straight into the two-level image, so the bits of a
    // monochrome source take that image's context colours (1 white, 0 black); otherwise they
    // pass through a transparent copy first and take srcDC's own colours.
    const bool direct = maskRgb == rgbOf(0xFFFFFFu, palette);
    src_.resize(std::size_t(width) * height);
    readDC(srcDC, srcX, srcY, width, height, direct ? White : gdi::toQRgb(gdi::getBkColor(srcDC)),
           direct ? Black : gdi::toQRgb(gdi::getTextColor(srcDC)), maskRgb, src_.data());
    disabled(destDC, destX, destY, width, height, maskRgb, rgbOf(highlightColor, palette),
             rgbOf(shadowColor, palette));
}

void PaintEffects::PaintDisabledStdPic(gdi::HDC destDC, int destX, int destY, int width, int height,
                                       const PicturePtr& srcPicture, int srcX, int srcY, OleColor maskColor,
                                       OleColor highlightColor, OleColor shadowColor, gdi::HPALETTE palette) {
    if (!srcPicture || width <= 0 || height <= 0 || !hasBitmap(destDC)) return;
    palette = paletteOr(palette);
    const QRgb maskRgb = rgbOf(maskColor, palette);
    src_.resize(std::size_t(width) * height);
    if (srcPicture->Type() == platform::Picture::Bitmap) {
        readImage(srcPicture->image(), srcX, srcY, width, height, maskRgb, src_.data());
    } else if (srcPicture->Type() == platform::Picture::Icon) {
        // The icon's transparent pixels show the mask colour and so count as light.
        const IconCanvas canvas(width, height, palette, gdi::oleTranslateColor(maskColor), *srcPicture);
        readImage(canvas.bitmap->image(), 0, 0, width, height, maskRgb, src_.data());
    } else {
        return;
    }
    disabled(destDC, destX, destY, width, height, maskRgb, rgbOf(highlightColor, palette),
             rgbOf(shadowColor, palette));
}

void PaintEffects::PaintGreyScaleStdPic(gdi::HDC destDC, int destX, int destY, int width, int height,
                                        const PicturePtr& srcPicture, int srcX, int srcY,
                                        gdi::HPALETTE palette) {
    if (!srcPicture || width <= 0 || height <= 0 || !destDC) return;
    if (srcPicture->Type() == platform::Picture::Bitmap) {
        const PictureContext pc(*srcPicture, paletteOr(palette));
        if (!pc.bitmap) return;
        gdi::bitBlt(destDC, destX, destY, width, height, pc.dc.get(), srcX, srcY, gdi::SRCAND);
    } else if (srcPicture->Type() == platform::Picture::Icon) {
        gdi::drawIconEx(destDC, destX, destY, *srcPicture, width, height);
    }
}

void PaintEffects::PaintGreyScaleCornerStdPic(gdi::HDC destDC, int destX, int destY, int width, int height,
                                              const PicturePtr& srcPicture, int /*srcX*/, int /*srcY*/,
                                              gdi::HPALETTE /*palette*/) {
    if (!srcPicture || width <= 0 || height <= 0 || !destDC) return;
    const int type = srcPicture->Type();
    if (type != platform::Picture::Bitmap && type != platform::Picture::Icon) return;
    const gdi::BrushPtr brush = gdi::createSolidBrush(platform::rgb(100, 100, 100));
    gdi::drawStateMono(destDC, brush.get(), *srcPicture, destX, destY, width, height);
}

}  // namespace effects
