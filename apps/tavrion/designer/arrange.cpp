// Arranging the selection (align, same size, even spacing, centring, stacking), the tab order
// and the locked controls. Each change is one undo step named for what it did.
#include "apps/tavrion/designer/design_commands.h"
#include "apps/tavrion/designer/form_designer.h"

#include "platform/host/control.h"
#include "platform/host/error.h"
#include "platform/host/form.h"
#include "platform/host/units.h"
#include "platform/widgets/label.h"

#include <QCoreApplication>
#include <algorithm>

namespace designer {

namespace {

// Throws, so code after a refused check can count on the condition it tested. The callers below
// refuse before they touch a control, so a refusal leaves the form and the undo stack as they
// were.
[[noreturn]] void refuse(const QString& why) { throw platform::Error(platform::ErrInvalidCall, why); }

}  // namespace

// Keeps the order given and drops the locked ones. Callers that line things up pass the selection
// without its first control, so a locked control can still be the one the others are measured
// against.
QList<Control*> FormDesigner::movable(const QList<Control*>& controls) const {
    QList<Control*> out;
    for (Control* c : controls)
        if (!isLocked(c)) out.push_back(c);
    return out;
}

// With an empty selection and least at 0 the answer is true: all_of never calls the lambda then,
// so first() is not reached on an empty list.
bool FormDesigner::canArrange(int least) const {
    const QList<Control*> s = selection();
    if (s.size() < least) return false;
    // The primary one's container holds them all.
    return std::all_of(s.begin(), s.end(), [&](Control* c) { return c->parentWidget() == s.first()->parentWidget(); });
}

// The geometry is set first and the step pushed after, so an exception while setting it leaves no
// step behind. Each entry carries the rectangle before and after, which is what undo and redo work
// from.
void FormDesigner::pushArranged(const QList<Geometry>& changes, const QString& text) {
    applyGeometry(changes, true);
    pushGeometry(changes, text, false, false);
}

// Only the controls of the primary one's container are lined up with it.
static QList<Control*> sameContainer(const QList<Control*>& s) {
    QList<Control*> out;
    for (Control* c : s)
        if (c->parentWidget() == s.first()->parentWidget()) out.push_back(c);
    return out;
}

// Works in three stages: take the first selected control's rectangle as the reference, work out a
// target for each unlocked other one, then hand the whole list over as a single step. Controls in
// another container are left out, because their coordinates count from a different corner.
void FormDesigner::align(Align a) {
    const QList<Control*> s = sameContainer(selection());
    if (s.size() < 2)
        refuse(QCoreApplication::translate("designer::FormDesigner",
                                           "Select two controls or more to align; the first selected is the one the others line up with"));
    const QRect r = twipsOf(s.first());
    QList<Geometry> changes;
    // mid(1) leaves the reference out, so it stays put whether it is locked or not.
    for (Control* c : movable(s.mid(1))) {
        const QRect b = twipsOf(c);
        // Starts as a copy of the present rectangle, so the axis not being aligned and the size
        // stay as they are.
        QRect t = b;
        switch (a) {
            case Align::Left: t.moveLeft(r.x()); break;
            // The edge is worked out as x + width, since QRect::right() is one less than that.
            // With a reference at 100, 500 wide, and a control 200 wide, the new left is 100 + 500
            // - 200 = 400.
            case Align::Right: t.moveLeft(r.x() + r.width() - b.width()); break;
            case Align::Top: t.moveTop(r.y()); break;
            case Align::Bottom: t.moveTop(r.y() + r.height() - b.height()); break;
            // Half the difference in width is added to the reference's left: at 100, 500 wide,
            // against a control 200 wide, that gives 100 + 300 / 2 = 250. A control wider than the
            // reference gets a negative half and sticks out on both sides.
            case Align::Centre: t.moveLeft(r.x() + (r.width() - b.width()) / 2); break;
            case Align::Middle: t.moveTop(r.y() + (r.height() - b.height()) / 2); break;
        }
        changes.push_back({c, b, t});
    }
    // Indexed by the value of the enum, so the entries must stand in the order of Align; a new
    // kind of alignment needs its text here too. QT_TRANSLATE_NOOP only marks the texts for
    // translation, and the lookup happens when the step is named.
    static const char* const names[] = {
        QT_TRANSLATE_NOOP("designer::FormDesigner", "Align Left"),    QT_TRANSLATE_NOOP("designer::FormDesigner", "Align Right"),
        QT_TRANSLATE_NOOP("designer::FormDesigner", "Align Top"),     QT_TRANSLATE_NOOP("designer::FormDesigner", "Align Bottom"),
        QT_TRANSLATE_NOOP("designer::FormDesigner", "Align Centres"), QT_TRANSLATE_NOOP("designer::FormDesigner", "Align Middles")};
    pushArranged(changes, QCoreApplication::translate("designer::FormDesigner", names[int(a)]));
}

// Takes the whole selection, not just one container's part of it: only width and height are
// written, and they mean the same in whatever container a control sits.
void FormDesigner::makeSameSize(SameSize which) {
    const QList<Control*> s = selection();
    if (s.size() < 2)
        refuse(QCoreApplication::translate("designer::FormDesigner", "Select two controls or more; the others take the size of the first selected"));
    const QRect r = twipsOf(s.first());
    QList<Geometry> changes;
    for (Control* c : movable(s.mid(1))) {
        const QRect b = twipsOf(c);
        QRect t = b;
        // Each test excludes the one case that leaves this dimension alone, so the remaining value
        // of SameSize passes both and sets width and height.
        if (which != SameSize::Height) t.setWidth(r.width());
        if (which != SameSize::Width) t.setHeight(r.height());
        changes.push_back({c, b, t});
    }
    pushArranged(changes, which == SameSize::Width    ? QCoreApplication::translate("designer::FormDesigner", "Make Same Width")
                          : which == SameSize::Height ? QCoreApplication::translate("designer::FormDesigner", "Make Same Height")
                                                      : QCoreApplication::translate("designer::FormDesigner", "Make Same Size"));
}

// Sorts the controls along the axis, shares out the free room between the first and the last, and
// moves those between. Three is the least that makes sense, as the two ends do not move.
void FormDesigner::spaceEvenly(Spacing how) {
    QList<Control*> s = sameContainer(selection());
    if (s.size() < 3) refuse(QCoreApplication::translate("designer::FormDesigner", "Select three controls or more to space them evenly"));
    const bool across = how == Spacing::Across;
    // These two pick the axis, so the arithmetic below is written once for across and down.
    auto start = [across](const QRect& r) { return across ? r.x() : r.y(); };
    auto length = [across](const QRect& r) { return across ? r.width() : r.height(); };
    // Neighbours are found by position, not by the order of selection. The sort is stable, so
    // controls with the same start keep their order of selection.
    std::stable_sort(s.begin(), s.end(), [&](Control* a, Control* b) { return start(twipsOf(a)) < start(twipsOf(b)); });
    // The outermost two stay; the gaps between all of them become equal.
    const QRect first = twipsOf(s.first()), last = twipsOf(s.last());
    // Span runs from the start of the first to the end of the last. With starts 0, 150, 400 and
    // lengths 100, 50, 100 it is 500; the lengths add up to 250, so 250 is left for two gaps. It
    // comes out negative when the controls are together longer than the span, and they then
    // overlap evenly.
    const int span = start(last) + length(last) - start(first);
    int lengths = 0;
    for (Control* c : s) lengths += length(twipsOf(c));
    const int gaps = span - lengths;
    const int n = int(s.size()) - 1;
    QList<Geometry> changes;
    int before = 0;
    for (int i = 0; i < s.size(); ++i) {
        const QRect b = twipsOf(s[i]);
        QRect t = b;
        // Multiplying before dividing keeps the rounding from adding up from gap to gap. In the
        // example the middle one lands at 0 + 100 + 250 * 1 / 2 = 225, and the last at 0 + 150 +
        // 250 = 400, exactly where it was.
        const int at = start(first) + before + gaps * i / n;
        if (across) t.moveLeft(at);
        else t.moveTop(at);
        // Added for a locked control too: it keeps its share of the row in the sums although it is
        // not moved.
        before += length(b);
        if (t != b && !isLocked(s[i])) changes.push_back({s[i], b, t});
    }
    pushArranged(changes, across ? QCoreApplication::translate("designer::FormDesigner", "Space Evenly Across")
                                 : QCoreApplication::translate("designer::FormDesigner", "Space Evenly Down"));
}

// Moves the selection as one block, so the controls keep their distances from one another. A group
// larger than its container gets a negative margin and sticks out equally on both sides.
void FormDesigner::centreInContainer(Qt::Orientations o) {
    const QList<Control*> s = sameContainer(selection());
    if (s.isEmpty()) refuse(QCoreApplication::translate("designer::FormDesigner", "Select the controls to centre"));
    QWidget* container = s.first()->parentWidget();
    QSize room;
    // A container that is a control gives its own size; otherwise the controls sit on the form
    // itself and its size counts.
    if (auto* c = qobject_cast<Control*>(container)) room = QSize(c->Width(), c->Height());
    else if (form_) room = QSize(form_->Width(), form_->Height());
    QRect group;
    // Starts from a null rectangle, which united() ignores, so the result is the box round the
    // controls alone. Locked ones are part of the box even though they stay where they are.
    for (Control* c : s) group = group.united(twipsOf(c));
    // The wanted left less the present one: in a room of 1000, a group at 100 that is 400 wide
    // moves by 600 / 2 - 100 = 200. An axis not asked for gets 0.
    const int dx = o & Qt::Horizontal ? (room.width() - group.width()) / 2 - group.x() : 0;
    const int dy = o & Qt::Vertical ? (room.height() - group.height()) / 2 - group.y() : 0;
    QList<Geometry> changes;
    for (Control* c : movable(s)) {
        const QRect b = twipsOf(c);
        changes.push_back({c, b, b.translated(dx, dy)});
    }
    pushArranged(changes, o == Qt::Horizontal ? QCoreApplication::translate("designer::FormDesigner", "Centre Horizontally")
                          : o == Qt::Vertical ? QCoreApplication::translate("designer::FormDesigner", "Centre Vertically")
                                              : QCoreApplication::translate("designer::FormDesigner", "Centre in Form"));
}

// A control moves in the form's order with the controls inside it, which must follow their
// container there; among its container's children it goes last (front) or first (back).
static QList<QPointer<Control>> reordered(const QList<Control*>& all, const QList<Control*>& moved, bool front) {
    // Counts a control as inside itself, so the group gathered below holds the moved control along
    // with its contents.
    auto inside = [](Control* outer, Control* c) { return outer == c || outer->isAncestorOf(c); };
    QList<Control*> order = all;
    for (Control* m : moved) {
        QList<Control*> group;
        for (Control* c : order)
            if (inside(m, c)) group.push_back(c);
        // Taken out before the target is looked for, so that the position found is one in the list
        // without the group and can be used for the insertion as it is.
        for (Control* c : group) order.removeOne(c);
        QWidget* parent = m->parentWidget();
        qsizetype at = 0;
        if (front) {
            // After the last control that sits in the same container (or inside one there).
            at = 0;
            for (qsizetype i = 0; i < order.size(); ++i)
                if (parent->isAncestorOf(order[i])) at = i + 1;
            if (!qobject_cast<Control*>(parent)) at = order.size();
        } else {
            // Just after the container itself, before its other children.
            const auto container = std::find(order.begin(), order.end(), qobject_cast<Control*>(parent));
            // With order A, P, B, C, where B and C sit in P, sending C back leaves A, P, B; P is
            // at 1, so C goes in at 2 and the result is A, P, C, B. On the form itself the cast
            // gives null, nothing is found, and the group goes to the very start.
            at = container == order.end() ? 0 : (container - order.begin()) + 1;
        }
        for (qsizetype i = 0; i < group.size(); ++i) order.insert(at + i, group[i]);
    }
    // Guarded pointers, because the list ends up in an undo step that can outlive a control.
    QList<QPointer<Control>> out;
    for (Control* c : order) out.push_back(c);
    return out;
}

void FormDesigner::bringToFront() {
    const QList<Control*> s = selection();
    if (s.isEmpty()) refuse(QCoreApplication::translate("designer::FormDesigner", "Select the controls to bring to the front"));
    const QList<Control*> all = controls();
    QList<QPointer<Control>> before;
    for (Control* c : all) before.push_back(c);
    // In their own order, so that the selection keeps its stacking among itself.
    QList<Control*> moved;
    // Moving each to the end in turn keeps them in order: from A B C D, bringing A and C forward
    // gives B C D A, then B D A C.
    for (Control* c : all)
        if (s.contains(c)) moved.push_back(c);
    const QList<QPointer<Control>> after = reordered(all, moved, true);
    // Already in front: no step is pushed, so undo never has one that does nothing.
    if (after == before) return;
    OrderCommand::apply(this, after);
    undo_.push(new OrderCommand(this, before, after, QCoreApplication::translate("designer::FormDesigner", "Bring to Front")));
}

void FormDesigner::sendToBack() {
    const QList<Control*> s = selection();
    if (s.isEmpty()) refuse(QCoreApplication::translate("designer::FormDesigner", "Select the controls to send to the back"));
    const QList<Control*> all = controls();
    QList<QPointer<Control>> before;
    for (Control* c : all) before.push_back(c);
    // Collected backwards because each one sent to the back goes beneath the one before it: from A
    // B C D with B and D chosen, D goes first to give D A B C, then B to give B D A C.
    QList<Control*> moved;
    for (Control* c : all)
        if (s.contains(c)) moved.push_front(c);   // the last goes back first, so the first ends lowest
    const QList<QPointer<Control>> after = reordered(all, moved, false);
    if (after == before) return;
    OrderCommand::apply(this, after);
    undo_.push(new OrderCommand(this, before, after, QCoreApplication::translate("designer::FormDesigner", "Send to Back")));
}

// --- the tab order ---------------------------------------------------------------------------

bool FormDesigner::takesFocus(const Control* c) {
    if (!c) return false;
    // A control may hand its focus on to another widget, so the whole chain of proxies is followed
    // and one that accepts Tab is enough.
    for (const QWidget* w = c; w; w = w->focusProxy())
        if (w->focusPolicy() & Qt::TabFocus) return true;
    if (isContainer(c)) return false;   // what is inside a frame is listed on its own
    // A control made of widgets of its own (the navigator's toolbar, the data control's arrows).
    const QList<QWidget*> inner = c->findChildren<QWidget*>();
    // Windows among the children are passed over, since Tab does not travel from the form into a
    // separate window.
    return std::any_of(inner.begin(), inner.end(), [](const QWidget* w) { return (w->focusPolicy() & Qt::TabFocus) && !w->isWindow(); });
}

// Leaves out labels and whatever else takes no focus; setTabOrder() takes a list of this kind and
// finds places for the others itself.
QList<Control*> FormDesigner::tabOrder() const {
    if (!form_) return {};
    QList<Control*> out;
    for (Control* c : form_->controls().inTabOrder())
        if (takesFocus(c)) out.push_back(c);
    return out;
}

// The controls given come first, then the other focusable ones in their present order, then what
// takes no focus. Each label goes just ahead of its buddy. With L1 T1 L2 T2 F now and T2 given,
// the result is L2 T2 L1 T1 F, numbered 0 to 4.
void FormDesigner::setTabOrder(const QList<Control*>& first, bool merge) {
    if (!form_) return;
    // Checks the whole list before any index is written, so a refusal cannot leave the order half
    // changed.
    for (Control* c : first)
        if (!takesFocus(c))
            refuse(QCoreApplication::translate("designer::FormDesigner", "%1 takes no focus, so it has no place in the tab order").arg(nameOf(c)));
    const QList<Control*> byTab = form_->controls().inTabOrder();
    // The label of each control, as the tab order gives it now: it goes along with it.
    QHash<Control*, QList<Control*>> labelsOf;
    QList<Control*> rest;
    for (Control* c : byTab) {
        if (takesFocus(c)) continue;
        auto* label = qobject_cast<platform::Label*>(c);
        // Only a label whose buddy can take focus travels with it; one without a buddy, or with a
        // buddy that is no tab stop, is numbered at the end with the rest.
        if (Control* b = label ? label->buddy() : nullptr; b && takesFocus(b)) labelsOf[b].push_back(c);
        else rest.push_back(c);
    }
    QList<Control*> focused = first;
    for (Control* c : byTab)
        if (takesFocus(c) && !focused.contains(c)) focused.push_back(c);
    QList<Control*> order;
    for (Control* c : focused) {
        order += labelsOf.value(c);
        order.push_back(c);
    }
    order += rest;

    // The step is made from the difference between two snapshots and not from the numbers assigned
    // below, so controls that already had the right index need no entry.
    const Snapshot before = snapshot();
    {
        // The braces end this guard before the second snapshot is taken.
        Applying applying(this);
        for (qsizetype i = 0; i < order.size(); ++i) order[i]->setTabIndex(int(i));
    }
    const QList<Change> changes = difference(before, snapshot());
    // The form is still reported as changed, so listeners read the order again, but no empty step
    // goes on the undo stack.
    if (changes.isEmpty()) {
        emit formChanged();
        return;
    }
    undo_.push(new TabOrderCommand(this, changes, QCoreApplication::translate("designer::FormDesigner", "Tab Order"), merge));
    emit formChanged();
}

// --- locks -------------------------------------------------------------------------------------

bool FormDesigner::isLocked(const Control* c) const {
    // The lock is kept in the designer's list and compared by pointer, so renaming a control or
    // giving it another index does not unlock it.
    return std::any_of(locked_.begin(), locked_.end(), [c](const QPointer<Control>& l) { return l == c; });
}

// Goes through the form's controls and not through locked_, which gives the form's order and
// passes over entries for controls that are off the form or gone.
QList<Control*> FormDesigner::lockedControls() const {
    QList<Control*> out;
    for (Control* c : controls())
        if (isLocked(c)) out.push_back(c);
    return out;
}

QStringList FormDesigner::lockedNames() const {
    QStringList out;
    for (Control* c : lockedControls()) out << nameOf(c);
    return out;
}

// Only controls whose state really changes are kept, so the text counts those: with three selected
// and one already locked it reads "Lock 2 controls". Nothing is locked here; push() calls redo(),
// and LockCommand does it there.
void FormDesigner::setLocked(const QList<Control*>& cs, bool locked) {
    QList<QPointer<Control>> changed;
    for (Control* c : cs)
        if (c && isLocked(c) != locked) changed.push_back(c);
    if (changed.isEmpty()) return;
    const QString text = changed.size() == 1 ? (locked ? QCoreApplication::translate("designer::FormDesigner", "Lock %1")
                                                       : QCoreApplication::translate("designer::FormDesigner", "Unlock %1"))
                                                   .arg(nameOf(changed.first()))
                                             : (locked ? QCoreApplication::translate("designer::FormDesigner", "Lock %1 controls")
                                                       : QCoreApplication::translate("designer::FormDesigner", "Unlock %1 controls"))
                                                   .arg(changed.size());
    undo_.push(new LockCommand(this, changed, locked, text));
}

}  // namespace designer
