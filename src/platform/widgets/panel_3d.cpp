/*
 * Draws a bevelled panel and stacks the aligned panels of one parent. Each setter stores its
 * value, then repaints or lays out, and signals a change only if the panel still exists and the
 * value differs. Layout starts from setAlign(), from the panel's own show, hide and resize events,
 * or from a filter on the parent that catches its resizes. All three paths end in layoutAligned(),
 * which places all visible aligned panels of that parent in one pass.
 */
#include "platform/widgets/panel_3d.h"

#include "platform/host/qt_boundary.h"

#include "platform/widgets/label.h"
#include "platform/widgets/widgets.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSet>

namespace platform {

Panel3D::Panel3D(QWidget* parent) : Control(parent) {
    registerWidgetClasses();
    setAutoFillBackground(true);
    applyColors();
}

void Panel3D::setAlign(int a) {
    const auto was = Align();
    // Layout sends resize events, and code they reach may delete this panel, so the guarded
    // pointer is tested before a member is read again.
    const QPointer<Panel3D> self(this);
    align_ = a;
    watchContainer();
    // Runs for AlignNone too: this panel keeps its last geometry, while the remaining aligned
    // panels close the gap it leaves.
    relayout();
    if (self && Align() != was) emit alignChanged(Align());
}

void Panel3D::setCaption(const QString& c) {
    const auto was = Caption();
    const QPointer<Panel3D> self(this);
    caption_ = c;
    update();
    if (self && Caption() != was) emit captionChanged(Caption());
}

void Panel3D::setBevelOuter(int b) {
    const auto was = BevelOuter();
    const QPointer<Panel3D> self(this);
    bevelOuter_ = b;
    update();
    if (self && BevelOuter() != was) emit bevelOuterChanged(BevelOuter());
}
void Panel3D::setBevelInner(int b) {
    const auto was = BevelInner();
    const QPointer<Panel3D> self(this);
    bevelInner_ = b;
    update();
    if (self && BevelInner() != was) emit bevelInnerChanged(BevelInner());
}
void Panel3D::setBevelWidth(int w) {
    const auto was = BevelWidth();
    const QPointer<Panel3D> self(this);
    // The clamp comes before the comparison, so -3 given to a panel of width 0 signals nothing.
    bevelWidth_ = std::max(0, w);
    update();
    if (self && BevelWidth() != was) emit bevelWidthChanged(BevelWidth());
}
void Panel3D::setBorderWidth(int w) {
    const auto was = BorderWidth();
    const QPointer<Panel3D> self(this);
    borderWidth_ = std::max(0, w);
    update();
    if (self && BorderWidth() != was) emit borderWidthChanged(BorderWidth());
}

// Showing, hiding or resizing an aligned panel moves its siblings.
bool Panel3D::event(QEvent* e) {
    const bool r = Control::event(e);
    switch (e->type()) {
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
        case QEvent::Resize: relayout(); break;
        default: break;
    }
    return r;
}

// Moves the event filter when the alignment is switched on or off. The guarded pointer turns null
// if the container dies first.
void Panel3D::watchContainer() {
    QWidget* c = align_ != AlignNone ? parentWidget() : nullptr;
    if (c == watched_) return;
    if (watched_) watched_->removeEventFilter(this);
    watched_ = c;
    if (watched_) watched_->installEventFilter(this);
}

bool Panel3D::eventFilter(QObject* watched, QEvent* e) {
    // The event is passed on, not consumed, so other aligned panels filtering the same container
    // see it too.
    if (watched == watched_ && e->type() == QEvent::Resize) layoutAligned(watched_);
    return Control::eventFilter(watched, e);
}

void Panel3D::relayout() {
    if (parentWidget()) layoutAligned(parentWidget());
}

void Panel3D::layoutAligned(QWidget* container) {
    // The geometry set below comes back as resize events; each container is laid out once.
    static QSet<QWidget*> busy;
    if (!container || busy.contains(container)) return;
    busy.insert(container);
    // Heights are kept; only position and width are set. In a container 300 high, top panels of 40
    // and 30 go to y 0 and 40, and bottom panels of 25 and 20 to y 275 and 255.
    int top = 0;
    int bottom = container->height();
    // Children come in their order of creation.
    for (QObject* o : container->children()) {
        auto* p = qobject_cast<Panel3D*>(o);
        if (!p || p->align_ == AlignNone || p->isHidden()) continue;
        const int h = p->height();
        if (p->align_ == AlignTop) {
            p->setGeometry(0, top, container->width(), h);
            top += h;
        } else if (p->align_ == AlignBottom) {
            bottom -= h;
            p->setGeometry(0, bottom, container->width(), h);
        }
    }
    busy.remove(container);
}

namespace {

// Draws one-pixel rings inwards. The bottom and right edges run full length, so they own the
// top-right and bottom-left corners.
void bevel(QPainter& p, QRect r, int width, int kind, const QColor& light, const QColor& dark) {
    if (kind == Panel3D::BevelNone) return;
    const QColor& tl = kind == Panel3D::BevelRaised ? light : dark;
    const QColor& br = kind == Panel3D::BevelRaised ? dark : light;
    for (int i = 0; i < width && r.width() > 1 && r.height() > 1; ++i) {
        p.fillRect(QRect(r.left(), r.top(), r.width() - 1, 1), tl);
        p.fillRect(QRect(r.left(), r.top(), 1, r.height() - 1), tl);
        p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), br);
        p.fillRect(QRect(r.right(), r.top(), 1, r.height()), br);
        r.adjust(1, 1, -1, -1);
    }
}

}  // namespace

void Panel3D::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QColor light = toQColor(SysColor::Highlight3D);
    const QColor dark = toQColor(SysColor::ButtonShadow);
    QRect r = rect();
    bevel(p, r, bevelWidth_, bevelOuter_, light, dark);
    // Only a drawn outer bevel takes room: with the default widths the inner bevel starts 4 pixels
    // in, without an outer one 3.
    if (bevelOuter_ != BevelNone) r.adjust(bevelWidth_, bevelWidth_, -bevelWidth_, -bevelWidth_);
    r.adjust(borderWidth_, borderWidth_, -borderWidth_, -borderWidth_);
    bevel(p, r, bevelWidth_, bevelInner_, light, dark);
    if (!caption_.isEmpty()) {
        p.setPen(toQColor(ForeColor()));
        p.setFont(font());
        p.drawText(rect(), Qt::AlignCenter | Qt::TextShowMnemonic, displayText(caption_));
    }
}

void Panel3D::mouseReleaseEvent(QMouseEvent* e) {
    Control::mouseReleaseEvent(e);
    // Releasing the button outside the panel cancels the click.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) {
        e->accept();   // Click may destroy this control: Qt must not pass the event on to its parent
        fromQt(this, [this] { emit Click(); });
    }
}

}  // namespace platform
