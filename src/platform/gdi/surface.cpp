/*
 * Keeps an off-screen colour bitmap selected into a memory context and turns the shape calls into
 * clipped rectangle fills of its pixels. Drawing and reading first bring the image to the owner's
 * size, so a missed resize event does no harm. A size change swaps the pixels inside the same
 * bitmap, so the image address given to the owner and the context's selection both stay good.
 * Colours are stored as set and translated only when pixels are written.
 */
#include "platform/gdi/surface.h"

#include "platform/host/units.h"
#include "platform/host/user_control.h"

#include <QEvent>
#include <QGuiApplication>
#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace platform::gdi {

// The owner's colours and font must be read before init, which copies them into the context and
// clears with them. The image is handed over last because init creates the bitmap.
Surface::Surface(UserControl* owner) : owner_(owner) {
    if (owner) {
        foreColor_ = owner->ForeColor();
        backColor_ = owner->BackColor();
        font_ = owner->Font();
    }
    init(owner ? owner->width() : 0, owner ? owner->height() : 0);
    if (owner) {
        owner->installEventFilter(this);
        owner->setRetainedImage(&bitmap_->image());
    }
}

Surface::Surface(int width, int height) {
    font_ = QGuiApplication::font();
    init(width, height);
}

// The owner holds a bare pointer to the image, so it is cleared here before the bitmap member
// goes. If the control died first, the QPointer reads null and nothing is left to undo.
Surface::~Surface() {
    if (owner_) {
        owner_->removeEventFilter(this);
        owner_->setRetainedImage(nullptr);
    }
}

void Surface::init(int width, int height) {
    bitmap_ = createCompatibleBitmap(nullptr, std::max(0, width), std::max(0, height));
    dc_ = createCompatibleDC(nullptr);
    selectBitmap(dc_.get(), bitmap_.get());
    setTextColor(dc_.get(), foreColor_);
    setBkColor(dc_.get(), backColor_);
    setBkMode(dc_.get(), TRANSPARENT);
    gdi::setFont(dc_.get(), font_);
    // A new bitmap starts black; this gives it the back colour.
    Cls();
}

bool Surface::eventFilter(QObject* watched, QEvent* event) {
    // The widget already has its new size when this event arrives. Returning false lets the
    // control handle the event as well.
    if (watched == owner_.data() && event->type() == QEvent::Resize) resize(owner_->width(), owner_->height());
    return false;
}

void Surface::resize(int width, int height) { resizeImage(width, height); }

// Const so that readers such as pixel can call it: only the bitmap behind the pointer changes, not
// a member of the surface.
void Surface::syncSize() const {
    if (owner_) resizeImage(owner_->width(), owner_->height());
}

HDC Surface::hDC() const {
    syncSize();
    return dc_.get();
}

HBITMAP Surface::Image() const {
    syncSize();
    return bitmap_.get();
}

const QImage& Surface::image() const {
    syncSize();
    return bitmap_->image();
}

OleColor Surface::pixel(int x, int y) const {
    syncSize();
    return bitmap_->pixel(x, y);
}

// Going from 100 x 50 to 80 x 60 copies 80 pixels of each of the 50 old rows and leaves the 10 new
// rows in the back colour. An unchanged size returns early, which keeps the check cheap enough for
// every drawing call.
void Surface::resizeImage(int width, int height) const {
    width = std::max(0, width);
    height = std::max(0, height);
    const QImage& old = bitmap_->image();
    if (old.width() == width && old.height() == height) return;
    QImage next;
    // A surface too large to hold (or to allocate) becomes empty: it draws nothing, and the
    // control shows its back colour.
    if (width > 0 && height > 0 && fitsInBitmap(width, height)) next = QImage(width, height, QImage::Format_RGB32);
    if (!next.isNull()) {
        // Fill first, then copy the old pixels over it, so just the newly exposed area keeps the
        // back colour.
        next.fill(toQRgb(translateColor(backColor_)));
        const int w = std::min(width, old.width()), h = std::min(height, old.height());
        for (int y = 0; y < h; ++y)
            std::memcpy(next.scanLine(y), old.constScanLine(y), std::size_t(w) * sizeof(QRgb));
    }
    // Must come after the copy, since old refers to the very image that is replaced here.
    bitmap_->assign(std::move(next));
}

// All shapes end here, so clipping is done once: on a 10 x 10 image, columns -3 to 5 become 0 to
// 5, exclusive, and an area wholly outside returns before any row is touched.
void Surface::fill(int left, int top, int right, int bottom, OleColor colour) {
    syncSize();
    QImage& img = bitmap_->image();
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, img.width());
    bottom = std::min(bottom, img.height());
    if (left >= right || top >= bottom) return;
    const QRgb q = toQRgb(translateColor(colour));
    for (int y = top; y < bottom; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        std::fill(line + left, line + right, q);
    }
}

void Surface::Cls() {
    // Needed although fill syncs too: the width and height passed to it are read before it runs.
    syncSize();
    fill(0, 0, bitmap_->width(), bitmap_->height(), backColor_);
}

void Surface::Line(int x1, int y1, int x2, int y2) { Line(x1, y1, x2, y2, foreColor_); }

void Surface::Line(int x1, int y1, int x2, int y2, OleColor colour) {
    // Straight lines as one block (also keeps far-off end points cheap).
    const int w = drawWidth_;
    // From x 2 to 6 this fills 2..5; from 6 to 2 it fills 3..6. The + 1 on both ends keeps the
    // start pixel and leaves out the end. Equal points draw nothing.
    if (y1 == y2) {
        if (x1 < x2) fill(x1, y1, x2, y1 + w, colour);
        else if (x1 > x2) fill(x2 + 1, y1, x1 + 1, y1 + w, colour);
        return;
    }
    if (x1 == x2) {
        if (y1 < y2) fill(x1, y1, x1 + w, y2, colour);
        else fill(x1, y2 + 1, x1 + w, y1 + 1, colour);
        return;
    }
    // Bresenham from the first point; the end point itself is not drawn.
    const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    const int stepX = x1 < x2 ? 1 : -1, stepY = y1 < y2 ? 1 : -1;
    // The pen widens across the longer axis, so a mostly horizontal line is w pixels tall at each
    // step.
    const bool xMajor = dx >= dy;
    int x = x1, y = y1, err = dx - dy;
    while (x != x2 || y != y2) {
        if (xMajor)
            fill(x, y, x + 1, y + w, colour);
        else
            fill(x, y, x + w, y + 1, colour);
        // Both tests use the error from before either step. From (0, 0) to (4, 2) the error starts
        // at 2 and the pixels are (0, 0), (1, 0), (2, 1) and (3, 1).
        const int e2 = 2 * err;
        if (e2 > -dy) {
            err -= dy;
            x += stepX;
        }
        if (e2 < dx) {
            err += dx;
            y += stepY;
        }
    }
}

void Surface::Box(int x1, int y1, int x2, int y2) { Box(x1, y1, x2, y2, foreColor_); }

void Surface::Box(int x1, int y1, int x2, int y2, OleColor colour) {
    // The + 1 makes the included corner an exclusive bound for fill, so equal corners still give
    // one pixel.
    const int l = std::min(x1, x2), r = std::max(x1, x2) + 1;
    const int t = std::min(y1, y2), b = std::max(y1, y2) + 1;
    const int w = drawWidth_;
    // The clamps stop a wide pen at the opposite edge: corners 0 and 2 with width 5 fill just the
    // 3 x 3 box.
    fill(l, t, r, std::min(t + w, b), colour);       // top
    fill(l, std::max(b - w, t), r, b, colour);       // bottom
    fill(l, t, std::min(l + w, r), b, colour);       // left
    fill(std::max(r - w, l), t, r, b, colour);       // right
}

void Surface::FilledBox(int x1, int y1, int x2, int y2) { FilledBox(x1, y1, x2, y2, foreColor_); }

void Surface::FilledBox(int x1, int y1, int x2, int y2, OleColor colour) {
    fill(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) + 1, std::max(y1, y2) + 1, colour);
}

void Surface::PSet(int x, int y) { PSet(x, y, foreColor_); }

void Surface::PSet(int x, int y, OleColor colour) { fill(x, y, x + drawWidth_, y + drawWidth_, colour); }

void Surface::setDrawWidth(int w) { drawWidth_ = std::max(1, w); }

void Surface::setForeColor(OleColor c) {
    foreColor_ = c;
    setTextColor(dc_.get(), c);
}

// Pixels already drawn stay; the new colour shows from the next Cls or in areas a resize adds.
void Surface::setBackColor(OleColor c) {
    backColor_ = c;
    setBkColor(dc_.get(), c);
}

void Surface::setFont(const QFont& f) {
    font_ = f;
    gdi::setFont(dc_.get(), f);
}

// The control's own setting, as the drawing reads it; a disabled container does not change it.
bool Surface::Enabled() const { return owner_ ? !owner_->testAttribute(Qt::WA_ForceDisabled) : enabled_; }

// Enabled reads this value only while there is no owner.
void Surface::setEnabled(bool e) { enabled_ = e; }

double Surface::ScaleWidth() const {
    syncSize();
    return bitmap_->width();
}
double Surface::ScaleHeight() const {
    syncSize();
    return bitmap_->height();
}
double Surface::ScaleX(double himetric) const { return units::himetricToPixelsF(himetric); }
double Surface::ScaleY(double himetric) const { return units::himetricToPixelsF(himetric); }

QWidget* Surface::hWnd() const { return owner_.data(); }

// Syncs first so that the owner is given an image of its current size.
void Surface::Refresh() {
    syncSize();
    if (owner_) owner_->setRetainedImage(&bitmap_->image());
}

}  // namespace platform::gdi
