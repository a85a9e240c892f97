#pragma once
// An ordered collection of controls: a form's (what its controls see as HostControls) or a
// user control's own inner widgets. The order is the order of adding and never changes.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

namespace platform {

class Control;

class ControlCollection {
public:
    explicit ControlCollection(QWidget* owner) : owner_(owner) {}
    ~ControlCollection();
    ControlCollection(const ControlCollection&) = delete;
    ControlCollection& operator=(const ControlCollection&) = delete;

    // Lists the control under its name (and array index, -1 outside an array). Fails with
    // error 5 for an empty name, or when the name and index are taken, or when the name
    // mixes array and non-array use.
    void add(Control* c, const QString& name, int index = -1);
    // As add, at `position` in the order (a control taken out and put back, as a designer's
    // undo does); out of range appends.
    void insert(int position, Control* c, const QString& name, int index = -1);
    // Gives a listed control another name (and index), with the checks of add; it keeps its
    // place in the order.
    void rename(Control* c, const QString& name, int index = -1);
    void remove(Control* c);
    // Where the control stands in the order; -1 when not listed.
    int indexOf(const Control* c) const;

    int Count() const { return int(items_.size()); }
    // Item from 0; throws error 9 out of range.
    Control* Item(int i) const;
    Control* find(const QString& name, int index = -1) const;   // name matched regardless of case
    QList<Control*> all() const;
    // The controls in tab order: by TabIndex, and in the collection's order where it is equal.
    QList<Control*> inTabOrder() const;
    QWidget* owner() const { return owner_; }

private:
    void checkName(const Control* c, const QString& name, int index) const;
    QWidget* owner_;
    QList<QPointer<Control>> items_;
};

}  // namespace platform
