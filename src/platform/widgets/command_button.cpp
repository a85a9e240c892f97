/*
 * Wraps a push button and shares the Default and Cancel roles with its form. While the button has
 * a form, the form knows who holds each role; default_ and cancel_ keep the wish until attached
 * hands it over. Each setter ends in formRolesChanged, which signals only differences from what
 * was last told.
 */
#include "platform/widgets/command_button.h"

#include "platform/host/form.h"

#include <QPointer>
#include <QPushButton>
#include <utility>

namespace platform {

CommandButton::CommandButton(QWidget* parent) : InnerControl(parent), button_(new QPushButton(this)) {
    // In a dialog Qt would otherwise let a focused button take over Enter by itself.
    button_->setAutoDefault(false);
    onInner(button_, &QPushButton::clicked, [this](bool) { emit Click(); });
    setInner(button_);
    setFocusProxy(button_);
    setFocusPolicy(Qt::StrongFocus);
}

void CommandButton::setCaption(const QString& c) {
    const auto was = Caption();
    const QPointer<CommandButton> self(this);
    caption_ = c;
    button_->setText(c);   // '&' marks the access key
    if (self && Caption() != was) emit captionChanged(Caption());
}

bool CommandButton::Default() const {
    if (Form* f = form()) return f->defaultControl() == this;
    return default_;
}

void CommandButton::setDefault(bool d) {
    default_ = d;
    button_->setDefault(d);
    if (Form* f = form()) {
        // Only the holder may clear the role; otherwise setting False here would take it from
        // another button.
        if (d) f->setDefaultControl(this);
        else if (f->defaultControl() == this) f->setDefaultControl(nullptr);
    }
    formRolesChanged();
}

bool CommandButton::Cancel() const {
    if (Form* f = form()) return f->cancelControl() == this;
    return cancel_;
}

void CommandButton::setCancel(bool c) {
    cancel_ = c;
    if (Form* f = form()) {
        if (c) f->setCancelControl(this);
        else if (f->cancelControl() == this) f->setCancelControl(nullptr);
    }
    formRolesChanged();
}

// Another button taking the form's role ends this one's.
void CommandButton::formRolesChanged() {
    const bool d = Default(), c = Cancel();
    // Both told values are updated before the first signal, because its handler may change the
    // roles again or destroy the button.
    const bool defaultChanged_ = std::exchange(defaultTold_, d) != d;
    const bool cancelChanged_ = std::exchange(cancelTold_, c) != c;
    const QPointer<CommandButton> self(this);
    if (defaultChanged_) emit defaultChanged(d);
    if (cancelChanged_ && self) emit cancelChanged(c);
}

// A button given Default or Cancel before it reached its form takes its role once listed.
void CommandButton::attached() {
    if (default_) setDefault(true);
    if (cancel_) setCancel(true);
}

void CommandButton::click() {
    // A disabled button stays silent for calls from code too.
    if (!isEnabled()) return;
    emit Click();
}

}  // namespace platform
