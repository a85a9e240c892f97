#include "task_menu.h"

#include "navigator/navrel.h"
#include "platform/host/control_collection.h"
#include "platform/host/error.h"
#include "platform/host/property_page.h"
#include "platform/host/user_control.h"

#include <QAction>
#include <QDesignerFormEditorInterface>
#include <QDesignerFormWindowCursorInterface>
#include <QDesignerFormWindowInterface>
#include <QExtensionManager>
#include <memory>

namespace tavrion_designer {

namespace {

// Designer's form lists none of its controls (a form lists them as it first shows, at run time).
// While the page is open they are listed under their object names, so that the navigator finds
// the form's data controls as it would on the running form.
class Listing : public QObject {
public:
    explicit Listing(QWidget* top) : controls_(top) { list(top); }

private:
    void list(QWidget* parent) {
        for (QObject* o : parent->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            if (!w || w->isWindow()) continue;
            auto* c = qobject_cast<platform::Control*>(w);
            if (c && !c->collection() && !c->objectName().isEmpty()) {
                try {
                    controls_.add(c, c->objectName());
                } catch (const platform::Error&) {
                    // A name another control has but for its letter case: the first one keeps it.
                }
            }
            if (!qobject_cast<platform::UserControl*>(w)) list(w);   // a user control's widgets are its own
        }
    }

    platform::ControlCollection controls_;
};

}  // namespace

NavrelTaskMenu::NavrelTaskMenu(navigator::Navrel* navigator, QObject* parent)
    : QObject(parent), navigator_(navigator), selezioneDB_(new QAction(QStringLiteral("Selezione DB"), this)) {
    selezioneDB_->setObjectName(QStringLiteral("SelezioneDB"));
    connect(selezioneDB_, &QAction::triggered, this, [this] { openPage(); });
}

QAction* NavrelTaskMenu::preferredEditAction() const { return selezioneDB_; }
QList<QAction*> NavrelTaskMenu::taskActions() const { return {selezioneDB_}; }

platform::PropertyPageDialog* NavrelTaskMenu::openPage() {
    const QPointer<navigator::Navrel> nav = navigator_;
    if (!nav) return nullptr;
    QDesignerFormWindowInterface* fw = QDesignerFormWindowInterface::findFormWindow(nav);
    QWidget* top = fw && fw->mainContainer() ? fw->mainContainer() : nav->window();
    QWidget* owner = fw && fw->core() && fw->core()->topLevel() ? fw->core()->topLevel() : nav->window();
    std::unique_ptr<Listing> listing(nav->hostControls() ? nullptr : new Listing(top));
    std::unique_ptr<platform::PropertyPageDialog> made = platform::createPropertyPageDialog({nav.data()}, owner);
    if (!made) return nullptr;
    platform::PropertyPageDialog* dialog = made.release();
    if (listing) listing.release()->setParent(dialog);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto before = std::make_shared<QString>();
    connect(dialog, &platform::PropertyPageDialog::aboutToApply, this, [nav, before] {
        if (nav) *before = nav->NomeDB();
    }, Qt::DirectConnection);
    connect(dialog, &platform::PropertyPageDialog::applied, this, [nav, before] {
        if (!nav) return;
        const QString now = nav->NomeDB();
        QDesignerFormWindowInterface* form = QDesignerFormWindowInterface::findFormWindow(nav);
        if (now == *before || !form) return;
        // The page wrote it; Designer writes it again, as an edit of its own that it can undo
        // and that its property editor and the .ui file see.
        nav->setNomeDB(*before);
        form->cursor()->setWidgetProperty(nav, QStringLiteral("NomeDB"), now);
    }, Qt::DirectConnection);
    dialog->open();
    return dialog;
}

TaskMenuFactory::TaskMenuFactory(QExtensionManager* parent) : QExtensionFactory(parent) {}

QObject* TaskMenuFactory::createExtension(QObject* object, const QString& iid, QObject* parent) const {
    if (iid != Q_TYPEID(QDesignerTaskMenuExtension)) return nullptr;
    auto* nav = qobject_cast<navigator::Navrel*>(object);
    return nav ? new NavrelTaskMenu(nav, parent) : nullptr;
}

}  // namespace tavrion_designer
