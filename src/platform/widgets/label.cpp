#include "platform/widgets/label.h"

#include "platform/host/units.h"

#include <QLabel>
#include <QMouseEvent>

namespace platform {

QString displayText(const QString& caption) {
    QString s = caption;
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

Label::Label(QWidget* parent) : InnerControl(parent), label_(new QLabel(this)) {
    label_->setTextFormat(Qt::PlainText);
    label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    setInner(label_);
    setBackStyle(1);
}

void Label::setCaption(const QString& c) {
    caption_ = c;
    label_->setText(displayText(c));
    fit();
}

void Label::setBoundValue(const QVariant& v) {
    setCaption(v.isValid() && !v.isNull() ? v.toString() : QString());
    setDataChanged(false);
}

void Label::setAutoSize(bool a) {
    autoSize_ = a;
    fit();
}

void Label::setAlignment(int a) {
    alignment_ = a;
    label_->setAlignment(horizontalAlignment(a) | Qt::AlignTop);
}

void Label::setBackStyle(int b) {
    backStyle_ = b;
    setAutoFillBackground(b != 0);
    label_->setAutoFillBackground(false);
    update();
}

void Label::setWordWrap(bool w) {
    wordWrap_ = w;
    label_->setWordWrap(w);
    fit();
}

void Label::setBorderStyle(int b) {
    borderStyle_ = b;
    label_->setFrameStyle(b != 0 ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
    fit();
}

void Label::setWidth(int twips) {
    InnerControl::setWidth(twips);
    if (autoSize_ && wordWrap_) fit();
}

// An auto-sized label takes the size of its text; with word wrap it keeps its width and grows
// or shrinks in height.
void Label::fit() {
    if (!autoSize_ || fitting_) return;
    fitting_ = true;
    if (wordWrap_) {
        const int h = label_->heightForWidth(width());
        resize(width(), h > 0 ? h : label_->sizeHint().height());
    } else {
        const QSize hint = label_->sizeHint();
        resize(caption_.isEmpty() ? label_->frameWidth() * 2 : hint.width(), hint.height());
    }
    fitting_ = false;
}

void Label::mouseReleaseEvent(QMouseEvent* e) {
    InnerControl::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) {
        e->accept();   // Click may destroy this control: Qt must not pass the event on to its parent
        emit Click();
    }
}

void Label::mouseDoubleClickEvent(QMouseEvent* e) {
    InnerControl::mouseDoubleClickEvent(e);
    if (e->button() == Qt::LeftButton) {
        e->accept();
        emit DblClick();
    }
}

}  // namespace platform
