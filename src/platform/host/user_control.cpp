#include "platform/host/user_control.h"

#include "platform/host/form.h"
#include "platform/host/units.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace platform {

int shiftOf(Qt::KeyboardModifiers m) {
    int s = 0;
    if (m & Qt::ShiftModifier) s |= vbShiftMask;
    if (m & Qt::ControlModifier) s |= vbCtrlMask;
    if (m & Qt::AltModifier) s |= vbAltMask;
    return s;
}

int buttonOf(Qt::MouseButton b) {
    switch (b) {
        case Qt::LeftButton: return vbLeftButton;
        case Qt::RightButton: return vbRightButton;
        case Qt::MiddleButton: return vbMiddleButton;
        default: return 0;
    }
}

int buttonsOf(Qt::MouseButtons b) {
    int r = 0;
    if (b & Qt::LeftButton) r |= vbLeftButton;
    if (b & Qt::RightButton) r |= vbRightButton;
    if (b & Qt::MiddleButton) r |= vbMiddleButton;
    return r;
}

int keyCodeOf(const QKeyEvent* e) {
    const int k = e->key();
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return 'A' + (k - Qt::Key_A);
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return '0' + (k - Qt::Key_0);
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return 112 + (k - Qt::Key_F1);
    switch (k) {
        case Qt::Key_Backspace: return 8;
        case Qt::Key_Tab: case Qt::Key_Backtab: return 9;
        case Qt::Key_Return: case Qt::Key_Enter: return 13;
        case Qt::Key_Shift: return 16;
        case Qt::Key_Control: return 17;
        case Qt::Key_Alt: return 18;
        case Qt::Key_Pause: return 19;
        case Qt::Key_CapsLock: return 20;
        case Qt::Key_Escape: return 27;
        case Qt::Key_Space: return 32;
        case Qt::Key_PageUp: return 33;
        case Qt::Key_PageDown: return 34;
        case Qt::Key_End: return 35;
        case Qt::Key_Home: return 36;
        case Qt::Key_Left: return 37;
        case Qt::Key_Up: return 38;
        case Qt::Key_Right: return 39;
        case Qt::Key_Down: return 40;
        case Qt::Key_Insert: return 45;
        case Qt::Key_Delete: return 46;
        default: return k < 128 ? k : 0;
    }
}

UserControl::UserControl(QWidget* parent) : Control(parent), own_(this) {
    setMouseTracking(true);  // moves without a button held reach MouseMove too
    connect(qApp, &QApplication::focusChanged, this, &UserControl::onFocusChanged);
}

UserControl::~UserControl() {
    // QWidget's destructor may move the focus; this object is no longer a UserControl then.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

void UserControl::PropertyChanged(const QString& key) { emit propertyChanged(key); }

AmbientProperties UserControl::Ambient() const {
    AmbientProperties a;
    if (Form* f = form()) {
        a.UserMode = f->userMode();
        a.Font = f->font();
        a.DisplayAsDefault = f->defaultControl() == this;
        a.BackColor = f->BackColor();
        a.DisplayName = Name();
    } else {
        a.Font = QApplication::font();
    }
    return a;
}

double UserControl::toScale(double px) const { return scaleMode_ == Pixels ? px : px * units::TwipsPerPixel; }
double UserControl::ScaleWidth() const { return toScale(width()); }
double UserControl::ScaleHeight() const { return toScale(height()); }

void UserControl::setRetainedImage(const QImage* image) {
    retained_ = image;
    update();
}

void UserControl::setWidth(int twips) { Control::setWidth(twips); }
void UserControl::setHeight(int twips) { Control::setHeight(twips); }

void UserControl::restore(const PropertyBag* bag) {
    if (bag) ReadProperties(*bag);
    else InitProperties();
}

void UserControl::save(PropertyBag& bag) { WriteProperties(bag); }

void UserControl::showEvent(QShowEvent* e) {
    Control::showEvent(e);
    if (!e->spontaneous()) Show();
}

void UserControl::hideEvent(QHideEvent* e) {
    Control::hideEvent(e);
    if (!e->spontaneous()) Hide();
}

void UserControl::resizeEvent(QResizeEvent* e) {
    Control::resizeEvent(e);
    // A control may set its own size from Resize; that resize is not reported again.
    if (inResize_) return;
    inResize_ = true;
    Resize();
    inResize_ = false;
}

void UserControl::paintEvent(QPaintEvent* e) {
    if (retained_ && !retained_->isNull()) {
        QPainter p(this);
        p.drawImage(QPoint(0, 0), *retained_);
    } else {
        QPainter p(this);
        p.fillRect(rect(), toQColor(BackColor()));
    }
    Q_UNUSED(e);
    Paint();
}

void UserControl::focusInEvent(QFocusEvent* e) {
    Control::focusInEvent(e);
    GotFocus();
}

void UserControl::focusOutEvent(QFocusEvent* e) {
    Control::focusOutEvent(e);
    LostFocus();
}

void UserControl::onFocusChanged(QWidget* /*old*/, QWidget* now) {
    const bool inside = now && (now == this || isAncestorOf(now));
    if (inside == focusInside_) return;
    focusInside_ = inside;
    if (inside) EnterFocus();
    else ExitFocus();
}

void UserControl::keyPressEvent(QKeyEvent* e) {
    int code = keyCodeOf(e);
    const int shift = shiftOf(e->modifiers());
    if (code) KeyDown(code, shift);
    const QString t = e->text();
    if (!t.isEmpty() && t.at(0).unicode() != 0 && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
        (t.at(0).isPrint() || t.at(0) == QLatin1Char('\r') || t.at(0) == QLatin1Char('\b') || t.at(0).unicode() == 27)) {
        int ascii = t.at(0).unicode();
        KeyPress(ascii);
    }
    e->accept();
}

void UserControl::keyReleaseEvent(QKeyEvent* e) {
    if (e->isAutoRepeat()) { e->accept(); return; }
    int code = keyCodeOf(e);
    if (code) KeyUp(code, shiftOf(e->modifiers()));
    e->accept();
}

void UserControl::mousePressEvent(QMouseEvent* e) {
    MouseDown(buttonOf(e->button()), shiftOf(e->modifiers()), toScale(e->position().x()), toScale(e->position().y()));
    e->accept();
}

void UserControl::mouseMoveEvent(QMouseEvent* e) {
    MouseMove(buttonsOf(e->buttons()), shiftOf(e->modifiers()), toScale(e->position().x()), toScale(e->position().y()));
    e->accept();
}

void UserControl::mouseReleaseEvent(QMouseEvent* e) {
    MouseUp(buttonOf(e->button()), shiftOf(e->modifiers()), toScale(e->position().x()), toScale(e->position().y()));
    e->accept();
}

void UserControl::mouseDoubleClickEvent(QMouseEvent* e) {
    // The second press of a double click reaches the control as DblClick, not as MouseDown.
    if (e->button() == Qt::LeftButton) DblClick();
    else MouseDown(buttonOf(e->button()), shiftOf(e->modifiers()), toScale(e->position().x()), toScale(e->position().y()));
    e->accept();
}

}  // namespace platform
