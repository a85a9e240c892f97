// The toolbar's commands, through real clicks on its buttons, over a real file.
#include "navigator_fixture.h"
#include "translation_scope.h"

#include "platform/widgets/drop_down_list.h"
#include "platform/widgets/panel_3d.h"

#include "platform/data/data_grid.h"
#include "platform/data/recordset.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

using namespace navtest;
using platform::testing::ScriptedMessageBox;

namespace {

const QString kNoSourceText = QStringLiteral(
    "Fonte dati DB non connessa o con errori.... Assicurarsi di avere caricato un controllo DataBase , di avere "
    "impostato il percorso quindi la sorgente dati. Alla fine assegnare alla proprietà NomeDB il controllo "
    "DataBase selezionandolo dalla lista generata in modo automatico!!");
const QString kRefusedText = QStringLiteral(
    "Il database utilizzato presenta indici o voci che non possono essere nulli.... Analizzare il database e i "
    "campi correlati!!");

const QString kBrowsing = QStringLiteral("11111111100");
const QString kEditing = QStringLiteral("00000000111");
const QString kAfterAdd = QStringLiteral("11111111111");
const QString kPanelOpen = QStringLiteral("00000000000");

struct CommandCase {
    const char* name;
    const char* source;        // the record source
    int startPosition;         // 1-based; 0 leaves the set as opened
    QList<int> before;         // clicks made first, not logged
    int index;                 // the button clicked
    int answer;                // to the delete confirmation
    QStringList sequence;      // what the click shows and raises, in order
    int endPosition;           // 1-based, 0 for an empty set
    QString buttons;           // enabled buttons afterwards
};

QStringList seq(std::initializer_list<const char*> items) {
    QStringList out;
    for (const char* s : items) out << QString::fromUtf8(s);
    return out;
}

class CommandTest : public tavtest::OnEngines<NavigatorFixture, std::tuple<Engine, CommandCase>> {};

}  // namespace

// Every command's events and status texts in their order, its beeps and boxes, where the set
// ends up and what the toolbar offers next.
TEST_P(CommandTest, ShowsAndRaisesInOrder) {
    const CommandCase& c = std::get<1>(GetParam());
    build(QString::fromLatin1(c.source));
    show();
    if (c.startPosition > 0) data->recordset()->setAbsolutePosition(c.startPosition - 1);
    for (int i : c.before) click(i);
    box->answers = {c.answer};
    SequenceLog log(nav, box, beeps);
    click(c.index);
    EXPECT_EQ(log.take(), c.sequence);
    EXPECT_EQ(data->recordset()->RecordCount() ? position() : 0, c.endPosition);
    EXPECT_EQ(enabled(), c.buttons);
}

INSTANTIATE_TEST_SUITE_P(
    Navrel, CommandTest,
    ::testing::Combine(tavtest::bothEngines(), ::testing::Values(
        CommandCase{"First", "Contatti", 3, {}, 0, 0,
                    seq({"status: ", "BeforeMoveFirst", "status: Inizio archivio", "beep", "AfterMoveFirst", "AfterButton(0)"}), 1, kBrowsing},
        CommandCase{"FirstOnTheFirst", "Contatti", 1, {}, 0, 0,
                    seq({"status: ", "BeforeMoveFirst", "status: Inizio archivio", "beep", "AfterMoveFirst", "AfterButton(0)"}), 1, kBrowsing},
        CommandCase{"Previous", "Contatti", 3, {}, 1, 0,
                    seq({"status: ", "BeforeMovePrevious", "status: Voce n° 2", "AfterMovePrevious", "AfterButton(1)"}), 2, kBrowsing},
        CommandCase{"PreviousOnTheFirst", "Contatti", 1, {}, 1, 0,
                    seq({"status: ", "BeforeMovePrevious", "status: Voce n° 0", "status: Inizio archivio", "beep",
                         "AfterMovePrevious", "AfterButton(1)"}), 1, kBrowsing},
        CommandCase{"NextFromTheSecond", "Contatti", 2, {}, 2, 0,
                    seq({"status: ", "BeforeMoveNext", "status: Voce n° 3", "AfterMoveNext", "AfterButton(2)"}), 3, kBrowsing},
        CommandCase{"NextOnTheLast", "Contatti", 5, {}, 2, 0,
                    seq({"status: ", "BeforeMoveNext", "status: Voce n° 0", "status: Fine archivio", "beep",
                         "AfterMoveNext", "AfterButton(2)"}), 5, kBrowsing},
        CommandCase{"Last", "Contatti", 2, {}, 3, 0,
                    seq({"status: ", "BeforeMoveLast", "status: Fine archivio", "beep", "AfterMoveLast", "AfterButton(3)"}), 5, kBrowsing},
        CommandCase{"OpenPanel", "Contatti", 2, {}, 4, 0, seq({"status: ", "AfterButton(4)"}), 2, kPanelOpen},
        CommandCase{"AddFromBrowsing", "Sola", 1, {}, 6, 0,
                    seq({"status: ", "BeforeAdd", "BeforeUpdate", "status: Nuova voce", "AfterAdd", "AfterButton(6)"}), 2, kAfterAdd},
        CommandCase{"DeleteYes", "Contatti", 3, {}, 7, platform::vbYes,
                    seq({"status: ", "BeforeDelete", "status: Eliminazione voce", "box: Attenzione...!!", "status: Voce eliminata",
                         "AfterDelete", "AfterButton(7)"}), 1, kBrowsing},
        CommandCase{"DeleteNo", "Contatti", 3, {}, 7, platform::vbNo,
                    seq({"status: ", "BeforeDelete", "status: Eliminazione voce", "box: Attenzione...!!", "status: ",
                         "AfterButton(7)"}), 3, kBrowsing},
        CommandCase{"DeleteAfterAddDisablesSaveAndCancel", "Sola", 1, {6}, 7, platform::vbNo,
                    seq({"status: ", "BeforeDelete", "status: Eliminazione voce", "box: Attenzione...!!", "status: ",
                         "AfterButton(7)"}), 2, kBrowsing},
        CommandCase{"Modify", "Contatti", 4, {}, 8, 0,
                    seq({"status: ", "BeforeEdit", "status: Modifica voce", "AfterEdit", "AfterButton(8)"}), 4, kEditing},
        CommandCase{"ModifyWhileEditing", "Contatti", 4, {8}, 8, 0,
                    seq({"status: ", "BeforeEdit", "status: Modifica voce", "AfterEdit", "AfterButton(8)"}), 4, kEditing},
        CommandCase{"Save", "Contatti", 4, {8}, 9, 0,
                    seq({"status: ", "BeforeUpdate", "status: Modifica effettuata", "AfterUpdate", "AfterButton(9)"}), 4, kBrowsing},
        CommandCase{"Cancel", "Contatti", 4, {8}, 10, 0, seq({"status: ", "status: Modifica annullata", "AfterButton(10)"}), 4, kBrowsing},
        CommandCase{"MoveAfterAdd", "Sola", 1, {6}, 0, 0,
                    seq({"status: ", "BeforeMoveFirst", "status: Inizio archivio", "beep", "AfterMoveFirst", "AfterButton(0)"}), 1, kBrowsing},
        CommandCase{"EmptySetFirst", "Vuota", 0, {}, 0, 0, seq({"status: ", "status: Nessuna voce", "beep", "AfterButton(0)"}), 0, kBrowsing},
        CommandCase{"EmptySetPrevious", "Vuota", 0, {}, 1, 0, seq({"status: ", "status: Nessuna voce", "beep", "AfterButton(1)"}), 0, kBrowsing},
        CommandCase{"EmptySetNext", "Vuota", 0, {}, 2, 0, seq({"status: ", "status: Nessuna voce", "beep", "AfterButton(2)"}), 0, kBrowsing},
        CommandCase{"EmptySetLast", "Vuota", 0, {}, 3, 0, seq({"status: ", "status: Nessuna voce", "beep", "AfterButton(3)"}), 0, kBrowsing},
        CommandCase{"EmptySetPanelStaysShut", "Vuota", 0, {}, 4, 0, seq({"status: ", "status: Nessuna voce", "beep", "AfterButton(4)"}), 0, kBrowsing},
        CommandCase{"EmptySetDelete", "Vuota", 0, {}, 7, 0, seq({"status: ", "status: Nessuna voce", "beep", "AfterButton(7)"}), 0, kBrowsing},
        CommandCase{"EmptySetModify", "Vuota", 0, {}, 8, 0, seq({"status: ", "status: Nessuna voce", "beep", "AfterButton(8)"}), 0, kBrowsing},
        CommandCase{"EmptySetAddsAll_the_same", "Vuota", 0, {}, 6, 0,
                    seq({"status: ", "status: Nessuna voce", "beep", "BeforeAdd", "BeforeUpdate", "status: Nuova voce", "AfterAdd", "AfterButton(6)"}),
                    1, kAfterAdd},
        CommandCase{"OnlyRecordDeleted", "Sola", 1, {}, 7, platform::vbYes,
                    seq({"status: ", "BeforeDelete", "status: Eliminazione voce", "box: Attenzione...!!", "status: Voce eliminata",
                         "AfterDelete", "AfterButton(7)"}), 0, kBrowsing})),
    tavtest::engineCaseName<CommandCase>);

TEST_P(NavigatorTest, TheDeleteConfirmationAsksAboutTheCurrentRecord) {
    build();
    show();
    data->recordset()->setAbsolutePosition(2);
    box->answers = {platform::vbNo};
    click(7);
    ASSERT_EQ(box->shown.size(), 1);
    EXPECT_EQ(box->shown[0].prompt, QStringLiteral("Sei sicuro di eliminare la voce n° 3"));
    EXPECT_EQ(box->shown[0].flags, 4 + 256);   // Yes and No, no icon, No the default
    EXPECT_EQ(stored("SELECT count(*) FROM Contatti"), QStringLiteral("5"));

    // Only Yes deletes; the rebuilt set shows its first record.
    for (int answer : {platform::vbCancel, platform::vbOK}) {
        box->answers = {answer};
        click(7);
    }
    EXPECT_EQ(stored("SELECT count(*) FROM Contatti"), QStringLiteral("5"));
    box->answers = {platform::vbYes};
    click(7);
    EXPECT_EQ(stored("SELECT count(*) FROM Contatti WHERE ID = 3"), QStringLiteral("0"));
    EXPECT_EQ(cognome->Text(), QStringLiteral("Rossi"));
    EXPECT_EQ(data->recordset()->RecordCount(), 4);
}

TEST_P(NavigatorTest, AfterTheOnlyRecordIsDeletedTheNextClickFindsNone) {
    build(QStringLiteral("Sola"));
    show();
    box->answers = {platform::vbYes};
    click(7);
    ASSERT_EQ(data->recordset()->RecordCount(), 0);
    SequenceLog log(nav, box, beeps);
    click(2);
    EXPECT_EQ(log.take(), seq({"status: ", "status: Nessuna voce", "beep", "AfterButton(2)"}));
}

// The four configurations of the toolbar and the ways between them.
TEST_P(NavigatorTest, TheToolbarThroughItsConfigurations) {
    build();
    show();
    struct Step { int click; const QString& buttons; };
    const Step steps[] = {
        {8, kEditing},  {8, kEditing},   {9, kBrowsing}, {6, kAfterAdd}, {8, kEditing},  {10, kBrowsing},
        {6, kAfterAdd}, {2, kBrowsing},  {6, kAfterAdd}, {9, kBrowsing}, {6, kAfterAdd}, {4, kPanelOpen},
    };
    // Additions need a surname: the host fills it in before the record is stored.
    QObject::connect(nav, &Navrel::BeforeUpdate, nav, [&] {
        if (cognome->Text().isEmpty()) cognome->setText(QStringLiteral("Nuovo"));
    });
    EXPECT_EQ(enabled(), kBrowsing);
    int n = 0;
    for (const Step& s : steps) {
        click(s.click);
        EXPECT_EQ(enabled(), s.buttons) << "after step " << n << ", a click on " << s.click;
        ++n;
    }
    EXPECT_TRUE(box->shown.isEmpty());
    // With the panel open nothing can be clicked; its close buttons give the toolbar back.
    EXPECT_TRUE(nav->SSPanel2()->isVisible());
    EXPECT_EQ(nav->ComboBox1()->ListCount(), 3);
    EXPECT_EQ(nav->ComboBox1()->List(2), QStringLiteral("Stampa"));
    auto* accept = qobject_cast<button::axButton*>(nav->ownControls().find(QStringLiteral("sdButton3")));
    ASSERT_TRUE(accept);
    QTest::mouseClick(accept, Qt::LeftButton, Qt::NoModifier, accept->rect().center());
    EXPECT_FALSE(nav->SSPanel2()->isVisible());
    EXPECT_EQ(enabled(), kBrowsing);
}

// Modifica disables the moves; an edit is pending under an enabled move when the host began it
// (or when a save was refused, below).
TEST_P(NavigatorTest, AMoveSavesThePendingEditBeforeItsBeforeEvent) {
    build();
    show();
    data->recordset()->setAbsolutePosition(1);
    data->recordset()->Edit();
    type(cognome, QStringLiteral("Bianchetti"));
    QString storedAtBeforeMove;
    int modeAtBeforeMove = -1;
    QObject::connect(nav, &Navrel::BeforeMoveNext, nav, [&] {
        storedAtBeforeMove = stored("SELECT Cognome FROM Contatti WHERE ID = 2");
        modeAtBeforeMove = editMode();
    });
    click(2);
    EXPECT_EQ(storedAtBeforeMove, QStringLiteral("Bianchetti"));
    EXPECT_EQ(modeAtBeforeMove, 0);
    EXPECT_EQ(position(), 3);
    EXPECT_EQ(cognome->Text(), QStringLiteral("Verdi"));
}

TEST_P(NavigatorTest, ModifyWhileEditingStoresTheEditAndBeginsAnother) {
    build();
    show();
    data->recordset()->setAbsolutePosition(3);
    click(8);
    type(nome, QStringLiteral("Sarah"));
    click(8);
    EXPECT_EQ(stored("SELECT Nome FROM Contatti WHERE ID = 4"), QStringLiteral("Sarah"));
    EXPECT_EQ(editMode(), 1);
    type(nome, QStringLiteral("Sara Maria"));
    click(10);
    EXPECT_EQ(nome->Text(), QStringLiteral("Sarah"));
    EXPECT_EQ(editMode(), 0);
}

// A save the data refuse: an emptied required field, an e-mail already in use. The events and
// texts in their order; the edit stays pending with the typing, Salva and Annulla offered.
TEST_P(NavigatorTest, ARefusedSaveKeepsTheEditPendingAndSaysWhy) {
    build();
    show();
    data->recordset()->setAbsolutePosition(1);
    struct Refusal { platform::TextBox* box; QString text; int number; const char* cause; };
    for (const Refusal& r : {Refusal{cognome, QString(), 3314, "Il campo «Cognome» deve avere un valore."},
                             Refusal{email, QStringLiteral("mario@ex.it"), 3022, "Un'altra voce ha già lo stesso valore nel campo «Email»."}}) {
        SCOPED_TRACE(r.number);
        click(8);
        type(r.box, r.text);
        SequenceLog log(nav, box, beeps);
        click(9);
        EXPECT_EQ(log.take(), seq({"status: ", "BeforeUpdate", "status: Modifica effettuata", "status: Modifica non salvata",
                                   "box: Errore indici correlati"}));
        EXPECT_EQ(status(), QStringLiteral("Modifica non salvata"));
        EXPECT_EQ(enabled(), kAfterAdd);   // every command, Salva and Annulla too
        EXPECT_EQ(editMode(), 1);
        EXPECT_EQ(r.box->Text(), r.text);
        ASSERT_FALSE(box->shown.isEmpty());
        const ScriptedMessageBox::Shown& shown = box->shown.last();
        EXPECT_EQ(shown.prompt, kRefusedText);
        EXPECT_EQ(shown.cause, QString::fromUtf8(r.cause));
        EXPECT_EQ(shown.flags, 16);
        EXPECT_TRUE(shown.detail.startsWith(QStringLiteral("Errore %1: ").arg(r.number))) << qPrintable(shown.detail);
        EXPECT_EQ(stored("SELECT Cognome || ' ' || Email FROM Contatti WHERE ID = 2"), QStringLiteral("Bianchi anna@ex.it"));

        // The next command that saves a pending edit tries again, and is refused again.
        log.skip();
        click(2);
        EXPECT_EQ(log.take(), seq({"status: ", "status: Modifica non salvata", "box: Errore indici correlati"}));
        EXPECT_EQ(position(), 2);
        EXPECT_EQ(r.box->Text(), r.text);
        // Corrected, the edit is saved and the move goes on.
        type(r.box, r.number == 3314 ? QStringLiteral("Bianchi") : QStringLiteral("anna@ex.it"));
        click(2);
        EXPECT_EQ(position(), 3);
        EXPECT_EQ(enabled(), kBrowsing);
        click(1);
    }
    EXPECT_EQ(box->shown.size(), 4);
}

// After a refusal the keys of Salva and Annulla work as their buttons do.
TEST_P(NavigatorTest, AfterARefusalCtrlSTriesAgainAndEscDiscards) {
    build();
    show();
    QLineEdit* line = cognome->lineEdit();
    line->setFocus();
    click(8);
    type(cognome, QString());
    QTest::keyClick(line, Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(box->shown.size(), 1);
    EXPECT_EQ(status(), QStringLiteral("Modifica non salvata"));
    QTest::keyClick(line, Qt::Key_S, Qt::ControlModifier);   // tried again, refused again
    EXPECT_EQ(box->shown.size(), 2);
    QTest::keyClick(line, Qt::Key_Escape);
    EXPECT_EQ(box->shown.size(), 2);
    EXPECT_EQ(status(), QStringLiteral("Modifica annullata"));
    EXPECT_EQ(cognome->Text(), QStringLiteral("Rossi"));
    EXPECT_EQ(enabled(), kBrowsing);
    EXPECT_EQ(editMode(), 0);
    // Typed again and corrected: Ctrl+S stores it.
    type(cognome, QString());
    click(2);   // refused: the move does not happen
    EXPECT_EQ(box->shown.size(), 3);
    type(cognome, QStringLiteral("Rossini"));
    QTest::keyClick(line, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(status(), QStringLiteral("Modifica effettuata"));
    EXPECT_EQ(stored("SELECT Cognome FROM Contatti WHERE ID = 1"), QStringLiteral("Rossini"));
    EXPECT_EQ(position(), 1);
}

// Another program holding the file: the save fails with the engine's own reason in the detail,
// and succeeds once the file is free.
TEST_P(NavigatorFileTest, ASaveWhileAnotherProgramHoldsTheFile) {
    build();
    show();
    click(8);
    type(nome, QStringLiteral("Marietto"));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    click(9);
    ASSERT_EQ(box->shown.size(), 1);
    EXPECT_EQ(box->shown[0].title, QStringLiteral("Errore indici correlati"));
    EXPECT_TRUE(box->shown[0].detail.startsWith(QStringLiteral("Errore 3260: "))) << qPrintable(box->shown[0].detail);
    EXPECT_EQ(editMode(), 1);
    EXPECT_EQ(nome->Text(), QStringLiteral("Marietto"));
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    click(2);   // the next command that saves a pending edit
    EXPECT_EQ(box->shown.size(), 1);
    EXPECT_EQ(stored("SELECT Nome FROM Contatti WHERE ID = 1"), QStringLiteral("Marietto"));
    EXPECT_EQ(position(), 2);
}

// On a server another session holding the record (a transaction that changed it and has not
// ended): the save waits the lock wait, no longer, is refused with 3260, and succeeds once the
// other session has ended.
TEST_P(NavigatorServerTest, ASaveWhileAnotherSessionHoldsTheRecord) {
    const QByteArray wait = qgetenv("TAVRION_LOCK_WAIT_MS");
    qputenv("TAVRION_LOCK_WAIT_MS", "300");
    const auto restore = qScopeGuard([&] { wait.isNull() ? qunsetenv("TAVRION_LOCK_WAIT_MS") : qputenv("TAVRION_LOCK_WAIT_MS", wait); });
    build();
    show();
    click(8);
    type(nome, QStringLiteral("Marietto"));
    const tavtest::PgConn other = tavtest::pgConnect(store.uri());
    tavtest::pgExec(other.get(), QStringLiteral("BEGIN; UPDATE \"Contatti\" SET \"Email\" = 'mario@ex.it' WHERE \"ID\" = 1"));
    QElapsedTimer waited;
    waited.start();
    click(9);
    EXPECT_LT(waited.elapsed(), 3000);
    ASSERT_EQ(box->shown.size(), 1);
    EXPECT_EQ(box->shown[0].title, QStringLiteral("Errore indici correlati"));
    EXPECT_TRUE(box->shown[0].detail.startsWith(QStringLiteral("Errore 3260: "))) << qPrintable(box->shown[0].detail);
    EXPECT_EQ(editMode(), 1);
    EXPECT_EQ(nome->Text(), QStringLiteral("Marietto"));
    tavtest::pgExec(other.get(), QStringLiteral("ROLLBACK"));
    click(2);   // the next command that saves a pending edit
    EXPECT_EQ(box->shown.size(), 1);
    EXPECT_EQ(stored("SELECT Nome FROM Contatti WHERE ID = 1"), QStringLiteral("Marietto"));
    EXPECT_EQ(position(), 2);
}

// Another program deleted the record being shown: the edit begins on what the user sees, and
// its save is refused as a record someone else deleted; nothing is written, the typing stays on
// screen, and the next move is not held up by an edit that can never be saved.
TEST_P(NavigatorTest, ModifyARecordAnotherProgramDeleted) {
    build();
    show();
    store.exec("DELETE FROM Contatti WHERE ID = 1");
    click(8);
    EXPECT_TRUE(box->shown.isEmpty());
    EXPECT_EQ(enabled(), kEditing);
    type(nome, QStringLiteral("Marietto"));
    click(9);
    ASSERT_EQ(box->shown.size(), 1);
    EXPECT_EQ(box->shown[0].title, QStringLiteral("Errore indici correlati"));
    EXPECT_TRUE(box->shown[0].detail.startsWith(QStringLiteral("Errore 3197: "))) << qPrintable(box->shown[0].detail);
    EXPECT_EQ(box->shown[0].cause, QStringLiteral("Nel frattempo un altro utente ha eliminato questa voce."));
    EXPECT_EQ(nome->Text(), QStringLiteral("Marietto"));
    EXPECT_EQ(enabled(), kAfterAdd);
    click(2);
    EXPECT_EQ(box->shown.size(), 1);
    EXPECT_EQ(cognome->Text(), QStringLiteral("Bianchi"));
    EXPECT_EQ(stored("SELECT count(*) FROM Contatti"), QStringLiteral("4"));
    EXPECT_EQ(stored("SELECT count(*) FROM Contatti WHERE Nome = 'Marietto'"), QStringLiteral("0"));
}

// Another program changed the field being edited: the save says so once; saving again keeps
// the user's change over the other one.
TEST_P(NavigatorTest, ASaveOverAnotherProgramsChangeIsRefusedOnceThenKept) {
    build();
    show();
    click(8);
    type(nome, QStringLiteral("Marietto"));
    store.exec("UPDATE Contatti SET Nome = 'Mariolino' WHERE ID = 1");
    click(9);
    ASSERT_EQ(box->shown.size(), 1);
    EXPECT_TRUE(box->shown[0].detail.startsWith(QStringLiteral("Errore 3197: "))) << qPrintable(box->shown[0].detail);
    EXPECT_EQ(editMode(), 1);
    EXPECT_EQ(stored("SELECT Nome FROM Contatti WHERE ID = 1"), QStringLiteral("Mariolino"));
    click(2);   // the move saves the pending edit first, and this time it is kept
    EXPECT_EQ(box->shown.size(), 1);
    EXPECT_EQ(stored("SELECT Nome FROM Contatti WHERE ID = 1"), QStringLiteral("Marietto"));
    EXPECT_EQ(position(), 2);
}

// An addition the data refuse at once stays pending with what the BeforeUpdate handler put in
// it; nothing is stored until it is complete.
TEST_P(NavigatorTest, ARefusedAdditionStaysPendingUntilCompleted) {
    build();
    show();
    data->recordset()->setAbsolutePosition(1);
    QList<int> modes;
    QObject::connect(nav, &Navrel::BeforeUpdate, nav, [&] {
        modes << editMode();
        if (nome->Text().isEmpty()) nome->setText(QStringLiteral("Dal gestore"));
    });
    SequenceLog log(nav, box, beeps);
    click(6);   // the surname is required, and the new record has none
    EXPECT_EQ(log.take(), seq({"status: ", "BeforeAdd", "BeforeUpdate", "status: Nuova voce", "box: Errore indici correlati"}));
    EXPECT_EQ(status(), QStringLiteral("Nuova voce"));
    EXPECT_EQ(editMode(), 2);
    EXPECT_EQ(enabled(), kAfterAdd);
    EXPECT_EQ(nome->Text(), QStringLiteral("Dal gestore"));
    EXPECT_EQ(cognome->Text(), QString());
    EXPECT_EQ(box->shown.last().detail.left(11), QStringLiteral("Errore 3314"));
    EXPECT_EQ(box->shown.last().cause, QStringLiteral("Il campo «Cognome» deve avere un valore."));
    EXPECT_EQ(stored("SELECT count(*) FROM Contatti"), QStringLiteral("5"));

    // The next command that saves a pending edit stores the addition with what was typed.
    type(cognome, QStringLiteral("Ferri"));
    click(3);
    EXPECT_EQ(stored("SELECT Nome FROM Contatti WHERE Cognome = 'Ferri'"), QStringLiteral("Dal gestore"));
    EXPECT_EQ(stored("SELECT count(*) FROM Contatti"), QStringLiteral("6"));
    EXPECT_EQ(position(), 6);
    EXPECT_EQ(cognome->Text(), QStringLiteral("Ferri"));
    EXPECT_EQ(modes, QList<int>{2});
    EXPECT_EQ(box->shown.size(), 1);
}

// Typing into a bound box with no record to hold it (an empty set) is nothing to save: Aggiungi
// goes on and adds, every time.
TEST_P(NavigatorTest, AddingOnAnEmptySetAfterTyping) {
    build(QStringLiteral("Vuota"));
    show();
    type(cognome, QStringLiteral("Scritto"));
    SequenceLog log(nav, box, beeps);
    click(6);
    EXPECT_EQ(log.take(), seq({"status: ", "status: Nessuna voce", "beep", "BeforeAdd", "BeforeUpdate", "status: Nuova voce",
                               "AfterAdd", "AfterButton(6)"}));
    EXPECT_TRUE(box->shown.isEmpty());
    EXPECT_EQ(stored("SELECT count(*) FROM Vuota"), QStringLiteral("1"));
    EXPECT_EQ(position(), 1);
    // And after deleting the only record.
    box->answers = {platform::vbYes};
    click(7);
    ASSERT_EQ(data->recordset()->RecordCount(), 0);
    type(nome, QStringLiteral("Ancora"));
    click(6);
    EXPECT_EQ(box->shown.size(), 1);   // the confirmation only
    EXPECT_EQ(status(), QStringLiteral("Nuova voce"));
    EXPECT_EQ(stored("SELECT count(*) FROM Vuota"), QStringLiteral("1"));
}

TEST_P(NavigatorTest, AnAdditionFilledByTheHostIsStoredAtOnceAndBecomesCurrent) {
    build();
    show();
    data->recordset()->setAbsolutePosition(2);
    QList<int> modes;
    QObject::connect(nav, &Navrel::BeforeUpdate, nav, [&] {
        modes << editMode();
        if (cognome->Text().isEmpty()) cognome->setText(QStringLiteral("Esposito"));
    });
    int afterUpdates = 0;
    QObject::connect(nav, &Navrel::AfterUpdate, nav, [&] { ++afterUpdates; });
    click(6);
    EXPECT_EQ(status(), QStringLiteral("Nuova voce"));
    EXPECT_EQ(editMode(), 0);
    EXPECT_EQ(position(), 6);
    EXPECT_EQ(cognome->Text(), QStringLiteral("Esposito"));
    EXPECT_EQ(afterUpdates, 0);
    // The user completes it and saves: the typed name lands on the new record.
    type(nome, QStringLiteral("Gennaro"));
    click(9);
    EXPECT_EQ(stored("SELECT Nome FROM Contatti WHERE Cognome = 'Esposito'"), QStringLiteral("Gennaro"));
    EXPECT_EQ(stored("SELECT count(*) FROM Contatti"), QStringLiteral("6"));
    EXPECT_EQ(afterUpdates, 1);
    // The addition was pending; at the save, what the user typed is a pending edit.
    EXPECT_EQ(modes, (QList<int>{2, 1}));
}

// Save and cancel never look at EditMode first: with nothing pending they still succeed.
TEST_P(NavigatorTest, SaveAndCancelWithNothingPending) {
    build();
    show();
    click(6);   // refused: the addition stays pending
    ASSERT_EQ(editMode(), 2);
    box->shown.clear();
    click(8);   // saves the addition? it is refused again: still pending
    EXPECT_EQ(box->shown.size(), 1);
    cognome->setText(QStringLiteral("Ultimo"));
    click(8);
    ASSERT_EQ(enabled(), kEditing);
    click(10);
    click(8);
    click(9);
    EXPECT_EQ(box->shown.size(), 1);
    EXPECT_EQ(status(), QStringLiteral("Modifica effettuata"));
}

// No data control, whatever the reason: every button clears the status line and says so,
// and no event is raised.
TEST_P(NavigatorTest, WithoutADataControlEveryButtonSaysSo) {
    struct Why { const char* name; std::function<void(NavigatorTest&)> make; };
    const Why cases[] = {
        {"empty NomeDB", [](NavigatorTest& t) { t.build(QStringLiteral("Contatti"), QString()); }},
        {"NomeDB naming nothing", [](NavigatorTest& t) { t.build(QStringLiteral("Contatti"), QStringLiteral("Data2")); }},
        {"no record set", [](NavigatorTest& t) { t.build(QString()); }},
        {"data control gone", [](NavigatorTest& t) {
             t.build();
             t.show();
             delete t.data;
             t.data = nullptr;
         }},
    };
    for (const Why& why : cases) {
        SCOPED_TRACE(why.name);
        newForm();
        why.make(*this);
        show();
        box->shown.clear();
        nav->Label1()->setCaption(QStringLiteral("prima"));
        SequenceLog log(nav, box, beeps);
        for (int i : {0, 1, 2, 3, 4, 6, 7, 8}) {
            click(i);
            EXPECT_EQ(status(), QString());
        }
        EXPECT_EQ(log.take(), QStringList{QStringLiteral("status: ")} + QStringList(8, QStringLiteral("box: Fonte DB non connessa...")));
        ASSERT_EQ(box->shown.size(), 8);
        EXPECT_EQ(box->shown[0].prompt, kNoSourceText);
        EXPECT_EQ(box->shown[0].flags, 16);
        EXPECT_TRUE(box->shown[0].detail.startsWith(QStringLiteral("Errore 91: "))) << qPrintable(box->shown[0].detail);
        EXPECT_EQ(enabled(), kBrowsing);
        EXPECT_EQ(beeps->count, 0);
    }
}

TEST_P(NavigatorTest, TheHiddenButtonOnlyClearsTheStatusLine) {
    build();
    show();
    auto* hidden = nav->sdButton1(5);
    EXPECT_FALSE(hidden->isVisible());
    SequenceLog log(nav, box, beeps);
    emit hidden->Click();   // as the container would deliver it
    EXPECT_EQ(log.take(), seq({"status: ", "AfterButton(5)"}));
    EXPECT_EQ(position(), 1);
}

TEST_P(NavigatorTest, AHostChangingTheIndexChangesNothing) {
    build();
    show();
    QList<int> seen;
    QObject::connect(nav, &Navrel::AfterButton, nav, [&](qint16& i) {
        seen << i;
        i = 7;
    });
    QObject::connect(nav, &Navrel::AfterButton, nav, [&](qint16& i) { seen << i; });
    click(2);
    EXPECT_EQ(seen, (QList<int>{2, 7}));
    EXPECT_TRUE(box->shown.isEmpty());
    EXPECT_EQ(position(), 2);
}

// A set assigned to the data control is the one the next command works on.
TEST_P(NavigatorTest, AReplacedRecordSetIsReadAfresh) {
    build();
    show();
    auto rs = data->recordset();
    rs->setFilter(QStringLiteral("[Cognome] like '*er*'"));   // Verdi, Neri
    rs->setSort(QStringLiteral("[Cognome] DESC"));
    data->setRecordset(rs->openRecordset());
    rs.reset();
    click(3);
    EXPECT_EQ(cognome->Text(), QStringLiteral("Neri"));
    EXPECT_EQ(data->recordset()->RecordCount(), 2);
    // A handler replacing the set between a command's steps: the rest runs on the new one.
    QObject::connect(nav, &Navrel::BeforeMoveFirst, nav, [&] { data->Refresh(); });
    click(0);
    EXPECT_EQ(cognome->Text(), QStringLiteral("Rossi"));
    EXPECT_EQ(data->recordset()->RecordCount(), 5);
    EXPECT_TRUE(box->shown.isEmpty());
}

// A handler of the host that fails ends the command with the navigator's failure box, as a
// refusal of the data does, whatever it throws and wherever it runs (the navigator's own events,
// the data control's, a bound box's): AfterButton is not raised, nothing goes back into Qt,
// and the next command works.
TEST_P(NavigatorTest, AFailingHandlerEndsTheCommandWithTheFailureBox) {
    build();
    show();
    using Hook = std::function<QMetaObject::Connection(const std::function<void()>&)>;
    // `commands` before the failing one (whose AfterButton is raised).
    struct Case { const char* what; Hook hook; std::function<void()> gesture; int commands = 0; };
    const Case cases[] = {
        {"BeforeMoveNext", [&](const std::function<void()>& f) { return QObject::connect(nav, &Navrel::BeforeMoveNext, f); },
         [&] { click(2); }},
        {"Reposition under Avanti", [&](const std::function<void()>& f) { return QObject::connect(data, &platform::Data::Reposition, f); },
         [&] { click(2); }},
        {"a bound box's Change under Ultimo", [&](const std::function<void()>& f) { return QObject::connect(cognome, &platform::TextBox::Change, f); },
         [&] { click(3); }},
        {"the status line under Primo",
         [&](const std::function<void()>& f) { return QObject::connect(nav, &Navrel::statusChanged, [f](const QString& t) { if (!t.isEmpty()) f(); }); },
         [&] { click(0); }},
        {"BeforeUpdate under Salva, from Ctrl+S", [&](const std::function<void()>& f) { return QObject::connect(nav, &Navrel::BeforeUpdate, f); },
         [&] {
             click(8);
             nome->lineEdit()->setFocus();
             QTest::keyClick(nome->lineEdit(), Qt::Key_S, Qt::ControlModifier);
         },
         1},
    };
    for (const Case& c : cases)
        for (const bool errorObject : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (errorObject ? ", an error object" : ", another exception"));
            box->shown.clear();
            int afterButton = 0;
            const auto counting = QObject::connect(nav, &Navrel::AfterButton, [&](qint16&) { ++afterButton; });
            const auto failing = c.hook([errorObject] {
                if (errorObject) throw platform::Error(platform::ErrInvalidCall, QStringLiteral("Il gestore non riesce"));
                throw std::runtime_error("Il gestore non riesce");
            });
            c.gesture();
            QObject::disconnect(failing);
            ASSERT_EQ(box->shown.size(), 1);
            EXPECT_EQ(box->shown[0].title, QStringLiteral("Errore indici correlati"));
            EXPECT_TRUE(box->shown[0].detail.endsWith(QStringLiteral("Il gestore non riesce"))) << qPrintable(box->shown[0].detail);
            EXPECT_EQ(afterButton, c.commands);
            const bool pending = nav->sdButton1(10)->Enabled();
            if (pending) click(10);   // Annulla, where the command stopped with an edit pending
            click(0);
            EXPECT_EQ(box->shown.size(), 1);
            EXPECT_EQ(afterButton, c.commands + (pending ? 2 : 1));
            EXPECT_EQ(status(), QStringLiteral("Inizio archivio"));
            QObject::disconnect(counting);
        }
}

// Handlers that take the ground away: nothing crashes, and nothing runs after the navigator went.
TEST_P(NavigatorTest, HandlersThatDestroyTheNavigatorOrItsDataControlOrCloseTheForm) {
    build();
    show();
    QStringList after;
    QObject::connect(nav, &Navrel::AfterMoveNext, form.get(), [&] { after << QStringLiteral("AfterMoveNext"); });
    QObject::connect(nav, &Navrel::BeforeMoveNext, form.get(), [&] { delete nav; });
    const QPointer<Navrel> watch(nav);
    click(2);
    EXPECT_TRUE(watch.isNull());
    EXPECT_TRUE(after.isEmpty());
    EXPECT_TRUE(box->shown.isEmpty());

    // Deleted by a handler of the status line, halfway through a move.
    nav = placeNavrel(QStringLiteral("Data1"), QStringLiteral("Navrel4"));
    const QPointer<Navrel> watch4(nav);
    QObject::connect(nav, &Navrel::AfterMoveNext, form.get(), [&] { after << QStringLiteral("AfterMoveNext"); });
    QObject::connect(nav, &Navrel::statusChanged, form.get(), [&](const QString& s) {
        if (s.startsWith(QStringLiteral("Voce n°"))) delete nav;
    });
    click(2);
    EXPECT_TRUE(watch4.isNull());
    EXPECT_TRUE(after.isEmpty());
    EXPECT_EQ(position(), 2);   // the move was made; nothing after the status line ran

    // The form closed from the last event of a command.
    nav = placeNavrel(QStringLiteral("Data1"), QStringLiteral("Navrel2"));
    QObject::connect(nav, &Navrel::AfterButton, form.get(), [&](qint16&) { form->close(); });
    click(3);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(position(), 5);

    // The data control deleted before the move: the user is told that no source is connected.
    nav = placeNavrel(QStringLiteral("Data1"), QStringLiteral("Navrel3"));
    show();
    ASSERT_EQ(nav->DatiDB(), data);
    QObject::connect(nav, &Navrel::BeforeMoveFirst, form.get(), [&] {
        delete data;
        data = nullptr;
    });
    click(0);
    ASSERT_EQ(box->shown.size(), 1);
    EXPECT_EQ(box->shown[0].title, QStringLiteral("Fonte DB non connessa..."));
    EXPECT_EQ(nav->DatiDB(), nullptr);
    EXPECT_EQ(nav->Label1()->ToolTipText(), QString());   // no count of a set that is gone
}

TEST_P(NavigatorTest, DeletingTheNavigatorFromTheDeleteConfirmation) {
    build();
    show();
    // The box is modal: anything may happen while it waits, the navigator's end included.
    class Deleting final : public platform::MessageBoxService {
    public:
        std::function<void()> during;
        int show(const QString&, int, const QString&, QWidget*) override {
            during();
            return platform::vbYes;
        }
    };
    auto d = std::make_unique<Deleting>();
    d->during = [&] { delete nav; };
    auto previous = platform::Services::setMessageBox(std::move(d));
    click(7);
    platform::Services::setMessageBox(std::move(previous));
    EXPECT_EQ(stored("SELECT count(*) FROM Contatti"), QStringLiteral("5"));
}

TEST_P(NavigatorTest, TheStatusLineToolTipCountsTheRecords) {
    build();
    show();
    EXPECT_EQ(nav->Label1()->ToolTipText(), QStringLiteral("5 voci"));
    box->answers = {platform::vbYes};
    click(7);
    EXPECT_EQ(nav->Label1()->ToolTipText(), QStringLiteral("4 voci"));
    data->setRecordSource(QStringLiteral("Sola"));
    data->Refresh();
    EXPECT_EQ(nav->Label1()->ToolTipText(), QStringLiteral("1 voce"));
    data->setRecordSource(QStringLiteral("Vuota"));
    data->Refresh();
    EXPECT_EQ(nav->Label1()->ToolTipText(), QStringLiteral("Nessuna voce"));
    EXPECT_EQ(status(), QStringLiteral("Archivio vuoto"));   // code rebuilt the set: the status follows
}

// --- the keyboard ------------------------------------------------------------------------------

TEST_P(NavigatorTest, KeysActAsClicksFromAnywhereOnTheForm) {
    build();
    auto* note = form->add<platform::TextBox>(QStringLiteral("txtNote"));
    note->setMultiLine(true);
    note->move(3300, 120, 2000, 900);
    show();
    nome->lineEdit()->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), nome->lineEdit());
    QObject::connect(nav, &Navrel::BeforeUpdate, nav, [&] {
        if (cognome->Text().isEmpty()) cognome->setText(QStringLiteral("Tasto"));
    });
    SequenceLog log(nav, box, beeps);
    auto press = [&](QWidget* w, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        log.skip();
        QTest::keyClick(w, k, m);
        QStringList out;
        for (const QString& s : log.take())
            if (s.startsWith(QLatin1String("AfterButton"))) out << s;
        return out.join(QLatin1Char(' '));
    };
    QLineEdit* line = nome->lineEdit();
    EXPECT_EQ(press(line, Qt::Key_End, Qt::ControlModifier), QStringLiteral("AfterButton(3)"));
    EXPECT_EQ(position(), 5);
    EXPECT_EQ(press(line, Qt::Key_PageUp), QStringLiteral("AfterButton(1)"));
    EXPECT_EQ(press(line, Qt::Key_Home, Qt::ControlModifier), QStringLiteral("AfterButton(0)"));
    EXPECT_EQ(press(line, Qt::Key_PageDown), QStringLiteral("AfterButton(2)"));
    EXPECT_EQ(position(), 2);
    // Save and cancel are disabled while browsing: their keys do nothing.
    EXPECT_EQ(press(line, Qt::Key_S, Qt::ControlModifier), QString());
    EXPECT_EQ(press(line, Qt::Key_Escape), QString());
    EXPECT_EQ(press(line, Qt::Key_F2), QStringLiteral("AfterButton(8)"));
    EXPECT_EQ(enabled(), kEditing);
    QTest::keyClicks(line, QStringLiteral("na"));   // typing still types
    EXPECT_EQ(nome->Text(), QStringLiteral("Annana"));
    EXPECT_EQ(press(line, Qt::Key_PageDown), QString());   // moves are disabled while editing
    EXPECT_EQ(press(line, Qt::Key_Escape), QStringLiteral("AfterButton(10)"));
    EXPECT_EQ(nome->Text(), QStringLiteral("Anna"));
    EXPECT_EQ(press(line, Qt::Key_F2), QStringLiteral("AfterButton(8)"));
    QTest::keyClicks(line, QStringLiteral("bella"));
    EXPECT_EQ(press(line, Qt::Key_S, Qt::ControlModifier), QStringLiteral("AfterButton(9)"));
    EXPECT_EQ(stored("SELECT Nome FROM Contatti WHERE ID = 2"), QStringLiteral("Annabella"));
    EXPECT_EQ(press(line, Qt::Key_N, Qt::ControlModifier), QStringLiteral("AfterButton(6)"));
    EXPECT_EQ(enabled(), kAfterAdd);

    // Ctrl+Del deletes a word of the text box; Ctrl+Shift+Del, which no editor takes, asks to
    // delete the record, No the default answer, from the text box too.
    nome->setText(QStringLiteral("Due parole"));
    line->setCursorPosition(0);
    EXPECT_EQ(press(line, Qt::Key_Delete, Qt::ControlModifier), QString());
    EXPECT_EQ(nome->Text(), QStringLiteral("parole"));
    EXPECT_TRUE(box->shown.isEmpty());
    box->answers = {platform::vbNo};
    EXPECT_EQ(press(line, Qt::Key_Delete, Qt::ControlModifier | Qt::ShiftModifier), QStringLiteral("AfterButton(7)"));
    ASSERT_EQ(box->shown.size(), 1);
    EXPECT_EQ(box->shown[0].title, QStringLiteral("Attenzione...!!"));
    EXPECT_EQ(box->shown[0].flags, platform::vbYesNo | platform::vbDefaultButton2);
    EXPECT_EQ(nome->Text(), QStringLiteral("parole"));
    EXPECT_EQ(stored("SELECT count(*) FROM Contatti"), QStringLiteral("6"));

    // Keys the focused widget uses stay with it: page and document moves in a multi-line box.
    QPlainTextEdit* lines = note->plainTextEdit();
    lines->setFocus();
    lines->setPlainText(QStringLiteral("uno\ndue\ntre"));
    for (auto [k, m] : {std::pair{Qt::Key_PageDown, Qt::KeyboardModifiers()}, std::pair{Qt::Key_PageUp, Qt::KeyboardModifiers()},
                        std::pair{Qt::Key_End, Qt::KeyboardModifiers(Qt::ControlModifier)},
                        std::pair{Qt::Key_Home, Qt::KeyboardModifiers(Qt::ControlModifier)}})
        EXPECT_EQ(press(lines, k, m), QString()) << k;
    EXPECT_EQ(press(lines, Qt::Key_F2), QStringLiteral("AfterButton(8)"));
    EXPECT_TRUE(box->shown.size() == 1);
    // Ctrl+F opens the search panel, from a text box too.
    line->setFocus();
    EXPECT_EQ(press(line, Qt::Key_Escape), QStringLiteral("AfterButton(10)"));
    EXPECT_EQ(press(line, Qt::Key_F, Qt::ControlModifier), QStringLiteral("AfterButton(4)"));
    EXPECT_TRUE(nav->SSPanel2()->Visible());
}

TEST_P(NavigatorTest, KeysActOnlyForAVisibleNavigatorAtRunTime) {
    build();
    show();
    nome->lineEdit()->setFocus();
    int clicks = 0;
    QObject::connect(nav, &Navrel::AfterButton, nav, [&](qint16&) { ++clicks; });
    nav->hide();
    QTest::keyClick(nome->lineEdit(), Qt::Key_PageDown);
    EXPECT_EQ(clicks, 0);
    nav->show();
    QTest::keyClick(nome->lineEdit(), Qt::Key_PageDown);
    EXPECT_EQ(clicks, 1);
    form->setUserMode(false);
    QTest::keyClick(nome->lineEdit(), Qt::Key_PageDown);
    EXPECT_EQ(clicks, 1);
    form->setUserMode(true);
    // Another window's keys are its own.
    QWidget other;
    auto* edit = new QLineEdit(&other);
    other.show();
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_PageDown);
    EXPECT_EQ(clicks, 1);
}

// --- the real message boxes ----------------------------------------------------------------------

// The container's own boxes, answered as a person would answer them. The navigator's boxes and
// their buttons are Italian on every desktop; the detail behind Dettagli is the engine's, in the
// user's language. An application that asks for it has them in its own language (English where
// the library has no translation of its own).
TEST(NavrelMessageBox, TheRealBoxesSpeakTheNavigatorsLanguage) {
    registerAll();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    execSql(dir.filePath(QStringLiteral("uno.sqlite")),
            "CREATE TABLE T (ID INTEGER PRIMARY KEY, Nome TEXT NOT NULL); INSERT INTO T VALUES (1, 'Uno');");
    struct Case {
        const char* name;
        QLocale locale;
        bool application;   // the navigator in the application's language
        const char* deleteTitle;
        const char* deletePrompt;
        const char* yesNo;
        const char* refusedTitle;
        const char* cause;
        const char* detailButton;
        const char* detail;
    };
    const Case cases[] = {
        {"C", QLocale::c(), false, "Attenzione...!!", "Sei sicuro di eliminare la voce n° 1", "Sì|No", "Errore indici correlati",
         "Il campo «Nome» deve avere un valore.", "Dettagli...|Nascondi dettagli|Dettagli...",
         "Errore 3314: The record cannot be saved: the field 'Nome' of the table 'T' cannot be empty."},
        {"German", QLocale(QLocale::German, QLocale::Germany), false, "Attenzione...!!", "Sei sicuro di eliminare la voce n° 1", "Sì|No",
         "Errore indici correlati", "Il campo «Nome» deve avere un valore.", "Dettagli...|Nascondi dettagli|Dettagli...",
         "Errore 3314: The record cannot be saved: the field 'Nome' of the table 'T' cannot be empty."},
        {"Italian", QLocale(QLocale::Italian, QLocale::Italy), false, "Attenzione...!!", "Sei sicuro di eliminare la voce n° 1", "Sì|No",
         "Errore indici correlati", "Il campo «Nome» deve avere un valore.", "Dettagli...|Nascondi dettagli|Dettagli...",
         "Errore 3314: Impossibile salvare il record: il campo 'Nome' della tabella 'T' non può essere vuoto."},
        {"CAskingForItsOwn", QLocale::c(), true, "Warning", "Do you really want to delete record no. 1", "Yes|No", "Record not accepted",
         "The field “Nome” needs a value.", "Details...|Hide Details|Details...",
         "Error 3314: The record cannot be saved: the field 'Nome' of the table 'T' cannot be empty."},
        {"GermanAskingForItsOwn", QLocale(QLocale::German, QLocale::Germany), true, "Warning", "Do you really want to delete record no. 1",
         "Yes|No", "Record not accepted", "The field “Nome” needs a value.", "Details...|Hide Details|Details...",
         "Error 3314: The record cannot be saved: the field 'Nome' of the table 'T' cannot be empty."},
        {"ItalianAskingForItsOwn", QLocale(QLocale::Italian, QLocale::Italy), true, "Attenzione...!!", "Sei sicuro di eliminare la voce n° 1",
         "Sì|No", "Errore indici correlati", "Il campo «Nome» deve avere un valore.", "Dettagli...|Nascondi dettagli|Dettagli...",
         "Errore 3314: Impossibile salvare il record: il campo 'Nome' della tabella 'T' non può essere vuoto."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TranslationScope language(c.locale);
        Navrel::setUsesApplicationLanguage(c.application);
        const auto restore = qScopeGuard([] { Navrel::setUsesApplicationLanguage(false); });
        platform::Form form;
        form.setDirectory(dir.path());
        auto* data = form.add<platform::Data>(QStringLiteral("Data1"));
        data->setDatabaseName(QStringLiteral("uno.sqlite"));
        data->setRecordSource(QStringLiteral("T"));
        auto* nome = form.add<platform::TextBox>(QStringLiteral("txtNome"));
        nome->setDataSource(QStringLiteral("Data1"));
        nome->setDataField(QStringLiteral("Nome"));
        auto* nav = form.add<Navrel>(QStringLiteral("Navrel1"));
        nav->restore(nullptr);
        nav->setNomeDB(QStringLiteral("Data1"));
        nav->move(60, 900, Navrel::WidthTwips, Navrel::HeightTwips);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        auto click = [nav](int index) {
            button::axButton* b = nav->sdButton1(index);
            QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, b->rect().center());
        };
        struct Seen { QString title, text, cause, detail, detailButton; QStringList answers; };
        // Reads the box once it is up, then answers it with `answer`.
        auto answerWith = [](Seen& seen, QMessageBox::StandardButton answer) {
            QTimer::singleShot(0, [&seen, answer] {
                auto* mb = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!mb) return;
                seen.title = mb->windowTitle();
                seen.text = mb->text();
                seen.cause = mb->informativeText();
                seen.detail = mb->detailedText();
                for (QAbstractButton* b : mb->buttons()) {
                    if (mb->standardButton(b) != QMessageBox::NoButton) {
                        seen.answers << b->text().remove(u'&');
                        continue;
                    }
                    // Opened and folded again.
                    seen.detailButton = b->text();
                    b->click();
                    seen.detailButton += QLatin1Char('|') + b->text();
                    b->click();
                    seen.detailButton += QLatin1Char('|') + b->text();
                }
                mb->button(answer)->click();
            });
        };

        Seen asked;
        answerWith(asked, QMessageBox::No);
        click(7);
        EXPECT_EQ(asked.title, QString::fromUtf8(c.deleteTitle));
        EXPECT_EQ(asked.text, QString::fromUtf8(c.deletePrompt));
        EXPECT_EQ(asked.answers.join(u'|'), QString::fromUtf8(c.yesNo));
        EXPECT_EQ(queryText(dir.filePath(QStringLiteral("uno.sqlite")), "SELECT count(*) FROM T"), QStringLiteral("1"));

        Seen refused;
        click(8);
        tavtest::typeOver(nome->lineEdit(), QString());
        answerWith(refused, QMessageBox::Ok);
        click(9);
        EXPECT_EQ(refused.title, QString::fromUtf8(c.refusedTitle));
        if (!c.application) { EXPECT_EQ(refused.text, kRefusedText); }
        EXPECT_EQ(refused.cause, QString::fromUtf8(c.cause));   // under the text, without a click
        EXPECT_EQ(refused.detailButton, QString::fromUtf8(c.detailButton));
        EXPECT_EQ(refused.detail, QString::fromUtf8(c.detail));
        EXPECT_EQ(refused.answers, QStringList{QStringLiteral("OK")});
        click(10);
    }
}

// --- typing without Modifica -------------------------------------------------------------------

// A user who types into a bound box while browsing and then moves loses nothing: the data
// control counts the typing as a pending edit (EditMode 1), so the move saves it first, and a
// refusal takes the failure path.
TEST_P(NavigatorTest, AMoveSavesWhatWasTyped_TypingWithoutModifica) {
    build();
    show();
    type(cognome, QStringLiteral("Rossetti"));
    EXPECT_EQ(editMode(), 1);
    QString storedAtBeforeMove;
    QObject::connect(nav, &Navrel::BeforeMoveNext, nav, [&] { storedAtBeforeMove = stored("SELECT Cognome FROM Contatti WHERE ID = 1"); });
    click(2);
    EXPECT_EQ(storedAtBeforeMove, QStringLiteral("Rossetti"));
    EXPECT_EQ(position(), 2);
    EXPECT_TRUE(box->shown.isEmpty());

    // Typing that the data refuses: the box, no move, the typing still there.
    type(cognome, QString());
    SequenceLog log(nav, box, beeps);
    click(2);
    EXPECT_EQ(log.take(), seq({"status: ", "status: Modifica non salvata", "box: Errore indici correlati"}));
    EXPECT_EQ(enabled(), kAfterAdd);
    EXPECT_EQ(position(), 2);
    EXPECT_EQ(cognome->Text(), QString());
    EXPECT_EQ(stored("SELECT Cognome FROM Contatti WHERE ID = 2"), QStringLiteral("Bianchi"));
}

// --- several navigators on one form ------------------------------------------------------------

// A master and a detail: Navrel1 drives Data1 (the usual boxes), Navrel2 drives Data2 (a box of
// its own). A key drives the navigator of the data control the focused box is bound to, or the
// navigator that holds the focus; from a box bound to neither, or to a data control that two
// navigators drive, no navigator moves.
TEST_P(NavigatorTest, KeysDriveTheNavigatorOfTheFocusedControl) {
    build();
    auto* data2 = form->add<platform::Data>(QStringLiteral("Data2"));
    data2->move(3300, 1500, 3000, 345);
    store.point(data2);
    data2->setRecordSource(QStringLiteral("Contatti"));
    auto* detail = form->add<platform::TextBox>(QStringLiteral("txtDettaglio"));
    detail->move(3300, 120, 2000, 345);
    detail->setDataSource(QStringLiteral("Data2"));
    detail->setDataField(QStringLiteral("Cognome"));
    auto* free = form->add<platform::TextBox>(QStringLiteral("txtLibero"));
    free->move(3300, 540, 2000, 345);
    Navrel* nav2 = placeNavrel(QStringLiteral("Data2"), QStringLiteral("Navrel2"));
    nav2->move(60, 3800, Navrel::WidthTwips, Navrel::HeightTwips);
    form->resize(560, 420);
    show();
    ASSERT_EQ(nav2->DatiDB(), data2);

    QStringList clicks;
    for (Navrel* n : {nav, nav2})
        QObject::connect(n, &Navrel::AfterButton, n, [&clicks, n](qint16& i) { clicks << n->objectName() + QStringLiteral("(%1)").arg(i); });
    auto press = [&](QWidget* w, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        w->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        clicks.clear();
        QTest::keyClick(w, k, m);
        return clicks.join(u' ');
    };
    auto positions = [&] {
        return QStringLiteral("%1 %2").arg(data->recordset()->AbsolutePosition() + 1).arg(data2->recordset()->AbsolutePosition() + 1);
    };

    EXPECT_EQ(press(nome->lineEdit(), Qt::Key_PageDown), QStringLiteral("Navrel1(2)"));
    EXPECT_EQ(positions(), QStringLiteral("2 1"));
    EXPECT_EQ(press(detail->lineEdit(), Qt::Key_End, Qt::ControlModifier), QStringLiteral("Navrel2(3)"));
    EXPECT_EQ(positions(), QStringLiteral("2 5"));
    EXPECT_EQ(detail->Text(), QStringLiteral("Gialli"));
    EXPECT_EQ(cognome->Text(), QStringLiteral("Bianchi"));
    // A box bound to neither: two navigators could take the key, so neither does.
    EXPECT_EQ(press(free->lineEdit(), Qt::Key_PageDown), QString());
    EXPECT_EQ(positions(), QStringLiteral("2 5"));
    // The focus on a navigator's own button: that navigator.
    EXPECT_EQ(press(nav2->sdButton1(6), Qt::Key_Home, Qt::ControlModifier), QStringLiteral("Navrel2(0)"));
    EXPECT_EQ(press(nav->sdButton1(0), Qt::Key_PageDown), QStringLiteral("Navrel1(2)"));
    EXPECT_EQ(positions(), QStringLiteral("3 1"));
    // The edit keys follow the same rule: F2 in the detail modifies the detail only.
    EXPECT_EQ(press(detail->lineEdit(), Qt::Key_F2), QStringLiteral("Navrel2(8)"));
    EXPECT_EQ(data2->recordset()->ownEditMode(), 1);
    EXPECT_EQ(data->recordset()->ownEditMode(), 0);
    EXPECT_EQ(press(cognome->lineEdit(), Qt::Key_Escape), QString());   // Annulla is Navrel2's alone now
    EXPECT_EQ(press(detail->lineEdit(), Qt::Key_Escape), QStringLiteral("Navrel2(10)"));

    // A second navigator of Data1 makes its boxes' keys ambiguous; the detail's stay Navrel2's.
    Navrel* nav3 = placeNavrel(QStringLiteral("Data1"), QStringLiteral("Navrel3"));
    nav3->move(60, 5500, Navrel::WidthTwips, Navrel::HeightTwips);
    QObject::connect(nav3, &Navrel::AfterButton, nav3, [&clicks](qint16& i) { clicks << QStringLiteral("Navrel3(%1)").arg(i); });
    EXPECT_EQ(press(nome->lineEdit(), Qt::Key_PageDown), QString());
    EXPECT_EQ(press(detail->lineEdit(), Qt::Key_PageDown), QStringLiteral("Navrel2(2)"));
    // Hidden, a navigator takes no keys and competes for none.
    nav3->hide();
    EXPECT_EQ(press(nome->lineEdit(), Qt::Key_PageDown), QStringLiteral("Navrel1(2)"));
    EXPECT_EQ(positions(), QStringLiteral("4 2"));
    EXPECT_TRUE(box->shown.isEmpty());
}

// --- the status line follows the record --------------------------------------------------------

// Moved by anything but the navigator (the data control's arrows, a grid, code), the record's
// position is told as the toolbar's moves tell it; the navigator's own commands keep their texts.
TEST_P(NavigatorTest, TheStatusLineFollowsMovesMadeElsewhere) {
    build();
    store.exec(R"sql(
        WITH RECURSIVE n(i) AS (SELECT 6 UNION ALL SELECT i + 1 FROM n WHERE i < 59)
        INSERT INTO Contatti (ID, Nome, Cognome) SELECT i, 'Nome ' || i, 'Cognome ' || i FROM n;
    )sql");
    auto* grid = form->add<platform::DataGrid>(QStringLiteral("grdContatti"));
    grid->move(3300, 120, 4000, 1300);
    grid->setDataSource(QStringLiteral("Data1"));
    show();
    ASSERT_EQ(status(), QStringLiteral("Voce n° 1"));
    SequenceLog log(nav, box, beeps);

    struct Step { const char* what; std::function<void()> act; const char* status; };
    const Step steps[] = {
        {"a click on the third row of the grid",
         [&] {
             QTableView* v = grid->splitView(0);
             QTest::mouseClick(v->viewport(), Qt::LeftButton, Qt::NoModifier, v->visualRect(v->model()->index(2, 1)).center());
         },
         "Voce n° 3"},
        {"the data control's next arrow", [&] { data->arrow(platform::Data::Next)->click(); }, "Voce n° 4"},
        {"the data control's last arrow", [&] { data->arrow(platform::Data::Last)->click(); }, "Voce n° 59"},
        {"MoveLast by code", [&] { data->recordset()->MoveLast(); }, "Voce n° 59"},
        {"AbsolutePosition by code", [&] { data->recordset()->setAbsolutePosition(16); }, "Voce n° 17"},
        {"Refresh by code", [&] { data->Refresh(); }, "Voce n° 1"},
        {"MoveNext past the end by code", [&] { data->recordset()->MoveLast(); data->recordset()->MoveNext(); }, "Voce n° 0"},
        {"the toolbar's Ultimo", [&] { click(3); }, "Fine archivio"},
        {"the toolbar's Avanti at the end", [&] { click(2); }, "Fine archivio"},
        {"the toolbar's Indietro", [&] { click(1); }, "Voce n° 58"},
        {"AddNew by code", [&] { data->recordset()->AddNew(); }, "Nuova voce"},
        {"CancelUpdate by code", [&] { data->recordset()->CancelUpdate(); }, "Voce n° 58"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        EXPECT_EQ(status(), QString::fromUtf8(s.status));
    }
    EXPECT_EQ(nav->Label1()->ToolTipText(), QStringLiteral("59 voci"));
    // The toolbar's commands write only their own texts, even where they rebuild the set.
    log.skip();
    box->answers = {platform::vbYes};
    click(7);
    EXPECT_EQ(log.take(), seq({"status: ", "BeforeDelete", "status: Eliminazione voce", "box: Attenzione...!!",
                               "status: Voce eliminata", "AfterDelete", "AfterButton(7)"}));
    // Emptied by code: the set is told empty.
    data->setRecordSource(QStringLiteral("Vuota"));
    data->Refresh();
    EXPECT_EQ(status(), QStringLiteral("Archivio vuoto"));
}

// --- the delete confirmation in the real message box -------------------------------------------

// An Enter typed at the confirmation answers No: nothing is deleted. Yes still deletes.
TEST(NavrelMessageBox, EnterAtTheDeleteConfirmationKeepsTheRecord) {
    registerAll();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("contatti.sqlite"));
    execSql(file, kSchema);
    platform::Form form;
    form.setDirectory(dir.path());
    auto* data = form.add<platform::Data>(QStringLiteral("Data1"));
    data->setDatabaseName(QStringLiteral("contatti.sqlite"));
    data->setRecordSource(QStringLiteral("Contatti"));
    auto* nav = form.add<Navrel>(QStringLiteral("Navrel1"));
    nav->restore(nullptr);
    nav->setNomeDB(QStringLiteral("Data1"));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    nav->hide();
    nav->show();
    for (auto [key, count] : {std::pair{Qt::Key_Return, "5"}, std::pair{Qt::Key_Y, "4"}}) {
        SCOPED_TRACE(count);
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
        QTimer::singleShot(0, [&, key = key] {
            auto* mb = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!mb) return;
            defaultButton = mb->standardButton(mb->defaultButton());
            if (key == Qt::Key_Return) QTest::keyClick(mb, Qt::Key_Return);
            else mb->button(QMessageBox::Yes)->click();
        });
        button::axButton* b = nav->sdButton1(7);
        QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, b->rect().center());
        EXPECT_EQ(defaultButton, QMessageBox::No);
        EXPECT_EQ(queryText(file, "SELECT count(*) FROM Contatti"), QString::fromLatin1(count));
    }
}
