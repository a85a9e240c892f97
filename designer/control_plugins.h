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
    // unattached, and the controls are fitted for Designer's hands (design_time.h).
    QWidget* createWidget(QWidget* parent) override;
    bool isInitialized() const override { return designTime_; }
    // Designer's own: its property sheets and task menus learn the controls (design_time.h).
    void initialize(QDesignerFormEditorInterface* core) override;

private:
    const WidgetEntry& entry_;
    bool designTime_ = false;
};

// The form (platform::Form, the top level of a form whose data controls open as it shows) and
// every class a form file can place: the record navigator, the flat button, the data control,
// the report, and the widget set.
QList<QDesignerCustomWidgetInterface*> makeControlPlugins(QObject* parent);

// Publishes the libraries' classes with the class registry (done by makeControlPlugins).
void registerLibraryClasses();

}  // namespace tavrion_designer
