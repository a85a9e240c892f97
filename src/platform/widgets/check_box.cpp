/*
 * Wraps Qt's check box and radio button in controls that keep their own value and treat the Qt
 * widget as its display. A click lets Qt change the widget first; the handler then works out the
 * control's value and writes it back over Qt's state with signals blocked. Changes from code take
 * the same route through showValue() or take(). Option buttons clear their siblings themselves, by
 * searching the parent's children.
 */
#include "platform/widgets/check_box.h"

#include <QCheckBox>
#include <QPointer>
#include <QRadioButton>
#include <QSignalBlocker>

namespace platform {

namespace {

// BackColor fills the control; the box or circle itself stays white, as users expect it.
void whiteIndicator(QWidget* w) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, toQColor(SysColor::Window));
    w->setPalette(p);
}

}  // namespace

CheckBox::CheckBox(QWidget* parent) : InnerControl(parent), box_(new QCheckBox(this)) {
    box_->setTristate(true);
    // A user's click toggles between unchecked and checked; only code sets grayed.
    onInner(box_, &QCheckBox::clicked, [this](bool) {
        // With three states on, Qt's own click moves an unchecked box to partially checked. The
        // new value is therefore computed from value_, here 0 to 1, and showValue() replaces Qt's
        // result.
        value_ = value_ == Checked ? Unchecked : Checked;
        showValue(value_);
        const QPointer<CheckBox> self(this);
        emit valueChanged(value_);
        if (!self) return;
        markEdited();
        if (self) emit Click();
    });
    setInner(box_);
    setFocusProxy(box_);
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
}

void CheckBox::applyColors() {
    // The base class goes first, so that the indicator's Base colour is set last and stays.
    InnerControl::applyColors();
    whiteIndicator(box_);
}

void CheckBox::showValue(int v) {
    const QSignalBlocker block(box_);
    // The numbers do not match Qt's: Checked is 1 here but 2 in Qt, and Grayed is 2 here but 1 in
    // Qt, so the value is mapped and not cast.
    box_->setCheckState(v == Checked ? Qt::Checked : v == Grayed ? Qt::PartiallyChecked : Qt::Unchecked);
}

void CheckBox::setCaption(const QString& c) {
    const auto was = Caption();
    const QPointer<CheckBox> self(this);
    caption_ = c;
    box_->setText(c);
    if (self && Caption() != was) emit captionChanged(Caption());
}

void CheckBox::setValue(int v) {
    if (v == value_) return;
    value_ = v;
    showValue(v);
    const QPointer<CheckBox> self(this);
    emit valueChanged(v);
    if (self) emit Click();
}

void CheckBox::setAlignment(int a) {
    const auto was = Alignment();
    const QPointer<CheckBox> self(this);
    alignment_ = a;
    // Qt puts the box on the right in a right-to-left layout; values other than 1 keep it on the
    // left.
    box_->setLayoutDirection(a == 1 ? Qt::RightToLeft : Qt::LeftToRight);
    if (self && Alignment() != was) emit alignmentChanged(Alignment());
}

// A Boolean field reads true as checked; NULL shows unchecked. Showing a record is no click.
void CheckBox::setBoundValue(const QVariant& v) {
    int n = Unchecked;
    if (v.isValid() && !v.isNull()) n = v.typeId() == QMetaType::Bool ? (v.toBool() ? Checked : Unchecked) : v.toInt() != 0 ? Checked : Unchecked;
    // Overrides the line before, which reads 2 as Checked like any other number but 0.
    if (v.isValid() && !v.isNull() && v.typeId() != QMetaType::Bool && v.toInt() == Grayed) n = Grayed;
    const bool changed = n != value_;
    value_ = n;
    showValue(n);
    const QPointer<CheckBox> self(this);
    if (changed) emit valueChanged(n);
    if (self) setDataChanged(false);
}

// ---------------------------------------------------------------------------------------------

OptionButton::OptionButton(QWidget* parent) : InnerControl(parent), radio_(new QRadioButton(this)) {
    // The buttons sit in separate controls, so Qt's own exclusion cannot see them.
    radio_->setAutoExclusive(false);
    // With Qt's exclusion off, a click on a selected radio unchecks it; take(true) checks it
    // again. Its value has not changed, so only Click is raised.
    onInner(radio_, &QRadioButton::clicked, [this](bool) {
        const QPointer<OptionButton> self(this);
        take(true);
        if (self) emit Click();
    });
    setInner(radio_);
    setFocusProxy(radio_);
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
}

void OptionButton::applyColors() {
    InnerControl::applyColors();
    whiteIndicator(radio_);
}

void OptionButton::setCaption(const QString& c) {
    const auto was = Caption();
    const QPointer<OptionButton> self(this);
    caption_ = c;
    radio_->setText(c);
    if (self && Caption() != was) emit captionChanged(Caption());
}

// Selecting sets this button first, then clears each selected sibling, then reports its own
// change. With A selected, take(true) on B makes A send valueChanged(false) before B sends
// valueChanged(true), and B already reads true in A's handler. The nested take(false) returns
// early, so the recursion goes one level deep.
void OptionButton::take(bool v) {
    const bool changed = v != value_;
    value_ = v;
    {
        const QSignalBlocker block(radio_);
        radio_->setChecked(v);
    }
    if (!v || !parentWidget()) {
        if (changed) emit valueChanged(v);
        return;
    }
    // Gathered before any signal is sent, because a handler may alter the child list or destroy a
    // sibling.
    QList<QPointer<OptionButton>> others;
    for (QObject* o : parentWidget()->children()) {
        auto* other = qobject_cast<OptionButton*>(o);
        if (other && other != this && other->value_) others << other;
    }
    for (const QPointer<OptionButton>& other : others)
        if (other) other->take(false);
    if (changed) emit valueChanged(v);
}

// Clearing from code sends valueChanged but no Click, and selects no other button in its place.
void OptionButton::setValue(bool v) {
    if (v == value_) return;
    const QPointer<OptionButton> self(this);
    take(v);
    if (v && self) emit Click();
}

void OptionButton::setAlignment(int a) {
    const auto was = Alignment();
    const QPointer<OptionButton> self(this);
    alignment_ = a;
    radio_->setLayoutDirection(a == 1 ? Qt::RightToLeft : Qt::LeftToRight);
    if (self && Alignment() != was) emit alignmentChanged(Alignment());
}

}  // namespace platform
