#include "button/ax_button.h"

#include "button/hover_timer.h"

namespace button {

// Interim surface until the raster layer's retained surface is available.
namespace { QImage g_dummy; }

void axButton::initSurface() {}
void axButton::clearSurface() {}
void axButton::showRetained() { update(); }
const QImage& axButton::image() const { return g_dummy; }

void axButton::DrawButton() {
    ++drawCount_;
    drawnOnce_ = true;
}

}  // namespace button
