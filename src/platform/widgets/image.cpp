/*
 * Paints a picture straight onto the control, without an inner widget. Each property setter stores
 * its value, lets fit() adjust the size, asks for a repaint and then signals if the value differs.
 * Sizing and painting must agree on the border's thickness.
 */
#include "platform/widgets/image.h"

#include "platform/host/qt_boundary.h"

#include "platform/widgets/widgets.h"

#include <QMouseEvent>
#include <QPainter>

namespace platform {

Image::Image(QWidget* parent) : Control(parent) {
    registerWidgetClasses();
    setAutoFillBackground(false);
}

void Image::setPicture(const PicturePtr& p) {
    const auto was = Picture();
    const QPointer<Image> self(this);
    picture_ = p;
    fit();
    update();
    if (self && Picture() != was) emit pictureChanged(Picture());
}

void Image::setStretch(bool s) {
    const auto was = Stretch();
    const QPointer<Image> self(this);
    stretch_ = s;
    fit();
    update();
    if (self && Stretch() != was) emit stretchChanged(Stretch());
}

void Image::setBorderStyle(int b) {
    const auto was = BorderStyle();
    const QPointer<Image> self(this);
    borderStyle_ = b;
    fit();
    update();
    if (self && BorderStyle() != was) emit borderStyleChanged(BorderStyle());
}

// Without Stretch the control takes the size of its picture.
void Image::fit() {
    // Turning Stretch on or clearing the picture leaves the control at its present size.
    if (stretch_ || !picture_ || picture_->image().isNull()) return;
    // One pixel per side: a bordered 32 by 32 picture makes the control 34 by 34, and paintEvent's
    // inset of 1 gives 32 by 32 back.
    const int frame = borderStyle_ != 0 ? 2 : 0;
    resize(picture_->pixelWidth() + frame, picture_->pixelHeight() + frame);
    notifyGeometry();
}

void Image::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QRect area = rect();
    if (borderStyle_ != 0) {
        p.setPen(Qt::black);
        // A one-pixel outline extends one pixel past the rectangle's width and height, so without
        // the -1 its right and bottom edges would be clipped.
        p.drawRect(area.adjusted(0, 0, -1, -1));
        area.adjust(1, 1, -1, -1);
    }
    if (!picture_ || picture_->image().isNull()) return;
    const QImage& img = picture_->image();
    if (stretch_) {
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        p.drawImage(area, img);
    } else {
        p.drawImage(area.topLeft(), img);
    }
}

void Image::mouseReleaseEvent(QMouseEvent* e) {
    Control::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) {
        e->accept();   // Click may destroy this control: Qt must not pass the event on to its parent
        fromQt(this, [this] { emit Click(); });
    }
}

}  // namespace platform
