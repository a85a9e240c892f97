/*
 * Builds the bindable combo box on the shared combo control: setters pass the value on and
 * announce a property only if it really changed.
 */
#include "platform/widgets/combo_box.h"

#include <QPointer>

namespace platform {

ComboBox::ComboBox(QWidget* parent) : ComboControl(parent) { setEditable(true); }

void ComboBox::setStyle(int s) {
    const auto was = Style();
    const QPointer<ComboBox> self(this);
    style_ = s;
    setEditable(s != DropDownList);
    if (self && Style() != was) emit styleChanged(Style());
}

bool ComboBox::Locked() const { return combo()->locked(); }

void ComboBox::setLocked(bool l) {
    const auto was = Locked();
    const QPointer<ComboBox> self(this);
    combo()->setLocked(l);
    if (self && Locked() != was) emit lockedChanged(Locked());
}

void ComboBox::setBoundValue(const QVariant& v) {
    const QPointer<ComboBox> self(this);
    setText(v.isValid() && !v.isNull() ? v.toString() : QString());
    // Loading a field is no edit, so the mark goes after the text is set, unless a handler
    // destroyed the box.
    if (self) setDataChanged(false);
}

}  // namespace platform
