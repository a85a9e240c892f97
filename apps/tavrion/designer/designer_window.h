#pragma once
// The form designer's window: the form at design time in the middle, the toolbox on the
// left, the property grid on the right, menus for saving, undo and redo, deleting, the grid
// and the property pages.
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>

class QDockWidget;
class QLabel;
#include <QMenu>
class QPlainTextEdit;
class QScrollArea;
class QSpinBox;

namespace platform {
class Form;
class FormFileOrigin;
}

namespace designer {

class DesignSurface;
class FormDesigner;
class PropertyGrid;
class TestRun;
class Toolbox;

class DesignerWindow : public QMainWindow {
    Q_OBJECT
public:
    // Opens a form file at design time (ambient UserMode false); throws platform::Error when
    // the file cannot be loaded.
    explicit DesignerWindow(const QString& path, QWidget* parent = nullptr);
    // A form already loaded at design time, and the file it is saved to.
    DesignerWindow(std::unique_ptr<platform::Form> form, const QString& path, QWidget* parent = nullptr);
    ~DesignerWindow() override;

    FormDesigner* designer() const { return designer_.get(); }
    DesignSurface* surface() const { return surface_; }
    PropertyGrid* grid() const { return grid_; }
    Toolbox* toolbox() const { return toolbox_; }
    QScrollArea* canvas() const { return canvas_; }
    // The window's actions by object name ("save", "undo", "delete", "propertyPages", ...).
    QAction* action(const QString& name) const;
    // The context menu last opened on the form, while it is open.
    QMenu* contextMenu() const { return contextMenu_; }

    // Asks where to save a copy; replaced by tests. Empty when nothing was chosen.
    std::function<QString(QWidget* parent, const QString& current)> chooseSaveFile;

    // Opens the selection's property pages (the menu item and the context menu's).
    void openPropertyPages();
    // Places a control of the class at the next free place near the form's top left corner.
    void placeNow(const QString& progId);
    // The tab order's dialog, window-modal and without waiting.
    void openTabOrder();
    // F5's run of the form and the dock that shows its output.
    TestRun* testRun() const { return run_; }
    QPlainTextEdit* runOutput() const { return runOutput_; }
    QDockWidget* runDock() const { return runDock_; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    struct Loaded {
        std::unique_ptr<platform::Form> form;
        std::shared_ptr<const platform::FormFileOrigin> origin;
    };
    static Loaded loadForDesign(const QString& path);
    DesignerWindow(Loaded loaded, const QString& path, QWidget* parent);
    void build();
    void buildArrangeMenus(QMenu* format);
    void updateActions();
    void updateTitle();
    void describeSelection();
    void showContextMenu(const QPoint& globalPos);
    QAction* addAction(QMenu* menu, const QString& name, const QString& text, const QKeySequence& key,
                       const std::function<void()>& run);

    std::unique_ptr<FormDesigner> designer_;
    DesignSurface* surface_ = nullptr;
    QScrollArea* canvas_ = nullptr;
    PropertyGrid* grid_ = nullptr;
    Toolbox* toolbox_ = nullptr;
    QSpinBox* gridSize_ = nullptr;
    QLabel* gridLabel_ = nullptr;
    QPointer<QMenu> contextMenu_;
    TestRun* run_ = nullptr;
    QPlainTextEdit* runOutput_ = nullptr;
    QDockWidget* runDock_ = nullptr;
};

}  // namespace designer
