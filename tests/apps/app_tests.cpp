// The command line as a user runs it: exit codes, messages and screenshots.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The defaults describe a run that did not finish: its texts are empty and ms is 0, whatever the
// program had written, so a test has to look at exitCode to notice a timeout.
struct Outcome {
    int exitCode = -1;   // -1: still running after the time allowed; -2: crashed
    QString err;
    QString out = {};
    qint64 ms = 0;
};

// The program's texts are in the language of LANG, here "C" (English) unless a test says otherwise.
Outcome tavrion(const QStringList& args, int timeoutMs = 60000, const QString& lang = QStringLiteral("C")) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));   // the program picks offscreen itself
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));   // as where no desktop session runs
    for (const char* v : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) env.remove(QLatin1String(v));
    env.insert(QStringLiteral("LANG"), lang);
    p.setProcessEnvironment(env);
    QElapsedTimer clock;
    clock.start();
    p.start(QStringLiteral(TAVRION_EXE), args);
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2, QString::fromUtf8(p.readAllStandardError()),
            QString::fromUtf8(p.readAllStandardOutput()), clock.elapsed()};
}

void write(const QString& path, const QByteArray& text) {
    QFile f(path);
    // A failed ASSERT leaves just this function; the calling test carries on. The file is closed
    // on return, so the text is on disk before the program is started.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

}  // namespace

TEST(App, ABadFormFileFailsWithFileLineAndWhat) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bad.form"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[form]\nName = \"x\"\n\n[[control]]\nClass = \"TextBox\"\nName = \"t\"\nWidth = \"wide\"\n");
    // f lives until the end of the test, so it is closed here to flush the text before the program
    // reads it.
    f.close();
    const Outcome r = tavrion({QStringLiteral("run"), path});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(path + QStringLiteral(":7: Width should be an integer"))) << qPrintable(r.err);
    // A form that cannot be read ends with 1, like a form with bad content; 2 is for a command
    // line the program does not accept, such as the command "walk".
    EXPECT_EQ(tavrion({QStringLiteral("run"), dir.filePath(QStringLiteral("missing.form"))}).exitCode, 1);
    EXPECT_EQ(tavrion({QStringLiteral("walk")}).exitCode, 2);
}

TEST(App, ScreenshotsOfTheExamplesAndTheAboutBox) {
    QTemporaryDir dir;
    struct Case { QStringList args; QSize size; };
    const Case cases[] = {
        {{QStringLiteral("run"), QStringLiteral(TAVRION_EXAMPLES_DIR "/rubrica/rubrica.form")}, QSize(896, 412)},
        {{QStringLiteral("run"), QStringLiteral(TAVRION_EXAMPLES_DIR "/buttons/buttons.form")}, QSize()},
        {{QStringLiteral("about")}, QSize()},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString png = dir.filePath(QStringLiteral("shot%1.png").arg(n++));
        const Outcome r = tavrion(c.args + QStringList{QStringLiteral("--screenshot"), png});
        EXPECT_EQ(r.exitCode, 0) << qPrintable(c.args.join(QLatin1Char(' '))) << qPrintable(r.err);
        // A normal run says nothing on standard error: Qt's remarks on the offscreen platform
        // and its runtime folder included.
        EXPECT_EQ(r.err, QString()) << qPrintable(c.args.join(QLatin1Char(' ')));
        const QImage img(png);
        ASSERT_FALSE(img.isNull()) << qPrintable(png);
        if (c.size.isValid()) {
            EXPECT_EQ(img.size(), c.size);
        }
        // Something was drawn: more than the background colour.
        QSet<QRgb> colours;
        for (int y = 0; y < img.height(); y += 3)
            for (int x = 0; x < img.width(); x += 3) colours.insert(img.pixel(x, y));
        EXPECT_GT(colours.size(), 4);
    }
}

// Qt paints controls that overlap and leave their background to what is under them by recursion,
// a frame for each: 30,000 buttons on one spot overflowed the stack as the form was first painted.
TEST(App, TensOfThousandsOfOverlappingControlsArePainted) {
    QTemporaryDir dir;
    QByteArray text = "[form]\nName = \"f\"\nWidth = 6000\nHeight = 4000\n";
    for (int i = 0; i < 30000; ++i)
        text += "\n[[control]]\nClass = \"Tavrion.axButton\"\nName = \"b" + QByteArray::number(i) +
                "\"\nLeft = 100\nTop = 100\nWidth = 1200\nHeight = 400\nCaption = \"B" + QByteArray::number(i) + "\"\n";
    write(dir.filePath(QStringLiteral("heap.form")), text);
    const QString png = dir.filePath(QStringLiteral("heap.png"));
    const Outcome r = tavrion({QStringLiteral("run"), dir.filePath(QStringLiteral("heap.form")), QStringLiteral("--screenshot"), png});
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.err);
    EXPECT_FALSE(QImage(png).isNull());
}

TEST(App, EventsArePrintedOneALine) {
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("shot.png"));
    // --screenshot is what lets the run end without a user; the picture itself is not examined
    // here.
    const Outcome r = tavrion({QStringLiteral("run"), QStringLiteral(TAVRION_EXAMPLES_DIR "/rubrica/rubrica.form"), QStringLiteral("--events"),
                               QStringLiteral("--screenshot"), png});
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.err);
    // The data control opens as the form loads and shows its first record in the bound boxes.
    const QStringList lines = r.out.split(QLatin1Char('\n'));
    // contains() on a list compares whole lines, so the event's name must stand alone on its line.
    EXPECT_TRUE(lines.contains(QStringLiteral("Data1.Reposition"))) << qPrintable(r.out);
    EXPECT_TRUE(lines.contains(QStringLiteral("txtCognome.Change"))) << qPrintable(r.out);
}

TEST(App, HelpPrintsTheUsageAndBadUsageFails) {
    for (const char* flag : {"--help", "-h"}) {
        const Outcome r = tavrion({QString::fromLatin1(flag)});
        EXPECT_EQ(r.exitCode, 0) << flag;
        EXPECT_TRUE(r.out.startsWith(QStringLiteral("usage: tavrion run FORM"))) << flag << qPrintable(r.out);
        EXPECT_TRUE(r.err.isEmpty()) << flag << qPrintable(r.err);
    }
    // The three cases are no command at all, "run" without a form, and an option without its
    // value. Unlike the help asked for above, their usage text goes to standard error and standard
    // output stays empty.
    for (const QStringList& bad : {QStringList{}, QStringList{QStringLiteral("run")}, QStringList{QStringLiteral("run"), QStringLiteral("x.form"), QStringLiteral("--screenshot")}}) {
        const Outcome r = tavrion(bad);
        EXPECT_EQ(r.exitCode, 2) << qPrintable(bad.join(u' '));
        EXPECT_TRUE(r.err.startsWith(QStringLiteral("usage: tavrion"))) << qPrintable(r.err);
        EXPECT_TRUE(r.out.isEmpty());
    }
}

TEST(App, VersionPrintsTheVersion) {
    const Outcome r = tavrion({QStringLiteral("--version")});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, QStringLiteral("tavrion 1.0.0\n"));
    EXPECT_EQ(r.err, QString());
}

// The address book with typing mistakes in its keys: each is told with the line of the key and
// the name it most likely meant, the form opens all the same, and --strict refuses it.
TEST(App, MisspeltKeysAreToldWithTheirLinesAndStrictRefusesThem) {
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::copy(QStringLiteral(TAVRION_EXAMPLES_DIR "/rubrica/rubrica.sqlite"), dir.filePath(QStringLiteral("rubrica.sqlite"))));
    QFile original(QStringLiteral(TAVRION_EXAMPLES_DIR "/rubrica/rubrica.form"));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    QByteArray text = original.readAll();
    ASSERT_TRUE(text.contains("NomeDB = \"Data1\"") && text.contains("DataField = \"Email\""));
    text.replace("NomeDB = \"Data1\"", "NomeBD = \"Data1\"");
    text.replace("DataField = \"Email\"", "DataField = \"Emial\"");
    text += "\n[[control]]\nClass = \"Tavrion.axButton\"\nName = \"sdOK\"\nLeft = 240\nTop = 5600\nWidth = 1200\nHeight = 420\n"
            "Captoin = \"OK\"\nStlye = 6\n";
    const QString form = dir.filePath(QStringLiteral("rubrica.form"));
    write(form, text);
    const auto lineOf = [&](const char* key) { return text.left(text.indexOf(key)).count('\n') + 1; };
    const QString at = form + QLatin1Char(':');
    const QStringList leftOut = {
        at + QString::number(lineOf("NomeBD")) + QStringLiteral(": Navrel1 has no property NomeBD (did you mean NomeDB?)"),
        at + QString::number(lineOf("Captoin")) + QStringLiteral(": sdOK has no property Captoin (did you mean Caption?)"),
        at + QString::number(lineOf("Stlye")) + QStringLiteral(": sdOK has no property Stlye (did you mean Style?)"),
    };
    const QString emial = QStringLiteral("txtEmail is bound to the field 'Emial', which the record source 'Contatti' of Data1 lacks (did you mean 'Email'?)");

    // Without a display: loaded, each mistake a warning on standard error.
    const Outcome loaded = tavrion({QStringLiteral("run"), form});
    EXPECT_EQ(loaded.exitCode, 1);   // there is nothing to show it on
    for (const QString& w : leftOut) EXPECT_TRUE(loaded.err.contains(QStringLiteral("tavrion: warning: ") + w + QLatin1Char('\n'))) << qPrintable(loaded.err);
    // Shown: the form's message tells the binding mistake and what was left out, in that order.
    const QString png = dir.filePath(QStringLiteral("shot.png"));
    const Outcome shown = tavrion({QStringLiteral("run"), form, QStringLiteral("--screenshot"), png});
    EXPECT_EQ(shown.exitCode, 1);   // a message box ends a run without a person
    const qsizetype binding = shown.err.indexOf(emial), settings = shown.err.indexOf(QStringLiteral("Some of this form's settings were left out:\n") + leftOut.join(QLatin1Char('\n')));
    EXPECT_GE(binding, 0) << qPrintable(shown.err);
    EXPECT_GT(settings, binding) << qPrintable(shown.err);
    EXPECT_FALSE(QImage(png).isNull());
    // --strict: the first of them refuses the file, as any other mistake does.
    QFile::remove(png);
    const Outcome strict = tavrion({QStringLiteral("run"), form, QStringLiteral("--strict"), QStringLiteral("--screenshot"), png});
    EXPECT_EQ(strict.exitCode, 1);
    EXPECT_EQ(strict.err, QStringLiteral("tavrion: ") + leftOut[0] + QLatin1Char('\n'));
    EXPECT_FALSE(QFile::exists(png));
    // The unchanged form loads under --strict, and --strict is for run only.
    EXPECT_EQ(tavrion({QStringLiteral("run"), QStringLiteral(TAVRION_EXAMPLES_DIR "/rubrica/rubrica.form"), QStringLiteral("--strict"),
                       QStringLiteral("--screenshot"), png}).exitCode, 0);
    EXPECT_EQ(tavrion({QStringLiteral("design"), form, QStringLiteral("--strict")}).exitCode, 2);
}

// Nobody is there to close a message box: with --screenshot the box is in the picture, its
// text on standard error, and the program ends at once with a failure.
TEST(App, AMessageBoxUnderScreenshotIsGrabbedReportedAndEndsTheRun) {
    QTemporaryDir dir;
    // The form is written to the same directory and names the database without a folder. With the
    // copy there, the second case gets past the database and fails on the record source, which has
    // one t too many.
    QFile::copy(QStringLiteral(TAVRION_EXAMPLES_DIR "/rubrica/rubrica.sqlite"), dir.filePath(QStringLiteral("rubrica.sqlite")));
    struct Case { const char* name; QByteArray database, source; QString text; };
    const Case cases[] = {
        {"missing database", "nowhere.sqlite", "Contatti", QStringLiteral("nowhere.sqlite' cannot be found")},
        {"wrong record source", "rubrica.sqlite", "Contattti", QStringLiteral("Contattti")},
    };
    for (const Case& c : cases) {
        const QString form = dir.filePath(QStringLiteral("f.form"));
        // At 15 units to a pixel, 9000 x 4500 gives the 600 x 300 picture checked below. Data1
        // ends at (240 + 345) / 15 = 39 pixels from the top, well above the area searched for the
        // box.
        write(form, "[form]\nName = \"frmProva\"\nWidth = 9000\nHeight = 4500\n\n[[control]]\nClass = \"Data\"\nName = \"Data1\"\n"
                    "Left = 240\nTop = 240\nWidth = 4000\nHeight = 345\nDatabaseName = \"" + c.database + "\"\nRecordSource = \"" + c.source + "\"\n");
        const QString png = dir.filePath(QStringLiteral("box.png"));
        // Both cases write to the same name, so the first picture has to go before the second run.
        QFile::remove(png);
        const Outcome r = tavrion({QStringLiteral("run"), form, QStringLiteral("--screenshot"), png}, 20000);
        // A program stuck in its message box is killed after 20 seconds and fails here with -1;
        // the time check below is for runs that end by themselves but slowly.
        EXPECT_EQ(r.exitCode, 1) << c.name << ": " << qPrintable(r.err);
        EXPECT_LT(r.ms, 10000) << c.name;
        EXPECT_TRUE(r.err.contains(QStringLiteral("message box \"Data1\": "))) << c.name << ": " << qPrintable(r.err);
        EXPECT_TRUE(r.err.contains(c.text)) << c.name << ": " << qPrintable(r.err);
        // The picture is the form (600 x 300 pixels) with the box over its middle.
        const QImage img(png);
        ASSERT_FALSE(img.isNull()) << c.name;
        EXPECT_EQ(img.size(), QSize(600, 300)) << c.name;
        int drawn = 0;   // pixels of the middle that are not the form's background
        // The area is 300 x 120, or 36000 pixels, around the form's centre. Pixel (2, 298), near
        // the lower left corner and clear of Data1, supplies the background colour; more than 2000
        // pixels must differ from it.
        for (int y = 90; y < 210; ++y)
            for (int x = 150; x < 450; ++x) drawn += img.pixel(x, y) != img.pixel(2, 298);
        EXPECT_GT(drawn, 2000) << c.name << ": nothing over the form's middle";
    }
}

// The language comes from the environment, or from --lang before it; a box of the data control
// and the usage read in it.
TEST(App, TheLanguageOfTheEnvironmentOrOfLang) {
    QTemporaryDir dir;
    const QString form = dir.filePath(QStringLiteral("f.form"));
    write(form, "[form]\nName = \"frmProva\"\n\n[[control]]\nClass = \"Data\"\nName = \"Data1\"\n"
                "DatabaseName = \"nowhere.sqlite\"\nRecordSource = \"Contatti\"\n");
    const QString png = dir.filePath(QStringLiteral("box.png"));
    const QStringList run = {QStringLiteral("run"), form, QStringLiteral("--screenshot"), png};
    // Both expected texts stop at the opening quote, because the path that follows lies in a
    // temporary directory that changes with each run.
    const QString italian = QStringLiteral("tavrion: finestra di messaggio \"Data1\": Impossibile trovare il file del database '");
    const QString english = QStringLiteral("tavrion: message box \"Data1\": The database file '");
    struct Case { const char* lang; QStringList args; QString expected; const char* warning; };
    // A region without a translation of its own, it_CH, still gets Italian. --lang beats LANG and
    // is accepted before or after the command. A language without a translation falls back to
    // English, silently when it comes from LANG (de_DE) and with a warning when it was asked for
    // by --lang (xx).
    const Case cases[] = {
        {"it_IT.UTF-8", run, italian, nullptr},
        {"it_CH.UTF-8", run, italian, nullptr},
        {"C", run + QStringList{QStringLiteral("--lang"), QStringLiteral("it")}, italian, nullptr},
        {"it_IT.UTF-8", QStringList{QStringLiteral("--lang"), QStringLiteral("en")} + run, english, nullptr},
        {"de_DE.UTF-8", run, english, nullptr},
        {"C", run + QStringList{QStringLiteral("--lang"), QStringLiteral("xx")}, english, "tavrion: there is no translation for xx; the texts stay in English"},
    };
    for (const Case& c : cases) {
        const QString what = QString::fromLatin1(c.lang) + u' ' + c.args.join(u' ');
        const Outcome r = tavrion(c.args, 20000, QString::fromLatin1(c.lang));
        // The missing database ends each run with 1, so the unknown language in the last case must
        // add its warning without changing the exit code.
        EXPECT_EQ(r.exitCode, 1) << qPrintable(what) << qPrintable(r.err);
        EXPECT_TRUE(r.err.contains(c.expected)) << qPrintable(what) << ": " << qPrintable(r.err);
        // Checks both directions: the warning has to appear for xx and must be absent from the
        // other cases.
        EXPECT_EQ(r.err.contains(QStringLiteral("no translation")), c.warning != nullptr) << qPrintable(what) << ": " << qPrintable(r.err);
        if (c.warning) {
            EXPECT_TRUE(r.err.contains(QLatin1String(c.warning))) << qPrintable(r.err);
        }
    }
    // The help goes through LANG alone, with no form involved, and an option's description is
    // checked besides the first line.
    const Outcome help = tavrion({QStringLiteral("--help")}, 20000, QStringLiteral("it_IT.UTF-8"));
    EXPECT_TRUE(help.out.startsWith(QStringLiteral("uso: tavrion run FORM"))) << qPrintable(help.out);
    EXPECT_TRUE(help.out.contains(QStringLiteral("la lingua dei testi"))) << qPrintable(help.out);
    EXPECT_EQ(tavrion({QStringLiteral("run"), form, QStringLiteral("--lang")}).exitCode, 2);
}

// `tavrion classes` needs no display; its Markdown is the committed reference, word for word.
TEST(App, ClassesListsTheRegistryAndItsMarkdownIsTheCommittedReference) {
    const Outcome text = tavrion({QStringLiteral("classes")});
    EXPECT_EQ(text.exitCode, 0) << qPrintable(text.err);
    EXPECT_TRUE(text.err.isEmpty()) << qPrintable(text.err);
    // The output is split first, so ^ and $ bind to one line, and the name must be followed by a
    // space or the line's end: "Data" does not match a line for a longer name that starts with it.
    // Exactly one line per class also catches a class listed twice.
    for (const char* id : {"Tavrion.axButton", "Tavrion.Navrel", "TextBox", "Data"})
        EXPECT_TRUE(text.out.split(QLatin1Char('\n')).filter(QRegularExpression(QStringLiteral("^%1( |$)").arg(QRegularExpression::escape(QLatin1String(id))))).size() == 1)
            << id;

    const Outcome md = tavrion({QStringLiteral("classes"), QStringLiteral("--markdown")});
    EXPECT_EQ(md.exitCode, 0) << qPrintable(md.err);
    QFile committed(QStringLiteral(TAVRION_REFERENCE));
    ASSERT_TRUE(committed.open(QIODevice::ReadOnly));
    // Comparing inside EXPECT_TRUE keeps a failure down to the hint below; EXPECT_EQ would print
    // both documents in full.
    EXPECT_TRUE(md.out == QString::fromUtf8(committed.readAll()))
        << "docs/reference.md differs from `tavrion classes --markdown`: run `cmake --build build --target reference` and commit it";

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("reference.md"));
    EXPECT_EQ(tavrion({QStringLiteral("classes"), QStringLiteral("--markdown"), QStringLiteral("--output"), file}).exitCode, 0);
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The file given to --output must hold the same text that the earlier run printed.
    EXPECT_TRUE(QString::fromUtf8(written.readAll()) == md.out);
    // An unknown option and an option without its value are both usage errors, as they are for
    // "run".
    EXPECT_EQ(tavrion({QStringLiteral("classes"), QStringLiteral("--html")}).exitCode, 2);
    EXPECT_EQ(tavrion({QStringLiteral("classes"), QStringLiteral("--output")}).exitCode, 2);
}
