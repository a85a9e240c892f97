/*
 * Draws a bevelled check box or option circle with its caption, and wraps that drawing in two
 * controls that own a value. Button3D only paints the state it is given and reports clicks;
 * Check3D and Option3D hold the value in value_ and push it down with setState(). A value arrives
 * by a user's click, by setValue() or by setBoundValue(), and the three differ in whether Click is
 * raised and whether the control counts as edited. Signal handlers may destroy the control, so the
 * code watches itself through a QPointer and stops once that is null.
 */
#include "platform/widgets/check_3d.h"

#include "platform/widgets/label.h"

#include <QPainter>
#include <QPointer>
#include <QShortcutEvent>

namespace platform {

namespace {

constexpr int kBox = 13;   // the check box's square, bevels included
// Also the number of rows and columns of the pixel table in paintOption(), so the two change
// together.
constexpr int kCircle = 12;
constexpr int kGap = 5;    // between the box and the caption

QColor sys(OleColor c) { return toQColor(c); }

// Text counts as a number first: "2" is true and " 0 " false. Text that is no whole number is true
// only when it spells "true" in any case, so "yes" is false. Other types follow
// QVariant::toBool().
bool truthy(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return false;
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        bool ok = false;
        const int n = s.toInt(&ok);
        if (ok) return n != 0;
        return s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    }
    return v.toBool();
}

}  // namespace

// The button is not made checkable, so Qt keeps no on/off state for it; the owning control decides
// the new value in its clicked handler and sends it back through setState().
Button3D::Button3D(Kind kind, QWidget* parent) : QAbstractButton(parent), kind_(kind) {
    setFocusPolicy(Qt::StrongFocus);
}

void Button3D::setState(int s) {
    if (s == state_) return;
    state_ = s;
    update();
}

void Button3D::setBoxOnRight(bool r) {
    boxRight_ = r;
    update();
}

// Centred vertically and one pixel in from the edge. At 100 by 20 a check box on the right gets x
// = 100 - 13 - 1 = 86 and y = (20 - 13) / 2 = 3.
QRect Button3D::indicatorRect() const {
    const int side = kind_ == CheckKind ? kBox : kCircle;
    const int x = boxRight_ ? width() - side - 1 : 1;
    return QRect(x, (height() - side) / 2, side, side);
}

bool Button3D::event(QEvent* e) {
    if (e->type() == QEvent::Shortcut) {
        // A disabled button still consumes its access key but neither takes the focus nor clicks.
        if (!isEnabled()) return true;
        setFocus(Qt::ShortcutFocusReason);
        // Two controls with the same access key: the key moves between them without clicking.
        if (!static_cast<QShortcutEvent*>(e)->isAmbiguous()) click();
        return true;
    }
    return QAbstractButton::event(e);
}

void Button3D::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect box = indicatorRect();
    if (kind_ == CheckKind) paintCheck(p, box);
    else paintOption(p, box);

    const QString caption = displayText(text());
    if (caption.isEmpty()) return;
    // QRect::right() is the last column inside the rectangle. A check box on the left fills
    // columns 1 to 13, so the text starts at 18 and four columns stay blank; the right-hand layout
    // leaves four as well.
    QRect textRect = rect();
    if (boxRight_) textRect.setRight(box.left() - kGap);
    else textRect.setLeft(box.right() + kGap);
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic | Qt::TextWordWrap;
    p.setFont(font());
    QRect drawn;
    if (isEnabled()) {
        p.setPen(palette().color(QPalette::Active, QPalette::WindowText));
        p.drawText(textRect, flags, caption, &drawn);
    } else {
        // Engraved, as the 3D family shows what cannot be used.
        p.setPen(sys(SysColor::Highlight3D));
        // The light copy goes first, one pixel right and down, so that the shadow-coloured text
        // covers it and only its edge shows.
        p.drawText(textRect.translated(1, 1), flags, caption);
        p.setPen(sys(SysColor::ButtonShadow));
        p.drawText(textRect, flags, caption, &drawn);
    }
    if (hasFocus() && !drawn.isEmpty()) {
        QPen dots(palette().color(QPalette::Active, QPalette::WindowText));
        dots.setDashPattern({1, 1});
        p.setPen(dots);
        p.setBrush(Qt::NoBrush);
        // drawRect() with a one-pixel pen reaches one pixel past the rectangle's width and height,
        // so the bounds are cut by one on the right and bottom to keep the frame inside the
        // widget.
        p.drawRect(drawn.adjusted(-1, 0, 0, -1).intersected(rect().adjusted(0, 0, -1, -1)));
    }
}

// A square sunken by two bevels: shadow and highlight outside, dark shadow and light inside.
void Button3D::paintCheck(QPainter& p, const QRect& r) {
    // The top and left lines stop one pixel short, which gives the top right and bottom left
    // corners to the bottom/right colour.
    auto bevel = [&](const QRect& b, const QColor& tl, const QColor& br) {
        p.fillRect(QRect(b.left(), b.top(), b.width() - 1, 1), tl);
        p.fillRect(QRect(b.left(), b.top(), 1, b.height() - 1), tl);
        p.fillRect(QRect(b.left(), b.bottom(), b.width(), 1), br);
        p.fillRect(QRect(b.right(), b.top(), 1, b.height()), br);
    };
    bevel(r, sys(SysColor::ButtonShadow), sys(SysColor::Highlight3D));
    bevel(r.adjusted(1, 1, -1, -1), sys(SysColor::DarkShadow3D), sys(SysColor::Light3D));
    const QRect inside = r.adjusted(2, 2, -2, -2);
    const bool face = !isEnabled() || isDown() || state_ == 2;
    p.fillRect(inside, sys(face ? SysColor::ButtonFace : SysColor::Window));
    if (state_ == 0) return;
    const QColor mark = sys(!isEnabled() || state_ == 2 ? SysColor::ButtonShadow : SysColor::WindowText);
    // The height at which each column of the tick starts; each column is 3 pixels tall. The box
    // leaves 9 by 9 pixels inside its bevels, and the tick fills 7 by 7 of them: the third column
    // is lowest, at rows 5 to 7, and the last highest, at rows 1 to 3.
    static const int top[7] = {2, 3, 4, 3, 2, 1, 0};
    for (int i = 0; i < 7; ++i) p.fillRect(QRect(inside.left() + 1 + i, inside.top() + 1 + top[i], 1, 3), mark);
}

// The circle, pixel by pixel as the 3D family draws it: the same four bevel colours as the
// box, split along the diagonal from the top right to the bottom left.
void Button3D::paintOption(QPainter& p, const QRect& r) {
    static const char* const rows[kCircle] = {
        "....SSSS....",
        "..SSDDDDSS..",
        ".SDDWWWWDLH.",
        ".SDWWWWWWLH.",
        "SDWWWWWWWWLH",
        "SDWWWWWWWWLH",
        "SDWWWWWWWWLH",
        "SDWWWWWWWWLH",
        ".SDWWWWWWLH.",
        ".SLLWWWWLLH.",
        "..HHLLLLHH..",
        "....HHHH....",
    };
    const bool face = !isEnabled() || isDown();
    const QColor shadow = sys(SysColor::ButtonShadow), dark = sys(SysColor::DarkShadow3D);
    const QColor light = sys(SysColor::Light3D), high = sys(SysColor::Highlight3D);
    const QColor inside = sys(face ? SysColor::ButtonFace : SysColor::Window);
    for (int y = 0; y < kCircle; ++y)
        for (int x = 0; x < kCircle; ++x) {
            const QColor* c = nullptr;
            switch (rows[y][x]) {
                case 'S': c = &shadow; break;
                case 'D': c = &dark; break;
                case 'L': c = &light; break;
                case 'H': c = &high; break;
                case 'W': c = &inside; break;
                default: break;
            }
            // A '.' in the table leaves the pixel alone, so the control's background shows around
            // the circle.
            if (c) p.fillRect(QRect(r.left() + x, r.top() + y, 1, 1), *c);
        }
    if (state_ == 0) return;
    const QColor dot = sys(isEnabled() ? SysColor::WindowText : SysColor::ButtonShadow);
    // Two crossing bars, 2 by 4 and 4 by 2, make a 4 by 4 dot without its corners, centred in the
    // 12 by 12 circle.
    p.fillRect(QRect(r.left() + 5, r.top() + 4, 2, 4), dot);
    p.fillRect(QRect(r.left() + 4, r.top() + 5, 4, 2), dot);
}

// ---------------------------------------------------------------------------------------------

Check3D::Check3D(QWidget* parent) : InnerControl(parent), button_(new Button3D(Button3D::CheckKind, this)) {
    // A user's click toggles between unchecked and checked; only code sets grayed.
    onInner(button_, &QAbstractButton::clicked, [this](bool) {
        // Grayed is not Checked, so a click on a grayed box checks it.
        value_ = value_ == Checked ? Unchecked : Checked;
        button_->setState(value_);
        const QPointer<Check3D> alive(this);
        emit valueChanged(value_);
        if (!alive) return;
        markEdited();
        if (!alive) return;
        emit Click();
    });
    setInner(button_);
    // Focus given to the control goes to the drawn button, which paints the focus frame.
    setFocusProxy(button_);
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
}

void Check3D::setCaption(const QString& c) {
    const auto was = Caption();
    const QPointer<Check3D> self(this);
    caption_ = c;
    button_->setText(c);   // registers the access key
    if (self && Caption() != was) emit captionChanged(Caption());
}

// Value and drawing are both up to date before the first signal, so a handler reads the new state.
// Unlike a user's click, this does not call markEdited(); setting the same value again raises
// nothing.
void Check3D::setValue(int v) {
    if (v == value_) return;
    value_ = v;
    button_->setState(v);
    const QPointer<Check3D> self(this);
    emit valueChanged(v);
    if (self) emit Click();
}

void Check3D::setAlignment(int a) {
    const auto was = Alignment();
    const QPointer<Check3D> self(this);
    alignment_ = a;
    button_->setBoxOnRight(a == 1);
    if (self && Alignment() != was) emit alignmentChanged(Alignment());
}

// A Boolean field reads true as checked, an integer 2 as grayed; NULL shows unchecked.
void Check3D::setBoundValue(const QVariant& v) {
    int n = truthy(v) ? Checked : Unchecked;
    // Runs after the true/false reading and overrides it: 2 first gives Checked and then Grayed,
    // while 1, 5 or -1 stay Checked. A Boolean is left out of this test.
    if (v.isValid() && !v.isNull() && v.typeId() != QMetaType::Bool && v.toInt() == Grayed) n = Grayed;
    const bool changed = n != value_;
    value_ = n;
    button_->setState(n);
    const QPointer<Check3D> self(this);
    if (changed) emit valueChanged(n);
    // Comes after the signal, so the control ends unchanged in the record's eyes once the value is
    // shown.
    if (self) setDataChanged(false);
}

// ---------------------------------------------------------------------------------------------

Option3D::Option3D(QWidget* parent) : InnerControl(parent), button_(new Button3D(Button3D::OptionKind, this)) {
    // A click on a button already selected leaves it selected and sends no valueChanged for it,
    // but still raises Click.
    onInner(button_, &QAbstractButton::clicked, [this](bool) {
        const QPointer<Option3D> alive(this);
        take(true, true);
        if (!alive) return;
        emit Click();
    });
    setInner(button_);
    setFocusProxy(button_);
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
}

void Option3D::setCaption(const QString& c) {
    const auto was = Caption();
    const QPointer<Option3D> self(this);
    caption_ = c;
    button_->setText(c);
    if (self && Caption() != was) emit captionChanged(Caption());
}

// Works in three passes: set every value silently, then send the signals, then mark the edits.
// When A is selected and the user clicks B, A is already off when the first handler runs; then A
// reports false, B reports true, and B and A are marked as edited. Only direct children of the
// same parent form the group.
void Option3D::take(bool v, bool byUser) {
    const bool changed = v != value_;
    value_ = v;
    button_->setState(v ? 1 : 0);
    // Handlers may destroy siblings or change the parent's child list, so the cleared buttons are
    // gathered first and held by QPointer.
    QList<QPointer<Option3D>> cleared;
    if (v && parentWidget())
        for (QObject* o : parentWidget()->children())
            if (auto* other = qobject_cast<Option3D*>(o); other && other != this && other->value_) {
                other->value_ = false;
                other->button_->setState(0);
                cleared << other;
            }
    const QPointer<Option3D> alive(this);
    for (const auto& o : cleared)
        if (o) emit o->valueChanged(false);
    if (changed && alive) emit valueChanged(v);
    if (!byUser || !alive) return;
    // The user changed every one of them; a bound one has an edit to save.
    if (changed) markEdited();
    for (const auto& o : cleared) {
        if (!alive) return;
        if (o) o->markEdited();
    }
}

// Only selecting raises Click. Setting false leaves the other buttons alone, so the group can end
// with none selected.
void Option3D::setValue(bool v) {
    if (v == value_) return;
    const QPointer<Option3D> self(this);
    take(v, false);
    if (v && self) emit Click();
}

void Option3D::setAlignment(int a) {
    const auto was = Alignment();
    const QPointer<Option3D> self(this);
    alignment_ = a;
    button_->setBoxOnRight(a == 1);
    if (self && Alignment() != was) emit alignmentChanged(Alignment());
}

void Option3D::setBoundValue(const QVariant& v) {
    const bool changed = truthy(v) != value_;
    value_ = truthy(v);
    button_->setState(value_ ? 1 : 0);
    const QPointer<Option3D> self(this);
    if (changed) emit valueChanged(value_);
    if (self) setDataChanged(false);
}

}  // namespace platform
