#pragma once
// The pictures of the controls in Designer's widget box.
#include <QIcon>

namespace tavrion_designer {

enum class Icon {
    Form, Navigator, Button, Data, TextBox, Label, CheckBox, ComboBox, MaskEdit, DateEdit, Check3D, Option3D, DataGrid,
    ListBox, OptionButton, CommandButton, Frame, Line, Image, Panel3D, DropDownList, ClickLabel, Report,
};

QIcon designerIcon(Icon which);

}  // namespace tavrion_designer
