// The toolbar's commands as QActions, for an application's own menus and toolbars: each one in
// step with its button (enabled while the button is), triggering the button's very command, and
// carrying the key that the navigator takes for it.
#include "navigator/navrel.h"
#include "navigator/navrel_p.h"

#include "button/ax_button.h"
#include "navigator/navrel_pictures.h"

#include <QAction>
#include <QIcon>
#include <QPixmap>

namespace navigator {

namespace {

// The button's picture, the light grey around its drawing (the button's face) transparent.
QIcon iconOf(int index) {
    const platform::PicturePtr picture = toolbarPicture(index);
    if (!picture || picture->image().isNull()) return {};
    QImage image = picture->image().convertToFormat(QImage::Format_ARGB32);
    const QRgb face = qRgb(0xC0, 0xC0, 0xC0);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] | 0xFF000000u) == face) line[x] = 0;
    }
    return QIcon(QPixmap::fromImage(image));
}

}  // namespace

QAction* Navrel::action(int index) {
    if (index < 0 || index >= ButtonCount) return nullptr;
    d->buildActions();
    return d->actions_[index];
}

QList<QAction*> Navrel::commandActions() {
    d->buildActions();
    return QList<QAction*>(std::begin(d->actions_), std::end(d->actions_));
}

void Navrel::Private::buildActions() {
    if (actions_[0]) return;
    for (int i = 0; i < ButtonCount; ++i) {
        button::axButton* b = buttons_[i];
        auto* a = new QAction(q);
        a->setObjectName(QStringLiteral("sdButton1Action(%1)").arg(i));
        a->setText(commandName(i));
        a->setIcon(iconOf(i));
        a->setShortcut(defaultShortcut(i));
        // The navigator routes its keys itself (navrel_keys.cpp): Qt's shortcut map, which knows
        // nothing of a focused control's navigator or of a key the focused widget uses, leaves
        // them alone.
        a->setShortcutContext(Qt::WidgetShortcut);
        a->setShortcutVisibleInContextMenu(true);
        a->setToolTip(b->ToolTipText());
        a->setEnabled(b->Enabled());
        a->setVisible(b->Visible());
        actions_[i] = a;
        QObject::connect(b, &platform::Control::enabledChanged, a, &QAction::setEnabled);
        // A click on the button: its Click, which the navigator's toolbar handler receives.
        QObject::connect(a, &QAction::triggered, b, [b] { emit b->Click(); });
        QObject::connect(a, &QAction::changed, q, [this, i] { keyChanged(i); });
    }
}

// A key set or removed by the application: the button's tooltip and the action's name it.
void Navrel::Private::keyChanged(int index) {
    QAction* a = actions_[index];
    button::axButton* b = buttons_[index];
    if (!a || !b || commandName(index).isEmpty()) return;
    const QString tip = toolTipOf(index);
    if (b->ToolTipText() != tip) b->setToolTipText(tip);
    if (a->toolTip() != tip) a->setToolTip(tip);   // changed again, then found as it should be
}

}  // namespace navigator
