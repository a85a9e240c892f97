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
//   [designer]                        # what only a designer reads (its locked controls); the
//   Locked = ["txtNome"]              # run time passes over it
//
// A library control (one restored through a property bag) gets every key that is not one of
// the container's own (Class, Name, Index, Container, Left, Top, Width, Height, Visible,
// ToolTipText, TabIndex, TabStop, Tag) in its bag; other controls get them as properties by name.
// A key the control's class does not have is refused for the container's own controls; for a
// library control, which reads from its bag only what it knows, it is left out with a warning.
// A bad file fails as a whole with "file:line: what is wrong"; nothing is half loaded. That
// includes a file that is not UTF-8, and geometry beyond units::MaxSize / MaxCoordinate.
#include "platform/host/error.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

namespace platform {

class Control;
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
// What a form file said when it was read: its text, and what the writer made of the form at
// that moment. A save given it writes that text back changed only where the form has changed
// since: comments, the order and spelling of keys and the blank lines stay, and an unchanged
// form gives back the very same bytes.
class FormFileOrigin {
public:
    // Takes the text the form was just loaded from (before anything changed it), with the
    // folder its relative paths resolve against. The controls are matched to their tables by
    // the lines the loader recorded. Throws Error for a text that does not parse.
    static std::shared_ptr<const FormFileOrigin> capture(Form& form, const QString& text, const QString& baseDir);
    ~FormFileOrigin();

    // A value of the file's [designer] table (what only a designer reads, such as the locked
    // controls): a text, a whole number, a Boolean, or a list of texts; invalid when absent.
    QVariant designerValue(const QString& key) const;

    struct Data;
    const Data& data() const { return *d_; }

private:
    FormFileOrigin();
    std::unique_ptr<Data> d_;
};

struct FormSaveOptions {
    // The text the form came from; none writes every table afresh.
    std::shared_ptr<const FormFileOrigin> origin;
    // The [designer] table, key and value in the file's syntax (designerListText); the run
    // time never reads it. An empty list writes no table.
    QList<QPair<QString, QString>> designerKeys;
    // A value to write in place of what a control holds (a test run's copy of a database).
    std::function<std::optional<QVariant>(const QObject* target, const QString& key)> replace;
    // Only these controls, after the form's own table: a part of a form, as a clipboard holds
    // it. One whose container is not among them is written without a Container.
    QList<const Control*> only;
    // Pictures by their full paths, for a text that is read in another folder.
    bool absolutePaths = false;
};

// Writes the form and every control's bag; pictures are written relative to the file's folder.
// What a control has by default, or takes from its container (the form's font, a caption that
// is its name, the size of its class), is not written. The file is replaced only when all of it
// was written: on a full disk, a failed flush or rename the file stays as it was and Error says
// why.
void saveForm(Form& form, const QString& path, const FormSaveOptions& options = {});
QString saveFormToText(Form& form, const QString& baseDir, const FormSaveOptions& options = {});
// A list of texts as a form file writes it: ["txtNome", "Command1(2)"].
QString designerListText(const QStringList& items);

// The keys the container keeps itself for a library control.
bool isExtenderKey(const QString& key);

}  // namespace platform
