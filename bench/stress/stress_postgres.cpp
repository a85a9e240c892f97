// Clerks editing the same records of a PostgreSQL server at once, as fast as they can: a tool run
// by hand (scripts/stress-postgres), never part of the tests.
//
//   stress_postgres [--processes 8] [--seconds 60] URI
//     Each process is a clerk with record sets over two tables of a database it makes on the
//     server of URI. In Voci (20 records) a clerk either adds one to a record's Conta or writes a
//     note that names the record (its Tag), the clerk, the save and the note it replaces; in
//     Codici another clerk now and then deletes one of the records and adds another person's under
//     the same key. A save refused with 3197 is done again as the message invites, on the record as
//     it is now (cancelled, read, changed again). Triggers log every change of a note with the
//     record it landed on.
//
//     Afterwards: every save a clerk was told had landed is in the log once, on the record it was
//     typed for; no note replaced another than the one its clerk read (no update lost or
//     overwritten unseen); the counts add up to the saves of them; no clerk hung (each ends by
//     itself within its time and a grace of 30 s, or it is killed and counted).
#include "platform/data/decimal.h"
#include "platform/data/engine.h"
#include "platform/data/postgres/pg_engine.h"
#include "platform/data/recordset.h"
#include "platform/host/error.h"

#include <QCoreApplication>
#include <QString>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <libpq-fe.h>
#include <algorithm>
#include <map>
#include <poll.h>
#include <random>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace std::chrono;
using platform::Error;
using platform::Recordset;

namespace {

struct Options {
    std::string uri;
    int processes = 8;
    int seconds = 60;
};

[[noreturn]] void usage() {
    std::fprintf(stderr, "usage: stress_postgres [--processes N] [--seconds S] URI\n");
    std::exit(2);
}

Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--processes" && i + 1 < argc) o.processes = std::atoi(argv[++i]);
        else if (a == "--seconds" && i + 1 < argc) o.seconds = std::atoi(argv[++i]);
        else if (o.uri.empty()) o.uri = a;
        else usage();
    }
    if (o.uri.empty()) usage();
    return o;
}

// --- libpq, for making and checking the database and for the other clerk ---------------------------

PGconn* connectTo(const std::string& uri) {
    PGconn* c = PQconnectdb(uri.c_str());
    if (PQstatus(c) != CONNECTION_OK) {
        std::fprintf(stderr, "stress_postgres: %s\n", PQerrorMessage(c));
        std::exit(1);
    }
    PQsetNoticeProcessor(c, [](void*, const char*) {}, nullptr);
    return c;
}

void exec(PGconn* c, const std::string& sql) {
    PGresult* r = PQexec(c, sql.c_str());
    const ExecStatusType s = PQresultStatus(r);
    if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK) {
        std::fprintf(stderr, "stress_postgres: %s in %s\n", PQresultErrorMessage(r), sql.c_str());
        std::exit(1);
    }
    PQclear(r);
}

bool tryExec(PGconn* c, const std::string& sql) {
    PGresult* r = PQexec(c, sql.c_str());
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
    PQclear(r);
    return ok;
}

long long scalar(PGconn* c, const std::string& sql) {
    PGresult* r = PQexec(c, sql.c_str());
    const long long v = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0 ? std::atoll(PQgetvalue(r, 0, 0)) : -1;
    PQclear(r);
    return v;
}

// The URI of another database of the same server.
std::string withDatabase(const std::string& uri, const std::string& db) {
    const size_t start = uri.find("://") + 3;
    const size_t slash = uri.find('/', start);
    const size_t query = uri.find('?', slash);
    return uri.substr(0, slash + 1) + db + (query == std::string::npos ? std::string() : uri.substr(query));
}

constexpr int kRecords = 20;

void makeDatabase(const Options& o, const std::string& db) {
    PGconn* admin = connectTo(o.uri);
    exec(admin, "DROP DATABASE IF EXISTS " + db + " WITH (FORCE)");
    exec(admin, "CREATE DATABASE " + db);
    PQfinish(admin);
    PGconn* c = connectTo(withDatabase(o.uri, db));
    exec(c, R"sql(
        CREATE TABLE "Voci" ("ID" integer PRIMARY KEY, "Tag" text NOT NULL, "Nota" text, "Conta" integer NOT NULL DEFAULT 0);
        CREATE TABLE "Codici" ("Codice" text PRIMARY KEY, "Tag" text NOT NULL, "Nota" text);
        CREATE TABLE "Registro" ("Tabella" text, "Tag" text, "Prima" text, "Dopo" text);
        CREATE FUNCTION registra() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN
          IF NEW."Nota" IS DISTINCT FROM OLD."Nota" THEN
            INSERT INTO "Registro" VALUES (TG_TABLE_NAME, NEW."Tag", OLD."Nota", NEW."Nota");
          END IF;
          RETURN NEW; END $$;
        CREATE TRIGGER voci AFTER UPDATE ON "Voci" FOR EACH ROW EXECUTE FUNCTION registra();
        CREATE TRIGGER codici AFTER UPDATE ON "Codici" FOR EACH ROW EXECUTE FUNCTION registra();
        INSERT INTO "Voci" ("ID", "Tag") SELECT g, 'v' || g FROM generate_series(1, 20) g;
        INSERT INTO "Codici" SELECT 'K' || lpad(g::text, 4, '0'), 'c' || g FROM generate_series(1, 20) g;)sql");
    PQfinish(c);
}

// --- a clerk -------------------------------------------------------------------------------------

struct Tally {
    long long saved = 0, refused = 0, savedAgain = 0, gaveUp = 0, failed = 0, countSaves = 0, replaced = 0;
};

// The note's token: who wrote it, which save ("w3:17"); "-" for none.
QString tokenOf(const QVariant& note) {
    const QString n = note.toString();
    if (n.isEmpty()) return QStringLiteral("-");
    return n.section(u'|', 1, 1);
}

// The other clerk of Codici: one of the records goes, and another person's takes its key.
void replaceOne(PGconn* c, std::mt19937_64& rng) {
    const std::string code = "K" + std::string(4 - std::to_string(1 + rng() % kRecords).size(), '0') + std::to_string(1 + rng() % kRecords);
    const std::string tag = "n" + std::to_string(rng());
    if (!tryExec(c, "BEGIN")) return;
    if (tryExec(c, "DELETE FROM \"Codici\" WHERE \"Codice\" = '" + code + "'") &&
        tryExec(c, "INSERT INTO \"Codici\" VALUES ('" + code + "', '" + tag + "', NULL)"))
        tryExec(c, "COMMIT");
    else
        tryExec(c, "ROLLBACK");
}

Tally clerk(const Options& o, const std::string& db, int id, steady_clock::time_point end) {
    int argc = 1;
    char name[] = "stress_postgres";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    platform::sql::postgres::registerEngine();
    std::mt19937_64 rng(std::random_device{}() ^ (std::uint64_t(id) << 32));
    Tally t;
    const QString uri = QString::fromStdString(withDatabase(o.uri, db) + "&application_name=clerk" + std::to_string(id));
    std::shared_ptr<platform::sql::Engine> engine = platform::sql::openServer(uri, {});
    PGconn* other = connectTo(withDatabase(o.uri, db));
    std::map<QString, std::shared_ptr<Recordset>> sets;
    long long seq = 0;
    while (steady_clock::now() < end) {
        const QString table = rng() % 4 == 0 ? QStringLiteral("Codici") : QStringLiteral("Voci");
        if (table == u"Codici" && rng() % 5 == 0) {
            replaceOne(other, rng);
            ++t.replaced;
            continue;
        }
        try {
            // A form keeps its set open for a while, as read when it opened.
            auto& rs = sets[table];
            if (!rs || rng() % 20 == 0) rs = Recordset::open(engine, table);
            const int n = rs->RecordCount();
            if (n == 0) continue;
            rs->setAbsolutePosition(int(rng() % unsigned(n)));
            const bool counting = table == u"Voci" && rng() % 2;
            // Up to three tries: the first, and again on the record as it is now after a 3197.
            for (int attempt = 0; attempt < 3; ++attempt) {
                if (!rs->hasCurrent()) break;   // replaced meanwhile: it left the set
                const QString tag = rs->value(QStringLiteral("Tag")).toString();
                std::this_thread::sleep_for(microseconds(rng() % 2000));   // the clerk types
                rs->Edit();
                if (counting) {
                    rs->setValue(QStringLiteral("Conta"), rs->value(QStringLiteral("Conta")).toLongLong() + 1);
                } else {
                    ++seq;
                    rs->setValue(QStringLiteral("Nota"), QStringLiteral("%1|w%2:%3|%4").arg(tag).arg(id).arg(seq).arg(tokenOf(rs->value(QStringLiteral("Nota")))));
                }
                try {
                    rs->Update();
                    (attempt ? t.savedAgain : t.saved)++;
                    if (counting) ++t.countSaves;
                    else std::printf("ack %s %d %lld\n", qPrintable(table), id, seq);
                    break;
                } catch (const Error& e) {
                    if (e.number() != platform::ErrDataChanged) throw;
                    ++t.refused;
                    // Cancelled, it shows the record as it is now; changed again from there.
                    if (rs->ownEditMode() != Recordset::EditNone) rs->CancelUpdate(1);
                    if (attempt == 2) ++t.gaveUp;
                }
            }
        } catch (const Error& e) {
            ++t.failed;   // anything but 3197: told at the end
            std::fprintf(stderr, "clerk %d: %s\n", id, e.what());
            sets.clear();
        }
    }
    sets.clear();
    PQfinish(other);
    std::fflush(stdout);
    return t;
}

}  // namespace

int main(int argc, char** argv) {
    const Options o = parse(argc, argv);
    const std::string db = "tavrion_stress";
    makeDatabase(o, db);
    const auto end = steady_clock::now() + seconds(o.seconds);
    std::vector<pid_t> children;
    std::vector<int> tallies, acks;
    for (int i = 0; i < o.processes; ++i) {
        int fd[2], out[2];
        if (pipe(fd) != 0 || pipe(out) != 0) return 1;
        const pid_t pid = fork();
        if (pid == 0) {
            close(fd[0]);
            close(out[0]);
            dup2(out[1], STDOUT_FILENO);
            const Tally t = clerk(o, db, i + 1, end);
            if (write(fd[1], &t, sizeof t) != ssize_t(sizeof t)) _exit(1);
            _exit(0);
        }
        close(fd[1]);
        close(out[1]);
        children.push_back(pid);
        tallies.push_back(fd[0]);
        acks.push_back(out[0]);
    }
    // The clerks' acknowledgements, read as they come so that no pipe fills; a clerk still there
    // 30 s after its time has hung.
    std::vector<std::string> each(children.size());   // a clerk's lines, apart from the others'
    std::vector<bool> open(children.size(), true);
    int hung = 0;
    const auto deadline = end + seconds(30);
    for (size_t left = children.size(); left > 0;) {
        std::vector<pollfd> fds;
        for (size_t i = 0; i < children.size(); ++i)
            if (open[i]) fds.push_back({acks[i], POLLIN, 0});
        poll(fds.data(), fds.size(), 1000);
        for (const pollfd& f : fds) {
            if (!(f.revents & (POLLIN | POLLHUP | POLLERR))) continue;
            const size_t i = size_t(std::find(acks.begin(), acks.end(), f.fd) - acks.begin());
            char buf[65536];
            const ssize_t r = read(f.fd, buf, sizeof buf);
            if (r > 0) {
                each[i].append(buf, size_t(r));
            } else {
                open[i] = false;
                --left;
            }
        }
        if (left > 0 && steady_clock::now() > deadline) {
            for (size_t i = 0; i < children.size(); ++i)
                if (open[i]) {
                    kill(children[i], SIGKILL);
                    ++hung;
                }
            break;
        }
    }
    std::string acknowledged;
    for (const std::string& lines : each) acknowledged += lines;
    Tally sum;
    for (size_t i = 0; i < children.size(); ++i) {
        Tally t;
        if (read(tallies[i], &t, sizeof t) == ssize_t(sizeof t)) {
            sum.saved += t.saved, sum.refused += t.refused, sum.savedAgain += t.savedAgain, sum.gaveUp += t.gaveUp;
            sum.failed += t.failed, sum.countSaves += t.countSaves, sum.replaced += t.replaced;
        }
        close(tallies[i]);
        close(acks[i]);
        waitpid(children[i], nullptr, 0);
    }
    PGconn* c = connectTo(withDatabase(o.uri, db));
    // Every note names the record it was typed for, its clerk and save, and the note it replaced.
    const long long logged = scalar(c, "SELECT count(*) FROM \"Registro\"");
    const long long wrongRecord = scalar(c, "SELECT count(*) FROM \"Registro\" WHERE split_part(\"Dopo\", '|', 1) <> \"Tag\"");
    const long long unseen = scalar(c, "SELECT count(*) FROM \"Registro\" WHERE split_part(\"Dopo\", '|', 3) <> coalesce(nullif(split_part(\"Prima\", '|', 2), ''), '-')");
    const long long counted = scalar(c, "SELECT sum(\"Conta\") FROM \"Voci\"");
    exec(c, "DROP TABLE IF EXISTS acks; CREATE TABLE acks (tabella text, token text)");
    size_t at = 0;
    long long ackCount = 0;
    std::string rows;
    while (at < acknowledged.size()) {
        const size_t nl = acknowledged.find('\n', at);
        if (nl == std::string::npos) break;
        char table[16];
        int w = 0;
        long long s = 0;
        if (std::sscanf(acknowledged.substr(at, nl - at).c_str(), "ack %15s %d %lld", table, &w, &s) == 3) {
            rows += (rows.empty() ? "" : ",") + std::string("('") + table + "','w" + std::to_string(w) + ":" + std::to_string(s) + "')";
            ++ackCount;
        }
        at = nl + 1;
        if (rows.size() > 100000 || at >= acknowledged.size()) {
            if (!rows.empty()) exec(c, "INSERT INTO acks VALUES " + rows);
            rows.clear();
        }
    }
    // An acknowledged note that the log lacks was lost; one there twice was written twice.
    const long long lost = scalar(c, "SELECT count(*) FROM acks a WHERE NOT EXISTS (SELECT 1 FROM \"Registro\" r WHERE r.\"Tabella\" = a.tabella "
                                     "AND split_part(r.\"Dopo\", '|', 2) = a.token)");
    const long long twice = scalar(c, "SELECT count(*) FROM (SELECT split_part(\"Dopo\", '|', 2) FROM \"Registro\" GROUP BY 1 HAVING count(*) > 1) d");
    const long long stray = scalar(c, "SELECT count(*) FROM \"Registro\" r WHERE NOT EXISTS (SELECT 1 FROM acks a WHERE a.tabella = r.\"Tabella\" "
                                      "AND a.token = split_part(r.\"Dopo\", '|', 2))");
    PQfinish(c);
    std::printf("stress_postgres: %d clerks, %d s, %d records in Voci and in Codici\n", o.processes, o.seconds, kRecords);
    std::printf("  saves acknowledged %lld (notes %lld, counts %lld; saved again after 3197: %lld), refused with 3197 %lld "
                "(given up after three: %lld), other failures %lld, records replaced by the other clerk %lld\n",
                sum.saved + sum.savedAgain, ackCount, sum.countSaves, sum.savedAgain, sum.refused, sum.gaveUp, sum.failed, sum.replaced);
    std::printf("  notes logged %lld: on another record than the one read %lld, replacing another note than the one read %lld, "
                "acknowledged but not stored %lld, stored twice %lld, stored but not acknowledged %lld\n",
                logged, wrongRecord, unseen, lost, twice, stray);
    std::printf("  counts: stored %lld, saves of them acknowledged %lld\n", counted, sum.countSaves);
    std::printf("  clerks that hung: %d\n", hung);
    if (qEnvironmentVariableIsEmpty("TAVRION_STRESS_KEEP")) {
        PGconn* admin = connectTo(o.uri);
        exec(admin, "DROP DATABASE IF EXISTS " + db + " WITH (FORCE)");
        PQfinish(admin);
    }
    const bool ok = wrongRecord == 0 && unseen == 0 && lost == 0 && twice == 0 && stray == 0 && counted == sum.countSaves && hung == 0 && sum.failed == 0;
    return ok ? 0 : 3;
}
