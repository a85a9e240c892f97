/*
 * Draws a comparison table as one image: a row for each paint operation and a column for each
 * pairing of a sample picture with a background. sheetImage lists the samples, backgrounds and
 * operations, lays out the table, and has drawCell run one operation on a small GDI surface for
 * each cell, which it then enlarges onto the sheet. The two operations that read from a device
 * context get theirs from SourceDC. drawSheet saves the finished image. Drawing text with QPainter
 * needs a QGuiApplication to exist first.
 */
#include "effects/sheet/effects_sheet.h"

#include "effects/paint_effects.h"
#include "effects/sheet/sample_pictures.h"

#include <QFont>
#include <QPainter>
#include <functional>

namespace effects {

namespace {

namespace Sys = platform::SysColor;
using platform::rgb;

constexpr int Cell = 28;        // surface size of one sample, in pixels
// Centres the picture: 6 + 16 + 6 = 28, so a rim of 6 background pixels shows whether an operation
// paints outside its area.
constexpr int At = 6;           // where the 16 x 16 picture goes on it
constexpr int Zoom = 4;         // enlargement on the sheet
constexpr int LabelWidth = 230;
constexpr int HeaderHeight = 60;
constexpr int FooterHeight = 84;
constexpr int Gap = 12;

struct Sample {
    QString name;
    PicturePtr picture;
    OleColor mask;
};

struct Background {
    QString name;
    OleColor colour;
};

using Operation = std::function<void(PaintEffects&, gdi::HDC, const Sample&)>;

// A context holding the sample as the DC operations see it: the bitmap's own pixels, or the
// icon drawn at its own size over its mask colour.
struct SourceDC {
    gdi::DcPtr screen = gdi::getDC();
    gdi::DcPtr dc = gdi::createCompatibleDC(screen.get());
    gdi::BitmapPtr bitmap = gdi::createCompatibleBitmap(screen.get(), 16, 16);
    explicit SourceDC(const Sample& s) {
        // The bitmap goes into the context before the fill, because fillRect and drawIconEx draw
        // on whatever is selected there. The mask colour lies under the icon, so its transparent
        // pixels become mask pixels that the DC operations can skip.
        gdi::selectBitmap(dc.get(), bitmap.get());
        const gdi::BrushPtr brush = gdi::createSolidBrush(s.mask);
        gdi::fillRect(dc.get(), gdi::Rect{0, 0, 16, 16}, brush.get());
        if (s.picture->Type() == platform::Picture::Icon)
            gdi::drawIconEx(dc.get(), 0, 0, *s.picture, 16, 16);
        else
            bitmap->assign(s.picture->image().convertToFormat(QImage::Format_RGB32));
    }
};

// Each cell gets its own surface and its own PaintEffects, so neither pixels nor working areas
// carry over from one operation to the next. The background goes down before the operation, since
// several operations keep or combine with what is already there.
QImage drawCell(const Operation& op, const Sample& sample, const Background& bg) {
    const gdi::DcPtr screen = gdi::getDC();
    const gdi::DcPtr dc = gdi::createCompatibleDC(screen.get());
    const gdi::BitmapPtr bitmap = gdi::createCompatibleBitmap(screen.get(), Cell, Cell);
    gdi::selectBitmap(dc.get(), bitmap.get());
    bitmap->image().fill(gdi::toQRgb(platform::translateColor(bg.colour)));
    PaintEffects fx;
    op(fx, dc.get(), sample);
    // A deep copy, because the GDI bitmap that owns the pixels is released when this function
    // returns.
    return bitmap->image().copy();
}

}  // namespace

QImage sheetImage() {
    const std::vector<Sample> samples{
        {QStringLiteral("bitmap 16 x 16\nmask light grey"), samples::bitmap16(), samples::BitmapMask},
        {QStringLiteral("icon 16 x 16\nwith alpha"), samples::icon16(), Sys::ButtonFace},
    };
    const std::vector<Background> backgrounds{
        {QStringLiteral("on button face"), Sys::ButtonFace},
        {QStringLiteral("on blue"), rgb(40, 90, 170)},
    };
    const OleColor hi = Sys::Highlight3D, sh = Sys::ButtonShadow;
    const std::vector<std::pair<QString, Operation>> ops{
        {QStringLiteral("PaintNormalStdPic"),
         [](PaintEffects& fx, gdi::HDC dc, const Sample& s) {
             fx.PaintNormalStdPic(dc, At, At, 16, 16, s.picture, 0, 0, nullptr);
         }},
        {QStringLiteral("PaintTransparentStdPic"),
         [](PaintEffects& fx, gdi::HDC dc, const Sample& s) {
             fx.PaintTransparentStdPic(dc, At, At, 16, 16, s.picture, 0, 0, s.mask, nullptr);
         }},
        {QStringLiteral("PaintTransparentStdPic\n28 x 28 from (0, 0)"),
         [](PaintEffects& fx, gdi::HDC dc, const Sample& s) {
             // Fills the whole cell, so with the 16 x 16 bitmap the area reaches 12 pixels past
             // the right and bottom edges of the source, where the background must stay.
             fx.PaintTransparentStdPic(dc, 0, 0, Cell, Cell, s.picture, 0, 0, s.mask, nullptr);
         }},
        {QStringLiteral("PaintTransparentDC"),
         [](PaintEffects& fx, gdi::HDC dc, const Sample& s) {
             const SourceDC src(s);
             fx.PaintTransparentDC(dc, At, At, 16, 16, src.dc.get(), 0, 0, s.mask, nullptr);
         }},
        {QStringLiteral("PaintDisabledStdPic"),
         [hi, sh](PaintEffects& fx, gdi::HDC dc, const Sample& s) {
             fx.PaintDisabledStdPic(dc, At, At, 16, 16, s.picture, 0, 0, s.mask, hi, sh, nullptr);
         }},
        {QStringLiteral("PaintDisabledDC"),
         [hi, sh](PaintEffects& fx, gdi::HDC dc, const Sample& s) {
             const SourceDC src(s);
             fx.PaintDisabledDC(dc, At, At, 16, 16, src.dc.get(), 0, 0, s.mask, hi, sh, nullptr);
         }},
        {QStringLiteral("PaintGreyScaleStdPic"),
         [](PaintEffects& fx, gdi::HDC dc, const Sample& s) {
             fx.PaintGreyScaleStdPic(dc, At, At, 16, 16, s.picture, 0, 0, nullptr);
         }},
        {QStringLiteral("PaintGreyScaleCornerStdPic"),
         [](PaintEffects& fx, gdi::HDC dc, const Sample& s) {
             fx.PaintGreyScaleCornerStdPic(dc, At, At, 16, 16, s.picture, 0, 0, nullptr);
         }},
    };

    // A cell takes 28 * 4 = 112 pixels, or 124 with its gap. Two samples on two backgrounds give 4
    // columns and a width of 230 + 4 * 124 + 12 = 738; the 8 operations give a height of 60 + 8 *
    // 124 + 84 = 1136.
    const int cellPx = Cell * Zoom;
    const int columns = int(samples.size() * backgrounds.size());
    const int width = LabelWidth + columns * (cellPx + Gap) + Gap;
    const int height = HeaderHeight + int(ops.size()) * (cellPx + Gap) + FooterHeight;
    QImage sheet(width, height, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    QFont font = p.font();
    font.setPixelSize(13);
    p.setFont(font);
    p.setPen(Qt::black);

    int col = 0;
    for (const Sample& s : samples)
        for (const Background& bg : backgrounds) {
            const QRect header(LabelWidth + col * (cellPx + Gap), 4, cellPx + Gap, HeaderHeight - 8);
            p.drawText(header, Qt::AlignLeft | Qt::AlignBottom, s.name + QLatin1Char('\n') + bg.name);
            ++col;
        }
    for (int row = 0; row < int(ops.size()); ++row) {
        const int y = HeaderHeight + row * (cellPx + Gap);
        p.drawText(QRect(Gap, y, LabelWidth - 2 * Gap, cellPx), Qt::AlignLeft | Qt::AlignVCenter, ops[row].first);

        // Samples and backgrounds run in the same nested order as for the headers, which is what
        // keeps each cell under its own heading.
        col = 0;
        for (const Sample& s : samples)
            for (const Background& bg : backgrounds) {
                const QImage cell = drawCell(ops[row].second, s, bg);
                const int x = LabelWidth + col * (cellPx + Gap);
                p.drawImage(QRect(x, y, cellPx, cellPx), cell);   // no smoothing: pixels stay square
                p.setPen(QColor(160, 160, 160));
                // drawRect with a one-pixel pen covers one pixel more than the rectangle's size,
                // so the frame runs from x - 1 to x + 112 and surrounds the 112 cell pixels
                // without covering them.
                p.drawRect(QRect(x - 1, y - 1, cellPx + 1, cellPx + 1));
                p.setPen(Qt::black);
                ++col;
            }
    }
    p.drawText(QRect(Gap, height - FooterHeight + 4, width - 2 * Gap, FooterHeight - 8),
               Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
               QStringLiteral("Each cell: a %1 x %1 surface enlarged %2 times, the picture at (%3, %3), 16 x 16; "
                              "disabled with the 3D highlight and the button shadow. The transparent and "
                              "disabled picture operations draw an icon at the standard icon size (32 x 32), "
                              "so a 16 x 16 area shows its top-left quarter; the DC operations read the icon "
                              "drawn at 16 x 16 over its mask colour.")
                   .arg(Cell)
                   .arg(Zoom)
                   .arg(At));
    p.end();
    return sheet;
}

bool drawSheet(const QString& pngPath) { return sheetImage().save(pngPath, "PNG"); }

}  // namespace effects
