// What only a database server brings: several clerks on the same records, each with a session of
// their own; the server going away and coming back; a role that may only read. Through forms
// loaded from form files, as `tavrion run` loads them, and real clicks on the navigator.
#include "navigator_fixture.h"

#include "common/pg_proxy.h"

#include "platform/host/form_file.h"

#include <QElapsedTimer>
#include <QScopeGuard>

using namespace navtest;

namespace {

// A clerk's form: the usual boxes over Contatti and the navigator, the data control reaching the
// server by its Connect alone.
class ClerkForm {
public:
    ClerkForm(const QString& connect, const QString& folder) {
        const QString text = QStringLiteral(R"toml([form]
Name = "frmContatti"
Caption = "Contatti"
Width = 8400
Height = 4200

[[control]]
Class = "Data"
Name = "Data1"
Visible = false
Connect = "%1"
RecordSource = "Contatti"

[[control]]
Class = "TextBox"
Name = "txtNome"
Left = 120
Top = 120
Width = 3000
Height = 345
DataSource = "Data1"
DataField = "Nome"

[[control]]
Class = "TextBox"
Name = "txtCognome"
Left = 120
Top = 540
Width = 3000
Height = 345
DataSource = "Data1"
DataField = "Cognome"

[[control]]
Class = "TextBox"
Name = "txtEmail"
Left = 120
Top = 960
Width = 3000
Height = 345
DataSource = "Data1"
DataField = "Email"

[[control]]
Class = "Tavrion.Navrel"
Name = "Navrel1"
Left = 60
Top = 2100
NomeDB = "Data1"
)toml").arg(connect);
        platform::FormLoadOptions options;
        options.userMode = true;
        form = platform::loadFormFromText(text, QStringLiteral("contatti.form"), folder, options);
        form->show();
        nav = qobject_cast<Navrel*>(form->controls().find(QStringLiteral("Navrel1")));
        data = qobject_cast<platform::Data*>(form->controls().find(QStringLiteral("Data1")));
    }
    platform::TextBox* box(const char* name) const {
        return qobject_cast<platform::TextBox*>(form->controls().find(QString::fromLatin1(name)));
    }
    void click(int index) {
        button::axButton* b = nav->sdButton1(index);
        QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, b->rect().center());
    }
    void type(const char* name, const QString& text) { tavtest::typeOver(box(name)->lineEdit(), text); }
    QString status() const { return nav->Label1()->Caption(); }
    int editMode() const { return data->recordset()->EditMode(); }

    std::unique_ptr<platform::Form> form;
    Navrel* nav = nullptr;
    platform::Data* data = nullptr;
};

class ServerFormTest : public NavigatorServerTest {
protected:
    // Each clerk's own session: the Connect differs by the name the session gives itself.
    std::unique_ptr<ClerkForm> clerk(const char* name) {
        return std::make_unique<ClerkForm>(store.uri() + QStringLiteral("&application_name=") + QLatin1String(name), dir.path());
    }
    QString detail(int i) { return box->shown.value(i).detail; }
};

// Two clerks on one record, the same field: the second save is refused with 3197 naming what
// changed, and what the first saved stays; saving again is the second clerk's choice.
TEST_P(ServerFormTest, TwoClerksChangeTheSameField) {
    auto anna = clerk("anna"), bruno = clerk("bruno");
    ASSERT_TRUE(anna->data->recordset() && bruno->data->recordset());
    anna->click(8);
    anna->type("txtNome", QStringLiteral("Mariolino"));
    bruno->click(8);
    bruno->type("txtNome", QStringLiteral("Marietto"));
    anna->click(9);
    EXPECT_EQ(stored("SELECT Nome FROM Contatti WHERE ID = 1"), QStringLiteral("Mariolino"));
    bruno->click(9);
    ASSERT_EQ(box->shown.size(), 1);
    EXPECT_TRUE(detail(0).startsWith(QStringLiteral("Errore 3197: "))) << qPrintable(detail(0));
    EXPECT_TRUE(detail(0).contains(QStringLiteral("'Nome' (now 'Mariolino')"))) << qPrintable(detail(0));
    EXPECT_EQ(box->shown[0].cause, QStringLiteral("Nel frattempo un altro utente ha modificato questa voce: «Nome» ora è «Mariolino». "
                                                  "Salvare di nuovo per sostituire la sua modifica con la propria, o annullare per vedere "
                                                  "la voce com'è ora."));
    EXPECT_EQ(stored("SELECT Nome FROM Contatti WHERE ID = 1"), QStringLiteral("Mariolino"));
    EXPECT_EQ(bruno->box("txtNome")->Text(), QStringLiteral("Marietto"));   // the typing is kept
    EXPECT_EQ(bruno->editMode(), 1);
    // Cancelled, the second clerk sees the first one's change.
    bruno->click(10);
    EXPECT_EQ(bruno->box("txtNome")->Text(), QStringLiteral("Mariolino"));
}

// Different fields: the second save is refused once, saying what the other clerk changed; the
// second save keeps both changes.
TEST_P(ServerFormTest, TwoClerksChangeDifferentFields) {
    auto anna = clerk("anna"), bruno = clerk("bruno");
    anna->click(8);
    anna->type("txtNome", QStringLiteral("Mariolino"));
    bruno->click(8);
    bruno->type("txtEmail", QStringLiteral("mario.rossi@ex.it"));
    anna->click(9);
    bruno->click(9);
    ASSERT_EQ(box->shown.size(), 1);
    EXPECT_TRUE(detail(0).contains(QStringLiteral("the field 'Nome' (now 'Mariolino')"))) << qPrintable(detail(0));
    EXPECT_TRUE(detail(0).contains(QStringLiteral("Save again to keep both"))) << qPrintable(detail(0));
    EXPECT_EQ(bruno->box("txtEmail")->Text(), QStringLiteral("mario.rossi@ex.it"));
    bruno->click(9);
    EXPECT_EQ(box->shown.size(), 1);
    EXPECT_EQ(stored("SELECT Nome || ' ' || Email FROM Contatti WHERE ID = 1"), QStringLiteral("Mariolino mario.rossi@ex.it"));
    EXPECT_EQ(bruno->status(), QStringLiteral("Modifica effettuata"));
    EXPECT_EQ(bruno->box("txtNome")->Text(), QStringLiteral("Mariolino"));   // both, as stored
}

// A record the other clerk deleted: the edit's save is refused as a record someone deleted, and
// the record leaves the set; a delete of a record the other clerk changed is refused.
TEST_P(ServerFormTest, ARecordTheOtherClerkDeletedOrChanged) {
    auto anna = clerk("anna"), bruno = clerk("bruno");
    bruno->data->recordset()->setAbsolutePosition(1);
    bruno->click(8);
    bruno->type("txtNome", QStringLiteral("Annetta"));
    anna->data->recordset()->setAbsolutePosition(1);
    box->answers = {platform::vbYes};
    anna->click(7);
    EXPECT_EQ(stored("SELECT count(*) FROM Contatti WHERE ID = 2"), QStringLiteral("0"));
    bruno->click(9);
    ASSERT_EQ(box->shown.size(), 2);   // Anna's confirmation, Bruno's refusal
    EXPECT_EQ(box->shown[1].cause, QStringLiteral("Nel frattempo un altro utente ha eliminato questa voce."));
    EXPECT_EQ(bruno->data->recordset()->RecordCount(), 4);
    bruno->click(2);   // nothing pending holds the move up
    EXPECT_EQ(box->shown.size(), 2);
    EXPECT_EQ(bruno->box("txtCognome")->Text(), QStringLiteral("Verdi"));
    EXPECT_EQ(stored("SELECT count(*) FROM Contatti WHERE Nome = 'Annetta'"), QStringLiteral("0"));

    // Changed by Anna since Bruno read it: Bruno's delete is refused, the record kept.
    anna->data->recordset()->setAbsolutePosition(1);   // Luca Verdi
    anna->click(8);
    anna->type("txtNome", QStringLiteral("Lucio"));
    anna->click(9);
    box->answers = {platform::vbYes};
    bruno->click(7);
    ASSERT_EQ(box->shown.size(), 4);
    EXPECT_TRUE(box->shown[3].detail.startsWith(QStringLiteral("Errore 3197: "))) << qPrintable(box->shown[3].detail);
    EXPECT_EQ(stored("SELECT Nome FROM Contatti WHERE ID = 3"), QStringLiteral("Lucio"));
}

// The server going away while a clerk types: the save that cannot reach it is refused, saying
// so and naming the server and the database; the typing stays; once the server is back, the next
// save reconnects by itself and lands.
TEST_P(ServerFormTest, TheServerGoneMidEditLosesNothingTyped) {
    const QString socket = qEnvironmentVariable("TAVRION_TEST_PG_HOST") + QStringLiteral("/.s.PGSQL.") + qEnvironmentVariable("TAVRION_TEST_PG_PORT");
    tavtest::PgProxy proxy(socket);
    QString connect = store.uri();
    const QString db = connect.section(u'?', 0, 0).section(u'/', -1);
    connect = QStringLiteral("postgresql://127.0.0.1:%1/%2?user=tavrion&connect_timeout=5").arg(proxy.port()).arg(db);
    auto anna = std::make_unique<ClerkForm>(connect, dir.path());
    ASSERT_TRUE(anna->data->recordset());
    anna->click(8);
    anna->type("txtNome", QStringLiteral("Mariolino"));
    proxy.down();   // the server stops: every session ends, none is taken
    anna->click(9);
    ASSERT_EQ(box->shown.size(), 1);
    const QString refused = detail(0);
    EXPECT_TRUE(refused.startsWith(QStringLiteral("Errore 3151: The server 127.0.0.1:%1 of the database '%2' cannot be reached: ").arg(proxy.port()).arg(db)))
        << qPrintable(refused);
    EXPECT_EQ(anna->box("txtNome")->Text(), QStringLiteral("Mariolino"));
    EXPECT_EQ(anna->editMode(), 1);
    anna->click(2);   // still down: the move's save is refused too, and the move waits
    EXPECT_EQ(box->shown.size(), 2);
    EXPECT_EQ(anna->data->recordset()->AbsolutePosition(), 0);

    proxy.up();   // back
    anna->click(9);
    EXPECT_EQ(box->shown.size(), 2) << qPrintable(detail(2));
    EXPECT_EQ(stored("SELECT Nome FROM Contatti WHERE ID = 1"), QStringLiteral("Mariolino"));
    EXPECT_EQ(anna->status(), QStringLiteral("Modifica effettuata"));

    // A cut with the server still there (a restart between two clicks): the next move just works.
    proxy.cut();
    anna->click(2);
    EXPECT_EQ(box->shown.size(), 2) << qPrintable(detail(2));
    EXPECT_EQ(anna->box("txtCognome")->Text(), QStringLiteral("Bianchi"));
}

// The session ended by an administrator (pg_terminate_backend) while the clerk types.
TEST_P(ServerFormTest, ASessionEndedByTheAdministratorIsOpenedAgain) {
    auto anna = clerk("anna");
    anna->click(8);
    anna->type("txtCognome", QStringLiteral("Rossetti"));
    EXPECT_EQ(stored("SELECT count(pg_terminate_backend(pid)) > 0 FROM pg_stat_activity WHERE datname = current_database() AND application_name = 'anna'"), QStringLiteral("t"));
    anna->click(9);
    EXPECT_TRUE(box->shown.isEmpty()) << qPrintable(detail(0));
    EXPECT_EQ(stored("SELECT Cognome FROM Contatti WHERE ID = 1"), QStringLiteral("Rossetti"));
}

// A role that may only read: the form opens, shows the records and moves; a change is refused
// with 3027 and a text that says why, and nothing is written.
TEST_P(ServerFormTest, AReadOnlyRoleGetsAReadOnlyForm) {
    store.exec("DROP ROLE IF EXISTS lettore; CREATE ROLE lettore LOGIN; GRANT USAGE ON SCHEMA public TO lettore; "
               "GRANT SELECT ON ALL TABLES IN SCHEMA public TO lettore");
    const auto dropRole = qScopeGuard([&] { store.exec("DROP OWNED BY lettore; DROP ROLE IF EXISTS lettore"); });
    QString connect = store.uri();
    connect.replace(QStringLiteral("user=tavrion"), QStringLiteral("user=lettore"));
    {
        ClerkForm reader(connect, dir.path());
        ASSERT_TRUE(reader.data->recordset());
        EXPECT_TRUE(box->shown.isEmpty()) << qPrintable(box->shown.value(0).prompt);
        EXPECT_EQ(reader.box("txtCognome")->Text(), QStringLiteral("Rossi"));
        reader.click(2);
        EXPECT_EQ(reader.box("txtCognome")->Text(), QStringLiteral("Bianchi"));
        EXPECT_FALSE(reader.data->recordset()->Updatable());
        reader.click(8);
        ASSERT_EQ(box->shown.size(), 1);
        EXPECT_TRUE(detail(0).startsWith(QStringLiteral("Errore 3027: Cannot update: the server lets the user 'lettore' read the table "
                                                         "'Contatti' but not change it."))) << qPrintable(detail(0));
        // Typed all the same, Salva is refused the same way; Annulla gives the record back.
        reader.type("txtCognome", QStringLiteral("Bianchetti"));
        reader.click(9);
        ASSERT_EQ(box->shown.size(), 2);
        EXPECT_TRUE(detail(1).startsWith(QStringLiteral("Errore 3027: "))) << qPrintable(detail(1));
        EXPECT_EQ(stored("SELECT Cognome FROM Contatti WHERE ID = 2"), QStringLiteral("Bianchi"));
        reader.click(10);
        EXPECT_EQ(reader.box("txtCognome")->Text(), QStringLiteral("Bianchi"));
    }
    // A role whose sessions the server keeps read-only.
    store.exec("ALTER ROLE lettore SET default_transaction_read_only = on; GRANT INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO lettore");
    ClerkForm reader(connect, dir.path());
    ASSERT_TRUE(reader.data->recordset());
    reader.click(8);
    ASSERT_EQ(box->shown.size(), 3);
    EXPECT_TRUE(detail(2).contains(QStringLiteral("the server keeps the sessions of the user 'lettore'"))) << qPrintable(detail(2));
}

// Filters and search texts full of quotes and brackets are values: they find what they say and
// change no statement (the table and its rows are all there after them).
TEST_P(ServerFormTest, QuotesAndBracketsInAFilterAreValues) {
    auto anna = clerk("anna");
    const char* const hostile[] = {
        "x'); DROP TABLE \"Contatti\"; --",
        "]; DELETE FROM [Contatti]; [",
        "' or 1=1 or ''='",
        "$1 $$ \\' \\\" \\\\",
    };
    auto rs = anna->data->recordset();
    for (const char* h : hostile) {
        SCOPED_TRACE(h);
        QString literal = QString::fromUtf8(h);
        literal.replace(u'\'', QStringLiteral("''"));
        rs->setFilter(QStringLiteral("[Cognome] = '%1' or [Nome] like '*%1*'").arg(literal));
        const auto filtered = rs->openRecordset();
        EXPECT_EQ(filtered->RecordCount(), 0);
        EXPECT_EQ(stored("SELECT count(*) FROM Contatti"), QStringLiteral("5"));
    }
    // And one that is meant: the apostrophe found as itself.
    store.exec("UPDATE Contatti SET Cognome = 'D''Angelo [ex]' WHERE ID = 3");
    rs->setFilter(QStringLiteral("[Cognome] like '*''Angelo [[]ex]*'"));
    EXPECT_EQ(rs->openRecordset()->RecordCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Server, ServerFormTest, ::testing::Values(tavtest::Engine::Postgres), tavtest::engineParamName);

}  // namespace
