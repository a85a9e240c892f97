#pragma once
// Picture drawing for the button: opaque, with one colour transparent, embossed as disabled,
// combined with what is already there, or as a flat grey silhouette.
//
// The effects are computed on the pixels of the contexts' bitmaps rather than as a chain of
// intermediate blits: the result is the same (see each operation) and a button redraw stays
// cheap. Every operation reads the source and the destination area first and writes the
// destination once, in one block, so a partly drawn picture is never visible and a source that
// is the destination itself is read before it changes.
//
// Colours may name system colours (high bit set); they are translated before use. A palette of
// nullptr means HalftonePalette(). Width or height of 0 or less draws nothing; none, the empty
// picture and picture types other than bitmap (1) and icon (3) draw nothing.
#include "platform/gdi/gdi.h"
#include "platform/host/colors.h"
#include "platform/host/picture.h"

#include <QRgb>
#include <cstdint>
#include <vector>

namespace effects {

namespace gdi = platform::gdi;
using platform::OleColor;
using platform::PicturePtr;

class PaintEffects {
public:
    PaintEffects();    // makes HalftonePalette
    ~PaintEffects();   // releases it
    PaintEffects(const PaintEffects&) = delete;
    PaintEffects& operator=(const PaintEffects&) = delete;

    gdi::HPALETTE HalftonePalette() const { return halftone_.get(); }

    // Embossed: every dark source pixel (not maskColor, red + green + blue <= 382) paints
    // shadowColor in place and highlightColor one pixel right and down (inside the area only,
    // under the shadow); light and mask pixels leave the destination as it was.
    // A bitmap is read from (srcX, srcY); an icon is first drawn at the standard icon size over
    // maskColor, from its top-left corner. Beyond the source's edge the destination stays.
    void PaintDisabledStdPic(gdi::HDC destDC, int destX, int destY, int width, int height,
                             const PicturePtr& srcPicture, int srcX, int srcY, OleColor maskColor,
                             OleColor highlightColor, OleColor shadowColor, gdi::HPALETTE palette);
    // A monochrome source shows its bits in srcDC's background (1) and text (0) colours, except
    // with a white mask, where 1 bits count as white and 0 bits as black.
    void PaintDisabledDC(gdi::HDC destDC, int destX, int destY, int width, int height,
                         gdi::HDC srcDC, int srcX, int srcY, OleColor maskColor,
                         OleColor highlightColor, OleColor shadowColor, gdi::HPALETTE palette);

    // Copies the source area; pixels equal to maskColor keep the destination's colour.
    // A monochrome source shows its 1 bits in srcDC's background colour and its 0 bits in its
    // text colour. Where the area reaches beyond the source bitmap the destination stays.
    void PaintTransparentDC(gdi::HDC destDC, int destX, int destY, int width, int height,
                            gdi::HDC srcDC, int srcX, int srcY, OleColor maskColor,
                            gdi::HPALETTE palette);
    // A bitmap from (srcX, srcY); an icon drawn at the standard icon size from its top-left
    // corner (srcX, srcY ignored), its own transparent pixels and maskColor transparent. Beyond
    // the bitmap's (or the icon's) edge the destination stays.
    void PaintTransparentStdPic(gdi::HDC destDC, int destX, int destY, int width, int height,
                                const PicturePtr& srcPicture, int srcX, int srcY,
                                OleColor maskColor, gdi::HPALETTE palette);
    // Opaque copy of a bitmap's area; an icon scaled to width x height with its transparency.
    void PaintNormalStdPic(gdi::HDC destDC, int destX, int destY, int width, int height,
                           const PicturePtr& srcPicture, int srcX, int srcY, gdi::HPALETTE palette);

    // A bitmap combined with the destination by bitwise AND; an icon drawn as PaintNormalStdPic.
    void PaintGreyScaleStdPic(gdi::HDC destDC, int destX, int destY, int width, int height,
                              const PicturePtr& srcPicture, int srcX, int srcY,
                              gdi::HPALETTE palette);
    // Every pixel of the picture that is not white (nor transparent) painted RGB(100, 100, 100).
    // srcX, srcY and palette are not used.
    void PaintGreyScaleCornerStdPic(gdi::HDC destDC, int destX, int destY, int width, int height,
                                    const PicturePtr& srcPicture, int srcX, int srcY,
                                    gdi::HPALETTE palette);

private:
    gdi::HPALETTE paletteOr(gdi::HPALETTE p) const { return p ? p : halftone_.get(); }
    void transparent(gdi::HDC destDC, int destX, int destY, int width, int height,
                     QRgb maskRgb);
    void disabled(gdi::HDC destDC, int destX, int destY, int width, int height, QRgb maskRgb,
                  QRgb highlightRgb, QRgb shadowRgb);

    gdi::PalettePtr halftone_;
    // Working areas, kept between calls only to spare allocations.
    std::vector<QRgb> src_;
    std::vector<QRgb> area_;
    std::vector<std::uint8_t> dark_;
};

}  // namespace effects
