#pragma once
// The controls in Qt Designer's hands: what its property editor and task menus make of them,
// and the few things a control does differently while Designer edits it.
class QWidget;
class QDesignerFormEditorInterface;

namespace tavrion_designer {

// Fits a control made at design time for Designer: a line takes the mouse, so that a click
// selects it, and its end points follow where Designer moves or stretches it.
void adaptForDesigner(QWidget* w);

// Tells Designer of the controls' property sheets (property_sheet.h) and of the navigator's
// task menu (task_menu.h); once for each form editor, whichever plugin asks first.
void registerExtensions(QDesignerFormEditorInterface* core);

}  // namespace tavrion_designer
