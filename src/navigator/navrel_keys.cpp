// The toolbar from the keyboard: a key acts as a click on its button, the very same command,
// while that button is enabled and the navigator takes keys: at run time, in the window it is
// shown in and in any window that shows one of its actions (navrel_actions.cpp). A key that the
// focused widget uses itself stays with that widget. With several navigators on a form a key
// drives the one the focus belongs to: the navigator that holds the focus, or the one attached
// to the data control the focused control is bound to; a key that two navigators could take
// drives neither. The keys are the actions' shortcuts; the table below gives their defaults.
#include "navigator/navrel.h"
#include "navigator/navrel_p.h"

#include "button/ax_button.h"
#include "platform/data/data_control.h"
#include "platform/host/control_collection.h"
#include "platform/host/form.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace navigator {

namespace {

enum KeyUse { Moves, Other };

struct Shortcut {
    int key;
    Qt::KeyboardModifiers modifiers;
    int index;
};

// Delete takes Ctrl+Shift+Del: Ctrl+Del deletes a word in every editor, so it would never reach
// the toolbar from a bound box.
constexpr Shortcut kShortcuts[] = {
    {Qt::Key_Home, Qt::ControlModifier, 0},
    {Qt::Key_PageUp, Qt::NoModifier, 1},
    {Qt::Key_PageDown, Qt::NoModifier, 2},
    {Qt::Key_End, Qt::ControlModifier, 3},
    {Qt::Key_F, Qt::ControlModifier, 4},
    {Qt::Key_N, Qt::ControlModifier, 6},
    {Qt::Key_Delete, Qt::ControlModifier | Qt::ShiftModifier, 7},
    {Qt::Key_F2, Qt::NoModifier, 8},
    {Qt::Key_S, Qt::ControlModifier, 9},
    {Qt::Key_Escape, Qt::NoModifier, 10},
};

// What a focused widget would use the key for: the arrows and the page and document moves
// move in what scrolls or has a list.
KeyUse useOf(const QKeyEvent* e) {
    switch (e->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End: return Moves;
        default: return Other;
    }
}

// The window a widget that shows an action belongs to: a menu's is the window of what it
// drops from (a menu bar, a tool button, the widget a context menu belongs to).
const QWidget* ownerWindow(const QWidget* w) {
    while (qobject_cast<const QMenu*>(w) && w->parentWidget()) w = w->parentWidget();
    return w->window();
}

// Whether the focused widget does something of its own with the key. Page keys and the
// document moves belong to what scrolls or has a list (multi-line text, lists, drop-down lists,
// spin boxes); in one line of text Ctrl+Home and Ctrl+End only repeat Home and End, so the
// navigator takes them. Any other key is the widget's when it claims it, as Qt asks, through a
// shortcut override.
bool focusUses(QWidget* w, QKeyEvent* e, KeyUse use) {
    if (use == Moves)
        return qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w) || qobject_cast<QAbstractItemView*>(w) ||
               qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w);
    QKeyEvent probe(QEvent::ShortcutOverride, e->key(), e->modifiers(), e->text(), e->isAutoRepeat(), ushort(e->count()));
    probe.ignore();
    QApplication::sendEvent(w, &probe);
    return probe.isAccepted();
}

// The control of the form that `w` is part of (a text box for its inner line edit); null for
// the form itself.
platform::Control* formControlOf(QWidget* w, const platform::ControlCollection* host) {
    for (; w; w = w->parentWidget())
        if (auto* c = qobject_cast<platform::Control*>(w); c && c->collection() == host) return c;
    return nullptr;
}

// The data control that a control of the form shows the records of: itself for a data control,
// the one its DataSource names for a bound control; null for any other.
platform::Data* dataOf(platform::Control* c, const platform::ControlCollection* host) {
    if (auto* d = qobject_cast<platform::Data*>(c)) return d;
    if (!c || !c->isBindable() || c->DataSource().isEmpty()) return nullptr;
    for (platform::Control* other : host->all())
        if (auto* d = qobject_cast<platform::Data*>(other); d && d->Name().compare(c->DataSource(), Qt::CaseInsensitive) == 0)
            return d;
    return nullptr;
}

}  // namespace

QKeySequence Navrel::Private::defaultShortcut(int index) {
    for (const Shortcut& s : kShortcuts)
        if (s.index == index) return QKeySequence(QKeyCombination(s.modifiers, Qt::Key(s.key)));
    return {};
}

// The action's keys once it is made (the application may have changed them); the default until.
QString Navrel::Private::shortcutText(int index) const {
    const QKeySequence k = index >= 0 && index < ButtonCount && actions_[index] ? actions_[index]->shortcut() : defaultShortcut(index);
    return k.toString(QKeySequence::PortableText);
}

int Navrel::Private::commandOfKey(const QKeyEvent* e) const {
    const QKeyCombination pressed(e->modifiers() & ~Qt::KeypadModifier, Qt::Key(e->key()));
    for (int i = 0; i < ButtonCount; ++i) {
        const QList<QKeySequence> keys = actions_[i] ? actions_[i]->shortcuts() : QList<QKeySequence>{defaultShortcut(i)};
        for (const QKeySequence& k : keys)
            if (k.count() == 1 && k[0] == pressed) return i;
    }
    return -1;
}

bool Navrel::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress && d->handleShortcut(watched, static_cast<QKeyEvent*>(e))) return true;
    return platform::UserControl::eventFilter(watched, e);
}

bool Navrel::Private::takesKeysIn(const QWidget* w) const {
    if (!w || !q->Ambient().UserMode) return false;
    if (q->isVisible() && q->window() == w) return true;
    for (QAction* a : actions_) {
        if (!a) continue;
        for (QObject* o : a->associatedObjects())
            if (auto* shown = qobject_cast<QWidget*>(o); shown && ownerWindow(shown) == w) return true;
    }
    return false;
}

// The navigator that a key typed in `window` with the focus at `focus` (null: the window) drives.
Navrel* Navrel::Private::keyTarget(QWidget* focus, const QWidget* window) const {
    platform::ControlCollection* host = q->hostControls();
    if (!host) return takesKeysIn(window) ? q : nullptr;
    QList<Navrel*> navigators;
    for (platform::Control* c : host->all())
        if (auto* n = qobject_cast<Navrel*>(c); n && n->d->takesKeysIn(window)) navigators << n;
    platform::Control* focused = formControlOf(focus, host);
    if (auto* n = qobject_cast<Navrel*>(focused)) return navigators.contains(n) ? n : nullptr;
    Navrel* found = nullptr;
    if (platform::Data* data = dataOf(focused, host)) {
        // Bound to a data control: only a navigator of that data control, and only one.
        for (Navrel* n : navigators) {
            if (n->DatiDB() != data) continue;
            if (found) return nullptr;
            found = n;
        }
        return found;
    }
    // Anywhere else on the form: the form's only navigator.
    return navigators.size() == 1 ? navigators.front() : nullptr;
}

bool Navrel::Private::handleShortcut(QObject* watched, QKeyEvent* e) {
    const int command = commandOfKey(e);
    if (command < 0) return false;
    // A key press goes to the focus widget first; it is judged once, there.
    auto* target = qobject_cast<QWidget*>(watched);
    if (!target) return false;
    const QWidget* w = target->window();
    QWidget* focus = QApplication::focusWidget();
    if (focus ? target != focus : target != w) return false;
    if (!takesKeysIn(w)) return false;
    button::axButton* b = buttons_[command];
    if (!b->isVisibleTo(q) || !b->isEnabled()) return false;
    if (focus && focusUses(focus, e, useOf(e))) return false;
    if (keyTarget(focus, w) != q) return false;
    qint16 index = qint16(command);
    q->sdButton1_Click(index);
    return true;
}

}  // namespace navigator
