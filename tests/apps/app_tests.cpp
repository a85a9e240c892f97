// The command line as a user runs it: exit codes, messages and screenshots.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Outcome {
    int exitCode = -1;
    QString err;
    QString out = {};
};

Outcome tavrion(const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));   // the program picks offscreen itself
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(TAVRION_EXE), args);
    if (!p.waitForFinished(60000)) {
        p.kill();
        return {};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2, QString::fromUtf8(p.readAllStandardError()),
            QString::fromUtf8(p.readAllStandardOutput())};
}

}  // namespace

TEST(App, ABadFormFileFailsWithFileLineAndWhat) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bad.form"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[form]\nName = \"x\"\n\n[[control]]\nClass = \"TextBox\"\nName = \"t\"\nWidth = \"wide\"\n");
    f.close();
    const Outcome r = tavrion({QStringLiteral("run"), path});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(path + QStringLiteral(":7: Width should be an integer"))) << qPrintable(r.err);
    EXPECT_EQ(tavrion({QStringLiteral("run"), dir.filePath(QStringLiteral("missing.form"))}).exitCode, 1);
    EXPECT_EQ(tavrion({QStringLiteral("walk")}).exitCode, 2);
}

TEST(App, AScreenshotOverADatabaseThatCannotBeOpenedDoesNotWaitForAClick) {
    // The form's database is missing: the data control's message goes to stderr, the form shows.
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::copy(QStringLiteral(TAVRION_EXAMPLES_DIR "/rubrica/rubrica.form"), dir.filePath(QStringLiteral("r.form"))));
    const QString png = dir.filePath(QStringLiteral("shot.png"));
    const Outcome r = tavrion({QStringLiteral("run"), dir.filePath(QStringLiteral("r.form")), QStringLiteral("--screenshot"), png});
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.err);
    EXPECT_TRUE(r.err.contains(QStringLiteral("cannot be found"))) << qPrintable(r.err);
    EXPECT_FALSE(QImage(png).isNull());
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

TEST(App, EventsArePrintedOneALine) {
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("shot.png"));
    const Outcome r = tavrion({QStringLiteral("run"), QStringLiteral(TAVRION_EXAMPLES_DIR "/rubrica/rubrica.form"), QStringLiteral("--events"),
                               QStringLiteral("--screenshot"), png});
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.err);
    // The data control opens as the form loads and shows its first record in the bound boxes.
    const QStringList lines = r.out.split(QLatin1Char('\n'));
    EXPECT_TRUE(lines.contains(QStringLiteral("Data1.Reposition"))) << qPrintable(r.out);
    EXPECT_TRUE(lines.contains(QStringLiteral("txtCognome.Change"))) << qPrintable(r.out);
}
