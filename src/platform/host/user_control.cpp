#include "platform/host/user_control.h"

#include "platform/host/form.h"
#include "platform/host/qt_boundary.h"
#include "platform/host/units.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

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

namespace {

// The code of the key that types `c` on a US layout, shifted or not; 0 for other characters.
// Punctuation has codes of its own (186 and up): its characters' values belong to other keys
// (' is 39, Right; . is 46, Delete), and a shifted digit is its digit's key.
int codeOfCharacter(char32_t c) {
    if (c >= 'a' && c <= 'z') return int(c - 'a' + 'A');
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return int(c);
    switch (c) {
        case ')': return '0';
        case '!': return '1';
        case '@': return '2';
        case '#': return '3';
        case '$': return '4';
        case '%': return '5';
        case '^': return '6';
        case '&': return '7';
        case '*': return '8';
        case '(': return '9';
        case ';': case ':': return 186;
        case '=': case '+': return 187;
        case ',': case '<': return 188;
        case '-': case '_': return 189;
        case '.': case '>': return 190;
        case '/': case '?': return 191;
        case '`': case '~': return 192;
        case '[': case '{': return 219;
        case '\\': case '|': return 220;
        case ']': case '}': return 221;
        case '\'': case '"': return 222;
        // The letters of the Italian layout's punctuation keys, with their shifted forms.
        case U'è': case U'é': case U'È': case U'É': return 186;
        case U'ù': case U'§': case U'Ù': return 191;
        case U'ò': case U'ç': case U'Ò': case U'Ç': return 192;
        case U'ì': case U'Ì': return 221;
        case U'à': case U'°': case U'À': return 222;
        default: return 0;
    }
}

// Keys of the numeric keypad with Num Lock on.
int keypadCode(int k) {
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return 96 + (k - Qt::Key_0);
    switch (k) {
        case Qt::Key_Asterisk: return 106;
        case Qt::Key_Plus: return 107;
        case Qt::Key_Minus: return 109;
        case Qt::Key_Period: case Qt::Key_Comma: return 110;   // the decimal key, whatever it types
        case Qt::Key_Slash: return 111;
        default: return 0;
    }
}

}  // namespace

int keyCodeOf(const QKeyEvent* e) {
    const int k = e->key();
    if (e->modifiers() & Qt::KeypadModifier)
        if (const int code = keypadCode(k)) return code;
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return 112 + (k - Qt::Key_F1);
    switch (k) {
        case Qt::Key_Cancel: return 3;
        case Qt::Key_Backspace: return 8;
        case Qt::Key_Tab: case Qt::Key_Backtab: return 9;
        case Qt::Key_Clear: return 12;
        case Qt::Key_Return: case Qt::Key_Enter: return 13;
        case Qt::Key_Shift: return 16;
        case Qt::Key_Control: return 17;
        case Qt::Key_Alt: case Qt::Key_AltGr: return 18;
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
        case Qt::Key_Select: return 41;
        case Qt::Key_Printer: return 42;
        case Qt::Key_Execute: return 43;
        case Qt::Key_Print: case Qt::Key_SysReq: return 44;
        case Qt::Key_Insert: return 45;
        case Qt::Key_Delete: return 46;
        case Qt::Key_Help: return 47;
        case Qt::Key_Meta: case Qt::Key_Super_L: return 91;
        case Qt::Key_Super_R: return 92;
        case Qt::Key_Menu: return 93;
        case Qt::Key_Sleep: return 95;
        case Qt::Key_NumLock: return 144;
        case Qt::Key_ScrollLock: return 145;
        case Qt::Key_Back: return 166;
        case Qt::Key_Forward: return 167;
        case Qt::Key_Refresh: return 168;
        case Qt::Key_Stop: return 169;
        case Qt::Key_Search: return 170;
        case Qt::Key_Favorites: return 171;
        case Qt::Key_HomePage: return 172;
        case Qt::Key_VolumeMute: return 173;
        case Qt::Key_VolumeDown: return 174;
        case Qt::Key_VolumeUp: return 175;
        case Qt::Key_MediaNext: return 176;
        case Qt::Key_MediaPrevious: return 177;
        case Qt::Key_MediaStop: return 178;
        case Qt::Key_MediaPlay: case Qt::Key_MediaTogglePlayPause: return 179;
        case Qt::Key_LaunchMail: return 180;
        case Qt::Key_Play: return 250;
        case Qt::Key_Zoom: return 251;
        default: break;
    }
    // Character keys: Qt names them by the character they type, shifted or not (a Latin-1
    // letter by its capital). The layout is not known, so the character tells the key.
    return k > 0 && k <= 0xFF ? codeOfCharacter(char32_t(k)) : 0;
}

int keyAsciiOf(const QKeyEvent* e) {
    const Qt::KeyboardModifiers m = e->modifiers();
    const bool ctrl = m & Qt::ControlModifier, alt = m & Qt::AltModifier;
    // Ctrl with a letter types its control character (Ctrl+A 1 ... Ctrl+Z 26).
    if (ctrl && !alt && e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z) return 1 + (e->key() - Qt::Key_A);
    const QString t = e->text();
    if (t.isEmpty() || t.at(0).unicode() == 0) return 0;
    const QChar c = t.at(0);
    // Ctrl+Alt together is AltGr on some systems: what it types is typing.
    if ((ctrl || alt) && !(ctrl && alt && c.isPrint())) return 0;
    if (c.isPrint() || c == QLatin1Char('\r') || c == QLatin1Char('\b') || c.unicode() == 27) return c.unicode();
    return 0;
}

UserControl::UserControl(QWidget* parent) : Control(parent), own_(this) {
    setMouseTracking(true);  // moves without a button held reach MouseMove too
    focusWatch_ = connect(qApp, &QApplication::focusChanged, this, &UserControl::onFocusChanged);
}

UserControl::~UserControl() {
    // QWidget's destructor may move the focus; this object is no longer a UserControl then.
    // Dropped by its handle: naming sender and receiver would search every control's connection.
    disconnect(focusWatch_);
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

// The notifications below come from Qt: a failure of a handler that they raise is told here.
void UserControl::showEvent(QShowEvent* e) {
    Control::showEvent(e);
    if (!e->spontaneous()) fromQt(this, [this] { Show(); });
}

void UserControl::hideEvent(QHideEvent* e) {
    Control::hideEvent(e);
    if (!e->spontaneous()) fromQt(this, [this] { Hide(); });
}

void UserControl::resizeEvent(QResizeEvent* e) {
    Control::resizeEvent(e);
    // A control may set its own size from Resize; that resize is not reported again.
    if (inResize_) return;
    const QPointer<UserControl> self(this);
    inResize_ = true;
    fromQt(this, [this] { Resize(); });
    if (self) inResize_ = false;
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
    fromQt(this, [this] { Paint(); });
}

void UserControl::focusInEvent(QFocusEvent* e) {
    Control::focusInEvent(e);
    fromQt(this, [this] { GotFocus(); });
}

void UserControl::focusOutEvent(QFocusEvent* e) {
    Control::focusOutEvent(e);
    fromQt(this, [this] { LostFocus(); });
}

void UserControl::onFocusChanged(QWidget* /*old*/, QWidget* now) {
    const bool inside = now && (now == this || isAncestorOf(now));
    if (inside == focusInside_) return;
    focusInside_ = inside;
    fromQt(this, [this, inside] {
        if (inside) EnterFocus();
        else ExitFocus();
    });
}

// Input is accepted before the control hears of it: a handler may destroy the control (or
// its form), and Qt must not then hand the event on to the control's parent.
void UserControl::keyPressEvent(QKeyEvent* e) {
    e->accept();
    fromQt(this, [this, e] {
        const QPointer<UserControl> self(this);
        int code = keyCodeOf(e);
        if (code) KeyDown(code, shiftOf(e->modifiers()));
        if (!self) return;
        if (int ascii = keyAsciiOf(e)) KeyPress(ascii);
    });
}

void UserControl::keyReleaseEvent(QKeyEvent* e) {
    e->accept();
    if (e->isAutoRepeat()) return;
    int code = keyCodeOf(e);
    if (code) fromQt(this, [&] { KeyUp(code, shiftOf(e->modifiers())); });
}

// The mouse's other buttons (back, forward) press nothing.
void UserControl::mousePressEvent(QMouseEvent* e) {
    if (!buttonOf(e->button())) {
        e->ignore();
        return;
    }
    e->accept();
    fromQt(this, [this, e] {
        MouseDown(buttonOf(e->button()), shiftOf(e->modifiers()), toScale(e->position().x()), toScale(e->position().y()));
    });
}

void UserControl::mouseMoveEvent(QMouseEvent* e) {
    e->accept();
    fromQt(this, [this, e] {
        MouseMove(buttonsOf(e->buttons()), shiftOf(e->modifiers()), toScale(e->position().x()), toScale(e->position().y()));
    });
}

void UserControl::mouseReleaseEvent(QMouseEvent* e) {
    if (!buttonOf(e->button())) {
        e->ignore();
        return;
    }
    e->accept();
    fromQt(this, [this, e] {
        MouseUp(buttonOf(e->button()), shiftOf(e->modifiers()), toScale(e->position().x()), toScale(e->position().y()));
    });
}

void UserControl::mouseDoubleClickEvent(QMouseEvent* e) {
    if (!buttonOf(e->button())) {
        e->ignore();
        return;
    }
    e->accept();
    // The second press of a double click reaches the control as DblClick, not as MouseDown.
    fromQt(this, [this, e] {
        if (e->button() == Qt::LeftButton) DblClick();
        else MouseDown(buttonOf(e->button()), shiftOf(e->modifiers()), toScale(e->position().x()), toScale(e->position().y()));
    });
}

}  // namespace platform
