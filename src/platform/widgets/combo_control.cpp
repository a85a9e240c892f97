/*
 * Keeps Text, ListIndex and the events of a Qt combo box in step, whether the user or code makes
 * the change. While byCode_ is above zero, the two handlers connected in the constructor know that
 * code is at work and do not call userChanged. The methods either block Qt's signals and announce
 * the result themselves, or let those handlers do it. Both ways end in textMaybeChanged or
 * notifyList, which compare with what was last told, so nothing is told twice. An event handler
 * may destroy the control, which is why QPointer checks follow calls that can raise one.
 */
#include "platform/widgets/combo_control.h"

#include "platform/host/error.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <utility>

namespace platform {

namespace {

// Code is changing the list until the end of the scope. A handler of the change may destroy
// the control, and the count with it.
struct ByCode {
    QPointer<QObject> owner;
    int& depth;
    ByCode(QObject* o, int& d) : owner(o), depth(d) { ++depth; }
    ~ByCode() {
        if (owner) --depth;
    }
};

}  // namespace

void LockableComboBox::setLocked(bool l) {
    locked_ = l;
    // The lock lives in locked_ because a list without an edit part has no line edit to hold it;
    // setEditable applies it again when one is created.
    if (lineEdit()) lineEdit()->setReadOnly(l);
}

void LockableComboBox::showPopup() {
    if (!locked_) QComboBox::showPopup();
}

void LockableComboBox::keyPressEvent(QKeyEvent* e) {
    if (locked_ && e->key() != Qt::Key_Tab && e->key() != Qt::Key_Backtab) {
        // Copying stays possible in the edit part.
        if (lineEdit() && e->matches(QKeySequence::Copy)) lineEdit()->copy();
        // An ignored key goes on to the parent widget, so a locked box does not swallow it.
        e->ignore();
        return;
    }
    QComboBox::keyPressEvent(e);
}

void LockableComboBox::wheelEvent(QWheelEvent* e) {
    if (locked_) {
        e->ignore();
        return;
    }
    QComboBox::wheelEvent(e);
}

void LockableComboBox::mousePressEvent(QMouseEvent* e) {
    if (locked_ && !isEditable()) {
        // The press would open the drop-down, so a locked list just takes the focus.
        setFocus(Qt::MouseFocusReason);
        e->accept();
        return;
    }
    QComboBox::mousePressEvent(e);
}

// ---------------------------------------------------------------------------------------------

ComboControl::ComboControl(QWidget* parent) : InnerControl(parent), combo_(new LockableComboBox(this)) {
    // Otherwise Enter in the edit part would add the typed text to the list.
    combo_->setInsertPolicy(QComboBox::NoInsert);
    combo_->setMaxVisibleItems(12);
    onInner(combo_, &QComboBox::currentIndexChanged, [this](int i) {
        const QPointer<ComboControl> self(this);
        if (i >= 0 && !editable()) text_ = combo_->itemText(i);
        if (i >= 0 && editable()) {
            // Counted as code's, so the edit handler does not take this write for typing; a user's
            // pick is reported further down.
            const ByCode c(this, byCode_);
            combo_->setEditText(combo_->itemText(i));   // raises Change
        }
        if (!self) return;
        showText();
        if (i < 0) notifyList();
        if (i >= 0) {
            // Read before any event goes out, since the count is gone if a handler destroys the
            // control.
            const bool user = byCode_ == 0;
            textMaybeChanged();
            if (self && user) userChanged();
            if (self) emit Click();
        }
    });
    onInner(combo_, &QComboBox::editTextChanged, [this](const QString&) {
        if (!editable()) return;
        const bool user = byCode_ == 0;
        // An edited text no longer stands for the entry it came from.
        const int i = combo_->currentIndex();
        // With "Rome" current, typing "Romeo" sets ListIndex to -1. Qt empties the edit part when
        // no entry is current, so the typed text and the cursor are put back, with signals blocked
        // to hide the detour.
        if (i >= 0 && combo_->itemText(i) != combo_->currentText()) {
            const QSignalBlocker block(combo_);
            const QString typed = combo_->currentText();
            const int pos = combo_->lineEdit()->cursorPosition();
            combo_->setCurrentIndex(-1);
            combo_->setEditText(typed);
            combo_->lineEdit()->setCursorPosition(pos);
        }
        const QString before = lastText_;
        const QPointer<ComboControl> self(this);
        textMaybeChanged();
        // lastText_ moves only when textMaybeChanged finds a new text, so a signal without a real
        // change marks no edit.
        if (self && user && lastText_ != before) userChanged();
    });
    setInner(combo_);
    setFocusProxy(combo_);
    setFocusPolicy(Qt::StrongFocus);
    setBackColor(SysColor::Window);
    setForeColor(SysColor::WindowText);
}

void ComboControl::check(int index) const {
    if (index < 0 || index >= combo_->count()) throw Error(ErrInvalidArrayIndex);
}

void ComboControl::AddItem(const QString& item) { AddItem(item, combo_->count()); }

void ComboControl::AddItem(const QString& item, int index) {
    if (index < 0 || index > combo_->count()) throw Error(ErrInvalidCall);
    const ByCode c(this, byCode_);
    const int current = combo_->currentIndex();
    const QString edit = combo_->currentText();
    {
        // Qt makes the first entry of an empty list current; the list keeps no entry current.
        const QSignalBlocker block(combo_);
        combo_->insertItem(index, item);
        // The same entry stays current, so there is no Click: with entry 2 current, inserting at 1
        // makes it 3, while inserting at 3 leaves it 2.
        combo_->setCurrentIndex(current < 0 ? -1 : (index <= current ? current + 1 : current));
        if (editable()) combo_->setEditText(edit);
    }
    showText();
    // Text is unchanged here, but the count and perhaps the index are not.
    notifyList();
}

void ComboControl::RemoveItem(int index) {
    check(index);
    const ByCode c(this, byCode_);
    const int current = combo_->currentIndex();
    {
        const QSignalBlocker block(combo_);
        combo_->removeItem(index);
        // With entry 3 current, removing 1 makes it 2, and removing 3 leaves none current rather
        // than letting a neighbour take its place.
        combo_->setCurrentIndex(current == index ? -1 : (index < current ? current - 1 : current));
    }
    if (current == index && !editable()) text_.clear();
    showText();
    textMaybeChanged();
}

void ComboControl::Clear() {
    // Signals stay blocked while the list and text are emptied, so handlers run once, at the end,
    // and see the finished state.
    const ByCode c(this, byCode_);
    {
        const QSignalBlocker block(combo_);
        combo_->clear();
        combo_->setCurrentIndex(-1);
        if (editable()) combo_->clearEditText();
    }
    text_.clear();
    showText();
    textMaybeChanged();
}

QString ComboControl::List(int index) const {
    check(index);
    return combo_->itemText(index);
}

void ComboControl::setList(int index, const QString& text) {
    check(index);
    const QPointer<ComboControl> self(this);
    // An editable list shows the current entry's new text at once, which raises Change.
    throughQt([&] { combo_->setItemText(index, text); });
    if (!self) return;
    // text_ is a copy of the current entry's text, so a non-editable list must update it here or
    // Text would return the old one.
    if (index == combo_->currentIndex()) {
        const ByCode c(this, byCode_);
        if (editable()) throughQt([&] { combo_->setEditText(text); });
        else text_ = text;
        if (!self) return;
        showText();
        textMaybeChanged();
    }
}

QString ComboControl::Text() const { return editable() ? combo_->currentText() : text_; }

void ComboControl::setText(const QString& t) {
    const QPointer<ComboControl> self(this);
    const ByCode c(this, byCode_);
    // The match is exact: "rome" does not select "Rome". Without a match no entry is current, and
    // the text lives on in the edit part or in text_.
    const int i = combo_->findText(t, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i >= 0) {
        select(i);
        return;
    }
    {
        const QSignalBlocker block(combo_);
        combo_->setCurrentIndex(-1);
    }
    if (editable()) {
        throughQt([&] { combo_->setEditText(t); });   // raises Change
        if (!self) return;
    } else {
        text_ = t;
        showText();
    }
    textMaybeChanged();
}

void ComboControl::setListIndex(int index) {
    if (index < -1 || index >= combo_->count()) throw Error(380, QCoreApplication::translate("platform::Error", "Invalid property value"));
    const ByCode c(this, byCode_);
    // Choosing no entry also empties Text, and raises Change if there was one, but no Click.
    if (index == -1) {
        {
            const QSignalBlocker block(combo_);
            combo_->setCurrentIndex(-1);
            if (editable()) combo_->clearEditText();
        }
        text_.clear();
        showText();
        textMaybeChanged();
        return;
    }
    select(index);
}

void ComboControl::select(int index) {
    // Qt sends no currentIndexChanged for an index that is already current, so choosing it again
    // raises no Click.
    if (combo_->currentIndex() == index) {
        // Already current: only the text may differ (an edited combo text).
        if (editable()) throughQt([&] { combo_->setEditText(combo_->itemText(index)); });
        return;
    }
    throughQt([&] { combo_->setCurrentIndex(index); });   // the handler raises Click and Change
}

void ComboControl::setEditable(bool e) {
    if (e == editable()) return;
    const ByCode c(this, byCode_);
    // Read before the switch, because Text comes from the edit part in one mode and from text_ in
    // the other.
    const QString t = Text();
    const QPointer<ComboControl> self(this);
    throughQt([&] { combo_->setEditable(e); });
    if (!self) return;
    if (e) {
        combo_->setInsertPolicy(QComboBox::NoInsert);
        // Qt creates a new line edit when the box becomes editable, and it knows nothing of the
        // lock.
        combo_->lineEdit()->setReadOnly(combo_->locked());
        throughQt([&] { combo_->setEditText(t); });
        if (!self) return;
    } else {
        // The entry equal to the text becomes current silently. If there is none, the index is -1
        // and showText displays text_ instead.
        const int i = combo_->findText(t, Qt::MatchExactly | Qt::MatchCaseSensitive);
        const QSignalBlocker block(combo_);
        combo_->setCurrentIndex(i);
        text_ = t;
    }
    applyColors();
    showText();
    notifyList();
}

void ComboControl::applyColors() {
    InnerControl::applyColors();
    showText();
}

void ComboControl::textMaybeChanged() {
    const QPointer<ComboControl> self(this);
    notifyList();
    if (!self) return;
    const QString now = Text();
    if (now == lastText_) return;
    // Stored before the signals, so a handler that writes Text again is compared with the new
    // value and a nested call does not repeat this one.
    lastText_ = now;
    emit textChanged(now);
    if (self) emit Change();
}

void ComboControl::notifyList() {
    const int index = ListIndex(), count = ListCount();
    // Both told values are updated before either signal, so a handler that changes the list again
    // starts from a consistent state.
    const bool indexChanged = std::exchange(listIndexTold_, index) != index;
    const bool countChanged = std::exchange(listCountTold_, count) != count;
    const QPointer<ComboControl> self(this);
    if (countChanged) emit listCountChanged(count);
    if (indexChanged && self) emit listIndexChanged(index);
}

// A non-editable list with no current entry still shows a text written from code.
void ComboControl::showText() {
    // The placeholder carries the text that belongs to no entry; in the other cases it must be
    // empty.
    const QString wanted = !editable() && combo_->currentIndex() < 0 ? text_ : QString();
    if (combo_->placeholderText() != wanted) {
        // Qt makes the first entry current when the placeholder goes while no entry is current
        // (and so empties an edit part): that would be a Click nobody chose.
        const QSignalBlocker block(combo_);
        const int current = combo_->currentIndex();
        const QString edit = combo_->currentText();
        combo_->setPlaceholderText(wanted);
        if (combo_->currentIndex() != current) combo_->setCurrentIndex(current);
        if (editable() && combo_->currentText() != edit) combo_->setEditText(edit);
    }
    if (editable()) return;
    QPalette p = combo_->palette();
    // Placeholders are normally drawn faded; this one is a real value and gets the ordinary text
    // colour.
    p.setColor(QPalette::PlaceholderText, p.color(QPalette::ButtonText));
    combo_->setPalette(p);
}

}  // namespace platform
