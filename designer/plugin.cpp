// The plugin Qt Designer and QUiLoader load from Qt's plugin folder (designer/).
#include "control_plugins.h"

#include <QDesignerCustomWidgetCollectionInterface>

namespace tavrion_designer {

class TavrionWidgets : public QObject, public QDesignerCustomWidgetCollectionInterface {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetCollectionInterface")
    Q_INTERFACES(QDesignerCustomWidgetCollectionInterface)

public:
    explicit TavrionWidgets(QObject* parent = nullptr) : QObject(parent), widgets_(makeControlPlugins(this)) {}
    QList<QDesignerCustomWidgetInterface*> customWidgets() const override { return widgets_; }

private:
    QList<QDesignerCustomWidgetInterface*> widgets_;
};

}  // namespace tavrion_designer

#include "plugin.moc"
