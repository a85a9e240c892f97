// The data control over a PostgreSQL server, on tables of 1,000 and 1,000,000 rows, side by side
// with plain libpq doing the same work over the same socket: the same statements in the same
// order (a first screen of keys on the session, then a NO SCROLL cursor of a second session for a
// larger set; the current row by its key through a prepared statement), the values put into three
// line edits as a form shows them. Our side is a form: the data control with three bound text
// boxes; the difference is what the record set adds (describing the source from the catalog,
// the keyset, the values' types, the boxes).
//
// The server is the one of TAVRION_BENCH_PG, else TAVRION_TEST_PG (scripts/bench starts a
// throwaway one). Times are wall-clock, the server's work being on its side of the socket; the
// sides are measured in turn, in an order drawn at random each round (common/paired.h).
//
//   open, first_record     the set opened and its first record shown
//   move_next_1000         a thousand moves to the next record
//   jump_1000              a thousand moves to positions drawn at random
//   filter_like            a filter [Cognome] like '*x*' and its count
//   sort                   the set sorted by surname (with the index the README advises)
//   search                 the navigator's search panel finding a surname, against the same
//                          count and first record in libpq
//   order_only             the collation's cost: the first thousand of a million surnames in
//                          its order against the bytes' order, both sorted without an index
//   navrel/data_arrow      the navigator's Avanti against the data control's arrow
//   memory                 the resident growth of a fully read set of 1,000,000 rows
#include "navigator/navrel.h"

#include "button/ax_button.h"
#include "platform/data/data_control.h"
#include "platform/data/postgres/pg_engine.h"
#include "platform/data/recordset.h"
#include "platform/host/form.h"
#include "platform/host/test_services.h"
#include "platform/widgets/drop_down_list.h"
#include "platform/widgets/label.h"
#include "platform/widgets/list_box.h"
#include "platform/widgets/panel_3d.h"
#include "platform/widgets/text_box.h"
#include "platform/widgets/widgets.h"
#include "support/registration.h"

#include "common/generated_file.h"
#include "common/memory.h"
#include "common/paired.h"
#include "common/summary.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <charconv>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <random>

namespace {

constexpr int kSmall = 1000;
constexpr int kBig = 1000000;
constexpr int kScreen = 1000;

QString serverUri() {
    const QString b = qEnvironmentVariable("TAVRION_BENCH_PG");
    return b.isEmpty() ? qEnvironmentVariable("TAVRION_TEST_PG") : b;
}

// The URI of the bench's own database on that server.
QString benchUri() {
    QString out = serverUri();
    const qsizetype start = out.indexOf(QLatin1String("://")) + 3;
    const qsizetype slash = out.indexOf(u'/', start);
    const qsizetype query = out.indexOf(u'?', slash);
    out.replace(slash + 1, (query < 0 ? out.size() : query) - slash - 1, QStringLiteral("tavrion_bench"));
    return out;
}

PGconn* connectTo(const QString& uri) {
    PGconn* c = PQconnectdb(uri.toUtf8().constData());
    if (PQstatus(c) != CONNECTION_OK) {
        std::fprintf(stderr, "bench_postgres: %s\n", PQerrorMessage(c));
        std::exit(1);
    }
    PQsetNoticeProcessor(c, [](void*, const char*) {}, nullptr);
    return c;
}

void run(PGconn* c, const QString& sql) {
    PGresult* r = PQexec(c, sql.toUtf8().constData());
    const ExecStatusType s = PQresultStatus(r);
    if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK && s != PGRES_COPY_IN) {
        std::fprintf(stderr, "bench_postgres: %s in %s\n", PQresultErrorMessage(r), qPrintable(sql));
        std::exit(1);
    }
    PQclear(r);
}

QString table(int rows) { return QStringLiteral("Contatti%1").arg(rows); }

// The tables, made once on a server and kept: names drawn as the file benchmarks draw them,
// about one surname in eight with an "x"; the index a sorted form wants.
void ensureTables() {
    PGconn* admin = connectTo(serverUri());
    PGresult* r = PQexec(admin, "SELECT 1 FROM pg_database WHERE datname = 'tavrion_bench'");
    const bool have = PQntuples(r) > 0;
    PQclear(r);
    if (!have) run(admin, QStringLiteral("CREATE DATABASE tavrion_bench"));
    PQfinish(admin);
    PGconn* c = connectTo(benchUri());
    for (int rows : {kSmall, kBig}) {
        const QString t = table(rows);
        PGresult* n = PQexec(c, QStringLiteral("SELECT count(*) FROM \"%1\"").arg(t).toUtf8().constData());
        const bool ready = PQresultStatus(n) == PGRES_TUPLES_OK && QByteArray(PQgetvalue(n, 0, 0)).toInt() == rows;
        PQclear(n);
        if (ready) continue;
        std::fprintf(stderr, "bench_postgres: making %s (%d rows)\n", qPrintable(t), rows);
        run(c, QStringLiteral("DROP TABLE IF EXISTS \"%1\"; CREATE TABLE \"%1\" (\"ID\" integer PRIMARY KEY, \"Nome\" text, "
                              "\"Cognome\" text NOT NULL, \"Citta\" text)").arg(t));
        run(c, QStringLiteral("COPY \"%1\" FROM STDIN").arg(t));
        std::mt19937 rng(1972);
        QByteArray chunk;
        for (int i = 1; i <= rows; ++i) {
            const bench::Person p = bench::person(rng, {.accented = true});
            chunk += QByteArray::number(i) + '\t' + p.nome.toUtf8() + '\t' + p.cognome.toUtf8() + '\t' + p.citta.toUtf8() + '\n';
            if (chunk.size() > (1 << 20) || i == rows) {
                PQputCopyData(c, chunk.constData(), int(chunk.size()));
                chunk.clear();
            }
        }
        PQputCopyEnd(c, nullptr);
        PQclear(PQgetResult(c));
        run(c, QStringLiteral("CREATE INDEX ON \"%1\" (\"Cognome\" COLLATE \"it-x-icu\" NULLS FIRST, \"ID\")").arg(t));
        run(c, QStringLiteral("VACUUM ANALYZE \"%1\"").arg(t));
    }
    PQfinish(c);
}

// --- this library: a form with the data control and three bound text boxes ---------------------

struct Ours {
    explicit Ours(int rows) {
        form.setDirectory(QDir::tempPath());
        data = form.add<platform::Data>(QStringLiteral("Data1"));
        data->setConnect(benchUri());
        data->setRecordSource(table(rows));
        for (const char* f : {"Nome", "Cognome", "Citta"}) {
            auto* t = form.add<platform::TextBox>(QStringLiteral("txt") + QLatin1String(f));
            t->setDataSource(QStringLiteral("Data1"));
            t->setDataField(QLatin1String(f));
            boxes.push_back(t);
        }
        data->Refresh();
        full = data->recordset();
    }
    void restore() {
        full->setFilter(QString());
        full->setSort(QString());
        data->setRecordset(full);
    }
    platform::Form form;
    platform::Data* data = nullptr;
    std::vector<platform::TextBox*> boxes;
    std::shared_ptr<platform::Recordset> full;
};

// Holds the engine's session across the opens that are timed, as a form's data control does
// while another of the same Connect is open.
std::unique_ptr<Ours> keeper;

// --- plain libpq: the same statements, the values into three line edits ---------------------------

// The sessions plain libpq keeps, as the engine keeps its own: one that reads rows, one for the
// cursors; the row's statement prepared once for each table.
struct Sessions {
    PGconn* c = nullptr;
    std::vector<PGconn*> readers;   // idle: a cursor takes one for itself, as the engine's do
    std::map<QString, QByteArray> prepared;
    PGconn* borrow() {
        if (readers.empty()) return connectTo(benchUri());
        PGconn* r = readers.back();
        readers.pop_back();
        return r;
    }
    void giveBack(PGconn* r) {
        if (readers.size() < 2) readers.push_back(r);
        else PQfinish(r);
    }
    ~Sessions() {
        if (c) PQfinish(c);
        for (PGconn* r : readers) PQfinish(r);
    }
};
std::unique_ptr<Sessions> held;
Sessions& sessions() {
    if (!held) {
        held = std::make_unique<Sessions>();
        held->c = connectTo(benchUri());
    }
    return *held;
}

struct Raw {
    explicit Raw(int rows) : t(table(rows)) {
        Sessions& s = sessions();
        c = s.c;
        QByteArray& name = s.prepared[t];
        if (name.isEmpty()) {
            name = "row_" + t.toUtf8();
            PQclear(PQprepare(c, name.constData(), QStringLiteral("SELECT \"Nome\", \"Cognome\", \"Citta\" FROM \"%1\" WHERE \"ID\" = $1").arg(t).toUtf8().constData(),
                              1, nullptr));
        }
        statement = name;
        open(QStringLiteral("SELECT \"ID\" FROM \"%1\" ORDER BY \"ID\"").arg(t));
    }
    ~Raw() { closeCursor(); }
    // The keys as the record set reads them: a screen and one on the session; more, from a
    // cursor of a second session, a screen now and the rest as asked for.
    void open(const QString& select) {
        closeCursor();
        keys.clear();
        PGresult* r = PQexec(c, (select + QStringLiteral(" LIMIT %1").arg(kScreen + 1)).toUtf8().constData());
        if (PQntuples(r) <= kScreen) {
            append(r);
            PQclear(r);
        } else {
            PQclear(r);
            reader = sessions().borrow();
            PQclear(PQexec(reader, "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"));
            PQclear(PQexec(reader, ("DECLARE k NO SCROLL CURSOR FOR " + select).toUtf8().constData()));
            cursor = true;
            fetch(kScreen);
        }
        if (!keys.empty()) show(0);
    }
    bool fetch(int n) {
        PGresult* r = PQexec(reader, QByteArray("FETCH FORWARD ") + QByteArray::number(n) + " FROM k");
        const int got = PQntuples(r);
        append(r);
        PQclear(r);
        if (got < n) closeCursor();
        return got == n;
    }
    void loadAll() {
        while (cursor && fetch(65536)) {
        }
    }
    // What the set's RecordCount does: its keys, when all are read; else counted in the cursor's
    // transaction.
    qint64 count(const QString& from) {
        if (!cursor) return qint64(keys.size());
        PGresult* r = PQexec(reader, ("SELECT count(*) " + from).toUtf8().constData());
        const qint64 n = QByteArray(PQgetvalue(r, 0, 0)).toLongLong();
        PQclear(r);
        return n;
    }
    void closeCursor() {
        if (!cursor) return;
        PQclear(PQexec(reader, "COMMIT"));
        cursor = false;
        sessions().giveBack(std::exchange(reader, nullptr));
    }
    void append(PGresult* r) {
        for (int i = 0; i < PQntuples(r); ++i) {
            const char* v = PQgetvalue(r, i, 0);
            qint64 k = 0;
            std::from_chars(v, v + PQgetlength(r, i, 0), k);
            keys.push_back(k);
        }
    }
    // The keys up to a position, read further from the cursor as the record set reads them.
    void readUntil(size_t pos) {
        while (cursor && keys.size() <= pos) fetch(4096);
    }
    void show(size_t pos) {
        readUntil(pos);
        if (pos >= keys.size()) return;
        const QByteArray key = QByteArray::number(keys[pos]);
        const char* values[] = {key.constData()};
        PGresult* r = PQexecPrepared(c, statement.constData(), 1, values, nullptr, nullptr, 0);
        if (PQntuples(r) == 1)
            for (int i = 0; i < 3; ++i) edits[i].setText(QString::fromUtf8(PQgetvalue(r, 0, i), PQgetlength(r, 0, i)));
        PQclear(r);
    }
    QString t;
    QByteArray statement;
    PGconn* c = nullptr;
    PGconn* reader = nullptr;
    bool cursor = false;
    std::vector<qint64> keys;
    QLineEdit edits[3];
};

template <class T>
std::map<int, std::unique_ptr<T>>& cache() {
    static std::map<int, std::unique_ptr<T>> all;
    return all;
}
template <class T, int Kind = 0>
T& cached(int rows) {
    auto& p = cache<T>()[rows * 10 + Kind];
    if (!p) p = std::make_unique<T>(rows);
    return *p;
}
constexpr int kSearching = 1;   // the navigator whose panel searches, apart from the one that moves
template <class T>
std::map<int, std::unique_ptr<T>>& opened() {
    static std::map<int, std::unique_ptr<T>> all;
    return all;
}

// --- the navigator over the server --------------------------------------------------------------

struct NavForm {
    explicit NavForm(int rows) {
        form.resize(600, 400);
        data = form.add<platform::Data>(QStringLiteral("Data1"));
        data->move(120, 1500, 5000, 345);
        data->setConnect(benchUri());
        data->setRecordSource(table(rows));
        int top = 120;
        for (const char* f : {"Nome", "Cognome", "Citta"}) {
            auto* t = form.add<platform::TextBox>(QStringLiteral("txt") + QLatin1String(f));
            t->move(120, top, 3000, 345);
            t->setDataSource(QStringLiteral("Data1"));
            t->setDataField(QLatin1String(f));
            top += 420;
        }
        nav = form.add<navigator::Navrel>(QStringLiteral("Navrel1"));
        nav->restore(nullptr);
        nav->setNomeDB(QStringLiteral("Data1"));
        nav->move(60, 2100, navigator::Navrel::WidthTwips, navigator::Navrel::HeightTwips);
        form.show();
        data->formLoaded();
        nav->hide();
        nav->show();
    }
    // Back near the start, so that a thousand moves never reach the end.
    void rewind() {
        if (data->recordset()->AbsolutePosition() > 500) data->recordset()->MoveFirst();
    }
    platform::Form form;
    platform::Data* data = nullptr;
    navigator::Navrel* nav = nullptr;
};

std::vector<int> jumps(int rows) {
    std::mt19937 rng(7);
    std::vector<int> out(1000);
    for (int& j : out) j = int(rng() % unsigned(rows));
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::init(&argc, argv);
    if (serverUri().isEmpty()) {
        std::fprintf(stderr, "bench_postgres: no server: set TAVRION_BENCH_PG or TAVRION_TEST_PG (scripts/bench postgres starts one)\n");
        return 1;
    }
    platform::registerWidgetClasses();
    platform::registerDataClasses();
    support::registerSupportClasses();
    navigator::registerNavigatorClasses();
    platform::sql::postgres::registerEngine();
    platform::testing::MessageBoxGuard boxes;   // nothing waits on a box
    ensureTables();
    keeper = std::make_unique<Ours>(kSmall);

    // Memory first, while the process is fresh: the whole keyset of the big table read.
    double perRow = 0;
    {
        { Ours warm(kSmall); }
        const bench::MemoryGrowth growth;
        Ours o(kBig);
        o.data->recordset()->MoveLast();
        perRow = growth.residentBytes() / kBig;
    }

    const bench::Options wall{.rounds = 15, .wallClock = true, .unit = "wall ms per run"};
    const bench::Options slow{.rounds = 5, .wallClock = true, .unit = "wall ms per run"};
    for (int rows : {kSmall, kBig}) {
        const std::string n = bench::argSuffix(rows);
        const bool big = rows == kBig;
        // Opened and shown; closed untimed before each sample.
        bench::compare("open" + n,
                       {{.name = "tavrion", .work = [rows] { opened<Ours>()[rows] = std::make_unique<Ours>(rows); },
                         .prepare = [rows] { opened<Ours>()[rows].reset(); }, .batch = 1},
                        {.name = "libpq", .work = [rows] { opened<Raw>()[rows] = std::make_unique<Raw>(rows); },
                         .prepare = [rows] { opened<Raw>()[rows].reset(); }, .batch = 1}},
                       wall);
        bench::compare("move_next_1000" + n,
                       {{.name = "tavrion", .work = [rows] {
                             auto rs = cached<Ours>(rows).data->recordset();
                             rs->MoveFirst();
                             for (int i = 0; i < 1000; ++i) rs->MoveNext();
                         }, .batch = 1},
                        {.name = "libpq", .work = [rows] {
                             auto& r = cached<Raw>(rows);
                             for (size_t i = 0; i <= 1000; ++i) r.show(i);
                         }, .batch = 1}},
                       wall);
        const auto to = std::make_shared<std::vector<int>>(jumps(rows));
        bench::compare("jump_1000" + n,
                       {{.name = "tavrion", .work = [rows, to] {
                             auto rs = cached<Ours>(rows).data->recordset();
                             for (int j : *to) rs->setAbsolutePosition(j);
                         }, .batch = 1},
                        {.name = "libpq", .work = [rows, to] {
                             auto& r = cached<Raw>(rows);
                             r.loadAll();
                             for (int j : *to) r.show(size_t(j));
                         }, .batch = 1}},
                       wall);
        // The filter's set opened, shown and counted.
        bench::compare("filter_like" + n,
                       {{.name = "tavrion", .work = [rows] {
                             auto& o = cached<Ours>(rows);
                             o.full->setFilter(QStringLiteral("[Cognome] like '*x*'"));
                             auto rs = o.full->openRecordset();
                             o.data->setRecordset(rs);
                             benchmark::DoNotOptimize(rs->RecordCount());
                         }, .prepare = [rows] { cached<Ours>(rows).restore(); }, .batch = 1},
                        {.name = "libpq", .work = [rows] {
                             auto& r = cached<Raw>(rows);
                             const QString where = QStringLiteral(" FROM \"%1\" WHERE lower(\"Cognome\" COLLATE \"it-x-icu\") COLLATE \"C\" ~ '^.*x.*$'").arg(r.t);
                             r.open(QStringLiteral("SELECT \"ID\"") + where + QStringLiteral(" ORDER BY \"ID\""));
                             benchmark::DoNotOptimize(r.count(where));
                         }, .batch = 1}},
                       big ? slow : wall);
        bench::compare("sort" + n,
                       {{.name = "tavrion", .work = [rows] {
                             auto& o = cached<Ours>(rows);
                             o.full->setSort(QStringLiteral("[Cognome]"));
                             o.data->setRecordset(o.full->openRecordset());
                         }, .prepare = [rows] { cached<Ours>(rows).restore(); }, .batch = 1},
                        {.name = "libpq", .work = [rows] {
                             auto& r = cached<Raw>(rows);
                             r.open(QStringLiteral("SELECT \"ID\" FROM \"%1\" ORDER BY \"Cognome\" COLLATE \"it-x-icu\" NULLS FIRST, \"ID\"").arg(r.t));
                         }, .batch = 1}},
                       big ? slow : wall);
        // The collation's cost: the same order with the bytes' order, without the index.
        bench::compare("order_only" + n,
                       {{.name = "it_x_icu", .work = [rows] {
                             auto& r = cached<Raw>(rows);
                             PGresult* x = PQexec(r.c, QStringLiteral("SELECT \"ID\" FROM \"%1\" ORDER BY (\"Cognome\" || '') COLLATE \"it-x-icu\", \"ID\" LIMIT 1000").arg(r.t).toUtf8().constData());
                             PQclear(x);
                         }, .batch = 1},
                        {.name = "bytes", .work = [rows] {
                             auto& r = cached<Raw>(rows);
                             PGresult* x = PQexec(r.c, QStringLiteral("SELECT \"ID\" FROM \"%1\" ORDER BY (\"Cognome\" || '') COLLATE \"C\", \"ID\" LIMIT 1000").arg(r.t).toUtf8().constData());
                             PQclear(x);
                         }, .batch = 1}},
                       big ? slow : wall);
        // The navigator's search panel: a surname typed, its matches listed and the first shown.
        bench::compare("search" + n,
                       {{.name = "tavrion", .work = [rows] {
                             auto& f = cached<NavForm, kSearching>(rows);
                             auto* text1 = qobject_cast<platform::TextBox*>(f.nav->ownControls().find(QStringLiteral("Text1")));
                             text1->setText(QStringLiteral("Romasi"));
                         }, .prepare = [rows] {
                             auto& f = cached<NavForm, kSearching>(rows);
                             if (!f.nav->SSPanel2()->isVisible()) {
                                 emit f.nav->sdButton1(4)->Click();
                                 f.nav->ComboBox1()->combo()->setCurrentIndex(f.nav->ComboBox1()->combo()->findText(QStringLiteral("Cerca")));
                                 auto* fields = qobject_cast<platform::DropDownList*>(f.nav->ownControls().find(QStringLiteral("ComboBox2")));
                                 fields->combo()->setCurrentIndex(fields->combo()->findText(QStringLiteral("Cognome")));
                             }
                             qobject_cast<platform::TextBox*>(f.nav->ownControls().find(QStringLiteral("Text1")))->setText(QString());
                         }, .batch = 1},
                        {.name = "libpq", .work = [rows] {
                             auto& r = cached<Raw>(rows);
                             const QString where = QStringLiteral(" FROM \"%1\" WHERE lower(\"Cognome\" COLLATE \"it-x-icu\") COLLATE \"C\" ~ '^.*romasi.*$'").arg(r.t);
                             r.open(QStringLiteral("SELECT \"ID\"") + where + QStringLiteral(" ORDER BY \"ID\""));
                             benchmark::DoNotOptimize(r.count(where));
                         }, .batch = 1}},
                       big ? slow : wall);
        // The navigator's Avanti against the data control's arrow, from the same form.
        bench::compare("next" + n,
                       {{.name = "navrel", .work = [rows] {
                             auto& f = cached<NavForm>(rows);
                             emit f.nav->sdButton1(2)->Click();
                         }, .prepare = [rows] { cached<NavForm>(rows).rewind(); }},
                        {.name = "data_arrow", .work = [rows] {
                             auto& f = cached<NavForm>(rows);
                             f.data->arrow(platform::Data::Next)->click();
                         }, .prepare = [rows] { cached<NavForm>(rows).rewind(); }}},
                       {.rounds = 15, .wallClock = true, .unit = "wall ms per move"});
    }
    // The first record shown: a million rows against a thousand.
    bench::compare("first_record",
                   {{.name = "tavrion" + bench::argSuffix(kBig), .work = [] { opened<Ours>()[kBig] = std::make_unique<Ours>(kBig); },
                     .prepare = [] { opened<Ours>()[kBig].reset(); }, .batch = 1},
                    {.name = "tavrion" + bench::argSuffix(kSmall), .work = [] { opened<Ours>()[kSmall] = std::make_unique<Ours>(kSmall); },
                     .prepare = [] { opened<Ours>()[kSmall].reset(); }, .batch = 1}},
                   wall);

    const std::string big = bench::argSuffix(kBig);
    bench::goal("pg_first_record_1M", "first_record", "tavrion" + big, "tavrion" + bench::argSuffix(kSmall), 2.0);
    bench::goal("pg_move_next", "move_next_1000" + big, "tavrion", "libpq", 2.0);
    bench::goal("pg_navrel_avanti", "next" + big, "navrel", "data_arrow", 1.5);
    bench::goal("pg_bytes_a_row", [perRow] { return std::vector<double>{perRow}; }, 16.0);
    bench::runAll([&] {
        if (bench::summaryOnly()) return;
        std::printf("\nmemory: the whole keyset of %d rows read adds %.2f bytes a row to the resident size\n", kBig, perRow);
    });
    opened<Ours>().clear();
    opened<Raw>().clear();
    cache<Ours>().clear();
    cache<Raw>().clear();
    cache<NavForm>().clear();
    keeper.reset();
    held.reset();
    benchmark::Shutdown();
    return 0;
}
