#pragma once
// Form files: a human-readable text format (TOML). A form file has one [form] table and one
// [[control]] table per control, in the form's order:
//
//   [form]
//   Name = "frmRubrica"
//   Caption = "Rubrica"
//   Width = 9000                      # twips
//   Height = 6000
//
//   [[control]]
//   Class = "TextBox"                 # the registered class name
//   Name = "txtNome"
//   Index = 0                         # only for an element of a control array
//   Container = "Frame1"              # a control listed earlier; the form when omitted
//   Left = 120                        # twips, as are Top, Width and Height
//   BackColor = "&H00C0FFFF&"         # colours as &H...& or as integers
//   Font = { Name = "DejaVu Sans", Size = 8.25, Bold = true }
//   Picture = { File = "pics/first.bmp" }   # relative to the form file; { Empty = true } is
//                                           # the empty picture; no key at all is none
//
// A library control (one restored through a property bag) gets every key that is not one of
// the container's own (Class, Name, Index, Container, Left, Top, Width, Height, Visible,
// ToolTipText, TabIndex, TabStop, Tag) in its bag; other controls get them as properties by name.
// A key the control's class does not have is refused for the container's own controls; for a
// library control, which reads from its bag only what it knows, it is left out with a warning.
// A bad file fails as a whole with "file:line: what is wrong"; nothing is half loaded. That
// includes a file that is not UTF-8, and geometry beyond units::MaxSize / MaxCoordinate.
#include "platform/host/error.h"

#include <QString>
#include <memory>

namespace platform {

class Form;

struct FormLoadOptions {
    bool userMode = true;     // false: design time
    // A key that a control does not have is left out, and the form keeps a warning of it,
    // "file:line: what" (Form::warnings()), which it tells as it opens; strict: the file is
    // refused with it, as for any other mistake.
    bool strict = false;
};

std::unique_ptr<Form> loadForm(const QString& path, const FormLoadOptions& options = {});
// The bytes of a form file: UTF-8, with at most one byte-order mark.
std::unique_ptr<Form> loadFormFromBytes(const QByteArray& bytes, const QString& fileName, const QString& baseDir,
                                        const FormLoadOptions& options = {});
std::unique_ptr<Form> loadFormFromText(const QString& text, const QString& fileName, const QString& baseDir,
                                       const FormLoadOptions& options = {});
// Writes the form and every control's bag; pictures are written relative to the file's folder.
void saveForm(Form& form, const QString& path);
QString saveFormToText(Form& form, const QString& baseDir);

// The keys the container keeps itself for a library control.
bool isExtenderKey(const QString& key);

}  // namespace platform
