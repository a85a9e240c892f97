// List box, drop-down list and combo box: entries, selection, errors and their events.
#include "widget_test_support.h"

#include "common/errors.h"
#include "platform/host/dispatch.h"
#include "platform/host/error.h"
#include "platform/widgets/combo_box.h"
#include "platform/widgets/drop_down_list.h"
#include "platform/widgets/list_box.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QSignalSpy>

using namespace platform;
using tavtest::errorOf;

namespace {

// The point is in viewport coordinates, so clicks aimed with it go to viewport(), not to the list
// view itself. The row has to be scrolled into view, or the point falls outside the viewport.
QPoint centreOf(QListView* l, int row) { return l->visualRect(l->model()->index(row, 0)).center(); }

}  // namespace

TEST_F(WidgetTest, ListBoxAddItemAtIndexAndRemove) {
    auto* lb = place<ListBox>("List1");
    lb->AddItem("b");
    lb->AddItem("d");
    // "b" and "d" are appended. "a" at 0 then gives a, b, d, and "c" at 2 takes the place of "d",
    // giving a, b, c, d. An index names the position the new entry will have.
    lb->AddItem("a", 0);
    lb->AddItem("c", 2);
    lb->AddItem("e", 4);   // at ListCount: appends
    ASSERT_EQ(lb->ListCount(), 5);
    QStringList all;
    for (int i = 0; i < lb->ListCount(); ++i) all << lb->List(i);
    EXPECT_EQ(all, QStringList({"a", "b", "c", "d", "e"}));
    lb->setListIndex(3);
    lb->AddItem("first", 0);   // the current entry moves down with its text
    EXPECT_EQ(lb->ListIndex(), 4);
    EXPECT_EQ(lb->Text(), "d");
    // The list is first, a, b, c, d, e with "d" current at 4. Removing "a" above it pulls the
    // current entry up to 3, so the index keeps following the same text.
    lb->RemoveItem(1);
    EXPECT_EQ(lb->ListIndex(), 3);
    lb->RemoveItem(3);         // removing the current entry leaves none current
    EXPECT_EQ(lb->ListIndex(), -1);
    EXPECT_EQ(lb->SelCount(), 0);
    // After "d" was removed the list is first, b, c, e. Putting "d" back at 3 and dropping "first"
    // leaves b, c, d, e, so the setList below replaces "b" and must keep the count at 4.
    lb->AddItem("d", 3);
    lb->RemoveItem(0);
    lb->setList(0, "B");
    EXPECT_EQ(lb->List(0), "B");
    EXPECT_EQ(lb->ListCount(), 4);
    lb->Clear();
    EXPECT_EQ(lb->ListCount(), 0);
    EXPECT_EQ(lb->ListIndex(), -1);
}

TEST_F(WidgetTest, ListBoxIndexErrors) {
    auto* lb = place<ListBox>("List1");
    lb->AddItem("x");
    lb->AddItem("y");
    struct Case {
        const char* what;
        std::function<void()> call;
        int error;
    };
    // With two entries the valid positions are 0 and 1. AddItem also accepts 2, which appends, so
    // its first bad index is 3, and it reports an invalid call instead of a bad array index.
    // ListIndex also accepts -1 for no current entry, so -2 is its first bad value below, and it
    // answers 380.
    const Case cases[] = {
        {"List(2)", [&] { lb->List(2); }, ErrInvalidArrayIndex},
        {"List(-1)", [&] { lb->List(-1); }, ErrInvalidArrayIndex},
        {"setList(2)", [&] { lb->setList(2, "z"); }, ErrInvalidArrayIndex},
        {"Selected(2)", [&] { lb->Selected(2); }, ErrInvalidArrayIndex},
        {"setSelected(-1)", [&] { lb->setSelected(-1, true); }, ErrInvalidArrayIndex},
        {"RemoveItem(2)", [&] { lb->RemoveItem(2); }, ErrInvalidArrayIndex},
        {"ItemData(5)", [&] { lb->ItemData(5); }, ErrInvalidArrayIndex},
        {"AddItem at 3", [&] { lb->AddItem("z", 3); }, ErrInvalidCall},
        {"ListIndex = 2", [&] { lb->setListIndex(2); }, 380},
        {"ListIndex = -2", [&] { lb->setListIndex(-2); }, 380},
    };
    // The cases share one list, so each failing call must leave it as it was for the next one. The
    // count checked after the loop would show an entry that was added or removed before the error
    // was raised.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(errorOf(c.call), c.error);
    }
    EXPECT_EQ(standardDescription(ErrInvalidArrayIndex), "Invalid property array index");
    EXPECT_EQ(lb->ListCount(), 2);   // nothing failed half-way
}

TEST_F(WidgetTest, ListBoxListIndexAndClick) {
    auto* lb = place<ListBox>("List1");
    lb->move(0, 0, 2000, 1500);
    for (const char* s : {"n° 1", "n° 2", "n° 3"}) lb->AddItem(s);
    QSignalSpy click(lb, &ListBox::Click);
    EXPECT_EQ(lb->ListIndex(), -1);
    EXPECT_EQ(lb->Text(), "");
    EXPECT_EQ(click.count(), 0);   // filling the list is no click

    // Making an entry current from code raises Click just as the mouse does.
    lb->setListIndex(1);
    EXPECT_EQ(click.count(), 1);
    EXPECT_EQ(lb->Text(), "n° 2");
    EXPECT_TRUE(lb->Selected(1));

    QTest::mouseClick(lb->list()->viewport(), Qt::LeftButton, {}, centreOf(lb->list(), 2));
    EXPECT_EQ(lb->ListIndex(), 2);
    EXPECT_EQ(click.count(), 2);   // one Click per click
    // The current entry does not change here, so Click cannot depend on a change of the current
    // index alone.
    QTest::mouseClick(lb->list()->viewport(), Qt::LeftButton, {}, centreOf(lb->list(), 2));
    EXPECT_EQ(click.count(), 3);   // clicking the current entry again still clicks

    // Leaving no entry current is not a choice, and neither is Clear: the count is still 3 at the
    // end.
    lb->setListIndex(-1);
    EXPECT_EQ(lb->ListIndex(), -1);
    EXPECT_EQ(lb->SelCount(), 0);
    EXPECT_EQ(lb->Text(), "");
    lb->Clear();
    EXPECT_EQ(click.count(), 3);
}

TEST_F(WidgetTest, ListBoxSimpleMultiSelectTogglesOnClick) {
    auto* lb = place<ListBox>("List2");
    lb->move(0, 0, 3000, 1500);
    lb->setMultiSelect(ListBox::MultiSelectSimple);
    for (const char* s : {"Nome", "Cognome", "Citta", "Telefono"}) lb->AddItem(s);
    EXPECT_EQ(lb->SelCount(), 0);

    // A plain click adds an entry to the selection without dropping the others, with no modifier
    // key held. Rows 3 and 1 are clicked out of order to show that both stay selected.
    QTest::mouseClick(lb->list()->viewport(), Qt::LeftButton, {}, centreOf(lb->list(), 3));
    QTest::mouseClick(lb->list()->viewport(), Qt::LeftButton, {}, centreOf(lb->list(), 1));
    EXPECT_EQ(lb->SelCount(), 2);
    EXPECT_TRUE(lb->Selected(1));
    EXPECT_TRUE(lb->Selected(3));
    EXPECT_FALSE(lb->Selected(0));

    QTest::mouseClick(lb->list()->viewport(), Qt::LeftButton, {}, centreOf(lb->list(), 3));   // toggles off
    EXPECT_EQ(lb->SelCount(), 1);
    EXPECT_FALSE(lb->Selected(3));

    // Code sets the state of one entry at a time. Starting from entry 1 alone, selecting 0 and
    // deselecting 1 leaves only entry 0, so the count is still 1.
    lb->setSelected(0, true);
    lb->setSelected(1, false);
    EXPECT_EQ(lb->SelCount(), 1);
    EXPECT_TRUE(lb->Selected(0));

    // Filling again leaves nothing selected.
    lb->Clear();
    lb->AddItem("Nome");
    EXPECT_EQ(lb->SelCount(), 0);
    EXPECT_FALSE(lb->Selected(0));
}

TEST_F(WidgetTest, ListBoxColumnsFlowSideBySide) {
    auto* lb = place<ListBox>("List1");
    lb->move(0, 0, 2715, 1500);   // room for a few rows above the scroll bar
    lb->setColumns(5);
    for (int i = 1; i <= 30; ++i) lb->AddItem(QStringLiteral("n° %1").arg(i));
    QListView* l = lb->list();
    // The rectangles are read from the view on each call, so they give the real layout and not one
    // computed from the column count.
    const auto rectOf = [l](int row) { return l->visualRect(l->model()->index(row, 0)); };
    const QRect first = rectOf(0);
    const QRect second = rectOf(1);
    EXPECT_EQ(second.left(), first.left());   // down the first column
    EXPECT_GT(second.top(), first.top());
    // The entry that starts the next column sits to the right, at the top.
    int next = 1;
    while (next < 30 && rectOf(next).left() == first.left()) ++next;
    // Here next is also the number of rows in a column: if four fit, rows 0 to 3 share a left edge
    // and next is 4. Reaching 30 would mean that one column held everything, and rectOf(30) would
    // ask for a row that does not exist.
    ASSERT_LT(next, 30);
    const QRect nextRect = rectOf(next);
    EXPECT_EQ(nextRect.top(), first.top());
    // Each column takes a fifth of the viewport's width, with two pixels allowed for rounding.
    EXPECT_NEAR(nextRect.left() - first.left(), l->viewport()->width() / 5, 2);
    EXPECT_EQ(l->flow(), QListView::TopToBottom);
}

TEST_F(WidgetTest, DropDownListClickByCodeAndByUser) {
    auto* dd = place<DropDownList>("ComboBox1");
    dd->move(0, 0, 1095, 315);
    // The spies are connected before the list is filled, so a signal raised by AddItem would be
    // counted.
    QSignalSpy click(dd, &DropDownList::Click);
    QSignalSpy change(dd, &DropDownList::Change);
    for (const char* s : {"Cerca", "Ordina", "Stampa"}) dd->AddItem(s);
    EXPECT_EQ(dd->ListIndex(), -1);   // filling makes no entry current
    EXPECT_EQ(dd->Text(), "");
    EXPECT_EQ(click.count(), 0);

    // Writing a text that equals an entry makes that entry current, so one assignment raises both
    // Change and Click.
    dd->setText("Stampa");
    EXPECT_EQ(dd->ListIndex(), 2);
    EXPECT_EQ(click.count(), 1);
    EXPECT_EQ(change.count(), 1);

    dd->setListIndex(0);
    EXPECT_EQ(dd->Text(), "Cerca");
    EXPECT_EQ(click.count(), 2);

    // The user picks "Ordina" with the keyboard.
    dd->combo()->setFocus();
    // Down moves from entry 0 to entry 1 without opening the list. A choice by the user raises the
    // same pair of signals as one by code, which brings both counts to 3.
    QTest::keyClick(dd->combo(), Qt::Key_Down);
    EXPECT_EQ(dd->Text(), "Ordina");
    EXPECT_EQ(click.count(), 3);
    EXPECT_EQ(change.count(), 3);

    // Clear empties list and text; no entry becomes current, so no Click.
    dd->Clear();
    EXPECT_EQ(dd->ListCount(), 0);
    EXPECT_EQ(dd->Text(), "");
    EXPECT_EQ(dd->ListIndex(), -1);
    EXPECT_EQ(click.count(), 3);
    EXPECT_EQ(change.count(), 4);

    // After a refill, the same entry becomes current again and clicks again.
    for (const char* s : {"Cerca", "Ordina", "Stampa"}) dd->AddItem(s);
    dd->setText("Cerca");
    EXPECT_EQ(click.count(), 4);
}

TEST_F(WidgetTest, EditableDropDownListTakesTypingAsItIs) {
    auto* dd = place<DropDownList>("ComboBox2");
    dd->move(0, 0, 1575, 315);
    // The style is set before the keys are sent, because only an editable combo has a line edit to
    // type into.
    dd->setStyle(DropDownList::StyleDropDownCombo);
    for (const char* s : {"Nome", "Cognome", "Citt\u00E0"}) dd->AddItem(QString::fromUtf8(s));
    QSignalSpy click(dd, &DropDownList::Click);
    QSignalSpy change(dd, &DropDownList::Change);
    dd->combo()->setFocus();

    // Typed text is never completed, and even equal to an entry (but for case) and confirmed
    // with Enter it makes no entry current.
    QTest::keyClicks(dd->combo(), "cog");
    EXPECT_EQ(dd->Text(), "cog");
    QTest::keyClicks(dd->combo(), "nome");
    QTest::keyClick(dd->combo(), Qt::Key_Return);
    EXPECT_EQ(dd->Text(), "cognome");
    EXPECT_EQ(dd->ListIndex(), -1);
    EXPECT_EQ(click.count(), 0);
    // "cog" gives three changes and "nome" four. Enter adds none, since it leaves the text as it
    // is.
    EXPECT_EQ(change.count(), 7);   // one for every letter

    dd->setText("Cognome");   // code writing an entry makes it current
    EXPECT_EQ(dd->ListIndex(), 1);
    EXPECT_EQ(click.count(), 1);
    QTest::keyClick(dd->combo(), Qt::Key_Down);   // the user picks the next one
    EXPECT_EQ(dd->Text(), QString::fromUtf8("Citt\u00E0"));
    EXPECT_EQ(click.count(), 2);
    // The cursor goes to the end with nothing selected, so Backspace removes just the last letter.
    // With the whole text selected it would empty the box instead.
    dd->combo()->lineEdit()->end(false);
    QTest::keyClick(dd->combo(), Qt::Key_Backspace);
    EXPECT_EQ(dd->Text(), "Citt");
    EXPECT_EQ(dd->ListIndex(), -1);   // an edited text is no entry

    // The count is taken here so that the check covers Clear alone: it must raise exactly one
    // Change, however many the steps above raised.
    const int changes = change.count();
    dd->Clear();
    EXPECT_EQ(dd->ListCount(), 0);
    EXPECT_EQ(dd->Text(), "");
    EXPECT_EQ(change.count(), changes + 1);
    EXPECT_EQ(click.count(), 2);
    dd->AddItem("Nome");
    dd->setText("Nome");
    EXPECT_EQ(click.count(), 3);

    // Back to a plain list, the text stays.
    dd->setStyle(DropDownList::StyleDropDownList);
    EXPECT_FALSE(dd->combo()->isEditable());
    EXPECT_EQ(dd->Text(), "Nome");
    EXPECT_EQ(dd->ListIndex(), 0);
}

TEST_F(WidgetTest, DropDownListEmptiedByCodeMakesNoEntryCurrent) {
    for (int style : {DropDownList::StyleDropDownList, DropDownList::StyleDropDownCombo}) {
        SCOPED_TRACE(style);
        auto* dd = place<DropDownList>(style ? "ComboBox1" : "ComboBox2");
        dd->setStyle(style);
        for (const char* s : {"Cerca", "Ordina"}) dd->AddItem(s);
        QSignalSpy click(dd, &DropDownList::Click);
        // These are the two ways for code to empty the box: by index and by text. Both must end in
        // the same state, with no text and no current entry.
        const std::function<void()> empty[] = {[&] { dd->setListIndex(-1); }, [&] { dd->setText(""); }};
        for (const auto& f : empty) {
            // Starting each round from a text that is not an entry gives the call something to
            // erase. The text is accepted in both styles, also where the user could not type it.
            dd->setText("libero");   // no entry
            f();
            EXPECT_EQ(dd->Text(), "");
            EXPECT_EQ(dd->ListIndex(), -1);
        }
        dd->setText("libero");
        // The sum of the two styles less the current one is the other one, so each pass switches
        // to the opposite style. A free text has to survive the switch in both directions.
        dd->setStyle(DropDownList::StyleDropDownList + DropDownList::StyleDropDownCombo - style);
        EXPECT_EQ(dd->Text(), "libero");
        EXPECT_EQ(dd->ListIndex(), -1);
        // The spy has been listening since before the first text was written, so none of the steps
        // in this pass may raise Click.
        EXPECT_EQ(click.count(), 0);
    }
}

TEST_F(WidgetTest, ComboBoxStylesLockingAndBinding) {
    auto* cb = place<ComboBox>("Combo1");
    cb->move(0, 0, 1500, 315);
    for (const char* s : {"Roma", "Milano"}) cb->AddItem(s);
    QSignalSpy edited(cb, &Control::boundValueEdited);
    QSignalSpy click(cb, &ComboBox::Click);

    // Style 0: free text; a text that is an entry selects it.
    cb->setText("Torino");
    EXPECT_EQ(cb->Text(), "Torino");
    EXPECT_EQ(cb->ListIndex(), -1);
    cb->setText("Milano");
    EXPECT_EQ(cb->ListIndex(), 1);
    EXPECT_EQ(click.count(), 1);
    // boundValueEdited reports edits by the user only. Two texts written by code, one of them an
    // entry that raised Click, leave it at 0.
    EXPECT_EQ(edited.count(), 0);

    cb->combo()->setFocus();
    cb->combo()->lineEdit()->end(false);
    QTest::keyClicks(cb->combo(), "x");
    EXPECT_EQ(cb->Text(), "Milanox");
    EXPECT_EQ(cb->ListIndex(), -1);   // an edited text is no entry
    EXPECT_EQ(edited.count(), 1);
    EXPECT_TRUE(cb->DataChanged());

    // Loading a bound value clears DataChanged and is not an edit itself: the count goes from 1 to
    // 2 only with the letter typed next.
    cb->setBoundValue(QStringLiteral("Napoli"));
    EXPECT_FALSE(cb->DataChanged());
    QTest::keyClicks(cb->combo(), "x");
    EXPECT_EQ(edited.count(), 2);

    // Locked, the box must ignore both typing and the arrow keys, which could otherwise replace
    // the text with an entry. Neither key may count as an edit.
    cb->setLocked(true);
    QTest::keyClicks(cb->combo(), "y");
    QTest::keyClick(cb->combo(), Qt::Key_Down);
    EXPECT_EQ(cb->Text(), "Napolix");
    EXPECT_EQ(edited.count(), 2);
    cb->setLocked(false);

    cb->setStyle(ComboBox::DropDownList);
    // Choosing by index from code adds no edit, while the Down key that follows does, so the total
    // goes from 2 to 3.
    cb->setListIndex(0);
    EXPECT_EQ(cb->Text(), "Roma");
    QTest::keyClick(cb->combo(), Qt::Key_Down);
    EXPECT_EQ(cb->Text(), "Milano");
    EXPECT_EQ(edited.count(), 3);
}

TEST_F(WidgetTest, ListMembersByName) {
    auto* lb = place<ListBox>("List1");
    // Members are found by name whatever the case: "additem", "LISTCOUNT" and "list" all reach the
    // same members as the usual spelling.
    for (const char* s : {"a", "b", "c"}) callMethod(lb, "additem", {QString::fromLatin1(s)});
    callMethod(lb, "AddItem", {QStringLiteral("first"), 0});
    EXPECT_EQ(getProperty(lb, "LISTCOUNT").toInt(), 4);
    // The optional index of AddItem put "first" at 0, so the entries are first, a, b, c and index
    // 2 is "b". For an indexed property the index goes in the trailing braces, after the value
    // when one is written.
    EXPECT_EQ(getProperty(lb, "List", {2}).toString(), "b");
    setProperty(lb, "list", QStringLiteral("B"), {2});
    EXPECT_EQ(lb->List(2), "B");
    // Multiple selection is turned on by its number before an entry is selected through the
    // indexed Selected property.
    setProperty(lb, "MultiSelect", 1);
    setProperty(lb, "Selected", true, {3});
    EXPECT_TRUE(getProperty(lb, "selected", {3}).toBool());
    EXPECT_EQ(getProperty(lb, "SelCount").toInt(), 1);
    // A known member with a bad index passes on that member's own error, while an unknown name
    // gives ErrNotSupported. Callers can tell the two apart.
    EXPECT_EQ(errorOf([&] { getProperty(lb, "List", {9}); }), ErrInvalidArrayIndex);
    EXPECT_EQ(errorOf([&] { getProperty(lb, "NoSuchThing"); }), ErrNotSupported);

    auto* dd = place<DropDownList>("ComboBox2");
    callMethod(dd, "AddItem", {QStringLiteral("Nome")});
    setProperty(dd, "text", QStringLiteral("Nome"));
    EXPECT_EQ(getProperty(dd, "ListIndex").toInt(), 0);
    callMethod(dd, "clear");
    EXPECT_EQ(getProperty(dd, "Text").toString(), "");
}

// Qt's item views make an entry current by themselves when they gain the focus and have none. The
// list box must not let that show as a ListIndex, a selection or a Click, whether it is fresh or
// refilled and with either selection mode.
TEST_F(WidgetTest, ListBoxTakingTheFocusChoosesNoEntry) {
    auto* before = place<ListBox>("List0");
    auto* lb = place<ListBox>("List1");
    QSignalSpy click(lb, &ListBox::Click);
    for (int multi : {ListBox::MultiSelectNone, ListBox::MultiSelectSimple}) {
        for (int refill = 0; refill < 2; ++refill) {   // a fresh list, then one cleared and refilled
            SCOPED_TRACE(multi * 10 + refill);
            lb->setMultiSelect(multi);
            lb->Clear();
            lb->AddItem("n° 1");
            lb->AddItem("n° 2");
            // The other list takes the focus first, so that every pass gives this one a real focus
            // change. Without it, later passes would find the list already focused and test
            // nothing.
            before->setFocus(Qt::OtherFocusReason);
            lb->setFocus(Qt::TabFocusReason);
            // If the focus did not reach the inner view, the checks below would pass without
            // proving anything.
            ASSERT_TRUE(lb->list()->hasFocus());
            EXPECT_EQ(lb->ListIndex(), -1);
            EXPECT_EQ(lb->SelCount(), 0);
            EXPECT_EQ(click.count(), 0);
        }
    }
    // The keyboard still reaches the first entry, and that is a choice.
    QTest::keyClick(lb->list(), Qt::Key_Down);
    EXPECT_EQ(lb->ListIndex(), 0);
    EXPECT_EQ(click.count(), 1);
}

// Virtual entries answer like ordinary ones and are made only when asked for; changing one
// makes them all ordinary, and Clear empties the list.
TEST_F(WidgetTest, ListBoxVirtualEntries) {
    auto* lb = place<ListBox>("List1");
    lb->move(0, 0, 2715, 1500);
    lb->setColumns(5);
    // An ordinary entry is made current first, to show that switching to virtual entries drops it
    // without raising Click.
    lb->AddItem("old");
    lb->setListIndex(0);
    QSignalSpy click(lb, &ListBox::Click);
    int made = 0;
    // The function gets a zero-based index and numbers its text from one, so index 999999 gives
    // "n° 1000000". The counter records how often it is called.
    lb->setVirtualEntries(1000000, [&made](int i) {
        ++made;
        return QStringLiteral("n° %1").arg(i + 1);
    });
    EXPECT_EQ(click.count(), 0);
    EXPECT_TRUE(lb->hasVirtualEntries());
    EXPECT_EQ(lb->ListCount(), 1000000);
    EXPECT_EQ(lb->ListIndex(), -1);
    EXPECT_EQ(lb->SelCount(), 0);
    EXPECT_EQ(lb->List(999999), "n° 1000000");
    // Pending layout and painting run before the counter is read, so the entries made for drawing
    // are included in it.
    QApplication::processEvents();
    EXPECT_LT(made, 1000);   // the ones drawn and asked for
    EXPECT_EQ(errorOf([&] { lb->List(1000000); }), 381);

    QTest::mouseClick(lb->list()->viewport(), Qt::LeftButton, {}, centreOf(lb->list(), 1));
    EXPECT_EQ(lb->ListIndex(), 1);
    EXPECT_EQ(lb->Text(), "n° 2");
    EXPECT_EQ(click.count(), 1);

    lb->setVirtualEntries(3, [](int i) { return QStringLiteral("v%1").arg(i); });
    // The insertion needs real entries, so v0, v1 and v2 are turned into ordinary ones. "x" then
    // takes position 1 and pushes v1 and v2 down.
    lb->AddItem("x", 1);
    EXPECT_FALSE(lb->hasVirtualEntries());
    QStringList all;
    for (int i = 0; i < lb->ListCount(); ++i) all << lb->List(i);
    EXPECT_EQ(all, QStringList({"v0", "x", "v1", "v2"}));
    // Clear is tried on entries that are still virtual, because the AddItem above had already made
    // the earlier ones ordinary.
    lb->setVirtualEntries(2, [](int) { return QStringLiteral("v"); });
    lb->Clear();
    EXPECT_FALSE(lb->hasVirtualEntries());
    EXPECT_EQ(lb->ListCount(), 0);
}

// Entries in columns show a scroll bar exactly when they do not all fit at the list's height,
// however many there are, and settle there.
TEST_F(WidgetTest, ListBoxColumnsScrollOnlyWhenTheEntriesDoNotFit) {
    auto* lb = place<ListBox>("List2");
    lb->move(0, 0, 5535, 615);
    lb->setColumns(3);
    QListView* l = lb->list();
    // Only whole rows inside the frame count, so the integer division drops a partly visible one.
    // With two rows, three columns hold six entries: the loop then runs to 7, and only the seventh
    // may bring up the scroll bar.
    const int rows = (l->height() - 2 * l->frameWidth()) / l->gridSize().height();
    ASSERT_GE(rows, 2);
    for (int n = 1; n <= 3 * rows + 1; ++n) {
        SCOPED_TRACE(n);
        lb->AddItem(QStringLiteral("Campo%1").arg(n));
        // The second round handles whatever the first one posted, so the checks see the layout
        // after it has settled and not a passing state.
        QApplication::processEvents();
        QApplication::processEvents();
        const bool fits = n <= 3 * rows;
        EXPECT_EQ(l->horizontalScrollBar()->isVisible(), !fits);
        // While everything fits, each entry must lie wholly inside the viewport. Past that point
        // some are bound to be scrolled out, so only the scroll bar is checked.
        if (fits) {
            for (int i = 0; i < n; ++i) EXPECT_TRUE(l->viewport()->rect().contains(l->visualRect(l->model()->index(i, 0)))) << i;
        }
    }
}
