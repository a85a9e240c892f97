// What the user sees when the data refuse a save, an addition or a delete, and how they go on
// from there: through real clicks and typing on an offscreen form over a real file or the test
// server, with what is stored read back through a connection of the test's own.
#include "navigator_fixture.h"

#include "platform/widgets/label.h"

#include <QScopeGuard>

#include <functional>

using namespace navtest;

namespace {

// Customers whose names and e-mail are required, with a named and an unnamed rule; invoices that
// refer to customers.
constexpr const char* kSchema = R"sql(
CREATE TABLE "Clienti" (
  "ID" INTEGER PRIMARY KEY,
  "FirstName" TEXT NOT NULL,
  "LastName" TEXT NOT NULL,
  "Email" TEXT NOT NULL,
  "Eta" INTEGER CONSTRAINT eta_positiva CHECK ("Eta" >= 0),
  "Sconto" REAL CHECK ("Sconto" <= 50));
INSERT INTO "Clienti" VALUES
  (1, 'Mario', 'Rossi', 'mario@ex.it', 40, NULL),
  (2, 'Anna', 'Bianchi', 'anna@ex.it', 35, 10),
  (3, 'Luca', 'Verdi', 'luca@ex.it', NULL, NULL);
CREATE TABLE "Fatture" ("ID" INTEGER PRIMARY KEY, "Cliente" INTEGER NOT NULL REFERENCES "Clienti"("ID"), "Totale" REAL);
INSERT INTO "Fatture" VALUES (1, 1, 120.5), (2, 2, 80);
)sql";

const QString kRefusedTitle = QStringLiteral("Errore indici correlati");
const QString kRefusedText = QStringLiteral(
    "Il database utilizzato presenta indici o voci che non possono essere nulli.... Analizzare il database e i "
    "campi correlati!!");
const QString kAll = QStringLiteral("11111111111");
const QString kBrowsing = QStringLiteral("11111111100");

class RefusalTest;
using Step = std::function<void(RefusalTest&)>;

struct RefusalCase {
    const char* name;
    const char* source;        // Clienti or Fatture
    int start;                 // the record shown first, 1-based
    Step before;               // what the user and other programs do before the refused click
    int refused;               // the command the data refuse
    const char* status;        // then: the status line,
    const char* buttons;       // the enabled buttons,
    int editMode;              // what stays pending,
    const char* cause;         // and the box's line under its fixed text
    const char* storedSql;     // what the file holds meanwhile, read apart
    const char* stored;
    // Trying again: the command that retries (Salva, or the move that was refused), what it
    // shows under the box when it is refused again (empty: it succeeds as it is, as after another
    // user's change), what the user corrects first, and what the file then holds.
    int retry;
    const char* retryCause;
    Step correct;
    const char* storedAfter;   // none: it is never stored
    const char* retriedBox;    // and what a box shows then
    const char* retried;
    // Annulla instead: the box and the text it shows then.
    const char* shownBox;
    const char* shown;
};

class RefusalFixture : public tavtest::EngineFixture {
public:
    RefusalFixture() : EngineFixture(QStringLiteral("clienti.sqlite"), kSchema) {}
};

class RefusalTest : public tavtest::OnEngines<RefusalFixture, std::tuple<Engine, RefusalCase>> {
public:
    const RefusalCase& theCase() const { return std::get<1>(GetParam()); }

    void SetUp() override {
        registerAll();
        // Another program's lock is given up on quickly.
        qputenv("TAVRION_LOCK_WAIT_MS", "100");
        ASSERT_NO_FATAL_FAILURE(EngineFixture::SetUp());
        if (IsSkipped()) return;
        form = std::make_unique<platform::Form>();
        form->setName(QStringLiteral("frmClienti"));
        form->setDirectory(dir.path());
        form->resize(640, 360);
        data = form->add<platform::Data>(QStringLiteral("Data1"));
        data->move(120, 3300, 3000, 345);
        store.point(data);
        data->setRecordSource(QString::fromLatin1(theCase().source));
        if (QLatin1String(theCase().source) == QLatin1String("Fatture")) {
            bind("Cliente:", "Cliente", 120);
            bind("Totale:", "Totale", 540);
        } else {
            bind("Nome:", "FirstName", 120);
            bind("Cognome:", "LastName", 540);
            bind("E-mail:", "Email", 960);
            bind("Età:", "Eta", 1380);
            bind(nullptr, "Sconto", 1800);   // no caption names it
        }
        nav = form->add<Navrel>(QStringLiteral("Navrel1"));
        nav->restore(nullptr);
        nav->setNomeDB(QStringLiteral("Data1"));
        nav->move(60, 3900, Navrel::WidthTwips, Navrel::HeightTwips);
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        ASSERT_EQ(nav->DatiDB(), data);
        data->recordset()->setAbsolutePosition(theCase().start - 1);
    }
    void TearDown() override {
        if (holding) otherUnlocks();
        form.reset();
        qunsetenv("TAVRION_LOCK_WAIT_MS");
    }

    void bind(const char* caption, const char* field, int top) {
        const QString f = QString::fromLatin1(field);
        if (caption) {
            auto* l = form->add<platform::Label>(QStringLiteral("lbl") + f);
            l->move(120, top, 1200, 285);
            l->setCaption(QString::fromUtf8(caption));
        }
        auto* t = form->add<platform::TextBox>(QStringLiteral("txt") + f);
        t->move(1440, top, 3000, 345);
        t->setDataSource(QStringLiteral("Data1"));
        t->setDataField(f);
    }
    platform::TextBox* box(const char* field) const {
        return qobject_cast<platform::TextBox*>(form->controls().find(QStringLiteral("txt") + QString::fromLatin1(field)));
    }
    void type(const char* field, const char* text) { tavtest::typeOver(box(field)->lineEdit(), QString::fromUtf8(text)); }
    void click(int index) {
        button::axButton* b = nav->sdButton1(index);
        QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, b->rect().center());
    }
    // Another program writing the same file, or another session of the server.
    void otherWrites(const char* sql) { store.exec(sql); }
    // Another program holding the file; another session holding the record, on a server.
    void otherLocks() {
        holding = true;
        if (onServer()) {
            otherSession = std::make_unique<tavtest::PgConn>(tavtest::pgConnect(store.uri()));
            tavtest::pgExec(otherSession->get(), QStringLiteral("BEGIN; SELECT 1 FROM \"Clienti\" WHERE \"ID\" = 2 FOR UPDATE"));
            return;
        }
        ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    void otherUnlocks() {
        holding = false;
        if (otherSession) {
            tavtest::pgExec(otherSession->get(), QStringLiteral("ROLLBACK"));
            otherSession.reset();
        }
        if (other) {
            sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(other);
            other = nullptr;
        }
    }

    QString status() const { return nav->Label1()->Caption(); }
    QString enabled() const {
        QString s;
        for (int i = 0; i < Navrel::ButtonCount; ++i) s += nav->sdButton1(i)->Enabled() ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    }
    int editMode() const { return data->recordset()->EditMode(); }
    const platform::testing::ScriptedMessageBox::Shown& lastBox() { return boxes->shown.last(); }

    std::unique_ptr<platform::Form> form;
    platform::Data* data = nullptr;
    Navrel* nav = nullptr;
    sqlite3* other = nullptr;
    std::unique_ptr<tavtest::PgConn> otherSession;
    bool holding = false;   // another program or session holds what the save needs
    platform::testing::MessageBoxGuard boxes;
    platform::testing::BeepGuard beeps;
};

// The box of a refusal: the navigator's title and fixed text word for word, the cause in the
// user's words under them, the engine's own words only behind Dettagli, the buttons Italian.
void expectRefusalBox(const platform::testing::ScriptedMessageBox::Shown& shown, const char* cause) {
    EXPECT_EQ(shown.title, kRefusedTitle);
    EXPECT_EQ(shown.prompt, kRefusedText);
    EXPECT_EQ(shown.flags, platform::vbCritical);
    EXPECT_EQ(shown.cause, QString::fromUtf8(cause));
    EXPECT_EQ(shown.language, QStringLiteral("it"));
    EXPECT_TRUE(shown.detail.startsWith(QStringLiteral("Errore 3"))) << shown.detail.toStdString();
    for (const QString& seen : {shown.prompt, shown.cause})
        for (const char* engine : {"constraint", "SQLITE", "failed", "CHECK", "Eta >= 0"})
            EXPECT_FALSE(seen.contains(QLatin1String(engine), Qt::CaseInsensitive)) << seen.toStdString();
}

// The refusal, then trying again: refused again until corrected, stored once corrected, with the
// toolbar back to browsing.
TEST_P(RefusalTest, SaysWhyAndSaveTriesAgain) {
    const RefusalCase& c = theCase();
    c.before(*this);
    boxes->answers = {platform::vbYes};   // a delete is confirmed
    int afterUpdates = 0, afterButtons = 0;
    QObject::connect(nav, &Navrel::AfterUpdate, nav, [&] { ++afterUpdates; });
    QObject::connect(nav, &Navrel::AfterButton, nav, [&](qint16&) { ++afterButtons; });
    click(c.refused);
    ASSERT_FALSE(boxes->shown.isEmpty());
    expectRefusalBox(lastBox(), c.cause);
    EXPECT_EQ(status(), QString::fromUtf8(c.status));
    EXPECT_EQ(enabled(), QString::fromLatin1(c.buttons));
    EXPECT_EQ(editMode(), c.editMode);
    if (!holding || onServer()) {
        EXPECT_EQ(stored(c.storedSql), QString::fromUtf8(c.stored));   // a locked file cannot be read
    }
    EXPECT_EQ(afterUpdates, 0);
    EXPECT_EQ(afterButtons, 0);
    if (c.retry < 0) return;   // nothing was pending: nothing to try again

    const qsizetype shownBefore = boxes->shown.size();
    if (*c.retryCause) {
        click(c.retry);
        ASSERT_EQ(boxes->shown.size(), shownBefore + 1);
        expectRefusalBox(lastBox(), c.retryCause);
        EXPECT_EQ(status(), QStringLiteral("Modifica non salvata"));
        EXPECT_EQ(enabled(), kAll);
        if (!holding || onServer()) {
            EXPECT_EQ(stored(c.storedSql), QString::fromUtf8(c.stored));
        }
        if (c.correct) c.correct(*this);
    }
    if (!c.storedAfter) {
        // Never stored, however often the user tries; a move goes on.
        click(c.retry);
        EXPECT_EQ(boxes->shown.size(), shownBefore + 2);
        EXPECT_EQ(stored(c.storedSql), QString::fromUtf8(c.stored));
        click(2);
        EXPECT_EQ(boxes->shown.size(), shownBefore + 2);
        EXPECT_EQ(editMode(), 0);
        return;
    }
    click(c.retry);
    EXPECT_EQ(boxes->shown.size(), shownBefore + (*c.retryCause ? 1 : 0));
    EXPECT_EQ(stored(c.storedSql), QString::fromUtf8(c.storedAfter));
    EXPECT_EQ(box(c.retriedBox)->Text(), QString::fromUtf8(c.retried));
    EXPECT_EQ(editMode(), 0);
    if (c.retry == 9) {
        EXPECT_EQ(status(), QStringLiteral("Modifica effettuata"));
        EXPECT_EQ(enabled(), kBrowsing);
        EXPECT_EQ(afterUpdates, 1);
    }
}

// Annulla instead: the edit or the addition is discarded, the stored record shown again, and
// nothing written.
TEST_P(RefusalTest, CancelShowsTheStoredRecord) {
    const RefusalCase& c = theCase();
    if (c.retry < 0) GTEST_SKIP() << "nothing is pending after this refusal";
    c.before(*this);
    click(c.refused);
    ASSERT_FALSE(boxes->shown.isEmpty());
    const qsizetype shown = boxes->shown.size();
    if (holding) otherUnlocks();   // the other program is done
    click(10);
    EXPECT_EQ(boxes->shown.size(), shown);
    EXPECT_EQ(status(), QStringLiteral("Modifica annullata"));
    EXPECT_EQ(enabled(), kBrowsing);
    EXPECT_EQ(editMode(), 0);
    EXPECT_EQ(box(c.shownBox)->Text(), QString::fromUtf8(c.shown));
    EXPECT_EQ(stored(c.storedSql), QString::fromUtf8(c.stored));
    // Nothing is pending any more: a move goes on at once.
    click(0);
    EXPECT_EQ(boxes->shown.size(), shown);
    EXPECT_EQ(data->recordset()->AbsolutePosition(), 0);
}

Step edit(std::function<void(RefusalTest&)> typing) {
    return [typing](RefusalTest& t) {
        t.click(8);
        typing(t);
    };
}
Step typeInto(const char* field, const char* text) {
    return [=](RefusalTest& t) { t.type(field, text); };
}
const Step kNothing = [](RefusalTest&) {};

INSTANTIATE_TEST_SUITE_P(
    Navrel, RefusalTest,
    ::testing::Combine(tavtest::bothEngines(), ::testing::Values(
        RefusalCase{"RequiredFieldEmptied", "Clienti", 2, edit(typeInto("LastName", "")), 9,
                    "Modifica non salvata", "11111111111", 1, "Il campo «Cognome» (campo LastName) deve avere un valore.",
                    "SELECT LastName FROM Clienti WHERE ID = 2", "Bianchi",
                    9, "Il campo «Cognome» (campo LastName) deve avere un valore.", typeInto("LastName", "Bianchetti"), "Bianchetti",
                    "LastName", "Bianchetti", "LastName", "Bianchi"},
        RefusalCase{"NamedRule", "Clienti", 2, edit(typeInto("Eta", "-3")), 9,
                    "Modifica non salvata", "11111111111", 1, "La regola «eta_positiva» della tabella non accetta il valore.",
                    "SELECT Eta FROM Clienti WHERE ID = 2", "35",
                    9, "La regola «eta_positiva» della tabella non accetta il valore.", typeInto("Eta", "36"), "36", "Eta", "36", "Eta", "35"},
        RefusalCase{"UnnamedRule", "Clienti", 2, edit(typeInto("Sconto", "80")), 9,
                    "Modifica non salvata", "11111111111", 1, "Una regola della tabella non accetta il valore del campo «Sconto».",
                    "SELECT CAST(Sconto AS INTEGER) FROM Clienti WHERE ID = 2", "10",
                    9, "Una regola della tabella non accetta il valore del campo «Sconto».", typeInto("Sconto", "20"), "20", "Sconto", "20", "Sconto", "10"},
        RefusalCase{"NotOfTheFieldsType", "Clienti", 2, edit(typeInto("Eta", "trenta")), 9,
                    "Modifica non salvata", "11111111111", 1, "Il valore del campo «Età» (campo Eta) non è un numero intero.",
                    "SELECT Eta FROM Clienti WHERE ID = 2", "35",
                    9, "Il valore del campo «Età» (campo Eta) non è un numero intero.", typeInto("Eta", "30"), "30", "Eta", "30", "Eta", "35"},
        // Saving again keeps the user's change over the other one; Annulla shows the other one.
        RefusalCase{"ChangedByAnotherUser", "Clienti", 2,
                    edit([](RefusalTest& t) {
                        t.type("FirstName", "Annetta");
                        t.otherWrites("UPDATE Clienti SET FirstName = 'Annina' WHERE ID = 2");
                    }),
                    9, "Modifica non salvata", "11111111111", 1,
                    "Nel frattempo un altro utente ha modificato questa voce: «Nome» (campo FirstName) ora è «Annina». Salvare di "
                    "nuovo per sostituire la sua modifica con la propria, o annullare per vedere la voce com'è ora.",
                    "SELECT FirstName FROM Clienti WHERE ID = 2", "Annina", 9, "", nullptr, "Annetta", "FirstName", "Annetta",
                    "FirstName", "Annina"},
        // The record is gone: what was typed cannot be saved, Annulla clears it.
        RefusalCase{"DeletedByAnotherUser", "Clienti", 2,
                    edit([](RefusalTest& t) {
                        t.type("FirstName", "Annetta");
                        t.otherWrites("DELETE FROM Fatture WHERE Cliente = 2; DELETE FROM Clienti WHERE ID = 2");
                    }),
                    9, "Modifica non salvata", "11111111111", 0, "Nel frattempo un altro utente ha eliminato questa voce.",
                    "SELECT count(*) FROM Clienti WHERE ID = 2 OR FirstName = 'Annetta'", "0",
                    9, "Nel frattempo un altro utente ha eliminato questa voce.", typeInto("FirstName", "Anna"), nullptr,
                    nullptr, nullptr, "FirstName", ""},
        RefusalCase{"LockedByAnotherProgram", "Clienti", 2,
                    edit([](RefusalTest& t) {
                        t.type("FirstName", "Annetta");
                        t.otherLocks();
                    }),
                    9, "Modifica non salvata", "11111111111", 1,
                    "Il database è in uso da parte di un altro programma: riprovare tra poco.",
                    "SELECT FirstName FROM Clienti WHERE ID = 2", "Anna",
                    9, "Il database è in uso da parte di un altro programma: riprovare tra poco.",
                    [](RefusalTest& t) { t.otherUnlocks(); }, "Annetta", "FirstName", "Annetta", "FirstName", "Anna"},
        RefusalCase{"RelatedRecordMissing", "Fatture", 2, edit(typeInto("Cliente", "99")), 9,
                    "Modifica non salvata", "11111111111", 1, "La voce richiede una voce collegata nella tabella «Clienti».",
                    "SELECT Cliente FROM Fatture WHERE ID = 2", "2",
                    9, "La voce richiede una voce collegata nella tabella «Clienti».", typeInto("Cliente", "3"), "3", "Cliente", "3", "Cliente", "2"},
        // Typed without Modifica, saved by the move: refused, no move; the move tries again.
        RefusalCase{"MovesSave", "Clienti", 2, typeInto("LastName", ""), 2,
                    "Modifica non salvata", "11111111111", 1, "Il campo «Cognome» (campo LastName) deve avere un valore.",
                    "SELECT LastName FROM Clienti WHERE ID = 2", "Bianchi",
                    2, "Il campo «Cognome» (campo LastName) deve avere un valore.", typeInto("LastName", "Bianchetti"), "Bianchetti",
                    "LastName", "Verdi", "LastName", "Bianchi"},
        // Aggiungi on a table whose required fields have no default: the addition stays pending,
        // cleared for typing; Salva stores it and shows it, Annulla shows the record before.
        RefusalCase{"AdditionWithRequiredFields", "Clienti", 2, kNothing, 6,
                    "Nuova voce", "11111111111", 2, "Il campo «Nome» (campo FirstName) deve avere un valore.",
                    "SELECT count(*) FROM Clienti", "3",
                    9, "Il campo «Nome» (campo FirstName) deve avere un valore.",
                    [](RefusalTest& t) {
                        EXPECT_EQ(t.box("LastName")->Text(), QString());
                        t.type("FirstName", "Giulia");
                        t.type("LastName", "Neri");
                        t.type("Email", "giulia@ex.it");
                    },
                    "4", "FirstName", "Giulia", "FirstName", "Anna"},
        RefusalCase{"DeleteOfARecordOthersReferTo", "Clienti", 1, kNothing, 7,
                    "Eliminazione voce", "11111111100", 0, "A questa voce fanno riferimento voci della tabella «Fatture».",
                    "SELECT count(*) FROM Clienti WHERE ID = 1", "1", -1, "", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr})),
    tavtest::engineCaseName<RefusalCase>);

}  // namespace
