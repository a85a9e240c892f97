#pragma once
// The form at design time: the form itself, shown inside the designer's window with a title
// bar and a snap grid, and over it a transparent layer that takes the mouse and the keyboard,
// so that the controls never react as they do at run time. On that layer: click to select
// (Ctrl+click adds or removes), drag to move, the handles to resize, a rubber band on the
// empty form, arrow keys to nudge (Ctrl: one pixel; Shift: resize), Delete, Tab to the next
// control, and the toolbox's class placed by a click or a dragged rectangle.
#include <QPointer>
#include <QRect>
#include <QWidget>

class QPainter;

#include "apps/tavrion/designer/form_designer.h"

namespace designer {

class SelectionLayer;

class DesignSurface : public QWidget {
    Q_OBJECT
public:
    // Shows the designer's form; from now on this widget owns it.
    explicit DesignSurface(FormDesigner* designer, QWidget* parent = nullptr);
    ~DesignSurface() override;

    FormDesigner* designer() const { return designer_; }
    SelectionLayer* layer() const { return layer_; }
    // Where the form stands on the surface.
    QRect formRect() const;
    // A control's rectangle on the surface, in pixels.
    QRect rectOf(const Control* c) const;
    // The control under a point of the surface (the innermost listed one); null on the form.
    Control* controlAt(const QPoint& surfacePoint) const;
    // The container under a point for a new control: a frame or panel, or the form.
    QWidget* containerAt(const QPoint& surfacePoint) const;

    // The class the next click places; empty for the pointer.
    QString placing() const { return placing_; }
    void setPlacing(const QString& progId);

    // The tab-order mode: each control that takes the focus shows its TabIndex, and clicks
    // give the controls clicked the first places of the tab order, in the order clicked.
    bool tabOrderMode() const { return tabOrderMode_; }
    void setTabOrderMode(bool on);
    // The controls clicked since the mode began.
    QList<Control*> tabOrderClicks() const;

    static constexpr int Margin = 16;
    static constexpr int TitleHeight = 22;

signals:
    // The toolbox's class was placed (or placing cancelled): back to the pointer.
    void placingFinished();
    void tabOrderModeChanged(bool on);
    void contextMenuRequested(const QPoint& globalPos);
    void doubleClicked(Control* c);
    void statusMessage(const QString& text);

protected:
    void paintEvent(QPaintEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void layOut();
    void paintGrid(QWidget* w);

    FormDesigner* designer_;
    QPointer<platform::Form> form_;
    SelectionLayer* layer_ = nullptr;
    QString placing_;
    bool tabOrderMode_ = false;
    QList<QPointer<Control>> tabClicks_;
    friend class SelectionLayer;
};

// The transparent layer over the form.
class SelectionLayer : public QWidget {
    Q_OBJECT
public:
    explicit SelectionLayer(DesignSurface* surface);

    enum Handle { None = -1, TopLeft, Top, TopRight, Right, BottomRight, Bottom, BottomLeft, Left };
    static constexpr int HandleSize = 7;
    // The handle of a rectangle under a point, or None.
    static Handle handleAt(const QRect& r, const QPoint& p);
    static QRect handleRect(const QRect& r, Handle h);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    bool event(QEvent* e) override;

private:
    void onPress(QMouseEvent* e);
    void onMove(QMouseEvent* e);
    void onRelease(QMouseEvent* e);
    void onKey(QKeyEvent* e);
    enum class Drag { Idle, Pending, Moving, Resizing, ResizingForm, Band, Placing };
    void beginMove(const QPoint& p);
    void updateMove(const QPoint& p);
    void updateResize(const QPoint& p);
    void updateFormResize(const QPoint& p);
    void finishBand();
    void finishPlacing(const QPoint& p);
    void updateCursor(const QPoint& p);
    void selectNext(bool forward);
    void clickTabOrder(const QPoint& p);
    void paintTabOrder(QPainter& p);
    void report(const Control* c);
    QRect formHandleArea() const;

    DesignSurface* surface_;
    FormDesigner* d_;
    Drag drag_ = Drag::Idle;
    QPoint pressAt_;
    QPoint current_;
    Handle handle_ = None;
    QPointer<Control> resized_;
    QList<Geometry> moving_;     // the controls moved and where they were, in twips
    QSize formBefore_;           // twips
    QPointer<QWidget> placeInto_;
};

}  // namespace designer
