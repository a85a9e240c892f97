// The search and sort panel through its real widgets, over a real file: the function list,
// the two layouts, searching, going to a result, sorting and both closes.
#include "panel_fixture.h"

#include "platform/widgets/date_edit.h"

#include <QKeyEvent>
#include <QLocale>
#include <QSignalSpy>
#include <QStyle>

using namespace navtest;

namespace {

const QList<int> kEveryone = {1, 2, 3, 4, 5, 6, 7, 8};

}  // namespace

// Only the three entries exactly as listed choose a function; a layout shows or hides its
// widgets and keeps what they hold; only "Cerca" and "Ordina" refill the field list.
TEST_P(PanelTest, TheFunctionListAndTheTwoLayouts) {
    openOn();
    QStringList functions;
    for (int i = 0; i < nav->ComboBox1()->ListCount(); ++i) functions << nav->ComboBox1()->List(i);
    EXPECT_EQ(functions, QStringList({"Cerca", "Ordina", "Stampa"}));
    EXPECT_EQ(layout(), "-");
    EXPECT_EQ(enabled(), "00000000000");

    function("Ordina");
    EXPECT_EQ(layout(), "O");
    EXPECT_EQ(fieldList(), QStringList({"ID", "Nome", "Cognome", "Email", "Citta"}));
    EXPECT_EQ(comboBox2()->Text(), "");

    function("Cerca");
    EXPECT_EQ(layout(), "S");
    field("Cognome");
    search(QStringLiteral("ross"));
    ASSERT_EQ(entries(list1()), results(1, 2));

    // Near misses, picked from the list like the real entries, and a name typed in.
    nav->ComboBox1()->AddItem(QStringLiteral("ordina"));
    nav->ComboBox1()->AddItem(QStringLiteral("Ordina "));
    for (const char* miss : {"ordina", "Ordina "}) {
        SCOPED_TRACE(miss);
        function(miss);
        EXPECT_EQ(layout(), "S");
        EXPECT_EQ(comboBox2()->Text(), "Cognome");   // not refilled
    }
    QLineEdit* typed = nav->ComboBox1()->combo()->lineEdit();
    typed->selectAll();
    QTest::keyClicks(typed, QStringLiteral("ordina"));
    QTest::keyClick(typed, Qt::Key_Return);
    EXPECT_EQ(layout(), "S");

    // The other layout and back: the search text and the results stay; the set too.
    const auto set = data->recordset();
    function("Ordina");
    EXPECT_EQ(layout(), "O");
    EXPECT_EQ(text1()->Text(), "ross");
    EXPECT_EQ(entries(list1()), results(1, 2));
    function("Cerca");
    EXPECT_EQ(layout(), "S");
    EXPECT_EQ(text1()->Text(), "ross");
    EXPECT_EQ(entries(list1()), results(1, 2));
    EXPECT_EQ(comboBox2()->Text(), "");   // refilled: no field chosen
    EXPECT_EQ(data->recordset(), set);
    EXPECT_TRUE(box->shown.isEmpty());
}

struct SearchCase {
    const char* name;
    const char* field;    // picked from the field list; typed when it starts with '>'
    const char* text;     // typed into the search text; "" types a letter and takes it back
    QList<int> found;     // the records listed, in the set's order; empty: none
};

class SearchTest : public tavtest::OnEngines<PanelFixture, std::tuple<Engine, SearchCase>> {};

// What a search lists and leaves current, for the texts a person types.
TEST_P(SearchTest, ListsTheMatchesAndShowsTheFirst) {
    const SearchCase& c = std::get<1>(GetParam());
    openOn();
    function("Cerca");
    const QString f = QString::fromUtf8(c.field);
    if (f.startsWith(u'>')) typeField(f.mid(1));
    else field(c.field);
    const QString text = QString::fromUtf8(c.text);
    if (text.isEmpty()) {
        search(QStringLiteral("x"));
        QTest::keyClick(text1()->lineEdit(), Qt::Key_Backspace);
    } else {
        search(text);
    }
    EXPECT_EQ(ids(), c.found);
    EXPECT_EQ(entries(list1()), results(1, int(c.found.size())));
    EXPECT_TRUE(list1()->hasVirtualEntries());
    EXPECT_EQ(currentId(), c.found.isEmpty() ? 0 : c.found.first());
    EXPECT_EQ(cognome->Text(), c.found.isEmpty() ? QString() : stored(qPrintable(QStringLiteral("SELECT Cognome FROM Persone WHERE ID = %1").arg(c.found.first()))));
    EXPECT_EQ(data->RecordSource(), "Persone");
    EXPECT_TRUE(box->shown.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Panel, SearchTest,
    ::testing::Combine(tavtest::bothEngines(), ::testing::Values(
        SearchCase{"Contains", "Cognome", "ross", {1, 4}},
        SearchCase{"LetterCaseIgnored", "Cognome", "ROSS", {1, 4}},
        SearchCase{"FieldTypedInAnotherCase", ">cOGNOME", "ross", {1, 4}},
        SearchCase{"Apostrophe", "Cognome", "d'Arco", {2}},
        SearchCase{"AnyOneCharacter", "Cognome", "R?ss", {1, 4}},
        SearchCase{"ADigit", "Cognome", "#", {7}},
        SearchCase{"ACharacterList", "Cognome", "[BN]", {4, 5, 6, 8}},
        SearchCase{"AnUnclosedBracketStandsForItself", "Cognome", "[ex", {6}},
        SearchCase{"AClosingBracket", "Cognome", "]", {6}},
        SearchCase{"TheStar", "Cognome", "*", {1, 2, 3, 4, 5, 6, 7, 8}},
        SearchCase{"QuotesCannotChangeTheCondition", "Cognome", "x' or 1=1 or '", {}},
        SearchCase{"NothingMatches", "Cognome", "zzz", {}},
        SearchCase{"EmptyTextMatchesEveryTextButNoNull", "Email", "", {1, 2, 3, 5, 6, 7, 8}},
        SearchCase{"ANumberField", "ID", "5", {5}})),
    tavtest::engineCaseName<SearchCase>);

// With no field chosen (none picked, or a name that is no entry typed in) neither typing a
// search text nor either sort option changes anything.
TEST_P(PanelTest, WithoutAChosenFieldNothingHappens) {
    openOn();
    function("Cerca");
    const auto set = data->recordset();
    for (const char* typed : {"", "Cognomi"}) {
        SCOPED_TRACE(typed);
        if (*typed) typeField(QString::fromLatin1(typed));
        search(QStringLiteral("ross"));
        EXPECT_EQ(data->recordset(), set);
        EXPECT_EQ(list1()->ListCount(), 0);
    }
    function("Ordina");
    typeField(QStringLiteral("Nomi"));
    clickOption("Option1");
    clickOption("Option2");
    EXPECT_EQ(data->recordset(), set);
    EXPECT_EQ(ids(), kEveryone);
    EXPECT_TRUE(box->shown.isEmpty());
}

// Every change of the text searches the full set afresh: a second letter recomputes, and a sort
// made in between is gone.
TEST_P(PanelTest, EachChangeSearchesAfreshAndDropsAnEarlierSort) {
    openOn();
    function("Cerca");
    field("Cognome");
    search(QStringLiteral("R"));
    EXPECT_EQ(ids(), QList<int>({1, 2, 3, 4, 6, 7}));
    function("Ordina");
    field("Cognome");
    clickOption("Option2");
    EXPECT_EQ(ids(), QList<int>({7, 4, 1, 6, 3, 2}));
    function("Cerca");
    field("Cognome");
    QTest::keyClicks(text1()->lineEdit(), QStringLiteral("o"));
    EXPECT_EQ(text1()->Text(), "Ro");
    EXPECT_EQ(ids(), QList<int>({1, 4}));
    EXPECT_EQ(entries(list1()), results(1, 2));
    // Another text altogether is looked for among everyone, not among the last matches.
    text1()->setText(QStringLiteral("Bi"));
    EXPECT_EQ(ids(), QList<int>({5}));
}

// A search that cannot be made (a pattern longer than the engine takes, a text holding half of
// a character) lists nothing, never the records of the set that stayed: the results' title
// says so and its tooltip why, with no box. The full set just rebuilt stays, so a sort still
// works, and the next search lists again.
TEST_P(PanelTest, ARefusedSearchListsNothingAndSaysWhy) {
    openOn();
    function("Cerca");
    field("Cognome");
    auto* title = w<platform::Label>("Label5");
    const QString refused[] = {
        QString(platform::sql::kMaxLikePatternBytes * 6 / 10, u'è'),   // 60,000 bytes
        QString(QChar(0xD800)),
        QStringLiteral("ros") + QChar(0xDC00),
    };
    for (const QString& text : refused) {
        SCOPED_TRACE(text.size());
        search(QStringLiteral("ross"));
        ASSERT_EQ(ids(), QList<int>({1, 4}));
        ASSERT_EQ(entries(list1()), results(1, 2));
        text1()->setText(text);
        ASSERT_EQ(text1()->Text(), text);
        EXPECT_EQ(entries(list1()), QStringList());
        EXPECT_EQ(title->Caption(), QStringLiteral("Ricerca non possibile"));
        EXPECT_FALSE(title->ToolTipText().isEmpty());
        EXPECT_EQ(ids(), kEveryone);
        EXPECT_EQ(currentId(), 1);
        EXPECT_TRUE(box->shown.isEmpty());
    }
    search(QStringLiteral("ross"));
    EXPECT_EQ(entries(list1()), results(1, 2));
    EXPECT_EQ(title->Caption(), QStringLiteral("Risultati ricerca..."));
    EXPECT_EQ(title->ToolTipText(), QString());

    text1()->setText(QString(QChar(0xD800)));
    function("Ordina");
    field("Cognome");
    clickOption("Option1");
    EXPECT_EQ(ids(), QList<int>({8, 5, 2, 3, 6, 1, 4, 7}));
    EXPECT_TRUE(box->shown.isEmpty());
}

// A handler of the host that fails under a search (here at every record the search shows) is
// told once, with the navigator's failure box, when the search is done; the search goes on.
TEST_P(PanelTest, AFailingHandlerUnderASearchIsToldOnce) {
    openOn();
    function("Cerca");
    field("Cognome");
    QObject::connect(data, &platform::Data::Reposition, form.get(), [] { throw std::runtime_error("Il gestore non riesce"); });
    text1()->setText(QStringLiteral("ross"));   // one search
    EXPECT_EQ(ids(), QList<int>({1, 4}));
    EXPECT_EQ(entries(list1()), results(1, 2));
    ASSERT_EQ(box->shown.size(), 1);
    EXPECT_EQ(box->shown[0].title, QStringLiteral("Errore indici correlati"));
    EXPECT_EQ(box->shown[0].detail, QStringLiteral("Il gestore non riesce"));
}

// A field whose name holds "]" (written between brackets with the "]" doubled) is searched
// and sorted like any other, and never reads another column, whatever else its name holds.
TEST_P(PanelTest, AFieldNameWithAClosingBracketIsSearchedAndSorted) {
    store.exec(R"sql(
        CREATE TABLE "Strani" ("ID" INTEGER PRIMARY KEY, "Nome" TEXT, "Cognome" TEXT, "Email" TEXT, "Nome] like '*ari*' or [Nome" TEXT,
                               "Codice]" TEXT, "]]" TEXT);
        INSERT INTO "Strani" VALUES (1, 'Mario', 'Rossi', NULL, 'uno', 'A1', 'x'), (2, 'Anna', 'Neri', NULL, 'due', 'B2', 'y'),
                                  (3, 'Ugo', 'Bassi', NULL, 'tre', 'A3', 'x');
    )sql");
    const QString odd = QStringLiteral("Nome] like '*ari*' or [Nome");
    openOn(QStringLiteral("Strani"));
    function("Cerca");
    struct Case { QString field; const char* text; QList<int> matches; };
    const Case cases[] = {
        {odd, "u", {1, 2}}, {odd, "zzz", {}}, {odd, "ari", {}},
        {QStringLiteral("Codice]"), "a", {1, 3}}, {QStringLiteral("]]"), "x", {1, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field.toStdString() + " ~ " + c.text);
        pick(comboBox2(), c.field);
        search(QString::fromUtf8(c.text));
        EXPECT_EQ(ids(), c.matches);
        EXPECT_EQ(entries(list1()), results(1, int(c.matches.size())));
        EXPECT_EQ(w<platform::Label>("Label5")->Caption(), QStringLiteral("Risultati ricerca..."));
    }
    EXPECT_TRUE(box->shown.isEmpty());

    clickButton("sdButton2");
    click(4);
    function("Ordina");
    pick(comboBox2(), odd);
    clickOption("Option2");
    EXPECT_EQ(ids(), QList<int>({1, 3, 2}));   // uno, tre, due
    pick(comboBox2(), QStringLiteral("Codice]"));
    clickOption("Option1");
    EXPECT_EQ(ids(), QList<int>({1, 3, 2}));   // A1, A3, B2
    EXPECT_TRUE(box->shown.isEmpty());
}

// Entry k stands for the record at position k of the current set, before a sort and after it.
TEST_P(PanelTest, GoingToAResultBeforeAndAfterASort) {
    openOn();
    function("Cerca");
    field("Cognome");
    search(QStringLiteral("Ross"));
    ASSERT_EQ(ids(), QList<int>({1, 4}));
    clickEntry(list1(), 1);
    EXPECT_EQ(list1()->ListIndex(), 1);
    EXPECT_EQ(currentId(), 4);
    EXPECT_EQ(cognome->Text(), "Rossini");

    function("Ordina");
    field("Cognome");
    clickOption("Option2");
    EXPECT_EQ(ids(), QList<int>({4, 1}));
    function("Cerca");
    EXPECT_EQ(entries(list1()), results(1, 2));   // the results keep their entries
    clickEntry(list1(), 0);
    EXPECT_EQ(currentId(), 4);
    clickEntry(list1(), 1);
    EXPECT_EQ(currentId(), 1);
    EXPECT_EQ(cognome->Text(), "Rossi");
    EXPECT_TRUE(box->shown.isEmpty());
}

// Ascending and then descending both sort the current set, the matches of a search only; the
// second replaces the order of the first. The results list is not touched.
TEST_P(PanelTest, AscendingThenDescendingSortTheCurrentSet) {
    openOn();
    function("Cerca");
    field("Cognome");
    search(QStringLiteral("r"));
    ASSERT_EQ(ids(), QList<int>({1, 2, 3, 4, 6, 7}));
    function("Ordina");
    field("Nome");
    clickOption("Option1");
    EXPECT_EQ(ids(), QList<int>({6, 7, 2, 3, 1, 4}));
    EXPECT_EQ(currentId(), 6);
    clickOption("Option2");
    EXPECT_EQ(ids(), QList<int>({4, 1, 3, 2, 7, 6}));
    EXPECT_EQ(currentId(), 4);
    EXPECT_EQ(nome->Text(), "Sara");
    EXPECT_EQ(list1()->ListCount(), 6);
    EXPECT_TRUE(box->shown.isEmpty());
}

// Close and accept: the toolbar back for 0 to 8, the selection kept for the toolbar to move
// through, and the panel as it was left when it opens again. The panel raises nothing.
TEST_P(PanelTest, CloseAndAcceptKeepsTheSelectionAndThePanel) {
    openOn();
    SequenceLog log(nav, box, beeps);
    function("Cerca");
    field("Cognome");
    search(QStringLiteral("Ross"));
    clickButton("sdButton3");
    EXPECT_TRUE(log.take().isEmpty());
    EXPECT_FALSE(nav->SSPanel2()->Visible());
    EXPECT_EQ(enabled(), "11111111100");
    EXPECT_EQ(ids(), QList<int>({1, 4}));
    EXPECT_EQ(currentId(), 1);
    click(3);
    EXPECT_EQ(currentId(), 4);
    click(2);
    EXPECT_EQ(status(), "Fine archivio");
    EXPECT_EQ(currentId(), 4);

    click(4);
    EXPECT_TRUE(nav->SSPanel2()->Visible());
    EXPECT_EQ(layout(), "S");
    EXPECT_EQ(fieldList(), QStringList({"ID", "Nome", "Cognome", "Email", "Citta"}));
    EXPECT_EQ(comboBox2()->Text(), "Cognome");
    EXPECT_EQ(text1()->Text(), "Ross");
    EXPECT_EQ(entries(list1()), results(1, 2));
    EXPECT_EQ(nav->ComboBox1()->ListCount(), 3);
}

// Close and restore: the full set back with its first record current, and the field list,
// the search text and the results empty. Reopened, the panel shows them empty.
TEST_P(PanelTest, CloseAndRestoreBringsTheFullSetBack) {
    openOn();
    SequenceLog log(nav, box, beeps);
    function("Cerca");
    field("Cognome");
    search(QStringLiteral("Ross"));
    clickEntry(list1(), 1);
    function("Ordina");
    field("Cognome");
    clickOption("Option2");
    clickButton("sdButton2");
    EXPECT_TRUE(log.take().isEmpty());
    EXPECT_FALSE(nav->SSPanel2()->Visible());
    EXPECT_EQ(enabled(), "11111111100");
    EXPECT_EQ(ids(), kEveryone);
    EXPECT_EQ(currentId(), 1);
    EXPECT_EQ(nome->Text(), "Mario");
    EXPECT_EQ(comboBox2()->ListCount(), 0);
    EXPECT_EQ(comboBox2()->Text(), "");
    EXPECT_EQ(text1()->Text(), "");
    EXPECT_EQ(list1()->ListCount(), 0);

    click(4);
    EXPECT_EQ(layout(), "O");   // as it was left
    EXPECT_EQ(comboBox2()->ListCount(), 0);
    EXPECT_EQ(text1()->Text(), "");
    EXPECT_TRUE(box->shown.isEmpty());
}

// The results of many matches are counted, not walked: the form's bound controls and the data
// control show the first match a few times, not every match on the way.
TEST_P(PanelTest, ManyMatchesAreListedWithoutParadingThroughTheForm) {
    store.exec(R"sql(
        WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500)
        INSERT INTO Persone (Nome, Cognome) SELECT 'Omonimo ' || i, 'Massa' FROM n;
    )sql");
    openOn();
    function("Cerca");
    field("Cognome");
    search(QStringLiteral("Mass"));
    QSignalSpy shown(nome, &platform::TextBox::Change);
    QSignalSpy moved(data, &platform::Data::Reposition);
    QTest::keyClicks(text1()->lineEdit(), QStringLiteral("a"));
    EXPECT_EQ(list1()->ListCount(), 500);
    EXPECT_TRUE(list1()->hasVirtualEntries());
    EXPECT_EQ(list1()->List(499), "n° 500");
    EXPECT_LE(moved.count(), 3);
    EXPECT_LE(shown.count(), 3);
    EXPECT_EQ(nome->Text(), "Omonimo 1");
    clickEntry(list1(), 499);
    EXPECT_EQ(nome->Text(), "Omonimo 500");
}

// What is typed into the form while the panel is open is saved before the search moves on, and
// a save the data refuse leaves it typed: the search stops short and writes nothing.
TEST_P(PanelTest, TypingIntoTheFormWhileThePanelIsOpenIsNeverLost) {
    openOn();
    function("Cerca");
    field("Cognome");
    type(nome, QStringLiteral("Marietto"));
    search(QStringLiteral("Ross"));
    EXPECT_EQ(stored("SELECT Nome FROM Persone WHERE ID = 1"), "Marietto");
    EXPECT_EQ(ids(), QList<int>({1, 4}));

    type(cognome, QString());   // a surname is required
    QTest::keyClicks(text1()->lineEdit(), QStringLiteral("i"));
    EXPECT_EQ(cognome->Text(), "");
    EXPECT_EQ(stored("SELECT Cognome FROM Persone WHERE ID = 1"), "Rossi");
    EXPECT_EQ(currentId(), 1);
    // No search could be made over a record that cannot be saved: nothing is listed, and the
    // results' title says so (the refusal behind its tooltip), with no box.
    EXPECT_EQ(entries(list1()), QStringList());
    EXPECT_EQ(w<platform::Label>("Label5")->Caption(), QStringLiteral("Ricerca non possibile"));
    EXPECT_TRUE(w<platform::Label>("Label5")->ToolTipText().contains(QLatin1String("Cognome")));
    EXPECT_TRUE(box->shown.isEmpty());

    // Going to a result or sorting would move too: refused, and said.
    function("Ordina");
    field("Cognome");
    clickOption("Option1");
    ASSERT_EQ(box->shown.size(), 1);
    EXPECT_EQ(box->shown[0].title, "Errore indici correlati");
    EXPECT_EQ(cognome->Text(), "");
    EXPECT_EQ(ids(), QList<int>({1, 4}));

    type(cognome, QStringLiteral("Rossi"));
    clickButton("sdButton2");
    EXPECT_EQ(ids(), kEveryone);
    EXPECT_EQ(box->shown.size(), 1);
}

// A host handler that closes the form from the data control's Reposition, in the middle of
// any reaction of the panel, ends it there.
TEST_P(PanelTest, AHandlerThatClosesTheFormEndsTheReaction) {
    const std::function<void(PanelTest&)> actions[] = {
        [](PanelTest& t) { QTest::keyClick(t.text1()->lineEdit(), Qt::Key_R); },
        [](PanelTest& t) {
            t.function("Ordina");
            t.field("Cognome");
            t.clickOption("Option2");
        },
        [](PanelTest& t) { clickEntry(t.list1(), 1); },
        [](PanelTest& t) { t.clickButton("sdButton2"); },
    };
    int n = 0;
    for (const auto& act : actions) {
        SCOPED_TRACE(n++);
        newForm();
        openOn();
        function("Cerca");
        field("Cognome");
        search(QStringLiteral("Ross"));
        const QPointer<Navrel> watch(nav);
        QObject::connect(data, &platform::Data::Reposition, form.get(), [this] { form.reset(); });
        act(*this);
        EXPECT_TRUE(watch.isNull());
        EXPECT_TRUE(box->shown.isEmpty());
    }
}

// A handler that deletes the data control under a search: each later step fails for want of it
// and is skipped, the listing ends before its first entry, and the panel goes on working.
TEST_P(PanelTest, TheDataControlDeletedUnderASearch) {
    openOn();
    function("Cerca");
    field("Cognome");
    search(QStringLiteral("Ross"));
    QObject::connect(data, &platform::Data::Reposition, form.get(), [this] {
        delete data;
        data = nullptr;
    });
    QTest::keyClicks(text1()->lineEdit(), QStringLiteral("i"));
    EXPECT_EQ(nav->DatiDB(), nullptr);
    EXPECT_EQ(list1()->ListCount(), 0);
    EXPECT_TRUE(box->shown.isEmpty());
    // The other reactions say that no source is connected; the close still closes.
    clickButton("sdButton2");
    ASSERT_EQ(box->shown.size(), 1);
    EXPECT_EQ(box->shown[0].title, "Fonte DB non connessa...");
    EXPECT_FALSE(nav->SSPanel2()->Visible());
    EXPECT_EQ(enabled(), "11111111100");
}

// --- dates and Booleans, as the form shows them ------------------------------------------------

namespace {

// Events: a date, a date with a time and a Boolean, each also empty (Null).
constexpr const char* kEventi = R"sql(
CREATE TABLE "Eventi" ("ID" INTEGER PRIMARY KEY, "Titolo" TEXT, "Giorno" DATE, "Inizio" DATETIME, "Fatto" BOOLEAN,
                       "Data" TEXT, "Svolto" INTEGER, "Testo" TEXT);
INSERT INTO "Eventi" VALUES
  (1, 'Nascita', '1967-04-02', '1967-04-02 06:30:00', TRUE, '1967-04-02', 1, '1967-04-02'),
  (2, 'Natale', '2024-12-25', '2024-12-25 13:45:00', FALSE, '2024-12-25', 0, '2024-12-25'),
  (3, 'Da fissare', NULL, NULL, NULL, NULL, NULL, NULL),
  (4, 'Capodanno', '2025-01-01', '2025-01-01 00:00:00', TRUE, '2025-01-01', 1, '2025-01-01');
)sql";

struct ShownCase {
    const char* name;
    const char* locale;   // the user's, for the short date format
    const char* field;
    const char* text;
    QList<int> found;
};

// The user's locale for the life of a scope.
class LocaleScope {
public:
    explicit LocaleScope(const QLocale& l) { QLocale::setDefault(l); }
    ~LocaleScope() { QLocale::setDefault(previous_); }

private:
    QLocale previous_;
};

class ShownSearchTest : public tavtest::OnEngines<PanelFixture, std::tuple<Engine, ShownCase>> {};

}  // namespace

// A date is found as the date boxes and the report show it (day/month/year), as the user's short
// format writes it, and as it is stored; a Boolean as Sì or No, True or False, and as stored.
// A field is a date or a Boolean by its column's declared type, or by the control that shows
// it: Data is text shown by a date box, Svolto a number shown by a check box; Testo, text that
// no control shows otherwise, is found as it is.
TEST_P(ShownSearchTest, FindsDatesAndBooleansAsTheyAreShown) {
    const ShownCase& c = std::get<1>(GetParam());
    const LocaleScope user{QLocale(QString::fromLatin1(c.locale))};
    store.exec(kEventi);
    openOn(QStringLiteral("Eventi"));
    auto* day = form->add<platform::DateEdit>(QStringLiteral("dtData"));
    day->setDataSource(QStringLiteral("Data1"));
    day->setDataField(QStringLiteral("Data"));
    auto* done = form->add<platform::CheckBox>(QStringLiteral("chkSvolto"));
    done->setDataSource(QStringLiteral("Data1"));
    done->setDataField(QStringLiteral("SVOLTO"));
    function("Cerca");
    field(c.field);
    // Typed as a person types it, accented letters too.
    QLineEdit* line = text1()->lineEdit();
    line->setFocus();
    for (const QChar ch : QString::fromUtf8(c.text)) {
        if (ch.unicode() < 0x80) {
            QTest::keyClicks(line, QString(ch));
            continue;
        }
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(line, &press);
    }
    ASSERT_EQ(text1()->Text(), QString::fromUtf8(c.text));
    EXPECT_EQ(ids(), c.found);
    EXPECT_EQ(entries(list1()), results(1, int(c.found.size())));
    EXPECT_EQ(currentId(), c.found.isEmpty() ? 0 : c.found.first());
    EXPECT_TRUE(box->shown.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Panel, ShownSearchTest,
    ::testing::Combine(tavtest::bothEngines(), ::testing::Values(
        ShownCase{"ADateAsShown", "it_IT", "Giorno", "02/04/1967", {1}},
        ShownCase{"ADateAsStored", "it_IT", "Giorno", "1967-04-02", {1}},
        ShownCase{"PartOfADate", "it_IT", "Giorno", "/12/", {2}},
        ShownCase{"AYearOfDates", "it_IT", "Giorno", "/2025", {4}},
        ShownCase{"TheItalianShortFormat", "it_IT", "Giorno", "25/12/24", {2}},
        ShownCase{"TheAmericanShortFormat", "en_US", "Giorno", "12/25/24", {2}},
        ShownCase{"TheDayFirstFormInAmericaToo", "en_US", "Giorno", "25/12/2024", {2}},
        ShownCase{"ADateAndTime", "it_IT", "Inizio", "25/12/2024 13:45", {2}},
        ShownCase{"AWildcardInADate", "it_IT", "Giorno", "0?/0?/", {1, 4}},
        ShownCase{"NoDateForAQuote", "it_IT", "Giorno", "02/04') or ('1", {}},
        ShownCase{"YesInItalian", "it_IT", "Fatto", "Sì", {1, 4}},
        ShownCase{"YesInAnyCase", "en_US", "Fatto", "sì", {1, 4}},
        ShownCase{"No", "it_IT", "Fatto", "No", {2}},
        ShownCase{"True", "it_IT", "Fatto", "true", {1, 4}},
        ShownCase{"False", "en_US", "Fatto", "Fal", {2}},
        ShownCase{"ABooleanAsStored", "it_IT", "Fatto", "1", {1, 4}},
        ShownCase{"ALetterOfBoth", "it_IT", "Fatto", "e", {1, 2, 4}},
        ShownCase{"NeitherForm", "it_IT", "Fatto", "forse", {}},
        ShownCase{"TextShownByADateBox", "it_IT", "Data", "25/12/2024", {2}},
        ShownCase{"ANumberShownByACheckBox", "it_IT", "Svolto", "Sì", {1, 4}},
        ShownCase{"ANumberShownByACheckBoxAsStored", "it_IT", "Svolto", "0", {2}},
        ShownCase{"TextShownAsItIs", "it_IT", "Testo", "25/12/2024", {}},
        ShownCase{"TextShownAsItIsFoundAsItIs", "it_IT", "Testo", "2024-12-25", {2}},
        ShownCase{"ATextFieldAsBefore", "it_IT", "Titolo", "na", {1, 2}})),
    tavtest::engineCaseName<ShownCase>);

// --- the results' columns ----------------------------------------------------------------------

// Every entry reads whole, at any count of matches, in the list's font whatever it is: the
// columns are as wide as the widest entry (fewer of them show and the list scrolls).
TEST_P(PanelTest, TheResultsReadWholeAtAnyCount) {
    store.exec(R"sql(
        WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 12000)
        INSERT INTO Persone (Nome, Cognome, Citta)
        SELECT 'Omonimo', CASE WHEN i <= 9 THEN 'Nove' WHEN i <= 19 THEN 'Dieci' ELSE 'Altro' END, 'Massa' FROM n;
    )sql");
    openOn();
    function("Cerca");
    field("Cognome");
    QListView* v = list1()->list();
    // Whether the text of entry `row` fits the room the view gives it.
    auto fits = [&](int row) {
        const QModelIndex i = v->model()->index(row, 0);
        v->scrollTo(i);
        const int margin = v->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, v) + 1;
        return v->fontMetrics().horizontalAdvance(list1()->List(row)) + 2 * margin <= v->visualRect(i).width();
    };
    struct Case { const char* field; const char* text; int count; };
    for (const Case& c : {Case{"Cognome", "Nove", 9}, Case{"Cognome", "Dieci", 10}, Case{"Citta", "Massa", 12000}}) {
        SCOPED_TRACE(c.text);
        field(c.field);
        search(QString::fromUtf8(c.text));
        ASSERT_EQ(list1()->ListCount(), c.count);
        for (int row : {0, c.count / 2, c.count - 1}) EXPECT_TRUE(fits(row)) << list1()->List(row).toStdString();
    }
    EXPECT_EQ(list1()->List(11999), "n° 12000");
    // A few matches share the list's width as five columns, as they always have.
    field("Cognome");
    search(QStringLiteral("Nove"));
    EXPECT_EQ(v->gridSize().width(), (list1()->width() - 2 * v->frameWidth()) / 5);
    // In a larger font the columns grow with it.
    field("Citta");
    search(QStringLiteral("Massa"));
    QFont big = list1()->Font();
    big.setPointSize(big.pointSize() * 2);
    list1()->setFont_(big);
    EXPECT_TRUE(fits(11999));
    EXPECT_EQ(list1()->List(11999), "n° 12000");
}

// --- an empty search is no dead end ------------------------------------------------------------

// Accepting a search that found nothing leaves the toolbar on an empty set; Cerca opens the
// panel on it again, as it was left, to search anew or to restore the full set.
TEST_P(PanelTest, ThePanelOpensAgainOnTheEmptySetASearchMade) {
    openOn();
    function("Cerca");
    field("Cognome");
    search(QStringLiteral("zzz"));
    ASSERT_EQ(data->recordset()->RecordCount(), 0);
    clickButton("sdButton3");
    EXPECT_EQ(enabled(), "11111111100");
    click(2);
    EXPECT_EQ(status(), "Nessuna voce");
    EXPECT_FALSE(nav->SSPanel2()->Visible());

    SequenceLog log(nav, box, beeps);
    click(4);
    EXPECT_EQ(log.take(), QStringList({"status: ", "AfterButton(4)"}));
    EXPECT_TRUE(nav->SSPanel2()->Visible());
    EXPECT_EQ(enabled(), "00000000000");
    EXPECT_EQ(layout(), "S");
    EXPECT_EQ(comboBox2()->Text(), "Cognome");
    EXPECT_EQ(text1()->Text(), "zzz");
    search(QStringLiteral("Ross"));
    EXPECT_EQ(ids(), QList<int>({1, 4}));
    clickButton("sdButton3");
    EXPECT_EQ(currentId(), 1);

    // Emptied again, then restored from the reopened panel.
    click(4);
    search(QStringLiteral("zzz"));
    clickButton("sdButton3");
    click(4);
    clickButton("sdButton2");
    EXPECT_EQ(ids(), kEveryone);
    EXPECT_EQ(enabled(), "11111111100");

    // An empty set that no search made (the table emptied by code) still opens no panel.
    store.exec("DELETE FROM Persone;");
    data->Refresh();
    click(4);
    EXPECT_FALSE(nav->SSPanel2()->Visible());
    EXPECT_EQ(status(), "Nessuna voce");
    EXPECT_TRUE(box->shown.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Engines, PanelTest, tavtest::bothEngines(), tavtest::engineParamName);
INSTANTIATE_TEST_SUITE_P(File, PanelFileTest, ::testing::Values(tavtest::Engine::Sqlite), tavtest::engineParamName);
