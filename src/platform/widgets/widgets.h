#pragma once
// The standard widget set a form places by class name.
namespace platform {

// Registers "TextBox", "Label", "ListBox", "ComboBox", "CheckBox", "OptionButton",
// "CommandButton", "Frame", "Line", "Image", "Panel3D", "DropDownList", "ClickLabel", "Check3D",
// "Option3D", "MaskEdit" and "DateEdit" with the class registry. Loading the library and making
// any widget do so; calling it again does nothing.
void registerWidgetClasses();

}  // namespace platform
