// The toolbar from the keyboard: with the focus anywhere on the form, a key acts as a click on
// its button, the very same command, while that button is enabled and the navigator visible at
// run time. A key that the focused widget uses itself stays with that widget.
#include "navigator/navrel.h"

#include "button/ax_button.h"
#include "platform/host/form.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace navigator {

namespace {

enum KeyUse { Moves, Deletes, Other };

struct Shortcut {
    int key;
    Qt::KeyboardModifiers modifiers;
    int index;
    KeyUse use;   // what a focused widget would use the key for
};

constexpr Shortcut kShortcuts[] = {
    {Qt::Key_Home, Qt::ControlModifier, 0, Moves},
    {Qt::Key_PageUp, Qt::NoModifier, 1, Moves},
    {Qt::Key_PageDown, Qt::NoModifier, 2, Moves},
    {Qt::Key_End, Qt::ControlModifier, 3, Moves},
    {Qt::Key_N, Qt::ControlModifier, 6, Other},
    {Qt::Key_Delete, Qt::ControlModifier, 7, Deletes},
    {Qt::Key_F2, Qt::NoModifier, 8, Other},
    {Qt::Key_S, Qt::ControlModifier, 9, Other},
    {Qt::Key_Escape, Qt::NoModifier, 10, Other},
};

const Shortcut* shortcutFor(const QKeyEvent* e) {
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    for (const Shortcut& s : kShortcuts)
        if (e->key() == s.key && mods == s.modifiers) return &s;
    return nullptr;
}

bool editable(const QWidget* w) {
    if (auto* l = qobject_cast<const QLineEdit*>(w)) return !l->isReadOnly();
    if (auto* p = qobject_cast<const QPlainTextEdit*>(w)) return !p->isReadOnly();
    if (auto* t = qobject_cast<const QTextEdit*>(w)) return !t->isReadOnly();
    return false;
}

// Whether the focused widget does something of its own with the key. Page keys and the
// document moves belong to what scrolls or has a list (multi-line text, lists, drop-down lists,
// spin boxes); in one line of text Ctrl+Home and Ctrl+End only repeat Home and End, so the
// navigator takes them. Ctrl+Del deletes a word wherever text can be edited. Any other key is
// the widget's when it claims it, as Qt asks, through a shortcut override.
bool focusUses(QWidget* w, QKeyEvent* e, KeyUse use) {
    const bool scrolls = qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w) ||
                         qobject_cast<QAbstractItemView*>(w) || qobject_cast<QComboBox*>(w) ||
                         qobject_cast<QAbstractSpinBox*>(w);
    if (use == Moves) return scrolls;
    if (use == Deletes) return editable(w);
    QKeyEvent probe(QEvent::ShortcutOverride, e->key(), e->modifiers(), e->text(), e->isAutoRepeat(), ushort(e->count()));
    probe.ignore();
    QApplication::sendEvent(w, &probe);
    return probe.isAccepted();
}

}  // namespace

bool Navrel::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress && handleShortcut(watched, static_cast<QKeyEvent*>(e))) return true;
    return platform::UserControl::eventFilter(watched, e);
}

bool Navrel::handleShortcut(QObject* watched, QKeyEvent* e) {
    const Shortcut* s = shortcutFor(e);
    if (!s) return false;
    // A key press goes to the focus widget first; it is judged once, there.
    auto* target = qobject_cast<QWidget*>(watched);
    if (!target || target->window() != window()) return false;
    QWidget* focus = QApplication::focusWidget();
    if (focus ? target != focus : target != window()) return false;
    if (!isVisible() || !Ambient().UserMode) return false;
    button::axButton* b = buttons_[s->index];
    if (!b->isVisibleTo(this) || !b->isEnabled()) return false;
    if (focus && focusUses(focus, e, s->use)) return false;
    qint16 index = qint16(s->index);
    sdButton1_Click(index);
    return true;
}

}  // namespace navigator
