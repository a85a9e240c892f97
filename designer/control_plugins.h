#pragma once
// The controls Qt Designer offers under "Tavrion": one QDesignerCustomWidgetInterface each.
#include <QDesignerCustomWidgetInterface>
#include <QList>
#include <QObject>

namespace tavrion_designer {

struct WidgetEntry;

class ControlPlugin : public QObject, public QDesignerCustomWidgetInterface {
    Q_OBJECT
    Q_INTERFACES(QDesignerCustomWidgetInterface)

public:
    ControlPlugin(const WidgetEntry& entry, QObject* parent);

    QString name() const override;
    QString group() const override;
    QString toolTip() const override;
    QString whatsThis() const override;
    QString includeFile() const override;
    QIcon icon() const override;
    bool isContainer() const override;
    QString domXml() const override;
    // A newly placed control, made through the class registry; at design time (in Designer,
    // which initializes its plugins) a form keeps its data controls closed, its navigators
    // unattached.
    QWidget* createWidget(QWidget* parent) override;
    bool isInitialized() const override { return designTime_; }
    void initialize(QDesignerFormEditorInterface* core) override;

private:
    const WidgetEntry& entry_;
    bool designTime_ = false;
};

// The form (platform::Form, the top level of a form whose data controls open as it shows),
// the record navigator, the flat button, the data control and the widgets that bind to it.
QList<QDesignerCustomWidgetInterface*> makeControlPlugins(QObject* parent);

}  // namespace tavrion_designer
