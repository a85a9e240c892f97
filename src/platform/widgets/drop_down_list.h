#pragma once
// The drop-down list: a non-editable list whose text is always one of its entries or a text
// written from code.
#include "platform/widgets/combo_control.h"

namespace platform {

class DropDownList : public ComboControl {
    Q_OBJECT
public:
    explicit DropDownList(QWidget* parent = nullptr);
};

}  // namespace platform
