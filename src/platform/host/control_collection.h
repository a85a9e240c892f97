#pragma once
// An ordered collection of controls: a form's (what its controls see as HostControls) or a
// user control's own inner widgets. The order is the order of adding and never changes.
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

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
    // Sorted once and kept until a control is listed, taken out or given another TabIndex.
    const QList<Control*>& inTabOrder() const;
    // Where the control stands in the tab order; -1 when not listed.
    qsizetype tabOrderPosition(const Control* c) const;
    void tabOrderChanged() { tabOrder_.reset(); }
    QWidget* owner() const { return owner_; }

private:
    // A name (case folded) and an array index, -1 outside an array.
    struct Key {
        QString name;
        int index;
        bool operator==(const Key&) const = default;
    };
    friend size_t qHash(const Key& k, size_t seed) { return qHashMulti(seed, k.name, k.index); }
    static Key keyOf(const QString& name, int index) { return {name.toCaseFolded(), index}; }
    void checkName(const Control* c, const QString& name, int index) const;
    void unindex(Control* c);
    QWidget* owner_;
    QList<QPointer<Control>> items_;
    // The controls by name and index, and the number of elements of each control array, so
    // that listing and finding a control does not look at every other one.
    QHash<Key, Control*> byKey_;
    QHash<QString, int> elements_;
    struct TabOrder {
        QList<Control*> order;
        QHash<const Control*, qsizetype> position;
    };
    mutable std::unique_ptr<TabOrder> tabOrder_;
};

}  // namespace platform
