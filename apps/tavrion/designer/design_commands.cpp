/*
 * Undo steps for the designer: property values and tab order, stacking order, locks, geometry, and
 * controls put on or taken off the form. QUndoStack::push() calls redo() at once, often when the
 * change has already been made, so steps keep a flag for that or simply set the same values again;
 * locks are first set by that call. Controls are held by guarded pointers, and one that is gone is
 * passed over. Apart from locks, undo and redo end by restoring a selection recorded when the step
 * was built.
 */
#include "apps/tavrion/designer/design_commands.h"

#include "platform/host/control.h"
#include "platform/host/form.h"

#include <algorithm>

namespace designer {

// The selection is the one in force when the step is built, and both directions bring back that
// same one.
PropertyCommand::PropertyCommand(FormDesigner* d, QList<Change> changes, const QString& text)
    : QUndoCommand(text), d_(d), changes_(std::move(changes)), selection_(d->guardedSelection()) {}

void PropertyCommand::undo() {
    d_->applyChanges(changes_, false);   // reports what a control refuses itself
    d_->restoreSelection(selection_);
    done_ = false;
}

void PropertyCommand::redo() {
    // Skipped while done_ says the values already stand; undo() clears the flag, so a later redo
    // sets them again.
    if (!done_) d_->applyChanges(changes_, true);
    done_ = true;
    d_->restoreSelection(selection_);
}

// QUndoStack only offers commands with the same id, which is what the cast relies on. The later
// step decides whether it may be joined; true makes the stack drop it, so everything it changed
// must be taken over here.
bool TabOrderCommand::mergeWith(const QUndoCommand* other) {
    const auto* o = static_cast<const TabOrderCommand*>(other);
    if (!o->merge_) return false;
    // Each value keeps where it was before this step and takes where the later one left it.
    QList<Change> merged = changes();
    for (const Change& c : o->changes()) {
        // Matched by control and property: an index going from 3 to 1 and then from 1 to 0 becomes
        // one change from 3 to 0. A value only the later step touched is added whole.
        auto same = std::find_if(merged.begin(), merged.end(), [&](const Change& m) { return m.target == c.target && m.name == c.name; });
        if (same != merged.end()) same->after = c.after;
        else merged.push_back(c);
    }
    setChanges(merged);
    return true;
}

// ---------------------------------------------------------------------------------------------

OrderCommand::OrderCommand(FormDesigner* d, QList<QPointer<Control>> before, QList<QPointer<Control>> after, const QString& text)
    : QUndoCommand(text), d_(d), before_(std::move(before)), after_(std::move(after)), selection_(d->guardedSelection()) {}

// Takes each control out and puts it in again at the end, so after one round the collection stands
// in the order given. Static, because the designer also calls it before there is a step.
void OrderCommand::apply(FormDesigner* d, const QList<QPointer<Control>>& order) {
    platform::Form* form = d->form();
    if (!form) return;
    FormDesigner::Applying applying(d);
    for (const QPointer<Control>& c : order) {
        // A control deleted since, or one at present off the form, is left out and the others keep
        // their order.
        if (!c || c->collection() != &form->controls()) continue;
        // Read before the removal, since the insertion needs both to give the control back its
        // name and place in its array.
        const QString name = c->Name();
        const int index = c->arrayIndex();
        form->controls().remove(c);
        form->controls().insert(-1, c, name, index);
    }
    // Later in the order is higher in the stack, within each container.
    for (const QPointer<Control>& c : order)
        if (c && c->collection() == &form->controls()) c->raise();
    emit d->controlsChanged();
    emit d->formChanged();
}

void OrderCommand::undo() {
    d_->guarded([this] { apply(d_, before_); });
    d_->restoreSelection(selection_);
    done_ = false;
}

void OrderCommand::redo() {
    // Applied only after an undo, as in PropertyCommand.
    if (!done_) d_->guarded([this] { apply(d_, after_); });
    done_ = true;
    d_->restoreSelection(selection_);
}

// ---------------------------------------------------------------------------------------------

LockCommand::LockCommand(FormDesigner* d, QList<QPointer<Control>> controls, bool locked, const QString& text)
    : QUndoCommand(text), d_(d), controls_(std::move(controls)), locked_(locked) {
    // One entry per control, even for one that is gone, so that both lists can be read with the
    // same index.
    for (const auto& c : controls_) before_.push_back(c && d_->isLocked(c));
}

// The argument is the direction, not the state: true carries the step out, false takes it back.
// Undoing an unlock therefore puts the control back on the list, because before_ says it was
// locked.
void LockCommand::set(bool locked) {
    for (qsizetype i = 0; i < controls_.size(); ++i) {
        const QPointer<Control>& c = controls_[i];
        if (!c) continue;
        const bool want = locked ? locked_ : before_[i];
        // Removed first in either case, so a control is never listed twice.
        d_->locked_.removeAll(c);
        if (want) d_->locked_.push_back(c);
    }
    emit d_->formChanged();
}

void LockCommand::undo() { set(false); }
void LockCommand::redo() { set(true); }

// ---------------------------------------------------------------------------------------------

GeometryCommand::GeometryCommand(FormDesigner* d, QList<Geometry> changes, const QString& text, bool nudge, bool repeat)
    : QUndoCommand(text), d_(d), changes_(std::move(changes)), selection_(d->guardedSelection()), nudge_(nudge), repeat_(repeat) {}

void GeometryCommand::undo() {
    d_->guarded([this] { d_->applyGeometry(changes_, false); });
    d_->restoreSelection(selection_);
}

// Keeps no flag: the call from push() sets the rectangles that are already there once more.
void GeometryCommand::redo() {
    d_->guarded([this] { d_->applyGeometry(changes_, true); });
    d_->restoreSelection(selection_);
}

// Joins a repeated step to this one only if it has the same text and the same controls in the same
// order, since the entries are matched by index.
bool GeometryCommand::mergeWith(const QUndoCommand* other) {
    const auto* o = static_cast<const GeometryCommand*>(other);
    if (!o->repeat_ || o->text() != text() || o->changes_.size() != changes_.size()) return false;
    for (qsizetype i = 0; i < changes_.size(); ++i)
        if (changes_[i].control != o->changes_[i].control) return false;
    // The start stays and the end moves on: from 0 to 120 and then from 120 to 240 becomes one
    // step from 0 to 240.
    for (qsizetype i = 0; i < changes_.size(); ++i) changes_[i].after = o->changes_[i].after;
    return true;
}

// ---------------------------------------------------------------------------------------------

PresenceCommand::PresenceCommand(FormDesigner* d, Action action, const QList<Control*>& controls,
                                 const QList<QPointer<Control>>& selectionBefore, const QString& text)
    : QUndoCommand(text), d_(d), action_(action), present_(true) {
    // Only the outermost: a control inside another goes with it.
    for (Control* c : controls) {
        // present_ starts as true because the controls are on the form when the step is built, for
        // either action. The first redo() of an added set thus does nothing, while that of a
        // removal takes them off.
        bool inner = false;
        for (Control* o : controls)
            if (o != c && o->isAncestorOf(c)) inner = true;
        if (!inner) placed_.push_back({c, c->parentWidget(), nullptr, c->geometry()});
    }
    QList<QPointer<Control>> these;
    for (const Placed& p : placed_) these.push_back(p.control);
    if (action == Add) {
        selectionOff_ = selectionBefore;
        selectionOn_ = these;
    } else {
        // selectionOff_ stays empty here, so nothing is selected once the controls are removed.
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

void PresenceCommand::takeOff() {
    if (!present_) return;
    platform::Form* form = d_->form();
    if (!form) return;
    // A widget without a parent that is never shown. As their parent it owns the controls while
    // they are off the form, and it is made once and used again on later rounds.
    if (!limbo_) limbo_ = std::make_unique<QWidget>();
    FormDesigner::Applying applying(d_);
    // Where every listed control stands, this one's and those inside it.
    listed_.clear();
    // All positions are noted before the first removal, which would shift the ones after it. The
    // controls inside are listed too, as each has an entry of its own in the collection.
    for (Control* c : form->controls().all()) {
        const bool inside = std::any_of(placed_.begin(), placed_.end(), [c](const Placed& p) {
            return p.control && (p.control == c || p.control->isAncestorOf(c));
        });
        if (inside) listed_.push_back({c, form->controls().indexOf(c), c->Name(), c->arrayIndex()});
    }
    for (Placed& p : placed_) {
        if (!p.control) continue;
        // Read afresh at every removal, replacing what the constructor noted.
        p.parent = p.control->parentWidget();
        p.geometry = p.control->geometry();
        p.above = nullptr;
        if (p.parent) {
            // The next sibling widget in stacking order, to go back under it.
            const QObjectList& siblings = p.parent->children();
            const qsizetype at = siblings.indexOf(p.control.data());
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
        // If the old container no longer exists, the form itself takes the control.
        p.control->setParent(p.parent ? p.parent.data() : form);
        p.control->setGeometry(p.geometry);
        if (p.above && p.above->parentWidget() == p.control->parentWidget()) p.control->stackUnder(p.above);
    }
    // Inserted from the lowest position up, as each number counts on those before it being in
    // place: with A and C taken from A B C, A goes in at 0 and then C at 2.
    QList<Listed> inOrder = listed_;
    std::stable_sort(inOrder.begin(), inOrder.end(), [](const Listed& a, const Listed& b) { return a.position < b.position; });
    for (const Listed& l : inOrder)
        if (l.control) form->controls().insert(l.position, l.control, l.name, l.index);
    // A pass of its own, so that every control is back in the collection under its name before the
    // first is adopted.
    for (const Listed& l : inOrder)
        if (l.control) d_->adopt(l.control);
    present_ = true;
    emit d_->controlsChanged();
    emit d_->formChanged();
}

}  // namespace designer
