// `tavrion design FORM --commands FILE [--save OUT]`: a whole form built by commands alone runs
// with its navigator working; a bad line is told with its line and nothing is saved; a full
// disk destroys nothing.
#include "designer_fixture.h"

#include "common/file_size_limit.h"
#include "common/sqlite_file.h"

#include "button/ax_button.h"
#include "platform/host/dispatch.h"
#include "platform/widgets/label.h"
#include "platform/widgets/text_box.h"

#include <QProcess>

using namespace designer_testing;
using platform::Control;

namespace {

// Runs the real program as a child process and judges it by its exit code, its error text and the
// bytes it leaves on disk. Each test writes a command file into a temporary folder, passes it to
// the helper that starts the program, and compares the files before and after. A form that was
// built this way is also loaded inside the test process, where its buttons can be clicked. The
// exit codes tell the cases apart: 0 for success, 1 for a command or a write that failed, 2 for
// bad usage.
struct Outcome {
    int exitCode = -1;
    QString out, err;
};

// Exit codes below zero are the helper's own: -1 when the program did not finish within 60 seconds
// and was killed, -2 when it ended by a crash. Both differ from the codes the tests expect, so
// neither can pass for a refusal. A negative fileSizeLimit means no limit, while 0 is a real
// limit.
Outcome tavrion(const QStringList& args, long long fileSizeLimit = -1) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // These variables take precedence over LANG, so they have to go for LANG=C to settle the
    // language. The tests compare English messages.
    for (const char* v : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) env.remove(QLatin1String(v));
    env.insert(QStringLiteral("LANG"), QStringLiteral("C"));
    p.setProcessEnvironment(env);
    // Must come before start, since the limit is applied to the child.
    if (fileSizeLimit >= 0) tavtest::limitChildFileSize(p, rlim_t(fileSizeLimit));
    p.start(QStringLiteral(TAVRION_EXE), args);
    if (!p.waitForFinished(60000)) {
        p.kill();
        return {};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// Gives the same empty result for a missing file and an empty one, so a test that cares about the
// difference asks QFile::exists.
QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The file is closed and flushed when f goes out of scope, so a child started afterwards reads all
// of it. Existing content is replaced.
void write(const QString& path, const QString& text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
}

struct Commands : ::testing::Test {
    void SetUp() override {
        // Registers the classes in this process, where loadForm needs them; the child does not
        // share this registry.
        registerAll();
        db = dir.filePath(QStringLiteral("contatti.sqlite"));
        // Lies in the same folder as the form, so the commands can name it simply as
        // contatti.sqlite. The three rows, in Id order, are what the navigator steps through.
        tavtest::execSql(db,
                         "CREATE TABLE Contatti (Id INTEGER PRIMARY KEY, Nome TEXT, Cognome TEXT, Citta TEXT, Email TEXT);"
                         "INSERT INTO Contatti (Nome, Cognome, Citta, Email) VALUES"
                         " ('Anna', 'Rossi', 'Roma', 'anna@example.org'),"
                         " ('Bruno', 'Verdi', 'Milano', 'bruno@example.org'),"
                         " ('Carla', 'Bianchi', 'Napoli', 'carla@example.org');");
        form = dir.filePath(QStringLiteral("nuovo.form"));
        write(form, QStringLiteral("[form]\nName = \"frmNuovo\"\nCaption = \"Contatti\"\nWidth = 9000\nHeight = 5400\n"));
        commands = dir.filePath(QStringLiteral("build.cmd"));
        out = dir.filePath(QStringLiteral("out.form"));
    }
    QTemporaryDir dir;
    QString db, form, commands, out;
};

// A data control, four boxes bound to it with their labels, a navigator that drives it and an
// array of three buttons, placed and set by commands only.
const char* const Build = R"(# built from nothing
place Data 1500 3000 4000 345
set Name datContatti
set DatabaseName contatti.sqlite
set RecordSource Contatti
set Visible False
place Label 240 300 1200 255
set Caption &Nome
place TextBox 1500 240 3000 345
set Name txtNome
set DataSource datContatti
set DataField Nome
place Label 240 720 1200 255
set Caption &Cognome
place TextBox 1500 660 3000 345
set Name txtCognome
set DataSource datContatti
set DataField Cognome
place Label 240 1140 1200 255
set Caption C&ittà
place TextBox 1500 1080 3000 345
set Name txtCitta
set DataSource datContatti
set DataField Citta
place Label 240 1560 1200 255
set Caption &Email
place TextBox 1500 1500 3000 345
set Name txtEmail
set DataSource datContatti
set DataField Email
select Label1 Label2 Label3 Label4
same-width
place Navrel 90 3400 0 0
set NomeDB datContatti
place CommandButton 5000 240 1215 375
set Name cmdAzione
set Caption Uno
copy
paste --array
set Caption Due
set Top 720
paste --array
set Caption Tre
set Top 1200
select cmdAzione(0) cmdAzione(1) cmdAzione(2)
align left
tab-order txtNome txtCognome txtCitta txtEmail
save
)";

TEST_F(Commands, AFormBuiltOnlyByCommandsRunsWithItsNavigatorWorking) {
    // Read as UTF-8 because the script has a caption with an accented letter.
    write(commands, QString::fromUtf8(Build));
    const QByteArray start = bytesOf(form);
    const Outcome r = tavrion({QStringLiteral("design"), form, QStringLiteral("--commands"), commands, QStringLiteral("--save"), out});
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.err);
    EXPECT_EQ(bytesOf(form), start);   // --save: the form itself is never touched
    const QString saved = QString::fromUtf8(bytesOf(out));
    EXPECT_FALSE(saved.contains(QStringLiteral("Font ="))) << qPrintable(saved);   // nothing the controls take from the form
    EXPECT_FALSE(saved.contains(QStringLiteral("Width = 7620"))) << qPrintable(saved);   // nor the navigator's own size

    auto run = platform::loadForm(out);
    for (int i = 0; i < 3; ++i) {
        Control* b = run->controls().find(QStringLiteral("cmdAzione"), i);
        ASSERT_TRUE(b) << i;
        EXPECT_EQ(platform::getProperty(b, QStringLiteral("Caption")).toString(), (QStringList{"Uno", "Due", "Tre"}[i]));
        EXPECT_EQ(b->Left(), 5000);
        // The commands set the second and third Top to 720 and 1200 while the first stays at 240,
        // so the step is 480. The common Left of 5000 comes from "align left" with cmdAzione(0) as
        // the first selected.
        EXPECT_EQ(b->Top(), 240 + 480 * i);
    }
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(run->controls().find(QStringLiteral("Label%1").arg(i))->Width(), 1200);
    run->show();
    // The window has to be on screen before the mouse clicks below are sent.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(run.get()));
    auto* nome = qobject_cast<platform::TextBox*>(run->controls().find(QStringLiteral("txtNome")));
    auto* nav = qobject_cast<navigator::Navrel*>(run->controls().find(QStringLiteral("Navrel1")));
    ASSERT_TRUE(nome && nav);
    EXPECT_EQ(nome->Text(), QStringLiteral("Anna"));
    EXPECT_EQ(nav->Label1()->Caption(), QStringLiteral("Voce n° 1"));
    // From Anna, the button at index 2 goes one record on to Bruno, and the one at index 3 goes to
    // the last, Carla. The city box is checked too, to show that the bound boxes move together.
    QTest::mouseClick(nav->sdButton1(2), Qt::LeftButton);   // Avanti
    EXPECT_EQ(nome->Text(), QStringLiteral("Bruno"));
    EXPECT_EQ(qobject_cast<platform::TextBox*>(run->controls().find(QStringLiteral("txtCitta")))->Text(), QStringLiteral("Milano"));
    EXPECT_EQ(nav->Label1()->Caption(), QStringLiteral("Voce n° 2"));
    QTest::mouseClick(nav->sdButton1(3), Qt::LeftButton);   // Ultimo
    EXPECT_EQ(nome->Text(), QStringLiteral("Carla"));
    // Lets go of the form loaded here before the child runs the same file.
    run.reset();

    // And the command line runs it as it is.
    const Outcome shot = tavrion({QStringLiteral("run"), out, QStringLiteral("--screenshot"), dir.filePath(QStringLiteral("run.png"))});
    EXPECT_EQ(shot.exitCode, 0) << qPrintable(shot.err);
    EXPECT_FALSE(QImage(dir.filePath(QStringLiteral("run.png"))).isNull());

    // Without --save, the state of the last save goes to the form itself.
    write(commands, QStringLiteral("place Label 240 240 1200 255\nset Name lblPrima\nsave\nset Name lblDopo\n"));
    ASSERT_EQ(tavrion({QStringLiteral("design"), form, QStringLiteral("--commands"), commands}).exitCode, 0);
    const QString again = QString::fromUtf8(bytesOf(form));
    EXPECT_TRUE(again.contains(QStringLiteral("Name = \"lblPrima\""))) << qPrintable(again);
    EXPECT_FALSE(again.contains(QStringLiteral("lblDopo")));
    // Works as a prefix test because the new control's table is added after the form's own keys.
    EXPECT_TRUE(again.startsWith(QString::fromUtf8(start)));   // what was there is kept as it was
}

// The lines before the tried one set the scene: a label that cannot take focus, one text box left
// selected and copied, and no undone step. So "align left" has too few controls and "redo" has
// nothing to do.
TEST_F(Commands, ALineThatCannotBeDoneIsToldWithItsLineAndNothingIsSaved) {
    struct Case {
        const char* line;
        const char* said;
    };
    const Case cases[] = {
        {"frobnicate", "no command frobnicate"},
        {"select txtNiente", "no control txtNiente"},
        {"set Width largo", "Width takes a whole number"},
        {"set Name 1abc", "\"1abc\" is not valid"},
        {"set Colore rosso", "has no property Colore"},
        {"paste", "paste --array"},
        {"tab-order lblA", "lblA takes no focus"},
        {"align left", "two controls or more"},
        {"place Widget 0 0 100 100", "no control class Widget"},
        {"place Navrell 0 0 100 100", "did you mean Tavrion.Navrel?"},
        {"redo", "nothing to redo"},
    };
    const QByteArray start = bytesOf(form);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        write(commands, QStringLiteral("place Label 240 300 1200 255\nset Name lblA\nplace TextBox 1500 240 3000 345\n"
                                       "set Name txtA\ncopy\n\n# the line to try\n%1\nsave\n")
                            .arg(QString::fromUtf8(c.line)));
        for (const bool saveTo : {true, false}) {
            QStringList args = {QStringLiteral("design"), form, QStringLiteral("--commands"), commands};
            if (saveTo) args << QStringLiteral("--save") << out;
            const Outcome r = tavrion(args);
            EXPECT_EQ(r.exitCode, 1);
            // Counted from 1, with the blank line and the comment included: five commands, one
            // empty line, one comment, then the tried line as the eighth.
            EXPECT_TRUE(r.err.contains(commands + QStringLiteral(":8: "))) << qPrintable(r.err);
            EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.said))) << qPrintable(r.err);
            EXPECT_FALSE(QFile::exists(out));
            EXPECT_EQ(bytesOf(form), start);
        }
    }
    // Bad usage: --save without commands.
    EXPECT_EQ(tavrion({QStringLiteral("design"), form, QStringLiteral("--save"), out}).exitCode, 2);
}

// The caption of 5000 characters makes the new form larger than 4096 bytes, so a limit of 0 fails
// at the first byte and 4096 fails partway through. The commands hold no save line; the write
// comes from --save alone. In both rounds the old form must survive byte for byte.
TEST_F(Commands, AFullDiskLeavesTheFileItWouldHaveReplaced) {
    write(out, QStringLiteral("[form]\nName = \"vecchio\"\nWidth = 3000\nHeight = 2000\n"));
    const QByteArray before = bytesOf(out);
    write(commands, QStringLiteral("place Label 240 300 1200 255\nset Caption %1\n").arg(QStringLiteral("x").repeated(5000)));
    for (const long long room : {0LL, 4096LL}) {
        SCOPED_TRACE(room);
        const Outcome r = tavrion({QStringLiteral("design"), form, QStringLiteral("--commands"), commands, QStringLiteral("--save"), out}, room);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.err.contains(QStringLiteral("cannot write"))) << qPrintable(r.err);
        EXPECT_EQ(bytesOf(out), before);
    }
}

}  // namespace
