#include "platform/widgets/click_label.h"

#include "platform/widgets/label.h"

#include <QEnterEvent>
#include <QLabel>
#include <QMouseEvent>

namespace platform {

ClickLabel::ClickLabel(QWidget* parent) : InnerControl(parent), label_(new QLabel(this)) {
    label_->setTextFormat(Qt::PlainText);
    label_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    setInner(label_);
    setAutoFillBackground(true);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
}

void ClickLabel::setCaption(const QString& c) {
    caption_ = c;
    label_->setText(displayText(c));
}

void ClickLabel::setAlignment(int a) {
    alignment_ = a;
    label_->setAlignment(horizontalAlignment(a) | Qt::AlignVCenter);
}

// The hover look underlines the caption of the inner label only, so Font keeps what was set.
void ClickLabel::setHovered(bool h) {
    hovered_ = h && isEnabled();
    QFont f = font();
    f.setUnderline(hovered_ || font().underline());
    label_->setFont(f);
}

void ClickLabel::mousePressEvent(QMouseEvent* e) {
    InnerControl::mousePressEvent(e);
    if (e->button() == Qt::LeftButton) pressed_ = true;
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* e) {
    InnerControl::mouseReleaseEvent(e);
    const bool click = pressed_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    pressed_ = false;
    if (click) {
        e->accept();   // Click may destroy this control: Qt must not pass the event on to its parent
        emit Click();
    }
}

void ClickLabel::enterEvent(QEnterEvent* e) {
    InnerControl::enterEvent(e);
    setHovered(true);
}

void ClickLabel::leaveEvent(QEvent* e) {
    InnerControl::leaveEvent(e);
    setHovered(false);
}

void ClickLabel::changeEvent(QEvent* e) {
    InnerControl::changeEvent(e);
    if (e->type() == QEvent::EnabledChange && !isEnabled()) setHovered(false);
}

}  // namespace platform
