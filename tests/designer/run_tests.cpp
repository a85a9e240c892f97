// F5: the form as it stands, run by `tavrion run` in a process of its own over a copy of its
// database, its events, messages and binding mistakes (with the form file's lines) in the dock.
#include "designer_fixture.h"

#include "apps/tavrion/designer/test_run.h"

#include <QAction>
#include <QDockWidget>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>

using namespace designer_testing;
using platform::Control;

namespace {

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct Run : DesignerFixture {
    void SetUp() override {
        open(QStringLiteral("rubrica"), QStringLiteral("rubrica.form"));
        // Nobody is there to close the form: it is grabbed and ends at once.
        window->testRun()->program = QStringLiteral(TAVRION_EXE);
        window->testRun()->extraArguments = {QStringLiteral("--screenshot"), dir.filePath(QStringLiteral("run.png"))};
    }
    // Presses F5 and waits for the run to end; what the dock shows.
    QString pressF5() {
        QSignalSpy ended(window->testRun(), &designer::TestRun::runningChanged);
        key(Qt::Key_F5);
        EXPECT_TRUE(window->runDock()->isVisible());
        for (int i = 0; i < 300 && window->testRun()->isRunning(); ++i) QTest::qWait(50);
        EXPECT_FALSE(window->testRun()->isRunning());
        return window->runOutput()->toPlainText();
    }
};

TEST_F(Run, F5RunsTheFormAsItStandsOverACopyOfItsDatabase) {
    const QString database = QFileInfo(path).dir().filePath(QStringLiteral("rubrica.sqlite"));
    const QByteArray data = bytesOf(database);
    // A change not saved yet is in the run.
    d->select({control("lblTitolo")});
    ASSERT_TRUE(d->setProperty(QStringLiteral("Caption"), QStringLiteral("Rubrica di prova")));
    const QString shown = pressF5();
    EXPECT_TRUE(shown.contains(QStringLiteral("Data1.Reposition"))) << qPrintable(shown);
    EXPECT_TRUE(shown.contains(QStringLiteral("txtNome.Change"))) << qPrintable(shown);
    EXPECT_TRUE(shown.contains(QStringLiteral("(exit 0)"))) << qPrintable(shown);
    // It read a copy: the database is as it was, and the copy lies apart from it.
    const QString copy = QFileInfo(window->testRun()->copyPath()).dir().filePath(QStringLiteral("data/1-rubrica.sqlite"));
    EXPECT_TRUE(QFile::exists(copy));
    EXPECT_EQ(bytesOf(database), data);
    EXPECT_TRUE(bytesOf(window->testRun()->copyPath()).contains("Caption = \"Rubrica di prova\""));
    EXPECT_TRUE(d->isModified());   // running saved nothing of the designer's
    EXPECT_TRUE(boxes->shown.isEmpty());
}

TEST_F(Run, ABindingMistakeShowsInTheDockWithTheLineOfTheFormFile) {
    Control* email = control("txtEmail");
    d->select({email});
    ASSERT_TRUE(d->setProperty(QStringLiteral("DataField"), QStringLiteral("Mail")));
    // Where a save would put the table of txtEmail.
    const QStringList lines = platform::saveFormToText(*d->form(), QFileInfo(path).absolutePath(), d->saveOptions()).split(QLatin1Char('\n'));
    const int line = int(lines.indexOf(QStringLiteral("Name = \"txtEmail\""))) - 1;   // its [[control]], two above, from 1
    ASSERT_GT(line, 1);
    ASSERT_EQ(lines[line - 1], QStringLiteral("[[control]]"));
    const QString shown = pressF5();
    const QString where = QStringLiteral("%1:%2:").arg(path).arg(line);
    EXPECT_TRUE(shown.contains(where)) << qPrintable(where) << "\n" << qPrintable(shown);
    EXPECT_TRUE(shown.contains(QStringLiteral("Mail"))) << qPrintable(shown);
    EXPECT_FALSE(shown.contains(window->testRun()->copyPath())) << qPrintable(shown);   // the real file's name, not the copy's
}

TEST_F(Run, AProgramThatCannotStartIsToldInTheDock) {
    window->testRun()->program = dir.filePath(QStringLiteral("no-such-program"));
    key(Qt::Key_F5);
    for (int i = 0; i < 100 && window->testRun()->isRunning(); ++i) QTest::qWait(20);
    EXPECT_FALSE(window->testRun()->isRunning());
    EXPECT_TRUE(window->runOutput()->toPlainText().contains(QStringLiteral("no-such-program"))) << qPrintable(window->runOutput()->toPlainText());
    EXPECT_FALSE(window->action(QStringLiteral("stop"))->isEnabled());
}

}  // namespace
