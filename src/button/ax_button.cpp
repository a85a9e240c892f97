/*
 * Implements a push and toggle button that redraws a retained image whenever its properties,
 * focus, hover or pressed state change. Qt's input events are translated into the on... handlers,
 * which update the shared state, redraw, and then raise the button's own events. Toggle buttons
 * sharing a group name search the host's controls for each other and adjust each other's Value by
 * property name. Since a raised event or notification can destroy the button, work that follows
 * one depends on a liveness check. Properties are loaded and saved through a property bag.
 */
#include "button/ax_button.h"
#include "button/ax_button_p.h"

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

// The surface is set up last, once the scale mode, the cursor and the starting size are in place.
axButton::axButton(QWidget* parent) : platform::UserControl(parent), d(std::make_unique<Private>(this)) {
    // Group members find each other through the class registry (this also links the
    // registration into every program that makes buttons).
    registerButtonClasses();
    // Pixels are needed because the mouse handlers compare Qt's event positions directly with
    // ScaleWidth and ScaleHeight.
    setScaleMode(Pixels);
    setFocusPolicy(Qt::StrongFocus);
    setCustomPointer(handCursor());
    setMousePointer(PointerCustom);
    resize(platform::units::twipsToPixels(NewWidthTwips), platform::units::twipsToPixels(NewHeightTwips));
    installAccessibleFactory();
    d->initSurface();
}

axButton::~axButton() {
    // The hover timer must not tick into a half-destroyed button.
    d->ExitTimer.reset();
}

// --- surface properties ----------------------------------------------------------------------

void axButton::setBackColor(quint32 c) {
    // The base setter is called by its qualified name, since the plain name would recurse. The
    // surface is synchronised before the notification, so a handler that causes a redraw already
    // gets the new colour.
    platform::UserControl::setBackColor(c);
    d->syncSurface();
    // A false result means that the notification destroyed this button. Not even DrawButton may
    // run then, so the setter returns at once.
    if (!d->notify(QStringLiteral("BackColor"))) return;
    DrawButton();
}

void axButton::setForeColor(quint32 c) {
    platform::UserControl::setForeColor(c);
    d->syncSurface();
    if (!d->notify(QStringLiteral("ForeColor"))) return;
    DrawButton();
}

void axButton::setEnabled_(bool e) {
    platform::UserControl::setEnabled_(e);
    if (!d->notify(QStringLiteral("Enabled"))) return;
    DrawButton();
}

void axButton::setFont_(const QFont& f) {
    platform::UserControl::setFont_(f);
    d->syncSurface();
    if (!d->notify(QStringLiteral("Font"))) return;
    DrawButton();
}

// --- the button's own properties ------------------------------------------------------------

PicturePtr axButton::Picture() const { return d->picture_; }
// The alignment and the style are stored as plain integers and cast only when read, so a number
// outside the enumeration is kept and saved unchanged.
envbuPictureAlign axButton::PictureAlign() const { return envbuPictureAlign(d->pictureAlign_); }
QString axButton::Caption() const { return d->caption_; }
quint32 axButton::MaskColor() const { return d->maskColor_; }
vbuStyle axButton::Style() const { return vbuStyle(d->style_); }
bool axButton::DropDown() const { return d->dropDown_; }
quint32 axButton::ColorLightShadow() const { return d->colorLightShadow_; }
quint32 axButton::ColorDarkShadow() const { return d->colorDarkShadow_; }
quint32 axButton::ColorHighlight() const { return d->colorHighlight_; }
PicturePtr axButton::DownPicture() const { return d->downPicture_; }
PicturePtr axButton::FlatPicture() const { return d->flatPicture_; }
bool axButton::ShowFlatGrey() const { return d->showFlatGrey_; }
QString axButton::ButtonGroup() const { return d->buttonGroup_; }
bool axButton::ButtonGroupDefault() const { return d->buttonGroupDefault_; }
bool axButton::ButtonGroupDefault2() const { return d->buttonGroupDefault2_; }
bool axButton::Value() const { return d->value_; }

const axButton::State& axButton::state() const { return d->st_; }
axButton::State& axButton::stateForTest() { return d->st_; }
// The timer exists only while hovering: onMouseMove creates it and EndHover drops it, so its
// presence serves as the running flag.
bool axButton::hoverTimerRunning() const { return d->ExitTimer != nullptr; }
const platform::gdi::Brush* axButton::ditherBrush() const { return d->DitherBrush.get(); }
int axButton::drawCount() const { return d->drawCount_; }
// Because this default depends on the style, code that changes the style must call applyTabStop
// afterwards, as setStyle and the loading methods do.
bool axButton::defaultTabStop() const { return d->isPushStyle(); }

void axButton::setPicture(const PicturePtr& p) {
    // The old value is compared with the property as it stands after the notification, not with
    // the argument. If it was A, B is set and a handler puts A back, the nested call reports A and
    // this outer call reports nothing. The changed signal comes last, so no liveness check is
    // needed after it.
    const auto was = Picture();
    d->picture_ = p;
    if (!d->notify(QStringLiteral("Picture"))) return;
    DrawButton();
    if (Picture() != was) emit pictureChanged(Picture());
}

void axButton::setPictureAlign(int a) {
    const auto was = PictureAlign();
    d->pictureAlign_ = a;
    if (!d->notify(QStringLiteral("PictureAlign"))) return;
    DrawButton();
    if (PictureAlign() != was) emit pictureAlignChanged(PictureAlign());
}

void axButton::setCaption(const QString& c) {
    const auto was = Caption();
    d->caption_ = c;
    if (!d->notify(QStringLiteral("Caption"))) return;
    // The access key is derived after the notification, so it follows a caption that a handler has
    // replaced in the meantime.
    d->SetAccessKey();
    DrawButton();
    d->updateAccessibleName();
    if (Caption() != was) emit captionChanged(Caption());
}

void axButton::setMaskColor(quint32 c) {
    const auto was = MaskColor();
    d->maskColor_ = c;
    if (!d->notify(QStringLiteral("MaskColor"))) return;
    DrawButton();
    if (MaskColor() != was) emit maskColorChanged(MaskColor());
}

void axButton::setStyle(int s) {
    const vbuStyle was = Style();
    // Read before the style changes, because the default tab stop follows the style and the old
    // answer could not be recovered later.
    const bool stop = TabStop();   // a push style is a tab stop unless set otherwise
    d->style_ = s;
    applyTabStop();
    if (!d->notify(QStringLiteral("Style"))) return;
    DrawButton();
    // Two signals follow, and a handler of the first may delete the button, so the second is sent
    // only if it still exists.
    const QPointer<axButton> self(this);
    if (Style() != was) emit styleChanged(Style());
    if (self && TabStop() != stop) emit tabStopChanged(TabStop());
}

void axButton::setDropDown(bool dropDown) {
    const auto was = DropDown();
    d->dropDown_ = dropDown;
    if (!d->notify(QStringLiteral("DropDown"))) return;
    DrawButton();
    if (DropDown() != was) emit dropDownChanged(DropDown());
}

void axButton::setColorLightShadow(quint32 c) {
    // The three edge colours redraw only on a real change and do so before notifying, while
    // PropertyChanged is sent even when the same colour is assigned. The signal carries the
    // argument rather than a fresh read of the property.
    const bool changed = c != d->colorLightShadow_;
    if (changed) {
        d->colorLightShadow_ = c;
        DrawButton();
    }
    const QPointer<axButton> self(this);
    PropertyChanged(QStringLiteral("ColorLightShadow"));
    if (changed && self) emit colorLightShadowChanged(c);
}

void axButton::setColorDarkShadow(quint32 c) {
    const bool changed = c != d->colorDarkShadow_;
    if (changed) {
        d->colorDarkShadow_ = c;
        DrawButton();
    }
    const QPointer<axButton> self(this);
    PropertyChanged(QStringLiteral("ColorDarkShadow"));
    if (changed && self) emit colorDarkShadowChanged(c);
}

void axButton::setColorHighlight(quint32 c) {
    const bool changed = c != d->colorHighlight_;
    if (changed) {
        d->colorHighlight_ = c;
        DrawButton();
    }
    const QPointer<axButton> self(this);
    PropertyChanged(QStringLiteral("ColorHighlight"));
    if (changed && self) emit colorHighlightChanged(c);
}

void axButton::setDownPicture(const PicturePtr& p) {
    // Assigning the pressed picture does not redraw; it is stored for a later drawing.
    const bool changed = p != d->downPicture_;
    d->downPicture_ = p;
    if (!d->notify(QStringLiteral("DownPicture"))) return;
    if (changed) emit downPictureChanged(p);
}

void axButton::setFlatPicture(const PicturePtr& p) {
    const bool changed = p != d->flatPicture_;
    d->flatPicture_ = p;
    DrawButton();
    if (!d->notify(QStringLiteral("FlatPicture"))) return;
    if (changed) emit flatPictureChanged(p);
}

void axButton::setShowFlatGrey(bool g) {
    const auto was = ShowFlatGrey();
    d->showFlatGrey_ = g;
    if (!d->notify(QStringLiteral("ShowFlatGrey"))) return;
    DrawButton();
    if (ShowFlatGrey() != was) emit showFlatGreyChanged(ShowFlatGrey());
}

// --- groups and value --------------------------------------------------------------------------

void axButton::setValue(bool v) {
    // Comparing with the stored value also ends the recursion within a group: a member told to
    // release when it is already up does not go through UpdateGroup again.
    const bool changed = v != d->value_;
    if (changed) {
        d->value_ = v;
        if (d->style_ == UpDownButton) {
            // The new value must be stored before this call, which decides from it whether to
            // release the others or look for a default. The call can also write Value back to this
            // button, which is why the signal below sends the stored value and not the argument.
            if (!d->UpdateGroup()) return;
            d->clearSurface();
            DrawButton();
        }
        d->updateAccessibleState();
    }
    if (!d->notify(QStringLiteral("Value"))) return;
    if (changed) emit valueChanged(d->value_);
}

void axButton::setButtonGroup(const QString& g) {
    const bool changed = g != d->buttonGroup_;
    if (changed) {
        // Stored first because UpdateGroup searches by this name. A button that is down when it
        // joins a group therefore releases the members already there.
        d->buttonGroup_ = g;
        if (d->style_ == UpDownButton) {
            if (!d->UpdateGroup()) return;
            d->clearSurface();
            DrawButton();
        }
    }
    if (!d->notify(QStringLiteral("ButtonGroup"))) return;
    if (changed) emit buttonGroupChanged(d->buttonGroup_);
}

void axButton::setButtonGroupDefault(bool isDefault) {
    const bool changed = isDefault != d->buttonGroupDefault_;
    if (changed) {
        d->buttonGroupDefault_ = isDefault;
        if (d->style_ == UpDownButton) {
            // The other members lose the default flag before UpdateGroup looks for one, so it
            // cannot pick the previous default. The short circuit matters: if releasing them
            // destroyed this button, UpdateGroup must not run.
            if (!d->ReleaseGroupDefault() || !d->UpdateGroup()) return;
            d->clearSurface();
            DrawButton();
        }
    }
    if (!d->notify(QStringLiteral("ButtonGroupDefault"))) return;
    if (changed) emit buttonGroupDefaultChanged(d->buttonGroupDefault_);
}

void axButton::setButtonGroupDefault2(bool isDefault) {
    const bool changed = isDefault != d->buttonGroupDefault2_;
    if (changed) {
        d->buttonGroupDefault2_ = isDefault;
        if (d->style_ == UpDownButton) {
            if (!d->ReleaseGroupDefault2() || !d->UpdateGroup()) return;
            d->clearSurface();
            DrawButton();
        }
    }
    if (!d->notify(QStringLiteral("ButtonGroupDefault2"))) return;
    if (changed) emit buttonGroupDefault2Changed(d->buttonGroupDefault2_);
}

// Lists the buttons with this group name, this one included. An empty name means no group, not a
// group of all unnamed buttons. The entries are guarded pointers because writing to one member may
// delete another before its turn comes.
QList<QPointer<QObject>> axButton::Private::members() const {
    QList<QPointer<QObject>> out;
    if (buttonGroup_.isEmpty()) return out;
    platform::ControlCollection* all = q->hostControls();
    // Without a host collection there is nobody to search, so the button forms a group of one.
    if (!all) {
        out.push_back(q);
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

QList<QPointer<QObject>> axButton::Private::otherMembers() const {
    QList<QPointer<QObject>> out = members();
    // Relies on Extender() being the object under which the collection lists this button. If it
    // stayed in the list, a pressed button would release itself in UpdateGroup.
    out.removeAll(q->Extender());
    return out;
}

// Writing a member's property runs its setter, whose notifications reach the host: any member,
// this one included, may be gone afterwards.
bool axButton::Private::setOnOthers(const QString& property, bool v) {
    // Members that have disappeared are skipped, but the loss of this button stops the loop,
    // leaving the remaining members unwritten. The false result has to be passed up so that no
    // caller touches the button again.
    const QPointer<axButton> self(q);
    for (const QPointer<QObject>& m : otherMembers()) {
        if (m) platform::setProperty(m, property, v);
        if (!self) return false;
    }
    return true;
}

bool axButton::Private::ReleaseGroupDefault() {
    // True means that this button still exists, not that anything was released. A button whose own
    // flag is off leaves the others alone, so the members being cleared do not answer by clearing
    // this one.
    if (buttonGroup_.isEmpty() || !buttonGroupDefault_) return true;
    return setOnOthers(QStringLiteral("ButtonGroupDefault"), false);
}

bool axButton::Private::ReleaseGroupDefault2() {
    if (buttonGroup_.isEmpty() || !buttonGroupDefault2_) return true;
    return setOnOthers(QStringLiteral("ButtonGroupDefault2"), false);
}

// Keeps at most one member down. If this button is down, the others are released; if it is up and
// another is down, nothing changes; if none is down, a default is pressed. The result is false
// when this button was destroyed on the way.
bool axButton::Private::UpdateGroup() {
    if (buttonGroup_.isEmpty()) return true;
    if (value_) return setOnOthers(QStringLiteral("Value"), false);
    QObject* def = nullptr;
    QObject* def2 = nullptr;
    for (const QPointer<QObject>& m : members()) {
        if (platform::getProperty(m, QStringLiteral("Value")).toBool()) return true;
        // A member with both flags counts only as the first default, and when several carry the
        // same flag the last one found wins.
        if (platform::getProperty(m, QStringLiteral("ButtonGroupDefault")).toBool()) def = m;
        else if (platform::getProperty(m, QStringLiteral("ButtonGroupDefault2")).toBool()) def2 = m;
    }
    // A group without a first default may have all its buttons up, even if it has a second
    // default.
    if (!def) return true;
    const QPointer<axButton> self(q);
    // Say A is the default, B the second default and C a plain member. Releasing C presses A, but
    // releasing A itself presses B, so the default can be switched off. With no second default, A
    // goes straight back down.
    if (def2 && buttonGroupDefault_) platform::setProperty(def2, QStringLiteral("Value"), true);
    else platform::setProperty(def, QStringLiteral("Value"), true);
    return !self.isNull();
}

// Announces a property change and tells whether the button survived it. The guarded pointer is
// taken beforehand because the members are gone if it did not.
bool axButton::Private::notify(const QString& key) {
    const QPointer<axButton> self(q);
    q->PropertyChanged(key);
    return !self.isNull();
}

// --- methods ---------------------------------------------------------------------------------

void axButton::Refresh() { d->showRetained(); }

void axButton::Private::SetAccessKey() {
    // Only the first ampersand counts: "E&xit" gives "x". With no ampersand, or with a doubled one
    // first, the method returns and the access keys stay as they were.
    const int amp = int(caption_.indexOf(QLatin1Char('&')));
    if (amp < 0) return;
    const QString next = caption_.mid(amp + 1, 1);
    if (next == QLatin1String("&")) return;
    q->setAccessKeys(next.toLower());
}

// --- persistence ---------------------------------------------------------------------------

void axButton::InitProperties() {
    // The values are assigned directly rather than through the button's own setters, so setting up
    // a new button sends no change notifications and does not disturb a group.
    platform::UserControl::setFont_(Ambient().Font);
    d->syncSurface();
    d->picture_ = platform::Picture::empty();
    d->pictureAlign_ = vbPicTop;
    d->caption_.clear();
    d->maskColor_ = 0x8000000Fu;
    d->style_ = CoolButton;
    d->value_ = false;
    d->dropDown_ = false;
    d->st_.HandleFaceColor = 0x8000000Fu;
    d->colorLightShadow_ = 0x80000010u;
    d->colorDarkShadow_ = 0x80000015u;
    d->colorHighlight_ = 0x80000014u;
    d->showFlatGrey_ = false;
    d->buttonGroup_.clear();
    d->buttonGroupDefault_ = false;
    d->buttonGroupDefault2_ = false;
    d->st_.PressedPart = -1;
    d->st_.MouseOver = d->st_.ButtonPushed = d->st_.MouseIsDown = d->st_.HasFocus = d->st_.DropDownPushed = false;
    applyTabStop();
    d->updateAccessibleName();
}

void axButton::ReadProperties(const platform::PropertyBag& bag) {
    // Loading bypasses the button's own setters, so a half-loaded button neither notifies nor
    // updates its group. Value is not among the stored properties.
    platform::UserControl::setBackColor(bag.readColor(QStringLiteral("BackColor"), 0x8000000Fu));
    platform::UserControl::setForeColor(bag.readColor(QStringLiteral("ForeColor"), 0x80000012u));
    platform::UserControl::setEnabled_(bag.readBool(QStringLiteral("Enabled"), true));
    platform::UserControl::setFont_(bag.readFont(QStringLiteral("Font"), Ambient().Font));
    d->syncSurface();
    d->picture_ = bag.readPicture(QStringLiteral("Picture"));
    d->downPicture_ = bag.readPicture(QStringLiteral("DownPicture"));
    d->flatPicture_ = bag.readPicture(QStringLiteral("FlatPicture"));
    d->pictureAlign_ = bag.readInt(QStringLiteral("PictureAlign"), vbPicTop);
    d->caption_ = bag.readString(QStringLiteral("Caption"), QString());
    d->maskColor_ = bag.readColor(QStringLiteral("MaskColor"), 0xC0C0C0u);
    d->style_ = bag.readInt(QStringLiteral("Style"), CoolButton);
    d->dropDown_ = bag.readBool(QStringLiteral("DropDown"), false);
    d->colorDarkShadow_ = bag.readColor(QStringLiteral("ColorDarkShadow"), 0x80000015u);
    d->colorLightShadow_ = bag.readColor(QStringLiteral("ColorLightShadow"), 0x80000010u);
    d->colorHighlight_ = bag.readColor(QStringLiteral("ColorHighlight"), 0x80000014u);
    d->showFlatGrey_ = bag.readBool(QStringLiteral("ShowFlatGrey"), false);
    d->buttonGroup_ = bag.readString(QStringLiteral("ButtonGroup"), QString());
    d->buttonGroupDefault_ = bag.readBool(QStringLiteral("ButtonGroupDefault"), false);
    d->buttonGroupDefault2_ = bag.readBool(QStringLiteral("ButtonGroupDefault2"), false);
    // Needs the caption read above, just as applyTabStop below needs the style.
    d->SetAccessKey();
    d->st_.HandleFaceColor = 0x8000000Fu;
    d->st_.PressedPart = -1;
    applyTabStop();
    d->updateAccessibleName();
    DrawButton();
}

void axButton::WriteProperties(platform::PropertyBag& bag) {
    // The defaults given here must equal those in ReadProperties. If they differed, a property
    // omitted because it equals its default would load as another value.
    bag.writeColor(QStringLiteral("BackColor"), BackColor(), 0x8000000Fu);
    bag.writeColor(QStringLiteral("ForeColor"), ForeColor(), 0x80000012u);
    bag.write(QStringLiteral("Enabled"), Enabled(), true);
    bag.write(QStringLiteral("Font"), Font(), Ambient().Font);
    bag.writePicture(QStringLiteral("Picture"), d->picture_);
    bag.writePicture(QStringLiteral("DownPicture"), d->downPicture_);
    bag.writePicture(QStringLiteral("FlatPicture"), d->flatPicture_);
    bag.write(QStringLiteral("PictureAlign"), d->pictureAlign_, int(vbPicTop));
    bag.write(QStringLiteral("Caption"), d->caption_, QString());
    bag.writeColor(QStringLiteral("MaskColor"), d->maskColor_, 0xC0C0C0u);
    bag.write(QStringLiteral("Style"), d->style_, int(CoolButton));
    bag.write(QStringLiteral("DropDown"), d->dropDown_, false);
    bag.writeColor(QStringLiteral("ColorDarkShadow"), d->colorDarkShadow_, 0x80000015u);
    bag.writeColor(QStringLiteral("ColorLightShadow"), d->colorLightShadow_, 0x80000010u);
    bag.writeColor(QStringLiteral("ColorHighlight"), d->colorHighlight_, 0x80000014u);
    bag.write(QStringLiteral("ShowFlatGrey"), d->showFlatGrey_, false);
    bag.write(QStringLiteral("ButtonGroup"), d->buttonGroup_, QString());
    bag.write(QStringLiteral("ButtonGroupDefault"), d->buttonGroupDefault_, false);
    bag.write(QStringLiteral("ButtonGroupDefault2"), d->buttonGroupDefault2_, false);
}

// --- interaction -----------------------------------------------------------------------------

bool axButton::Private::IsMouseOver() const { return platform::Services::pointer().isPointerOver(q); }

void axButton::Private::EndHover() {
    // The flag is cleared before drawing, so the image no longer shows the hover, and MouseExit
    // comes last because its handler may destroy the button.
    st_.MouseOver = false;
    ExitTimer.reset();   // stops it; safe from inside the timer's own tick
    DrawButton();
    emit q->MouseExit();
}

void axButton::Private::ExitTimer_Timer() {
    // The pointer can leave without another move event reaching the button, so the timer asks for
    // its position until it has gone.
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
    // The right-hand strip of a drop-down button is pressed separately. At a width of 100, x = 95
    // presses part 1, the drop-down, while x = 50 presses part 0, the face. PressedPart is -1 when
    // nothing is pressed.
    if (d->dropDown_ && a.x > float(ScaleWidth() - 11)) {
        d->st_.PressedPart = 1;
        d->st_.DropDownPushed = true;
    } else {
        d->st_.PressedPart = 0;
        d->st_.ButtonPushed = true;
    }
    d->st_.MouseIsDown = true;
    DrawButton();
    d->updateAccessibleState();
    emit MouseDown(a.Button, a.Shift, a.x, a.y);
}

void axButton::onMouseMove(int Button, int Shift, double X, double Y) {
    const QPointer<axButton> self(this);
    MouseArgs a(Button, Shift, X, Y);
    // This is an equality test on the held buttons, so left and right held together do not count
    // as a left drag.
    if (a.Button == platform::vbLeftButton) {
        // Dragging off the button lifts the pressed look and dragging back restores it.
        // PressedPart stays as the press set it, so the release still knows where the press began.
        const bool inside = a.x >= 0 && a.x < ScaleWidth() && a.y >= 0 && a.y < ScaleHeight();
        if (d->st_.PressedPart == 0) d->st_.ButtonPushed = inside;
        else d->st_.DropDownPushed = inside;
        DrawButton();
    }
    if (d->st_.MouseOver && !d->IsMouseOver()) {
        d->EndHover();
        if (!self) return;
    } else if (!d->st_.MouseOver && d->IsMouseOver()) {
        d->st_.MouseOver = true;
        emit MouseEnter();
        if (!self) return;
        DrawButton();
        // Created only after MouseEnter has been raised and survived. The timer then checks every
        // 50 ms whether the pointer is still over the button.
        d->ExitTimer = support::objTimer::create();
        connect(d->ExitTimer.get(), &support::objTimer::Timer, this, [p = d.get()] { p->ExitTimer_Timer(); });
        d->ExitTimer->setInterval(50);
        d->ExitTimer->setEnabled(true);
    }
    emit MouseMove(a.Button, a.Shift, a.x, a.y);
}

void axButton::onMouseUp(int Button, int Shift, double X, double Y) {
    const QPointer<axButton> self(this);
    MouseArgs a(Button, Shift, X, Y);
    // Raised while the pushed state is still set. The handler receives the arguments by reference,
    // so the tests below use whatever position it leaves in them.
    emit MouseUp(a.Button, a.Shift, a.x, a.y);
    if (!self) return;
    const double w = ScaleWidth();
    const bool inside = a.x >= 0 && a.x < w && a.y >= 0 && a.y < ScaleHeight();
    if (d->st_.PressedPart == 1 && inside && a.x > float(w - 10)) {
        emit DropDownClick();
        if (!self) return;
    }
    d->st_.ButtonPushed = d->st_.DropDownPushed = d->st_.MouseIsDown = false;
    if (d->style_ == UpDownButton) {
        // Releasing the group's default while no other member is down can press it again inside
        // UpdateGroup. The signal therefore reports the value found after that call, not the one
        // just flipped.
        d->value_ = !d->value_;
        if (!d->UpdateGroup()) return;
        d->updateAccessibleState();
        emit valueChanged(d->value_);
        if (!self) return;
    }
    DrawButton();
    // A click needs a press that began on the face and a release inside the button, clear of any
    // drop-down strip. PressedPart is reset only after this test because the test depends on it.
    if (d->st_.PressedPart == 0 && inside && (!d->dropDown_ || a.x < float(w - 10)) && d->isPushStyle()) {
        emit Click();
        if (!self) return;
    }
    d->st_.PressedPart = -1;
    DrawButton();
    d->updateAccessibleState();
}

void axButton::onKeyDown(int KeyCode, int Shift) {
    // The space bar presses the face as the mouse does. The click waits for the key to be
    // released.
    if (KeyCode == 32) {
        d->st_.PressedPart = 0;
        d->st_.ButtonPushed = true;
        DrawButton();
        d->updateAccessibleState();
    }
    qint16 code = qint16(KeyCode), shift = qint16(Shift);
    emit KeyDown(code, shift);
}

void axButton::onKeyUp(int KeyCode, int Shift) {
    if (KeyCode == 32) {
        d->st_.PressedPart = -1;
        d->st_.ButtonPushed = false;
        DrawButton();
        d->updateAccessibleState();
        // The button is already drawn released when Click is raised, and Click comes before KeyUp.
        // If the Click handler destroys the button, KeyUp is not sent.
        if (d->isPushStyle()) {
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
        // KeyDown may destroy the button, so KeyPress is raised only if it survived. Keys without
        // a code or without a character skip the corresponding event.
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
    // Releases generated by auto-repeat are dropped, so holding the space bar gives one Click when
    // it is finally let go, not a stream of them.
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
        // A move passes the set of buttons held down, whereas press and release pass the single
        // button that changed.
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
        // The second release still reaches onMouseUp, but PressedPart is -1 by then, so a double
        // click on a push style gives one Click and one DblClick. An UpDownButton toggles on both
        // releases.
        if (e->button() == Qt::LeftButton) emit DblClick();
        else onMouseDown(platform::buttonOf(e->button()), platform::shiftOf(e->modifiers()), e->position().x(), e->position().y());
    });
}

void axButton::AccessKeyPress(int /*KeyAscii*/) {
    // An access key raises Click directly, without showing the button pressed or raising any mouse
    // or key event.
    if (d->isPushStyle()) emit Click();
}

void axButton::systemColorsChanged() {
    platform::UserControl::systemColorsChanged();
    d->syncSurface();
    d->DitherBrush.reset();   // its checkerboard holds the old colours; the next toggle draw makes it
    // A button that has not been drawn yet is left for Paint to draw with the new colours.
    if (d->drawnOnce_) DrawButton();
}

void axButton::AmbientChanged(const QString& PropertyName) {
    if (PropertyName == QLatin1String("DisplayAsDefault")) DrawButton();
}

void axButton::EnterFocus() {
    d->st_.HasFocus = true;
    DrawButton();
}

void axButton::ExitFocus() {
    d->st_.HasFocus = false;
    DrawButton();
    Refresh();
}

void axButton::LostFocus() {
    d->st_.HasFocus = false;
    DrawButton();
}

// The retained image has to match the button's size; Paint makes the same check in case a size
// change was missed.
void axButton::Resize() { DrawButton(); }

void axButton::changeEvent(QEvent* e) {
    // The surface is tested because a font change may arrive before it exists. Nothing is drawn
    // here.
    platform::UserControl::changeEvent(e);
    // A font set on the widget itself (code made by uic calls QWidget::setFont) or inherited
    // from its parent is the one the next drawing uses.
    if (e->type() == QEvent::FontChange && d->surface_) d->surface_->setFont(font());
}

void axButton::Paint() {
    // The retained image is shown by the host; only a button never drawn, or drawn at another
    // size, is drawn here (drawing always ends with a repaint request, which would otherwise
    // paint forever).
    if (!d->drawnOnce_ || image().size() != size()) DrawButton();
}

void axButton::ShowAbout() { support::showAbout(this); }

}  // namespace button
