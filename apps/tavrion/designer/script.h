#pragma once
// `tavrion design FORM --commands FILE [--save OUT]`: the designer's commands, one a line,
// run without a person:
//
//   select NAME...            the controls named (an element as NAME(INDEX)); the first is the
//                             primary one; no name selects the form
//   place CLASS X Y W H       a new control, in twips (W and H 0: its class's size), inside the
//                             selected frame or panel or on the form; it becomes the selection
//   set PROPERTY VALUE        the rest of the line, as typed into the property grid, on the
//                             whole selection (a font by its parts: Font.Name, Font.Size, ...)
//   copy, cut, paste [--array|--rename], duplicate, delete
//   align left|right|top|bottom|centre|middle, same-width, same-height, same-size,
//   space-across, space-down, centre-horizontally, centre-vertically, front, back
//   tab-order NAME...         those controls first in the tab order, in that order
//   lock NAME..., unlock NAME...
//   undo, redo
//   save                      what the form holds now is what the end writes
//
// Blank lines and lines starting with # are passed over. A command that cannot be done is
// told as FILE:LINE: what is wrong, on standard error; then nothing is written and the exit
// status is 1. Otherwise, at the end, the state of the last save is written to FORM, or the
// final state to OUT when --save is given (FORM is then never touched).
#include <QString>

namespace designer {

class DesignerWindow;

// Runs the command file on the designer's form; the exit status.
int runCommands(DesignerWindow& window, const QString& commandFile, const QString& saveTo);

}  // namespace designer
