// The server's refusals, made by real constraints, roles and locks, as the file engine's error
// numbers and texts.
#include "pg_fixture.h"

#include "platform/data/postgres/catalog.h"
#include "platform/data/postgres/connection.h"
#include "platform/host/error.h"

#include <chrono>
#include <thread>

using namespace platform;
using namespace platform::sql;
using namespace platform::sql::postgres;

namespace {

// Fixture for tests that need real server refusals: each test starts from the same two tables and
// an open connection `c`, while `run` and `uri` come from the base fixture. Tests that need
// another role, lock wait or session open a connection of their own.
class RefusalTest : public pgtest::ServerTest {
protected:
    // The base set-up may skip or fail the test, and in GoogleTest either one only returns from
    // the function it happens in. Without the check here, the schema and the connection would
    // still be attempted.
    void SetUp() override {
        ServerTest::SetUp();
        if (IsSkipped() || HasFailure()) return;
        // The quoted "Contatti" keeps its capital, so statements must quote it too. Mario's row
        // refers to Roma and nothing refers to Milano, so only Roma is protected by the foreign
        // key. The check on eta is left unnamed and the one on nome is named, because the two are
        // reported differently.
        run(QStringLiteral(R"sql(
CREATE TABLE citta (nome text PRIMARY KEY);
CREATE TABLE "Contatti" (
  id integer GENERATED ALWAYS AS IDENTITY PRIMARY KEY, nome text, cognome text NOT NULL,
  citta text REFERENCES citta (nome), email text UNIQUE, eta integer CHECK (eta >= 0),
  CONSTRAINT nome_non_vuoto CHECK (nome <> ''));
INSERT INTO citta VALUES ('Roma'), ('Milano');
INSERT INTO "Contatti" (nome, cognome, citta, email) VALUES ('Mario', 'Rossi', 'Roma', 'mario@ex.it');
)sql"));
        c = Connection::open(uri);
    }
    // Turns the thrown Error into a value, so one loop can compare accepted and refused statements
    // alike. A null context selects the overload without one, which leaves the connection only
    // what the server reports.
    Error refusal(const QString& sql, const QVariantList& params, const WriteContext* context) {
        try {
            if (context) c->exec(sql, params, *context);
            else c->exec(sql, params);
        } catch (const Error& e) {
            return e;
        }
        // Number 0 marks a statement that was accepted; the case then fails on its comparison,
        // with "no error" as the printed text.
        return Error(0, QStringLiteral("no error"));
    }
    std::shared_ptr<Connection> c;
};

}  // namespace

TEST_F(RefusalTest, ConstraintsAreRefusedWithTheFileEnginesNumbersAndTexts) {
    // The context supplies the table and the kind of write. The wording depends on more than the
    // kind: under Save, a refused insert "cannot be saved", while the update of a referenced key
    // "cannot be changed".
    const WriteContext saveContatti{WriteContext::Save, QStringLiteral("Contatti"), 0};
    const WriteContext saveCitta{WriteContext::Save, QStringLiteral("citta"), 0};
    const WriteContext deleteCitta{WriteContext::Delete, QStringLiteral("citta"), 0};
    const QString insert = QStringLiteral("INSERT INTO \"Contatti\" (nome, cognome, citta, email, eta) VALUES ($1, $2, $3, $4, $5)");
    // The cause as data too: its kind, table, fields, related tables and rule.
    struct Case { QString sql; QVariantList params; const WriteContext* context; int number; QString text; ErrorCause cause; };
    const QString contatti = QStringLiteral("Contatti"), citta = QStringLiteral("citta");
    const Case cases[] = {
        {insert, {"Anna", QVariant(), "Roma", "a@ex.it", 30}, &saveContatti, ErrRequiredField,
         QStringLiteral("The record cannot be saved: the field 'cognome' of the table 'Contatti' cannot be empty."),
         {ErrorCause::MissingValue, contatti, {QStringLiteral("cognome")}}},
        // Without a context the server's own table name serves.
        {insert, {"Anna", QVariant(), "Roma", "a@ex.it", 30}, nullptr, ErrRequiredField,
         QStringLiteral("The record cannot be saved: the field 'cognome' of the table 'Contatti' cannot be empty."),
         {ErrorCause::MissingValue, contatti, {QStringLiteral("cognome")}}},
        {insert, {"Anna", "Neri", "Atlantide", "a@ex.it", 30}, &saveContatti, ErrRelatedRecord,
         QStringLiteral("The record cannot be saved: the table 'Contatti' requires a related record in the table 'citta'."),
         {ErrorCause::MissingRelated, contatti, {}, {citta}}},
        {QStringLiteral("DELETE FROM citta WHERE nome = $1"), {"Roma"}, &deleteCitta, ErrReferencedRecord,
         QStringLiteral("The record cannot be deleted: records of the table 'Contatti' refer to it."),
         {ErrorCause::Referenced, citta, {}, {contatti}}},
        {QStringLiteral("UPDATE citta SET nome = $1 WHERE nome = $2"), {"Rome", "Roma"}, &saveCitta, ErrReferencedRecord,
         QStringLiteral("The record cannot be changed: records of the table 'Contatti' refer to it."),
         {ErrorCause::Referenced, citta, {}, {contatti}}},
        {insert, {"Maria", "Rossa", "Roma", "mario@ex.it", 30}, &saveContatti, ErrDuplicateKey,
         QStringLiteral("The record cannot be saved: another record of the table 'Contatti' has the same value in 'email'."),
         {ErrorCause::DuplicateValue, contatti, {QStringLiteral("email")}}},
        {insert, {"Anna", "Neri", "Roma", "a@ex.it", -1}, &saveContatti, ErrValidationRule,
         QStringLiteral("The record cannot be saved: a value breaks the rule 'eta >= 0' of the table 'Contatti'."),
         // an unnamed rule: its expression is no name for the user, who is told the fields it reads
         {ErrorCause::RuleRefused, contatti, {QStringLiteral("eta")}}},
        {insert, {"", "Neri", "Roma", "a@ex.it", 1}, &saveContatti, ErrValidationRule,
         QStringLiteral("The record cannot be saved: a value breaks the rule 'nome_non_vuoto' of the table 'Contatti'."),
         {ErrorCause::RuleRefused, contatti, {}, {}, {}, QStringLiteral("nome_non_vuoto")}},
        {insert, {"Anna", "Neri", "Roma", "a@ex.it", "trenta"}, &saveContatti, ErrTypeConversion,
         QStringLiteral("Data type conversion error: "), {ErrorCause::WrongType, contatti}},
        {QStringLiteral("SELECT nonesuch FROM citta"), {}, nullptr, ErrSyntax, QStringLiteral("The query cannot be run: "), {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.sql.toStdString());
        const Error e = refusal(k.sql, k.params, k.context);
        EXPECT_EQ(e.number(), k.number) << e.description().toStdString();
        // Only the start is compared, since some expected texts, such as the type conversion one,
        // stop at a colon after which the detail follows.
        EXPECT_TRUE(e.description().startsWith(k.text)) << e.description().toStdString();
        // Parts a case leaves out are compared as empty, so a cause that names an extra field,
        // table or rule fails as well.
        const ErrorCause cause = e.cause();
        EXPECT_EQ(cause.kind, k.cause.kind);
        EXPECT_EQ(cause.table, k.cause.table);
        EXPECT_EQ(cause.fields, k.cause.fields);
        EXPECT_EQ(cause.tables, k.cause.tables);
        EXPECT_EQ(cause.rule, k.cause.rule);
    }
    // A refusal inside a transaction ends it: a statement after it in the same transaction is
    // refused too (not run outside it), and the connection is ready again after the rollback.
    int afterRefusal = 0;
    // The first insert is valid and the second is refused for its null cognome. Catching that
    // error inside the lambda lets the third insert be tried in the aborted transaction.
    EXPECT_THROW(c->transaction([&] {
        c->exec(insert, {"Anna", "Neri", "Roma", "a@ex.it", 1}, saveContatti);
        try {
            c->exec(insert, {"Anna", QVariant(), "Roma", "b@ex.it", 1}, saveContatti);
        } catch (const Error&) {
        }
        try {
            c->exec(insert, {"Ugo", "Verdi", "Roma", "u@ex.it", 1}, saveContatti);
        } catch (const Error& e) {
            afterRefusal = e.number();
        }
        // Not caught here, so its refusal leaves the lambda and makes the whole transaction throw.
        c->exec(QStringLiteral("SELECT 1"));
    }), Error);
    EXPECT_EQ(afterRefusal, ErrDatabase);
    // Only Mario is counted: Anna's valid insert was rolled back with the rest, and Ugo's never
    // ran on its own.
    EXPECT_EQ(c->exec(QStringLiteral("SELECT count(*) FROM \"Contatti\"")).text(0, 0), QStringLiteral("1"));
}

// A role that may only read gets a read-only table and, where it may not even read, says so.
TEST_F(RefusalTest, AReadOnlyRoleIsRefusedWithTheReasonAndSeesATableItCannotChange) {
    // Roles belong to the whole server, not to one database, so one left by an interrupted run
    // would make CREATE ROLE fail. No right on citta is granted, which the last part of the test
    // relies on.
    run(QStringLiteral("DROP ROLE IF EXISTS lettore; CREATE ROLE lettore LOGIN; GRANT USAGE ON SCHEMA public TO lettore; "
                       "GRANT SELECT ON \"Contatti\" TO lettore"));
    QString asReader = uri;
    // Works only if the address contains the user parameter in exactly this form; otherwise
    // nothing is replaced and the reader connects as the original user.
    asReader.replace(QStringLiteral("user=") + pgtest::uriParameter(uri, QStringLiteral("user")), QStringLiteral("user=lettore"));
    auto reader = Connection::open(asReader);
    // The lower-case name must find "Contatti"; the write below passes on the name found, which
    // the expected message spells with its capital.
    const TableInfo t = findTable(*reader, QStringLiteral("contatti"));
    EXPECT_TRUE(t.canSelect);
    EXPECT_FALSE(t.canInsert || t.canUpdate || t.canDelete);
    try {
        reader->exec(QStringLiteral("UPDATE \"Contatti\" SET nome = $1"), {"X"}, WriteContext{WriteContext::Save, t.name, 0});
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), ErrReadOnly);
        EXPECT_EQ(e.description(), QStringLiteral("Cannot update the table 'Contatti': the server does not let the user 'lettore' change it."));
    }
    try {
        reader->exec(QStringLiteral("SELECT * FROM citta"));
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), ErrNoReadPermission);
        EXPECT_TRUE(e.description().contains(QStringLiteral("'lettore'"))) << e.description().toStdString();
    }
    reader.reset();
    // PostgreSQL will not drop a role that still holds privileges, so both grants are revoked
    // first.
    run(QStringLiteral("REVOKE ALL ON \"Contatti\" FROM lettore; REVOKE USAGE ON SCHEMA public FROM lettore; DROP ROLE lettore"));
}

// A row locked by another session is waited for up to the lock wait, then refused with 3260.
TEST_F(RefusalTest, ALockHeldElsewhereIsRefusedAfterTheLockWaitNeverAHang) {
    // The transaction stays open after this call, and its row lock lasts until the ROLLBACK below.
    run(QStringLiteral("BEGIN; SELECT * FROM citta WHERE nome = 'Roma' FOR UPDATE"));
    Connection::Options options;
    options.lockWaitMs = 300;
    const auto waiting = Connection::open(uri, options);
    // Started after the connection is open, so connecting does not count as waiting.
    const auto start = std::chrono::steady_clock::now();
    try {
        // Setting nome to itself changes no value but still needs the row lock.
        waiting->exec(QStringLiteral("UPDATE citta SET nome = nome WHERE nome = $1"), {"Roma"}, WriteContext{WriteContext::Save, QStringLiteral("citta"), 0});
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), ErrDatabaseLocked);
        EXPECT_EQ(e.description(), QStringLiteral("The database '%1' is locked by another program: it was still locked after a wait of 0.3 s. "
                                                  "Try again when the other program has finished.").arg(waiting->databaseName()));
    }
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    // The lower bound leaves 50 ms of slack under the 300 ms wait; the upper one tells a slow
    // refusal from a hang.
    EXPECT_GE(waited, 250);
    EXPECT_LT(waited, 3000);
    run(QStringLiteral("ROLLBACK"));
    // With the lock gone the same session succeeds, so the refusal did not spoil it; an error here
    // would fail the test.
    waiting->exec(QStringLiteral("UPDATE citta SET nome = nome WHERE nome = $1"), {"Roma"});
}

// Two sessions waiting on each other: the server ends one of them, which is refused with 3260.
TEST_F(RefusalTest, ADeadlockIsRefusedWith3260) {
    const auto ours = Connection::open(uri);
    // Roma is locked before the thread starts, so the thread is certain to block on its second
    // update.
    run(QStringLiteral("BEGIN; UPDATE citta SET nome = nome WHERE nome = 'Roma'"));
    int number = 0;
    // Errors are caught inside the thread, because an exception leaving a std::thread ends the
    // program.
    std::thread waiter([&] {
        try {
            ours->transaction([&] {
                ours->exec(QStringLiteral("UPDATE citta SET nome = nome WHERE nome = 'Milano'"));
                ours->exec(QStringLiteral("UPDATE citta SET nome = nome WHERE nome = 'Roma'"));   // waits for the test's session
            });
        } catch (const Error& e) {
            number = e.number();
        }
    });
    // Ours waits first, so the server's deadlock check ends ours.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Asking for Milano closes the circle. PostgreSQL checks once a session has waited for
    // deadlock_timeout, 1 s by default: ours checks at about 1000 ms, this session not before 1300
    // ms. A pause longer than that timeout would let our check pass before the circle exists, and
    // this session would be ended instead. Once ours is rolled back, Milano is free and the COMMIT
    // goes through.
    run(QStringLiteral("UPDATE citta SET nome = nome WHERE nome = 'Milano'; COMMIT"));
    // The join must come before `number` is read: it orders the thread's write before the check,
    // so no atomic is needed.
    waiter.join();
    EXPECT_EQ(number, ErrDatabaseLocked);
}
