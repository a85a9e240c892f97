// A record navigator's command sequences, made by name on a data control as a navigator makes
// them, over a temporary file, with real text boxes bound to the data control.
#include "data_fixture.h"

#include "common/errors.h"

#include "platform/data/data_control.h"
#include "platform/host/dispatch.h"
#include "platform/host/form.h"
#include "platform/widgets/text_box.h"

#include <QLineEdit>
#include <QTest>

using namespace platform;
using tavtest::errorOf;

namespace {

class NavigatorSequenceFixture : public datatest::EngineFormFixture {
protected:
    void SetUp() override {
        EngineFormFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        makeForm();
        nome = bind(QStringLiteral("txtNome"), QStringLiteral("Nome"));
        cognome = bind(QStringLiteral("txtCognome"), QStringLiteral("Cognome"));
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        data->formLoaded();
        ASSERT_NE(rs(), nullptr);
    }
    // Shown at once, also when placed on the shown form.
    TextBox* bind(const QString& name, const QString& field) {
        TextBox* t = EngineFormFixture::bind(name, field);
        t->show();
        return t;
    }

    // The navigator's calls, all by name through the data control.
    QObject* rs() const { return getProperty(data, "Recordset").value<QObject*>(); }
    QVariant get(const char* member) const { return getProperty(rs(), member); }
    void call(const char* member, const QVariantList& args = {}) { callMethod(rs(), member, args); }
    int count() const { return get("RecordCount").toInt(); }
    int position() const { return get("AbsolutePosition").toInt() + 1; }
    void saveIfPending() {
        if (get("EditMode").toInt() != 0) callMethod(data, "SaveBoundRecord");
    }
    void addRecord(const std::function<void()>& beforeUpdate) {
        callMethod(data, "SaveBoundRecord");
        call("AddNew");
        beforeUpdate();
        callMethod(data, "SaveBoundRecord");
        setProperty(rs(), "Bookmark", get("LastModified"));
    }

    TextBox *nome = nullptr, *cognome = nullptr;
};

class NavigatorSequenceTest : public tavtest::OnEngines<NavigatorSequenceFixture> {};

TEST_P(NavigatorSequenceTest, AddStoresTheNewRecordAtOnceAndMakesItCurrent) {
    data->recordset()->setAbsolutePosition(2);
    // The BeforeUpdate handler fills the new record from code.
    addRecord([&] {
        EXPECT_EQ(cognome->Text(), QString());   // an addition starts empty
        cognome->setText(QStringLiteral("Neri"));
    });
    EXPECT_EQ(get("EditMode").toInt(), 0);
    EXPECT_EQ(count(), 7);
    EXPECT_EQ(position(), 7);
    EXPECT_EQ(cognome->Text(), QStringLiteral("Neri"));
    EXPECT_EQ(stored("SELECT count(*) FROM Contatti WHERE Cognome = 'Neri' AND Nome IS NULL"), QStringLiteral("1"));

    // The user completes it and saves: nothing is pending, the typed name is still written.
    type(nome, "Giulia");
    callMethod(data, "SaveBoundRecord");
    EXPECT_EQ(position(), 7);
    EXPECT_EQ(stored("SELECT Nome FROM Contatti WHERE Cognome = 'Neri'"), QStringLiteral("Giulia"));

    // Typing after the add and then cancelling shows the stored record again.
    type(nome, "Sbagliato");
    call("CancelUpdate", {1});
    EXPECT_EQ(nome->Text(), QStringLiteral("Giulia"));
    EXPECT_FALSE(nome->DataChanged());
    call("MoveFirst");
    EXPECT_EQ(stored("SELECT Nome FROM Contatti WHERE Cognome = 'Neri'"), QStringLiteral("Giulia"));
}

TEST_P(NavigatorSequenceTest, AddToAnEmptySetAndARefusedAdd) {
    auto* testo = bind(QStringLiteral("txtTesto"), QStringLiteral("Testo"));
    setProperty(data, "RecordSource", QStringLiteral("Vuota"));
    callMethod(data, "Refresh");
    EXPECT_EQ(count(), 0);
    addRecord([&] { testo->setText(QStringLiteral("primo")); });   // the first save finds nothing to do
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(position(), 1);
    EXPECT_EQ(testo->Text(), QStringLiteral("primo"));

    // Back on the contacts, an addition without the required surname is refused and stays
    // pending; the file is untouched.
    setProperty(data, "RecordSource", QStringLiteral("Contatti"));
    callMethod(data, "Refresh");
    const QByteArray before = store.fingerprint();
    EXPECT_EQ(errorOf([&] { addRecord([&] { nome->setText(QStringLiteral("Senza")); }); }), ErrRequiredField);
    EXPECT_EQ(store.fingerprint(), before);
    EXPECT_EQ(get("EditMode").toInt(), 2);
    EXPECT_EQ(count(), 6);
    // The next command that saves a pending edit tries again, with what the user added.
    type(cognome, "Corretto");
    saveIfPending();
    EXPECT_EQ(get("EditMode").toInt(), 0);
    EXPECT_EQ(stored("SELECT Nome FROM Contatti WHERE Cognome = 'Corretto'"), QStringLiteral("Senza"));
}

TEST_P(NavigatorSequenceTest, DeleteThenRefreshMakesTheFirstRecordCurrent) {
    setProperty(rs(), "AbsolutePosition", 2);
    saveIfPending();
    EXPECT_EQ(position(), 3);   // the number the confirmation asks about
    call("Delete");
    callMethod(data, "Refresh");
    EXPECT_EQ(count(), 5);
    EXPECT_EQ(position(), 1);
    EXPECT_EQ(cognome->Text(), QStringLiteral("Rossi"));
    EXPECT_EQ(stored("SELECT count(*) FROM Contatti WHERE ID = 3"), QStringLiteral("0"));

    // Deleting the only record leaves an empty set.
    store.exec("INSERT INTO Vuota VALUES (1, 'solo')");
    setProperty(data, "RecordSource", QStringLiteral("Vuota"));
    callMethod(data, "Refresh");
    ASSERT_EQ(count(), 1);
    call("Delete");
    callMethod(data, "Refresh");
    EXPECT_EQ(count(), 0);
    EXPECT_TRUE(get("BOF").toBool() && get("EOF").toBool());
}

TEST_P(NavigatorSequenceTest, ModifyThenSaveOrCancel) {
    setProperty(rs(), "AbsolutePosition", 1);
    // Modify, type, save: the record is written where it stands.
    saveIfPending();
    call("Edit");
    type(cognome, "Rossetti");
    callMethod(data, "SaveBoundRecord");
    EXPECT_EQ(get("EditMode").toInt(), 0);
    EXPECT_EQ(position(), 2);
    EXPECT_EQ(stored("SELECT Cognome FROM Contatti WHERE ID = 2"), QStringLiteral("Rossetti"));

    // A BeforeUpdate handler that writes a bound box from code is saved with the edit.
    call("Edit");
    type(cognome, "Rossetto");
    nome->setText(QStringLiteral("Annetta"));
    callMethod(data, "SaveBoundRecord");
    EXPECT_EQ(stored("SELECT Nome || ' ' || Cognome FROM Contatti WHERE ID = 2"), QStringLiteral("Annetta Rossetto"));

    // Modify, type, cancel: nothing written, the stored values shown again.
    call("Edit");
    type(cognome, "Scartato");
    call("CancelUpdate", {1});
    EXPECT_EQ(cognome->Text(), QStringLiteral("Rossetto"));
    EXPECT_EQ(stored("SELECT Cognome FROM Contatti WHERE ID = 2"), QStringLiteral("Rossetto"));
    call("CancelUpdate", {1});   // nothing pending: no failure

    // A refused save keeps the edit pending; the next move saves it first, then moves.
    call("Edit");
    type(cognome, "");
    const QByteArray before = store.fingerprint();
    EXPECT_EQ(errorOf([&] { callMethod(data, "SaveBoundRecord"); }), ErrRequiredField);
    EXPECT_EQ(store.fingerprint(), before);
    EXPECT_EQ(get("EditMode").toInt(), 1);
    EXPECT_EQ(errorOf([&] { saveIfPending(); }), ErrRequiredField);
    EXPECT_EQ(position(), 2);
    type(cognome, "Rosa");
    saveIfPending();
    call("MoveNext");
    EXPECT_EQ(position(), 3);
    EXPECT_EQ(stored("SELECT Cognome FROM Contatti WHERE ID = 2"), QStringLiteral("Rosa"));

    // Modify while editing saves the pending edit and begins a new one.
    call("Edit");
    type(nome, "Lucio");
    saveIfPending();
    call("Edit");
    EXPECT_EQ(get("EditMode").toInt(), 1);
    EXPECT_EQ(stored("SELECT Nome FROM Contatti WHERE ID = 3"), QStringLiteral("Lucio"));
}

TEST_P(NavigatorSequenceTest, MovesRunOffAnEndAndComeBack) {
    // Previous on the first record.
    call("MovePrevious");
    EXPECT_EQ(position(), 0);
    ASSERT_TRUE(get("BOF").toBool());
    call("MoveNext");
    EXPECT_EQ(position(), 1);
    EXPECT_EQ(cognome->Text(), QStringLiteral("Rossi"));
    // Next from the second record shows the third.
    call("MoveNext");
    call("MoveNext");
    EXPECT_EQ(position(), 3);
    // Next on the last record.
    call("MoveLast");
    call("MoveNext");
    EXPECT_EQ(position(), 0);
    ASSERT_TRUE(get("EOF").toBool());
    call("MovePrevious");
    EXPECT_EQ(position(), 6);
    EXPECT_EQ(cognome->Text(), QStringLiteral("Verdi"));
    // A move with an edit pending stores it before moving.
    call("Edit");
    type(nome, "Carlotta");
    saveIfPending();
    call("MoveFirst");
    EXPECT_EQ(stored("SELECT Nome FROM Contatti WHERE ID = 6"), QStringLiteral("Carlotta"));
}

TEST_P(NavigatorSequenceTest, SearchSortThenRestore) {
    // The search: refresh, filter on the field containing the text, open, list the matches.
    auto search = [&](const QString& field, QString text) -> QStringList {
        callMethod(data, "Refresh");
        text.replace(u'\'', QStringLiteral("''"));
        setProperty(rs(), "Filter", QStringLiteral("[%1] like '*%2*'").arg(field, text));
        try {
            setProperty(data, "Recordset", callMethod(rs(), "OpenRecordset"));
        } catch (const Error&) {
        }
        QStringList list;
        while (!get("EOF").toBool()) {
            list << QStringLiteral("n° %1").arg(position());
            call("MoveNext");
        }
        try {
            setProperty(rs(), "AbsolutePosition", 0);
        } catch (const Error&) {
        }
        return list;
    };
    EXPECT_EQ(search(QStringLiteral("Cognome"), QStringLiteral("d'a")), QStringList{QStringLiteral("n° 1")});
    EXPECT_EQ(cognome->Text(), QStringLiteral("D'Angelo"));
    EXPECT_EQ(search(QStringLiteral("Cognome"), QStringLiteral("ROS")), (QStringList{QStringLiteral("n° 1"), QStringLiteral("n° 2")}));
    EXPECT_EQ(cognome->Text(), QStringLiteral("Rossi"));
    EXPECT_EQ(search(QStringLiteral("Codice"), QStringLiteral("#")).size(), 5);   // wildcards keep their meaning
    EXPECT_EQ(search(QStringLiteral("Nome"), QString()).size(), 5);              // any text, not NULL
    // A filter the data control cannot use leaves the full set just rebuilt.
    EXPECT_EQ(search(QStringLiteral("Manca"), QStringLiteral("x")).size(), 6);
    // Nothing matches: an empty set, and going to its first record fails.
    EXPECT_TRUE(search(QStringLiteral("Cognome"), QStringLiteral("zz' or '1'='1")).isEmpty());
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(errorOf([&] { setProperty(rs(), "AbsolutePosition", 0); }), ErrInvalidArgument);

    // Search, go to a result, sort the matches descending.
    search(QStringLiteral("Cognome"), QStringLiteral("ros"));
    setProperty(rs(), "AbsolutePosition", 1);
    EXPECT_EQ(cognome->Text(), QStringLiteral("Rossini"));
    setProperty(rs(), "Sort", QStringLiteral("[Nome] DESC"));
    setProperty(data, "Recordset", callMethod(rs(), "OpenRecordset"));
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(position(), 1);
    EXPECT_EQ(nome->Text(), QStringLiteral("Mario"));
    setProperty(rs(), "Sort", QStringLiteral("[Nome]"));   // the second order replaces the first
    setProperty(data, "Recordset", callMethod(rs(), "OpenRecordset"));
    EXPECT_EQ(nome->Text(), QStringLiteral("Anna"));

    // Closed with the selection kept: the toolbar moves and edits within the matches.
    call("MoveLast");
    EXPECT_EQ(nome->Text(), QStringLiteral("Mario"));
    call("MoveNext");
    ASSERT_TRUE(get("EOF").toBool());
    call("MovePrevious");
    call("Edit");
    type(nome, "Mariano");
    saveIfPending();
    EXPECT_EQ(stored("SELECT Nome FROM Contatti WHERE ID = 1"), QStringLiteral("Mariano"));
    EXPECT_EQ(count(), 2);

    // Closed with the database restored: the full set, its first record current.
    callMethod(data, "Refresh");
    EXPECT_EQ(count(), 6);
    EXPECT_EQ(position(), 1);
    EXPECT_EQ(nome->Text(), QStringLiteral("Mariano"));
}

TEST_P(NavigatorSequenceTest, PrintQueryOnASecondDataControl) {
    // The navigator's own data control sits inside the navigator, not on the form directly.
    auto* navigator = new QWidget(form.get());
    auto* dbcr = new Data(navigator);
    dbcr->setObjectName(QStringLiteral("DBCR"));
    // Narrow the host's set first: the print query must not disturb it.
    setProperty(rs(), "Filter", QStringLiteral("[Citta] = 'Roma'"));
    setProperty(data, "Recordset", callMethod(rs(), "OpenRecordset"));
    call("MoveLast");
    QObject* hostSet = rs();

    setProperty(dbcr, "DatabaseName", getProperty(data, "DatabaseName"));
    setProperty(dbcr, "Connect", getProperty(data, "Connect"));
    setProperty(dbcr, "RecordSource", getProperty(data, "RecordSource"));
    callMethod(dbcr, "Refresh");
    // The field list comes from the host's set, in its order.
    auto* fields = get("Fields").value<QObject*>();
    QStringList names;
    for (int i = 0; i < getProperty(fields, "Count").toInt(); ++i)
        names << getProperty(callMethod(fields, "Item", {i}).value<QObject*>(), "Name").toString();
    EXPECT_EQ(names, (QStringList{"ID", "Nome", "Cognome", "Citta", "Email", "Codice", "Attivo"}));

    struct Case { const char* query; int fields; int records; };
    for (const Case& c : {Case{"select * from [Contatti]", 7, 6}, Case{"select [Cognome],[ID] from [Contatti]", 2, 6}}) {
        SCOPED_TRACE(c.query);
        setProperty(dbcr, "RecordSource", QString::fromUtf8(c.query));
        callMethod(dbcr, "Refresh");
        QObject* report = getProperty(dbcr, "Recordset").value<QObject*>();
        EXPECT_EQ(getProperty(getProperty(report, "Fields").value<QObject*>(), "Count").toInt(), c.fields);
        EXPECT_EQ(getProperty(report, "RecordCount").toInt(), c.records);
        EXPECT_EQ(getProperty(getProperty(report, "Fields", {0}).value<QObject*>(), "Name").toString(),
                  c.fields == 2 ? QStringLiteral("Cognome") : QStringLiteral("ID"));
    }
    // The host's set, its current record and its record source are as they were.
    EXPECT_EQ(rs(), hostSet);
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(position(), 2);
    EXPECT_EQ(cognome->Text(), QStringLiteral("D'Angelo"));
    EXPECT_EQ(getProperty(data, "RecordSource").toString(), QStringLiteral("Contatti"));

    // A host whose record source is SQL text, and the close pointing the copy back at it.
    setProperty(data, "RecordSource", QStringLiteral("SELECT * FROM [Contatti] WHERE [Attivo]=False"));
    callMethod(data, "Refresh");
    EXPECT_EQ(count(), 3);
    setProperty(dbcr, "RecordSource", QStringLiteral("select * from [Contatti]"));
    callMethod(dbcr, "Refresh");
    EXPECT_EQ(getProperty(getProperty(dbcr, "Recordset").value<QObject*>(), "RecordCount").toInt(), 6);
    setProperty(dbcr, "RecordSource", getProperty(data, "RecordSource"));
    callMethod(dbcr, "Refresh");
    EXPECT_EQ(getProperty(getProperty(dbcr, "Recordset").value<QObject*>(), "RecordCount").toInt(), 3);
}

INSTANTIATE_TEST_SUITE_P(Engines, NavigatorSequenceTest, tavtest::bothEngines(), tavtest::engineParamName);

}  // namespace
