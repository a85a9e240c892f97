#pragma once
// The undo steps of the designer. Each keeps the old and the new values it needs and the
// selection of its time, which undo and redo bring back.
#include "apps/tavrion/designer/form_designer.h"

#include <QUndoCommand>
#include <memory>

namespace designer {

// Properties written through the controls' setters (the grid, a property page).
class PropertyCommand : public QUndoCommand {
public:
    // The changes have already been made; the first redo does nothing.
    PropertyCommand(FormDesigner* d, QList<Change> changes, const QString& text);
    void undo() override;
    void redo() override;
    const QList<Change>& changes() const { return changes_; }

protected:
    void setChanges(QList<Change> changes) { changes_ = std::move(changes); }

private:
    FormDesigner* d_;
    QList<Change> changes_;
    QList<QPointer<Control>> selection_;
    bool done_ = true;
};

// The tab order set by the clicks of one session of the tab-order mode: each click joins the
// step of the click before it.
class TabOrderCommand : public PropertyCommand {
public:
    enum { MergeId = 0x7a02 };
    TabOrderCommand(FormDesigner* d, QList<Change> changes, const QString& text, bool merge)
        : PropertyCommand(d, std::move(changes), text), merge_(merge) {}
    int id() const override { return MergeId; }
    bool mergeWith(const QUndoCommand* other) override;

private:
    bool merge_;
};

// The order of the form's controls, which is the order of the form file and their stacking
// order (bring to front, send to back).
class OrderCommand : public QUndoCommand {
public:
    // The order has already been changed to `after`.
    OrderCommand(FormDesigner* d, QList<QPointer<Control>> before, QList<QPointer<Control>> after, const QString& text);
    void undo() override;
    void redo() override;
    // Lists the controls in this order and stacks each container's children the same way.
    static void apply(FormDesigner* d, const QList<QPointer<Control>>& order);

private:
    FormDesigner* d_;
    QList<QPointer<Control>> before_, after_;
    QList<QPointer<Control>> selection_;
    bool done_ = true;
};

// Controls locked or unlocked.
class LockCommand : public QUndoCommand {
public:
    LockCommand(FormDesigner* d, QList<QPointer<Control>> controls, bool locked, const QString& text);
    void undo() override;
    void redo() override;

private:
    void set(bool locked);
    FormDesigner* d_;
    QList<QPointer<Control>> controls_;
    QList<bool> before_;
    bool locked_;
};

// Moves and resizes, in twips.
class GeometryCommand : public QUndoCommand {
public:
    enum { MergeId = 0x7a01 };
    // A nudge (an arrow key) that repeats joins the nudge before it: a held key is one step.
    GeometryCommand(FormDesigner* d, QList<Geometry> changes, const QString& text, bool nudge, bool repeat);
    void undo() override;
    void redo() override;
    int id() const override { return nudge_ ? MergeId : -1; }
    bool mergeWith(const QUndoCommand* other) override;

private:
    FormDesigner* d_;
    QList<Geometry> changes_;
    QList<QPointer<Control>> selection_;
    bool nudge_;
    bool repeat_;
};

// A control placed or deleted (with the controls inside it). A control taken off the form is
// kept, unlisted and hidden, so that undo brings back the very same object at its place in
// the form's order and among its siblings.
class PresenceCommand : public QUndoCommand {
public:
    enum Action { Add, Delete };
    // For Add the controls are already on the form; for Delete the first redo takes them off.
    PresenceCommand(FormDesigner* d, Action action, const QList<Control*>& controls,
                    const QList<QPointer<Control>>& selectionBefore, const QString& text);
    ~PresenceCommand() override;
    void undo() override;
    void redo() override;

private:
    void takeOff();
    void putBack();

    struct Placed {
        QPointer<Control> control;
        QPointer<QWidget> parent;
        QPointer<QWidget> above;   // the sibling stacked just above it
        QRect geometry;            // pixels
    };
    struct Listed {
        QPointer<Control> control;
        int position = -1;
        QString name;
        int index = -1;
    };
    FormDesigner* d_;
    Action action_;
    QList<Placed> placed_;
    QList<Listed> listed_;
    std::unique_ptr<QWidget> limbo_;   // holds the controls while they are off the form
    bool present_;
    QList<QPointer<Control>> selectionOn_, selectionOff_;
};

}  // namespace designer
