/*
 * Shows the form being designed as a live child widget inside a painted window frame, with a
 * transparent layer over it that takes the mouse and the keyboard. The surface answers where
 * things are (hit tests, rectangles) and holds the placing and tab-order modes; the layer turns
 * presses, moves, releases and keys into selections, drags and calls on the designer. A drag runs
 * press, move, release: the press picks a Drag state and notes the starting values, moves change
 * the controls at once from those values, and the release hands the old values to the designer to
 * be recorded. The layer covers the whole surface, so points mean the same in both.
 */
#include "apps/tavrion/designer/design_surface.h"

#include "platform/host/colors.h"
#include "platform/host/control.h"
#include "platform/host/form.h"
#include "platform/host/units.h"
#include "platform/host/user_control.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>

namespace designer {

using platform::units::TwipsPerPixel;

DesignSurface::DesignSurface(FormDesigner* designer, QWidget* parent)
    : QWidget(parent), designer_(designer), form_(designer->form()) {
    setObjectName(QStringLiteral("DesignSurface"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Dark);
    QPalette p = palette();
    p.setColor(QPalette::Dark, QColor(128, 128, 128));
    setPalette(p);
    if (form_) {
        // The form becomes a widget of the designer's window; Qt owns it through this surface.
        designer_->holder_.release();
        // The designer's holder has let go of the form before this line; with two owners it would
        // be deleted twice. setParent hides a widget, which is why show() has to come after it.
        form_->setParent(this, Qt::Widget);
        form_->setBackgroundRole(QPalette::Window);   // not the surface's, which it would inherit
        form_->installEventFilter(this);
        form_->show();   // Load, and every control's Show, as at design time
    }
    // Made after the form has become a child, so that it starts out above it; layOut raises it
    // again each time.
    layer_ = new SelectionLayer(this);
    connect(designer_, &FormDesigner::formChanged, this, [this] {
        layOut();
        layer_->update();
        update();
    });
    // A new selection changes nothing but the marks, so the layer is repainted without a new
    // layout.
    connect(designer_, &FormDesigner::selectionChanged, layer_, qOverload<>(&QWidget::update));
    // The keyboard never reaches a control of the form (Tab from the toolbox, a control that
    // takes the focus itself): what is typed would change it behind the designer's back, and
    // an access key would press it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && form_ && (now == form_ || form_->isAncestorOf(now))) layer_->setFocus(Qt::OtherFocusReason);
    });
    connect(designer_, &FormDesigner::gridChanged, this, [this] {
        if (form_) form_->update();
    });
    layOut();
}

DesignSurface::~DesignSurface() {
    // The form is a child, so QWidget's destructor deletes it after this body has run. Taking the
    // filter off first keeps the form's last events from reaching a surface that is half
    // destroyed.
    if (form_) form_->removeEventFilter(this);
}

QRect DesignSurface::formRect() const { return form_ ? form_->geometry() : QRect(); }

QRect DesignSurface::rectOf(const Control* c) const {
    // A control off the form, such as a deleted one kept for undo, gives a null rectangle, which
    // the painting code tests for. The check is also needed by mapTo, which requires the surface
    // to be an ancestor.
    if (!c || !form_ || !form_->isAncestorOf(c)) return {};
    return QRect(c->mapTo(const_cast<DesignSurface*>(this), QPoint(0, 0)), c->size());
}

// The innermost listed control under a point of `parent`, topmost first. Qt's childAt would
// pass over a control that lets the mouse through at run time (a line); here every control
// can be picked.
static Control* hitControl(const FormDesigner* d, QWidget* parent, const QPoint& p) {
    // Qt keeps children in stacking order with the topmost last, so the walk goes backwards. The
    // point is in the coordinates of `parent`.
    const QObjectList& children = parent->children();
    for (qsizetype i = children.size() - 1; i >= 0; --i) {
        auto* w = qobject_cast<QWidget*>(children[i]);
        if (!w || w->isWindow() || w->isHidden() || !w->geometry().contains(p)) continue;
        auto* c = qobject_cast<Control*>(w);
        // Listed means that the control belongs to this form's own collection. Other widgets are
        // still searched for listed controls inside them, but are never returned themselves.
        const bool listed = c && d->form() && c->collection() == &d->form()->controls();
        // A library control's own widgets are part of it: nothing inside it is picked.
        if (listed && qobject_cast<platform::UserControl*>(c)) return c;
        // Children come before their container, so a label in a frame wins over the frame. A
        // widget that is not listed and holds no hit does not end the search: the siblings stacked
        // below it are tried next.
        if (Control* inner = hitControl(d, w, p - w->pos())) return inner;
        if (listed) return c;
    }
    return nullptr;
}

Control* DesignSurface::controlAt(const QPoint& p) const {
    if (!form_ || !formRect().contains(p)) return nullptr;
    return hitControl(designer_, form_, form_->mapFrom(const_cast<DesignSurface*>(this), p));
}

QWidget* DesignSurface::containerAt(const QPoint& p) const {
    // Climbs from the innermost control until one can hold others: a press on a label inside a
    // frame gives the frame. With no container on the way, or a point off the form, the form
    // itself is the answer.
    for (Control* c = controlAt(p); c; c = designer_->controlOf(c->parentWidget()))
        if (FormDesigner::isContainer(c)) return c;
    return form_;
}

void DesignSurface::setPlacing(const QString& progId) {
    // An empty progId ends the placing mode. This does not emit placingFinished; code that ends
    // the mode emits it right after the call.
    placing_ = progId;
    layer_->setCursor(progId.isEmpty() ? Qt::ArrowCursor : Qt::CrossCursor);
}

void DesignSurface::setTabOrderMode(bool on) {
    if (on == tabOrderMode_) return;
    tabOrderMode_ = on;
    // Cleared on entering and on leaving, so that the first click of a session is alone in the
    // list and clickTabOrder starts a new undo step with it.
    tabClicks_.clear();
    if (on) {
        // The two modes exclude each other. onPress tests the tab order first, so a control type
        // still waiting to be placed would otherwise come back to life when the mode ends.
        setPlacing(QString());
        emit placingFinished();
        emit statusMessage(QCoreApplication::translate("designer::DesignSurface",
                                                       "Tab order: click the controls in the order Tab should reach them; Esc ends"));
    } else {
        emit statusMessage(QString());
    }
    layer_->update();
    emit tabOrderModeChanged(on);
}

QList<Control*> DesignSurface::tabOrderClicks() const {
    QList<Control*> out;
    // The list holds guarded pointers; controls destroyed since they were clicked are passed over.
    for (const auto& c : tabClicks_)
        if (c) out.push_back(c);
    return out;
}

void DesignSurface::layOut() {
    if (!form_) return;
    form_->move(Margin, Margin + TitleHeight);
    // One margin on each side, and the caption's height once, above the form. As the minimum size
    // too, it keeps a layout from squeezing the surface below what the form needs.
    const QSize need(form_->width() + 2 * Margin, form_->height() + TitleHeight + 2 * Margin);
    if (size() != need) {
        setMinimumSize(need);
        resize(need);
    }
    // The layer has to cover the form entirely and lie above it, or presses would go to the
    // controls themselves. Its origin stays at the surface's origin, so a press point remains
    // valid when the form grows during a drag.
    layer_->setGeometry(rect());
    layer_->raise();
}

void DesignSurface::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!form_) return;
    const QRect f = formRect();
    // A window frame around the form, with its caption, as the form will look at run time.
    const QRect frame = f.adjusted(-3, -TitleHeight - 3, 3, 3);
    p.fillRect(frame, platform::toQColor(platform::SysColor::ButtonFace));
    // White on the top and left edges and black on the other two make the frame look raised.
    p.setPen(Qt::white);
    p.drawLine(frame.topLeft(), frame.topRight());
    p.drawLine(frame.topLeft(), frame.bottomLeft());
    p.setPen(Qt::black);
    p.drawLine(frame.bottomLeft(), frame.bottomRight());
    p.drawLine(frame.topRight(), frame.bottomRight());
    // Two pixels less than TitleHeight, which leaves a strip of the frame's colour between the
    // caption and the form.
    const QRect title(f.left(), f.top() - TitleHeight, f.width(), TitleHeight - 2);
    QLinearGradient g(title.topLeft(), title.topRight());
    g.setColorAt(0, QColor(0, 0, 128));
    g.setColorAt(1, QColor(16, 132, 208));
    p.fillRect(title, g);
    QFont font = form_->font();
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    // The text starts 6 pixels in and stops 24 before the right end, hence the 30 taken from the
    // width for eliding. The close box begins 18 pixels from that end, so the two never touch.
    p.drawText(title.adjusted(6, 0, -24, 0), Qt::AlignVCenter | Qt::AlignLeft,
               p.fontMetrics().elidedText(form_->Caption(), Qt::ElideRight, title.width() - 30));
    // The close box, which does nothing here.
    const QRect box(title.right() - 18, title.top() + 3, 16, 14);
    p.fillRect(box, platform::toQColor(platform::SysColor::ButtonFace));
    p.setPen(Qt::black);
    // A one-pixel outline is drawn one pixel beyond the width and height of its rectangle; the -1
    // keeps it within the filled box. The handles below do the same.
    p.drawRect(box.adjusted(0, 0, -1, -1));
    p.drawLine(box.left() + 4, box.top() + 3, box.right() - 4, box.bottom() - 3);
    p.drawLine(box.right() - 4, box.top() + 3, box.left() + 4, box.bottom() - 3);
}

void DesignSurface::paintGrid(QWidget* w) {
    if (!designer_->showsGrid()) return;
    // Twips to whole pixels, fraction dropped: a grid of 2.5 pixels is drawn every 2. The lower
    // limit matters, since a step of 0 would keep the loops below from ever ending.
    const int step = std::max(2, designer_->grid() / TwipsPerPixel);
    QPainter p(w);
    const QColor back = w->palette().color(QPalette::Window);
    // Black dots on a light background, white on a dark one, so that the grid shows whatever
    // colour the form has.
    p.setPen(back.lightness() > 96 ? QColor(0, 0, 0) : QColor(255, 255, 255));
    QList<QPoint> dots;
    for (int y = 0; y < w->height(); y += step)
        for (int x = 0; x < w->width(); x += step) dots.push_back(QPoint(x, y));
    p.drawPoints(dots.constData(), int(dots.size()));
}

bool DesignSurface::eventFilter(QObject* watched, QEvent* e) {
    if (watched == form_) {
        // The background has been filled and the controls are not painted yet: the grid goes
        // between them.
        if (e->type() == QEvent::Paint) paintGrid(form_);
        // The form already has its new size when this event arrives, so layOut can read it. This
        // is how the surface and the layer follow a form that is being resized by its handles.
        if (e->type() == QEvent::Resize) {
            layOut();
            update();
        }
        // The caption is painted by the surface, outside the form, so the form's own repaint would
        // not renew it.
        if (e->type() == QEvent::WindowTitleChange) update();
    }
    return QWidget::eventFilter(watched, e);
}

// ---------------------------------------------------------------------------------------------

SelectionLayer::SelectionLayer(DesignSurface* surface) : QWidget(surface), surface_(surface), d_(surface->designer()) {
    setObjectName(QStringLiteral("SelectionLayer"));
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, moves arrive only while a button is held, and the cursor would not change
    // over the handles.
    setMouseTracking(true);
    // Nothing is filled before paintEvent, so the form shows through wherever no mark is drawn.
    setAttribute(Qt::WA_NoSystemBackground);
}

QRect SelectionLayer::handleRect(const QRect& r, Handle h) {
    const int s = HandleSize;
    // Left, middle and right positions, chosen so that the handles straddle the outline. If
    // HandleSize were 6, a control at x 100 and 80 wide would get handles starting at 96, 137 and
    // 177.
    const int xs[3] = {r.left() - s / 2 - 1, r.left() + r.width() / 2 - s / 2, r.left() + r.width() - s / 2};
    const int ys[3] = {r.top() - s / 2 - 1, r.top() + r.height() / 2 - s / 2, r.top() + r.height() - s / 2};
    // Indexed by the Handle values, which run clockwise from TopLeft (0) to Left (7): BottomRight
    // is 4, so column 2 and row 2. The loops from TopLeft to Left rely on the same order. None
    // must be turned away before the lookup.
    static const int col[8] = {0, 1, 2, 2, 2, 1, 0, 0};
    static const int row[8] = {0, 0, 0, 1, 2, 2, 2, 1};
    if (h == None) return {};
    return QRect(xs[col[h]], ys[row[h]], s, s);
}

SelectionLayer::Handle SelectionLayer::handleAt(const QRect& r, const QPoint& p) {
    // Each handle is a pixel larger to the mouse than it looks. On a tiny control the handles
    // overlap, and the first in clockwise order from TopLeft wins.
    for (int h = TopLeft; h <= Left; ++h)
        if (handleRect(r, Handle(h)).adjusted(-1, -1, 1, 1).contains(p)) return Handle(h);
    return None;
}

QRect SelectionLayer::formHandleArea() const { return surface_->formRect(); }

void SelectionLayer::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QList<Control*> sel = d_->selection();
    const QColor mark(0, 0, 160);
    // Painted from last to first, so that the handles of the first selected end up on top.
    for (qsizetype i = sel.size() - 1; i >= 0; --i) {
        const QRect r = surface_->rectOf(sel[i]);
        if (r.isNull()) continue;
        p.setPen(QPen(mark, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(-1, -1, 0, 0));
        const bool locked = d_->isLocked(sel[i]);
        for (int h = TopLeft; h <= Left; ++h) {
            const QRect hr = handleRect(r, Handle(h));
            // The first selected has solid handles: it is the one the property pages read. A
            // locked control's are grey: they do not size it.
            const QColor ink = locked ? QColor(128, 128, 128) : mark;
            p.setPen(i == 0 ? Qt::white : ink);
            p.setBrush(i == 0 ? QBrush(ink) : QBrush(Qt::white));
            p.drawRect(hr.adjusted(0, 0, -1, -1));
        }
    }
    if (sel.isEmpty()) {
        // The form itself: its right and bottom edges resize it.
        const QRect f = formHandleArea();
        // The form's top left corner is pinned by layOut, so just these three handles are offered;
        // onPress and updateCursor accept the same three.
        for (Handle h : {Right, BottomRight, Bottom}) {
            p.setPen(Qt::white);
            p.setBrush(mark);
            p.drawRect(handleRect(f, h).adjusted(0, 0, -1, -1));
        }
    }
    if (drag_ == Drag::Band || drag_ == Drag::Placing) {
        p.setPen(QPen(Qt::black, 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        // Normalized because the drag may go up or to the left of the press.
        p.drawRect(QRect(pressAt_, current_).normalized());
    }
    if (surface_->tabOrderMode()) paintTabOrder(p);
}

// Each control that takes the focus with its TabIndex in a box at its top left corner: blue
// once clicked in this session, grey before.
void SelectionLayer::paintTabOrder(QPainter& p) {
    QFont f = font();
    f.setBold(true);
    p.setFont(f);
    const QList<Control*> clicked = surface_->tabOrderClicks();
    for (Control* c : d_->tabOrder()) {
        const QRect r = surface_->rectOf(c);
        if (r.isNull()) continue;
        const QString text = QString::number(c->TabIndex());
        // Wide enough for the number plus 8 pixels, but at least 18, so that single digits do not
        // get a sliver of a box.
        const QSize size(std::max(18, p.fontMetrics().horizontalAdvance(text) + 8), p.fontMetrics().height() + 2);
        const QRect box(r.topLeft(), size);
        const bool done = clicked.contains(c);
        p.setPen(Qt::NoPen);
        p.setBrush(done ? QColor(0, 0, 160) : QColor(96, 96, 96));
        p.drawRect(box);
        p.setPen(Qt::white);
        p.drawText(box, Qt::AlignCenter, text);
    }
}

void SelectionLayer::clickTabOrder(const QPoint& at) {
    Control* c = surface_->controlAt(at);
    if (!c) return;
    if (!FormDesigner::takesFocus(c)) {
        emit surface_->statusMessage(QCoreApplication::translate("designer::DesignSurface", "%1 takes no focus: it has no place in the tab order")
                                         .arg(FormDesigner::nameOf(c)));
        return;
    }
    QList<QPointer<Control>>& clicks = surface_->tabClicks_;
    // A control clicked again moves to the end: clicks on A, B and A leave B, A.
    clicks.removeAll(c);
    clicks.push_back(c);
    // The second argument asks to join the undo step of the click before. It is false while the
    // list has one entry, so the first click of a session opens a step of its own.
    d_->setTabOrder(surface_->tabOrderClicks(), clicks.size() > 1);
    // Has to follow setTabOrder, since it shows the TabIndex that the click has just given.
    emit surface_->statusMessage(QCoreApplication::translate("designer::DesignSurface", "%1: TabIndex %2").arg(FormDesigner::nameOf(c)).arg(c->TabIndex()));
    update();
}

void SelectionLayer::report(const Control* c) {
    // Callers pass the primary control or a tracked pointer without testing it, and either may be
    // null.
    if (!c) return;
    const QRect t = FormDesigner::twipsOf(c);
    emit surface_->statusMessage(QCoreApplication::translate("designer::DesignSurface", "%1: %2, %3 - %4 × %5 twips")
                                     .arg(c->objectName())
                                     .arg(t.x())
                                     .arg(t.y())
                                     .arg(t.width())
                                     .arg(t.height()));
}

// The lambdas capture the event by reference, so they must run before guarded returns. The state
// changes of a drag all go through these wrappers.
void SelectionLayer::mousePressEvent(QMouseEvent* e) { d_->guarded([&] { onPress(e); }); }
void SelectionLayer::mouseMoveEvent(QMouseEvent* e) { d_->guarded([&] { onMove(e); }); }
void SelectionLayer::mouseReleaseEvent(QMouseEvent* e) { d_->guarded([&] { onRelease(e); }); }
void SelectionLayer::keyPressEvent(QKeyEvent* e) { d_->guarded([&] { onKey(e); }); }

void SelectionLayer::onPress(QMouseEvent* e) {
    setFocus(Qt::MouseFocusReason);
    const QPoint p = e->position().toPoint();
    // The anchor of the whole drag. Moves measure from here and not from the previous move, so
    // rounding to the grid never adds up.
    pressAt_ = current_ = p;
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    if (e->button() == Qt::RightButton) {
        Control* c = surface_->controlAt(p);
        // A right click on a selected control keeps the whole selection for the menu; on another
        // control it selects that one, and on empty ground it clears.
        if (c && !d_->isSelected(c)) d_->select({c});
        else if (!c) d_->clearSelection();
        return;   // the context menu follows
    }
    if (e->button() != Qt::LeftButton) return;
    if (surface_->tabOrderMode()) {
        clickTabOrder(p);
        return;
    }
    if (!surface_->placing().isEmpty()) {
        drag_ = Drag::Placing;
        // The container is fixed at the press; dragging the band out over another one does not
        // change where the control goes.
        placeInto_ = surface_->containerAt(p);
        return;
    }
    // The handles of the selection come first, then the form's own.
    for (Control* c : d_->selection()) {
        // Handles reach outside their control, so they are tested before controlAt; otherwise a
        // press on the outer half would pick the neighbour or start a band. A locked control is
        // passed over.
        const Handle h = handleAt(surface_->rectOf(c), p);
        if (h == None || d_->isLocked(c)) continue;
        drag_ = Drag::Resizing;
        handle_ = h;
        resized_ = c;
        // Just the control whose handle was taken is resized, even if more are selected. Its
        // starting geometry serves both the moves and the undo step.
        moving_ = {{c, FormDesigner::twipsOf(c), {}}};
        return;
    }
    if (d_->selection().isEmpty()) {
        const Handle h = handleAt(formHandleArea(), p);
        if (h == Right || h == Bottom || h == BottomRight) {
            drag_ = Drag::ResizingForm;
            handle_ = h;
            formBefore_ = QSize(d_->form()->Width(), d_->form()->Height());
            return;
        }
    }
    Control* c = surface_->controlAt(p);
    if (!c) {
        // With Ctrl the selection stays, and finishBand adds to it.
        if (!ctrl) d_->clearSelection();
        drag_ = Drag::Band;
        return;
    }
    if (ctrl) {
        d_->toggle(c);
        drag_ = Drag::Idle;
        return;
    }
    // Pressing a control that is already selected leaves the others selected, so that the group
    // can be dragged together.
    if (!d_->isSelected(c)) d_->select({c});
    // Not a move yet: onMove waits for the drag distance, so a click with a slight tremble leaves
    // the control where it is.
    drag_ = Drag::Pending;
    report(c);
}

void SelectionLayer::beginMove(const QPoint&) {
    moving_.clear();
    const QList<Control*> sel = d_->selection();
    // Locked controls stay behind, and so does a control inside another selected one: its
    // container carries it along. If both were moved by 100 twips, the inner one would shift by
    // 200 on the form.
    for (Control* c : sel)
        if (!d_->isLocked(c) && std::none_of(sel.begin(), sel.end(), [c](Control* o) { return o != c && o->isAncestorOf(c); }))
            moving_.push_back({c, FormDesigner::twipsOf(c), {}});
    drag_ = moving_.isEmpty() ? Drag::Idle : Drag::Moving;
}

void SelectionLayer::updateMove(const QPoint& p) {
    if (moving_.isEmpty()) return;
    const QPoint delta = p - pressAt_;
    // The first control lands on the grid; the others keep their distance from it.
    const QRect first = moving_.first().before;
    // Only the first control is snapped, and the shift this gives is used for the rest. If it
    // starts at 130, is dragged by 200 and snap turns 330 into 360, dx is 230, and a control at
    // 500 goes to 730, on the grid or not.
    const int dx = d_->snap(first.x() + delta.x() * TwipsPerPixel) - first.x();
    const int dy = d_->snap(first.y() + delta.y() * TwipsPerPixel) - first.y();
    // Lives until the function returns, so the moves below happen while it exists; the two resize
    // functions do the same. Nothing is recorded here: the undo step is made at the release.
    FormDesigner::Applying applying(d_);
    for (const Geometry& g : moving_)
        if (g.control) g.control->move(g.before.x() + dx, g.before.y() + dy, g.before.width(), g.before.height());
    report(moving_.first().control);
    update();
}

void SelectionLayer::updateResize(const QPoint& p) {
    if (!resized_ || moving_.isEmpty()) return;
    const QRect b = moving_.first().before;
    const QPoint delta = (p - pressAt_) * TwipsPerPixel;
    const int least = TwipsPerPixel;
    // Works with edges instead of sizes, so the edge opposite the handle stays put. The dragged
    // edge stops one pixel short of it: with the right edge at 900, dragging the left one past it
    // gives 900 - least, and the control never turns inside out.
    int left = b.x(), top = b.y(), right = b.x() + b.width(), bottom = b.y() + b.height();
    if (handle_ == TopLeft || handle_ == Left || handle_ == BottomLeft) left = std::min(d_->snap(left + delta.x()), right - least);
    if (handle_ == TopRight || handle_ == Right || handle_ == BottomRight) right = std::max(d_->snap(right + delta.x()), left + least);
    if (handle_ == TopLeft || handle_ == Top || handle_ == TopRight) top = std::min(d_->snap(top + delta.y()), bottom - least);
    if (handle_ == BottomLeft || handle_ == Bottom || handle_ == BottomRight) bottom = std::max(d_->snap(bottom + delta.y()), top + least);
    FormDesigner::Applying applying(d_);
    resized_->move(left, top, right - left, bottom - top);
    report(resized_);
    update();
}

void SelectionLayer::updateFormResize(const QPoint& p) {
    platform::Form* f = d_->form();
    const QPoint delta = (p - pressAt_) * TwipsPerPixel;
    const int least = 20 * TwipsPerPixel;
    FormDesigner::Applying applying(d_);
    // The form's position is fixed, so the size itself is snapped, with 20 pixels as the least. A
    // corner drag passes both tests.
    if (handle_ == Right || handle_ == BottomRight) f->setWidth(std::max(least, d_->snap(formBefore_.width() + delta.x())));
    if (handle_ == Bottom || handle_ == BottomRight) f->setHeight(std::max(least, d_->snap(formBefore_.height() + delta.y())));
    emit surface_->statusMessage(QCoreApplication::translate("designer::DesignSurface", "%1: %2 × %3 twips").arg(f->Name()).arg(f->Width()).arg(f->Height()));
}

void SelectionLayer::onMove(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    current_ = p;
    switch (drag_) {
        case Drag::Idle: updateCursor(p); return;
        case Drag::Pending:
            // The distance is counted as horizontal plus vertical pixels. Once it is reached,
            // updateMove still measures from the press, so the control catches up with the
            // pointer.
            if ((p - pressAt_).manhattanLength() < QApplication::startDragDistance()) return;
            beginMove(p);
            updateMove(p);
            return;
        case Drag::Moving: updateMove(p); return;
        case Drag::Resizing: updateResize(p); return;
        case Drag::ResizingForm: updateFormResize(p); return;
        case Drag::Band:
        case Drag::Placing: update(); return;
    }
}

void SelectionLayer::onRelease(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    current_ = p;
    const Drag was = drag_;
    // Reset before the work below, so that a repaint or a signal it sets off no longer sees a drag
    // in progress.
    drag_ = Drag::Idle;
    switch (was) {
        case Drag::Moving: d_->recordGeometry(moving_, QCoreApplication::translate("designer::DesignSurface", "Move")); break;
        case Drag::Resizing: d_->recordGeometry(moving_, QCoreApplication::translate("designer::DesignSurface", "Resize")); break;
        case Drag::ResizingForm: {
            platform::Form* f = d_->form();
            // Both dimensions are handed over whichever handle was used; after a drag of the right
            // edge, the old and new Height are normally equal.
            d_->recordChanges({{f, QStringLiteral("Width"), formBefore_.width(), f->Width()},
                               {f, QStringLiteral("Height"), formBefore_.height(), f->Height()}},
                              QCoreApplication::translate("designer::DesignSurface", "Resize the form"));
            break;
        }
        case Drag::Band: finishBand(); break;
        case Drag::Placing: finishPlacing(p); break;
        // A press that never became a drag has changed no geometry, so there is nothing to record.
        default: break;
    }
    // After the switch, since the recording calls above still need the list.
    moving_.clear();
    resized_ = nullptr;
    handle_ = None;
    update();
    updateCursor(p);
}

void SelectionLayer::finishBand() {
    const QRect band = QRect(pressAt_, current_).normalized();
    // A press and release on one point gives a band of 1 by 1, which counts as a click. A long
    // thin band still selects, because both sides must be small.
    if (band.width() < 3 && band.height() < 3) return;
    QList<Control*> hit = d_->selection();
    // Touching the band is enough, but controls inside a container are left out. New ones go to
    // the end, so the first selected keeps its role.
    for (Control* c : d_->controls())
        if (c->parentWidget() == d_->form() && surface_->rectOf(c).intersects(band) && !hit.contains(c)) hit.push_back(c);
    d_->select(hit);
}

void SelectionLayer::finishPlacing(const QPoint& p) {
    const QString progId = surface_->placing();
    // The container is held by a guarded pointer; if it has gone since the press, the form takes
    // its place.
    QWidget* into = placeInto_ ? placeInto_.data() : d_->form();
    surface_->setPlacing(QString());
    emit surface_->placingFinished();
    if (!into) return;
    const QRect band = QRect(pressAt_, p).normalized();
    // A control's position is relative to its container, so the corner is converted before it is
    // turned into twips.
    const QPoint origin = into->mapFrom(surface_, band.topLeft());
    QRect twips(d_->snap(origin.x() * TwipsPerPixel), d_->snap(origin.y() * TwipsPerPixel), 0, 0);
    // A click, or a band under 4 pixels either way, leaves the size at 0 by 0, and place gets a
    // position alone.
    if (band.width() >= 4 && band.height() >= 4) {
        // A small band can snap to 0 on a coarse grid; one pixel is the least.
        twips.setWidth(std::max(TwipsPerPixel, d_->snap(band.width() * TwipsPerPixel)));
        twips.setHeight(std::max(TwipsPerPixel, d_->snap(band.height() * TwipsPerPixel)));
    }
    if (Control* c = d_->place(progId, twips, into)) {
        d_->select({c});
        report(c);
    }
}

void SelectionLayer::updateCursor(const QPoint& p) {
    if (!surface_->placing().isEmpty()) {
        setCursor(Qt::CrossCursor);
        return;
    }
    Handle h = None;
    // Follows the order of tests in onPress, so that the cursor promises what a press will do; a
    // change in one belongs in the other too. The loop stops at the first handle hit, otherwise h
    // ends as None.
    for (Control* c : d_->selection())
        if (!d_->isLocked(c) && (h = handleAt(surface_->rectOf(c), p)) != None) break;
    if (h == None && d_->selection().isEmpty()) {
        h = handleAt(formHandleArea(), p);
        if (h != Right && h != Bottom && h != BottomRight) h = None;
    }
    switch (h) {
        case TopLeft: case BottomRight: setCursor(Qt::SizeFDiagCursor); return;
        case TopRight: case BottomLeft: setCursor(Qt::SizeBDiagCursor); return;
        case Top: case Bottom: setCursor(Qt::SizeVerCursor); return;
        case Left: case Right: setCursor(Qt::SizeHorCursor); return;
        default: break;
    }
    Control* c = surface_->controlAt(p);
    setCursor(c && d_->isSelected(c) ? Qt::SizeAllCursor : Qt::ArrowCursor);
}

void SelectionLayer::mouseDoubleClickEvent(QMouseEvent* e) {
    // Qt sends this in place of the second press, and the default handler would pass it on to
    // mousePressEvent. Overriding it keeps a double click from starting another drag.
    if (e->button() != Qt::LeftButton) return;
    if (Control* c = surface_->controlAt(e->position().toPoint())) emit surface_->doubleClicked(c);
}

void SelectionLayer::contextMenuEvent(QContextMenuEvent* e) {
    // A menu opened from the keyboard has no meaningful point, so it leaves the selection alone.
    if (e->reason() == QContextMenuEvent::Mouse) {
        Control* c = surface_->controlAt(e->pos());
        if (c && !d_->isSelected(c)) d_->select({c});
    }
    emit surface_->contextMenuRequested(e->globalPos());
}

void SelectionLayer::selectNext(bool forward) {
    const QList<Control*> all = d_->controls();
    if (all.isEmpty()) return;
    const qsizetype at = d_->primary() ? all.indexOf(d_->primary()) : -1;
    // Wraps at both ends; adding the size keeps the remainder from going negative. Back from 0
    // among 5 controls gives (0 - 1 + 5) % 5 = 4. With no primary control, forward starts at the
    // first and backward at the last.
    qsizetype next = at < 0 ? (forward ? 0 : all.size() - 1) : (at + (forward ? 1 : -1) + all.size()) % all.size();
    d_->select({all[next]});
    report(all[next]);
}

bool SelectionLayer::event(QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        // Tab has to be caught here: QWidget::event uses it to move the focus before keyPressEvent
        // would see it.
        auto* k = static_cast<QKeyEvent*>(e);
        // Tab walks the controls in the form's order instead of leaving the form.
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
            // Shift+Tab usually arrives as Key_Backtab, but Key_Tab with Shift also goes
            // backwards.
            selectNext(k->key() == Qt::Key_Tab && !(k->modifiers() & Qt::ShiftModifier));
            return true;
        }
    }
    if (e->type() == QEvent::ToolTip) {
        auto* h = static_cast<QHelpEvent*>(e);
        if (Control* c = surface_->controlAt(h->pos())) {
            const QRect t = FormDesigner::twipsOf(c);
            QToolTip::showText(h->globalPos(), QCoreApplication::translate("designer::DesignSurface", "%1 (%2)\n%3, %4 - %5 × %6 twips")
                                                   .arg(c->objectName(), c->className())
                                                   .arg(t.x()).arg(t.y()).arg(t.width()).arg(t.height()),
                               this);
        } else {
            QToolTip::hideText();
        }
        return true;
    }
    return QWidget::event(e);
}

void SelectionLayer::onKey(QKeyEvent* e) {
    const bool shift = e->modifiers() & Qt::ShiftModifier;
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    // Ctrl gives fine steps of one pixel, otherwise a step is one grid unit.
    const int step = ctrl ? TwipsPerPixel : d_->grid();
    int dx = 0, dy = 0;
    switch (e->key()) {
        case Qt::Key_Left: dx = -step; break;
        case Qt::Key_Right: dx = step; break;
        case Qt::Key_Up: dy = -step; break;
        case Qt::Key_Down: dy = step; break;
        case Qt::Key_Delete:
            d_->deleteSelection();
            return;
        case Qt::Key_Escape:
            // Escape undoes one thing per press: the tab-order mode, then a pending placement,
            // then one level of the selection.
            if (surface_->tabOrderMode()) {
                surface_->setTabOrderMode(false);
            } else if (!surface_->placing().isEmpty()) {
                surface_->setPlacing(QString());
                emit surface_->placingFinished();
            } else if (Control* c = d_->primary()) {
                // Up to the container, then to the form.
                Control* outer = d_->controlOf(c->parentWidget());
                d_->select(outer ? QList<Control*>{outer} : QList<Control*>{});
            }
            return;
        default:
            // The default handler ignores the key, so that it can travel on to the parent widgets.
            QWidget::keyPressEvent(e);
            return;
    }
    // Arrow keys act on selected controls; with none selected they do not move or size the form.
    if (d_->selection().isEmpty()) return;
    // A held key is one step, not one per repeat.
    if (shift) d_->resizeSelection(dx, dy, e->isAutoRepeat());
    else d_->moveSelection(dx, dy, e->isAutoRepeat());
    report(d_->primary());
}

}  // namespace designer
