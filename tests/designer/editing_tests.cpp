// The designer's editing as a developer does it with the mouse and the keyboard: selecting,
// moving, resizing, nudging, deleting and placing, each undone and redone.
#include "designer_fixture.h"

#include "apps/tavrion/designer/toolbox.h"

#include "platform/host/class_registry.h"
#include "platform/host/dispatch.h"
#include "platform/widgets/frame.h"
#include "platform/widgets/text_box.h"

#include <QAction>
#include <QLineEdit>
#include <QSignalSpy>
#include <QUndoStack>

using namespace designer_testing;
using platform::Control;

namespace {

// A library control of a fixed size, as the navigator is: any resize is put back. It counts
// the times it is shown and keeps what the container's ambient UserMode said then.
class Fixed : public platform::UserControl {
    Q_OBJECT
public:
    explicit Fixed(QWidget* parent = nullptr) : UserControl(parent) { resize(100, 40); }
    void Resize() override {
        setHeight(600);
        setWidth(1500);
    }
    void Show() override {
        ++shown;
        userModeWhenShown = Ambient().UserMode;
    }
    int shown = 0;
    bool userModeWhenShown = true;
};

void registerFixed() {
    platform::ClassInfo info;
    info.progId = QStringLiteral("Test.Fixed");
    info.meta = &Fixed::staticMetaObject;
    info.create = [](QWidget* p) -> Control* { return new Fixed(p); };
    info.userControl = true;
    platform::ClassRegistry::instance().add(info);
}

struct Editing : DesignerFixture {
    void SetUp() override {
        registerFixed();
        open(QStringLiteral("buttons"), QStringLiteral("buttons.form"));
    }
    void undo() { window->action(QStringLiteral("undo"))->trigger(); }
    void redo() { window->action(QStringLiteral("redo"))->trigger(); }
};

}  // namespace

TEST_F(Editing, SelectMoveResizeAndAPropertyEditAreEachUndoneAndRedone) {
    Control* cbNew = control("cbNew");
    Control* cbOpen = control("cbOpen");
    ASSERT_TRUE(cbNew && cbOpen);
    ASSERT_EQ(twips(cbNew), QRect(300, 420, 375, 375));
    ASSERT_EQ(twips(cbOpen), QRect(690, 420, 375, 375));

    // Select: a click, then Ctrl+click adds; the first selected stays first.
    click(on(cbOpen));
    click(on(cbNew), Qt::ControlModifier);
    EXPECT_EQ(d->selection(), (QList<Control*>{cbOpen, cbNew}));
    EXPECT_FALSE(d->isModified());

    // Move: both follow the first selected, which lands on the 120-twip grid; to the free
    // end of the row.
    drag(on(cbOpen), on(cbOpen) + QPoint(397, 1));
    // 690 + 397*15 = 6645 snaps to 6600; 420 + 15 = 435 snaps to 480.
    EXPECT_EQ(twips(cbOpen), QRect(6600, 480, 375, 375));
    EXPECT_EQ(twips(cbNew), QRect(300 + 5910, 480, 375, 375));
    EXPECT_TRUE(d->isModified());
    EXPECT_EQ(d->undoStack()->count(), 1);

    // Clicking elsewhere changes the selection; undo brings back the moved ones' selection.
    click(on(control("cbSave")));
    EXPECT_EQ(d->selection(), QList<Control*>{control("cbSave")});
    undo();
    EXPECT_EQ(twips(cbOpen), QRect(690, 420, 375, 375));
    EXPECT_EQ(twips(cbNew), QRect(300, 420, 375, 375));
    EXPECT_EQ(d->selection(), (QList<Control*>{cbOpen, cbNew}));
    EXPECT_FALSE(d->isModified());
    redo();
    EXPECT_EQ(twips(cbOpen), QRect(6600, 480, 375, 375));
    EXPECT_EQ(twips(cbNew), QRect(6210, 480, 375, 375));

    // Resize: the bottom right handle; its edges land on the grid. A click on one of the
    // selected keeps the selection (to drag them together), a click elsewhere does not.
    click(on(cbOpen));
    EXPECT_EQ(d->selection(), (QList<Control*>{cbOpen, cbNew}));
    click(on(control("cbSave")));
    click(on(cbOpen));
    ASSERT_EQ(d->selection(), QList<Control*>{cbOpen});
    const QRect r = surface->rectOf(cbOpen);
    const QPoint handle = designer::SelectionLayer::handleRect(r, designer::SelectionLayer::BottomRight).center();
    drag(handle, handle + QPoint(21, 9));
    // Right 6975 + 315 = 7290 -> 7320; bottom 855 + 135 = 990 -> 960.
    EXPECT_EQ(twips(cbOpen), QRect(6600, 480, 720, 480));
    undo();
    EXPECT_EQ(twips(cbOpen), QRect(6600, 480, 375, 375));
    redo();
    EXPECT_EQ(twips(cbOpen), QRect(6600, 480, 720, 480));

    // A property edit in the grid goes through the button's setter.
    QSignalSpy notified(cbOpen, SIGNAL(propertyChanged(QString)));
    auto* editor = qobject_cast<QLineEdit*>(window->grid()->edit(QStringLiteral("Caption")));
    ASSERT_TRUE(editor);
    editor->setText(QStringLiteral("&Apri"));
    enter(editor);
    EXPECT_EQ(platform::getProperty(cbOpen, QStringLiteral("Caption")).toString(), QStringLiteral("&Apri"));
    EXPECT_EQ(cbOpen->property("Caption").toString(), QStringLiteral("&Apri"));
    EXPECT_GE(notified.count(), 1);
    EXPECT_EQ(notified.first().first().toString(), QStringLiteral("Caption"));
    EXPECT_EQ(window->grid()->valueText(QStringLiteral("Caption")), QStringLiteral("&Apri"));
    EXPECT_EQ(d->undoStack()->count(), 3);
    undo();
    EXPECT_EQ(cbOpen->property("Caption").toString(), QString());
    EXPECT_EQ(window->grid()->valueText(QStringLiteral("Caption")), QString());
    redo();
    EXPECT_EQ(cbOpen->property("Caption").toString(), QStringLiteral("&Apri"));

    // Everything undone: the form is as it was loaded, and not changed.
    while (d->undoStack()->canUndo()) undo();
    EXPECT_EQ(twips(cbOpen), QRect(690, 420, 375, 375));
    EXPECT_EQ(twips(cbNew), QRect(300, 420, 375, 375));
    EXPECT_FALSE(d->isModified());
}

TEST_F(Editing, ArrowKeysNudgeByTheGridOrAPixelAndAHeldKeyIsOneStep) {
    Control* c = control("cbSave");
    click(on(c));
    key(Qt::Key_Right);
    EXPECT_EQ(twips(c).topLeft(), QPoint(1080 + 120, 420));
    key(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(twips(c).topLeft(), QPoint(1200, 435));
    key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(twips(c).size(), QSize(375 + 120, 375));
    EXPECT_EQ(d->undoStack()->count(), 3);

    // A held key: its repeats join the first press.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    QApplication::sendEvent(layer, &press);
    for (int i = 0; i < 3; ++i) {
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(layer, &repeat);
    }
    EXPECT_EQ(twips(c).left(), 1200 - 4 * 120);
    EXPECT_EQ(d->undoStack()->count(), 4);
    undo();
    EXPECT_EQ(twips(c).left(), 1200);
    undo();
    undo();
    undo();
    EXPECT_EQ(twips(c), QRect(1080, 420, 375, 375));
}

TEST_F(Editing, TabWalksTheControlsAndARubberBandSelectsWhatItTouches) {
    const QList<Control*> all = d->controls();
    key(Qt::Key_Tab);
    EXPECT_EQ(d->primary(), all[0]);
    key(Qt::Key_Tab);
    EXPECT_EQ(d->primary(), all[1]);
    key(Qt::Key_Backtab);
    EXPECT_EQ(d->primary(), all[0]);

    // From the empty form below the last row of controls, up across the separators.
    Control* sepH = control("sepH");
    Control* handleH = control("handleH");
    ASSERT_TRUE(sepH && handleH);
    const QRect a = surface->rectOf(sepH), b = surface->rectOf(handleH);
    const QPoint from(a.right() + 20, b.bottom() + 6);
    drag(from, QPoint(a.left() + 10, a.top() + 2));
    EXPECT_EQ(d->selection().size(), 2);
    EXPECT_TRUE(d->isSelected(sepH));
    EXPECT_TRUE(d->isSelected(handleH));
    // A line lets the mouse through at run time; here it is picked like any control.
    Control* line = d->place(QStringLiteral("Line"), QRect(4800, 4800, 1200, 15));
    ASSERT_TRUE(line);
    d->clearSelection();
    click(surface->rectOf(line).topLeft());
    EXPECT_EQ(d->selection(), QList<Control*>{line});
    // A click on the empty form selects the form.
    click(from);
    EXPECT_TRUE(d->selection().isEmpty());
    EXPECT_EQ(d->targets(), QList<QObject*>{d->form()});
}

TEST_F(Editing, ControlsDoNotReactToTheMouseAtDesignTime) {
    auto* ok = qobject_cast<button::axButton*>(control("sbOk"));
    ASSERT_TRUE(ok);
    QSignalSpy clicks(ok, &button::axButton::Click);
    int downs = 0;
    QObject::connect(ok, &button::axButton::MouseDown, [&downs](qint16&, qint16&, float&, float&) { ++downs; });
    click(centre(ok));
    QTest::mouseDClick(layer, Qt::LeftButton, Qt::NoModifier, centre(ok));
    key(Qt::Key_Space);
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_EQ(downs, 0);
    EXPECT_EQ(d->selection(), QList<Control*>{ok});
    EXPECT_FALSE(ok->hasFocus());
    EXPECT_FALSE(ok->state().MouseOver);
}

TEST_F(Editing, TheKeyboardNeverReachesAControlOfTheForm) {
    auto* text = qobject_cast<platform::TextBox*>(d->place(QStringLiteral("TextBox"), QRect(120, 5880, 2000, 345)));
    ASSERT_TRUE(text);
    text->setFocus();
    EXPECT_FALSE(text->hasFocus() || text->isAncestorOf(QApplication::focusWidget()));
    EXPECT_EQ(QApplication::focusWidget(), layer);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("abc"));
    EXPECT_EQ(text->Text(), QString());
    // An access key of a button reaches nothing either.
    auto* ok = qobject_cast<button::axButton*>(control("sbOk"));
    QSignalSpy clicks(ok, &button::axButton::Click);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(clicks.count(), 0);
}

TEST_F(Editing, DeletingAControlTakesWhatItHoldsAndUndoPutsAllBackInTheirPlaces) {
    // A frame holding two controls, placed in the middle of the form's order.
    auto* frame = qobject_cast<platform::Frame*>(d->place(QStringLiteral("Frame"), QRect(120, 4800, 3000, 1200)));
    ASSERT_TRUE(frame);
    Control* inside = d->place(QStringLiteral("TextBox"), QRect(240, 360, 1500, 345), frame);
    ASSERT_TRUE(inside);
    EXPECT_EQ(inside->parentWidget(), frame);
    const QString before = platform::saveFormToText(*d->form(), dir.path());
    const int count = d->form()->controls().Count();
    ASSERT_TRUE(before.contains(QStringLiteral("Container = \"Frame1\"")));

    click(on(frame, QPoint(2, 20)));
    ASSERT_EQ(d->selection(), QList<Control*>{frame});
    key(Qt::Key_Delete);
    EXPECT_EQ(d->form()->controls().Count(), count - 2);
    EXPECT_FALSE(d->form()->controls().find(QStringLiteral("TextBox1")));
    EXPECT_TRUE(d->selection().isEmpty());
    // What is saved now has neither.
    EXPECT_FALSE(platform::saveFormToText(*d->form(), dir.path()).contains(QStringLiteral("Frame1")));

    undo();
    EXPECT_EQ(d->form()->controls().Count(), count);
    EXPECT_EQ(inside->parentWidget(), frame);
    EXPECT_TRUE(frame->isVisible() && inside->isVisible());
    EXPECT_EQ(d->selection(), QList<Control*>{frame});
    EXPECT_EQ(platform::saveFormToText(*d->form(), dir.path()), before);
    redo();
    EXPECT_EQ(d->form()->controls().Count(), count - 2);
    undo();
    EXPECT_EQ(platform::saveFormToText(*d->form(), dir.path()), before);

    // A control deleted from the middle of the order goes back to the same place.
    Control* middle = control("cbPrint");
    const int at = d->form()->controls().indexOf(middle);
    d->select({middle, control("cbNew")});
    window->action(QStringLiteral("delete"))->trigger();
    EXPECT_EQ(d->form()->controls().indexOf(middle), -1);
    undo();
    EXPECT_EQ(d->form()->controls().indexOf(middle), at);
    EXPECT_EQ(platform::saveFormToText(*d->form(), dir.path()), before);
}

TEST_F(Editing, TheToolboxListsEveryClassAndPlacesOneByAClickOrARectangle) {
    designer::Toolbox* toolbox = window->toolbox();
    QStringList creatable;
    for (const QString& progId : platform::ClassRegistry::instance().names()) {
        const platform::ClassInfo* info = platform::ClassRegistry::instance().find(progId);
        if (info->creatable && info->create) creatable << progId;
    }
    EXPECT_EQ(toolbox->classes(), creatable);
    EXPECT_TRUE(creatable.contains(QStringLiteral("Tavrion.axButton")));
    EXPECT_FALSE(creatable.contains(QStringLiteral("Tavrion.objTimer")));

    // Room below the gallery: the form made taller through its own property.
    ASSERT_TRUE(d->targets() == QList<QObject*>{d->form()});
    ASSERT_TRUE(d->setProperty(QStringLiteral("Height"), 9000));
    EXPECT_EQ(d->form()->Height(), 9000);
    const QPoint empty = surface->formRect().topLeft() + QPoint(40, 440);
    ASSERT_FALSE(surface->controlAt(empty));

    // A click places the class at its usual size, its corner on the grid.
    toolbox->choose(QStringLiteral("TextBox"));
    click(empty);
    auto* text = qobject_cast<platform::TextBox*>(d->primary());
    ASSERT_TRUE(text);
    EXPECT_EQ(text->Name(), QStringLiteral("TextBox1"));
    EXPECT_EQ(twips(text), QRect(600, 6600, 2055, 345));
    EXPECT_EQ(toolbox->chosen(), QString());   // back to the pointer

    // A dragged rectangle gives the size; a button placed so starts as a new button does.
    toolbox->choose(QStringLiteral("Tavrion.axButton"));
    drag(empty + QPoint(0, 40), empty + QPoint(64, 72));
    auto* b = qobject_cast<button::axButton*>(d->primary());
    ASSERT_TRUE(b);
    EXPECT_EQ(b->Name(), QStringLiteral("axButton1"));
    EXPECT_EQ(twips(b), QRect(600, 7200, 960, 480));
    EXPECT_EQ(b->MaskColor(), 0x8000000Fu);
    EXPECT_TRUE(b->Picture() && b->Picture()->Type() == platform::Picture::None);

    undo();
    EXPECT_FALSE(d->form()->controls().find(QStringLiteral("axButton1")));
    undo();
    EXPECT_FALSE(d->form()->controls().find(QStringLiteral("TextBox1")));
    undo();
    EXPECT_EQ(d->form()->Height(), 6300);
    EXPECT_FALSE(d->isModified());
    redo();
    redo();
    redo();
    EXPECT_EQ(d->form()->controls().find(QStringLiteral("axButton1")), b);

    // Every class can be placed, saved and loaded again.
    for (const QString& progId : creatable) window->placeNow(progId);
    EXPECT_TRUE(boxes->shown.isEmpty()) << qPrintable(boxes->shown.value(0).prompt);
    ASSERT_TRUE(d->saveAs(dir.filePath(QStringLiteral("every.form"))));
    auto again = platform::loadForm(dir.filePath(QStringLiteral("every.form")));
    EXPECT_EQ(again->controls().Count(), d->form()->controls().Count());
}

TEST_F(Editing, AFixedSizeControlKeepsItsSizeAndIsShownAtDesignTime) {
    auto* fixed = qobject_cast<Fixed*>(d->place(QStringLiteral("Test.Fixed"), QRect(120, 5880, 3000, 3000)));
    ASSERT_TRUE(fixed);
    EXPECT_EQ(twips(fixed).size(), QSize(1500, 600));
    EXPECT_GE(fixed->shown, 1);
    EXPECT_FALSE(fixed->userModeWhenShown);
    const int steps = d->undoStack()->count();
    click(on(fixed));
    const QPoint handle = designer::SelectionLayer::handleRect(surface->rectOf(fixed), designer::SelectionLayer::Right).center();
    drag(handle, handle + QPoint(40, 0));
    EXPECT_EQ(twips(fixed).size(), QSize(1500, 600));
    EXPECT_EQ(d->undoStack()->count(), steps);   // nothing changed, nothing to undo
    key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(d->undoStack()->count(), steps);
    // Deleted and brought back, it is shown again, as a control is each time it shows.
    const int before = fixed->shown;
    key(Qt::Key_Delete);
    undo();
    EXPECT_EQ(fixed->shown, before + 1);
    EXPECT_TRUE(fixed->isVisible());
}

TEST_F(Editing, TheFormIsResizedByItsHandlesOnTheGrid) {
    d->clearSelection();
    const QRect f = surface->formRect();
    const QPoint corner = designer::SelectionLayer::handleRect(f, designer::SelectionLayer::BottomRight).center();
    drag(corner, corner + QPoint(-43, 50));
    // 9600 - 645 = 8955 -> 9000; 6300 + 750 = 7050 -> 7080.
    EXPECT_EQ(d->form()->Width(), 9000);
    EXPECT_EQ(d->form()->Height(), 7080);
    EXPECT_EQ(surface->formRect().size(), QSize(600, 472));
    undo();
    EXPECT_EQ(d->form()->Width(), 9600);
    EXPECT_EQ(d->form()->Height(), 6300);
    redo();
    EXPECT_EQ(d->form()->Width(), 9000);
    // Without snapping the size follows the mouse to the pixel; the grid's step is whole pixels.
    window->action(QStringLiteral("snap"))->setChecked(false);
    d->setGrid(100);
    EXPECT_EQ(d->grid(), 90);
    const QPoint right = designer::SelectionLayer::handleRect(surface->formRect(), designer::SelectionLayer::Right).center();
    drag(right, right + QPoint(7, 0));
    EXPECT_EQ(d->form()->Width(), 9000 + 105);
}

#include "editing_tests.moc"
