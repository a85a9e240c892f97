#include "platform/widgets/drop_down_list.h"

#include <QLineEdit>

namespace platform {

DropDownList::DropDownList(QWidget* parent) : ComboControl(parent) { setEditable(false); }

void DropDownList::setStyle(int s) {
    style_ = s;
    setEditable(s != StyleDropDownList);
    if (!editable()) return;
    // Qt's editable combo completes typing from the entries and, on Enter, makes the entry
    // that matches regardless of case current; here the user's text stays the user's.
    combo()->setCompleter(nullptr);
    combo()->setDuplicatesEnabled(true);
}

}  // namespace platform
