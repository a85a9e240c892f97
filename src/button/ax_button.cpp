#include "button/ax_button.h"

#include "button/button_accessible.h"
#include "button/hand_cursor.h"

#include "platform/gdi/surface.h"
#include "platform/host/class_registry.h"
#include "platform/host/dispatch.h"
#include "platform/host/qt_boundary.h"
#include "platform/host/services.h"
#include "platform/host/units.h"
#include "support/frm_about.h"
#include "support/obj_timer.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>

namespace button {

using platform::PicturePtr;

axButton::axButton(QWidget* parent) : platform::UserControl(parent) {
    // Group members find each other through the class registry (this also links the
    // registration into every program that makes buttons).
    registerButtonClasses();
    setScaleMode(Pixels);
    setFocusPolicy(Qt::StrongFocus);
    setCustomPointer(handCursor());
    setMousePointer(PointerCustom);
    resize(platform::units::twipsToPixels(NewWidthTwips), platform::units::twipsToPixels(NewHeightTwips));
    installAccessibleFactory();
    initSurface();
}

axButton::~axButton() {
    // The hover timer must not tick into a half-destroyed button.
    ExitTimer.reset();
}

// --- surface properties ----------------------------------------------------------------------

void axButton::setBackColor(quint32 c) {
    platform::UserControl::setBackColor(c);
    syncSurface();
    if (!notify(QStringLiteral("BackColor"))) return;
    DrawButton();
}

void axButton::setForeColor(quint32 c) {
    platform::UserControl::setForeColor(c);
    syncSurface();
    if (!notify(QStringLiteral("ForeColor"))) return;
    DrawButton();
}

void axButton::setEnabled_(bool e) {
    platform::UserControl::setEnabled_(e);
    if (!notify(QStringLiteral("Enabled"))) return;
    DrawButton();
}

void axButton::setFont_(const QFont& f) {
    platform::UserControl::setFont_(f);
    syncSurface();
    if (!notify(QStringLiteral("Font"))) return;
    DrawButton();
}

// --- the button's own properties ------------------------------------------------------------

void axButton::setPicture(const PicturePtr& p) {
    const auto was = Picture();
    picture_ = p;
    if (!notify(QStringLiteral("Picture"))) return;
    DrawButton();
    if (Picture() != was) emit pictureChanged(Picture());
}

void axButton::setPictureAlign(int a) {
    const auto was = PictureAlign();
    pictureAlign_ = a;
    if (!notify(QStringLiteral("PictureAlign"))) return;
    DrawButton();
    if (PictureAlign() != was) emit pictureAlignChanged(PictureAlign());
}

void axButton::setCaption(const QString& c) {
    const auto was = Caption();
    caption_ = c;
    if (!notify(QStringLiteral("Caption"))) return;
    SetAccessKey();
    DrawButton();
    updateAccessibleName();
    if (Caption() != was) emit captionChanged(Caption());
}

void axButton::setMaskColor(quint32 c) {
    const auto was = MaskColor();
    maskColor_ = c;
    if (!notify(QStringLiteral("MaskColor"))) return;
    DrawButton();
    if (MaskColor() != was) emit maskColorChanged(MaskColor());
}

void axButton::setStyle(int s) {
    const vbuStyle was = Style();
    const bool stop = TabStop();   // a push style is a tab stop unless set otherwise
    style_ = s;
    applyTabStop();
    if (!notify(QStringLiteral("Style"))) return;
    DrawButton();
    const QPointer<axButton> self(this);
    if (Style() != was) emit styleChanged(Style());
    if (self && TabStop() != stop) emit tabStopChanged(TabStop());
}

void axButton::setDropDown(bool d) {
    const auto was = DropDown();
    dropDown_ = d;
    if (!notify(QStringLiteral("DropDown"))) return;
    DrawButton();
    if (DropDown() != was) emit dropDownChanged(DropDown());
}

void axButton::setColorLightShadow(quint32 c) {
    const bool changed = c != colorLightShadow_;
    if (changed) {
        colorLightShadow_ = c;
        DrawButton();
    }
    const QPointer<axButton> self(this);
    PropertyChanged(QStringLiteral("ColorLightShadow"));
    if (changed && self) emit colorLightShadowChanged(c);
}

void axButton::setColorDarkShadow(quint32 c) {
    const bool changed = c != colorDarkShadow_;
    if (changed) {
        colorDarkShadow_ = c;
        DrawButton();
    }
    const QPointer<axButton> self(this);
    PropertyChanged(QStringLiteral("ColorDarkShadow"));
    if (changed && self) emit colorDarkShadowChanged(c);
}

void axButton::setColorHighlight(quint32 c) {
    const bool changed = c != colorHighlight_;
    if (changed) {
        colorHighlight_ = c;
        DrawButton();
    }
    const QPointer<axButton> self(this);
    PropertyChanged(QStringLiteral("ColorHighlight"));
    if (changed && self) emit colorHighlightChanged(c);
}

void axButton::setDownPicture(const PicturePtr& p) {
    const bool changed = p != downPicture_;
    downPicture_ = p;
    if (!notify(QStringLiteral("DownPicture"))) return;
    if (changed) emit downPictureChanged(p);
}

void axButton::setFlatPicture(const PicturePtr& p) {
    const bool changed = p != flatPicture_;
    flatPicture_ = p;
    DrawButton();
    if (!notify(QStringLiteral("FlatPicture"))) return;
    if (changed) emit flatPictureChanged(p);
}

void axButton::setShowFlatGrey(bool g) {
    const auto was = ShowFlatGrey();
    showFlatGrey_ = g;
    if (!notify(QStringLiteral("ShowFlatGrey"))) return;
    DrawButton();
    if (ShowFlatGrey() != was) emit showFlatGreyChanged(ShowFlatGrey());
}

// --- groups and value --------------------------------------------------------------------------

void axButton::setValue(bool v) {
    const bool changed = v != value_;
    if (changed) {
        value_ = v;
        if (style_ == UpDownButton) {
            if (!UpdateGroup()) return;
            clearSurface();
            DrawButton();
        }
        updateAccessibleState();
    }
    if (!notify(QStringLiteral("Value"))) return;
    if (changed) emit valueChanged(value_);
}

void axButton::setButtonGroup(const QString& g) {
    const bool changed = g != buttonGroup_;
    if (changed) {
        buttonGroup_ = g;
        if (style_ == UpDownButton) {
            if (!UpdateGroup()) return;
            clearSurface();
            DrawButton();
        }
    }
    if (!notify(QStringLiteral("ButtonGroup"))) return;
    if (changed) emit buttonGroupChanged(buttonGroup_);
}

void axButton::setButtonGroupDefault(bool d) {
    const bool changed = d != buttonGroupDefault_;
    if (changed) {
        buttonGroupDefault_ = d;
        if (style_ == UpDownButton) {
            if (!ReleaseGroupDefault() || !UpdateGroup()) return;
            clearSurface();
            DrawButton();
        }
    }
    if (!notify(QStringLiteral("ButtonGroupDefault"))) return;
    if (changed) emit buttonGroupDefaultChanged(buttonGroupDefault_);
}

void axButton::setButtonGroupDefault2(bool d) {
    const bool changed = d != buttonGroupDefault2_;
    if (changed) {
        buttonGroupDefault2_ = d;
        if (style_ == UpDownButton) {
            if (!ReleaseGroupDefault2() || !UpdateGroup()) return;
            clearSurface();
            DrawButton();
        }
    }
    if (!notify(QStringLiteral("ButtonGroupDefault2"))) return;
    if (changed) emit buttonGroupDefault2Changed(buttonGroupDefault2_);
}

QList<QPointer<QObject>> axButton::members() const {
    QList<QPointer<QObject>> out;
    if (buttonGroup_.isEmpty()) return out;
    platform::ControlCollection* all = hostControls();
    if (!all) {
        out.push_back(const_cast<axButton*>(this));
        return out;
    }
    const int n = all->Count();
    for (int i = 0; i < n; ++i) {
        QObject* c = all->Item(i);
        if (!platform::typeIs(c, QString::fromLatin1(ProgId))) continue;
        if (platform::getProperty(c, QStringLiteral("ButtonGroup")).toString() == buttonGroup_) out.push_back(c);
    }
    return out;
}

QList<QPointer<QObject>> axButton::otherMembers() const {
    QList<QPointer<QObject>> out = members();
    out.removeAll(const_cast<axButton*>(this)->Extender());
    return out;
}

// Writing a member's property runs its setter, whose notifications reach the host: any member,
// this one included, may be gone afterwards.
bool axButton::setOnOthers(const QString& property, bool v) {
    const QPointer<axButton> self(this);
    for (const QPointer<QObject>& m : otherMembers()) {
        if (m) platform::setProperty(m, property, v);
        if (!self) return false;
    }
    return true;
}

bool axButton::ReleaseGroupDefault() {
    if (buttonGroup_.isEmpty() || !buttonGroupDefault_) return true;
    return setOnOthers(QStringLiteral("ButtonGroupDefault"), false);
}

bool axButton::ReleaseGroupDefault2() {
    if (buttonGroup_.isEmpty() || !buttonGroupDefault2_) return true;
    return setOnOthers(QStringLiteral("ButtonGroupDefault2"), false);
}

bool axButton::UpdateGroup() {
    if (buttonGroup_.isEmpty()) return true;
    if (value_) return setOnOthers(QStringLiteral("Value"), false);
    QObject* def = nullptr;
    QObject* def2 = nullptr;
    for (const QPointer<QObject>& m : members()) {
        if (platform::getProperty(m, QStringLiteral("Value")).toBool()) return true;
        if (platform::getProperty(m, QStringLiteral("ButtonGroupDefault")).toBool()) def = m;
        else if (platform::getProperty(m, QStringLiteral("ButtonGroupDefault2")).toBool()) def2 = m;
    }
    if (!def) return true;
    const QPointer<axButton> self(this);
    if (def2 && buttonGroupDefault_) platform::setProperty(def2, QStringLiteral("Value"), true);
    else platform::setProperty(def, QStringLiteral("Value"), true);
    return !self.isNull();
}

bool axButton::notify(const QString& key) {
    const QPointer<axButton> self(this);
    PropertyChanged(key);
    return !self.isNull();
}

// --- methods ---------------------------------------------------------------------------------

void axButton::Refresh() { showRetained(); }

void axButton::SetAccessKey() {
    const int amp = int(caption_.indexOf(QLatin1Char('&')));
    if (amp < 0) return;
    const QString next = caption_.mid(amp + 1, 1);
    if (next == QLatin1String("&")) return;
    setAccessKeys(next.toLower());
}

// --- persistence ---------------------------------------------------------------------------

void axButton::InitProperties() {
    platform::UserControl::setFont_(Ambient().Font);
    syncSurface();
    picture_ = platform::Picture::empty();
    pictureAlign_ = vbPicTop;
    caption_.clear();
    maskColor_ = 0x8000000Fu;
    style_ = CoolButton;
    value_ = false;
    dropDown_ = false;
    st_.HandleFaceColor = 0x8000000Fu;
    colorLightShadow_ = 0x80000010u;
    colorDarkShadow_ = 0x80000015u;
    colorHighlight_ = 0x80000014u;
    showFlatGrey_ = false;
    buttonGroup_.clear();
    buttonGroupDefault_ = false;
    buttonGroupDefault2_ = false;
    st_.PressedPart = -1;
    st_.MouseOver = st_.ButtonPushed = st_.MouseIsDown = st_.HasFocus = st_.DropDownPushed = false;
    applyTabStop();
    updateAccessibleName();
}

void axButton::ReadProperties(const platform::PropertyBag& bag) {
    platform::UserControl::setBackColor(bag.readColor(QStringLiteral("BackColor"), 0x8000000Fu));
    platform::UserControl::setForeColor(bag.readColor(QStringLiteral("ForeColor"), 0x80000012u));
    platform::UserControl::setEnabled_(bag.readBool(QStringLiteral("Enabled"), true));
    platform::UserControl::setFont_(bag.readFont(QStringLiteral("Font"), Ambient().Font));
    syncSurface();
    picture_ = bag.readPicture(QStringLiteral("Picture"));
    downPicture_ = bag.readPicture(QStringLiteral("DownPicture"));
    flatPicture_ = bag.readPicture(QStringLiteral("FlatPicture"));
    pictureAlign_ = bag.readInt(QStringLiteral("PictureAlign"), vbPicTop);
    caption_ = bag.readString(QStringLiteral("Caption"), QString());
    maskColor_ = bag.readColor(QStringLiteral("MaskColor"), 0xC0C0C0u);
    style_ = bag.readInt(QStringLiteral("Style"), CoolButton);
    dropDown_ = bag.readBool(QStringLiteral("DropDown"), false);
    colorDarkShadow_ = bag.readColor(QStringLiteral("ColorDarkShadow"), 0x80000015u);
    colorLightShadow_ = bag.readColor(QStringLiteral("ColorLightShadow"), 0x80000010u);
    colorHighlight_ = bag.readColor(QStringLiteral("ColorHighlight"), 0x80000014u);
    showFlatGrey_ = bag.readBool(QStringLiteral("ShowFlatGrey"), false);
    buttonGroup_ = bag.readString(QStringLiteral("ButtonGroup"), QString());
    buttonGroupDefault_ = bag.readBool(QStringLiteral("ButtonGroupDefault"), false);
    buttonGroupDefault2_ = bag.readBool(QStringLiteral("ButtonGroupDefault2"), false);
    SetAccessKey();
    st_.HandleFaceColor = 0x8000000Fu;
    st_.PressedPart = -1;
    applyTabStop();
    updateAccessibleName();
    DrawButton();
}

void axButton::WriteProperties(platform::PropertyBag& bag) {
    bag.writeColor(QStringLiteral("BackColor"), BackColor(), 0x8000000Fu);
    bag.writeColor(QStringLiteral("ForeColor"), ForeColor(), 0x80000012u);
    bag.write(QStringLiteral("Enabled"), Enabled(), true);
    bag.write(QStringLiteral("Font"), Font(), Ambient().Font);
    bag.writePicture(QStringLiteral("Picture"), picture_);
    bag.writePicture(QStringLiteral("DownPicture"), downPicture_);
    bag.writePicture(QStringLiteral("FlatPicture"), flatPicture_);
    bag.write(QStringLiteral("PictureAlign"), pictureAlign_, int(vbPicTop));
    bag.write(QStringLiteral("Caption"), caption_, QString());
    bag.writeColor(QStringLiteral("MaskColor"), maskColor_, 0xC0C0C0u);
    bag.write(QStringLiteral("Style"), style_, int(CoolButton));
    bag.write(QStringLiteral("DropDown"), dropDown_, false);
    bag.writeColor(QStringLiteral("ColorDarkShadow"), colorDarkShadow_, 0x80000015u);
    bag.writeColor(QStringLiteral("ColorLightShadow"), colorLightShadow_, 0x80000010u);
    bag.writeColor(QStringLiteral("ColorHighlight"), colorHighlight_, 0x80000014u);
    bag.write(QStringLiteral("ShowFlatGrey"), showFlatGrey_, false);
    bag.write(QStringLiteral("ButtonGroup"), buttonGroup_, QString());
    bag.write(QStringLiteral("ButtonGroupDefault"), buttonGroupDefault_, false);
    bag.write(QStringLiteral("ButtonGroupDefault2"), buttonGroupDefault2_, false);
}

// --- interaction -----------------------------------------------------------------------------

bool axButton::IsMouseOver() const { return platform::Services::pointer().isPointerOver(this); }

void axButton::EndHover() {
    st_.MouseOver = false;
    ExitTimer.reset();   // stops it; safe from inside the timer's own tick
    DrawButton();
    emit MouseExit();
}

void axButton::ExitTimer_Timer() {
    if (!IsMouseOver()) EndHover();
}

namespace {
// The events' own parameters, which their handlers receive by reference.
struct MouseArgs {
    MouseArgs(int button, int shift, double px, double py)
        : Button(qint16(button)), Shift(qint16(shift)), x(float(px)), y(float(py)) {}
    qint16 Button, Shift;
    float x, y;
};
}  // namespace

// Every event raised below may destroy this button or its form: each raise is followed by a
// check, and nothing of the button is touched once it is gone.

void axButton::onMouseDown(int Button, int Shift, double X, double Y) {
    MouseArgs a(Button, Shift, X, Y);
    if (dropDown_ && a.x > float(ScaleWidth() - 11)) {
        st_.PressedPart = 1;
        st_.DropDownPushed = true;
    } else {
        st_.PressedPart = 0;
        st_.ButtonPushed = true;
    }
    st_.MouseIsDown = true;
    DrawButton();
    updateAccessibleState();
    emit MouseDown(a.Button, a.Shift, a.x, a.y);
}

void axButton::onMouseMove(int Button, int Shift, double X, double Y) {
    const QPointer<axButton> self(this);
    MouseArgs a(Button, Shift, X, Y);
    if (a.Button == platform::vbLeftButton) {
        const bool inside = a.x >= 0 && a.x < ScaleWidth() && a.y >= 0 && a.y < ScaleHeight();
        if (st_.PressedPart == 0) st_.ButtonPushed = inside;
        else st_.DropDownPushed = inside;
        DrawButton();
    }
    if (st_.MouseOver && !IsMouseOver()) {
        EndHover();
        if (!self) return;
    } else if (!st_.MouseOver && IsMouseOver()) {
        st_.MouseOver = true;
        emit MouseEnter();
        if (!self) return;
        DrawButton();
        ExitTimer = support::objTimer::create();
        connect(ExitTimer.get(), &support::objTimer::Timer, this, &axButton::ExitTimer_Timer);
        ExitTimer->setInterval(50);
        ExitTimer->setEnabled(true);
    }
    emit MouseMove(a.Button, a.Shift, a.x, a.y);
}

void axButton::onMouseUp(int Button, int Shift, double X, double Y) {
    const QPointer<axButton> self(this);
    MouseArgs a(Button, Shift, X, Y);
    emit MouseUp(a.Button, a.Shift, a.x, a.y);
    if (!self) return;
    const double w = ScaleWidth();
    const bool inside = a.x >= 0 && a.x < w && a.y >= 0 && a.y < ScaleHeight();
    if (st_.PressedPart == 1 && inside && a.x > float(w - 10)) {
        emit DropDownClick();
        if (!self) return;
    }
    st_.ButtonPushed = st_.DropDownPushed = st_.MouseIsDown = false;
    if (style_ == UpDownButton) {
        value_ = !value_;
        if (!UpdateGroup()) return;
        updateAccessibleState();
        emit valueChanged(value_);
        if (!self) return;
    }
    DrawButton();
    if (st_.PressedPart == 0 && inside && (!dropDown_ || a.x < float(w - 10)) && isPushStyle()) {
        emit Click();
        if (!self) return;
    }
    st_.PressedPart = -1;
    DrawButton();
    updateAccessibleState();
}

void axButton::onKeyDown(int KeyCode, int Shift) {
    if (KeyCode == 32) {
        st_.PressedPart = 0;
        st_.ButtonPushed = true;
        DrawButton();
        updateAccessibleState();
    }
    qint16 code = qint16(KeyCode), shift = qint16(Shift);
    emit KeyDown(code, shift);
}

void axButton::onKeyUp(int KeyCode, int Shift) {
    if (KeyCode == 32) {
        st_.PressedPart = -1;
        st_.ButtonPushed = false;
        DrawButton();
        updateAccessibleState();
        if (isPushStyle()) {
            const QPointer<axButton> self(this);
            emit Click();
            if (!self) return;
        }
    }
    qint16 code = qint16(KeyCode), shift = qint16(Shift);
    emit KeyUp(code, shift);
}

// Input is accepted before the button hears of it, so that Qt does not hand an event on to
// the parent of a button its handler destroyed.
// A failure of a handler of the events raised from here is told here: Qt called us.
void axButton::keyPressEvent(QKeyEvent* e) {
    e->accept();
    platform::fromQt(this, [this, e] {
        const QPointer<axButton> self(this);
        if (const int code = platform::keyCodeOf(e)) onKeyDown(code, platform::shiftOf(e->modifiers()));
        if (!self) return;
        if (const int ascii = platform::keyAsciiOf(e)) {
            qint16 KeyAscii = qint16(ascii);
            emit KeyPress(KeyAscii);
        }
    });
}

void axButton::keyReleaseEvent(QKeyEvent* e) {
    e->accept();
    if (!e->isAutoRepeat())
        if (const int code = platform::keyCodeOf(e)) platform::fromQt(this, [&] { onKeyUp(code, platform::shiftOf(e->modifiers())); });
}

// The mouse's other buttons (back, forward) press nothing.
void axButton::mousePressEvent(QMouseEvent* e) {
    if (!platform::buttonOf(e->button())) {
        e->ignore();
        return;
    }
    e->accept();
    platform::fromQt(this, [this, e] {
        onMouseDown(platform::buttonOf(e->button()), platform::shiftOf(e->modifiers()), e->position().x(), e->position().y());
    });
}

void axButton::mouseMoveEvent(QMouseEvent* e) {
    e->accept();
    platform::fromQt(this, [this, e] {
        onMouseMove(platform::buttonsOf(e->buttons()), platform::shiftOf(e->modifiers()), e->position().x(), e->position().y());
    });
}

void axButton::mouseReleaseEvent(QMouseEvent* e) {
    if (!platform::buttonOf(e->button())) {
        e->ignore();
        return;
    }
    e->accept();
    platform::fromQt(this, [this, e] {
        onMouseUp(platform::buttonOf(e->button()), platform::shiftOf(e->modifiers()), e->position().x(), e->position().y());
    });
}

void axButton::mouseDoubleClickEvent(QMouseEvent* e) {
    if (!platform::buttonOf(e->button())) {
        e->ignore();
        return;
    }
    e->accept();
    // The second press of a left double click arrives as DblClick, not as a press.
    platform::fromQt(this, [this, e] {
        if (e->button() == Qt::LeftButton) emit DblClick();
        else onMouseDown(platform::buttonOf(e->button()), platform::shiftOf(e->modifiers()), e->position().x(), e->position().y());
    });
}

void axButton::AccessKeyPress(int /*KeyAscii*/) {
    if (isPushStyle()) emit Click();
}

void axButton::systemColorsChanged() {
    platform::UserControl::systemColorsChanged();
    syncSurface();
    DitherBrush.reset();   // its checkerboard holds the old colours; the next toggle draw makes it
    if (drawnOnce_) DrawButton();
}

void axButton::AmbientChanged(const QString& PropertyName) {
    if (PropertyName == QLatin1String("DisplayAsDefault")) DrawButton();
}

void axButton::EnterFocus() {
    st_.HasFocus = true;
    DrawButton();
}

void axButton::ExitFocus() {
    st_.HasFocus = false;
    DrawButton();
    Refresh();
}

void axButton::LostFocus() {
    st_.HasFocus = false;
    DrawButton();
}

void axButton::Resize() { DrawButton(); }

void axButton::changeEvent(QEvent* e) {
    platform::UserControl::changeEvent(e);
    // A font set on the widget itself (code made by uic calls QWidget::setFont) or inherited
    // from its parent is the one the next drawing uses.
    if (e->type() == QEvent::FontChange && surface_) surface_->setFont(font());
}

void axButton::Paint() {
    // The retained image is shown by the host; only a button never drawn, or drawn at another
    // size, is drawn here (drawing always ends with a repaint request, which would otherwise
    // paint forever).
    if (!drawnOnce_ || image().size() != size()) DrawButton();
}

void axButton::ShowAbout() { support::showAbout(this); }

}  // namespace button
