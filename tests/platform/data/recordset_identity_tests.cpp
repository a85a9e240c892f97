// Saves land on the record that was read, or nowhere: rows found by primary key (or, without
// one, by row number checked against every column), saves conditional on what was read, a
// changed key followed, names that cannot change a statement, and reads that fail reported.
// A second connection plays the other program.
#include "data_fixture.h"

#include "common/errors.h"

#include "platform/data/data_control.h"
#include "platform/data/recordset.h"
#include "platform/host/form.h"
#include "platform/host/test_services.h"

#include <QAbstractButton>

using namespace platform;
using datatest::execSql;
using datatest::fileHash;
using tavtest::failureOf;

namespace {

class IdentityTest : public datatest::DataFixture {
protected:
    std::shared_ptr<sql::Database> connect() { return sql::Database::open(path, {false, false}); }
    std::shared_ptr<Recordset> open(const QString& source) {
        if (!db_) db_ = connect();
        return Recordset::open(db_, source);
    }
    // The fixture's file as it was made.
    void fresh() {
        db_.reset();
        QFile::remove(path);
        execSql(path, datatest::kSchema);
    }
    std::shared_ptr<sql::Database> db_;
};

TEST_F(IdentityTest, TwoUsersEditingOneFieldTheSecondIsRefusedAndKeepsTyping) {
    auto a = Recordset::open(connect(), QStringLiteral("Contatti"));
    auto b = Recordset::open(connect(), QStringLiteral("Contatti"));
    a->setAbsolutePosition(1);
    b->setAbsolutePosition(1);   // both see Anna
    a->Edit();
    a->setValue("Nome", QStringLiteral("Annalisa"));
    a->Update();
    b->Edit();
    b->setValue("Nome", QStringLiteral("Annamaria"));
    const QByteArray before = fileHash(path);
    const auto e = failureOf([&] { b->Update(); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->number(), ErrDataChanged);
    EXPECT_TRUE(e->description().contains(QLatin1String("'Nome'"))) << e->description().toStdString();
    EXPECT_EQ(fileHash(path), before);
    EXPECT_EQ(b->EditMode(), Recordset::EditInProgress);
    EXPECT_EQ(b->value("Nome").toString(), QStringLiteral("Annamaria"));
    // Told once, the user may save again: their change replaces the other one.
    b->Update();
    EXPECT_EQ(stored("SELECT Nome FROM Contatti WHERE ID = 2"), QStringLiteral("Annamaria"));
    EXPECT_EQ(stored("SELECT count(*) FROM Contatti"), QStringLiteral("6"));
    // Or cancels, and sees the other user's version.
    a->Edit();
    a->setValue("Nome", QStringLiteral("Anna Maria"));
    EXPECT_EQ(failureOf([&] { a->Update(); })->number(), ErrDataChanged);
    a->CancelUpdate(1);
    EXPECT_EQ(a->value("Nome").toString(), QStringLiteral("Annamaria"));
    EXPECT_EQ(stored("SELECT Nome FROM Contatti WHERE ID = 2"), QStringLiteral("Annamaria"));
}

TEST_F(IdentityTest, TwoUsersEditingDifferentFieldsAreToldOnceAndKeepBothChanges) {
    auto a = Recordset::open(connect(), QStringLiteral("Contatti"));
    auto b = Recordset::open(connect(), QStringLiteral("Contatti"));
    a->setAbsolutePosition(1);
    b->setAbsolutePosition(1);
    a->Edit();
    b->Edit();
    a->setValue("Nome", QStringLiteral("Annalisa"));
    b->setValue("Email", QStringLiteral("anna@nuova.it"));
    a->Update();
    const QByteArray before = fileHash(path);
    // The second is told what the first changed, with its value, and nothing is written.
    const auto e = failureOf([&] { b->Update(); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->number(), ErrDataChanged);
    EXPECT_TRUE(e->description().contains(QLatin1String("the field 'Nome' (now 'Annalisa')"))) << e->description().toStdString();
    EXPECT_TRUE(e->description().contains(QLatin1String("keep both"))) << e->description().toStdString();
    EXPECT_FALSE(e->description().contains(QLatin1String("Email"))) << e->description().toStdString();
    EXPECT_EQ(fileHash(path), before);
    // The edit stays, now showing the other's value in the field it did not change.
    EXPECT_EQ(b->EditMode(), Recordset::EditInProgress);
    EXPECT_EQ(b->value("Nome").toString(), QStringLiteral("Annalisa"));
    EXPECT_EQ(b->value("Email").toString(), QStringLiteral("anna@nuova.it"));
    // Saving again writes only the field it changed: both changes are kept.
    b->Update();
    EXPECT_EQ(stored("SELECT Nome || ' ' || Email FROM Contatti WHERE ID = 2"), QStringLiteral("Annalisa anna@nuova.it"));
    EXPECT_EQ(b->value("Nome").toString(), QStringLiteral("Annalisa"));
}

TEST_F(IdentityTest, ARecordChangedOrDeletedByAnotherProgramIsNotSavedOver) {
    // The set shows a record; another program changes the file; the user saves or deletes. A
    // record deleted, or deleted and replaced by another under its key, is told as deleted and
    // leaves the set; one changed is told with what changed and stays.
    struct Case {
        const char* what;
        const char* table;
        int position;
        const char* other;
        bool deleting;
        const char* says;
        bool gone;   // the record leaves the set
    };
    const Case cases[] = {
        {"deleted, then edited", "Contatti", 1, "DELETE FROM Contatti WHERE ID = 2", false, "deleted", true},
        {"deleted, then deleted", "Contatti", 1, "DELETE FROM Contatti WHERE ID = 2", true, "deleted", true},
        // Deleting the last record and adding one gives the new record the same key. Where the
        // key is the row number, a record of which every other field differs is another record.
        {"integer key reused, then edited", "Contatti", 5,
         "DELETE FROM Contatti WHERE ID = 6; INSERT INTO Contatti (Nome, Cognome, Citta, Email, Codice, Attivo) "
         "VALUES ('Nuovo', 'Utente', 'Roma', 'nuovo@ex.it', 'Z9', 1)", false,
         "deleted", true},
        {"integer key reused, then deleted", "Contatti", 5,
         "DELETE FROM Contatti WHERE ID = 6; INSERT INTO Contatti (Nome, Cognome, Citta, Email, Codice, Attivo) "
         "VALUES ('Nuovo', 'Utente', 'Roma', 'nuovo@ex.it', 'Z9', 1)", true,
         "deleted", true},
        // A text key: the new record has another row number, though every field but one is the same.
        {"text key reused, then edited", "Articoli", 1,
         "DELETE FROM Articoli WHERE Codice = 'B2'; INSERT INTO Articoli VALUES ('B2', 'dado', 'nuovo')", false, "deleted", true},
        {"text key renamed and reused", "Articoli", 1,
         "UPDATE Articoli SET Codice = 'B9' WHERE Codice = 'B2'; INSERT INTO Articoli VALUES ('B2', 'dado', NULL)", false,
         "deleted", true},
        {"another field changed, then edited", "Contatti", 1, "UPDATE Contatti SET Email = 'altra@ex.it' WHERE ID = 2", false,
         "'Email' (now 'altra@ex.it')", false},
        {"another field changed, then deleted", "Contatti", 1, "UPDATE Contatti SET Email = 'altra@ex.it' WHERE ID = 2", true,
         "'Email' (now 'altra@ex.it')", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        execSql(path, "CREATE TABLE Articoli (Codice TEXT PRIMARY KEY, Descrizione TEXT, Note TEXT);"
                      "INSERT INTO Articoli VALUES ('A1', 'vite', NULL), ('B2', 'dado', NULL), ('C3', 'rondella', NULL);");
        const QString table = QString::fromUtf8(c.table);
        const char* field = table == u"Articoli" ? "Descrizione" : "Nome";
        auto rs = open(table);
        const int records = rs->RecordCount();
        rs->setAbsolutePosition(c.position);
        const QString shown = rs->value(field).toString();
        execSql(path, c.other);
        const QByteArray before = fileHash(path);
        const auto e = failureOf([&] {
            if (c.deleting) return rs->Delete();
            rs->Edit();
            rs->setValue(field, QStringLiteral("Mio"));
            rs->Update();
        });
        ASSERT_TRUE(e);
        EXPECT_EQ(e->number(), ErrDataChanged);
        EXPECT_TRUE(e->description().contains(QLatin1String(c.says))) << e->description().toStdString();
        EXPECT_EQ(fileHash(path), before);
        if (c.gone) {
            // Nothing is pending that a second save could write onto the newcomer, and the next
            // move goes where it is asked to.
            EXPECT_EQ(rs->RecordCount(), records - 1);
            EXPECT_FALSE(rs->hasCurrent());
            EXPECT_EQ(rs->EditMode(), Recordset::EditNone);
            EXPECT_EQ(failureOf([&] { rs->Update(); })->number(), ErrUpdateWithoutEdit);
            EXPECT_EQ(fileHash(path), before);
            rs->MoveFirst();
            EXPECT_EQ(rs->AbsolutePosition(), 0);
            continue;
        }
        EXPECT_EQ(rs->RecordCount(), records);
        EXPECT_EQ(rs->AbsolutePosition(), c.position);
        if (!c.deleting) {
            EXPECT_EQ(rs->value(field).toString(), QStringLiteral("Mio"));   // the typing stays
            EXPECT_EQ(rs->value("Email").toString(), QStringLiteral("altra@ex.it"));
            rs->Update();   // told once: both changes are kept
            EXPECT_EQ(stored("SELECT Nome || ' ' || Email FROM Contatti WHERE ID = 2"), QStringLiteral("Mio altra@ex.it"));
        } else {
            EXPECT_EQ(rs->value(field).toString(), shown);
            // A move there again shows the file as it is.
            rs->MoveFirst();
            rs->setAbsolutePosition(c.position);
            EXPECT_EQ(rs->value("Email").toString(), QStringLiteral("altra@ex.it"));
        }
    }
}

TEST_F(IdentityTest, SavingAgainAfterARefusalNeverLandsOnANewcomer) {
    // Told of a change, the user saves again; meanwhile the record was deleted and another, the
    // same to the letter, added under its key: its row number tells it, so the second save is
    // told as deleted and writes nothing.
    execSql(path, "CREATE TABLE Articoli (Codice TEXT PRIMARY KEY, Descrizione TEXT, Note TEXT);"
                  "INSERT INTO Articoli VALUES ('A1', 'vite', NULL), ('B2', 'dado', NULL), ('C3', 'rondella', NULL);");
    auto rs = open(QStringLiteral("Articoli"));
    rs->setAbsolutePosition(1);
    rs->Edit();
    rs->setValue("Note", QStringLiteral("mia"));
    execSql(path, "UPDATE Articoli SET Descrizione = 'dado M6' WHERE Codice = 'B2'");
    EXPECT_EQ(failureOf([&] { rs->Update(); })->number(), ErrDataChanged);
    execSql(path, "DELETE FROM Articoli WHERE Codice = 'B2'; INSERT INTO Articoli VALUES ('B2', 'dado M6', NULL);");
    const QByteArray before = fileHash(path);
    const auto e = failureOf([&] { rs->Update(); });
    ASSERT_TRUE(e);
    EXPECT_TRUE(e->description().contains(QLatin1String("deleted"))) << e->description().toStdString();
    EXPECT_EQ(fileHash(path), before);
    EXPECT_EQ(stored("SELECT ifnull(Note, 'none') FROM Articoli WHERE Codice = 'B2'"), QStringLiteral("none"));
}

TEST_F(IdentityTest, WithoutAKeyARowThatMovedIsNotSavedOver) {
    execSql(path, "CREATE TABLE Note (Testo TEXT, Valore INTEGER);"
                  "INSERT INTO Note VALUES ('r1', 1), ('r2', 2), ('r3', 3), ('r4', 4), ('r5', 5), ('r6', 6), ('r7', 7);");
    auto rs = open(QStringLiteral("Note"));
    EXPECT_TRUE(rs->Updatable());
    rs->setAbsolutePosition(4);
    ASSERT_EQ(rs->value("Testo").toString(), QStringLiteral("r5"));
    // Another program deletes a row and compacts the file: the rows after it are renumbered.
    execSql(path, "DELETE FROM Note WHERE Testo = 'r3'; VACUUM;");
    ASSERT_EQ(stored("SELECT Testo FROM Note WHERE rowid = 5"), QStringLiteral("r6"));
    const QByteArray before = fileHash(path);
    // Only the row's values tell r6, now under r5's row number, from r5: every one differs, so
    // r5 is taken for gone, for a save as for a delete.
    rs->Edit();
    rs->setValue("Valore", 50);
    const auto saved = failureOf([&] { rs->Update(); });
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->number(), ErrDataChanged);
    EXPECT_TRUE(saved->description().contains(QLatin1String("deleted"))) << saved->description().toStdString();
    EXPECT_EQ(fileHash(path), before);
    EXPECT_FALSE(rs->hasCurrent());
    rs->MoveFirst();
    rs->setAbsolutePosition(4);   // r7, now under r6's row number
    ASSERT_EQ(rs->value("Testo").toString(), QStringLiteral("r7"));
    execSql(path, "UPDATE Note SET Testo = 'R7' WHERE Testo = 'r7'");
    const QByteArray changed = fileHash(path);
    const auto deleted = failureOf([&] { rs->Delete(); });
    ASSERT_TRUE(deleted);
    EXPECT_TRUE(deleted->description().contains(QLatin1String("'Testo' (now 'R7')"))) << deleted->description().toStdString();
    EXPECT_EQ(fileHash(path), changed);
    // A row that did not move is still saved, and deleted, as usual.
    rs->setAbsolutePosition(0);
    rs->Edit();
    rs->setValue("Valore", 10);
    rs->Update();
    EXPECT_EQ(stored("SELECT group_concat(Testo || '=' || Valore, ' ') FROM Note"), QStringLiteral("r1=10 r2=2 r4=4 r5=5 r6=6 R7=7"));
    rs->setAbsolutePosition(1);
    rs->Delete();
    EXPECT_EQ(stored("SELECT group_concat(Testo, ' ') FROM Note"), QStringLiteral("r1 r4 r5 r6 R7"));
}

TEST_F(IdentityTest, AColumnNamedRowidIsNoIdentity) {
    execSql(path, "CREATE TABLE Strana (rowid INTEGER, Nome TEXT); INSERT INTO Strana VALUES (1, 'a'), (1, 'b');"
                  "CREATE TABLE ConChiave (rowid INTEGER, Nome TEXT PRIMARY KEY); INSERT INTO ConChiave VALUES (1, 'a'), (1, 'b');"
                  "CREATE TABLE Ombra (rowid INTEGER, _rowid_ INTEGER, oid INTEGER, Nome TEXT);"
                  "INSERT INTO Ombra VALUES (1, 1, 1, 'a'), (1, 1, 1, 'b');");
    for (const char* table : {"Strana", "ConChiave"}) {
        SCOPED_TRACE(table);
        auto rs = open(QString::fromUtf8(table));
        EXPECT_TRUE(rs->Updatable());
        rs->Edit();
        rs->setValue("Nome", QStringLiteral("A"));
        rs->Update();
        const QByteArray list = QByteArray("SELECT group_concat(Nome, ' ') FROM ") + table;
        EXPECT_EQ(stored(list.constData()), QStringLiteral("A b"));
        rs->MoveLast();
        rs->Delete();
        EXPECT_EQ(stored(list.constData()), QStringLiteral("A"));
    }
    // No key, and every name of the row number taken: readable, and read-only with the reason.
    auto rs = open(QStringLiteral("Ombra"));
    EXPECT_EQ(rs->RecordCount(), 2);
    rs->MoveLast();
    EXPECT_EQ(rs->value("Nome").toString(), QStringLiteral("b"));
    EXPECT_FALSE(rs->Updatable());
    for (auto change : {&Recordset::Edit, &Recordset::AddNew, &Recordset::Delete}) {
        const auto e = failureOf([&] { ((*rs).*change)(); });
        ASSERT_TRUE(e);
        EXPECT_EQ(e->number(), ErrReadOnly);
        EXPECT_TRUE(e->description().contains(QLatin1String("no primary key"))) << e->description().toStdString();
        EXPECT_TRUE(e->description().contains(QLatin1String("rowid"))) << e->description().toStdString();
    }
}

TEST_F(IdentityTest, ChangingThePrimaryKeyFollowsTheRecord) {
    execSql(path, "CREATE TABLE Articoli (Codice TEXT PRIMARY KEY, Descrizione TEXT);"
                  "INSERT INTO Articoli VALUES ('A1', 'vite'), ('B2', 'dado'), ('C3', 'rondella');"
                  "CREATE TABLE Righe (Ordine INTEGER, Riga INTEGER, Qta INTEGER, PRIMARY KEY (Ordine, Riga));"
                  "INSERT INTO Righe VALUES (1, 1, 10), (1, 2, 20), (2, 1, 30);"
                  "CREATE TABLE Sigle (Sigla TEXT PRIMARY KEY, Nome TEXT) WITHOUT ROWID;"
                  "INSERT INTO Sigle VALUES ('MI', 'Milano'), ('RM', 'Roma'), ('TO', 'Torino');");
    struct Case {
        const char* table;
        const char* key;
        QVariant newKey;
        const char* field;     // changed after the key, to "x" (0 for a number)
        const char* record;    // the second record as stored
        const char* edited;    // ... after both changes
        const char* keys;      // the keys left after deleting it
        const char* left;
    };
    const Case cases[] = {
        {"Contatti", "ID", 20, "Nome", "SELECT ID || Nome FROM Contatti WHERE Cognome = 'Rossini'", "20x",
         "SELECT group_concat(ID) FROM (SELECT ID FROM Contatti ORDER BY ID)", "1,3,4,5,6"},
        {"Articoli", "Codice", QStringLiteral("B9"), "Descrizione", "SELECT Codice || Descrizione FROM Articoli WHERE rowid = 2", "B9x",
         "SELECT group_concat(Codice) FROM (SELECT Codice FROM Articoli ORDER BY 1)", "A1,C3"},
        {"Righe", "Riga", 7, "Qta", "SELECT Ordine || Riga || Qta FROM Righe WHERE rowid = 2", "170",
         "SELECT group_concat(k) FROM (SELECT Ordine || Riga AS k FROM Righe ORDER BY 1)", "11,21"},
        {"Sigle", "Sigla", QStringLiteral("AA"), "Nome", "SELECT Sigla || Nome FROM Sigle WHERE Sigla = 'AA'", "AAx",
         "SELECT group_concat(Sigla) FROM (SELECT Sigla FROM Sigle ORDER BY 1)", "MI,TO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        auto rs = open(QString::fromUtf8(c.table));
        EXPECT_TRUE(rs->Updatable());
        rs->setAbsolutePosition(1);
        rs->Edit();
        rs->setValue(c.key, c.newKey);
        rs->Update();
        EXPECT_EQ(rs->AbsolutePosition(), 1);
        EXPECT_EQ(rs->value(c.key).toString(), c.newKey.toString());
        EXPECT_EQ(rs->LastModified(), rs->Bookmark());
        rs->MoveFirst();
        rs->setBookmark(rs->LastModified());
        EXPECT_EQ(rs->AbsolutePosition(), 1);
        // The record is still current under its new key: edits and deletes reach it.
        rs->Edit();
        rs->setValue(c.field, c.field == std::string_view("Qta") ? QVariant(0) : QVariant(QStringLiteral("x")));
        rs->Update();
        EXPECT_EQ(stored(c.record), QString::fromUtf8(c.edited));
        rs->Delete();
        EXPECT_EQ(stored(c.keys), QString::fromUtf8(c.left));
        rs->MoveNext();
        EXPECT_EQ(rs->AbsolutePosition(), 1);
    }
}

TEST_F(IdentityTest, NamesHoldingPlaceholdersChangeOnlyTheirOwnCell) {
    execSql(path, R"sql(CREATE TABLE "Voci %1" ("id%3" INTEGER PRIMARY KEY, "a%1" TEXT, "%2" TEXT, "c%3%1" TEXT);
                       INSERT INTO "Voci %1" VALUES (1, 'a1', 'b1', 'c1'), (2, 'a2', 'b2', 'c2'), (3, 'a3', 'b3', 'c3');
                       CREATE TABLE "%2" ("%1" TEXT PRIMARY KEY, "%3" TEXT); INSERT INTO "%2" VALUES ('x', 'y');)sql");
    const char* dump = R"sql(SELECT group_concat("id%3" || ':' || "a%1" || ':' || "%2" || ':' || ifnull("c%3%1", ''), ' ') FROM "Voci %1")sql";
    auto rs = open(QStringLiteral("[Voci %1]"));
    rs->setAbsolutePosition(1);
    rs->Edit();
    rs->setValue("%2", QStringLiteral("B2"));
    rs->setValue("c%3%1", QStringLiteral("C2"));
    rs->Update();
    EXPECT_EQ(stored(dump), QStringLiteral("1:a1:b1:c1 2:a2:B2:C2 3:a3:b3:c3"));
    rs->AddNew();
    rs->setValue("a%1", QStringLiteral("a4"));
    rs->setValue("%2", QStringLiteral("b4"));
    rs->Update();
    rs->MoveFirst();
    rs->Delete();
    EXPECT_EQ(stored(dump), QStringLiteral("2:a2:B2:C2 3:a3:b3:c3 4:a4:b4:"));
    rs->setFilter(QStringLiteral("[%2] like 'b*'"));
    rs->setSort(QStringLiteral("[a%1] DESC"));
    auto narrowed = rs->openRecordset();
    EXPECT_EQ(narrowed->RecordCount(), 3);   // 'B2' too: like ignores letter case
    EXPECT_EQ(narrowed->value("id%3").toInt(), 4);

    auto other = open(QStringLiteral("%2"));
    other->Edit();
    other->setValue("%1", QStringLiteral("z"));
    other->Update();
    EXPECT_EQ(stored(R"sql(SELECT "%1" || "%3" FROM "%2")sql"), QStringLiteral("zy"));
}

TEST_F(IdentityTest, AReadThatFailsIsReportedAndTheRecordStaysShown) {
    auto rs = open(QStringLiteral("Contatti"));
    rs->Edit();
    rs->setValue("Nome", QStringLiteral("Mariolino"));
    // Another program holds the file: nothing can be read until it lets go.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    for (auto move : {&Recordset::MoveNext, &Recordset::MoveLast}) {
        const auto e = failureOf([&] { ((*rs).*move)(); });
        ASSERT_TRUE(e);
        EXPECT_EQ(e->number(), ErrDatabaseLocked) << e->description().toStdString();
        EXPECT_EQ(rs->AbsolutePosition(), 0);
        EXPECT_EQ(rs->EditMode(), Recordset::EditInProgress);
        EXPECT_EQ(rs->value("Nome").toString(), QStringLiteral("Mariolino"));
    }
    EXPECT_EQ(failureOf([&] { rs->CancelUpdate(1); })->number(), ErrDatabaseLocked);
    EXPECT_EQ(rs->value("Nome").toString(), QStringLiteral("Mariolino"));

    // Through a data control: the user is told, and the text boxes keep the record.
    platform::testing::MessageBoxGuard box;
    Form form;
    form.setDirectory(dir.path());
    auto* data = form.add<Data>(QStringLiteral("Data1"));
    data->setDatabaseName(QStringLiteral("test.sqlite"));
    data->setRecordSource(QStringLiteral("Contatti"));
    auto* cognome = form.add<datatest::BoundBox>(QStringLiteral("txtCognome"));
    cognome->setDataSource(QStringLiteral("Data1"));
    cognome->setDataField(QStringLiteral("Cognome"));
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    data->Refresh();
    ASSERT_EQ(cognome->text, QStringLiteral("Rossi"));
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    data->arrow(Data::Next)->click();
    ASSERT_EQ(box->shown.size(), 1u);
    EXPECT_TRUE(box->shown[0].prompt.contains(QLatin1String("locked"))) << box->shown[0].prompt.toStdString();
    EXPECT_EQ(cognome->text, QStringLiteral("Rossi"));
    EXPECT_EQ(data->recordset()->AbsolutePosition(), 0);

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    data->arrow(Data::Next)->click();
    EXPECT_EQ(cognome->text, QStringLiteral("Rossini"));
    rs->CancelUpdate(1);
    rs->MoveNext();
    EXPECT_EQ(rs->value("Nome").toString(), QStringLiteral("Anna"));
}

TEST_F(IdentityTest, EmptyKeyValuesFallBackToTheRowNumber) {
    // Old tables may hold NULL in a key that is not an integer: such rows share "their" key.
    execSql(path, "CREATE TABLE Vecchia (Codice TEXT PRIMARY KEY, Nome TEXT);"
                  "INSERT INTO Vecchia VALUES (NULL, 'primo'), (NULL, 'secondo'), ('C', 'terzo');");
    auto rs = open(QStringLiteral("Vecchia"));
    std::vector<QString> names;
    for (rs->MoveFirst(); !rs->isEOF(); rs->MoveNext()) names.push_back(rs->value("Nome").toString());
    EXPECT_EQ(names, (std::vector<QString>{"primo", "secondo", "terzo"}));
    rs->setAbsolutePosition(1);
    rs->Edit();
    rs->setValue("Nome", QStringLiteral("due"));
    rs->Update();
    EXPECT_EQ(stored("SELECT group_concat(Nome, ' ') FROM Vecchia"), QStringLiteral("primo due terzo"));
}

// Bytes that are not UTF-8, written by an older program with the C API: "José" and "Città" in
// Latin-1, in a keyed table, a table without a key, and a text key.
TEST_F(IdentityTest, TextThatIsNotUtf8IsShownAsLatin1AndNeverLocksTheRecord) {
    execSql(path, "CREATE TABLE Vecchi (ID INTEGER PRIMARY KEY, Nome TEXT, Citta TEXT);"
                  "CREATE TABLE Senza (Nome TEXT, Citta TEXT);"
                  "CREATE TABLE Sigle (Nome TEXT PRIMARY KEY, Citta TEXT);");
    {
        sqlite3* c = nullptr;
        ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &c), SQLITE_OK);
        for (const char* table : {"Vecchi", "Senza", "Sigle"}) {
            sqlite3_stmt* st = nullptr;
            const std::string sql = std::string("INSERT INTO ") + table + " (Nome, Citta) VALUES (?, ?)";
            ASSERT_EQ(sqlite3_prepare_v2(c, sql.c_str(), -1, &st, nullptr), SQLITE_OK);
            static const char* const rows[][2] = {{"Jos\xe9", "Citt\xe0"}, {"Anna", "Roma"}};
            for (const auto& row : rows) {
                sqlite3_bind_text(st, 1, row[0], -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(st, 2, row[1], -1, SQLITE_TRANSIENT);
                ASSERT_EQ(sqlite3_step(st), SQLITE_DONE);
                sqlite3_reset(st);
            }
            sqlite3_finalize(st);
        }
        sqlite3_close(c);
    }
    for (const char* table : {"Vecchi", "Senza", "Sigle"}) {
        SCOPED_TRACE(table);
        const std::string t = table;
        auto rs = open(QString::fromUtf8(table));
        ASSERT_TRUE(rs->Updatable());
        EXPECT_EQ(rs->value("Nome").toString(), QStringLiteral("José"));
        EXPECT_EQ(rs->value("Citta").toString(), QStringLiteral("Città"));
        EXPECT_EQ(rs->readRows(0, 1).at(0).value(rs->fieldIndex("Citta")).toString(), QStringLiteral("Città"));
        // Another field saved: the Latin-1 one is written back as it was, byte for byte.
        rs->Edit();
        rs->setValue("Citta", QStringLiteral("Milano"));
        rs->Update();
        EXPECT_EQ(stored(("SELECT hex(Nome) || ' ' || Citta FROM " + t + " WHERE rowid = 1").c_str()), QStringLiteral("4A6F73E9 Milano"));
        // The field itself, changed, is written in UTF-8.
        rs->Edit();
        rs->setValue("Nome", QStringLiteral("Josè"));
        rs->Update();
        EXPECT_EQ(stored(("SELECT hex(Nome) FROM " + t + " WHERE rowid = 1").c_str()), QStringLiteral("4A6F73C3A8"));
        // And a record holding such bytes can be deleted.
        execSql(path, ("UPDATE " + t + " SET Citta = CAST(X'43697474E0' AS TEXT) WHERE rowid = 2").c_str());
        rs->MoveLast();
        EXPECT_EQ(rs->value("Citta").toString(), QStringLiteral("Città"));
        rs->Delete();
        EXPECT_EQ(stored(("SELECT count(*) FROM " + t).c_str()), QStringLiteral("1"));
    }
    // Through a form: the boxes show the text, and only what the user typed is written.
    execSql(path, "INSERT INTO Vecchi (ID, Nome, Citta) VALUES (5, CAST(X'4A6F73E9' AS TEXT), CAST(X'43697474E0' AS TEXT))");
    Form form;
    form.setDirectory(dir.path());
    auto* data = form.add<Data>(QStringLiteral("Data1"));
    data->setDatabaseName(QStringLiteral("test.sqlite"));
    data->setRecordSource(QStringLiteral("SELECT * FROM Vecchi WHERE ID = 5"));
    auto* nome = form.add<datatest::BoundBox>(QStringLiteral("txtNome"));
    nome->setDataSource(QStringLiteral("Data1"));
    nome->setDataField(QStringLiteral("Nome"));
    auto* citta = form.add<datatest::BoundBox>(QStringLiteral("txtCitta"));
    citta->setDataSource(QStringLiteral("Data1"));
    citta->setDataField(QStringLiteral("Citta"));
    data->Refresh();
    EXPECT_EQ(citta->text, QStringLiteral("Città"));
    nome->type(QStringLiteral("Giuseppe"));
    data->SaveBoundRecord();
    EXPECT_EQ(stored("SELECT Nome || ' ' || hex(Citta) FROM Vecchi WHERE ID = 5"), QStringLiteral("Giuseppe 43697474E0"));
}

}  // namespace
