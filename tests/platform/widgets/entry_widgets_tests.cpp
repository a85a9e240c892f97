// The data-entry widgets: 3D check and option buttons, the masked edit and the date edit, by
// themselves and bound to a data control over a temporary database file.
#include "widget_test_support.h"

#include "common/sqlite_file.h"
#include "common/typing.h"
#include "platform/data/data_control.h"
#include "platform/host/error.h"
#include "platform/host/form_file.h"
#include "platform/host/test_services.h"
#include "platform/widgets/check_3d.h"
#include "platform/widgets/check_box.h"
#include "platform/widgets/click_label.h"
#include "platform/widgets/command_button.h"
#include "platform/widgets/date_edit.h"
#include "platform/widgets/frame.h"
#include "platform/widgets/list_box.h"
#include "platform/widgets/mask_edit.h"
#include "platform/widgets/text_box.h"

#include <QCalendarWidget>
#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>

using namespace platform;
using tavtest::typeOver;

namespace {

// Uses the default render flags, which include the background as well as the children, so the
// colour returned is the one the user sees at that point of the widget.
QColor pixel(QWidget* w, QPoint at) {
    QImage img(w->size(), QImage::Format_RGB32);
    w->render(&img);
    return img.pixelColor(at);
}

}  // namespace

TEST_F(WidgetTest, LockedEditBoxesRefuseChangesButLetTextBeSelectedAndCopied) {
    auto* mask = place<MaskEdit>("mskCap");
    mask->setMask("00000");
    mask->setText("20121");
    auto* date = place<DateEdit>("dtNascita");
    date->setText("31/01/2024");
    // Both boxes go through the same steps by way of their common base EditControl, since locking
    // has to work alike for a masked text and for a date.
    for (EditControl* box : {static_cast<EditControl*>(mask), static_cast<EditControl*>(date)}) {
        SCOPED_TRACE(box->Name().toStdString());
        QLineEdit* e = box->lineEdit();
        // displayText is compared because it is what the user sees, prompt characters included.
        const QString before = e->displayText();
        box->setLocked(true);
        // The spy is created after the lock is set, so it counts only what the keys below cause.
        QSignalSpy change(box, &EditControl::Change);
        e->setFocus();
        ASSERT_TRUE(e->hasFocus());
        // With the cursor at the end, Backspace has a character before it to delete; at the start
        // it would do nothing even in an unlocked box.
        e->end(false);
        QTest::keyClicks(e, "9");
        QTest::keyClick(e, Qt::Key_Backspace);
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        // The clipboard holds digits, which the mask would accept, so a paste that does nothing is
        // due to the lock. They also differ from both boxes' texts, so a cut that reached the
        // clipboard would show.
        QGuiApplication::clipboard()->setText("11111");
        QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(e, Qt::Key_X, Qt::ControlModifier);
        EXPECT_EQ(e->displayText(), before);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), "11111");   // the cut took nothing
        EXPECT_EQ(change.count(), 0);
        EXPECT_FALSE(box->DataChanged());
        // Selecting and copying still work.
        e->selectAll();
        QTest::keyClick(e, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), e->text());
        EXPECT_TRUE(e->hasSelectedText());

        // The counter-proof: the Backspace refused before now changes the text and sets
        // DataChanged.
        box->setLocked(false);
        e->end(false);
        QTest::keyClick(e, Qt::Key_Backspace);
        EXPECT_NE(e->displayText(), before);
        EXPECT_TRUE(box->DataChanged());
    }
    // A locked date box has no calendar either.
    date->setLocked(true);
    // Alt+Down is the key that opens the calendar of an unlocked date box, as the calendar test
    // shows.
    QTest::keyClick(date->lineEdit(), Qt::Key_Down, Qt::AltModifier);
    EXPECT_FALSE(date->isCalendarShown());
}

TEST_F(WidgetTest, DisabledWidgetsAreGreyed) {
    auto* mask = place<MaskEdit>("mskCap");
    mask->setMask("00000");
    auto* date = place<DateEdit>("dtNascita");
    auto* text = place<TextBox>("txtNome");
    text->setText("Rossi");
    // Edit boxes show the button face behind grey text.
    const std::pair<Control*, QLineEdit*> boxes[] = {{mask, mask->lineEdit()}, {date, date->lineEdit()}, {text, text->lineEdit()}};
    for (const auto& [box, editor] : boxes) {
        SCOPED_TRACE(box->Name().toStdString());
        box->move(0, 0, 2400, 345);
        // 2400 by 345 twips are 160 by 23 pixels, so the point read is (80, 11).
        const QPoint inside(box->width() / 2, box->height() / 2);   // past the short text, before the arrow
        EXPECT_EQ(pixel(box, inside), toQColor(SysColor::Window));
        box->setEnabled_(false);
        EXPECT_FALSE(editor->isEnabled());
        EXPECT_EQ(pixel(box, inside), toQColor(SysColor::ButtonFace));
        EXPECT_EQ(editor->palette().color(QPalette::Disabled, QPalette::Text), toQColor(SysColor::GrayText));
        // Enabling the box again must bring the window colour back, so the grey may not be written
        // over the normal colours.
        box->setEnabled_(true);
        EXPECT_EQ(pixel(box, inside), toQColor(SysColor::Window));
    }
    // The others grey their text whatever ForeColor says.
    auto* list = place<ListBox>("List1");
    auto* check = place<CheckBox>("Check1");
    auto* label = place<ClickLabel>("OACLabel1");
    // The palette role that holds the text colour depends on the inner widget: the list uses Text,
    // the check box and the label use WindowText.
    const std::pair<InnerControl*, QPalette::ColorRole> others[] = {
        {list, QPalette::Text}, {check, QPalette::WindowText}, {label, QPalette::WindowText}};
    for (const auto& [c, role] : others) {
        SCOPED_TRACE(c->Name().toStdString());
        // Blue is set before disabling. It must survive in the Active group while the Disabled
        // group turns grey, so that it returns when the control is enabled.
        c->setForeColor(rgb(0, 0, 255));
        c->setEnabled_(false);
        EXPECT_EQ(c->inner()->palette().color(QPalette::Disabled, role), toQColor(SysColor::GrayText));
        EXPECT_EQ(c->inner()->palette().color(QPalette::Active, role), QColor(0, 0, 255));
    }
}

// What a mask shows for a text written to it, and what it stores with and without literals.
TEST_F(WidgetTest, MaskEditKeepsEveryCharacterOnItsPosition) {
    // A case writes `text` under `mask` and lists three results: the display with prompts, the
    // value with literals and the value without. `clip` decides which of the two values is the
    // bound one.
    struct Case {
        const char* mask;
        bool clip;
        const char* text;
        const char* shown;
        const char* withLiterals;   // "" stands for NULL
        const char* withoutLiterals;
    };
    // Without literals, a gap inside the text is still kept as a space. In "(000) 0000000", "06
    // 12" fills 0 and 6, leaves the third place empty and puts 1 and 2 behind the bracket, so the
    // text read back lands on the same positions. Empty places at the end are dropped, as "201"
    // under five digits shows.
    const Case cases[] = {
        {"00000", false, "20121", "20121", "20121", "20121"},
        {"00000", false, "201", "201__", "201", "201"},
        {"00000", false, "2 1", "2_1__", "2 1", "2 1"},                        // a gap stays a gap
        {"(000) 0000000", false, "(06 ) 12", "(06_) 12_____", "(06 ) 12", "06 12"},
        {"(000) 0000000", true, "06 12", "(06_) 12_____", "(06 ) 12", "06 12"},
        {"(000) 0000000", true, "(06 ) 1234567", "(06_) 1234567", "(06 ) 1234567", "06 1234567"},   // the other form
        {"(000) 0000000", false, "", "(___) _______", "", ""},
        {">AA-000", true, "mi123", "MI-123", "MI-123", "MI123"},
        {"", false, "libero", "libero", "libero", "libero"},
    };
    auto* m = place<MaskEdit>("mskCampo");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mask) + " / " + c.text);
        // Emptied before the mask changes, because a new mask keeps what was entered and the
        // previous case would leak into this one.
        m->setText("");
        m->setMask(c.mask);
        m->setClipText(c.clip);
        m->setText(c.text);
        EXPECT_EQ(m->Text(), c.shown);
        EXPECT_EQ(m->valueText(false), c.withLiterals);
        EXPECT_EQ(m->valueText(true), c.withoutLiterals);
        const QVariant bound = m->boundValue();
        // ClipText picks the stored form. An expected empty text means a null variant, not an
        // empty string, so that an empty box is saved as NULL.
        const char* expected = c.clip ? c.withoutLiterals : c.withLiterals;
        if (*expected) EXPECT_EQ(bound, QVariant(QString::fromUtf8(expected)));
        else EXPECT_TRUE(bound.isNull());
        // Text set from code does not mark the box as changed by the user.
        EXPECT_FALSE(m->DataChanged());
    }
    // A new mask keeps what was entered; PromptChar changes only the look.
    m->setMask("00000");
    m->setText("201");
    // The three digits keep their places and the mask grows around them: "201__" becomes
    // "201__-____".
    m->setMask("00000-0000");
    EXPECT_EQ(m->Text(), "201__-____");
    m->setPromptChar(" ");
    EXPECT_EQ(m->Text(), "201  -    ");
    // Gaps before the hyphen stay as two spaces, while the four empty places after it are cut. The
    // prompt character, now a space itself, plays no part in the value.
    EXPECT_EQ(m->valueText(false), "201  -");
}

TEST_F(WidgetTest, MaskEditTypingFollowsTheMask) {
    auto* m = place<MaskEdit>("mskTelefono");
    m->setMask("(000) 0000000");
    QSignalSpy change(m, &EditControl::Change), edited(m, &Control::boundValueEdited);
    // Clicked at its end, an empty mask still takes typing from its first position.
    QTest::mouseClick(m->lineEdit(), Qt::LeftButton, {}, QPoint(m->lineEdit()->width() - 4, m->lineEdit()->height() / 2));
    ASSERT_TRUE(m->lineEdit()->hasFocus());
    // Five keys, four accepted: 0, 6 and 1 fill the brackets and 2 goes to the first place after
    // them, the literals being skipped. Each accepted key gives one Change and one edit, hence the
    // counts of 4; the x gives neither.
    QTest::keyClicks(m->lineEdit(), "06x12");   // the letter finds no place
    EXPECT_EQ(m->Text(), "(061) 2______");
    EXPECT_EQ(change.count(), 4);
    EXPECT_EQ(edited.count(), 4);
    EXPECT_TRUE(m->DataChanged());
    // Loading a null empties the box and clears DataChanged, which the typing had set.
    m->setBoundValue(QVariant());
    EXPECT_EQ(m->Text(), "(___) _______");
    EXPECT_FALSE(m->DataChanged());
}

TEST_F(WidgetTest, DateEditReadsTypedItalianDates) {
    // A refused text has a null `shown`, while the empty text is accepted and has "". The loop
    // tests the pointer, not the length, so the two must not be swapped.
    struct Case {
        const char* typed;
        const char* shown;   // after Enter; empty when refused
        QDate value;
    };
    // Day comes before month with a slash, dot or hyphen, or with eight digits and no separator; a
    // leading four-digit year is read as year, month, day. Two-digit years are completed, 24 to
    // 2024 and 75 to 1975. The refused ones are impossible days or months, a missing part and a
    // three-digit year.
    const Case cases[] = {
        {"15/03/2024", "15/03/2024", QDate(2024, 3, 15)},
        {"5/3/2024", "05/03/2024", QDate(2024, 3, 5)},
        {"05.03.24", "05/03/2024", QDate(2024, 3, 5)},
        {"5-3-75", "05/03/1975", QDate(1975, 3, 5)},
        {"05032024", "05/03/2024", QDate(2024, 3, 5)},
        {"2024-03-05", "05/03/2024", QDate(2024, 3, 5)},
        {"29/02/2024", "29/02/2024", QDate(2024, 2, 29)},
        {"", "", QDate()},
        {"31/02/2024", nullptr, {}},
        {"29/02/2023", nullptr, {}},
        {"00/01/2024", nullptr, {}},
        {"01/13/2024", nullptr, {}},
        {"12/2024", nullptr, {}},
        {"1/1/202", nullptr, {}},
    };
    auto* d = place<DateEdit>("dtNascita");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // A guard for each case starts with an empty list of messages, so one refused text must
        // give exactly one.
        platform::testing::MessageBoxGuard box;
        // Each case starts from the same valid date, which is the one that must come back after a
        // refusal.
        d->setValue(QDate(2024, 1, 31));
        typeOver(d->lineEdit(), c.typed);
        // The text stays as typed until Enter; reading and reformatting happen at the key below.
        EXPECT_EQ(d->Text(), c.typed);
        QTest::keyClick(d->lineEdit(), Qt::Key_Return);
        if (c.shown) {
            EXPECT_TRUE(box->shown.isEmpty());
            EXPECT_EQ(d->Text(), c.shown);
            EXPECT_EQ(d->Value(), c.value.isValid() ? QVariant(c.value) : QVariant());
        } else {
            // Asserted rather than expected, since the next line reads the first message.
            ASSERT_EQ(box->shown.size(), 1);
            EXPECT_EQ(box->shown[0].prompt, DateEdit::invalidDateMessage(c.typed));
            EXPECT_EQ(d->Text(), "31/01/2024");   // the old date comes back
            EXPECT_EQ(d->Value(), QVariant(QDate(2024, 1, 31)));
        }
    }
    // Letters never get into the box.
    typeOver(d->lineEdit(), "ieri");
    EXPECT_EQ(d->Text(), "");
}

TEST_F(WidgetTest, DateEditRefusesAnImpossibleDateWhenLeftAndKeepsEnterFromTheForm) {
    platform::testing::MessageBoxGuard box;
    auto* d = place<DateEdit>("dtNascita");
    auto* next = place<TextBox>("txtNote");
    auto* ok = place<CommandButton>("cmdOK");
    // The default button shows whether Enter got past the date box: its Click comes only when the
    // form receives the key.
    ok->setDefault(true);
    QSignalSpy pressed(ok, &CommandButton::Click);
    d->setText("31/01/2024");
    QSignalSpy change(d, &EditControl::Change);

    typeOver(d->lineEdit(), "31/02/2024");
    // While the typed text is not a possible date, Value keeps returning the last good one.
    EXPECT_EQ(d->Value(), QVariant(QDate(2024, 1, 31)));   // no date yet: the old one
    // Tab leaves the box, which triggers the check: one message, and the old date is restored.
    QTest::keyClick(d->lineEdit(), Qt::Key_Tab);
    ASSERT_EQ(box->shown.size(), 1);
    EXPECT_EQ(box->shown[0].prompt, QStringLiteral("'31/02/2024' is not a valid date.\n"
                                                   "Write the date as dd/mm/yyyy, for example 31/01/2024."));
    EXPECT_EQ(d->Text(), "31/01/2024");
    EXPECT_TRUE(next->lineEdit()->hasFocus());   // leaving is not stopped

    typeOver(d->lineEdit(), "31/02/2024");
    // Enter checks the date without leaving the box. The message count rises from 1 to 2 and the
    // key stops there, so the default button is not pressed.
    QTest::keyClick(d->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(box->shown.size(), 2);
    EXPECT_EQ(pressed.count(), 0);
    typeOver(d->lineEdit(), "28/02/2024");
    QTest::keyClick(d->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(box->shown.size(), 2);
    EXPECT_EQ(pressed.count(), 1);   // a good date goes on to the default button
    EXPECT_EQ(d->Value(), QVariant(QDate(2024, 2, 28)));
    EXPECT_GT(change.count(), 0);
}

TEST_F(WidgetTest, ClosingTheFormOverATypedDateAsksNothing) {
    platform::testing::MessageBoxGuard box;
    // Two ways to end: closing the form before destroying it, and destroying it while still open.
    // In both, the box has the focus and an impossible date in it, which would normally bring up
    // the message.
    for (bool close : {true, false}) {
        auto* d = place<DateEdit>("dtNascita");
        typeOver(d->lineEdit(), "31/02/2024");
        ASSERT_TRUE(d->lineEdit()->hasFocus());
        if (close) form->close();
        form.reset();   // the focus leaves the box while it is destroyed
        EXPECT_TRUE(box->shown.isEmpty());
        // Builds the form anew, since reset has destroyed it along with `d`; the next round places
        // its date box on the new one.
        SetUp();
    }
}

TEST_F(WidgetTest, DateEditCalendarPicksADate) {
    auto* d = place<DateEdit>("dtNascita");
    d->setText("31/01/2024");
    QSignalSpy edited(d, &Control::boundValueEdited);
    d->lineEdit()->setFocus();
    QTest::keyClick(d->lineEdit(), Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(d->isCalendarShown());
    QCalendarWidget* cal = d->calendar();
    // The calendar opens on the date in the box and starts its weeks on Monday.
    EXPECT_EQ(cal->selectedDate(), QDate(2024, 1, 31));
    EXPECT_EQ(cal->firstDayOfWeek(), Qt::Monday);
    // The keys must reach the part of the calendar that handles them, the child with the focus;
    // the calendar itself is the fallback when there is none.
    QWidget* grid = cal->focusWidget() ? cal->focusWidget() : cal;
    // One day right of 31 January is 1 February, so the pick also crosses into the next month.
    // Return takes the day and closes the calendar.
    QTest::keyClick(grid, Qt::Key_Right);
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_FALSE(d->isCalendarShown());
    EXPECT_EQ(d->Text(), "01/02/2024");
    EXPECT_EQ(d->Value(), QVariant(QDate(2024, 2, 1)));
    // The whole pick counts as a single edit, however many keys it took.
    EXPECT_EQ(edited.count(), 1);
    EXPECT_TRUE(d->DataChanged());
}

TEST_F(WidgetTest, Check3DValueClicksAndAccessKey) {
    auto* c = place<Check3D>("chkAttivo");
    c->move(0, 0, 1500, 300);
    c->setCaption("&Attivo");
    QSignalSpy click(c, &Check3D::Click), edited(c, &Control::boundValueEdited);
    // Set from code: a Click, but no edit. The four user actions below (two mouse clicks, Alt+A
    // and Space) add to both counters, which gives 5 clicks and 4 edits.
    c->setValue(Check3D::Grayed);
    EXPECT_EQ(click.count(), 1);
    EXPECT_EQ(c->button()->state(), Check3D::Grayed);
    QTest::mouseClick(c->button(), Qt::LeftButton, {}, c->button()->indicatorRect().center());
    EXPECT_EQ(c->Value(), Check3D::Checked);   // a click never greys
    QTest::mouseClick(c->button(), Qt::LeftButton, {}, QPoint(c->width() / 2, c->height() / 2));   // on the caption
    EXPECT_EQ(c->Value(), Check3D::Unchecked);
    // The key goes to the form, which has to find the control by the A marked in its caption. It
    // toggles the box and also gives it the focus, as Space needs next.
    QTest::keyClick(form.get(), Qt::Key_A, Qt::AltModifier);
    EXPECT_EQ(c->Value(), Check3D::Checked);
    EXPECT_TRUE(c->button()->hasFocus());
    QTest::keyClick(c->button(), Qt::Key_Space);
    EXPECT_EQ(c->Value(), Check3D::Unchecked);
    EXPECT_EQ(click.count(), 5);
    EXPECT_EQ(edited.count(), 4);

    // Neither the mouse nor the access key may reach a disabled control, so value and count stay
    // as they were.
    c->setEnabled_(false);
    QTest::mouseClick(c->button(), Qt::LeftButton, {}, c->button()->indicatorRect().center());
    QTest::keyClick(form.get(), Qt::Key_A, Qt::AltModifier);
    EXPECT_EQ(c->Value(), Check3D::Unchecked);
    EXPECT_EQ(click.count(), 5);
    c->setEnabled_(true);

    // Showing a record is no click; an integer field's 2 shows grayed.
    const std::pair<QVariant, int> shows[] = {{true, 1}, {0, 0}, {2, 2}, {QVariant(), 0}};
    for (const auto& [v, shown] : shows) {
        c->setBoundValue(v);
        EXPECT_EQ(c->Value(), shown);
    }
    EXPECT_EQ(click.count(), 5);
    EXPECT_FALSE(c->DataChanged());
}

TEST_F(WidgetTest, Option3DButtonsOfOneContainerExcludeEachOther) {
    auto* frame = place<Frame>("Frame1");
    frame->move(0, 0, 3000, 2000);
    auto* a = place<Option3D>("optCrescente", frame);
    auto* b = place<Option3D>("optDecrescente", frame);
    auto* elsewhere = place<Option3D>("optAltro");
    // The two buttons in the frame lie at 200 to 500 and 600 to 900 twips, and this one starts at
    // 3200, right of the frame's 3000, so none covers another.
    a->move(60, 200, 2000, 300);
    b->move(60, 600, 2000, 300);
    elsewhere->move(3200, 200, 2000, 300);
    a->setCaption("&crescente");
    b->setCaption("&decrescente");
    QSignalSpy clickA(a, &Option3D::Click), clickB(b, &Option3D::Click);
    QSignalSpy editedA(a, &Control::boundValueEdited);

    elsewhere->setValue(true);
    a->setValue(true);
    EXPECT_EQ(clickA.count(), 1);
    EXPECT_EQ(editedA.count(), 0);   // code's choice is no edit
    // One click on b changes two buttons. Both fields may need saving, so a reports an edit
    // although it raises no Click.
    QTest::mouseClick(b->button(), Qt::LeftButton, {}, b->button()->indicatorRect().center());
    EXPECT_TRUE(b->Value());
    EXPECT_FALSE(a->Value());
    EXPECT_EQ(a->button()->state(), 0);
    EXPECT_TRUE(elsewhere->Value());   // another container is another group
    EXPECT_EQ(clickB.count(), 1);
    EXPECT_EQ(clickA.count(), 1);      // being cleared is no click...
    EXPECT_EQ(editedA.count(), 1);     // ...but a bound one has changed
    // The access key of a button that is off selects it, clears the other one and moves the focus,
    // just as the mouse does.
    QTest::keyClick(form.get(), Qt::Key_C, Qt::AltModifier);
    EXPECT_TRUE(a->Value());
    EXPECT_FALSE(b->Value());
    EXPECT_TRUE(a->button()->hasFocus());
    EXPECT_EQ(clickA.count(), 2);

    // Showing a record sets only the button shown.
    b->setBoundValue(1);
    EXPECT_TRUE(a->Value());
    EXPECT_TRUE(b->Value());
    EXPECT_FALSE(b->DataChanged());
}

// ---------------------------------------------------------------------------------------------
// Bound to a data control over a real file.

namespace {

// Runs the same widgets on a form loaded from text and bound to a temporary SQLite file. The tests
// move with go(), type or click, save through the data control and then read the file with
// stored(), so they check what was written and not just what is shown.
class BoundEntryTest : public WidgetTest {
protected:
    void SetUp() override {
        // The base setup runs first, and the data classes are registered before the form text is
        // loaded, since that text names its controls by class.
        WidgetTest::SetUp();
        registerDataClasses();
        ASSERT_TRUE(dir.isValid());
        db = dir.filePath("schede.sqlite");
        // Three records for three situations: 1 is complete, 2 is NULL in every field but its ID,
        // and 3 holds partly filled texts, a birth date that is no date, and the 2 that shows as
        // grayed.
        tavtest::execSql(db, R"sql(
            CREATE TABLE Schede (ID INTEGER PRIMARY KEY, Cap TEXT, Telefono TEXT, Cellulare TEXT, Nascita TEXT,
                                 Attivo INTEGER, Interno INTEGER);
            INSERT INTO Schede VALUES (1, '20121', '(02 ) 1234567', '3331234567', '1975-03-05', 1, 1),
                                      (2, NULL, NULL, NULL, NULL, NULL, NULL),
                                      (3, '201', '(06 ) 12', '33 12', 'ieri', 2, 0);
        )sql");
        // mskTelefono stores its literals and mskCellulare, with ClipText, does not, so both
        // stored forms are covered. The database name is relative and matches the file just made
        // in `dir`.
        const char* text = R"(
[form]
Name = "frmSchede"

[[control]]
Class = "Data"
Name = "Data1"
DatabaseName = "schede.sqlite"
RecordSource = "Schede"

[[control]]
Class = "MaskEdit"
Name = "mskCap"
Mask = "00000"
DataSource = "Data1"
DataField = "Cap"

[[control]]
Class = "MaskEdit"
Name = "mskTelefono"
Mask = "(000) 0000000"
DataSource = "Data1"
DataField = "Telefono"

[[control]]
Class = "MaskEdit"
Name = "mskCellulare"
Mask = "000 0000000"
ClipText = true
DataSource = "Data1"
DataField = "Cellulare"

[[control]]
Class = "DateEdit"
Name = "dtNascita"
DataSource = "Data1"
DataField = "Nascita"

[[control]]
Class = "Check3D"
Name = "chkAttivo"
Caption = "&Attivo"
DataSource = "Data1"
DataField = "Attivo"

[[control]]
Class = "Option3D"
Name = "optInterno"
Caption = "&Interno"
DataSource = "Data1"
DataField = "Interno"
)";
        // The temporary directory is passed along as the place of the form, where the relative
        // database name has to be found.
        bound = loadFormFromText(QString::fromUtf8(text), "schede.frm", dir.path());
        bound->show();
        // Focus and key tests need a window that is really on screen, so the setup waits for it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(bound.get()));
        data = qobject_cast<Data*>(bound->controls().find("Data1"));
        cap = qobject_cast<MaskEdit*>(bound->controls().find("mskCap"));
        tel = qobject_cast<MaskEdit*>(bound->controls().find("mskTelefono"));
        cell = qobject_cast<MaskEdit*>(bound->controls().find("mskCellulare"));
        date = qobject_cast<DateEdit*>(bound->controls().find("dtNascita"));
        check = qobject_cast<Check3D*>(bound->controls().find("chkAttivo"));
        option = qobject_cast<Option3D*>(bound->controls().find("optInterno"));
        // qobject_cast gives null for a missing control as well as for one of another class. A
        // fatal failure in SetUp keeps the test body from running with null pointers.
        ASSERT_TRUE(data && cap && tel && cell && date && check && option);
        ASSERT_NE(data->recordset(), nullptr);
    }
    // Asks the database file by its own query, past the recordset and the widgets. A NULL field
    // comes back as the text "NULL", which the tests compare with.
    QString stored(const char* column, int id) const {
        return tavtest::queryText(db, QStringLiteral("SELECT %1 FROM Schede WHERE ID = %2").arg(column).arg(id).toUtf8().constData());
    }
    // Positions count from 0 and the IDs from 1 without gaps, so ID 3 is position 2. Records added
    // to the table must keep this order.
    void go(int id) { data->recordset()->setAbsolutePosition(id - 1); }
    // Declared before `bound`, so it is destroyed after it: the form lets go of the database
    // before the directory is removed.
    QTemporaryDir dir;
    QString db;
    std::unique_ptr<Form> bound;
    // These point to controls found in `bound` and are not deleted here; they are valid as long as
    // that form lives.
    Data* data = nullptr;
    MaskEdit *cap = nullptr, *tel = nullptr, *cell = nullptr;
    DateEdit* date = nullptr;
    Check3D* check = nullptr;
    Option3D* option = nullptr;
};

}  // namespace

TEST_F(BoundEntryTest, ShowsWhatTheFileHolds) {
    struct Case {
        int id;
        const char *cap, *tel, *cell, *date;
        int check;
        bool option;
    };
    // The literals a value lacks are put back for display: '33 12' under "000 0000000" shows as
    // "33_ 12_____". A NULL shows the bare mask, an empty date or an unchecked button.
    const Case cases[] = {
        {1, "20121", "(02_) 1234567", "333 1234567", "05/03/1975", 1, true},
        {2, "_____", "(___) _______", "___ _______", "", 0, false},
        {3, "201__", "(06_) 12_____", "33_ 12_____", "ieri", 2, false},   // a field that is no date shows as it is
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        go(c.id);
        EXPECT_EQ(cap->Text(), c.cap);
        EXPECT_EQ(tel->Text(), c.tel);
        EXPECT_EQ(cell->Text(), c.cell);
        EXPECT_EQ(date->Text(), c.date);
        EXPECT_EQ(check->Value(), c.check);
        EXPECT_EQ(option->Value(), c.option);
    }
    go(1);
    // The file holds ISO text, but Value hands out a real date; a NULL field gives a null variant.
    EXPECT_EQ(date->Value(), QVariant(QDate(1975, 3, 5)));
    go(2);
    EXPECT_TRUE(date->Value().isNull());
}

TEST_F(BoundEntryTest, SavesTypedTextsWithOrWithoutLiteralsAndEmptyAsNull) {
    struct Case {
        MaskEdit* box;
        const char* typed;
        const char* column;
        const char* saved;
    };
    // A partly filled text is saved as far as it goes. A single 0 in the telephone mask becomes
    // "(0  )", with two spaces for the empty places, so that it can be read back to the same
    // positions.
    const Case cases[] = {
        {cap, "20", "Cap", "20"},                          // partly filled
        {tel, "0", "Telefono", "(0  )"},                   // with its literals
        {cell, "3471", "Cellulare", "3471"},               // without them
        {cap, "", "Cap", "NULL"},                          // nothing filled
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column + std::string(" ") + c.typed);
        // Every case edits record 1, so the last one empties the "20" saved by the first.
        go(1);
        typeOver(c.box->lineEdit(), c.typed);
        data->SaveBoundRecord();
        EXPECT_EQ(stored(c.column, 1), c.saved);
        EXPECT_EQ(stored("Nascita", 1), "1975-03-05");   // the untouched date is written as it was
        // Leaving the record and coming back reloads the box from its field, which proves that the
        // saved form can be read again.
        go(2);
        go(1);
        // An expected "NULL" is recognised by its first letter, as no other expected text begins
        // with N; the box must then give an empty value.
        EXPECT_EQ(c.box->valueText(c.box->ClipText()), *c.saved == 'N' ? "" : c.saved);
    }
}

TEST_F(BoundEntryTest, CheckAndOptionSaveWhatTheUserClicked) {
    // Both fields of this record are NULL, so the two controls start unchecked and one action each
    // takes them to 1.
    go(2);
    QTest::mouseClick(check->button(), Qt::LeftButton, {}, check->button()->indicatorRect().center());
    QTest::keyClick(bound.get(), Qt::Key_I, Qt::AltModifier);
    data->SaveBoundRecord();
    EXPECT_EQ(stored("Attivo", 2), "1");
    EXPECT_EQ(stored("Interno", 2), "1");
    go(3);   // grayed until the user clicks
    // From grayed, a click goes to checked, so the stored 2 becomes 1, while the untouched option
    // must still be saved as 0.
    QTest::mouseClick(check->button(), Qt::LeftButton, {}, check->button()->indicatorRect().center());
    data->SaveBoundRecord();
    EXPECT_EQ(stored("Attivo", 3), "1");
    EXPECT_EQ(stored("Interno", 3), "0");   // untouched
}

TEST_F(BoundEntryTest, DateStoresIsoTextAndRefusesToSaveAnImpossibleOne) {
    platform::testing::MessageBoxGuard box;
    go(2);
    typeOver(date->lineEdit(), "31/1/2024");
    data->SaveBoundRecord();   // typed but not yet left: the typed date is saved
    EXPECT_EQ(stored("Nascita", 2), "2024-01-31");

    typeOver(date->lineEdit(), "31/02/2024");
    // Saving reports an impossible date as an Error with a number and a description, not as a
    // message box; the failure line is reached only if nothing was thrown.
    try {
        data->SaveBoundRecord();
        ADD_FAILURE() << "an impossible date was saved";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), 380);
        EXPECT_EQ(e.description(), DateEdit::invalidDateMessage("31/02/2024"));
    }
    // The refused save leaves the file with the date saved before.
    EXPECT_EQ(stored("Nascita", 2), "2024-01-31");
    EXPECT_EQ(date->Text(), "31/02/2024");   // the typing is still there to be corrected
    // Drops the refused change in the recordset before the next text is typed and saved.
    data->recordset()->CancelUpdate();

    typeOver(date->lineEdit(), "");
    data->SaveBoundRecord();
    EXPECT_EQ(stored("Nascita", 2), "NULL");

    // A field that is no date is saved back as it was, and replaced once the user types a date.
    go(3);
    // Another field is changed so that there is something to save while the date box still holds
    // its unreadable text.
    typeOver(cap->lineEdit(), "20100");
    data->SaveBoundRecord();
    EXPECT_EQ(stored("Nascita", 3), "ieri");
    EXPECT_EQ(stored("Cap", 3), "20100");
    // Such a text can be taken apart, but nothing but digits and separators gets in.
    date->lineEdit()->setFocus();
    // From the end, Backspace takes the last letter: "ieri" becomes "ier". Deleting is allowed
    // even though the rest is still no date, otherwise the user could not get rid of it.
    date->lineEdit()->end(false);
    QTest::keyClicks(date->lineEdit(), "x");
    EXPECT_EQ(date->Text(), "ieri");
    QTest::keyClick(date->lineEdit(), Qt::Key_Backspace);
    EXPECT_EQ(date->Text(), "ier");
    typeOver(date->lineEdit(), "01/01/2000");
    data->SaveBoundRecord();
    EXPECT_EQ(stored("Nascita", 3), "2000-01-01");
    // Covers the whole test: none of the saves above, not even the refused one, opened a message
    // box.
    EXPECT_TRUE(box->shown.isEmpty());
}

TEST_F(BoundEntryTest, AnArrowWithAnImpossibleDateTypedStaysAndSaysWhy) {
    platform::testing::MessageBoxGuard box;
    go(1);
    typeOver(date->lineEdit(), "31/02/2024");   // the arrows take no focus: the box is not left
    // Moving saves the record first. The save is refused, so the move is given up: the position
    // stays 0, the typing stays in the box and the file keeps its old date.
    data->arrow(Data::Next)->click();
    ASSERT_EQ(box->shown.size(), 1);
    EXPECT_EQ(box->shown[0].prompt, DateEdit::invalidDateMessage("31/02/2024"));
    EXPECT_EQ(data->recordset()->AbsolutePosition(), 0);
    EXPECT_EQ(date->Text(), "31/02/2024");
    EXPECT_EQ(stored("Nascita", 1), "1975-03-05");
    typeOver(date->lineEdit(), "28/02/2024");
    // With a possible date the same arrow saves record 1 and then moves to position 1, with no
    // explicit save call.
    data->arrow(Data::Next)->click();
    EXPECT_EQ(data->recordset()->AbsolutePosition(), 1);
    EXPECT_EQ(stored("Nascita", 1), "2024-02-28");
}
