#pragma once
// The standard widget set a form places by class name.
namespace platform {

// Registers "TextBox", "Label", "ListBox", "ComboBox", "CheckBox", "OptionButton",
// "CommandButton", "Frame", "Line", "Image", "Panel3D", "DropDownList", "ClickLabel", "Check3D",
// "Option3D", "MaskEdit" and "DateEdit" with the class registry. Safe to call more than once.
void registerWidgetClasses();

}  // namespace platform
