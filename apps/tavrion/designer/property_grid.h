#pragma once
// The property grid: the published properties of the selected controls (or of the form), a
// row each with an editor that fits its type, and the class's help text for the current row.
// A value is written through the designer, so through the control's own setter, as one undo
// step; a value the control refuses is shown and the row goes back to what the control holds.
#include <QPointer>
#include <QWidget>
#include <functional>

#include "apps/tavrion/designer/property_model.h"

class QComboBox;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace designer {

class FormDesigner;
class ValueDelegate;

class PropertyGrid : public QWidget {
    Q_OBJECT
public:
    explicit PropertyGrid(FormDesigner* designer, QWidget* parent = nullptr);
    ~PropertyGrid() override;

    QTreeWidget* tree() const { return tree_; }
    QComboBox* objects() const { return objects_; }
    QLabel* help() const { return help_; }

    // The row of a property; a font's parts are "Font.Bold" and so on.
    QTreeWidgetItem* itemFor(const QString& name) const;
    QStringList names() const;
    QString valueText(const QString& name) const;
    // Opens the editor of a row and returns it; null for a row that cannot be edited.
    QWidget* edit(const QString& name);

    // Writes what an editor holds; called by the editors' delegate.
    void commit(const QString& name, QWidget* editor);
    // Writes a value to the targets as the grid does (for a picture loaded from a file).
    bool commitValue(const QString& name, const QVariant& value);

    // Asks for a picture file; replaced by tests. Empty when nothing was chosen.
    std::function<QString(QWidget* parent)> choosePictureFile;

    const GridProperty* gridPropertyFor(const QString& name) const;
    QVariant currentValue(const QString& name) const;
    // Whether every target holds the same value (a row of several controls shows it then).
    bool isShared(const QString& name) const;

public slots:
    // The selection changed: the rows are made again.
    void rebuild();
    // A value may have changed: the rows show what the controls hold.
    void refresh();

private:
    void fillObjects();
    void selectInObjects();
    void showHelp(QTreeWidgetItem* item);
    void browsePicture(const QString& name);
    void chooseFont(const QString& name);
    QWidget* createEditor(QWidget* parent, const QString& name);
    void setEditorData(QWidget* editor, const QString& name);
    friend class ValueDelegate;

    FormDesigner* d_;
    QComboBox* objects_;
    QTreeWidget* tree_;
    ValueDelegate* delegate_ = nullptr;
    QLabel* help_;
    QList<GridProperty> gridProperties_;
    QList<QPointer<QObject>> targets_;
    bool filling_ = false;
};

}  // namespace designer
