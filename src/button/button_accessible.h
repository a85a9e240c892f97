#pragma once
// What assistive technology hears of a button: a push button (a toggle for the up-down
// style), named by its caption or, without one, by its tooltip, with its pressed, checked
// and disabled states.
#include <QAccessibleWidget>

namespace button {

class axButton;

class AccessibleButton : public QAccessibleWidget {
public:
    explicit AccessibleButton(axButton* b);
    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& name) override;

private:
    axButton* button() const;
};

// Installs the factory once per process.
void installAccessibleFactory();

}  // namespace button
