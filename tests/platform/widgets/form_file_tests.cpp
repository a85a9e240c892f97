// Widgets through the form file, by-name access, and what reaches the inner Qt widgets.
#include "widget_test_support.h"

#include "platform/host/class_registry.h"
#include "platform/host/dispatch.h"
#include "platform/host/form_file.h"
#include "platform/host/test_services.h"
#include "platform/widgets/check_3d.h"
#include "platform/widgets/check_box.h"
#include "platform/widgets/combo_box.h"
#include "platform/widgets/command_button.h"
#include "platform/widgets/date_edit.h"
#include "platform/widgets/drop_down_list.h"
#include "platform/widgets/frame.h"
#include "platform/widgets/image.h"
#include "platform/widgets/label.h"
#include "platform/widgets/line.h"
#include "platform/widgets/list_box.h"
#include "platform/widgets/mask_edit.h"
#include "platform/widgets/panel_3d.h"
#include "platform/widgets/text_box.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMetaProperty>
#include <QPlainTextEdit>

using namespace platform;

namespace {

// Input for the two form-file tests; the first checks exact numbers from it, so changing a value
// or adding a control here means updating those expectations. Positions and sizes are in twips, 15
// to a pixel as the pixel checks show, while the form caption, control texts and colours are plain
// values. The raw string ends at the first closing parenthesis followed directly by a double
// quote, so no value may end that way: a mask of "(000) 0000000" is fine, a mask of just "(000)"
// would cut the text short.
const char* kForm = R"(
[form]
Name = "frmTest"
Caption = "Test"
Width = 9000
Height = 6000

[[control]]
Class = "Panel3D"
Name = "SSPanel1"
Left = 0
Top = 0
Width = 9000
Height = 495
Align = 2
BevelOuter = 1
BevelWidth = 2
Caption = "stato"

[[control]]
Class = "Panel3D"
Name = "SSPanel2"
Width = 9000
Height = 1095
Align = 1
Visible = false

[[control]]
Class = "Panel3D"
Name = "SSPanel3"
Width = 9000
Height = 1095
Align = 1

[[control]]
Class = "Frame"
Name = "Frame1"
Left = 120
Top = 120
Width = 4000
Height = 3000
Caption = "Dati"

[[control]]
Class = "TextBox"
Name = "txtNote"
Container = "Frame1"
Left = 120
Top = 240
Width = 2000
Height = 900
Text = "riga uno"
MultiLine = true
Locked = true
MaxLength = 40
Alignment = 2
BorderStyle = 0
BackColor = "&H00C0FFFF&"
ForeColor = "&H00FF0000&"
DataField = "Note"

[[control]]
Class = "Label"
Name = "Label1"
Left = 5820
Top = 120
Width = 1635
Height = 255
Caption = "Voce n° 1"
Alignment = 2
BackStyle = 0
WordWrap = true
Font = { Name = "DejaVu Sans", Size = 10, Bold = true }

[[control]]
Class = "ListBox"
Name = "List2"
Left = 120
Top = 3300
Width = 5535
Height = 615
Columns = 3
MultiSelect = 1
MousePointer = 99
ToolTipText = "Per tutte le voci non occorre selezionare..."

[[control]]
Class = "ComboBox"
Name = "Combo1"
Left = 4300
Top = 300
Width = 1500
Height = 315
Style = 2

[[control]]
Class = "CheckBox"
Name = "Check1"
Left = 4300
Top = 800
Width = 1500
Height = 300
Caption = "Attivo"
Value = 2

[[control]]
Class = "OptionButton"
Name = "Option1"
Container = "Frame1"
Left = 120
Top = 1300
Width = 1035
Height = 195
Caption = "crescente"
Value = true
Alignment = 1

[[control]]
Class = "DropDownList"
Name = "ComboBox1"
Left = 120
Top = 540
Width = 1095
Height = 315

[[control]]
Class = "ClickLabel"
Name = "OACLabel1"
Left = 5880
Top = 600
Width = 1530
Height = 195
Caption = "Stampa voci"
Alignment = 2
BackColor = 12632256
ForeColor = 16711680

[[control]]
Class = "CommandButton"
Name = "cmdOK"
Left = 4300
Top = 1300
Width = 1260
Height = 345
Caption = "&OK"
Default = true
Cancel = true

[[control]]
Class = "Line"
Name = "Line1"
Index = 1
X1 = 225
Y1 = 2430
X2 = 5450
Y2 = 2430
BorderColor = "&H00808080&"
BorderStyle = 6

[[control]]
Class = "Image"
Name = "Image1"
Left = 180
Top = 180
Width = 645
Height = 675
Stretch = true
Picture = { Png = "iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAIAAAD91JpzAAAAEElEQVR4nGP4z8AARAwQCgAf7gP9i18U1AAAAABJRU5ErkJggg==" }

[[control]]
Class = "DropDownList"
Name = "ComboBox2"
Left = 1320
Top = 540
Width = 1575
Height = 315
Style = 0
Text = "Cognome"

[[control]]
Class = "Check3D"
Name = "chkAttivo"
Container = "Frame1"
Left = 120
Top = 1600
Width = 1500
Height = 300
Caption = "&Attivo"
Value = 2
Alignment = 1
Enabled = false
ToolTipText = "Scheda attiva"
MousePointer = 1

[[control]]
Class = "Option3D"
Name = "optTutti"
Container = "Frame1"
Left = 120
Top = 2000
Width = 1500
Height = 300
Caption = "&Tutti"
Value = true
ForeColor = "&H00800000&"
Font = { Name = "DejaVu Sans", Size = 9, Italic = true }

[[control]]
Class = "MaskEdit"
Name = "mskTelefono"
Left = 4300
Top = 1800
Width = 2000
Height = 345
Mask = "(000) 0000000"
PromptChar = "#"
ClipText = true
Text = "06 12"
Locked = true
Alignment = 2
DataSource = "Data1"
DataField = "Telefono"

[[control]]
Class = "DateEdit"
Name = "dtNascita"
Left = 4300
Top = 2300
Width = 2000
Height = 345
Text = "5/3/1975"
Locked = true
BackColor = "&H00C0FFFF&"
TabIndex = 3
)";

// Every published, writable, stored property of plain type, as the file writes it.
QVariantMap plainProperties(Control* c) {
    // Keyed by property name, so two controls of the same class can be compared entry by entry
    // whatever order the properties are listed in.
    QVariantMap out;
    const QMetaObject* m = c->metaObject();
    for (const QString& name : publishedProperties(m)) {
        const QMetaProperty p = m->property(m->indexOfProperty(name.toLatin1().constData()));
        // Read-only and non-stored properties are left out because a round trip through the file
        // is not expected to carry them.
        if (!p.isWritable() || !p.isStored()) continue;
        const QVariant v = p.read(c);
        // Pictures are compared by their image rather than by the pointer, as each loaded form may
        // hold its own picture object. A control without a picture gets an invalid QVariant, which
        // equals the one the other form yields for the same property.
        if (v.metaType() == QMetaType::fromType<PicturePtr>()) {
            const PicturePtr pic = v.value<PicturePtr>();
            out.insert(name, pic ? QVariant(pic->image()) : QVariant());
        } else {
            out.insert(name, v);
        }
    }
    return out;
}

}  // namespace

// Loads kForm, shows the form, then checks each setting at the place where it takes effect: the
// inner Qt widget, the geometry, or the form's own default and cancel controls. Looked-up pointers
// are asserted before use, so a lost control ends the test instead of crashing it.
TEST_F(WidgetTest, FormFileLoadsEveryWidgetClassSetting) {
    // The text is decoded as UTF-8 because the caption of Label1 holds a degree sign, which a
    // Latin-1 reading would turn into two characters.
    std::unique_ptr<Form> f = loadFormFromText(QString::fromUtf8(kForm), "test.frm", QDir::tempPath());
    ASSERT_EQ(f->controls().Count(), 20);
    // The form binds to a data control it does not hold: opening it says so, once, and runs on.
    platform::testing::MessageBoxGuard boxes;
    // The guard has to exist before show(), since the box is raised while the form opens. Only
    // mskTelefono names a DataSource; txtNote has a DataField alone and adds no second box.
    f->show();
    ASSERT_EQ(boxes->shown.size(), 1);
    EXPECT_TRUE(boxes->shown[0].prompt.contains("Data1")) << boxes->shown[0].prompt.toStdString();

    auto* note = qobject_cast<TextBox*>(f->controls().find("txtNote"));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->parentWidget(), f->controls().find("Frame1"));
    // MultiLine = true puts the text in a QPlainTextEdit; the single-line text boxes in the later
    // tests use lineEdit() instead.
    ASSERT_NE(note->plainTextEdit(), nullptr);
    EXPECT_TRUE(note->plainTextEdit()->isReadOnly());
    EXPECT_EQ(note->Text(), "riga uno");
    // The colours reach the editor itself.
    EXPECT_EQ(note->plainTextEdit()->palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0xC0));
    // Colours in the file are written blue, green, red: &H00FF0000& is pure blue, and &H00C0FFFF&
    // gives red FF, green FF, blue C0.
    EXPECT_EQ(note->plainTextEdit()->viewport()->palette().color(QPalette::Text), QColor(0, 0, 0xFF));

    auto* label = qobject_cast<Label*>(f->controls().find("Label1"));
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->label()->font().bold());
    EXPECT_EQ(label->label()->font().pointSizeF(), 10.0);
    // BackStyle = 0 means a transparent label, so it must not fill its own background.
    EXPECT_FALSE(label->autoFillBackground());

    auto* list = qobject_cast<ListBox*>(f->controls().find("List2"));
    ASSERT_NE(list, nullptr);
    // MultiSelect = 1 becomes Qt's MultiSelection, and Columns = 3 makes the list wrap its items
    // into columns.
    EXPECT_EQ(list->list()->selectionMode(), QAbstractItemView::MultiSelection);
    EXPECT_TRUE(list->list()->isWrapping());

    auto* panel = qobject_cast<Panel3D*>(f->controls().find("SSPanel1"));
    ASSERT_NE(panel, nullptr);
    // Align = 2 docks the panel at the bottom and overrides the Top = 0 given in the file: 6000 -
    // 495 = 5505.
    EXPECT_EQ(panel->Top(), 6000 - 495);
    auto* panel2 = qobject_cast<Panel3D*>(f->controls().find("SSPanel2"));
    auto* panel3 = qobject_cast<Panel3D*>(f->controls().find("SSPanel3"));
    ASSERT_TRUE(panel2 && panel3);
    EXPECT_EQ(panel3->Top(), 0);   // the hidden panel above it takes no room
    // Showing the panel must lay the docked panels out again at once. Both are Align = 1 and stack
    // in file order, so the first takes 0 to 1095 and pushes the next down by its height.
    panel2->setVisible_(true);
    EXPECT_EQ(panel2->Top(), 0);
    EXPECT_EQ(panel3->Top(), 1095);

    // One button may hold both roles, as cmdOK sets Default and Cancel together.
    EXPECT_EQ(f->defaultControl(), f->controls().find("cmdOK"));
    EXPECT_EQ(f->cancelControl(), f->controls().find("cmdOK"));
    // Line1 carries Index = 1, so the lookup passes the index along with the name.
    auto* line = qobject_cast<Line*>(f->controls().find("Line1", 1));
    ASSERT_NE(line, nullptr);
    // In pixels the line runs from 225 / 15 = 15 to 5450 / 15 = 363 after rounding, both ends
    // included, hence a width of 349. Y is 2430 / 15 = 162, and a horizontal line is one pixel
    // high.
    EXPECT_EQ(line->geometry(), QRect(15, 162, 349, 1));
    auto* image = qobject_cast<Image*>(f->controls().find("Image1"));
    ASSERT_NE(image, nullptr);
    ASSERT_TRUE(image->Picture());
    // The picture keeps its own width of 2 pixels while the control keeps the size from the file:
    // 645 / 15 = 43 by 675 / 15 = 45.
    EXPECT_EQ(image->Picture()->pixelWidth(), 2);
    EXPECT_EQ(image->size(), QSize(43, 45));

    auto* fields = qobject_cast<DropDownList*>(f->controls().find("ComboBox2"));
    ASSERT_NE(fields, nullptr);
    // Style = 0 on this class gives an editable box, which is how it can show "Cognome" although
    // the file lists no items.
    EXPECT_TRUE(fields->combo()->isEditable());
    EXPECT_EQ(fields->Text(), "Cognome");
    auto* check = qobject_cast<Check3D*>(f->controls().find("chkAttivo"));
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->parentWidget(), f->controls().find("Frame1"));
    // Value = 2 is the third, grayed state, and Alignment = 1 puts the box to the right of the
    // caption.
    EXPECT_EQ(check->button()->state(), Check3D::Grayed);
    EXPECT_TRUE(check->button()->boxOnRight());
    EXPECT_FALSE(check->button()->isEnabled());
    auto* phone = qobject_cast<MaskEdit*>(f->controls().find("mskTelefono"));
    ASSERT_NE(phone, nullptr);
    // The blank in "06 12" ends the first group early: 0 and 6 fill two of its three places, the
    // third keeps the prompt character, and 1 and 2 start the second group. Text() returns the
    // mask's literals and prompts even with ClipText on.
    EXPECT_EQ(phone->Text(), "(06#) 12#####");
    EXPECT_TRUE(phone->lineEdit()->isReadOnly());
    auto* born = qobject_cast<DateEdit*>(f->controls().find("dtNascita"));
    ASSERT_NE(born, nullptr);
    // The date is read day first and shown padded to two digits, so "5/3/1975" is 5 March, not 3
    // May.
    EXPECT_EQ(born->Text(), "05/03/1975");
    EXPECT_EQ(born->Value(), QVariant(QDate(1975, 3, 5)));
    EXPECT_EQ(born->lineEdit()->palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0xC0));
}

// Loads the form, saves it and loads the result, then compares both forms control by control. A
// second pass changes values in code first, so that saving is shown to write the current state and
// not the text that was loaded.
TEST_F(WidgetTest, FormFileRoundTripKeepsEveryPlainProperty) {
    std::unique_ptr<Form> first = loadFormFromText(QString::fromUtf8(kForm), "test.frm", QDir::tempPath());
    const QString saved = saveFormToText(*first, QDir::tempPath());
    std::unique_ptr<Form> second = loadFormFromText(saved, "saved.frm", QDir::tempPath());
    // Asserted, not just expected, because the loop indexes both collections with the same i. It
    // also relies on saving to keep the controls in order.
    ASSERT_EQ(second->controls().Count(), first->controls().Count());
    for (int i = 0; i < first->controls().Count(); ++i) {
        Control* a = first->controls().Item(i);
        Control* b = second->controls().Item(i);
        SCOPED_TRACE(a->Name().toStdString());
        EXPECT_EQ(a->className(), b->className());
        EXPECT_EQ(a->geometry(), b->geometry());
        const QVariantMap pa = plainProperties(a), pb = plainProperties(b);
        // Walks the first form's properties only. One missing from the second reads as an invalid
        // QVariant, so a lost value shows up as a mismatch under its name.
        for (auto it = pa.begin(); it != pa.end(); ++it)
            EXPECT_EQ(it.value(), pb.value(it.key())) << it.key().toStdString();
    }
    // Values changed after loading survive too.
    auto* combo = qobject_cast<ComboBox*>(first->controls().find("Combo1"));
    // Combo1 is loaded with Style = 2; DropDownCombo is 0, the value checked after the reload. The
    // text "libero" is no list entry, since the file gives the combo no items, so it has to
    // survive as free text.
    combo->setStyle(ComboBox::DropDownCombo);
    combo->setText("libero");
    combo->setLocked(true);
    // An empty date must come back as a null Value(), not as some default day. Both this control
    // and the mask edit are Locked in the file, yet setting them from code still takes effect.
    qobject_cast<DateEdit*>(first->controls().find("dtNascita"))->setValue(QVariant());
    qobject_cast<MaskEdit*>(first->controls().find("mskTelefono"))->setText("");
    qobject_cast<DropDownList*>(first->controls().find("ComboBox2"))->setStyle(DropDownList::StyleDropDownList);
    std::unique_ptr<Form> third = loadFormFromText(saveFormToText(*first, QDir::tempPath()), "again.frm", QDir::tempPath());
    auto* combo3 = qobject_cast<ComboBox*>(third->controls().find("Combo1"));
    EXPECT_EQ(combo3->Style(), 0);
    EXPECT_EQ(combo3->Text(), "libero");
    EXPECT_TRUE(combo3->Locked());
    EXPECT_TRUE(qobject_cast<DateEdit*>(third->controls().find("dtNascita"))->Value().isNull());
    // With no text every place shows the prompt character, while the brackets and the blank of the
    // mask remain.
    EXPECT_EQ(qobject_cast<MaskEdit*>(third->controls().find("mskTelefono"))->Text(), "(###) #######");
    auto* fields3 = qobject_cast<DropDownList*>(third->controls().find("ComboBox2"));
    // The style changed from editable to list only, and the text must still be kept although no
    // item matches it.
    EXPECT_FALSE(fields3->combo()->isEditable());
    EXPECT_EQ(fields3->Text(), "Cognome");
}

// Creates each class by its registered name and checks that typeIs and className agree with that
// name. The list covers the same classes that kForm uses; a new widget class belongs in both.
TEST_F(WidgetTest, EveryClassIsRegisteredAndCreatable) {
    const char* names[] = {"TextBox", "Label", "ListBox", "ComboBox", "CheckBox", "OptionButton", "CommandButton",
                           "Frame", "Line", "Image", "Panel3D", "DropDownList", "ClickLabel",
                           "Check3D", "Option3D", "MaskEdit", "DateEdit"};
    for (const char* n : names) {
        SCOPED_TRACE(n);
        // The unique_ptr deletes the control before the form does. That is sound even if the form
        // is its parent, because a QObject removes itself from its parent when destroyed.
        std::unique_ptr<Control> c(ClassRegistry::instance().create(QString::fromLatin1(n), form.get()));
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(typeIs(c.get(), QString::fromLatin1(n)));
        EXPECT_EQ(c->className(), QString::fromLatin1(n));
    }
    // The drop-down list is not the combo box of the locking pass, nor are the 3D buttons the
    // container's, nor is one edit box the other.
    const std::pair<const char*, const char*> distinct[] = {
        {"DropDownList", "ComboBox"}, {"Check3D", "CheckBox"}, {"Option3D", "OptionButton"},
        {"MaskEdit", "TextBox"},      {"MaskEdit", "DateEdit"}, {"DateEdit", "MaskEdit"}};
    for (const auto& [cls, other] : distinct) {
        std::unique_ptr<Control> c(ClassRegistry::instance().create(QString::fromLatin1(cls), form.get()));
        EXPECT_FALSE(typeIs(c.get(), QString::fromLatin1(other))) << cls << " is no " << other;
    }
}

// Reaches properties and methods through their names at run time. The mixed spellings "TEXT",
// "locked" and "caption" are deliberate input: the lookup must ignore case.
TEST_F(WidgetTest, ByNameAccessReachesTheWidgets) {
    auto* t = place<TextBox>("Text1");
    setProperty(t, "TEXT", QStringLiteral("ciao"));
    setProperty(t, "locked", true);
    EXPECT_EQ(t->Text(), "ciao");
    EXPECT_TRUE(t->lineEdit()->isReadOnly());
    EXPECT_EQ(getProperty(t, "Text").toString(), "ciao");
    setProperty(t, "enabled", false);
    // Locked and Enabled are separate paths: the first makes the inner editor read-only, the
    // second disables it.
    EXPECT_FALSE(t->lineEdit()->isEnabled());

    auto* l = place<Label>("Label1");
    setProperty(l, "caption", QStringLiteral("Fine archivio"));
    EXPECT_EQ(l->label()->text(), "Fine archivio");

    auto* c = place<CommandButton>("cmd");
    int clicks = 0;
    QObject::connect(c, &CommandButton::Click, [&] { ++clicks; });
    // The count is read straight after the call, so the Click signal has to be delivered before
    // callMethod returns, and exactly once.
    callMethod(c, "Click");
    EXPECT_EQ(clicks, 1);
}

// Checks that font and pointer settings on the outer control arrive at the Qt widget the user
// actually sees and points at.
TEST_F(WidgetTest, FontAndCustomPointerReachTheInnerWidget) {
    auto* list = place<ListBox>("List1");
    QFont f(QStringLiteral("DejaVu Sans"), 12);
    f.setBold(true);
    list->setFont_(f);
    EXPECT_EQ(list->list()->font(), f);

    QPixmap hand(16, 16);
    hand.fill(Qt::black);
    // The hot spot (5, 0) serves as a marker by which the cursor is recognised below. The custom
    // cursor is set first and takes effect once PointerCustom selects it. It is looked for on the
    // viewport, the part of the list that lies under the mouse.
    list->setCustomPointer(QCursor(hand, 5, 0));
    list->setMousePointer(Control::PointerCustom);
    EXPECT_EQ(list->list()->viewport()->cursor().hotSpot(), QPoint(5, 0));
    list->setMousePointer(Control::PointerDefault);
    // Testing the attribute shows that the cursor was removed and the widget inherits again;
    // comparing shapes could not tell that from an arrow set explicitly.
    EXPECT_FALSE(list->list()->viewport()->testAttribute(Qt::WA_SetCursor));

    // A text box gets its text pointer back when the pointer is reset.
    auto* t = place<TextBox>("Text1");
    // Recorded before any change, because a line edit sets a cursor of its own. Merely unsetting
    // the cursor on reset would lose it, so the list's way of resetting does not suffice here.
    const Qt::CursorShape own = t->lineEdit()->cursor().shape();
    t->setMousePointer(Control::PointerHourglass);
    EXPECT_EQ(t->lineEdit()->cursor().shape(), Qt::WaitCursor);
    t->setMousePointer(Control::PointerDefault);
    EXPECT_EQ(t->lineEdit()->cursor().shape(), own);
}
