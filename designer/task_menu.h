#pragma once
// The navigator's entry in Designer's context menu (and its double click): "Selezione DB", the
// navigator's property page, over the data controls of the form being edited. Applying the
// page writes NomeDB as an edit of Designer's own, so that Undo takes it back.
#include <QDesignerTaskMenuExtension>
#include <QExtensionFactory>
#include <QObject>
#include <QPointer>

class QAction;

namespace navigator { class Navrel; }
namespace platform { class PropertyPageDialog; }

namespace tavrion_designer {

class NavrelTaskMenu : public QObject, public QDesignerTaskMenuExtension {
    Q_OBJECT
    Q_INTERFACES(QDesignerTaskMenuExtension)

public:
    NavrelTaskMenu(navigator::Navrel* navigator, QObject* parent);

    QAction* preferredEditAction() const override;
    QList<QAction*> taskActions() const override;

    // Opens the page, not modal to the application (it deletes itself when closed); null when
    // the navigator has gone.
    platform::PropertyPageDialog* openPage();

private:
    QPointer<navigator::Navrel> navigator_;
    QAction* selezioneDB_;
};

class TaskMenuFactory : public QExtensionFactory {
    Q_OBJECT
public:
    explicit TaskMenuFactory(QExtensionManager* parent);

protected:
    QObject* createExtension(QObject* object, const QString& iid, QObject* parent) const override;
};

}  // namespace tavrion_designer
