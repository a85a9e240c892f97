/*
 * Labels carrying a dynamic property get a status-bar interface through a factory, which reads
 * their caption afresh at each name query.
 */
#include "navigator/navrel_accessible.h"

#include "platform/widgets/label.h"

namespace navigator {

namespace {

constexpr const char* kStatusLine = "tavrionStatusLine";

QAccessibleInterface* factory(const QString& className, QObject* object) {
    if (className == QLatin1String("platform::Label") && object && object->property(kStatusLine).toBool())
        return new AccessibleStatusLine(static_cast<QWidget*>(object));
    // Null passes the object on to other factories or Qt's default.
    return nullptr;
}

}  // namespace

AccessibleStatusLine::AccessibleStatusLine(QWidget* w) : QAccessibleWidget(w, QAccessible::StatusBar) {}

QString AccessibleStatusLine::text(QAccessible::Text t) const {
    if (t == QAccessible::Name) return static_cast<platform::Label*>(widget())->Caption();
    return QAccessibleWidget::text(t);
}

// Mark the label before its interface is first requested: Qt caches one per object, so a later
// mark goes unnoticed.
void markStatusLine(QWidget* label) { label->setProperty(kStatusLine, true); }

void installNavigatorAccessibility() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    QAccessible::installFactory(&factory);
}

}  // namespace navigator
