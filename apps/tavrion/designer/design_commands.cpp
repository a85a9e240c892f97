/*
 * Takes property changes, moves and resizes, and the placing or deleting of controls back and
 * forth by calling into the designer. QUndoStack::push calls redo at once, so a step whose change
 * is already made must let that first redo pass: PropertyCommand does so with done_, an adding
 * PresenceCommand with present_. A deletion does its work in that first redo. PresenceCommand
 * swings between takeOff, which records where the controls stood, and putBack, which reads those
 * records. Undo and redo end by restoring a selection.
 */
#include "apps/tavrion/designer/design_commands.h"

#include "platform/host/control.h"
#include "platform/host/form.h"

#include <algorithm>

namespace designer {

PropertyCommand::PropertyCommand(FormDesigner* d, QList<Change> changes, const QString& text)
    : QUndoCommand(text), d_(d), changes_(std::move(changes)), selection_(d->guardedSelection()) {}

void PropertyCommand::undo() {
    d_->applyChanges(changes_, false);   // reports what a control refuses itself
    d_->restoreSelection(selection_);
    done_ = false;
}

// done_ starts out true, so the redo made by the push writes nothing; undo clears it, and the next
// redo applies the changes.
void PropertyCommand::redo() {
    if (!done_) d_->applyChanges(changes_, true);
    done_ = true;
    d_->restoreSelection(selection_);
}

// ---------------------------------------------------------------------------------------------

GeometryCommand::GeometryCommand(FormDesigner* d, QList<Geometry> changes, const QString& text, bool nudge, bool repeat)
    : QUndoCommand(text), d_(d), changes_(std::move(changes)), selection_(d->guardedSelection()), nudge_(nudge), repeat_(repeat) {}

void GeometryCommand::undo() {
    d_->guarded([this] { d_->applyGeometry(changes_, false); });
    d_->restoreSelection(selection_);
}

// There is no first-time check as in PropertyCommand: the redo made by the push already applies
// the `after` values.
void GeometryCommand::redo() {
    d_->guarded([this] { d_->applyGeometry(changes_, true); });
    d_->restoreSelection(selection_);
}

// Qt calls this on the older step, and only when both ids match, which makes the cast valid. The
// older step keeps its `before` and takes the newer `after`: nudges 100 to 220 and 220 to 340
// become one step from 100 to 340.
bool GeometryCommand::mergeWith(const QUndoCommand* other) {
    const auto* o = static_cast<const GeometryCommand*>(other);
    // The newer step must come from a repeating key, so a fresh key press starts a step of its
    // own.
    if (!o->repeat_ || o->text() != text() || o->changes_.size() != changes_.size()) return false;
    for (qsizetype i = 0; i < changes_.size(); ++i)
        if (changes_[i].control != o->changes_[i].control) return false;
    for (qsizetype i = 0; i < changes_.size(); ++i) changes_[i].after = o->changes_[i].after;
    return true;
}

// ---------------------------------------------------------------------------------------------

PresenceCommand::PresenceCommand(FormDesigner* d, Action action, const QList<Control*>& controls,
                                 const QList<QPointer<Control>>& selectionBefore, const QString& text)
    : QUndoCommand(text), d_(d), action_(action), present_(true) {
    // Only the outermost: a control inside another goes with it.
    for (Control* c : controls) {
        bool inner = false;
        for (Control* o : controls)
            if (o != c && o->isAncestorOf(c)) inner = true;
        if (!inner) placed_.push_back({c, c->parentWidget(), nullptr, c->geometry()});
    }
    QList<QPointer<Control>> these;
    for (const Placed& p : placed_) these.push_back(p.control);
    // For a deletion selectionOff_ stays empty, so redoing it leaves nothing selected.
    if (action == Add) {
        selectionOff_ = selectionBefore;
        selectionOn_ = these;
    } else {
        selectionOn_ = selectionBefore;
    }
}

// Off the form, the controls are this step's alone and go with it; on it, limbo is empty.
PresenceCommand::~PresenceCommand() = default;

void PresenceCommand::undo() {
    d_->guarded([this] {
        if (action_ == Add) takeOff();
        else putBack();
    });
    d_->restoreSelection(action_ == Add ? selectionOff_ : selectionOn_);
}

void PresenceCommand::redo() {
    d_->guarded([this] {
        if (action_ == Add) putBack();
        else takeOff();
    });
    d_->restoreSelection(action_ == Add ? selectionOn_ : selectionOff_);
}

// Does nothing when the controls are already off.
void PresenceCommand::takeOff() {
    if (!present_) return;
    platform::Form* form = d_->form();
    if (!form) return;
    if (!limbo_) limbo_ = std::make_unique<QWidget>();
    FormDesigner::Applying applying(d_);
    // Where every listed control stands, this one's and those inside it.
    listed_.clear();
    // Positions are read before anything is removed, since each removal would shift the indices of
    // the controls behind it.
    for (Control* c : form->controls().all()) {
        const bool inside = std::any_of(placed_.begin(), placed_.end(), [c](const Placed& p) {
            return p.control && (p.control == c || p.control->isAncestorOf(c));
        });
        if (inside) listed_.push_back({c, form->controls().indexOf(c), c->Name(), c->arrayIndex()});
    }
    // Parents and neighbours are noted in a pass of their own: moving one control to limbo_ would
    // change the sibling list of the next.
    for (Placed& p : placed_) {
        if (!p.control) continue;
        p.parent = p.control->parentWidget();
        p.geometry = p.control->geometry();
        p.above = nullptr;
        if (p.parent) {
            // The next sibling widget in stacking order, to go back under it.
            const QObjectList& siblings = p.parent->children();
            const qsizetype at = siblings.indexOf(p.control.data());
            // Children later in the list are stacked higher, so the first widget after this one is
            // its upper neighbour.
            for (qsizetype i = at + 1; i < siblings.size(); ++i)
                if (auto* w = qobject_cast<QWidget*>(siblings[i]); w && !w->isWindow()) {
                    p.above = w;
                    break;
                }
        }
    }
    for (const Listed& l : listed_)
        if (l.control) form->controls().remove(l.control);
    for (Placed& p : placed_) {
        if (!p.control) continue;
        p.control->hide();
        p.control->setParent(limbo_.get());
    }
    present_ = false;
    emit d_->controlsChanged();
    emit d_->formChanged();
}

void PresenceCommand::putBack() {
    if (present_) return;
    platform::Form* form = d_->form();
    if (!form) return;
    FormDesigner::Applying applying(d_);
    for (Placed& p : placed_) {
        if (!p.control) continue;
        p.control->setParent(p.parent ? p.parent.data() : form);
        p.control->setGeometry(p.geometry);
        // The neighbour may be gone or under another parent by now, and stackUnder needs siblings.
        if (p.above && p.above->parentWidget() == p.control->parentWidget()) p.control->stackUnder(p.above);
    }
    QList<Listed> inOrder = listed_;
    // Inserting from the lowest position up puts each control at its recorded index: with 1 and 3
    // taken from five, 1 goes in first, and 3 is then right again.
    std::stable_sort(inOrder.begin(), inOrder.end(), [](const Listed& a, const Listed& b) { return a.position < b.position; });
    for (const Listed& l : inOrder)
        if (l.control) form->controls().insert(l.position, l.control, l.name, l.index);
    for (const Listed& l : inOrder)
        if (l.control) d_->adopt(l.control);
    present_ = true;
    emit d_->controlsChanged();
    emit d_->formChanged();
}

}  // namespace designer
