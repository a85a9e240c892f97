#include "platform/widgets/inner_control.h"

#include "platform/widgets/widgets.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QResizeEvent>

namespace platform {

InnerControl::InnerControl(QWidget* parent) : Control(parent) {
    registerWidgetClasses();   // type tests know the widget; links the registration in
}

InnerControl::~InnerControl() {
    // The inner widget goes on signalling as Qt takes it down after this control's own parts
    // (losing the focus moves its caret): nothing of it reaches this control any more.
    if (inner_) {
        QObject::disconnect(inner_, nullptr, this, nullptr);
        for (QObject* o : inner_->findChildren<QObject*>()) QObject::disconnect(o, nullptr, this, nullptr);
    }
    // Destroyed from a handler of an event that a signal of the inner widget led to (a Change
    // while typing, a Click while a list moves): Qt's code of that widget is still running
    // further up the stack and goes on using it, so it outlives this control until then.
    if (inner_ && insideInner_ > 0) {
        inner_->setParent(nullptr);
        inner_->deleteLater();
    }
}

void InnerControl::setInner(QWidget* w) {
    if (inner_ && inner_ != w) {
        inner_->hide();
        inner_->deleteLater();
    }
    inner_ = w;
    if (!w) return;
    w->setParent(this);
    QWidget* targets[2] = {w, nullptr};
    if (auto* sa = qobject_cast<QAbstractScrollArea*>(w)) targets[1] = sa->viewport();
    for (int i = 0; i < 2; ++i)
        own_[i] = targets[i] ? OwnCursor{targets[i], targets[i]->testAttribute(Qt::WA_SetCursor), targets[i]->cursor()} : OwnCursor{};
    w->setGeometry(rect());
    w->setFont(font());
    w->lower();   // controls placed inside a container control stay above it
    w->show();
    applyColors();
    forwardCursor();
}

void InnerControl::applyColors() {
    Control::applyColors();
    // The colours above hold for every state; a disabled widget must still look disabled.
    QPalette p = palette();
    for (QPalette::ColorRole r : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, r, toQColor(SysColor::GrayText));
    if (faceWhenDisabled_) p.setColor(QPalette::Disabled, QPalette::Base, toQColor(SysColor::ButtonFace));
    setPalette(p);
    if (inner_) {
        inner_->setPalette(palette());
        if (auto* sa = qobject_cast<QAbstractScrollArea*>(inner_)) sa->viewport()->setPalette(palette());
    }
}

void InnerControl::resizeEvent(QResizeEvent* e) {
    Control::resizeEvent(e);
    if (inner_) inner_->setGeometry(rect());
}

void InnerControl::changeEvent(QEvent* e) {
    Control::changeEvent(e);
    if (e->type() == QEvent::FontChange) {
        if (inner_) inner_->setFont(font());
        fontApplied();
    }
}

bool InnerControl::event(QEvent* e) {
    const bool r = Control::event(e);
    if (e->type() == QEvent::CursorChange) forwardCursor();
    return r;
}

// The inner widget (and a scroll area's viewport) would otherwise keep its own pointer, so the
// control's MousePointer would never show over it.
void InnerControl::forwardCursor() {
    if (!inner_) return;
    for (const OwnCursor& o : own_) {
        if (!o.widget) continue;
        if (MousePointer() != PointerDefault) o.widget->setCursor(cursor());
        else if (o.set) o.widget->setCursor(o.cursor);
        else o.widget->unsetCursor();
    }
}

Qt::Alignment horizontalAlignment(int a) {
    switch (a) {
        case 1: return Qt::AlignRight;
        case 2: return Qt::AlignHCenter;
        default: return Qt::AlignLeft;
    }
}

}  // namespace platform
