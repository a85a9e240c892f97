#pragma once
// Shared plumbing of the widgets that wrap a real Qt widget: the inner widget fills the control
// and receives its colours, font and mouse pointer. The inner widget is an implementation
// detail: it is never listed among the form's controls.
#include "platform/host/control.h"

namespace platform {

class InnerControl : public Control {
    Q_OBJECT
public:
    explicit InnerControl(QWidget* parent = nullptr);

    QWidget* inner() const { return inner_; }

protected:
    // Installs (or replaces) the inner widget; the old one is deleted.
    void setInner(QWidget* w);
    void applyColors() override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool event(QEvent* e) override;
    // Called after the font changed (AutoSize labels re-measure here).
    virtual void fontChanged() {}
    // Edit boxes show the button face behind their text while disabled; set before setInner.
    bool faceWhenDisabled_ = false;

private:
    void forwardCursor();
    QWidget* inner_ = nullptr;
    // The pointers the inner widget and its viewport had of their own, restored for pointer 0.
    struct OwnCursor {
        QWidget* widget = nullptr;
        bool set = false;
        QCursor cursor;
    };
    OwnCursor own_[2];
};

// Alignment values of text properties: 0 left, 1 right, 2 centre.
Qt::Alignment horizontalAlignment(int a);

}  // namespace platform
