// Per-call cost of drawing a 16 x 16 picture onto a 25 x 25 surface, with the mask colour
// transparent and embossed as disabled, beside what a Qt application would use for the same,
// drawn into a painter kept open: drawPixmap of a pixmap with a mask made from the colour (made
// once), a QIcon's disabled pixmap (cached by the icon) and the style's disabled pixmap. The
// sides are measured in turn, in an order drawn at random each round (common/paired.h).
#include "effects/paint_effects.h"
#include "effects/sheet/sample_pictures.h"

#include "common/paired.h"

#include <QApplication>
#include <QBitmap>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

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

// A painter kept open on a surface, as a widget's paint event has it.
struct QtSurface {
    QImage image = qtSurface();
    QPainter painter{&image};
};

// What a side keeps between runs, made on first use.
template <class T>
std::function<T&()> keptOne() {
    auto p = std::make_shared<std::unique_ptr<T>>();
    return [p]() -> T& {
        if (!*p) *p = std::make_unique<T>();
        return **p;
    };
}

struct Ours {
    Surface s;
    PaintEffects fx;
    platform::PicturePtr bitmap = effects::samples::bitmap16();
    platform::PicturePtr icon = effects::samples::icon16();
};

struct Peer {
    QtSurface surface;
    QPixmap masked = maskedPixmap(effects::samples::bitmap16());
    QPixmap iconPixmap = QPixmap::fromImage(effects::samples::icon16()->image());
    QIcon icon{masked};
};

void registerComparisons() {
    const auto ours = keptOne<Ours>();
    const auto peer = keptOne<Peer>();
    const auto unit = bench::Options{.unit = "CPU ms per picture drawn"};
    bench::compare("transparent_bitmap",
                   {{.name = "PaintTransparentStdPic",
                     .work =
                         [ours] {
                             Ours& o = ours();
                             o.fx.PaintTransparentStdPic(o.s.dc.get(), At, At, 16, 16, o.bitmap, 0, 0, effects::samples::BitmapMask, nullptr);
                             benchmark::DoNotOptimize(o.s.bitmap->image().constBits());
                         }},
                    // As the button draws: one PaintEffects per draw.
                    {.name = "PaintTransparentStdPic_new_instance",
                     .work =
                         [ours] {
                             Ours& o = ours();
                             PaintEffects fx;
                             fx.PaintTransparentStdPic(o.s.dc.get(), At, At, 16, 16, o.bitmap, 0, 0, effects::samples::BitmapMask, nullptr);
                             benchmark::DoNotOptimize(o.s.bitmap->image().constBits());
                         }},
                    {.name = "qt_drawPixmap_masked",
                     .work =
                         [peer] {
                             Peer& p = peer();
                             p.surface.painter.drawPixmap(At, At, p.masked);
                             benchmark::DoNotOptimize(p.surface.image.constBits());
                         }}},
                   unit,
                   {{"PaintTransparentStdPic", "qt_drawPixmap_masked"}, {"PaintTransparentStdPic_new_instance", "qt_drawPixmap_masked"}});
    bench::compare("transparent_icon",
                   {{.name = "PaintTransparentStdPic",
                     .work =
                         [ours] {
                             Ours& o = ours();
                             o.fx.PaintTransparentStdPic(o.s.dc.get(), At, At, 16, 16, o.icon, 0, 0, Sys::ButtonFace, nullptr);
                             benchmark::DoNotOptimize(o.s.bitmap->image().constBits());
                         }},
                    {.name = "qt_drawPixmap",
                     .work =
                         [peer] {
                             Peer& p = peer();
                             p.surface.painter.drawPixmap(At, At, p.iconPixmap);
                             benchmark::DoNotOptimize(p.surface.image.constBits());
                         }}},
                   unit);
    // Embossed as disabled, beside the disabled pixmap of a QIcon (which the icon caches once
    // made) and the style's disabled pixmap made afresh each time.
    bench::compare("disabled_bitmap",
                   {{.name = "PaintDisabledStdPic",
                     .work =
                         [ours] {
                             Ours& o = ours();
                             o.fx.PaintDisabledStdPic(o.s.dc.get(), At, At, 16, 16, o.bitmap, 0, 0, effects::samples::BitmapMask,
                                                      Sys::Highlight3D, Sys::ButtonShadow, nullptr);
                             benchmark::DoNotOptimize(o.s.bitmap->image().constBits());
                         }},
                    {.name = "qt_cached_disabled_QIcon",
                     .work =
                         [peer] {
                             Peer& p = peer();
                             p.surface.painter.drawPixmap(At, At, p.icon.pixmap(QSize(16, 16), QIcon::Disabled));
                             benchmark::DoNotOptimize(p.surface.image.constBits());
                         }},
                    {.name = "qt_style_disabled_pixmap_made_each_time",
                     .work =
                         [peer] {
                             Peer& p = peer();
                             QStyleOption opt;
                             const QPixmap disabled = QApplication::style()->generatedIconPixmap(QIcon::Disabled, p.masked, &opt);
                             p.surface.painter.drawPixmap(At, At, disabled);
                             benchmark::DoNotOptimize(p.surface.image.constBits());
                         }}},
                   unit,
                   {{"PaintDisabledStdPic", "qt_cached_disabled_QIcon"}, {"PaintDisabledStdPic", "qt_style_disabled_pixmap_made_each_time"}});
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::init(&argc, argv);
    registerComparisons();
    bench::runAll();
    benchmark::Shutdown();
    return 0;
}
