#pragma once
// Shared plumbing of the widgets that wrap a real Qt widget: the inner widget fills the control
// and receives its colours, font and mouse pointer. The inner widget is an implementation
// detail: it is never listed among the form's controls.
#include "platform/host/control.h"
#include "platform/host/qt_boundary.h"

#include <QPointer>

namespace platform {

class InnerControl : public Control {
    Q_OBJECT
public:
    explicit InnerControl(QWidget* parent = nullptr);
    ~InnerControl() override;

    QWidget* inner() const { return inner_; }

protected:
    // Installs (or replaces) the inner widget; the old one is deleted.
    void setInner(QWidget* w);
    // Connects a signal of a Qt widget inside this control to a handler of the control. Qt goes
    // on with its own work after emitting the signal; should an event raised from the handler
    // destroy this control (or its form), the inner widget therefore outlives the control until
    // control returns to the event loop. A failure of the event's handler stops at this
    // boundary: it is thrown again by the code of ours that called into the widget, if any
    // (throughQt), and told to the user otherwise.
    template <class Sender, class Signal, class Handler>
    QMetaObject::Connection onInner(Sender* sender, Signal signal, Handler handler) {
        return connect(sender, signal, this, [this, handler](auto&&... args) {
            const InsideInner inside(this);
            fromQt(this, [&] { handler(args...); });
        });
    }
    void applyColors() override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool event(QEvent* e) override;
    // Called after the font changed (AutoSize labels re-measure here).
    virtual void fontApplied() {}
    // Edit boxes show the button face behind their text while disabled; set before setInner.
    bool faceWhenDisabled_ = false;

private:
    struct InsideInner {
        explicit InsideInner(InnerControl* c) : control(c) { ++c->insideInner_; }
        ~InsideInner() { if (control) --control->insideInner_; }
        QPointer<InnerControl> control;
    };
    void forwardCursor();
    QWidget* inner_ = nullptr;
    int insideInner_ = 0;   // handlers of the inner widget's signals now running
    // The pointers the inner widget and its viewport had of their own, restored for pointer 0.
    struct OwnCursor {
        QWidget* widget = nullptr;
        bool set = false;
        QCursor cursor;
    };
    OwnCursor own_[2];
};

// Sets a member of a control for a scope, and puts it back on the way out (a failure's way
// included) unless the control went meanwhile.
template <class T>
class ScopedValue {
public:
    ScopedValue(QObject* owner, T& member, T value) : owner_(owner), member_(member), old_(member) { member_ = value; }
    ~ScopedValue() {
        if (owner_) member_ = old_;
    }
    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;

private:
    QPointer<QObject> owner_;
    T& member_;
    T old_;
};

// Alignment values of text properties: 0 left, 1 right, 2 centre.
Qt::Alignment horizontalAlignment(int a);

}  // namespace platform
