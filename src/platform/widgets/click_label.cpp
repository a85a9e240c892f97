#include "platform/widgets/click_label.h"

#include "platform/widgets/label.h"

#include <QEnterEvent>
#include <QKeyEvent>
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
    // Tab reaches it; a click raises Click without taking the focus from where the user types.
    setFocusPolicy(Qt::TabFocus);
}

void ClickLabel::setCaption(const QString& c) {
    const auto was = Caption();
    const QPointer<ClickLabel> self(this);
    caption_ = c;
    label_->setText(displayText(c));
    setAccessibleName(displayText(c).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    if (self && Caption() != was) emit captionChanged(Caption());
}

void ClickLabel::setAlignment(int a) {
    const auto was = Alignment();
    const QPointer<ClickLabel> self(this);
    alignment_ = a;
    label_->setAlignment(horizontalAlignment(a) | Qt::AlignVCenter);
    if (self && Alignment() != was) emit alignmentChanged(Alignment());
}

// The hover look underlines the caption of the inner label only, so Font keeps what was set.
void ClickLabel::setHovered(bool h) {
    hovered_ = h && isEnabled();
    showUnderline();
}

void ClickLabel::showUnderline() {
    QFont f = font();
    f.setUnderline(hovered_ || hasFocus() || font().underline());
    label_->setFont(f);
}

// Space and Enter click it; Enter is claimed before the form gives it to its default button.
static bool clicksLabel(const QKeyEvent* k) {
    return !(k->modifiers() & ~Qt::KeypadModifier) &&
           (k->key() == Qt::Key_Space || k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter);
}

bool ClickLabel::event(QEvent* e) {
    if (e->type() == QEvent::ShortcutOverride && clicksLabel(static_cast<QKeyEvent*>(e))) {
        e->accept();
        return true;
    }
    return InnerControl::event(e);
}

void ClickLabel::keyPressEvent(QKeyEvent* e) {
    if (!clicksLabel(e)) return InnerControl::keyPressEvent(e);
    e->accept();   // Click may destroy this control
    if (!e->isAutoRepeat()) fromQt(this, [this] { emit Click(); });
}

void ClickLabel::focusInEvent(QFocusEvent* e) {
    InnerControl::focusInEvent(e);
    showUnderline();
}

void ClickLabel::focusOutEvent(QFocusEvent* e) {
    InnerControl::focusOutEvent(e);
    showUnderline();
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
        fromQt(this, [this] { emit Click(); });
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
