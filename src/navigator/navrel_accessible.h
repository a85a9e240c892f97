#pragma once
// What assistive technology hears of the navigator's status line: a status bar whose name is
// the status text, announced as a name change each time the text changes. (The toolbar
// buttons name themselves by their tooltips.)
#include <QAccessibleWidget>

namespace navigator {

class AccessibleStatusLine : public QAccessibleWidget {
public:
    explicit AccessibleStatusLine(QWidget* w);
    QString text(QAccessible::Text t) const override;
};

// Marks a label as a navigator's status line.
void markStatusLine(QWidget* label);
// Installs the factory once per process.
void installNavigatorAccessibility();

}  // namespace navigator
