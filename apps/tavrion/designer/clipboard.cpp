// Cut, copy, paste and duplicate, and the control arrays a paste makes: the controls travel as
// the text of a form file, so that another designer, or a text editor, takes them as they are.
#include "apps/tavrion/designer/design_commands.h"
#include "apps/tavrion/designer/form_designer.h"

#include "platform/host/control.h"
#include "platform/host/error.h"
#include "platform/host/form.h"
#include "platform/host/form_file.h"
#include "platform/host/services.h"
#include "platform/host/user_control.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHash>
#include <algorithm>

namespace designer {

using platform::Form;

namespace {

// The controls given and every control inside them, in the form's order.
QList<Control*> withInner(const QList<Control*>& all, const QList<Control*>& chosen) {
    // Runs over the form's list instead of the chosen ones, so a control chosen together with its
    // container still comes out once.
    QList<Control*> out;
    for (Control* c : all)
        if (std::any_of(chosen.begin(), chosen.end(), [c](Control* s) { return s == c || s->isAncestorOf(c); })) out.push_back(c);
    return out;
}

// The key for every table of names below. Names are compared without regard to case, so "text1"
// and "Text1" have to meet in one entry.
QString folded(const QString& s) { return s.toCaseFolded(); }

}  // namespace

// An index below 0 means the control is in no array, and the name stands alone; element 2 of Text1
// gives "Text1(2)". findControl() reads the same form back.
QString FormDesigner::nameOf(const Control* c) {
    return c->arrayIndex() >= 0 ? QStringLiteral("%1(%2)").arg(c->Name()).arg(c->arrayIndex()) : c->Name();
}

// Accepts "Name" or "Name(index)", with blanks round either part, and returns null for anything it
// cannot read as one of these.
Control* FormDesigner::findControl(const QString& text) const {
    if (!form_) return nullptr;
    QString name = text.trimmed();
    int index = -1;
    if (name.endsWith(QLatin1Char(')'))) {
        const qsizetype open = name.indexOf(QLatin1Char('('));
        bool ok = false;
        // For "Text1(2)" the bracket is at 5 and the length is 8, so one character is read from 6
        // on: "2". A missing or leading bracket leaves ok false, and so does an index that is no
        // number.
        if (open > 0) index = name.mid(open + 1, name.size() - open - 2).trimmed().toInt(&ok);
        if (!ok || index < 0) return nullptr;
        name = name.left(open).trimmed();
    }
    // An array's element 0 answers to the array's name too, as the navigator names it.
    Control* c = form_->controls().find(name, index);
    // Element 0 is tried only when no index was written; a wrong index asked for by number stays a
    // miss.
    return c || index >= 0 ? c : form_->controls().find(name, 0);
}

// Tries base1, base2 and so on and returns the first one free. With Label1 and Label2 on the form
// the answer is Label3, or Label4 if label3 is in alsoTaken. The names in alsoTaken must already
// be case-folded, as they are looked up that way.
QString FormDesigner::uniqueName(const QString& base, const QSet<QString>& alsoTaken) const {
    const QList<Control*> all = controls();
    for (int n = 1;; ++n) {
        const QString name = base + QString::number(n);
        if (alsoTaken.contains(folded(name))) continue;
        if (std::none_of(all.begin(), all.end(), [&](Control* c) { return c->Name().compare(name, Qt::CaseInsensitive) == 0; })) return name;
    }
}

// Only builds the text and leaves the clipboard alone, which lets duplicate() use it without
// replacing what the user copied. Empty when there is no form or no selection.
QString FormDesigner::copyText() const {
    const QList<Control*> s = selection();
    if (!form_ || s.isEmpty()) return {};
    platform::FormSaveOptions options;
    options.absolutePaths = true;   // the text may be pasted into a form in another folder
    for (Control* c : withInner(controls(), s)) options.only << c;
    return platform::saveFormToText(*form_, form_->directory(), options);
}

void FormDesigner::copy() {
    const QString text = copyText();
    // With nothing selected the clipboard keeps what it had.
    if (text.isEmpty()) return;
    QGuiApplication::clipboard()->setText(text);
}

void FormDesigner::cut() {
    const QList<Control*> s = selection();
    if (s.isEmpty()) return;
    // Must come before the deletion, as the text is made from the controls while they are still on
    // the form and selected.
    copy();
    deleteControls(s, s.size() == 1 ? QCoreApplication::translate("designer::FormDesigner", "Cut %1").arg(s.first()->Name())
                                    : QCoreApplication::translate("designer::FormDesigner", "Cut %1 controls").arg(s.size()));
}

// Returns false when the user cancels the question about a name; a clipboard that cannot be used
// is an exception instead.
bool FormDesigner::paste(NameTaken answer) {
    const QString text = QGuiApplication::clipboard()->text();
    if (text.trimmed().isEmpty())
        throw platform::Error(platform::ErrInvalidCall, QCoreApplication::translate("designer::FormDesigner", "The clipboard holds no controls"));
    return pasteText(text, answer, QCoreApplication::translate("designer::FormDesigner", "Paste"));
}

void FormDesigner::duplicate() {
    const QList<Control*> s = selection();
    if (s.isEmpty()) return;
    // Names the target outright. Left to choose, pasteText() would take a selected frame as the
    // target and put the copy of the frame inside the frame itself.
    QWidget* into = s.first()->parentWidget();
    pasteText(copyText(), NameTaken::Ask, QCoreApplication::translate("designer::FormDesigner", "Duplicate"), true, into);
}

bool FormDesigner::pasteText(const QString& text, NameTaken answer, const QString& stepText) {
    return pasteText(text, answer, stepText.isEmpty() ? QCoreApplication::translate("designer::FormDesigner", "Paste") : stepText, false, nullptr);
}

// Loads the text into a form of its own, settles names, then the position, and only then moves the
// controls over. Up to the second try block nothing on the edited form has changed, so cancelling
// or a text that does not load needs no cleaning up. False means no form or a cancelled question.
bool FormDesigner::pasteText(const QString& text, NameTaken answer, const QString& stepText, bool duplicating, QWidget* into) {
    if (!form_) return false;
    platform::FormLoadOptions loadOptions;
    loadOptions.userMode = false;
    // Owns the pasted controls until they are given a new parent, and deletes whatever is still
    // its own on leaving this function.
    std::unique_ptr<Form> source;
    try {
        source =
            platform::loadFormFromText(text, QCoreApplication::translate("designer::FormDesigner", "the clipboard"), form_->directory(), loadOptions);
    } catch (const platform::Error& e) {
        throw platform::Error(
            platform::ErrInvalidCall,
            QCoreApplication::translate("designer::FormDesigner", "The clipboard holds no controls of a form (%1)").arg(e.description()));
    }
    // A list of its own, since the controls are taken out of the source's collection one by one
    // while the plans made from it are carried out.
    const QList<Control*> pasted = source->controls().all();
    if (pasted.isEmpty())
        throw platform::Error(platform::ErrInvalidCall, QCoreApplication::translate("designer::FormDesigner", "The clipboard holds no controls"));

    // Into the selected frame or panel, or the form.
    if (!into) {
        into = form_;
        if (Control* p = primary(); p && isContainer(p)) into = p;
    }

    // Each pasted name the form already uses is asked about once: an array of the two, or a
    // new name for what is pasted (its elements keep their indexes under it).
    struct Decision {
        bool array = false;
        QString name;
    };
    QHash<QString, Decision> decided;
    QSet<QString> newNames;
    QHash<QString, int> nextIndex;   // by folded name, for the array the paste adds to
    QList<Control*> toIndexZero;     // plain controls that become element 0 of an array
    struct Plan {
        Control* control;
        QString name;
        int index;
    };
    // What each control will be called, decided for all of them before the first is moved.
    QList<Plan> plans;
    const QList<Control*> existing = controls();
    for (Control* c : pasted) {
        const QString key = folded(c->Name());
        QList<Control*> same;
        for (Control* e : existing)
            if (folded(e->Name()) == key) same.push_back(e);
        // A name the form does not use is kept as it is, index included.
        if (same.isEmpty()) {
            plans.push_back({c, c->Name(), c->arrayIndex()});
            continue;
        }
        // Asked only for the first control of a name, so pasting a whole array brings one question
        // and its other elements follow the answer.
        if (!decided.contains(key)) {
            const bool sameClass = std::all_of(same.begin(), same.end(), [c](Control* e) { return e->className() == c->className(); });
            bool array = false;
            // Duplicating never asks: an array element adds to its array, and a plain control gets
            // a new name.
            if (duplicating) {
                array = c->arrayIndex() >= 0 && sameClass;
            } else if (answer == NameTaken::Array) {
                if (!sameClass)
                    throw platform::Error(
                        platform::ErrInvalidCall,
                        QCoreApplication::translate("designer::FormDesigner",
                                                    "%1 is a %2 and the pasted one a %3: a control array holds controls of one class")
                            .arg(c->Name(), same.first()->className(), c->className()));
                array = true;
            } else if (answer == NameTaken::Ask && sameClass) {
                const int reply =
                    platform::MsgBox(QCoreApplication::translate("designer::FormDesigner",
                                                                 "A control named '%1' already exists.\nDo you want to create a control array?")
                                         .arg(c->Name()),
                                     platform::vbYesNoCancel | platform::vbQuestion, QStringLiteral("Tavrion"));
                // Cancel, or any reply other than yes and no, drops the whole paste, including
                // names already settled.
                if (reply != platform::vbYes && reply != platform::vbNo) return false;
                array = reply == platform::vbYes;
            }
            Decision d;
            d.array = array;
            // An array keeps the spelling the form uses; otherwise the new name is built from the
            // class, not from the pasted name.
            d.name = array ? same.first()->Name() : uniqueName(className(c->className()), newNames);
            newNames.insert(folded(d.name));
            decided.insert(key, d);
            if (array) {
                // New elements go after the highest index in use: with 0, 1 and 4 there, the next
                // are 5 and 6, and gaps are not filled. A single plain control has to become
                // element 0 first, so the pasted ones then start at 1.
                int top = -1;
                for (Control* e : same) top = std::max(top, e->arrayIndex());
                if (same.size() == 1 && same.first()->arrayIndex() < 0) {
                    toIndexZero.push_back(same.first());
                    top = 0;
                }
                nextIndex.insert(key, top + 1);
            }
        }
        const Decision& d = decided[key];
        if (d.array) plans.push_back({c, d.name, nextIndex[key]++});
        else plans.push_back({c, d.name, c->arrayIndex()});
    }

    // Where they land: as they were in their container, moved on by grid steps while one
    // would cover a control of the same place exactly (a paste beside its original), and
    // into view when they lie outside the container.
    QList<Control*> top;
    // Only those directly on the source form are placed; the ones inside a container keep their
    // position in it and move along.
    for (Control* c : pasted)
        if (c->parentWidget() == source.get()) top.push_back(c);
    QPoint offset(0, 0);
    const QSize room(into == form_ ? QSize(form_->Width(), form_->Height())
                                   : QSize(static_cast<Control*>(into)->Width(), static_cast<Control*>(into)->Height()));
    QRect group;
    for (Control* c : top) group = group.united(twipsOf(c));
    // Only the top left corner of the group decides. When it lies outside the target, the group is
    // shifted as a whole, so the controls keep their arrangement.
    if (group.left() < 0 || group.top() < 0 || group.left() >= room.width() || group.top() >= room.height())
        offset = QPoint(snap(grid_), snap(grid_)) - group.topLeft();
    QList<QRect> standing;
    for (Control* e : existing)
        if (e->parentWidget() == into) standing.push_back(twipsOf(e));
    // Only an identical rectangle counts as covering. With a grid of 120, a copy of a control at
    // 600, 600 lands at 720, 720 and a second at 840, 840. After 100 tries it is placed where it
    // has got to.
    for (int tries = 0; tries < 100; ++tries) {
        const bool covers = std::any_of(top.begin(), top.end(), [&](Control* c) { return standing.contains(twipsOf(c).translated(offset)); });
        if (!covers) break;
        offset += QPoint(grid_, grid_);
    }

    // What each control takes from its container in the text it takes from its new one.
    QHash<Control*, bool> inheritsFont;
    // Has to be found out before the move, while the old container is still the parent to compare
    // with.
    for (Control* c : pasted) {
        const QFont around = qobject_cast<platform::UserControl*>(c) ? source->font() : c->parentWidget()->font();
        inheritsFont.insert(c, c->Font() == around);
    }

    // Taken before anything is placed, because undoing the paste brings this selection back.
    const QList<QPointer<Control>> before = guardedSelection();
    QList<Change> renamed;
    QList<Control*> placed;
    try {
        Applying applying(this);
        // The existing control becomes element 0 before any pasted one joins under its name. The
        // change is noted so that undo can take the index away again.
        for (Control* e : toIndexZero) {
            form_->controls().rename(e, e->Name(), 0);
            renamed.push_back({e, QStringLiteral("Index"), -1, 0});
        }
        for (const Plan& p : plans) {
            Control* c = p.control;
            // A control leaves the source's collection before it enters the form's. Those inside a
            // container change collection too but keep their parent, so only the outermost are
            // moved and given a position.
            source->controls().remove(c);
            if (c->parentWidget() == source.get()) {
                const QRect r = twipsOf(c).translated(offset);
                c->setParent(into);
                c->move(r.x(), r.y(), r.width(), r.height());
            }
            c->setSourceLocation(QString(), 0);
            form_->controls().insert(-1, c, p.name, p.index);
            placed.push_back(c);
        }
        // A second pass, once every control has its new parent, so that the container's font read
        // here is the new one. Raising them in this order leaves later controls above earlier
        // ones.
        for (Control* c : placed) {
            if (inheritsFont.value(c)) {
                const QFont around = qobject_cast<platform::UserControl*>(c) ? form_->font() : c->parentWidget()->font();
                c->setFont_(around);
            }
            c->raise();
            c->show();
            adopt(c);
        }
    } catch (const platform::Error&) {
        // Put back what was renamed; what was placed goes with the source form.
        Applying applying(this);
        for (Control* c : placed)
            if (c->collection() == &form_->controls()) form_->controls().remove(c);
        for (Control* c : placed) c->setParent(source.get());
        // Index 0 shows that the renaming was reached, since every control in this list had none
        // before; the exception may have come earlier.
        for (Control* e : toIndexZero)
            if (e->arrayIndex() == 0) form_->controls().rename(e, e->Name(), -1);
        throw;
    }

    // Indexing the existing control and adding the new ones are undone together. A macro undoes
    // its parts in reverse, so the pasted elements are gone before element 0 becomes a plain
    // control again.
    undo_.beginMacro(stepText);
    if (!renamed.isEmpty()) undo_.push(new PropertyCommand(this, renamed, stepText));
    undo_.push(new PresenceCommand(this, PresenceCommand::Add, placed, before, stepText));
    undo_.endMacro();
    // Selects only the outermost, as the controls inside them move with their container.
    QList<Control*> shown;
    for (Control* c : placed)
        if (c->parentWidget() == into) shown.push_back(c);
    select(shown);
    emit controlsChanged();
    emit formChanged();
    return true;
}

}  // namespace designer
