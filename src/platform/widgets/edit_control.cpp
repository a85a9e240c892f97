#include "platform/widgets/edit_control.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPointer>

namespace platform {

EditLine::EditLine(EditControl* owner) : QLineEdit(owner), owner_(owner) {}

// Enter is asked about before it is delivered, and the form then gives it to its default
// button. The text is committed right then, so that the button works with the value as typed;
// a refused text claims the key, and the press that follows goes no further.
bool EditLine::event(QEvent* e) {
    if (e->type() == QEvent::ShortcutOverride && owner_) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (!swallowEnter_) {
                const QPointer<EditLine> alive(this);
                bool accepted = false;
                fromQt(owner_, [&] { accepted = owner_->commitText(); });
                if (!alive || !owner_) return true;
                swallowEnter_ = !accepted;
            }
            if (swallowEnter_) {
                e->accept();
                return true;
            }
        }
    }
    return QLineEdit::event(e);
}

void EditLine::keyPressEvent(QKeyEvent* e) {
    if (!owner_) return QLineEdit::keyPressEvent(e);
    if (swallowEnter_ && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        swallowEnter_ = false;
        e->accept();
        return;
    }
    // The control's handlers may destroy it, and this editor with it (or later, see onInner).
    const QPointer<EditLine> alive(this);
    bool taken = true;
    fromQt(owner_, [&] { taken = owner_->editorKey(e); });
    if (taken) {
        e->accept();
        return;
    }
    if (!alive || !owner_) return;
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // A refused text keeps the Enter from reaching the form's default button, which would
        // otherwise go on with the old value as if nothing had been typed.
        bool accepted = false;
        fromQt(owner_, [&] { accepted = owner_->commitText(); });
        if (!alive || !owner_) return;
        if (!accepted) {
            e->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(e);
}

void EditLine::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    if (owner_) fromQt(owner_, [this] { owner_->editorEntered(); });
}

void EditLine::mousePressEvent(QMouseEvent* e) {
    QLineEdit::mousePressEvent(e);
    if (owner_) fromQt(owner_, [this] { owner_->editorEntered(); });
}

void EditLine::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    // Switching to another window or opening a popup (the calendar, a message box) is no
    // leaving: the user comes back to the text as it was.
    if (!owner_ || e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason) return;
    fromQt(owner_, [this] { owner_->commitText(); });
}

// ---------------------------------------------------------------------------------------------

EditControl::EditControl(QWidget* parent) : InnerControl(parent), line_(new EditLine(this)) {
    faceWhenDisabled_ = true;
    onInner(line_, &QLineEdit::textChanged, [this](const QString&) { onTextChanged(); });
    setInner(line_);
    setFocusProxy(line_);
    setFocusPolicy(Qt::StrongFocus);
    setBackColor(SysColor::Window);
    setForeColor(SysColor::WindowText);
}

// A focused box loses the focus while Qt destroys it, when only its QWidget part is left.
EditControl::~EditControl() { line_->detach(); }

void EditControl::setLocked(bool l) {
    const auto was = Locked();
    const QPointer<EditControl> self(this);
    locked_ = l;
    // Read-only keeps selection, copying and the caret, and refuses every change by the user.
    line_->setReadOnly(l);
    if (self && Locked() != was) emit lockedChanged(Locked());
}

void EditControl::setAlignment(int a) {
    const auto was = Alignment();
    const QPointer<EditControl> self(this);
    alignment_ = a;
    line_->setAlignment(horizontalAlignment(a) | Qt::AlignVCenter);
    if (self && Alignment() != was) emit alignmentChanged(Alignment());
}

void EditControl::setEditorText(const QString& t, bool byUser) {
    const QPointer<EditControl> alive(this);
    const ScopedValue byCode(this, byCode_, byUser ? byCode_ : byCode_ + 1);
    throughQt([&] { line_->setText(t); });   // raises Change, whose handler may destroy this control
    if (!alive) return;
    // The editor may have said nothing: a mask set with its signals blocked changed the shown
    // text already.
    onTextChanged();
}

void EditControl::onTextChanged() {
    const QString now = line_->displayText();
    if (now == last_) return;
    last_ = now;
    const QPointer<EditControl> alive(this);
    editorTextChanged();
    if (!alive) return;
    if (byCode_ == 0) markEdited();
    if (!alive) return;
    emit Change();
}

}  // namespace platform
