/*
 * Runs a text file of designer commands against an open form and writes the result only if every
 * command succeeded. The run function swaps in a message box service that records prompts, then
 * hands each line to one Runner, which checks the arguments and calls the FormDesigner. A failure
 * arrives as a Failed, as a platform::Error or as a recorded box, and the first one ends the run
 * before anything is written. Selection, undo stack and the last saved text carry over from line
 * to line, so the order of commands matters.
 */
#include "apps/tavrion/designer/script.h"

#include "apps/tavrion/designer/designer_window.h"
#include "apps/tavrion/designer/form_designer.h"

#include "platform/host/class_registry.h"
#include "platform/host/nearest_name.h"
#include "platform/host/control.h"
#include "platform/host/error.h"
#include "platform/host/form.h"
#include "platform/host/form_file.h"
#include "platform/host/services.h"
#include "platform/host/whole_file.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QRegularExpression>
#include <QUndoStack>
#include <cstdio>
#include <memory>

namespace designer {

namespace {

// The boxes a command shows are its failures: told, never waited on.
class Boxes : public platform::MessageBoxService {
public:
    // Answers at once, so a command that raises a box cannot block the run. The low four bits of
    // the flags hold the button set and the icon sits above them: Yes/No with a question icon is 4
    // + 32 = 36, and 36 & 0x0F = 4, which answers No.
    int show(const QString& prompt, int flags, const QString&, QWidget*) override {
        shown << prompt;
        // The answer of a box closed without a button.
        switch (flags & 0x0F) {
            case platform::vbYesNo: return platform::vbNo;
            case platform::vbOKOnly: return platform::vbOK;
            default: return platform::vbCancel;
        }
    }
    // The prompts of the current command only: the command loop empties it before each command and
    // takes anything in it afterwards as a failure.
    QStringList shown;
};

// Thrown to abandon one command. An empty text means that a box has already given the reason, and
// the loop then reports the box's words instead.
struct Failed {
    QString what;
};

// Being noreturn, it lets callers use a pointer straight after the check that calls it.
[[noreturn]] void fail(const QString& what) { throw Failed{what}; }

// The first word, and the rest of the line after the blanks that follow it.
QPair<QString, QString> split(const QString& line) {
    // Only the first run of blanks is dropped: "set Caption Save  it" gives "set" and "Caption
    // Save  it", with the two inner blanks kept. That is why a value can hold spaces. A line of
    // one word gives an empty rest.
    const qsizetype space = line.indexOf(QRegularExpression(QStringLiteral("\\s")));
    if (space < 0) return {line, QString()};
    qsizetype rest = space;
    while (rest < line.size() && line[rest].isSpace()) ++rest;
    return {line.left(space), line.mid(rest)};
}

// For commands whose arguments are plain words: repeated blanks make no empty entries, and an
// empty text gives an empty list, which the argument checks rely on.
QStringList words(const QString& text) { return text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts); }

// Holds the state that lasts over the whole command file. It keeps references to the window and
// its designer, so both must outlive it, and designer() must not be null.
class Runner {
public:
    Runner(DesignerWindow& w, const QString& saveTo) : window_(w), d_(*w.designer()), saveTo_(saveTo) {}

    // Carries out one command. The names match exactly, in lower case. Failures leave by
    // exception, so returning normally means only that nothing was thrown; the caller must still
    // look at the recorded boxes.
    void run(const QString& command, const QString& rest) {
        const QStringList args = words(rest);
        // Refuses stray words, so that "undo 3" is an error and not a single undo.
        auto none = [&] {
            if (!args.isEmpty()) fail(QCoreApplication::translate("designer::Script", "%1 takes nothing after it").arg(command));
        };
        // Makes an empty selection an error here, before the designer is called.
        auto needSelection = [&] {
            if (d_.selection().isEmpty()) fail(QCoreApplication::translate("designer::Script", "%1: nothing is selected").arg(command));
        };
        if (command == QLatin1String("select")) {
            // The names are all looked up before the selection changes, so one unknown name leaves
            // the old selection as it was. The order typed is kept.
            QList<Control*> chosen;
            for (const QString& n : args) chosen << control(n);
            d_.select(chosen);
        } else if (command == QLatin1String("place")) {
            place(args);
        } else if (command == QLatin1String("set")) {
            set(rest);
        } else if (command == QLatin1String("copy")) {
            none();
            needSelection();
            d_.copy();
        } else if (command == QLatin1String("cut")) {
            none();
            needSelection();
            d_.cut();
        } else if (command == QLatin1String("paste")) {
            // Without an option the designer is left to ask, and any box it shows is answered by
            // Boxes. The options settle a taken name beforehand.
            FormDesigner::NameTaken answer = FormDesigner::NameTaken::Ask;
            if (args == QStringList{QStringLiteral("--array")}) answer = FormDesigner::NameTaken::Array;
            else if (args == QStringList{QStringLiteral("--rename")}) answer = FormDesigner::NameTaken::Rename;
            else if (!args.isEmpty()) fail(QCoreApplication::translate("designer::Script", "paste takes --array or --rename"));
            if (!d_.paste(answer))
                fail(QCoreApplication::translate(
                    "designer::Script",
                    "a pasted control's name is taken: paste --array makes a control array of them, paste --rename gives it a new name"));
        } else if (command == QLatin1String("duplicate")) {
            none();
            needSelection();
            d_.duplicate();
        } else if (command == QLatin1String("delete")) {
            none();
            needSelection();
            d_.deleteSelection();
        } else if (command == QLatin1String("align")) {
            static const QList<QPair<QString, FormDesigner::Align>> how = {
                {QStringLiteral("left"), FormDesigner::Align::Left},     {QStringLiteral("right"), FormDesigner::Align::Right},
                {QStringLiteral("top"), FormDesigner::Align::Top},       {QStringLiteral("bottom"), FormDesigner::Align::Bottom},
                {QStringLiteral("centre"), FormDesigner::Align::Centre}, {QStringLiteral("center"), FormDesigner::Align::Centre},
                {QStringLiteral("middle"), FormDesigner::Align::Middle},
            };
            // The argument list must be exactly one known word, so "align left top" matches no
            // entry and falls through to the failure below. A match returns from the whole
            // command.
            for (const auto& [word, a] : how)
                if (args == QStringList{word}) return d_.align(a);
            fail(QCoreApplication::translate("designer::Script", "align takes left, right, top, bottom, centre or middle"));
        } else if (command == QLatin1String("same-width")) {
            none();
            d_.makeSameSize(FormDesigner::SameSize::Width);
        } else if (command == QLatin1String("same-height")) {
            none();
            d_.makeSameSize(FormDesigner::SameSize::Height);
        } else if (command == QLatin1String("same-size")) {
            none();
            d_.makeSameSize(FormDesigner::SameSize::Both);
        } else if (command == QLatin1String("space-across")) {
            none();
            d_.spaceEvenly(FormDesigner::Spacing::Across);
        } else if (command == QLatin1String("space-down")) {
            none();
            d_.spaceEvenly(FormDesigner::Spacing::Down);
        } else if (command == QLatin1String("centre-horizontally") || command == QLatin1String("center-horizontally")) {
            none();
            d_.centreInContainer(Qt::Horizontal);
        } else if (command == QLatin1String("centre-vertically") || command == QLatin1String("center-vertically")) {
            none();
            d_.centreInContainer(Qt::Vertical);
        } else if (command == QLatin1String("front")) {
            none();
            d_.bringToFront();
        } else if (command == QLatin1String("back")) {
            none();
            d_.sendToBack();
        } else if (command == QLatin1String("tab-order")) {
            if (args.isEmpty()) fail(QCoreApplication::translate("designer::Script", "tab-order takes the controls' names, in their order"));
            // Works on the names given and not on the selection. As all are resolved first, an
            // unknown name stops the command before any order is changed.
            QList<Control*> order;
            for (const QString& n : args) order << control(n);
            d_.setTabOrder(order);
        } else if (command == QLatin1String("lock") || command == QLatin1String("unlock")) {
            if (args.isEmpty()) fail(QCoreApplication::translate("designer::Script", "%1 takes the controls' names").arg(command));
            QList<Control*> cs;
            for (const QString& n : args) cs << control(n);
            d_.setLocked(cs, command == QLatin1String("lock"));
        } else if (command == QLatin1String("undo")) {
            none();
            // QUndoStack::undo does nothing when there is nothing to undo, so without this check
            // the command would pass in silence. The same holds for redo below.
            if (!d_.undoStack()->canUndo()) fail(QCoreApplication::translate("designer::Script", "there is nothing to undo"));
            d_.undoStack()->undo();
        } else if (command == QLatin1String("redo")) {
            none();
            if (!d_.undoStack()->canRedo()) fail(QCoreApplication::translate("designer::Script", "there is nothing to redo"));
            d_.undoStack()->redo();
        } else if (command == QLatin1String("save")) {
            none();
            // Takes a copy of the form's text now and writes no file. Later commands do not alter
            // it, and a later save replaces it.
            saved_ = text();
        } else {
            fail(QCoreApplication::translate("designer::Script",
                                             "no command %1; the commands are select, place, set, copy, cut, paste, duplicate, delete, align, "
                                             "same-width, same-height, same-size, space-across, space-down, centre-horizontally, centre-vertically, "
                                             "front, back, tab-order, lock, unlock, undo, redo and save")
                     .arg(command));
        }
    }

    // What the end writes, and where.
    QString target() const { return saveTo_.isEmpty() ? d_.path() : saveTo_; }
    // The form as file text, made for the folder of the file that will be written, which differs
    // from the form's own folder when the output goes elsewhere.
    QString text() const { return platform::saveFormToText(*d_.form(), QFileInfo(target()).absolutePath(), d_.saveOptions()); }
    // The text of the last save command; empty as long as none has run.
    QString saved_;

private:
    // Never returns null: an unknown name ends the command.
    Control* control(const QString& name) const {
        Control* c = d_.findControl(name);
        if (!c) fail(QCoreApplication::translate("designer::Script", "the form has no control %1").arg(name));
        return c;
    }

    // Finds the class, reads the four numbers, picks the container and selects the new control.
    // All arguments are checked before the form is touched.
    void place(const QStringList& args) {
        if (args.size() != 5) fail(QCoreApplication::translate("designer::Script", "place takes a class and X Y W H in twips"));
        const platform::ClassRegistry& registry = platform::ClassRegistry::instance();
        // The full name is tried first. Only a name without a dot gets the library's prefix, so
        // "axButton" is looked up again as "Tavrion.axButton", while "Other.Thing" is not.
        const platform::ClassInfo* info = registry.find(args[0]);
        // The library's own classes answer to their short names too: "Navrel", "axButton".
        if (!info && !args[0].contains(u'.')) info = registry.find(QStringLiteral("Tavrion.") + args[0]);
        if (!info || !info->creatable || !info->create) {
            // Suggested by its short name, named in full.
            QStringList placeable, shortNames;
            // The two lists grow together, so a position in one is valid in the other. Only
            // classes that can really be placed are offered.
            for (const QString& n : registry.names())
                if (const platform::ClassInfo* c = registry.find(n); c && c->creatable && c->create) {
                    placeable << n;
                    shortNames << (n.startsWith(QLatin1String("Tavrion.")) ? n.mid(8) : n);
                }
            QString given = args[0];
            // The prefix is 8 characters long. Stripping it from the typed name too compares like
            // with like: "Tavrion.axButon" is matched as "axButon", and if "axButton" is the
            // nearest, the message offers "Tavrion.axButton".
            if (given.startsWith(QLatin1String("Tavrion."), Qt::CaseInsensitive)) given = given.mid(8);
            const QString nearShort = platform::nearestName(given, shortNames);
            const QString near = nearShort.isEmpty() ? QString() : placeable.at(shortNames.indexOf(nearShort));
            fail(near.isEmpty()
                     ? QCoreApplication::translate("designer::Script", "no control class %1 can be placed").arg(args[0])
                     : QCoreApplication::translate("designer::Script", "no control class %1 can be placed (did you mean %2?)").arg(args[0], near));
        }
        int n[4];
        for (int i = 0; i < 4; ++i) {
            bool ok = false;
            // The class comes first in the arguments, hence i + 1. Text such as "12.5" is refused
            // and not rounded.
            n[i] = args[i + 1].toInt(&ok);
            if (!ok) fail(QCoreApplication::translate("designer::Script", "place: %1 is not a whole number of twips").arg(args[i + 1]));
        }
        // Stays null unless the primary selected control is a container, which leaves the parent
        // to the designer. Since a placed control becomes the selection, a control placed right
        // after a frame goes into that frame; a select without names in between avoids this.
        QWidget* into = nullptr;
        if (Control* p = d_.primary(); p && FormDesigner::isContainer(p)) into = p;
        Control* c = d_.place(info->progId, QRect(n[0], n[1], n[2], n[3]), into);
        if (!c) fail(QCoreApplication::translate("designer::Script", "%1 cannot be placed").arg(args[0]));
        d_.select({c});
    }

    // Takes the raw rest of the line instead of split words, so that blanks inside the value
    // survive. A property with no value after it is passed on with an empty text.
    void set(const QString& rest) {
        const auto [name, value] = split(rest);
        if (name.isEmpty()) fail(QCoreApplication::translate("designer::Script", "set takes a property and its value"));
        const QList<QObject*> targets = d_.targets();
        // The font by its parts, each target keeping the others.
        if (name.startsWith(QLatin1String("Font."), Qt::CaseInsensitive)) {
            // The 5 characters of "Font." are cut off and the part is lowered, so "font.BOLD" and
            // "Font.Bold" are the same.
            const QString part = name.mid(5).toLower();
            QVariant v;
            bool ok = true;
            if (part == QLatin1String("name")) v = value.trimmed();
            else if (part == QLatin1String("size")) v = value.trimmed().toDouble(&ok);
            else if (part == QLatin1String("bold") || part == QLatin1String("italic") || part == QLatin1String("underline") ||
                     part == QLatin1String("strikethrough")) {
                // Only True and False count, in any case. Without this test a word such as "yes"
                // would be read as False by the line below.
                ok = value.trimmed().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 ||
                     value.trimmed().compare(QLatin1String("False"), Qt::CaseInsensitive) == 0;
                v = value.trimmed().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
            } else {
                fail(QCoreApplication::translate(
                    "designer::Script", "a font's parts are Font.Name, Font.Size, Font.Bold, Font.Italic, Font.Underline and Font.Strikethrough"));
            }
            // A size must be a number above zero: "abc" fails the conversion, while "0" and "-8"
            // convert but are refused here.
            if (!ok || (part == QLatin1String("size") && v.toDouble() <= 0))
                fail(QCoreApplication::translate("designer::Script", "%1 cannot take %2").arg(name, value));
            // Passes a function instead of one value, because the new font depends on each
            // target's present one. With an 8 point and a 12 point control selected, Font.Bold
            // makes both bold and leaves their sizes apart.
            if (!d_.setProperty(targets, QStringLiteral("Font"), [part, v](const QObject* t) {
                    QFont f = readProperty(t, QStringLiteral("Font")).value<QFont>();
                    if (part == QLatin1String("name")) f.setFamily(v.toString());
                    else if (part == QLatin1String("size")) f.setPointSizeF(v.toDouble());
                    else if (part == QLatin1String("bold")) f.setBold(v.toBool());
                    else if (part == QLatin1String("italic")) f.setItalic(v.toBool());
                    else if (part == QLatin1String("underline")) f.setUnderline(v.toBool());
                    else f.setStrikeOut(v.toBool());
                    return QVariant(f);
                }))
                fail(QString());
            return;
        }
        // The property as the grid shows it for the whole selection.
        const GridProperty* gp = nullptr;
        // The result of the lookup points into this list, so the list must stay alive and
        // unchanged as long as gp is used. Taking the first target requires a target list that is
        // not empty.
        QList<GridProperty> shared = propertiesOf(targets.first());
        gp = findGridProperty(shared, name);
        // One target without the property is enough to refuse it for the whole selection. The
        // kind, the read-only flag and the enumerators used below are those of the first target.
        for (QObject* t : targets.mid(1)) {
            const QList<GridProperty> theirs = propertiesOf(t);
            if (!findGridProperty(theirs, name)) gp = nullptr;
        }
        if (!gp)
            fail(
                QCoreApplication::translate("designer::Script", "%1 has no property %2")
                    .arg(targets.size() == 1 ? targetName(targets.first()) : QCoreApplication::translate("designer::Script", "the selection"), name));
        if (gp->readOnly) fail(QCoreApplication::translate("designer::Script", "%1 is read-only").arg(gp->name));
        QVariant v;
        QString why;
        // Relative picture files are looked for from the form's folder, not from the command
        // file's. The text is parsed once and the same value goes to every target.
        if (!parseTypedValue(*gp, value, d_.form()->directory(), &v, &why)) fail(why);
        if (!d_.setProperty(targets, gp->name, v)) fail(QString());   // the box said why
    }

    // Used for messages only; an object that is neither a control nor a form gives an empty name.
    static QString targetName(const QObject* t) {
        if (const auto* c = qobject_cast<const Control*>(t)) return FormDesigner::nameOf(c);
        if (const auto* f = qobject_cast<const platform::Form*>(t)) return f->Name();
        return {};
    }

    DesignerWindow& window_;
    FormDesigner& d_;
    QString saveTo_;
};

// Writes UTF-8 to standard error and flushes at once. The byte array is a temporary, which lives
// until fputs has returned.
void tell(const QString& text) {
    std::fputs(text.toUtf8().constData(), stderr);
    std::fflush(stderr);
}

}  // namespace

// Returns 0 when all commands succeeded, also if there was nothing to write, and 1 when the
// commands cannot be read, a command fails or the file cannot be written.
int runCommands(DesignerWindow& window, const QString& commandFile, const QString& saveTo) {
    QFile f(commandFile);
    if (!f.open(QIODevice::ReadOnly)) {
        tell(QCoreApplication::translate("designer::Script", "tavrion: cannot read the commands %1 (%2)\n").arg(commandFile, f.errorString()));
        return 1;
    }
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    // The service takes ownership; the plain pointer is kept only to read the prompts, and is good
    // for as long as this box service stays installed.
    auto* boxes = new Boxes;
    auto previous = platform::Services::setMessageBox(std::unique_ptr<platform::MessageBoxService>(boxes));
    // Puts the former box service back on every way out, early returns and exceptions included. It
    // refers to the variable above, which must be declared first so that it is destroyed last.
    struct Restore {
        std::unique_ptr<platform::MessageBoxService>& previous;
        ~Restore() { platform::Services::setMessageBox(std::move(previous)); }
    } restore{previous};

    Runner runner(window, saveTo);
    for (int i = 0; i < lines.size(); ++i) {
        // Trimming also removes the carriage return of files with Windows line ends, and any
        // blanks at the end of a value.
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        const auto [command, rest] = split(line);
        // Without this, a prompt from an earlier command would be held against this one.
        boxes->shown.clear();
        QString error;
        try {
            runner.run(command, rest);
        } catch (const Failed& e) {
            error = e.what;
        } catch (const platform::Error& e) {
            // Errors thrown by the form or its controls are reported in the same way as the
            // runner's own.
            error = e.description();
        }
        // A failure the designer showed in a box is the command's.
        if (error.isEmpty() && boxes->shown.isEmpty()) continue;
        QStringList why;
        if (!error.isEmpty()) why << error;
        // A box whose words are already in the error is left out, so the same reason is not told
        // twice.
        for (const QString& box : boxes->shown)
            if (!error.contains(box)) why << box;
        // Line breaks in a reason become blanks, which keeps the report on one line. Lines are
        // counted from 1, blank and comment lines included.
        tell(QStringLiteral("%1:%2: %3\n")
                 .arg(commandFile)
                 .arg(i + 1)
                 .arg(why.join(QStringLiteral(": ")).replace(QLatin1Char('\n'), QLatin1Char(' '))));
        tell(QCoreApplication::translate("designer::Script", "tavrion: nothing was saved\n"));
        // Leaves before the write below, so an earlier save command has no effect either once a
        // later command fails.
        return 1;
    }
    QString text = runner.saved_;
    // With an output file given, the final state is what counts, and the text of any save command
    // is set aside.
    if (!saveTo.isEmpty()) text = runner.text();
    if (text.isEmpty()) return 0;   // nothing asked to be saved
    QString why;
    // The target is the output file if one was given and the form's own file otherwise, the same
    // choice that text() made for its folder.
    if (!platform::writeWholeFile(runner.target(), text.toUtf8(), &why)) {
        tell(QCoreApplication::translate("designer::Script", "tavrion: cannot write %1 (%2)\n").arg(runner.target(), why));
        return 1;
    }
    return 0;
}

}  // namespace designer
