// `tavrion run` of the address book to its first frame, beside a minimal Qt program with the
// same widgets (startup_peer.cpp) doing the same: each process started, shown, its window
// grabbed into a PNG, and ended, as `--screenshot` does. A sample is the child's CPU time, user
// and system, which leaves out the 300 ms that both wait before the grab. The two are started
// in turn, in an order drawn at random each round (common/paired.h).
#include "common/paired.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// The child's CPU time in ms, or -1 when it could not be run or failed.
double childCpuMs(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int started = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (started != 0) return -1;
    int status = 0;
    rusage use{};
    if (wait4(pid, &status, 0, &use) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    const auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return ms(use.ru_utime) + ms(use.ru_stime);
}

bool copyDir(const QString& from, const QString& to) {
    for (const QString& f : QDir(from).entryList(QDir::Files))
        if (!QFile::copy(QDir(from).filePath(f), QDir(to).filePath(f))) return false;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Both programs get the runtime folder Qt wants, so that neither looks for one of its own.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QByteArray dir = QByteArray("/tmp/runtime-") + QByteArray::number(uint(getuid()));
        if (mkdir(dir.constData(), 0700) == 0 || errno == EEXIST) qputenv("XDG_RUNTIME_DIR", dir);
    }
    QCoreApplication app(argc, argv);
    bench::init(&argc, argv);
    // The example's files, copied: a run may write to its database.
    QTemporaryDir dir;
    if (!dir.isValid() || !copyDir(QStringLiteral(TAVRION_RUBRICA_DIR), dir.path())) {
        std::fprintf(stderr, "cannot copy the address book into a temporary directory\n");
        return 1;
    }
    const std::string form = dir.filePath(QStringLiteral("rubrica.form")).toStdString();
    const std::string db = dir.filePath(QStringLiteral("rubrica.sqlite")).toStdString();
    const std::string png = dir.filePath(QStringLiteral("first_frame.png")).toStdString();
    const auto run = [](std::vector<std::string> args) {
        return [args] {
            const double ms = childCpuMs(args);
            if (ms < 0) {
                std::fprintf(stderr, "%s failed\n", args[0].c_str());
                std::exit(1);
            }
            return ms;
        };
    };
    bench::compare("first_frame",
                   {{.name = "tavrion_run", .sample = run({TAVRION_EXE, "run", form, "--screenshot", png})},
                    {.name = "qt_peer", .sample = run({TAVRION_STARTUP_PEER, db, png})}},
                   {.rounds = 15, .unit = "CPU ms of the process, from its start to its first frame grabbed and its end"});
    bench::goal("tavrion_run_first_frame", "first_frame", "tavrion_run", "qt_peer", 1.1);
    bench::runAll();
    benchmark::Shutdown();
    return 0;
}
