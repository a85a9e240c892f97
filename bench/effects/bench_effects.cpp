// Per-call cost of drawing a 16 x 16 picture onto a 25 x 25 surface, with the mask colour
// transparent and embossed as disabled, beside what a Qt application would use for the same:
// a pixmap with a mask made from the colour (made once) and the style's disabled pixmap.
#include "effects/paint_effects.h"
#include "effects/sheet/sample_pictures.h"

#include <QApplication>
#include <QBitmap>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <benchmark/benchmark.h>

namespace {

namespace gdi = platform::gdi;
using effects::PaintEffects;
namespace Sys = platform::SysColor;

constexpr int SurfaceSize = 25;
// The picture covers pixels 4 to 19 in both directions, leaving 5 free on the right and below, so
// it fits without clipping.
constexpr int At = 4;   // where the button places a 16 x 16 picture on a 25 x 25 surface

// Members are initialised in declaration order, and both the DC and the bitmap are made from
// screen, so screen must stay first.
struct Surface {
    gdi::DcPtr screen = gdi::getDC();
    gdi::DcPtr dc = gdi::createCompatibleDC(screen.get());
    gdi::BitmapPtr bitmap = gdi::createCompatibleBitmap(screen.get(), SurfaceSize, SurfaceSize);
    Surface() {
        // Once the bitmap is selected, what is drawn on dc lands in the image that the benchmarks
        // read.
        gdi::selectBitmap(dc.get(), bitmap.get());
        // Filled once per benchmark: later iterations draw over the earlier result, and no timed
        // work goes to clearing.
        bitmap->image().fill(gdi::toQRgb(platform::translateColor(Sys::ButtonFace)));
    }
};

// By default createMaskFromColor masks out the pixels that match the colour, so they become
// transparent. Callers do this before their timed loop; like any QPixmap, it needs a
// QGuiApplication to exist first.
QPixmap maskedPixmap(const platform::PicturePtr& picture) {
    QPixmap pm = QPixmap::fromImage(picture->image());
    pm.setMask(pm.createMaskFromColor(platform::toQColor(effects::samples::BitmapMask)));
    return pm;
}

QImage qtSurface() {
    QImage img(SurfaceSize, SurfaceSize, QImage::Format_RGB32);
    img.fill(platform::toQColor(Sys::ButtonFace));
    return img;
}

// One instance serves the whole loop, so its construction is not timed; the gap to the
// _NewInstance benchmark is the cost of making and destroying one per draw.
void BM_PaintTransparentStdPic(benchmark::State& state) {
    Surface s;
    const auto pic = effects::samples::bitmap16();
    PaintEffects fx;
    for (auto _ : state) {
        fx.PaintTransparentStdPic(s.dc.get(), At, At, 16, 16, pic, 0, 0, effects::samples::BitmapMask, nullptr);
        benchmark::DoNotOptimize(s.bitmap->image().constBits());
    }
}
BENCHMARK(BM_PaintTransparentStdPic);

// As the button draws: one PaintEffects per draw.
void BM_PaintTransparentStdPic_NewInstance(benchmark::State& state) {
    Surface s;
    const auto pic = effects::samples::bitmap16();
    for (auto _ : state) {
        PaintEffects fx;
        fx.PaintTransparentStdPic(s.dc.get(), At, At, 16, 16, pic, 0, 0, effects::samples::BitmapMask, nullptr);
        benchmark::DoNotOptimize(s.bitmap->image().constBits());
    }
}
BENCHMARK(BM_PaintTransparentStdPic_NewInstance);

void BM_PaintTransparentStdPic_Icon(benchmark::State& state) {
    Surface s;
    const auto pic = effects::samples::icon16();
    PaintEffects fx;
    for (auto _ : state) {
        // The colour passed here is the one the surface was filled with, not the samples'
        // BitmapMask.
        fx.PaintTransparentStdPic(s.dc.get(), At, At, 16, 16, pic, 0, 0, Sys::ButtonFace, nullptr);
        benchmark::DoNotOptimize(s.bitmap->image().constBits());
    }
}
BENCHMARK(BM_PaintTransparentStdPic_Icon);

void BM_Qt_DrawMaskedPixmap(benchmark::State& state) {
    QImage dest = qtSurface();
    const QPixmap pm = maskedPixmap(effects::samples::bitmap16());
    for (auto _ : state) {
        QPainter p(&dest);
        p.drawPixmap(At, At, pm);
        // Painting ends inside the timed part and before the pixels are read; the destructor would
        // run only after that read.
        p.end();
        benchmark::DoNotOptimize(dest.constBits());
    }
}
BENCHMARK(BM_Qt_DrawMaskedPixmap);

void BM_PaintDisabledStdPic(benchmark::State& state) {
    Surface s;
    const auto pic = effects::samples::bitmap16();
    PaintEffects fx;
    for (auto _ : state) {
        fx.PaintDisabledStdPic(s.dc.get(), At, At, 16, 16, pic, 0, 0, effects::samples::BitmapMask,
                               Sys::Highlight3D, Sys::ButtonShadow, nullptr);
        benchmark::DoNotOptimize(s.bitmap->image().constBits());
    }
}
BENCHMARK(BM_PaintDisabledStdPic);

void BM_Qt_DrawStyleDisabledPixmap(benchmark::State& state) {
    QImage dest = qtSurface();
    const QPixmap pm = maskedPixmap(effects::samples::bitmap16());
    QStyleOption opt;
    QStyle* style = QApplication::style();
    for (auto _ : state) {
        // Generated anew in each iteration, so the time covers making the disabled picture as well
        // as drawing it, while the mask in pm was made once before the loop.
        const QPixmap disabled = style->generatedIconPixmap(QIcon::Disabled, pm, &opt);
        QPainter p(&dest);
        p.drawPixmap(At, At, disabled);
        p.end();
        benchmark::DoNotOptimize(dest.constBits());
    }
}
BENCHMARK(BM_Qt_DrawStyleDisabledPixmap);

}  // namespace
