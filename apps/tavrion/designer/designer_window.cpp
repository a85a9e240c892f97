#include "apps/tavrion/designer/designer_window.h"

#include "apps/tavrion/designer/design_surface.h"
#include "apps/tavrion/designer/form_designer.h"
#include "apps/tavrion/designer/property_grid.h"
#include "apps/tavrion/designer/toolbox.h"

#include "platform/host/control.h"
#include "platform/host/form.h"
#include "platform/host/form_file.h"
#include "platform/host/property_page.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDockWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeWidget>
#include <QUndoStack>

namespace designer {

DesignerWindow::Loaded DesignerWindow::loadForDesign(const QString& path) {
    platform::FormLoadOptions options;
    options.userMode = false;
    Loaded l;
    l.form = platform::loadForm(path, options);
    l.origin = FormDesigner::originOf(*l.form, path);
    return l;
}

DesignerWindow::DesignerWindow(const QString& path, QWidget* parent) : DesignerWindow(loadForDesign(path), path, parent) {}

DesignerWindow::DesignerWindow(std::unique_ptr<platform::Form> form, const QString& path, QWidget* parent)
    : DesignerWindow(Loaded{std::move(form), nullptr}, path, parent) {}

DesignerWindow::DesignerWindow(Loaded loaded, const QString& path, QWidget* parent)
    : QMainWindow(parent), designer_(std::make_unique<FormDesigner>(std::move(loaded.form), path, std::move(loaded.origin))) {
    setObjectName(QStringLiteral("DesignerWindow"));
    chooseSaveFile = [](QWidget* parent, const QString& current) {
        return QFileDialog::getSaveFileName(parent, QCoreApplication::translate("designer::DesignerWindow", "Save the Form As"), current,
                                            QCoreApplication::translate("designer::DesignerWindow", "Forms (*.form);;All files (*)"));
    };
    build();
    updateActions();
    updateTitle();
}

DesignerWindow::~DesignerWindow() = default;

QAction* DesignerWindow::addAction(QMenu* menu, const QString& name, const QString& text, const QKeySequence& key,
                                   const std::function<void()>& run) {
    auto* a = new QAction(text, this);
    a->setObjectName(name);
    if (!key.isEmpty()) a->setShortcut(key);
    connect(a, &QAction::triggered, this, [this, run] { designer_->guarded(run); });
    if (menu) menu->addAction(a);
    return a;
}

QAction* DesignerWindow::action(const QString& name) const { return findChild<QAction*>(name); }

void DesignerWindow::build() {
    FormDesigner* d = designer_.get();

    // The form, in the middle.
    surface_ = new DesignSurface(d);
    canvas_ = new QScrollArea(this);
    canvas_->setObjectName(QStringLiteral("Canvas"));
    canvas_->setWidget(surface_);
    canvas_->setWidgetResizable(false);
    canvas_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    canvas_->viewport()->setAutoFillBackground(true);
    QPalette dark = canvas_->viewport()->palette();
    dark.setColor(QPalette::Window, QColor(128, 128, 128));
    canvas_->viewport()->setPalette(dark);
    setCentralWidget(canvas_);

    // The toolbox and the property grid, either side.
    toolbox_ = new Toolbox;
    auto* tools = new QDockWidget(QCoreApplication::translate("designer::DesignerWindow", "Toolbox"), this);
    tools->setObjectName(QStringLiteral("ToolboxDock"));
    tools->setWidget(toolbox_);
    tools->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    addDockWidget(Qt::LeftDockWidgetArea, tools);
    grid_ = new PropertyGrid(d);
    auto* props = new QDockWidget(QCoreApplication::translate("designer::DesignerWindow", "Properties"), this);
    props->setObjectName(QStringLiteral("PropertiesDock"));
    props->setWidget(grid_);
    props->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    addDockWidget(Qt::RightDockWidgetArea, props);
    resizeDocks({tools, props}, {150, 330}, Qt::Horizontal);

    // Menus.
    QMenu* file = menuBar()->addMenu(QCoreApplication::translate("designer::DesignerWindow", "&File"));
    addAction(file, QStringLiteral("save"), QCoreApplication::translate("designer::DesignerWindow", "&Save"), QKeySequence::Save, [d] { d->save(); });
    addAction(file, QStringLiteral("saveAs"), QCoreApplication::translate("designer::DesignerWindow", "Save &As..."), QKeySequence(QStringLiteral("Ctrl+Shift+S")), [this, d] {
        const QString path = chooseSaveFile ? chooseSaveFile(this, d->path()) : QString();
        if (!path.isEmpty()) d->saveAs(path);
    });
    file->addSeparator();
    addAction(file, QStringLiteral("close"), QCoreApplication::translate("designer::DesignerWindow", "&Close"), QKeySequence(QStringLiteral("Ctrl+Q")), [this] { close(); });

    QMenu* edit = menuBar()->addMenu(QCoreApplication::translate("designer::DesignerWindow", "&Edit"));
    QAction* undo = d->undoStack()->createUndoAction(this, QCoreApplication::translate("designer::DesignerWindow", "&Undo"));
    undo->setObjectName(QStringLiteral("undo"));
    undo->setShortcut(QKeySequence::Undo);
    QAction* redo = d->undoStack()->createRedoAction(this, QCoreApplication::translate("designer::DesignerWindow", "&Redo"));
    redo->setObjectName(QStringLiteral("redo"));
    redo->setShortcuts({QKeySequence(QStringLiteral("Ctrl+Y")), QKeySequence(QStringLiteral("Ctrl+Shift+Z"))});
    edit->addAction(undo);
    edit->addAction(redo);
    edit->addSeparator();
    // Delete and Select all act on the form only: in the grid's editors those keys are the
    // editors' own.
    QAction* del = addAction(edit, QStringLiteral("delete"), QCoreApplication::translate("designer::DesignerWindow", "&Delete"), QKeySequence::Delete, [d] { d->deleteSelection(); });
    del->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    canvas_->addAction(del);
    QAction* all = addAction(edit, QStringLiteral("selectAll"), QCoreApplication::translate("designer::DesignerWindow", "Select &All"), QKeySequence::SelectAll, [d] {
        QList<Control*> top;
        for (Control* c : d->controls())
            if (c->parentWidget() == d->form()) top.push_back(c);
        d->select(top);
    });
    all->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    canvas_->addAction(all);
    edit->addSeparator();
    addAction(edit, QStringLiteral("propertyPages"), QCoreApplication::translate("designer::DesignerWindow", "Property Pages..."), QKeySequence(QStringLiteral("Shift+F4")),
              [this] { openPropertyPages(); });
    addAction(edit, QStringLiteral("properties"), QCoreApplication::translate("designer::DesignerWindow", "&Properties Window"), QKeySequence(QStringLiteral("F4")), [this] {
        grid_->tree()->setFocus();
    });

    QMenu* format = menuBar()->addMenu(QCoreApplication::translate("designer::DesignerWindow", "F&ormat"));
    QAction* showGrid = addAction(format, QStringLiteral("showGrid"), QCoreApplication::translate("designer::DesignerWindow", "Show &Grid"), {}, [] {});
    showGrid->setCheckable(true);
    showGrid->setChecked(d->showsGrid());
    connect(showGrid, &QAction::toggled, d, &FormDesigner::setShowsGrid);
    QAction* snap = addAction(format, QStringLiteral("snap"), QCoreApplication::translate("designer::DesignerWindow", "&Snap to Grid"), {}, [] {});
    snap->setCheckable(true);
    snap->setChecked(d->snaps());
    connect(snap, &QAction::toggled, d, &FormDesigner::setSnaps);

    // The toolbar.
    QToolBar* bar = addToolBar(QCoreApplication::translate("designer::DesignerWindow", "Standard"));
    bar->setObjectName(QStringLiteral("StandardBar"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addAction(action(QStringLiteral("save")));
    bar->addSeparator();
    // The toolbar's undo and redo keep their short names; the step is in their tooltips.
    auto* barUndo = new QAction(QCoreApplication::translate("designer::DesignerWindow", "Undo"), this);
    auto* barRedo = new QAction(QCoreApplication::translate("designer::DesignerWindow", "Redo"), this);
    QUndoStack* stack = d->undoStack();
    connect(barUndo, &QAction::triggered, stack, &QUndoStack::undo);
    connect(barRedo, &QAction::triggered, stack, &QUndoStack::redo);
    auto syncBar = [barUndo, barRedo, stack] {
        barUndo->setEnabled(stack->canUndo());
        barRedo->setEnabled(stack->canRedo());
        barUndo->setToolTip(stack->canUndo() ? QCoreApplication::translate("designer::DesignerWindow", "Undo %1 (Ctrl+Z)").arg(stack->undoText()) : QString());
        barRedo->setToolTip(stack->canRedo() ? QCoreApplication::translate("designer::DesignerWindow", "Redo %1 (Ctrl+Y)").arg(stack->redoText()) : QString());
    };
    connect(stack, &QUndoStack::indexChanged, this, syncBar);
    connect(stack, &QUndoStack::cleanChanged, this, syncBar);
    syncBar();
    bar->addAction(barUndo);
    bar->addAction(barRedo);
    bar->addSeparator();
    bar->addAction(del);
    bar->addAction(action(QStringLiteral("propertyPages")));
    bar->addSeparator();
    bar->addAction(showGrid);
    bar->addAction(snap);
    gridLabel_ = new QLabel(QCoreApplication::translate("designer::DesignerWindow", "  Grid (twips): "));
    bar->addWidget(gridLabel_);
    gridSize_ = new QSpinBox;
    gridSize_->setObjectName(QStringLiteral("GridSize"));
    gridSize_->setRange(15, 1440);
    gridSize_->setSingleStep(15);
    gridSize_->setValue(d->grid());
    gridSize_->setToolTip(QCoreApplication::translate("designer::DesignerWindow", "The grid's step, in twips (15 twips = 1 pixel)"));
    bar->addWidget(gridSize_);
    connect(gridSize_, &QSpinBox::valueChanged, d, &FormDesigner::setGrid);
    connect(d, &FormDesigner::gridChanged, this, [this, d] {
        const QSignalBlocker block(gridSize_);
        gridSize_->setValue(d->grid());
    });

    // What ties them together.
    connect(toolbox_, &Toolbox::classChosen, surface_, [this](const QString& progId) {
        surface_->setPlacing(progId);
        statusBar()->showMessage(progId.isEmpty() ? QString()
                                                  : QCoreApplication::translate("designer::DesignerWindow", "%1: a click on the form, or a rectangle, to place it").arg(progId));
    });
    connect(toolbox_, &Toolbox::classActivated, this, &DesignerWindow::placeNow);
    connect(surface_, &DesignSurface::placingFinished, toolbox_, &Toolbox::backToPointer);
    connect(surface_, &DesignSurface::statusMessage, this, [this](const QString& m) { statusBar()->showMessage(m); });
    connect(surface_, &DesignSurface::contextMenuRequested, this, &DesignerWindow::showContextMenu);
    connect(surface_, &DesignSurface::doubleClicked, this, [this, d](Control*) {
        if (d->canOpenPropertyPages()) openPropertyPages();
        else grid_->tree()->setFocus();
    });
    connect(d, &FormDesigner::selectionChanged, this, &DesignerWindow::updateActions);
    connect(d, &FormDesigner::selectionChanged, this, &DesignerWindow::describeSelection);
    connect(d, &FormDesigner::modifiedChanged, this, &DesignerWindow::updateTitle);
    connect(d, &FormDesigner::pathChanged, this, &DesignerWindow::updateTitle);
    connect(d, &FormDesigner::formChanged, this, &DesignerWindow::updateTitle);
    statusBar()->showMessage(QCoreApplication::translate("designer::DesignerWindow", "A click selects, Ctrl+click adds; drag to move, the handles resize"));

    // Room for the form and both panels, within the screen.
    const QSize form = surface_->size();
    QSize want(form.width() + 150 + 330 + 40, form.height() + 110);
    // The offscreen platform's screen is nominal: a screenshot shows the whole form.
    QScreen* screen = QApplication::primaryScreen();
    if (screen && QGuiApplication::platformName() != QLatin1String("offscreen")) want = want.boundedTo(screen->availableSize());
    resize(want.expandedTo(QSize(1024, 720)));
    surface_->layer()->setFocus();
}

void DesignerWindow::updateActions() {
    FormDesigner* d = designer_.get();
    const bool any = !d->selection().isEmpty();
    action(QStringLiteral("delete"))->setEnabled(any);
    action(QStringLiteral("propertyPages"))->setEnabled(d->canOpenPropertyPages());
}

void DesignerWindow::describeSelection() {
    FormDesigner* d = designer_.get();
    const QList<Control*> s = d->selection();
    if (s.size() > 1) {
        statusBar()->showMessage(QCoreApplication::translate("designer::DesignerWindow", "%1 controls selected; the first, %2, is the one the property pages read")
                                     .arg(s.size())
                                     .arg(s.first()->objectName()));
    } else if (s.size() == 1) {
        const QRect t = FormDesigner::twipsOf(s.first());
        statusBar()->showMessage(QCoreApplication::translate("designer::DesignerWindow", "%1 (%2): %3, %4 - %5 × %6 twips")
                                     .arg(s.first()->objectName(), s.first()->className())
                                     .arg(t.x()).arg(t.y()).arg(t.width()).arg(t.height()));
    } else if (d->form()) {
        statusBar()->showMessage(QCoreApplication::translate("designer::DesignerWindow", "%1: %2 × %3 twips").arg(d->form()->Name()).arg(d->form()->Width()).arg(d->form()->Height()));
    }
}

void DesignerWindow::updateTitle() {
    FormDesigner* d = designer_.get();
    const QString file = d->path().isEmpty() ? QCoreApplication::translate("designer::DesignerWindow", "(new)") : QFileInfo(d->path()).fileName();
    const QString name = d->form() ? d->form()->Name() : QString();
    setWindowTitle(QCoreApplication::translate("designer::DesignerWindow", "%1 - %2[*] [design] - Tavrion").arg(name, file));
    setWindowModified(d->isModified());
}

void DesignerWindow::openPropertyPages() {
    if (!designer_->canOpenPropertyPages()) return;
    designer_->openPropertyPages(this);
}

void DesignerWindow::placeNow(const QString& progId) {
    FormDesigner* d = designer_.get();
    // Down and to the right of anything already standing at the same place.
    QPoint at(d->snap(240), d->snap(240));
    for (bool taken = true; taken;) {
        taken = false;
        for (Control* c : d->controls())
            if (c->parentWidget() == d->form() && c->Left() == at.x() && c->Top() == at.y()) {
                at += QPoint(d->grid(), d->grid());
                taken = true;
            }
    }
    if (Control* c = d->place(progId, QRect(at, QSize()), nullptr)) d->select({c});
    toolbox_->backToPointer();
    surface_->setPlacing(QString());
    surface_->layer()->setFocus();
}

void DesignerWindow::showContextMenu(const QPoint& globalPos) {
    FormDesigner* d = designer_.get();
    if (contextMenu_) contextMenu_->deleteLater();
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("ContextMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* pages = menu->addAction(QCoreApplication::translate("designer::DesignerWindow", "Property Pages..."), this, &DesignerWindow::openPropertyPages);
    pages->setObjectName(QStringLiteral("contextPropertyPages"));
    pages->setEnabled(d->canOpenPropertyPages());
    menu->addAction(QCoreApplication::translate("designer::DesignerWindow", "Properties"), this, [this] { grid_->tree()->setFocus(); });
    menu->addSeparator();
    QAction* del = menu->addAction(QCoreApplication::translate("designer::DesignerWindow", "Delete"), d, &FormDesigner::deleteSelection);
    del->setObjectName(QStringLiteral("contextDelete"));
    del->setEnabled(!d->selection().isEmpty());
    menu->addSeparator();
    menu->addAction(action(QStringLiteral("undo")));
    menu->addAction(action(QStringLiteral("redo")));
    contextMenu_ = menu;
    menu->popup(globalPos);   // not exec: nothing waits on the menu
}

void DesignerWindow::closeEvent(QCloseEvent* e) {
    if (designer_->maybeClose(this)) e->accept();
    else e->ignore();
}

}  // namespace designer
