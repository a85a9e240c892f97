// The property grid: the rows a control shows, an editor for every kind of value, what a
// control refuses, and the property pages opened from the designer.
#include "designer_fixture.h"

#include "translation_scope.h"

#include "apps/tavrion/designer/property_editors.h"

#include "platform/host/class_registry.h"
#include "platform/host/dispatch.h"
#include "platform/host/error.h"
#include "platform/host/property_page.h"
#include "platform/host/user_control.h"

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTextDocumentFragment>
#include <QTabWidget>
#include <QTreeWidget>
#include <QUndoStack>
#include <functional>

using namespace designer_testing;
using platform::Control;
using platform::Error;

namespace {

// A library control that refuses some values: a Limit above 100, and a Label with a "!" in
// it, which it has already stored (and notified) when it finds out.
class Picky : public platform::UserControl {
    Q_OBJECT
    Q_PROPERTY(int Limit READ Limit WRITE setLimit)
    Q_PROPERTY(QString Label READ Label WRITE setLabel)
public:
    using UserControl::UserControl;
    // Plain Qt property access: the test reads it with picky->property("Limit"), and Q_PROPERTY
    // ties the name Limit to this pair of methods.
    int Limit() const { return limit_; }
    // The notification goes out before the check, so a refused value has already been announced
    // although limit_ keeps its old number. With 500 the call notifies, throws 380 and leaves 10
    // in place; with 50 it notifies and stores. The refusal test relies on this order: the form
    // must still count as unmodified after a notification that came to nothing.
    void setLimit(int v) {
        PropertyChanged(QStringLiteral("Limit"));
        if (v > 100) throw Error(380, QStringLiteral("Limit goes from 0 to 100"));
        limit_ = v;
    }
    QString Label() const { return label_; }
    // Stores first and objects last, and does not roll back: after "Ciao!" label_ holds the
    // refused text while the Error is on its way out. Putting the old label back is left to the
    // caller, which is what the refusal test checks the grid does. Moving the check to the top
    // would leave that test with nothing to prove.
    void setLabel(const QString& l) {
        label_ = l;
        PropertyChanged(QStringLiteral("Label"));
        if (l.contains(QLatin1Char('!'))) throw Error(5, QStringLiteral("A label has no exclamation marks"));
    }
    void ReadProperties(const platform::PropertyBag& b) override {
        // The fallback 10 here, the default passed to write in WriteProperties and the initial
        // value of limit_ have to stay the same number, or a control left alone could come back
        // from its file with another Limit.
        limit_ = b.readInt(QStringLiteral("Limit"), 10);
        label_ = b.readString(QStringLiteral("Label"), QString());
    }
    void WriteProperties(platform::PropertyBag& b) override {
        b.write(QStringLiteral("Limit"), limit_, 10);
        b.write(QStringLiteral("Label"), label_, QString());
    }

private:
    // The starting value, which the refusal test expects to find again after 500 has been turned
    // down.
    int limit_ = 10;
    QString label_;
};

// Its page: the label of the first selected, written back on apply.
class PickyPage : public platform::PropertyPage {
    Q_OBJECT
public:
    // The page marks itself changed from textEdited, which QLineEdit emits for a user's typing but
    // not for setText. Filling the box in SelectionChange therefore leaves the page unchanged,
    // while a test that calls setText has to call setPageChanged itself.
    explicit PickyPage(QWidget* parent = nullptr) : PropertyPage(parent) {
        setCaption(QStringLiteral("Etichetta"));
        setSurfaceSize(3600, 1200);
        edit = new QLineEdit(this);
        edit->setGeometry(8, 8, 160, 22);
        connect(edit, &QLineEdit::textEdited, this, [this] { setPageChanged(true); });
    }
    // Item(0) is used without a check, here and in ApplyRequest, so the page needs at least one
    // selected control.
    void SelectionChange() override { edit->setText(SelectedControls().Item(0)->property("Label").toString()); }
    // Writes whatever the box holds, valid or not. A text with "!" makes setLabel throw during the
    // apply, which is how the page test gets a page that fails.
    void ApplyRequest() override { platform::setProperty(SelectedControls().Item(0), QStringLiteral("Label"), edit->text()); }
    // Owned by the page through Qt's parent link. It is public so that the tests can type into it
    // and read it.
    QLineEdit* edit;
};

// Gives the class registry what the designer needs to treat Picky like a library control: a way to
// create it, its published members and its page. SetUp calls this before each Grid test, so within
// one process the same progId is added again and again.
void registerPicky() {
    platform::ClassInfo info;
    info.progId = QStringLiteral("Test.Picky");
    info.meta = &Picky::staticMetaObject;
    // The return type is spelled out so that the lambda yields the base pointer rather than a
    // Picky*. The new control belongs to the parent passed in.
    info.create = [](QWidget* p) -> Control* { return new Picky(p); };
    info.userControl = true;
    // These names must match the Q_PROPERTY names of Picky, since the tests edit the rows Limit
    // and Label and then read the same names back from the object.
    info.members = {{QStringLiteral("Limit"), platform::MemberInfo::Property, 1, QStringLiteral("How far it goes."), QStringLiteral("Long")},
                    {QStringLiteral("Label"), platform::MemberInfo::Property, 2, QString(), QStringLiteral("String")}};
    // This entry is what makes the property pages action available for a Picky; the page is
    // created by the function given here.
    info.propertyPages = {{QStringLiteral("Test.PickyPage"), [](QWidget* p) -> platform::PropertyPage* { return new PickyPage(p); }}};
    platform::ClassRegistry::instance().add(info);
}

// Opens the buttons form with Picky already registered, so that a test can place one by its
// progId. The grid pointer is borrowed from the window and is null until SetUp has run. undo and
// redo go straight to the designer's stack, without passing through a menu or a key.
struct Grid : DesignerFixture {
    void SetUp() override {
        registerPicky();
        open(QStringLiteral("buttons"), QStringLiteral("buttons.form"));
        grid = window->grid();
    }
    void undo() { d->undoStack()->undo(); }
    void redo() { d->undoStack()->redo(); }
    designer::PropertyGrid* grid = nullptr;
};

}  // namespace

TEST_F(Grid, ALibraryControlShowsTheContainersKeysAndItsPublishedMembersByName) {
    // Selecting is enough to fill the grid: the rows are read right after, with no event loop turn
    // between.
    d->select({control("sbOptions")});
    const QStringList names = grid->names();
    EXPECT_EQ(names.first(), QStringLiteral("Name"));
    for (const char* n : {"Left", "Top", "Width", "Height", "Visible", "ToolTipText", "TabIndex", "Tag", "BackColor", "Caption",
                          "Style", "PictureAlign", "Picture", "DownPicture", "FlatPicture", "Font", "ButtonGroupDefault2", "Value"})
        EXPECT_TRUE(names.contains(QString::fromLatin1(n))) << n;
    // Not what the button does not persist: no data binding, no run-time state.
    for (const char* n : {"DataSource", "DataField", "DataChanged", "MousePointer"}) EXPECT_FALSE(names.contains(QString::fromLatin1(n))) << n;
    // Name is pinned to the top and left out of the comparison. The others must come sorted
    // without regard to case, as the comparison below does it.
    QStringList rest = names.mid(1);
    QStringList sorted = rest;
    std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(rest, sorted);
    // Enumerations by their published names, colours as the form file writes them, pictures
    // by what they are.
    EXPECT_EQ(grid->valueText(QStringLiteral("Style")), QStringLiteral("6 - Standard Button"));
    EXPECT_EQ(grid->valueText(QStringLiteral("PictureAlign")), QStringLiteral("2 - vbPicTop"));
    EXPECT_EQ(grid->valueText(QStringLiteral("BackColor")), QStringLiteral("&H8000000F&"));
    EXPECT_EQ(grid->valueText(QStringLiteral("DownPicture")), QStringLiteral("(None)"));
    EXPECT_EQ(grid->valueText(QStringLiteral("DropDown")), QStringLiteral("True"));
    // The help pane shows the class's help string.
    grid->tree()->setCurrentItem(grid->itemFor(QStringLiteral("Style")));
    // contains rather than equality, because the pane holds more than the help string.
    EXPECT_TRUE(grid->help()->text().contains(QStringLiteral("Gets/Sets the style of the button")));

    // A widget shows its stored properties; one that binds to data its binding.
    d->select({control("lblCool")});
    EXPECT_TRUE(grid->names().contains(QStringLiteral("Caption")));
    EXPECT_TRUE(grid->names().contains(QStringLiteral("AutoSize")));
    EXPECT_TRUE(grid->names().contains(QStringLiteral("DataField")));
    EXPECT_FALSE(grid->names().contains(QStringLiteral("DataChanged")));
    // A Frame is placed as the counterexample: it has stored properties such as BorderStyle but
    // binds to no data, so the DataField row seen for the label must be absent.
    Control* frame = d->place(QStringLiteral("Frame"), QRect(120, 5880, 1200, 300));
    ASSERT_TRUE(frame);
    d->select({frame});
    EXPECT_TRUE(grid->names().contains(QStringLiteral("BorderStyle")));
    EXPECT_FALSE(grid->names().contains(QStringLiteral("DataField")));
    // Nothing selected: the form.
    d->clearSelection();
    // An exact list, so it fixes the order as well: Name first, then the form's own rows by name.
    // A row added to the form has to be added here too.
    EXPECT_EQ(grid->names(), (QStringList{QStringLiteral("Name"), QStringLiteral("BackColor"), QStringLiteral("Caption"),
                                          QStringLiteral("Font"), QStringLiteral("Height"), QStringLiteral("Width")}));
}

// Each case opens the row's editor, changes it as a user would, commits, and then checks the
// value, the undo step, the undo and the redo. The cases share one button and run in order: each
// starts from what the redo before it left, so Font.Size is applied to a font already bold. Name
// comes last, and the checks after the loop look for the button under its new name.
TEST_F(Grid, EveryKindOfValueHasItsEditorAndEachEditIsUndoneAndRedone) {
    Control* b = control("sbOptions");
    struct Case {
        const char* property;      // the row
        const char* read;          // the property read back
        std::function<void(QWidget*)> edit;
        std::function<bool(const QVariant&)> expect;
    };
    // The picture case types only "star.bmp" and expects this full path as the source file, so a
    // bare name has to be resolved against the folder of the form.
    const QString star = QDir(dir.path()).filePath(QStringLiteral("star.bmp"));
    const Case cases[] = {
        {"Caption", "Caption", [](QWidget* e) { qobject_cast<QLineEdit*>(e)->setText(QStringLiteral("&Scelte")); },
         [](const QVariant& v) { return v.toString() == QLatin1String("&Scelte"); }},
        {"Style", "Style", [](QWidget* e) {
             auto* c = qobject_cast<QComboBox*>(e);
             // findText gives -1 when the text is not in the list, which clears the combo instead
             // of choosing something near; the check for 7 then fails.
             c->setCurrentIndex(c->findText(QStringLiteral("7 - Up-Down Button")));
         }, [](const QVariant& v) { return v.toInt() == 7; }},
        {"DropDown", "DropDown", [](QWidget* e) { qobject_cast<QComboBox*>(e)->setCurrentIndex(1); },
         [](const QVariant& v) { return !v.toBool(); }},
        {"Left", "Left", [](QWidget* e) { qobject_cast<QSpinBox*>(e)->setValue(4200); },
         [](const QVariant& v) { return v.toInt() == 4200; }},
        {"BackColor", "BackColor", [](QWidget* e) { qobject_cast<designer::ColourEditor*>(e)->lineEdit()->setText(QStringLiteral("&H00FF0000&")); },
         [](const QVariant& v) { return v.toUInt() == 0x00FF0000u; }},
        {"ForeColor", "ForeColor", [](QWidget* e) {
             // A system colour from the drop-down's list, by its name.
             auto* list = e->findChild<QListWidget*>(QStringLiteral("SystemColours"));
             // An ASSERT inside a lambda leaves only the lambda. The loop goes on, and the expect
             // function of the case reports the value that was not set.
             ASSERT_TRUE(list);
             const auto found = list->findItems(QStringLiteral("Highlighted Text"), Qt::MatchExactly);
             ASSERT_EQ(found.size(), 1);
             // The signal is emitted directly in place of a mouse click, so the drop-down need not
             // be open on screen.
             emit list->itemClicked(found.first());
         }, [](const QVariant& v) { return v.toUInt() == 0x8000000Eu; }},
        {"Font.Bold", "Font", [](QWidget* e) { qobject_cast<QComboBox*>(e)->setCurrentIndex(0); },
         [](const QVariant& v) { return v.value<QFont>().bold(); }},
        {"Font.Size", "Font", [](QWidget* e) { qobject_cast<QDoubleSpinBox*>(e)->setValue(12); },
         [](const QVariant& v) { return v.value<QFont>().pointSizeF() == 12.0; }},
        {"Font.Name", "Font", [](QWidget* e) { qobject_cast<QFontComboBox*>(e)->setEditText(QStringLiteral("DejaVu Serif")); },
         [](const QVariant& v) { return v.value<QFont>().family() == QLatin1String("DejaVu Serif"); }},
        {"Picture", "Picture", [](QWidget* e) { qobject_cast<designer::PictureEditor*>(e)->lineEdit()->setText(QStringLiteral("star.bmp")); },
         [star](const QVariant& v) {
             const auto p = v.value<platform::PicturePtr>();
             // The pointer is tested first because this property has two empty states: chooseEmpty
             // leaves a picture object of type None, as the next case checks, and chooseNone
             // leaves no object at all.
             return p && p->Type() == platform::Picture::Bitmap && p->sourceFile() == star;
         }},
        {"Picture", "Picture", [](QWidget* e) { qobject_cast<designer::PictureEditor*>(e)->chooseEmpty(); },
         [](const QVariant& v) {
             const auto p = v.value<platform::PicturePtr>();
             return p && p->Type() == platform::Picture::None;
         }},
        {"Picture", "Picture", [](QWidget* e) { qobject_cast<designer::PictureEditor*>(e)->chooseNone(); },
         [](const QVariant& v) { return !v.value<platform::PicturePtr>(); }},
        {"Name", "Name", [](QWidget* e) { qobject_cast<QLineEdit*>(e)->setText(QStringLiteral("sbScelte")); },
         [](const QVariant& v) { return v.toString() == QLatin1String("sbScelte"); }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1, case %2").arg(QLatin1String(c.property)).arg(n++).toStdString());
        d->select({b});
        const QVariant before = designer::readProperty(b, QString::fromLatin1(c.read));
        // count() can serve as the measure because the previous case ended with a redo, which
        // leaves the stack at its top. If a case ended undone, the next push would drop the undone
        // command and the count would not grow.
        const int steps = d->undoStack()->count();
        // A QPointer, because committing may destroy the editor: picking a system colour commits
        // inside c.edit, and the guarded pointer then reads null instead of dangling at the
        // visibility test below.
        const QPointer<QWidget> editor = grid->edit(QString::fromLatin1(c.property));
        ASSERT_TRUE(editor);
        c.edit(editor);
        if (editor && editor->isVisible()) enter(editor);   // a pick from a list commits by itself
        // Lets queued work, such as deferred deletion of the editor, run before the value is read.
        QCoreApplication::processEvents();
        const QVariant after = designer::readProperty(b, QString::fromLatin1(c.read));
        EXPECT_TRUE(c.expect(after)) << qPrintable(designer::displayText({}, after));
        EXPECT_EQ(d->undoStack()->count(), steps + 1);
        EXPECT_TRUE(boxes->shown.isEmpty()) << qPrintable(boxes->shown.value(0).prompt);
        undo();
        EXPECT_TRUE(designer::sameValue(designer::readProperty(b, QString::fromLatin1(c.read)), before));
        redo();
        EXPECT_TRUE(c.expect(designer::readProperty(b, QString::fromLatin1(c.read))));
    }
    // The renamed button is listed under its new name, and saved so.
    EXPECT_EQ(d->form()->controls().find(QStringLiteral("sbScelte")), b);
    EXPECT_TRUE(platform::saveFormToText(*d->form(), dir.path()).contains(QStringLiteral("Name = \"sbScelte\"")));
}

// Two of the refusals come from Picky and two concern the name, and all must end alike: one
// message box that opens with the error number, and a form identical to the saved one. The Label
// case is the hard one, since Picky has already kept the refused text when it throws and the old
// one has to be put back.
TEST_F(Grid, AValueTheControlRefusesIsShownWithItsNumberAndChangesNothing) {
    Control* picky = d->place(QStringLiteral("Test.Picky"), QRect(120, 5880, 1200, 300));
    ASSERT_TRUE(picky);
    // Saving first gives a clean state to compare with; placing the control had already changed
    // the form, so without this isModified could not show whether a refusal leaves a mark.
    ASSERT_TRUE(d->save());
    ASSERT_FALSE(d->isModified());
    const QString saved = platform::saveFormToText(*d->form(), dir.path());
    const int steps = d->undoStack()->count();
    struct Refusal {
        const char* property;
        QString value;
        QString message;
    };
    const Refusal refusals[] = {
        {"Limit", QStringLiteral("500"), QStringLiteral("380: Limit goes from 0 to 100")},
        {"Label", QStringLiteral("Ciao!"), QStringLiteral("5: A label has no exclamation marks")},
        {"Name", QStringLiteral("cbNew"), QStringLiteral("5: The name cbNew is already in use")},
        {"Name", QStringLiteral("2nd"), QStringLiteral("380: The name \"2nd\" is not valid")},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.property);
        d->select({picky});
        boxes->shown.clear();
        QWidget* editor = grid->edit(QString::fromLatin1(r.property));
        ASSERT_TRUE(editor);
        // QSpinBox clamps setValue to its range, so this also needs the Limit editor to admit 500.
        // A narrower range would hand the control a value it might accept, and no message would
        // appear.
        if (auto* spin = qobject_cast<QSpinBox*>(editor)) spin->setValue(r.value.toInt());
        else qobject_cast<QLineEdit*>(editor)->setText(r.value);
        enter(editor);
        // Fatal rather than EXPECT, because the next line indexes the first box.
        ASSERT_EQ(boxes->shown.size(), 1);
        EXPECT_TRUE(boxes->shown[0].prompt.startsWith(r.message)) << qPrintable(boxes->shown[0].prompt);
        // Nothing changed: not the control, not the undo stack, not the form's state.
        EXPECT_EQ(platform::saveFormToText(*d->form(), dir.path()), saved);
        EXPECT_EQ(d->undoStack()->count(), steps);
        EXPECT_FALSE(d->isModified());
        // The row must show the stored value again, not the text that was refused.
        EXPECT_EQ(grid->valueText(QString::fromLatin1(r.property)), designer::readProperty(picky, QString::fromLatin1(r.property)).toString());
    }
    EXPECT_EQ(picky->property("Label").toString(), QString());
    EXPECT_EQ(picky->property("Limit").toInt(), 10);
    // The name it got when placed, the last part of its progId with a number; neither cbNew nor
    // 2nd replaced it.
    EXPECT_EQ(picky->Name(), QStringLiteral("Picky1"));

    // A value it takes goes through, and its notification marks the form changed.
    d->select({picky});
    ASSERT_TRUE(d->setProperty(QStringLiteral("Limit"), 50));
    EXPECT_TRUE(d->isModified());
    // A colour typed that is none is refused by the grid itself.
    boxes->shown.clear();
    d->select({control("sbOk")});
    // Here the text never becomes a colour, so there is nothing to hand to the control and the
    // message must be the whole prompt, unlike the prefix check in the loop above.
    auto* colour = qobject_cast<designer::ColourEditor*>(grid->edit(QStringLiteral("MaskColor")));
    ASSERT_TRUE(colour);
    colour->lineEdit()->setText(QStringLiteral("verdino"));
    enter(colour);
    ASSERT_EQ(boxes->shown.size(), 1);
    EXPECT_EQ(boxes->shown[0].prompt, QStringLiteral("380: Invalid property value"));
}

// Covers the rows left when several controls are selected and the two ways an edit spreads: a
// whole value is copied to each control, while part of a font is merged into the font each one
// has.
TEST_F(Grid, SeveralSelectedShowWhatTheyShareAndAnEditReachesEveryOne) {
    Control* a = control("udLeft");
    Control* b = control("udCenter");
    Control* label = control("lblToggle");
    d->select({a, b});
    // A name belongs to one control in the form, so there is no Name row for two.
    EXPECT_FALSE(grid->names().contains(QStringLiteral("Name")));
    EXPECT_TRUE(grid->names().contains(QStringLiteral("Style")));
    // Without a list of controls setProperty works on the selection. Both tooltips change in one
    // step, which the single undo below shows by restoring two different texts.
    ASSERT_TRUE(d->setProperty(QStringLiteral("ToolTipText"), QStringLiteral("Allinea")));
    EXPECT_EQ(a->ToolTipText(), QStringLiteral("Allinea"));
    EXPECT_EQ(b->ToolTipText(), QStringLiteral("Allinea"));
    undo();
    EXPECT_EQ(a->ToolTipText(), QStringLiteral("Left"));
    EXPECT_EQ(b->ToolTipText(), QStringLiteral("Center"));
    // A part of the font changes in each control's own font.
    QFont big = b->font();
    big.setPointSizeF(14);
    // This form names its target, so only b goes to 14 points although a is selected as well. The
    // two sizes must differ for the Bold edit to prove anything.
    ASSERT_TRUE(d->setProperty({b}, QStringLiteral("Font"), QVariant(big)));
    d->select({a, b});
    QWidget* bold = grid->edit(QStringLiteral("Font.Bold"));
    ASSERT_TRUE(bold);
    qobject_cast<QComboBox*>(bold)->setCurrentIndex(0);
    enter(bold);
    EXPECT_TRUE(a->font().bold() && b->font().bold());
    // Had the edit written one complete font to both, a and b would now share a size. They stay at
    // 8 and 14, with only bold changed.
    EXPECT_EQ(a->font().pointSizeF(), 8.0);
    EXPECT_EQ(b->font().pointSizeF(), 14.0);
    undo();
    EXPECT_FALSE(a->font().bold() || b->font().bold());
    // A label and a button share the container's keys and Caption, not Style.
    d->select({label, a});
    EXPECT_TRUE(grid->names().contains(QStringLiteral("Left")));
    EXPECT_FALSE(grid->names().contains(QStringLiteral("Style")));
}

TEST_F(Grid, TheSelectionsPropertyPagesOpenFromTheMenuAndWhatTheyApplyIsOneUndoStep) {
    Control* first = d->place(QStringLiteral("Test.Picky"), QRect(120, 5880, 1200, 300));
    Control* second = d->place(QStringLiteral("Test.Picky"), QRect(1440, 5880, 1200, 300));
    ASSERT_TRUE(first && second);
    // Set on the object itself rather than through d->setProperty; steps is counted later, so it
    // measures only what the page applies.
    second->setProperty("Label", QStringLiteral("secondo"));
    QAction* pages = window->action(QStringLiteral("propertyPages"));
    d->select({control("sbOk")});
    EXPECT_FALSE(pages->isEnabled());
    // The order is deliberate: second goes first in the selection, against the order of placing,
    // so that Item(0) below can tell selection order from creation order.
    d->select({second, first});
    EXPECT_TRUE(pages->isEnabled());

    // The context menu offers them too.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, centre(second), layer->mapToGlobal(centre(second)));
    // sendEvent delivers at once, so the menu has to be up when this returns. A menu that ran its
    // own blocking loop would hold the test here.
    QApplication::sendEvent(layer, &menu);
    ASSERT_TRUE(window->contextMenu());
    QAction* fromMenu = window->contextMenu()->findChild<QAction*>(QStringLiteral("contextPropertyPages"));
    ASSERT_TRUE(fromMenu);
    EXPECT_TRUE(fromMenu->isEnabled());
    window->contextMenu()->close();

    pages->trigger();
    auto* dialog = window->findChild<platform::PropertyPageDialog*>();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->tabs()->tabText(0), QStringLiteral("Etichetta"));
    // value(0) gives null for a dialog without pages, so the ASSERT below catches that instead of
    // an index out of range.
    auto* page = qobject_cast<PickyPage*>(dialog->pages().value(0));
    ASSERT_TRUE(page);
    // SelectedControls(0) is the first selected.
    EXPECT_EQ(page->SelectedControls().Item(0), second);
    EXPECT_EQ(page->edit->text(), QStringLiteral("secondo"));
    const int steps = d->undoStack()->count();
    // Real key presses, because they emit textEdited, which marks the page changed and turns Apply
    // on. setText would leave the button as it was.
    QTest::keyClicks(page->edit, QStringLiteral(" bis"));
    EXPECT_TRUE(dialog->applyButton()->isEnabled());
    QTest::mouseClick(dialog->applyButton(), Qt::LeftButton);
    EXPECT_EQ(second->property("Label").toString(), QStringLiteral("secondo bis"));
    EXPECT_EQ(d->undoStack()->count(), steps + 1);
    // OK with nothing more to apply adds no step.
    QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(d->undoStack()->count(), steps + 1);
    undo();
    EXPECT_EQ(second->property("Label").toString(), QStringLiteral("secondo"));
    redo();
    EXPECT_EQ(second->property("Label").toString(), QStringLiteral("secondo bis"));

    // A page that fails: its message, and the dialog stays open. What the control took before
    // it failed is one step, which undo takes back.
    d->select({second});
    pages->trigger();
    QCoreApplication::processEvents();
    // The dialog closed with OK may still be a child of the window, and findChild could return
    // that one. The loop looks for the one that is visible.
    dialog = nullptr;
    for (auto* dl : window->findChildren<platform::PropertyPageDialog*>())
        if (dl->isVisible()) dialog = dl;
    ASSERT_TRUE(dialog);
    page = qobject_cast<PickyPage*>(dialog->pages().value(0));
    page->edit->setText(QStringLiteral("no!"));
    // Needed because setText does not emit textEdited. Without it the page would count as
    // unchanged and OK would have nothing to apply.
    page->setPageChanged(true);
    boxes->shown.clear();
    QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    ASSERT_EQ(boxes->shown.size(), 1);
    EXPECT_EQ(boxes->shown[0].prompt, QStringLiteral("5: A label has no exclamation marks"));
    EXPECT_TRUE(dialog->isVisible());
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    // Cancel closes the dialog but does not take back the label. Unlike the grid, the page leaves
    // "no!" in the control, and only undo removes it.
    EXPECT_EQ(second->property("Label").toString(), QStringLiteral("no!"));
    // One step from the first apply and one from this failed one; the undo and redo between them
    // left the count alone.
    EXPECT_EQ(d->undoStack()->count(), steps + 2);
    undo();
    EXPECT_EQ(second->property("Label").toString(), QStringLiteral("secondo bis"));
}

// Built on DesignerFixture and not on Grid, because it needs a form that has a data control.
TEST_F(DesignerFixture, ABoundControlsDataSourceIsChosenFromTheFormsDataControls) {
    open(QStringLiteral("rubrica"), QStringLiteral("rubrica.form"));
    Control* nome = control("txtNome");
    d->select({nome});
    auto* combo = qobject_cast<QComboBox*>(window->grid()->edit(QStringLiteral("DataSource")));
    ASSERT_TRUE(combo);
    EXPECT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(1), QStringLiteral("Data1"));
    EXPECT_EQ(combo->currentText(), QStringLiteral("Data1"));
    // Data2 is not in the list, yet it is taken: the combo is editable, and the name of a data
    // control that the form lacks is accepted as typed.
    combo->setEditText(QStringLiteral("Data2"));
    enter(combo);
    EXPECT_EQ(nome->DataSource(), QStringLiteral("Data2"));
    d->undoStack()->undo();
    EXPECT_EQ(nome->DataSource(), QStringLiteral("Data1"));
}

#include "grid_tests.moc"

namespace {

// The text of the help pane, without its markup.
QString helpText(designer::PropertyGrid* grid) { return QTextDocumentFragment::fromHtml(grid->help()->text()).toPlainText(); }

// Scrolls before clicking, since a row out of view has no point in the viewport to hit. The click
// goes to the viewport because visualItemRect is in its coordinates, not the tree's. A missing row
// ends only this helper, so the caller's own checks still run.
void clickRow(designer::PropertyGrid* grid, const QString& name) {
    QTreeWidget* tree = grid->tree();
    QTreeWidgetItem* item = grid->itemFor(name);
    ASSERT_TRUE(item) << name.toStdString();
    tree->scrollToItem(item);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(item).center());
}

}  // namespace

// Selects with the mouse, the second click with Ctrl to extend the selection, then follows a blank
// row through three states: left alone, typed over, and undone.
TEST_F(Grid, SeveralSelectedShowBlankWhereTheyDifferAndAnEditGoesToAll) {
    Control* a = control("udLeft");
    Control* b = control("udCenter");
    click(on(a));
    click(on(b), Qt::ControlModifier);
    EXPECT_EQ(grid->valueText(QStringLiteral("ToolTipText")), QString());   // "Left" and "Center"
    EXPECT_EQ(grid->valueText(QStringLiteral("Top")), QString::number(a->Top()));   // one row of buttons
    EXPECT_EQ(grid->valueText(QStringLiteral("Style")), QStringLiteral("7 - Up-Down Button"));
    EXPECT_EQ(grid->valueText(QStringLiteral("Left")), QString());   // 120 and 510
    // The blank editor left as it is changes nothing.
    const int steps = d->undoStack()->index();
    auto* edit = qobject_cast<QLineEdit*>(grid->edit(QStringLiteral("ToolTipText")));
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->text(), QString());
    // Enter on the untouched blank must not be read as an empty tooltip for both, which would wipe
    // out "Left" and "Center".
    enter(edit);
    EXPECT_EQ(a->ToolTipText(), QStringLiteral("Left"));
    EXPECT_EQ(d->undoStack()->index(), steps);
    // A value typed goes to every one, in one step, and the row shows it.
    edit = qobject_cast<QLineEdit*>(grid->edit(QStringLiteral("ToolTipText")));
    ASSERT_TRUE(edit);
    QTest::keyClicks(edit, QStringLiteral("Allinea"));
    enter(edit);
    EXPECT_EQ(a->ToolTipText(), QStringLiteral("Allinea"));
    EXPECT_EQ(b->ToolTipText(), QStringLiteral("Allinea"));
    EXPECT_EQ(grid->valueText(QStringLiteral("ToolTipText")), QStringLiteral("Allinea"));
    EXPECT_EQ(d->undoStack()->index(), steps + 1);
    undo();
    // Blank once more: the undo restored two different texts, so the row again has no common
    // value.
    EXPECT_EQ(grid->valueText(QStringLiteral("ToolTipText")), QString());
    EXPECT_EQ(b->ToolTipText(), QStringLiteral("Center"));
    redo();
    EXPECT_EQ(a->ToolTipText(), QStringLiteral("Allinea"));
}

// The pane below the grid says what the class reference says of the row: what the property
// does, its values, its default and its key in the file, in the user's language.
TEST_F(Grid, TheHelpPaneShowsTheReferenceTextOfEachProperty) {
    click(on(control("lblCool")));
    clickRow(grid, QStringLiteral("Alignment"));
    QString shown = helpText(grid);
    EXPECT_TRUE(shown.contains(QStringLiteral("Where the text lies: 0 left, 1 right, 2 centre."))) << qPrintable(shown);
    EXPECT_TRUE(shown.contains(QStringLiteral("Default: 0"))) << qPrintable(shown);
    EXPECT_TRUE(shown.contains(QStringLiteral("saved as Alignment"))) << qPrintable(shown);
    clickRow(grid, QStringLiteral("Visible"));
    shown = helpText(grid);
    EXPECT_TRUE(shown.contains(QStringLiteral("Whether it shows at run time"))) << qPrintable(shown);
    // A library control's published help string, with its enumeration's values.
    click(on(control("sbOptions")));
    clickRow(grid, QStringLiteral("Style"));
    shown = helpText(grid);
    EXPECT_TRUE(shown.contains(QStringLiteral("6 - Standard Button"))) << qPrintable(shown);
    EXPECT_TRUE(shown.contains(QStringLiteral("Default: 0 (\"Cool Button\")"))) << qPrintable(shown);
    // The two texts checked above take 19 and 26 characters, 45 together, so more than 80 means
    // that the pane carries further text besides them.
    EXPECT_GT(shown.size(), 80);
    {
        const TranslationScope italian(QLocale(QLocale::Italian));
        // Clearing and clicking again makes the grid show the label anew while the Italian scope
        // is alive; the scope ends with this block.
        d->clearSelection();
        click(on(control("lblCool")));
        clickRow(grid, QStringLiteral("Alignment"));
        shown = helpText(grid);
        EXPECT_TRUE(shown.contains(QStringLiteral("Dove sta il testo: 0 a sinistra, 1 a destra, 2 al centro."))) << qPrintable(shown);
        EXPECT_TRUE(shown.contains(QStringLiteral("Predefinito: 0"))) << qPrintable(shown);
    }
}
