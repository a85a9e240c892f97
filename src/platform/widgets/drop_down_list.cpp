#include "platform/widgets/drop_down_list.h"

#include <QLineEdit>
#include <QPointer>

namespace platform {

DropDownList::DropDownList(QWidget* parent) : ComboControl(parent) { setEditable(false); }

void DropDownList::setStyle(int s) {
    const bool changed = s != style_;
    style_ = s;
    const QPointer<DropDownList> self(this);
    setEditable(s != StyleDropDownList);
    if (!self) return;
    if (editable()) {
        // Qt's editable combo completes typing from the entries and, on Enter, makes the entry
        // that matches regardless of case current; here the user's text stays the user's.
        combo()->setCompleter(nullptr);
        combo()->setDuplicatesEnabled(true);
    }
    if (changed) emit styleChanged(s);
}

}  // namespace platform
