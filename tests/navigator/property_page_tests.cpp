// The navigator's property page "Selezione DB", driven as a developer drives it: through the
// container's page dialog, with real clicks on its list and on OK, Cancel and Apply.
#include "navigator_fixture.h"

#include "button/hand_cursor.h"
#include "navigator/pp_navrel.h"
#include "platform/host/property_page.h"
#include "platform/widgets/list_box.h"

#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <functional>

namespace {

using navigator::ppNavrel;
using navtest::Navrel;

class PageTest : public navtest::NavigatorTest {
public:
    platform::Data* addData(const char* name, int index = -1, const QString& source = QStringLiteral("Contatti")) {
        auto* d = form->add<platform::Data>(QString::fromLatin1(name), index);
        store.point(d);
        d->setRecordSource(source);
        return d;
    }
    // What the page shows of the database: the file, or the server's Connect.
    QString database() const { return onServer() ? store.uri() : QStringLiteral("contatti.sqlite"); }

    // The dialog as the designer opens it for the selection, and its one page.
    void open(const QList<platform::Control*>& selection) {
        dialog = platform::createPropertyPageDialog(selection);
        ASSERT_TRUE(dialog);
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        ASSERT_EQ(dialog->pages().size(), 1);
        page = qobject_cast<ppNavrel*>(dialog->pages().first());
        ASSERT_TRUE(page);
    }

    QStringList entries() const {
        QStringList out;
        for (int i = 0; i < page->List1()->ListCount(); ++i) out << page->List1()->List(i);
        return out;
    }
    // Text1, Text2 and Text3, as the developer reads them.
    QStringList boxes() const { return {page->Text1()->Text(), page->Text2()->Text(), page->Text3()->Text()}; }

    void clickEntry(const QString& text) {
        QListView* w = page->List1()->list();
        const QModelIndexList found = w->model()->match(w->model()->index(0, 0), Qt::DisplayRole, text, -1, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << qPrintable(text);
        QTest::mouseClick(w->viewport(), Qt::LeftButton, Qt::NoModifier, w->visualRect(found.first()).center());
    }
    void press(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

    std::unique_ptr<platform::PropertyPageDialog> dialog;
    ppNavrel* page = nullptr;
};

}  // namespace

TEST_P(PageTest, ThePageIsLaidOutInTwipsWithReadOnlyBoxesCaptionsThatFitAndThePointingHand) {
    addData("Data1");
    nav = placeNavrel(QStringLiteral("Data1"));
    open({nav});
    EXPECT_EQ(dialog->tabs()->tabText(0), QStringLiteral("Selezione DB"));
    EXPECT_EQ(page->Width(), 5925);
    EXPECT_EQ(page->Height(), 3495);

    struct Place {
        const char* name;
        int left, top, width, height;
    };
    // Labels: only the place is the layout's; their size is their text's.
    const Place places[] = {
        {"lblNomeDB", 120, 240, 0, 0}, {"Text1", 120, 480, 2715, 315},  {"List1", 120, 840, 2715, 1815},
        {"Label1", 2940, 600, 0, 0},   {"Text2", 2940, 840, 2655, 555}, {"Label2", 2940, 1500, 0, 0},
        {"Text3", 2940, 1740, 2655, 915},
    };
    QStringList order;
    for (platform::Control* c : page->ownControls().inTabOrder()) order << c->Name();
    EXPECT_EQ(order, (QStringList{"lblNomeDB", "Text1", "List1", "Label1", "Text2", "Label2", "Text3"}));
    for (const Place& p : places) {
        SCOPED_TRACE(p.name);
        platform::Control* c = page->ownControls().find(QString::fromLatin1(p.name));
        ASSERT_TRUE(c);
        EXPECT_EQ(c->Left(), p.left);
        EXPECT_EQ(c->Top(), p.top);
        if (p.width) {
            EXPECT_EQ(c->Width(), p.width);
            EXPECT_EQ(c->Height(), p.height);
        }
    }

    // Each caption shows whole, above the box it names, and names it for a screen reader.
    struct Caption {
        platform::Label* label;
        const char* text;
        platform::TextBox* box;
    };
    for (const Caption& c : {Caption{page->lblNomeDB(), "Fonte dati DB", page->Text1()},
                             Caption{page->Label1(), "Database", page->Text2()},
                             Caption{page->Label2(), "Recordset", page->Text3()}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.label->Caption(), QString::fromLatin1(c.text));
        const QSize text = c.label->label()->sizeHint();
        EXPECT_GE(c.label->width(), text.width());
        EXPECT_GE(c.label->height(), text.height());
        EXPECT_LE(c.label->geometry().bottom(), c.box->geometry().top());
        EXPECT_EQ(c.box->accessibleName(), QString::fromLatin1(c.text));
    }

    // The developer reads the boxes but cannot type into them: only the page writes them.
    EXPECT_FALSE(page->Text1()->MultiLine());
    EXPECT_TRUE(page->Text2()->MultiLine());
    EXPECT_TRUE(page->Text3()->MultiLine());
    for (platform::TextBox* t : {page->Text1(), page->Text2(), page->Text3()}) {
        SCOPED_TRACE(qPrintable(t->Name()));
        EXPECT_TRUE(t->Locked());
        const QString before = t->Text();
        QWidget* typed = t->lineEdit() ? static_cast<QWidget*>(t->lineEdit()) : t->plainTextEdit()->viewport();
        QTest::mouseClick(typed, Qt::LeftButton);
        QTest::keyClicks(t->lineEdit() ? static_cast<QWidget*>(t->lineEdit()) : t->plainTextEdit(), QStringLiteral("xy"));
        EXPECT_EQ(t->Text(), before);
    }
    EXPECT_FALSE(page->PageChanged());

    const QCursor pointer = page->List1()->list()->viewport()->cursor();
    EXPECT_EQ(page->List1()->MousePointer(), platform::Control::PointerCustom);
    EXPECT_EQ(pointer.hotSpot(), QPoint(button::HandHotX, button::HandHotY));
    EXPECT_EQ(pointer.bitmap().toImage(), button::handCursor().bitmap().toImage());
}

TEST_P(PageTest, OpeningShowsNomeDBAsItStandsAndListsTheFormsDataControlsInOrderSelectingNone) {
    struct Case {
        const char* what;
        const char* nomeDB;
        std::function<void(PageTest&)> build;
        QStringList listed;
    };
    const Case cases[] = {
        {"empty NomeDB", "", [](PageTest& t) { t.addData("Data1"); t.addData("Data2"); }, {"Data1", "Data2"}},
        {"no data control on the form", "Data1", [](PageTest& t) { t.bind("txtNome", "Nome", 120); }, {}},
        // Element 0 of an array is named like a control outside any array; other kinds are not
        // listed, whatever their name.
        {"a control array",
         "data1(2)",
         [](PageTest& t) {
             t.addData("Data1", 0);
             t.bind("txtNome", "Nome", 120);
             t.addData("Archivio", -1, QStringLiteral("Vuota"));
             t.addData("Data1", 1);
             t.addData("Data1", 2);
             t.form->add<platform::TextBox>(QStringLiteral("Data3"));
         },
         {"Data1", "Archivio", "Data1(1)", "Data1(2)"}},
        // A data control deleted since: its name is shown unchanged, and nothing else is read.
        {"NomeDB naming a vanished control", "DataVecchio", [](PageTest& t) { t.addData("Data1"); }, {"Data1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        newForm();
        c.build(*this);
        nav = placeNavrel(QString::fromLatin1(c.nomeDB));
        open({nav});
        EXPECT_EQ(boxes(), (QStringList{QString::fromLatin1(c.nomeDB), QString(), QString()}));
        EXPECT_EQ(entries(), c.listed);
        EXPECT_EQ(page->List1()->ListIndex(), -1);
        EXPECT_FALSE(page->PageChanged());
        EXPECT_FALSE(dialog->applyButton()->isEnabled());
        EXPECT_TRUE(box->shown.isEmpty()) << qPrintable(box->shown.value(0).prompt);

        // Confirmed without a choice, the name goes back as it was, letter case and all.
        QSignalSpy notified(nav, &Navrel::propertyChanged);
        press(dialog->okButton());
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(nav->NomeDB(), QString::fromLatin1(c.nomeDB));
        EXPECT_EQ(notified.count(), 1);
        dialog.reset();
    }
}

TEST_P(PageTest, AClickFillsTheThreeBoxesAndOkWritesExactlyThatEntryIntoNomeDB) {
    const QString query = QStringLiteral("SELECT Nome, Cognome\nFROM Contatti\nORDER BY Cognome");
    addData("Data1", 0);
    // Another database: another file, or another database of the server, whose password the
    // page never shows.
    platform::Data* other = addData("Data1", 1, query);
    QString otherDatabase = QStringLiteral("archivio/altro.sqlite");
    if (onServer()) {
        otherDatabase = tavtest::withDatabase(store.uri(), QStringLiteral("altro"));
        other->setConnect(QString(otherDatabase).replace(QStringLiteral("user=tavrion"), QStringLiteral("user=tavrion&password=segreta")));
        otherDatabase.replace(QStringLiteral("user=tavrion"), QStringLiteral("user=tavrion&password=***"));
    } else {
        other->setDatabaseName(otherDatabase);
    }
    nav = placeNavrel(QStringLiteral("Data1"));
    open({nav});

    clickEntry(QStringLiteral("Data1(1)"));
    EXPECT_EQ(boxes(), (QStringList{"Data1(1)", otherDatabase, query}));
    EXPECT_TRUE(page->PageChanged());
    EXPECT_TRUE(dialog->applyButton()->isEnabled());
    // Chosen, not yet applied.
    EXPECT_EQ(nav->NomeDB(), QStringLiteral("Data1"));

    // Another choice replaces all three.
    clickEntry(QStringLiteral("Data1"));
    EXPECT_EQ(boxes(), (QStringList{"Data1", database(), "Contatti"}));
    clickEntry(QStringLiteral("Data1(1)"));

    QStringList keys;
    QObject::connect(nav, &Navrel::propertyChanged, nav, [&keys](const QString& k) { keys << k; });
    press(dialog->okButton());
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(nav->NomeDB(), QStringLiteral("Data1(1)"));
    EXPECT_EQ(keys, QStringList{QStringLiteral("NomeDB")});
    EXPECT_TRUE(box->shown.isEmpty()) << qPrintable(box->shown.value(0).prompt);
}

TEST_P(PageTest, ApplyWritesAndKeepsThePageOpenAndCancelChangesNothingWhateverWasClicked) {
    addData("Data1");
    addData("Data2");
    nav = placeNavrel(QStringLiteral("Data1"));
    open({nav});
    clickEntry(QStringLiteral("Data2"));
    press(dialog->applyButton());
    EXPECT_EQ(nav->NomeDB(), QStringLiteral("Data2"));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(page->PageChanged());

    clickEntry(QStringLiteral("Data1"));
    QSignalSpy notified(nav, &Navrel::propertyChanged);
    press(dialog->cancelButton());
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(nav->NomeDB(), QStringLiteral("Data2"));
    EXPECT_EQ(notified.count(), 0);
}

TEST_P(PageTest, LoadingAgainListsEveryDataControlOnceAndKeepsTheDatabaseBoxes) {
    addData("Data1");
    addData("Data2");
    nav = placeNavrel(QStringLiteral("Data1"));
    open({nav});
    clickEntry(QStringLiteral("Data2"));
    const QStringList chosen = boxes();

    // The same page hears the selection again, as it does when the selection changes.
    addData("Data3");
    dialog->setSelection({nav});
    EXPECT_EQ(entries(), (QStringList{"Data1", "Data2", "Data3"}));
    EXPECT_EQ(page->List1()->ListIndex(), -1);
    // Text1 shows NomeDB again; the database boxes keep the last choice's texts.
    EXPECT_EQ(boxes(), (QStringList{"Data1", chosen[1], chosen[2]}));
    dialog->setSelection({nav});
    EXPECT_EQ(entries(), (QStringList{"Data1", "Data2", "Data3"}));
}

TEST_P(PageTest, WithSeveralNavigatorsSelectedOnlyTheFirstSelectedIsReadAndWritten) {
    addData("Data1");
    addData("Data2");
    Navrel* first = placeNavrel(QString(), QStringLiteral("Navrel1"));
    Navrel* second = placeNavrel(QStringLiteral("Data2"), QStringLiteral("Navrel2"));
    open({second, first});
    EXPECT_EQ(page->Text1()->Text(), QStringLiteral("Data2"));
    EXPECT_EQ(entries(), (QStringList{"Data1", "Data2"}));
    clickEntry(QStringLiteral("Data1"));
    press(dialog->okButton());
    EXPECT_EQ(second->NomeDB(), QStringLiteral("Data1"));
    EXPECT_EQ(first->NomeDB(), QString());
}

TEST_P(PageTest, AFailingChoiceIsShownLeavesTheNewNameInText1AndMarksNothingChanged) {
    addData("Data1");
    auto* gone = addData("Data2");
    nav = placeNavrel(QStringLiteral("Data1"));
    open({nav});
    // The list still names a data control that has gone since the page was opened.
    delete gone;

    clickEntry(QStringLiteral("Data2"));
    ASSERT_EQ(box->shown.size(), 1);
    EXPECT_TRUE(box->shown[0].prompt.startsWith(QStringLiteral("91: "))) << qPrintable(box->shown[0].prompt);
    EXPECT_EQ(box->shown[0].title, QStringLiteral("Selezione DB"));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(boxes(), (QStringList{"Data2", "", ""}));
    EXPECT_FALSE(page->PageChanged());
    EXPECT_FALSE(dialog->applyButton()->isEnabled());

    // The page goes on working: a choice that can be read is one to apply.
    clickEntry(QStringLiteral("Data1"));
    EXPECT_EQ(boxes(), (QStringList{"Data1", database(), "Contatti"}));
    EXPECT_TRUE(page->PageChanged());
    EXPECT_EQ(box->shown.size(), 1);
}

TEST_P(PageTest, AFailingLoadIsShownAndTheDialogStillOpens) {
    // A navigator on no form has no controls to list.
    Navrel alone;
    alone.setNomeDB(QStringLiteral("Data1"));
    open({&alone});
    ASSERT_EQ(box->shown.size(), 1);
    EXPECT_TRUE(box->shown[0].prompt.startsWith(QStringLiteral("91: "))) << qPrintable(box->shown[0].prompt);
    EXPECT_TRUE(dialog->isVisible());
    // The steps before the failing one were done.
    EXPECT_EQ(page->Text1()->Text(), QStringLiteral("Data1"));
    EXPECT_EQ(entries(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Engines, PageTest, tavtest::bothEngines(), tavtest::engineParamName);
