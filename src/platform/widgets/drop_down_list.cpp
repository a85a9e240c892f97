#include "platform/widgets/drop_down_list.h"

namespace platform {

DropDownList::DropDownList(QWidget* parent) : ComboControl(parent) { setEditable(false); }

}  // namespace platform
