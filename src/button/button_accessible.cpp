/*
 * Presents a button to Qt's accessibility layer. The factory wraps an axButton in an
 * AccessibleButton, which keeps no copies and reads caption, tooltip, access key and state from
 * the button at each query. In the other direction, the two update routines of the button's
 * private part announce that a name or state changed.
 */
#include "button/button_accessible.h"

#include "button/ax_button.h"
#include "button/ax_button_p.h"

namespace button {

namespace {
// A null result leaves the object to Qt's other factories.
QAccessibleInterface* factory(const QString& className, QObject* object) {
    if (className == QLatin1String("button::axButton") && object && object->isWidgetType())
        if (auto* b = qobject_cast<axButton*>(object)) return new AccessibleButton(b);
    return nullptr;
}

// The caption as read aloud: "&&" is one ampersand, a single "&" only marks the access key.
QString spokenCaption(const QString& caption) {
    QString out;
    // "&Save && E&xit" becomes "Save & Exit"; a lone "&" at the end is dropped.
    for (int i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == QLatin1Char('&')) {
            if (i + 1 < caption.size() && caption.at(i + 1) == QLatin1Char('&')) {
                out += QLatin1Char('&');
                ++i;
            }
            continue;
        }
        out += caption.at(i);
    }
    return out;
}
}  // namespace

AccessibleButton::AccessibleButton(axButton* b) : QAccessibleWidget(b, QAccessible::Button) {}

// The cast holds because the constructor accepts nothing but an axButton.
axButton* AccessibleButton::button() const { return static_cast<axButton*>(widget()); }

QString AccessibleButton::text(QAccessible::Text t) const {
    switch (t) {
        case QAccessible::Name: {
            const QString c = spokenCaption(button()->Caption());
            // A caption of just "&" also comes out empty here and falls back to the tooltip.
            return c.isEmpty() ? button()->ToolTipText() : c;
        }
        case QAccessible::Description:
            return button()->ToolTipText();
        case QAccessible::Accelerator: {
            const QString k = button()->AccessKeys();
            return k.isEmpty() ? QString() : QStringLiteral("Alt+") + k.toUpper();
        }
        default:
            return QAccessibleWidget::text(t);
    }
}

QAccessible::State AccessibleButton::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    const axButton* b = button();
    s.disabled = !b->isEnabled();
    s.pressed = b->state().ButtonPushed;
    if (b->Style() == UpDownButton) {
        s.checkable = true;
        s.checked = b->Value();
    }
    return s;
}

QStringList AccessibleButton::actionNames() const {
    // The range test relies on the separator and handle styles being numbered consecutively, 2 to
    // 5.
    if (button()->Style() >= Seperator && button()->Style() <= ToolbarHandleH) return {};
    return {pressAction()};
}

void AccessibleButton::doAction(const QString& name) {
    // Assistive technology presses the button as its access key would.
    if (name == pressAction() && button()->isEnabled()) button()->AccessKeyPress(0);
}

void installAccessibleFactory() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    QAccessible::installFactory(&factory);
}

}  // namespace button

namespace button {

void axButton::Private::updateAccessibleName() {
    QAccessibleEvent e(q, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&e);
}

// The flags set here say which states may have changed, not their new values; those come from
// state().
void axButton::Private::updateAccessibleState() {
    QAccessible::State changed;
    changed.pressed = true;
    changed.checked = true;
    QAccessibleStateChangeEvent e(q, changed);
    QAccessible::updateAccessibility(&e);
}

}  // namespace button
