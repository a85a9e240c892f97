/*
 * Adds a style, locking and field binding to ComboControl, mostly by forwarding to the inner
 * combo.
 */
#include "platform/widgets/combo_box.h"

#include <QPointer>

namespace platform {

ComboBox::ComboBox(QWidget* parent) : ComboControl(parent) { setEditable(true); }

void ComboBox::setStyle(int s) {
    style_ = s;
    setEditable(s != DropDownList);
}

bool ComboBox::Locked() const { return combo()->locked(); }

void ComboBox::setLocked(bool l) { combo()->setLocked(l); }

void ComboBox::setBoundValue(const QVariant& v) {
    // setText may raise Change or Click, whose handler can destroy this control.
    const QPointer<ComboBox> self(this);
    setText(v.isValid() && !v.isNull() ? v.toString() : QString());
    if (self) setDataChanged(false);
}

}  // namespace platform
