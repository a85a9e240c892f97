// What the command line writes (a screenshot, the class reference) on a disk with no room: it
// says it cannot, exits 1, and the file that was there stays byte for byte.
#include "common/file_size_limit.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The default of -1 is what a run that timed out reports, and -2 marks a crash, so neither can
// pass for the expected exit code 1.
struct Outcome {
    int exitCode = -1;
    QString err;
};

Outcome tavrionWithRoom(const QStringList& args, rlim_t room) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // LANGUAGE, LC_ALL and LC_MESSAGES would override LANG, and the tests look for English
    // messages. Without the display variables the run doesn't depend on the desktop it is started
    // from.
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANGUAGE", "LC_ALL", "LC_MESSAGES"}) env.remove(QLatin1String(v));
    env.insert(QStringLiteral("LANG"), QStringLiteral("C"));
    p.setProcessEnvironment(env);
    // The limit is for the child process, so it has to be in place before start.
    tavtest::limitChildFileSize(p, room);
    p.start(QStringLiteral(TAVRION_EXE), args);
    if (!p.waitForFinished(60000)) {
        p.kill();
        // Waiting again after the kill lets the process end before p is destroyed.
        p.waitForFinished();
        return {};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2, QString::fromUtf8(p.readAllStandardError())};
}

// An unreadable or missing file gives empty bytes, which fails the comparison with the old text.
QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(FullDisk, AScreenshotOrTheReferenceThatCannotBeWrittenLeavesTheOldFile) {
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("shot.png"));
    const QString md = dir.filePath(QStringLiteral("reference.md"));
    for (const QString& f : {png, md}) {
        QFile out(f);
        // The file is closed as out leaves scope, so the text is on disk before the program runs.
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("the file that was there");
    }
    const QString form = QStringLiteral(TAVRION_EXAMPLES_DIR "/buttons/buttons.form");
    // With 0 not a single byte can be written; with 4096 a write can begin and fail partway.
    for (const rlim_t room : {rlim_t(0), rlim_t(4096)}) {
        SCOPED_TRACE(room);
        const Outcome shot = tavrionWithRoom({QStringLiteral("run"), form, QStringLiteral("--screenshot"), png}, room);
        EXPECT_EQ(shot.exitCode, 1);
        EXPECT_TRUE(shot.err.contains(QStringLiteral("cannot write the screenshot"))) << qPrintable(shot.err);
        EXPECT_EQ(bytesOf(png), QByteArray("the file that was there"));
        const Outcome ref = tavrionWithRoom({QStringLiteral("classes"), QStringLiteral("--markdown"), QStringLiteral("--output"), md}, room);
        EXPECT_EQ(ref.exitCode, 1);
        EXPECT_TRUE(ref.err.contains(QStringLiteral("cannot write"))) << qPrintable(ref.err);
        EXPECT_EQ(bytesOf(md), QByteArray("the file that was there"));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);   // no part-written copy left beside them
    }
}

}  // namespace
