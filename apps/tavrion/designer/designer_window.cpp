/*
 * Builds the designer's main window around one FormDesigner and wires its parts together by
 * signals. Menu entries, toolbar buttons and shortcuts call the designer; its selectionChanged,
 * modifiedChanged, pathChanged and formChanged signals come back here to refresh actions, title
 * and status line. Actions are shared by object name: build() creates them, and updateActions(),
 * the toolbar and the context menu look them up, so the names must stay in step. The toolbox hands
 * a class to the surface for placing, or straight to placeNow(). Closing goes through
 * closeEvent(), where the designer can refuse.
 */
#include "apps/tavrion/designer/designer_window.h"

#include "apps/tavrion/designer/design_surface.h"
#include "apps/tavrion/designer/form_designer.h"
#include "apps/tavrion/designer/property_grid.h"
#include "apps/tavrion/designer/tab_order_dialog.h"
#include "apps/tavrion/designer/test_run.h"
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
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeWidget>
#include <QUndoStack>
#include <algorithm>

namespace designer {

// Loads with userMode off and keeps the form together with its origin. The origin is worked out
// from the loaded form here, before the constructor moves the form into the designer.
DesignerWindow::Loaded DesignerWindow::loadForDesign(const QString& path) {
    platform::FormLoadOptions options;
    options.userMode = false;
    Loaded l;
    l.form = platform::loadForm(path, options);
    l.origin = FormDesigner::originOf(*l.form, path);
    return l;
}

// The file is loaded while the argument of the delegated constructor is evaluated, so an exception
// from loadForm() leaves before any part of the window has been built.
DesignerWindow::DesignerWindow(const QString& path, QWidget* parent) : DesignerWindow(loadForDesign(path), path, parent) {}

// Takes a form that is already in memory; it has no origin, so the designer gets a null one in its
// place.
DesignerWindow::DesignerWindow(std::unique_ptr<platform::Form> form, const QString& path, QWidget* parent)
    : DesignerWindow(Loaded{std::move(form), nullptr}, path, parent) {}

DesignerWindow::DesignerWindow(Loaded loaded, const QString& path, QWidget* parent)
    : QMainWindow(parent), designer_(std::make_unique<FormDesigner>(std::move(loaded.form), path, std::move(loaded.origin))) {
    setObjectName(QStringLiteral("DesignerWindow"));
    // The file dialog sits behind a replaceable callable, so a save can be given a path without a
    // person. An empty result, which is what a cancelled dialog returns, means that nothing is
    // saved.
    chooseSaveFile = [](QWidget* parent, const QString& current) {
        return QFileDialog::getSaveFileName(parent, QCoreApplication::translate("designer::DesignerWindow", "Save the Form As"), current,
                                            QCoreApplication::translate("designer::DesignerWindow", "Forms (*.form);;All files (*)"));
    };
    // build() must come first: updateActions() looks the actions up by name and uses the results
    // without a null check.
    build();
    updateActions();
    updateTitle();
}

// The designer is a member, so it is destroyed before the child widgets, which the QWidget base
// class deletes afterwards. The destructors of the surface, the grid and the docks therefore run
// when the designer is already gone.
DesignerWindow::~DesignerWindow() = default;

// Makes an action owned by the window and puts it in the menu, if one is given. The work runs
// through the designer's guarded(), so callers pass the bare operation. The window as parent is
// what lets action() find it later by its object name.
QAction* DesignerWindow::addAction(QMenu* menu, const QString& name, const QString& text, const QKeySequence& key,
                                   const std::function<void()>& run) {
    auto* a = new QAction(text, this);
    a->setObjectName(name);
    if (!key.isEmpty()) a->setShortcut(key);
    connect(a, &QAction::triggered, this, [this, run] { designer_->guarded(run); });
    if (menu) menu->addAction(a);
    return a;
}

// Searches the window's children at every depth and gives null for an unknown name. Callers use
// the result directly, so renaming an action means changing its name in each list that mentions it
// as well.
QAction* DesignerWindow::action(const QString& name) const { return findChild<QAction*>(name); }

// The order matters: the menus create the actions that the toolbar then looks up, and the widgets
// exist before the signals between them are connected. Initial values are set before their
// connections, so that filling in a check mark or the grid size does not call back into the
// designer.
void DesignerWindow::build() {
    FormDesigner* d = designer_.get();

    // The form, in the middle.
    surface_ = new DesignSurface(d);
    canvas_ = new QScrollArea(this);
    canvas_->setObjectName(QStringLiteral("Canvas"));
    // The scroll area takes ownership of the surface, which was made without a parent.
    canvas_->setWidget(surface_);
    // The surface keeps its own size and the area scrolls when it is too large. Resizable would
    // stretch it to the viewport, and the window's size is worked out below from the surface's.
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
    // Without the closable feature the toolbox can be moved or floated but not closed, as no menu
    // entry would bring it back. The property grid's dock is set the same way; the run dock can be
    // closed because it has a toggle action.
    tools->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    addDockWidget(Qt::LeftDockWidgetArea, tools);
    grid_ = new PropertyGrid(d);
    auto* props = new QDockWidget(QCoreApplication::translate("designer::DesignerWindow", "Properties"), this);
    props->setObjectName(QStringLiteral("PropertiesDock"));
    props->setWidget(grid_);
    props->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    addDockWidget(Qt::RightDockWidgetArea, props);
    // These widths, 150 for the toolbox and 330 for the properties, are counted again when the
    // window's size is worked out at the end of build(); change them together.
    resizeDocks({tools, props}, {150, 330}, Qt::Horizontal);

    // Menus.
    QMenu* file = menuBar()->addMenu(QCoreApplication::translate("designer::DesignerWindow", "&File"));
    addAction(file, QStringLiteral("save"), QCoreApplication::translate("designer::DesignerWindow", "&Save"), QKeySequence::Save, [d] { d->save(); });
    addAction(file, QStringLiteral("saveAs"), QCoreApplication::translate("designer::DesignerWindow", "Save &As..."), QKeySequence(QStringLiteral("Ctrl+Shift+S")), [this, d] {
        const QString path = chooseSaveFile ? chooseSaveFile(this, d->path()) : QString();
        if (!path.isEmpty()) d->saveAs(path);
    });
    file->addSeparator();
    // Calls the window's own close(), so this entry passes through closeEvent() and its question
    // to the designer, just as the title bar's button does.
    addAction(file, QStringLiteral("close"), QCoreApplication::translate("designer::DesignerWindow", "&Close"), QKeySequence(QStringLiteral("Ctrl+Q")), [this] { close(); });

    QMenu* edit = menuBar()->addMenu(QCoreApplication::translate("designer::DesignerWindow", "&Edit"));
    // Named for the step they undo and redo: "Undo Align Left".
    QAction* undo = d->undoStack()->createUndoAction(this, QCoreApplication::translate("designer::DesignerWindow", "&Undo"));
    // The undo stack makes these two actions and keeps their text and enabled state up to date.
    // They bypass addAction(), so the names are set by hand for the context menu to find them.
    undo->setObjectName(QStringLiteral("undo"));
    undo->setShortcut(QKeySequence::Undo);
    QAction* redo = d->undoStack()->createRedoAction(this, QCoreApplication::translate("designer::DesignerWindow", "&Redo"));
    redo->setObjectName(QStringLiteral("redo"));
    redo->setShortcuts({QKeySequence(QStringLiteral("Ctrl+Y")), QKeySequence(QStringLiteral("Ctrl+Shift+Z"))});
    edit->addAction(undo);
    edit->addAction(redo);
    edit->addSeparator();
    // The clipboard's keys, Delete and Select all act on the form only: in the grid's editors
    // those keys are the editors' own.
    auto onForm = [this](QAction* a) {
        // With this context the shortcut fires when the focus is on a widget the action was added
        // to or on one of its children. The menu holds the action too, but the focus lies within
        // the canvas, so it must be added there for the key to work.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        canvas_->addAction(a);
        return a;
    };
    onForm(addAction(edit, QStringLiteral("cut"), QCoreApplication::translate("designer::DesignerWindow", "Cu&t"), QKeySequence::Cut, [d] { d->cut(); }));
    onForm(addAction(edit, QStringLiteral("copy"), QCoreApplication::translate("designer::DesignerWindow", "&Copy"), QKeySequence::Copy, [d] { d->copy(); }));
    onForm(addAction(edit, QStringLiteral("paste"), QCoreApplication::translate("designer::DesignerWindow", "&Paste"), QKeySequence::Paste, [d] { d->paste(); }));
    onForm(addAction(edit, QStringLiteral("duplicate"), QCoreApplication::translate("designer::DesignerWindow", "D&uplicate"), QKeySequence(QStringLiteral("Ctrl+D")),
                     [d] { d->duplicate(); }));
    QAction* del = onForm(addAction(edit, QStringLiteral("delete"), QCoreApplication::translate("designer::DesignerWindow", "&Delete"), QKeySequence::Delete,
                                    [d] { d->deleteSelection(); }));
    onForm(addAction(edit, QStringLiteral("selectAll"), QCoreApplication::translate("designer::DesignerWindow", "Select &All"), QKeySequence::SelectAll, [d] {
        // Takes the controls that stand directly on the form. Those inside a frame or panel are
        // left out, as their parent widget is not the form.
        QList<Control*> top;
        for (Control* c : d->controls())
            if (c->parentWidget() == d->form()) top.push_back(c);
        d->select(top);
    }));
    edit->addSeparator();
    addAction(edit, QStringLiteral("propertyPages"), QCoreApplication::translate("designer::DesignerWindow", "Property Pages..."), QKeySequence(QStringLiteral("Shift+F4")),
              [this] { openPropertyPages(); });
    addAction(edit, QStringLiteral("properties"), QCoreApplication::translate("designer::DesignerWindow", "Properties &Window"), QKeySequence(QStringLiteral("F4")), [this] {
        grid_->tree()->setFocus();
    });

    QMenu* format = menuBar()->addMenu(QCoreApplication::translate("designer::DesignerWindow", "F&ormat"));
    buildArrangeMenus(format);
    format->addSeparator();
    // The function given to addAction() is empty because the work hangs on toggled, which carries
    // the new state; the plain callback receives no argument. Snap to Grid, Tab Order and Lock
    // Controls below are also made with an empty one.
    QAction* showGrid = addAction(format, QStringLiteral("showGrid"), QCoreApplication::translate("designer::DesignerWindow", "Show &Grid"), {}, [] {});
    showGrid->setCheckable(true);
    showGrid->setChecked(d->showsGrid());
    connect(showGrid, &QAction::toggled, d, &FormDesigner::setShowsGrid);
    QAction* snap = addAction(format, QStringLiteral("snap"), QCoreApplication::translate("designer::DesignerWindow", "&Snap to Grid"), {}, [] {});
    snap->setCheckable(true);
    snap->setChecked(d->snaps());
    connect(snap, &QAction::toggled, d, &FormDesigner::setSnaps);

    QMenu* view = menuBar()->addMenu(QCoreApplication::translate("designer::DesignerWindow", "&View"));
    QAction* tabMode = addAction(view, QStringLiteral("tabOrderMode"), QCoreApplication::translate("designer::DesignerWindow", "&Tab Order"),
                                 QKeySequence(QStringLiteral("Ctrl+T")), [] {});
    tabMode->setCheckable(true);
    // The focus goes to the layer so that it gets the keys while the mode is on, and again when
    // the mode ends.
    connect(tabMode, &QAction::toggled, surface_, [this](bool on) {
        surface_->setTabOrderMode(on);
        surface_->layer()->setFocus();
    });
    // The way back: when the surface reports a change of mode, the check mark follows. The blocker
    // stops toggled from being sent, which would call setTabOrderMode() again and move the focus.
    connect(surface_, &DesignSurface::tabOrderModeChanged, tabMode, [tabMode](bool on) {
        const QSignalBlocker block(tabMode);
        tabMode->setChecked(on);
    });
    addAction(view, QStringLiteral("tabOrderDialog"), QCoreApplication::translate("designer::DesignerWindow", "Tab &Order..."), {}, [this] { openTabOrder(); });
    view->addSeparator();

    // The run of the form as it stands, and its output in a dock below.
    runOutput_ = new QPlainTextEdit;
    runOutput_->setObjectName(QStringLiteral("RunOutput"));
    runOutput_->setReadOnly(true);
    runOutput_->setLineWrapMode(QPlainTextEdit::NoWrap);
    runOutput_->setPlaceholderText(QCoreApplication::translate("designer::DesignerWindow", "F5 runs the form over a copy of its data; its events and messages show here."));
    runDock_ = new QDockWidget(QCoreApplication::translate("designer::DesignerWindow", "Run"), this);
    runDock_->setObjectName(QStringLiteral("RunDock"));
    runDock_->setWidget(runOutput_);
    runDock_->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable | QDockWidget::DockWidgetClosable);
    addDockWidget(Qt::BottomDockWidgetArea, runDock_);
    runDock_->hide();
    run_ = new TestRun(d, runOutput_, this);
    // The dock's own toggle action follows its visibility, so it stays right whether the dock is
    // closed by its button or shown by Start. By default it carries the dock's title, hence the
    // new text.
    QAction* showRun = runDock_->toggleViewAction();
    showRun->setObjectName(QStringLiteral("showRun"));
    showRun->setText(QCoreApplication::translate("designer::DesignerWindow", "&Run Output"));
    view->addAction(showRun);
    QMenu* runMenu = menuBar()->addMenu(QCoreApplication::translate("designer::DesignerWindow", "&Run"));
    addAction(runMenu, QStringLiteral("start"), QCoreApplication::translate("designer::DesignerWindow", "&Start"), QKeySequence(Qt::Key_F5), [this] {
        // The height is set just when the dock has to be brought up. If it is already visible, a
        // further start keeps the height the person gave it.
        if (!runDock_->isVisible()) {
            runDock_->show();
            resizeDocks({runDock_}, {170}, Qt::Vertical);   // the form keeps most of the room
        }
        run_->start();
    });
    QAction* stop = addAction(runMenu, QStringLiteral("stop"), QCoreApplication::translate("designer::DesignerWindow", "S&top"), QKeySequence(QStringLiteral("Shift+F5")),
                              [this] { run_->stop(); });
    // A new action is enabled, and runningChanged comes only with a change, so the idle state has
    // to be set here.
    stop->setEnabled(false);
    connect(run_, &TestRun::runningChanged, stop, &QAction::setEnabled);

    // The toolbar.
    QToolBar* bar = addToolBar(QCoreApplication::translate("designer::DesignerWindow", "Standard"));
    bar->setObjectName(QStringLiteral("StandardBar"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The same action object as in the menu, so its enabled state and its work are shared by both
    // places.
    bar->addAction(action(QStringLiteral("save")));
    bar->addSeparator();
    // The toolbar's undo and redo keep their short names; the step is in their tooltips.
    auto* barUndo = new QAction(QCoreApplication::translate("designer::DesignerWindow", "Undo"), this);
    auto* barRedo = new QAction(QCoreApplication::translate("designer::DesignerWindow", "Redo"), this);
    QUndoStack* stack = d->undoStack();
    connect(barUndo, &QAction::triggered, stack, &QUndoStack::undo);
    connect(barRedo, &QAction::triggered, stack, &QUndoStack::redo);
    // Captures the pointers by value, because the connections below call it long after build() has
    // returned and its local variables are gone.
    auto syncBar = [barUndo, barRedo, stack] {
        barUndo->setEnabled(stack->canUndo());
        barRedo->setEnabled(stack->canRedo());
        barUndo->setToolTip(stack->canUndo() ? QCoreApplication::translate("designer::DesignerWindow", "Undo %1 (Ctrl+Z)").arg(stack->undoText()) : QString());
        barRedo->setToolTip(stack->canRedo() ? QCoreApplication::translate("designer::DesignerWindow", "Redo %1 (Ctrl+Y)").arg(stack->redoText()) : QString());
    };
    connect(stack, &QUndoStack::indexChanged, this, syncBar);
    connect(stack, &QUndoStack::cleanChanged, this, syncBar);
    // The stack's signals report later changes; this first call gives the buttons their state for
    // the stack as it is now.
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
    // At 15 twips to the pixel this is 1 to 96 pixels (1440 / 15 = 96), and an arrow click changes
    // it by one pixel. The step does not bind typed values: 100 is accepted and handed to
    // setGrid() as it is.
    gridSize_->setRange(15, 1440);
    gridSize_->setSingleStep(15);
    gridSize_->setValue(d->grid());
    gridSize_->setToolTip(QCoreApplication::translate("designer::DesignerWindow", "The grid's step, in twips (15 twips = 1 pixel)"));
    bar->addWidget(gridSize_);
    connect(gridSize_, &QSpinBox::valueChanged, d, &FormDesigner::setGrid);
    // Keeps the box in step when the grid is changed elsewhere. The blocker keeps setValue() from
    // sending the value back to setGrid().
    connect(d, &FormDesigner::gridChanged, this, [this, d] {
        const QSignalBlocker block(gridSize_);
        gridSize_->setValue(d->grid());
    });

    // What ties them together.
    connect(toolbox_, &Toolbox::classChosen, surface_, [this](const QString& progId) {
        // An empty class means the pointer: it ends placing and clears the hint from the status
        // line.
        surface_->setPlacing(progId);
        statusBar()->showMessage(progId.isEmpty() ? QString()
                                                  : QCoreApplication::translate("designer::DesignerWindow", "%1: a click on the form, or a rectangle, to place it").arg(progId));
    });
    connect(toolbox_, &Toolbox::classActivated, this, &DesignerWindow::placeNow);
    connect(surface_, &DesignSurface::placingFinished, toolbox_, &Toolbox::backToPointer);
    connect(surface_, &DesignSurface::statusMessage, this, [this](const QString& m) { statusBar()->showMessage(m); });
    connect(surface_, &DesignSurface::contextMenuRequested, this, &DesignerWindow::showContextMenu);
    // The control that was double-clicked is not used: the designer says whether pages can be
    // opened, and if not, the property grid takes the focus.
    connect(surface_, &DesignSurface::doubleClicked, this, [this, d](Control*) {
        if (d->canOpenPropertyPages()) openPropertyPages();
        else grid_->tree()->setFocus();
    });
    // Both slots run on a change of selection, in the order they are connected: first the actions,
    // then the status line.
    connect(d, &FormDesigner::selectionChanged, this, &DesignerWindow::updateActions);
    connect(d, &FormDesigner::selectionChanged, this, &DesignerWindow::describeSelection);
    connect(d, &FormDesigner::modifiedChanged, this, &DesignerWindow::updateTitle);
    connect(d, &FormDesigner::pathChanged, this, &DesignerWindow::updateTitle);
    // The title includes the form's name, so it is built again when the form changes as well as
    // for a new path or modified state.
    connect(d, &FormDesigner::formChanged, this, &DesignerWindow::updateTitle);
    connect(d, &FormDesigner::warning, this, [this](const QString& w) { statusBar()->showMessage(w); });
    statusBar()->showMessage(QCoreApplication::translate("designer::DesignerWindow", "A click selects, Ctrl+click adds; drag to move, the handles resize"));
    // A password in a data control's Connect, told as the form opens.
    if (d->form())
        for (const QString& w : d->passwordWarnings()) statusBar()->showMessage(w);
    // What the file gave that the form was made without (a misspelt key, with its line): told
    // as the form opens, and kept at the status line's end with the whole list as its tooltip.
    if (d->form() && !d->form()->warnings().isEmpty()) {
        const QStringList& warnings = d->form()->warnings();
        auto* told = new QLabel(warnings.size() == 1 ? QCoreApplication::translate("designer::DesignerWindow", "A setting of the file left out")
                                                     : QCoreApplication::translate("designer::DesignerWindow", "%1 settings of the file left out").arg(warnings.size()));
        told->setObjectName(QStringLiteral("FileWarnings"));
        told->setToolTip(warnings.join(QLatin1Char('\n')));
        statusBar()->addPermanentWidget(told);
        statusBar()->showMessage(warnings.first());
    }

    // Room for the form and both panels, within the screen.
    const QSize form = surface_->size();
    // The surface, the two docks and 40 pixels to spare across; 110 more down for the bars. A
    // surface of 600 by 400 asks for 1120 by 510, and the minimum applied last makes that 1120 by
    // 720.
    QSize want(form.width() + 150 + 330 + 40, form.height() + 110);
    // The offscreen platform's screen is nominal: a screenshot shows the whole form.
    QScreen* screen = QApplication::primaryScreen();
    if (screen && QGuiApplication::platformName() != QLatin1String("offscreen")) want = want.boundedTo(screen->availableSize());
    resize(want.expandedTo(QSize(1024, 720)));
    // The layer lies inside the canvas, so with the focus here the arrow keys and the shortcuts
    // tied to the canvas work from the start, before any click.
    surface_->layer()->setFocus();
}

// Fills the Format menu with the commands that arrange the selection. They are enabled and
// disabled in updateActions() by the names given here, so a new command has to be listed there too
// if it depends on what is selected.
void DesignerWindow::buildArrangeMenus(QMenu* format) {
    FormDesigner* d = designer_.get();
    using A = FormDesigner::Align;
    QMenu* align = format->addMenu(QCoreApplication::translate("designer::DesignerWindow", "&Align"));
    align->setObjectName(QStringLiteral("alignMenu"));
    // QT_TRANSLATE_NOOP marks the texts for the translation tools but leaves them as they are; the
    // loop translates them. The context must be the same in both places or the translation is not
    // found.
    const struct {
        const char* name;
        const char* text;
        A how;
    } aligns[] = {
        {"alignLeft", QT_TRANSLATE_NOOP("designer::DesignerWindow", "&Lefts"), A::Left},
        {"alignCentre", QT_TRANSLATE_NOOP("designer::DesignerWindow", "&Centres"), A::Centre},
        {"alignRight", QT_TRANSLATE_NOOP("designer::DesignerWindow", "&Rights"), A::Right},
        {"alignTop", QT_TRANSLATE_NOOP("designer::DesignerWindow", "&Tops"), A::Top},
        {"alignMiddle", QT_TRANSLATE_NOOP("designer::DesignerWindow", "&Middles"), A::Middle},
        {"alignBottom", QT_TRANSLATE_NOOP("designer::DesignerWindow", "&Bottoms"), A::Bottom},
    };
    for (const auto& a : aligns) {
        // Parts the three alignments across from the three alignments down, so the order of the
        // table matters.
        if (a.how == A::Top) align->addSeparator();
        // The action outlives the table, which is local to this method. The lambda therefore takes
        // a copy of the value; a captured reference to the entry would dangle once the menus are
        // built.
        const A how = a.how;
        addAction(align, QString::fromLatin1(a.name), QCoreApplication::translate("designer::DesignerWindow", a.text), {}, [d, how] { d->align(how); });
    }
    using S = FormDesigner::SameSize;
    QMenu* size = format->addMenu(QCoreApplication::translate("designer::DesignerWindow", "Make Same Si&ze"));
    addAction(size, QStringLiteral("sameWidth"), QCoreApplication::translate("designer::DesignerWindow", "&Width"), {}, [d] { d->makeSameSize(S::Width); });
    addAction(size, QStringLiteral("sameHeight"), QCoreApplication::translate("designer::DesignerWindow", "&Height"), {}, [d] { d->makeSameSize(S::Height); });
    addAction(size, QStringLiteral("sameSize"), QCoreApplication::translate("designer::DesignerWindow", "&Both"), {}, [d] { d->makeSameSize(S::Both); });
    QMenu* spacing = format->addMenu(QCoreApplication::translate("designer::DesignerWindow", "Space &Evenly"));
    addAction(spacing, QStringLiteral("spaceAcross"), QCoreApplication::translate("designer::DesignerWindow", "&Across"), {},
              [d] { d->spaceEvenly(FormDesigner::Spacing::Across); });
    addAction(spacing, QStringLiteral("spaceDown"), QCoreApplication::translate("designer::DesignerWindow", "&Down"), {},
              [d] { d->spaceEvenly(FormDesigner::Spacing::Down); });
    QMenu* centre = format->addMenu(QCoreApplication::translate("designer::DesignerWindow", "&Centre in Form"));
    addAction(centre, QStringLiteral("centreHorizontally"), QCoreApplication::translate("designer::DesignerWindow", "&Horizontally"), {},
              [d] { d->centreInContainer(Qt::Horizontal); });
    addAction(centre, QStringLiteral("centreVertically"), QCoreApplication::translate("designer::DesignerWindow", "&Vertically"), {},
              [d] { d->centreInContainer(Qt::Vertical); });
    QMenu* order = format->addMenu(QCoreApplication::translate("designer::DesignerWindow", "&Order"));
    addAction(order, QStringLiteral("bringToFront"), QCoreApplication::translate("designer::DesignerWindow", "Bring to &Front"), QKeySequence(QStringLiteral("Ctrl+J")),
              [d] { d->bringToFront(); });
    addAction(order, QStringLiteral("sendToBack"), QCoreApplication::translate("designer::DesignerWindow", "Send to &Back"), QKeySequence(QStringLiteral("Ctrl+K")),
              [d] { d->sendToBack(); });
    format->addSeparator();
    QAction* lock = addAction(format, QStringLiteral("lock"), QCoreApplication::translate("designer::DesignerWindow", "&Lock Controls"), {}, [] {});
    lock->setCheckable(true);
    // Uses triggered, which comes from a person's choice and not from setChecked(), so
    // updateActions() can show the state without locking anything. It calls guarded() itself,
    // since this connection does not go through the callback of addAction(). The whole selection
    // gets the one new state.
    connect(lock, &QAction::triggered, this, [d](bool on) { d->guarded([d, on] { d->setLocked(d->selection(), on); }); });
}

// Sets what can be chosen for the current selection; called once after build() and then on each
// selectionChanged. Commands on single controls need something selected, aligning and sizing ask
// canArrange() for 2, and even spacing asks for 3, since two controls have just one gap between
// them. Paste is not listed, as it needs no selection.
void DesignerWindow::updateActions() {
    FormDesigner* d = designer_.get();
    const QList<Control*> s = d->selection();
    const bool any = !s.isEmpty();
    for (const char* name : {"delete", "cut", "copy", "duplicate", "bringToFront", "sendToBack", "centreHorizontally", "centreVertically", "lock"})
        action(QString::fromLatin1(name))->setEnabled(any);
    for (const char* name : {"alignLeft", "alignCentre", "alignRight", "alignTop", "alignMiddle", "alignBottom", "sameWidth", "sameHeight", "sameSize"})
        action(QString::fromLatin1(name))->setEnabled(d->canArrange(2));
    for (const char* name : {"spaceAcross", "spaceDown"}) action(QString::fromLatin1(name))->setEnabled(d->canArrange(3));
    QAction* lock = action(QStringLiteral("lock"));
    const QSignalBlocker block(lock);
    // all_of is true for an empty list, hence the test of `any`. With one of two controls locked
    // the mark is off, so the next click turns it on and locks both.
    lock->setChecked(any && std::all_of(s.begin(), s.end(), [d](Control* c) { return d->isLocked(c); }));
    action(QStringLiteral("propertyPages"))->setEnabled(d->canOpenPropertyPages());
}

void DesignerWindow::openTabOrder() {
    // Ends the click mode first, so that the tab order is not being set on the form and in the
    // dialog at once.
    surface_->setTabOrderMode(false);
    auto* dialog = new TabOrderDialog(designer_.get(), this);
    // No pointer to the dialog is kept, so it has to delete itself when it closes.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->open();   // not exec: nothing waits on it
}

// Tells the selection in the status line: the count and the first control for several, name,
// class, position and size for one, and the form's own name and size for none. Without a form and
// a selection the old message stays.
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
    // Qt shows the [*] as the modified mark when setWindowModified() is on and drops it otherwise,
    // so the mark must stay in translated texts. Both names go into one arg() call, so a percent
    // sign and digit in the form's name are not taken for a place to fill.
    setWindowTitle(QCoreApplication::translate("designer::DesignerWindow", "%1 - %2[*] [design] - Tavrion").arg(name, file));
    setWindowModified(d->isModified());
}

void DesignerWindow::openPropertyPages() {
    // Returns quietly when there are no pages to show, so a caller need not ask first.
    if (!designer_->canOpenPropertyPages()) return;
    designer_->openPropertyPages(this);
}

// Places a control at once, without a click on the form. Only controls directly on the form count
// when a free place is sought, as a control in a frame has coordinates of that frame.
void DesignerWindow::placeNow(const QString& progId) {
    FormDesigner* d = designer_.get();
    // Down and to the right of anything already standing at the same place.
    QPoint at(d->snap(240), d->snap(240));
    // Each hit moves the point one grid step both ways and asks for another pass, since a control
    // checked earlier may stand at the new place. With a grid of 120 and controls at 240,240 and
    // 360,360 the point ends at 480,480.
    for (bool taken = true; taken;) {
        taken = false;
        for (Control* c : d->controls())
            if (c->parentWidget() == d->form() && c->Left() == at.x() && c->Top() == at.y()) {
                at += QPoint(d->grid(), d->grid());
                taken = true;
            }
    }
    // The rectangle gives the position but no valid size, a default QSize being -1 by -1. If
    // place() returns null the selection stays as it was.
    if (Control* c = d->place(progId, QRect(at, QSize()), nullptr)) d->select({c});
    toolbox_->backToPointer();
    // Clears the class on the surface too, so that the next click on the form selects instead of
    // placing a second control.
    surface_->setPlacing(QString());
    surface_->layer()->setFocus();
}

void DesignerWindow::showContextMenu(const QPoint& globalPos) {
    FormDesigner* d = designer_.get();
    if (contextMenu_) contextMenu_->deleteLater();
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("ContextMenu"));
    // popup() returns while the menu is still open, so the menu frees itself on closing. It does
    // not own the shared actions added below; those belong to the window and survive it.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* pages = menu->addAction(QCoreApplication::translate("designer::DesignerWindow", "Property Pages..."), this, &DesignerWindow::openPropertyPages);
    // The menu is a child of the window, so action() searches it as well. Names of its own keep
    // its entries from being found in place of the main menu's propertyPages and delete.
    pages->setObjectName(QStringLiteral("contextPropertyPages"));
    pages->setEnabled(d->canOpenPropertyPages());
    menu->addAction(QCoreApplication::translate("designer::DesignerWindow", "Properties"), this, [this] { grid_->tree()->setFocus(); });
    menu->addSeparator();
    for (const char* name : {"cut", "copy", "paste", "duplicate"}) menu->addAction(action(QString::fromLatin1(name)));
    QAction* del = menu->addAction(QCoreApplication::translate("designer::DesignerWindow", "Delete"), d, &FormDesigner::deleteSelection);
    del->setObjectName(QStringLiteral("contextDelete"));
    // Set once as the menu opens, whereas the shared actions around it are kept current by
    // updateActions().
    del->setEnabled(!d->selection().isEmpty());
    menu->addSeparator();
    menu->addAction(action(QStringLiteral("bringToFront")));
    menu->addAction(action(QStringLiteral("sendToBack")));
    menu->addAction(action(QStringLiteral("lock")));
    menu->addSeparator();
    menu->addAction(action(QStringLiteral("undo")));
    menu->addAction(action(QStringLiteral("redo")));
    contextMenu_ = menu;
    menu->popup(globalPos);   // not exec: nothing waits on the menu
}

void DesignerWindow::closeEvent(QCloseEvent* e) {
    if (designer_->maybeClose(this)) {
        // The test run is stopped after the designer has agreed to close; a refused close leaves
        // both the window and the run going.
        run_->stop();
        e->accept();
    } else {
        e->ignore();
    }
}

}  // namespace designer
