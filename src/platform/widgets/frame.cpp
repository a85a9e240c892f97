/*
 * Wraps a group box as the inner widget, passes caption and border on to it, and turns a left
 * button release inside the frame into Click.
 */
#include "platform/widgets/frame.h"

#include <QGroupBox>
#include <QMouseEvent>

namespace platform {

Frame::Frame(QWidget* parent) : InnerControl(parent), box_(new QGroupBox(this)) {
    // The box lets mouse events through to the frame, whose own mouseReleaseEvent then handles
    // them.
    box_->setAttribute(Qt::WA_TransparentForMouseEvents);
    setInner(box_);
    setAutoFillBackground(true);
}

void Frame::setCaption(const QString& c) {
    const auto was = Caption();
    const QPointer<Frame> self(this);
    caption_ = c;
    box_->setTitle(c);
    // self is null if the frame was destroyed during setTitle, and no member may be read then.
    if (self && Caption() != was) emit captionChanged(Caption());
}

void Frame::setBorderStyle(int b) {
    const auto was = BorderStyle();
    const QPointer<Frame> self(this);
    borderStyle_ = b;
    box_->setFlat(b == 0);
    if (self && BorderStyle() != was) emit borderStyleChanged(BorderStyle());
}

void Frame::mouseReleaseEvent(QMouseEvent* e) {
    InnerControl::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) {
        e->accept();   // Click may destroy this control: Qt must not pass the event on to its parent
        fromQt(this, [this] { emit Click(); });
    }
}

}  // namespace platform
