// Trials of the data core against real SQLite files that run for a minute or more: tools run by
// hand (scripts/stress-sqlite), never part of the tests.
//
//   stress_sqlite writers [--processes 8] [--seconds 60] [--wal] FILE
//     Processes save through record sets into the last records of two tables (one keyed by an
//     integer, one by a text), while each of them also plays the other user now and then: it
//     deletes one of the last records and adds a new one under the same key, or renames a text
//     key and adds a new record under the old one (another person's: every field differs). A
//     trigger logs every change of a note with the record it landed on; each note names the
//     record it was typed for, so a save that was written into another record than the one read
//     is counted. A save refused with 3197 is saved again once, as the message invites.
//
//   stress_sqlite crash [--seconds 60] [--wal] FILE
//     A process adds and edits records as fast as it can, reporting each save that returned,
//     and is killed with SIGKILL at a random moment, again and again; after each kill the file
//     must pass the engine's integrity check and hold every save that was reported.
#include "platform/data/database.h"
#include "platform/data/recordset.h"

#include <QCoreApplication>
#include <QFile>
#include <QString>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <sqlite3.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace std::chrono;
using platform::Error;
using platform::Recordset;
namespace sql = platform::sql;

namespace {

struct Options {
    std::string command, file;
    int processes = 8;
    int seconds = 60;
    bool wal = false;
};

[[noreturn]] void usage() {
    std::fprintf(stderr, "usage: stress_sqlite writers|crash [--processes N] [--seconds S] [--wal] FILE\n");
    std::exit(2);
}

Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--processes" && i + 1 < argc) o.processes = std::atoi(argv[++i]);
        else if (a == "--seconds" && i + 1 < argc) o.seconds = std::atoi(argv[++i]);
        else if (a == "--wal") o.wal = true;
        else if (o.command.empty()) o.command = a;
        else if (o.file.empty()) o.file = a;
        else usage();
    }
    if (o.file.empty() || (o.command != "writers" && o.command != "crash")) usage();
    return o;
}

// --- the C API, for making and checking files and for the other user ----------------------------

void check(int rc, sqlite3* db, const char* what) {
    if (rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE) return;
    std::fprintf(stderr, "stress_sqlite: %s: %s\n", what, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    std::exit(1);
}

sqlite3* openRaw(const std::string& path) {
    sqlite3* db = nullptr;
    check(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), db, "open");
    sqlite3_busy_timeout(db, 10000);
    return db;
}

void exec(sqlite3* db, const std::string& sql) { check(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), db, sql.c_str()); }

// Like exec, but a lock that stays taken, or a full disk, is only reported.
bool tryExec(sqlite3* db, const std::string& sql) {
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

long long scalar(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    check(sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr), db, sql.c_str());
    long long v = -1;
    if (sqlite3_step(st) == SQLITE_ROW) v = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return v;
}

std::string text(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    check(sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr), db, sql.c_str());
    std::string v;
    if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0)) v = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    return v;
}

void removeFiles(const std::string& path) {
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) std::remove((path + suffix).c_str());
}

std::string freshTag(std::mt19937_64& rng) {
    char b[24];
    std::snprintf(b, sizeof b, "t%016llx", static_cast<unsigned long long>(rng()));
    return b;
}

// --- writers -------------------------------------------------------------------------------------

constexpr int kRecords = 100;

void makeWritersFile(const Options& o) {
    removeFiles(o.file);
    sqlite3* db = openRaw(o.file);
    if (o.wal) exec(db, "PRAGMA journal_mode = WAL");
    exec(db, R"sql(
        CREATE TABLE Voci (ID INTEGER PRIMARY KEY, Tag TEXT NOT NULL, Nota TEXT);
        CREATE TABLE Codici (Codice TEXT PRIMARY KEY, Tag TEXT NOT NULL, Nota TEXT);
        CREATE TABLE Registro (Tabella TEXT, Tag TEXT, Nota TEXT);
        CREATE TRIGGER VociNota AFTER UPDATE OF Nota ON Voci WHEN new.Nota IS NOT old.Nota
          BEGIN INSERT INTO Registro VALUES ('Voci', new.Tag, new.Nota); END;
        CREATE TRIGGER CodiciNota AFTER UPDATE OF Nota ON Codici WHEN new.Nota IS NOT old.Nota
          BEGIN INSERT INTO Registro VALUES ('Codici', new.Tag, new.Nota); END;)sql");
    std::mt19937_64 rng(1);
    exec(db, "BEGIN");
    for (int i = 0; i < kRecords; ++i) {
        char code[16];
        std::snprintf(code, sizeof code, "K%04d", i);
        exec(db, "INSERT INTO Voci (Tag) VALUES ('" + freshTag(rng) + "')");
        exec(db, std::string("INSERT INTO Codici (Codice, Tag) VALUES ('") + code + "', '" + freshTag(rng) + "')");
    }
    exec(db, "COMMIT");
    sqlite3_close(db);
}

// The other user: one of the last records goes, and a new one, another person's, takes its key.
// Its every field differs from the deleted one's (its note says whose it is), as another person's
// record does; where a record's key is its row number, that is all that tells it apart.
void replaceLast(sqlite3* db, const std::string& table, std::mt19937_64& rng) {
    if (!tryExec(db, "BEGIN IMMEDIATE")) return;
    bool ok = true;
    const std::string tag = freshTag(rng);
    if (table == "Voci") {
        // Without AUTOINCREMENT the new record gets the deleted one's number again.
        const long long last = scalar(db, "SELECT max(ID) FROM Voci");
        ok = tryExec(db, "DELETE FROM Voci WHERE ID = " + std::to_string(last)) &&
             tryExec(db, "INSERT INTO Voci (Tag, Nota) VALUES ('" + tag + "', 'new " + tag + "')");
    } else {
        const std::string code = text(db, "SELECT Codice FROM (SELECT Codice FROM Codici ORDER BY Codice DESC LIMIT 5) "
                                          "ORDER BY random() LIMIT 1");
        if (rng() % 2)
            ok = tryExec(db, "DELETE FROM Codici WHERE Codice = '" + code + "'");
        else   // renamed out of the way, to the front of the order
            ok = tryExec(db, "UPDATE Codici SET Codice = 'A" + freshTag(rng) + "' WHERE Codice = '" + code + "'");
        ok = ok && tryExec(db, "INSERT INTO Codici (Codice, Tag, Nota) VALUES ('" + code + "', '" + tag + "', 'new " + tag + "')");
    }
    if (!ok || !tryExec(db, "COMMIT")) tryExec(db, "ROLLBACK");
}

struct WriterTally {
    long long saved = 0, refused = 0, savedAgain = 0, failed = 0, replaced = 0;
};

WriterTally writer(const Options& o, int id, steady_clock::time_point end) {
    int argc = 1;
    char name[] = "stress_sqlite";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    std::mt19937_64 rng(std::random_device{}() ^ (std::uint64_t(id) << 32));
    WriterTally t;
    auto db = sql::Database::open(QString::fromStdString(o.file), {});
    sqlite3* other = openRaw(o.file);
    std::map<std::string, std::shared_ptr<Recordset>> sets;
    long long seq = 0;
    while (steady_clock::now() < end) {
        const std::string table = rng() % 2 ? "Voci" : "Codici";
        if (rng() % 100 < 25) {
            replaceLast(other, table, rng);
            ++t.replaced;
            continue;
        }
        try {
            // A form keeps its set open for a while, as read when it opened.
            auto& rs = sets[table];
            if (!rs || rng() % 20 == 0) rs = Recordset::open(db, QString::fromStdString(table));
            const int n = rs->RecordCount();
            if (n == 0) continue;
            rs->setAbsolutePosition(n - 1 - int(rng() % std::min(5, n)));
            const QString tag = rs->value(QStringLiteral("Tag")).toString();
            std::this_thread::sleep_for(microseconds(rng() % 3000));   // the user types
            rs->Edit();
            rs->setValue(QStringLiteral("Nota"), QStringLiteral("%1|%2|%3").arg(tag).arg(id).arg(++seq));
            try {
                rs->Update();
                ++t.saved;
            } catch (const Error& e) {
                if (e.number() != platform::ErrDataChanged) throw;
                ++t.refused;
                // "Save again": the message invites it.
                if (rs->ownEditMode() != Recordset::EditNone) {
                    try {
                        rs->Update();
                        ++t.savedAgain;
                    } catch (const Error&) {
                        ++t.failed;
                    }
                }
            }
            if (rs->ownEditMode() != Recordset::EditNone) rs->CancelUpdate(1);
        } catch (const Error&) {
            ++t.failed;   // a record gone, a lock kept too long
            sets.clear();
        }
    }
    sets.clear();
    sqlite3_close(other);
    return t;
}

int runWriters(const Options& o) {
    makeWritersFile(o);
    const auto end = steady_clock::now() + seconds(o.seconds);
    std::vector<pid_t> children;
    std::vector<int> pipes;
    for (int i = 0; i < o.processes; ++i) {
        int fd[2];
        if (pipe(fd) != 0) return 1;
        const pid_t pid = fork();
        if (pid == 0) {
            close(fd[0]);
            const WriterTally t = writer(o, i + 1, end);
            if (write(fd[1], &t, sizeof t) != ssize_t(sizeof t)) _exit(1);
            _exit(0);
        }
        close(fd[1]);
        children.push_back(pid);
        pipes.push_back(fd[0]);
    }
    WriterTally sum;
    for (size_t i = 0; i < children.size(); ++i) {
        WriterTally t;
        if (read(pipes[i], &t, sizeof t) == ssize_t(sizeof t)) {
            sum.saved += t.saved, sum.refused += t.refused, sum.savedAgain += t.savedAgain;
            sum.failed += t.failed, sum.replaced += t.replaced;
        }
        close(pipes[i]);
        waitpid(children[i], nullptr, 0);
    }
    sqlite3* db = openRaw(o.file);
    // A note names the record it was typed for by the Tag read; the log, the record it landed on.
    const long long logged = scalar(db, "SELECT count(*) FROM Registro");
    const long long wrong = scalar(db, "SELECT count(*) FROM Registro WHERE substr(Nota, 1, instr(Nota, '|') - 1) <> Tag");
    const std::string integrity = text(db, "PRAGMA integrity_check");
    sqlite3_close(db);
    std::printf("writers: %d processes, %d s, %s journal\n", o.processes, o.seconds, o.wal ? "WAL" : "DELETE");
    std::printf("  saves acknowledged %lld (of them saved again after 3197: %lld), refused with 3197 %lld, other failures %lld, "
                "records replaced by the other user %lld\n",
                sum.saved + sum.savedAgain, sum.savedAgain, sum.refused, sum.failed, sum.replaced);
    std::printf("  notes logged %lld, written into another record than the one read: %lld\n", logged, wrong);
    std::printf("  integrity: %s\n", integrity.c_str());
    return wrong == 0 && integrity == "ok" ? 0 : 3;
}

// --- crash ---------------------------------------------------------------------------------------

// Adds and edits records until killed, writing one line for each save that returned.
[[noreturn]] void saver(const Options& o, int ackFd) {
    int argc = 1;
    char name[] = "stress_sqlite";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    std::mt19937_64 rng(std::random_device{}());
    try {
        auto db = sql::Database::open(QString::fromStdString(o.file), {});
        auto rs = Recordset::open(db, QStringLiteral("Voci"));
        for (long long seq = 1;; ++seq) {
            char line[64];
            const int n = rs->RecordCount();
            if (n > 0 && seq % 3 == 0) {
                rs->setAbsolutePosition(int(rng() % unsigned(n)));
                const long long id = rs->value(QStringLiteral("ID")).toLongLong();
                rs->Edit();
                rs->setValue(QStringLiteral("Conta"), seq);
                rs->Update();
                std::snprintf(line, sizeof line, "e %lld %lld\n", id, seq);
            } else {
                rs->AddNew();
                rs->setValue(QStringLiteral("Tag"), QStringLiteral("a%1").arg(seq));
                rs->setValue(QStringLiteral("Conta"), seq);
                rs->Update();
                std::snprintf(line, sizeof line, "a %lld\n", seq);
            }
            if (write(ackFd, line, std::strlen(line)) < 0) _exit(1);
        }
    } catch (const Error& e) {
        std::fprintf(stderr, "saver: %s\n", e.what());
    }
    _exit(1);
}

int runCrash(const Options& o) {
    const auto end = steady_clock::now() + seconds(o.seconds);
    std::mt19937_64 rng(std::random_device{}());
    long long trials = 0, acked = 0, lost = 0, damaged = 0, saverFailed = 0;
    while (steady_clock::now() < end) {
        removeFiles(o.file);
        {
            sqlite3* db = openRaw(o.file);
            if (o.wal) exec(db, "PRAGMA journal_mode = WAL");
            exec(db, "CREATE TABLE Voci (ID INTEGER PRIMARY KEY, Tag TEXT, Conta INTEGER)");
            sqlite3_close(db);
        }
        int fd[2];
        if (pipe(fd) != 0) return 1;
        const pid_t pid = fork();
        if (pid == 0) {
            close(fd[0]);
            saver(o, fd[1]);
        }
        close(fd[1]);
        std::this_thread::sleep_for(milliseconds(30 + rng() % 300));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        if (!(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)) ++saverFailed;
        std::string acks;
        char buf[4096];
        for (ssize_t r; (r = read(fd[0], buf, sizeof buf)) > 0;) acks.append(buf, size_t(r));
        close(fd[0]);
        ++trials;
        sqlite3* db = openRaw(o.file);
        if (text(db, "PRAGMA integrity_check") != "ok") ++damaged;
        std::map<long long, long long> lastEdit;
        size_t at = 0;
        while (at < acks.size()) {
            const size_t nl = acks.find('\n', at);
            if (nl == std::string::npos) break;   // a line cut by the kill was never acknowledged
            const std::string line = acks.substr(at, nl - at);
            at = nl + 1;
            ++acked;
            long long a = 0, b = 0;
            if (std::sscanf(line.c_str(), "a %lld", &a) == 1) {
                if (scalar(db, "SELECT count(*) FROM Voci WHERE Tag = 'a" + std::to_string(a) + "'") != 1) ++lost;
            } else if (std::sscanf(line.c_str(), "e %lld %lld", &a, &b) == 2) {
                lastEdit[a] = b;
            }
        }
        // A later edit may have been saved and not yet reported: the stored count is at least the last reported.
        for (const auto& [id, seq] : lastEdit)
            if (scalar(db, "SELECT Conta FROM Voci WHERE ID = " + std::to_string(id)) < seq) ++lost;
        sqlite3_close(db);
    }
    removeFiles(o.file);
    std::printf("crash: %lld kill -9 trials in %d s, %s journal\n", trials, o.seconds, o.wal ? "WAL" : "DELETE");
    std::printf("  saves acknowledged %lld, lost %lld; files failing the integrity check %lld; savers that ended by "
                "themselves %lld\n", acked, lost, damaged, saverFailed);
    return lost == 0 && damaged == 0 ? 0 : 3;
}

}  // namespace

int main(int argc, char** argv) {
    const Options o = parse(argc, argv);
    return o.command == "writers" ? runWriters(o) : runCrash(o);
}
