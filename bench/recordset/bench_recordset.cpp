// Record sets over generated tables of 1,000,000 rows (and 10,000, to show that moves do not
// depend on the size): this library's data control with three bound text boxes, side by side
// with raw SQLite doing the same work (the floor) and with QSqlTableModel + QDataWidgetMapper
// (the peer). Each file holds the same names twice: in plain ASCII (Contatti) and as Italian
// names with accented letters (Accentati), for the filter and the sort.
//
// The sides are measured in turn, in an order drawn at random each round (common/paired.h);
// each ratio is paired by round. Opening and closing are timed apart, on every side; the raw
// side's open reads its first row into its boxes, as a form shows it. The peer sorts in the
// library's order with the same tie-break. Memory is the growth of the process's resident size,
// not what the allocator counts; a form opening on 10,000,000 rows is held to its steady size.
#include "platform/data/data_control.h"
#include "platform/data/query_dialect.h"
#include "platform/host/form.h"
#include "platform/widgets/text_box.h"

#include "common/generated_file.h"
#include "common/memory.h"
#include "common/paired.h"

#include <QApplication>
#include <QDataWidgetMapper>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <random>

namespace {

constexpr int kBig = 1000000;
constexpr int kSmall = 10000;

QString tablePath(int rows) { return bench::generatedPath(QStringLiteral("recordset_two_tables"), rows); }

// The same names twice, each table drawn afresh from the same seed: about one surname in eight
// holds an "x", and in the accented table about one syllable in three carries an accent.
void ensureTable(int rows) {
    bench::ensure({
        .path = tablePath(rows),
        .schema = "CREATE TABLE Contatti (ID INTEGER PRIMARY KEY, Nome TEXT, Cognome TEXT, Citta TEXT);"
                  "CREATE TABLE Accentati (ID INTEGER PRIMARY KEY, Nome TEXT, Cognome TEXT, Citta TEXT);",
        .countSql = "SELECT (SELECT count(*) FROM Contatti) + (SELECT count(*) FROM Accentati)",
        .count = 2 * rows,
        .fill =
            [rows](sqlite3* db) {
                for (const char* table : {"Contatti", "Accentati"}) {
                    const bool accented = std::string(table) == "Accentati";
                    bench::Insert ins(db, std::string("INSERT INTO ") + table + " (Nome, Cognome, Citta) VALUES (?, ?, ?)");
                    std::mt19937 rng(1972);
                    for (int i = 0; i < rows; ++i) {
                        const bench::Person p = bench::person(rng, {.accented = accented});
                        ins.text(1, p.nome.toUtf8());
                        ins.text(2, p.cognome.toUtf8());
                        ins.text(3, p.citta.toUtf8());
                        ins.row();
                    }
                }
            },
    });
}

// --- this library: a form with a data control and three bound text boxes -----------------------

struct Ours {
    Ours(int rows, const QString& table) {
        form.setDirectory(QDir::tempPath());
        data = form.add<platform::Data>(QStringLiteral("Data1"));
        data->setDatabaseName(QFileInfo(tablePath(rows)).fileName());
        data->setRecordSource(table);
        for (const char* f : {"Nome", "Cognome", "Citta"}) {
            auto* t = form.add<platform::TextBox>(QStringLiteral("txt") + QLatin1String(f));
            t->setDataSource(QStringLiteral("Data1"));
            t->setDataField(QLatin1String(f));
            boxes.push_back(t);
        }
        data->Refresh();
        full = data->recordset();
    }
    // The full set as opened, put back before each sample of a filter or a sort.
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

// --- raw SQLite: a keyset and one statement by rowid, the values put into three line edits -------

int dialectOrder(void*, int na, const void* a, int nb, const void* b) {
    return platform::sql::compareText(static_cast<const char*>(a), na, static_cast<const char*>(b), nb);
}

struct Raw {
    Raw(int rows, const QString& table) {
        sqlite3_open_v2(tablePath(rows).toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        // The library's text order on a bare connection, to time the order apart from the set.
        sqlite3_create_collation_v2(db, platform::sql::kTextCollation, SQLITE_UTF8, nullptr, dialectOrder, nullptr);
        const QByteArray sql = QStringLiteral("SELECT * FROM %1 WHERE rowid = ?").arg(platform::sql::quoteIdentifier(table)).toUtf8();
        sqlite3_prepare_v2(db, sql.constData(), -1, &row, nullptr);
        keys = keyset(QStringLiteral("SELECT rowid FROM %1 ORDER BY rowid").arg(platform::sql::quoteIdentifier(table)));
        if (!keys.empty()) show(0);   // the first record in the boxes, as a form shows it on opening
    }
    ~Raw() {
        sqlite3_finalize(row);
        sqlite3_close(db);
    }
    std::vector<sqlite3_int64> keyset(const QString& sql) {
        std::vector<sqlite3_int64> k;
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) k.push_back(sqlite3_column_int64(st, 0));
        sqlite3_finalize(st);
        return k;
    }
    void show(size_t pos) {
        sqlite3_bind_int64(row, 1, keys[pos]);
        if (sqlite3_step(row) == SQLITE_ROW)
            for (int i = 0; i < 3; ++i)
                edits[i].setText(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(row, i + 1))));
        sqlite3_reset(row);
    }
    sqlite3* db = nullptr;
    sqlite3_stmt* row = nullptr;
    std::vector<sqlite3_int64> keys;
    QLineEdit edits[3];
};

// --- the peer: a table model with a widget mapper ------------------------------------------------

// The library's order of texts and its tie-break by key, so that the peer sorts as we do.
class SortedModel : public QSqlTableModel {
public:
    using QSqlTableModel::QSqlTableModel;
    void sortByText(int column) { orderBy_ = column; }

protected:
    QString orderByClause() const override {
        if (orderBy_ < 0) return QSqlTableModel::orderByClause();
        return QStringLiteral("ORDER BY %1 COLLATE %2, ID").arg(record().fieldName(orderBy_), QLatin1String(platform::sql::kTextCollation));
    }

private:
    int orderBy_ = -1;
};

struct Peer {
    // Each peer has a connection of its own: one opened while a cached one lives must not replace it.
    Peer(int rows, const QString& table) : name(QStringLiteral("peer%1").arg(++serial)) {
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(tablePath(rows));
        db.open();
        const QVariant handle = db.driver()->handle();
        if (qstrcmp(handle.typeName(), "sqlite3*") == 0)
            if (sqlite3* h = *static_cast<sqlite3* const*>(handle.data()))
                sqlite3_create_collation_v2(h, platform::sql::kTextCollation, SQLITE_UTF8, nullptr, dialectOrder, nullptr);
        model = std::make_unique<SortedModel>(nullptr, db);
        model->setTable(table);
        mapper.setModel(model.get());
        for (int i = 0; i < 3; ++i) mapper.addMapping(&edits[i], i + 1);
        select();
    }
    // The exact count needs every row fetched: the model reads on demand.
    void select() {
        model->select();
        while (model->canFetchMore()) model->fetchMore();
        mapper.toFirst();
    }
    ~Peer() {
        model.reset();
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    }
    static inline int serial = 0;
    QString name;
    QSqlDatabase db;
    std::unique_ptr<SortedModel> model;
    QDataWidgetMapper mapper;
    QLineEdit edits[3];
};

// Set up once per size and table and reused; released before the application object goes. The
// peer whose model a filter or a sort changes is another one than the peer that moves.
template <class T, int Kind = 0>
std::map<std::pair<int, QString>, std::unique_ptr<T>>& cache() {
    static std::map<std::pair<int, QString>, std::unique_ptr<T>> all;
    return all;
}
template <class T, int Kind = 0>
T& cached(int rows, const QString& table) {
    auto& p = cache<T, Kind>()[{rows, table}];
    if (!p) p = std::make_unique<T>(rows, table);
    return *p;
}
constexpr int kQueries = 1;

// --- the work of each side -----------------------------------------------------------------------
// A side's work for a number of rows and a table; the sides of one operation do the same work.

using Work = std::function<void()>;
struct Sides {
    Work ours, raw, peer;
    Work prepareOurs = {}, prepareRaw = {}, preparePeer = {};
};

// Opening and closing are timed apart: the other half runs untimed, in the sample's preparation.
template <class T>
std::map<std::pair<int, QString>, std::unique_ptr<T>>& opened() {
    static std::map<std::pair<int, QString>, std::unique_ptr<T>> all;
    return all;
}
template <class T>
Work openWork(int rows, const QString& table) {
    return [rows, table] { opened<T>()[{rows, table}] = std::make_unique<T>(rows, table); };
}
template <class T>
Work dropOpened(int rows, const QString& table) {
    return [rows, table] { opened<T>()[{rows, table}].reset(); };
}
Sides openSides(int rows, const QString& t) {
    return {openWork<Ours>(rows, t), openWork<Raw>(rows, t), openWork<Peer>(rows, t),
            dropOpened<Ours>(rows, t), dropOpened<Raw>(rows, t), dropOpened<Peer>(rows, t)};
}
// The open followed by the last record: the whole keyset read on each side, since our open
// alone reads only its first screen of keys.
Sides openAllKeysSides(int rows, const QString& t) {
    return {[=] {
                openWork<Ours>(rows, t)();
                opened<Ours>()[{rows, t}]->data->recordset()->MoveLast();
            },
            [=] {
                openWork<Raw>(rows, t)();
                auto& r = *opened<Raw>()[{rows, t}];
                r.show(r.keys.size() - 1);
            },
            [=] {
                openWork<Peer>(rows, t)();
                opened<Peer>()[{rows, t}]->mapper.toLast();
            },
            dropOpened<Ours>(rows, t), dropOpened<Raw>(rows, t), dropOpened<Peer>(rows, t)};
}
Sides closeSides(int rows, const QString& t) {
    return {dropOpened<Ours>(rows, t), dropOpened<Raw>(rows, t), dropOpened<Peer>(rows, t),
            openWork<Ours>(rows, t), openWork<Raw>(rows, t), openWork<Peer>(rows, t)};
}

Sides moveLastSides(int rows, const QString& t) {
    return {[=] {
                auto rs = cached<Ours>(rows, t).data->recordset();
                rs->MoveFirst();
                rs->MoveLast();
            },
            [=] {
                auto& r = cached<Raw>(rows, t);
                r.show(0);
                r.show(r.keys.size() - 1);
            },
            [=] {
                auto& p = cached<Peer>(rows, t);
                p.mapper.toFirst();
                p.mapper.toLast();
            }};
}

Sides moveNextSides(int rows, const QString& t) {
    return {[=] {
                auto rs = cached<Ours>(rows, t).data->recordset();
                rs->MoveFirst();
                for (int i = 0; i < 1000; ++i) rs->MoveNext();
            },
            [=] {
                auto& r = cached<Raw>(rows, t);
                for (size_t i = 0; i <= 1000; ++i) r.show(i);
            },
            [=] {
                auto& p = cached<Peer>(rows, t);
                p.mapper.toFirst();
                for (int i = 0; i < 1000; ++i) p.mapper.toNext();
            }};
}

std::vector<int> jumps(int rows) {
    std::mt19937 rng(7);
    std::vector<int> out(1000);
    for (int& j : out) j = int(rng() % unsigned(rows));
    return out;
}
Sides jumpSides(int rows, const QString& t) {
    const auto to = std::make_shared<std::vector<int>>(jumps(rows));
    return {[=] {
                auto rs = cached<Ours>(rows, t).data->recordset();
                for (int j : *to) rs->setAbsolutePosition(j);
            },
            [=] {
                auto& r = cached<Raw>(rows, t);
                for (int j : *to) r.show(size_t(j));
            },
            [=] {
                auto& p = cached<Peer>(rows, t);
                for (int j : *to) p.mapper.setCurrentIndex(j);
            }};
}

// The search a user types: surnames holding an "x", or an "Ò" (any case) in the accented table.
QString needle(const QString& table) { return table == u"Accentati" ? QStringLiteral("Ò") : QStringLiteral("x"); }
// The engine's LIKE folds ASCII only: for raw SQLite and the peer the accented needle is written
// as it is stored.
QString storedNeedle(const QString& table) { return table == u"Accentati" ? QStringLiteral("ò") : QStringLiteral("x"); }

Sides filterSides(int rows, const QString& t) {
    const QString rawSql = QStringLiteral("SELECT rowid FROM %1 WHERE Cognome LIKE '%%2%' ORDER BY rowid")
                               .arg(platform::sql::quoteIdentifier(t), storedNeedle(t));
    return {[=] {
                auto& o = cached<Ours>(rows, t);
                o.full->setFilter(QStringLiteral("[Cognome] like '*%1*'").arg(needle(t)));
                auto rs = o.full->openRecordset();
                o.data->setRecordset(rs);
                benchmark::DoNotOptimize(rs->RecordCount());
            },
            [=] {
                auto& r = cached<Raw>(rows, t);
                // The first match read into the boxes, as the data control shows it.
                r.keys = r.keyset(rawSql);
                if (!r.keys.empty()) r.show(0);
            },
            [=] {
                auto& p = cached<Peer, kQueries>(rows, t);
                p.model->setFilter(QStringLiteral("Cognome LIKE '%%1%'").arg(storedNeedle(t)));
                p.select();
            },
            [=] { cached<Ours>(rows, t).restore(); }};
}

Sides sortSides(int rows, const QString& t) {
    // The floor: the engine's own NOCASE order, which leaves accented letters after z.
    const QString rawSql = QStringLiteral("SELECT rowid FROM %1 ORDER BY Cognome COLLATE NOCASE, rowid").arg(platform::sql::quoteIdentifier(t));
    return {[=] {
                auto& o = cached<Ours>(rows, t);
                o.full->setSort(QStringLiteral("[Cognome]"));
                auto rs = o.full->openRecordset();
                o.data->setRecordset(rs);
            },
            [=] {
                auto& r = cached<Raw>(rows, t);
                r.keys = r.keyset(rawSql);
                if (!r.keys.empty()) r.show(0);
            },
            [=] {
                auto& p = cached<Peer, kQueries>(rows, t);
                p.model->sortByText(2);
                p.select();
            },
            [=] { cached<Ours>(rows, t).restore(); }};
}

// The order alone: the same keyset query on a bare connection, the library's order against
// NOCASE, so that the cost of the comparison is not hidden in the rest of the work.
Sides orderSides(int rows, const QString& t) {
    const QString sql = QStringLiteral("SELECT rowid FROM %1 ORDER BY Cognome COLLATE %2, rowid")
                            .arg(platform::sql::quoteIdentifier(t), QLatin1String(platform::sql::kTextCollation));
    const QString nocase = QStringLiteral("SELECT rowid FROM %1 ORDER BY Cognome COLLATE NOCASE, rowid").arg(platform::sql::quoteIdentifier(t));
    return {[=] { benchmark::DoNotOptimize(cached<Raw>(rows, t).keyset(sql).size()); },
            [=] { benchmark::DoNotOptimize(cached<Raw>(rows, t).keyset(nocase).size()); },
            {}};
}

// --- the first record of a form over 10,000,000 rows ---------------------------------------------

constexpr int kHuge = 10000000;
constexpr int kTiny = 1000;

QString firstPath(int rows) { return bench::generatedPath(QStringLiteral("recordset_first"), rows); }

void ensureFirstTable(int rows) {
    bench::ensure({
        .path = firstPath(rows),
        .schema = "CREATE TABLE Contatti (ID INTEGER PRIMARY KEY, Nome TEXT, Cognome TEXT, Citta TEXT);",
        .countSql = "SELECT count(*) FROM Contatti",
        .count = rows,
        .fill =
            [rows](sqlite3* db) {
                bench::Insert ins(db, "INSERT INTO Contatti (Nome, Cognome, Citta) VALUES (?, ?, ?)");
                std::mt19937 rng(1972);
                for (int i = 0; i < rows; ++i) {
                    const bench::Person p = bench::person(rng, {.accented = true});
                    ins.text(1, p.nome.toUtf8());
                    ins.text(2, p.cognome.toUtf8());
                    ins.text(3, p.citta.toUtf8());
                    ins.row();
                }
            },
    });
}

// A form opened on the table: its data control opened and its boxes showing the first record.
struct FirstForm {
    explicit FirstForm(int rows) {
        form.setDirectory(QDir::tempPath());
        data = form.add<platform::Data>(QStringLiteral("Data1"));
        data->setDatabaseName(QFileInfo(firstPath(rows)).fileName());
        data->setRecordSource(QStringLiteral("Contatti"));
        for (const char* f : {"Nome", "Cognome", "Citta"}) {
            auto* t = form.add<platform::TextBox>(QStringLiteral("txt") + QLatin1String(f));
            t->setDataSource(QStringLiteral("Data1"));
            t->setDataField(QLatin1String(f));
            boxes.push_back(t);
        }
        data->Refresh();
        benchmark::DoNotOptimize(boxes[1]->Text().size());
    }
    platform::Form form;
    platform::Data* data = nullptr;
    std::vector<platform::TextBox*> boxes;
};

std::map<int, std::unique_ptr<FirstForm>> firstForms;

// The resident size at its peak while a form opens on 10,000,000 rows and its set is counted,
// over what it keeps once open, each measured from before the open: in a process of its own,
// started for the one open, since the allocator of a process that has worked reuses what it
// holds free and hides the transient.
constexpr const char* kPeakOption = "--peak-of-one-open";

int peakOfOneOpen() {
    const double base = bench::residentBytes();
    bench::resetPeak();
    auto f = std::make_unique<FirstForm>(kHuge);
    benchmark::DoNotOptimize(f->data->recordset()->RecordCount());
    QCoreApplication::processEvents();
    const double steady = bench::residentBytes() - base, peak = bench::peakResidentBytes() - base;
    std::printf("%.0f %.0f\n", peak, steady);
    return 0;
}

std::vector<double> peakOverSteady(const char* self) {
    std::vector<double> out;
    for (int i = 0; i < 3; ++i) {
        QProcess p;
        p.start(QString::fromLocal8Bit(self), {QString::fromLatin1(kPeakOption)});
        p.waitForFinished(-1);
        const QList<QByteArray> figures = p.readAllStandardOutput().trimmed().split(' ');
        if (p.exitCode() != 0 || figures.size() != 2) {
            std::fprintf(stderr, "the open's peak could not be measured\n");
            continue;
        }
        const double peak = figures[0].toDouble(), steady = figures[1].toDouble();
        if (steady > 0) out.push_back(peak / steady);
        std::fprintf(stderr, "opening %d rows: peak %.1f MB over a steady %.1f MB\n", kHuge, peak / 1e6, steady / 1e6);
    }
    return out;
}

// What opening a side over the big table adds to the resident size. The allocator is first
// made to give back what earlier work left free, so that reused pages do not hide the growth.
template <class T>
double residentGrowth(const QString& table) {
    const bench::MemoryGrowth growth;
    T side(kBig, table);
    return growth.residentBytes();
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 2 && std::strcmp(argv[1], kPeakOption) == 0) return peakOfOneOpen();
    bench::init(&argc, argv);
    ensureTable(kBig);
    ensureTable(kSmall);
    ensureFirstTable(kHuge);
    ensureFirstTable(kTiny);

    // Memory first, while the process is fresh: a data control over the big table, and the peer.
    double oursGrowth = 0, oursEngine = 0, peerGrowth = 0;
    if (!bench::summaryOnly()) {
        {
            Ours warm(kSmall, QStringLiteral("Contatti"));   // the widget machinery's one-time cost
        }
        const sqlite3_int64 engine0 = sqlite3_memory_used();
        oursGrowth = [&] {
            const bench::MemoryGrowth growth;
            Ours o(kBig, QStringLiteral("Contatti"));
            oursEngine = double(sqlite3_memory_used() - engine0);
            return growth.residentBytes();
        }();
        peerGrowth = residentGrowth<Peer>(QStringLiteral("Contatti"));
    }
    const std::vector<double> peaks = peakOverSteady(argv[0]);

    struct Op { const char* name; Sides (*sides)(int, const QString&); bool accented; bool peer; };
    const Op ops[] = {
        {"open", openSides, false, true},
        {"open_all_keys", openAllKeysSides, false, true},
        {"close", closeSides, false, true},
        {"move_last", moveLastSides, false, true},
        {"move_next_1000", moveNextSides, false, true},
        {"jump_1000", jumpSides, false, true},
        {"filter_like", filterSides, true, true},
        {"sort", sortSides, true, true},
        {"order_only", orderSides, true, false},
    };
    for (const Op& op : ops)
        for (const QString& table : op.accented ? QStringList{"Contatti", "Accentati"} : QStringList{"Contatti"})
            for (int rows : {kSmall, kBig}) {
                const std::string name = std::string(op.name) + (table == u"Accentati" ? "_accented" : "") + bench::argSuffix(rows);
                const Sides w = op.sides(rows, table);
                const bool halves = std::string(op.name) == "open" || std::string(op.name) == "open_all_keys" || std::string(op.name) == "close";
                // A peer over the big table reads every row for an exact count: seconds a sample.
                const bool slow = rows == kBig && (halves || std::string(op.name) == "filter_like" || std::string(op.name) == "sort");
                const int batch = halves || slow ? 1 : 0;
                std::vector<bench::Side> sides;
                if (std::string(op.name) == "order_only") {
                    sides = {{.name = "tavrion_order", .work = w.ours, .batch = batch}, {.name = "nocase_order", .work = w.raw, .batch = batch}};
                } else {
                    sides = {{.name = "tavrion", .work = w.ours, .prepare = w.prepareOurs, .batch = batch},
                             {.name = "raw_sqlite", .work = w.raw, .prepare = w.prepareRaw, .batch = batch}};
                    if (op.peer) sides.push_back({.name = "qt_sql_peer", .work = w.peer, .prepare = w.preparePeer, .batch = batch});
                }
                std::vector<std::pair<std::string, std::string>> ratios = {{sides[0].name, sides[1].name}};
                if (sides.size() > 2) ratios.emplace_back("qt_sql_peer", "raw_sqlite");
                bench::compare(name, std::move(sides), {.rounds = rows == kBig && (halves || slow) ? 5 : 15, .unit = "CPU ms per run"},
                               std::move(ratios));
            }

    // The first record shown after the form opens: 10,000,000 rows against 1,000.
    std::vector<bench::Side> first;
    for (int rows : {kHuge, kTiny})
        first.push_back({.name = "tavrion" + bench::argSuffix(rows),
                         .work = [rows] { firstForms[rows] = std::make_unique<FirstForm>(rows); },
                         .prepare = [rows] { firstForms[rows].reset(); },
                         .batch = 1});
    bench::compare("first_record", std::move(first), {.rounds = 7, .unit = "CPU ms from the open to the first record shown"});

    // A like pattern at the engine's length limit against a text twice as long (a long note), the
    // worst case for a matcher that backtracks: a run of plain characters, and one of wildcards,
    // that never match. Backtracking from the last star took 13 s for the plain run.
    for (int wildcards : {0, 1}) {
        const std::string text(2 * platform::sql::kMaxLikePatternBytes, 'a');
        bench::compare(wildcards ? "like_50000_wildcards" : "like_50000_plain",
                       {{.name = "tavrion", .work = [text, wildcards] {
                             static std::map<int, std::unique_ptr<platform::sql::LikePattern>> patterns;
                             auto& pattern = patterns[wildcards];
                             if (!pattern) {
                                 QString run;
                                 if (wildcards)
                                     for (int i = 0; i < platform::sql::kMaxLikePatternBytes / 2 - 2; ++i) run += QStringLiteral("a?");
                                 else
                                     run = QString(platform::sql::kMaxLikePatternBytes - 3, u'a');
                                 pattern = std::make_unique<platform::sql::LikePattern>(u'*' + run + QStringLiteral("b*"));
                             }
                             benchmark::DoNotOptimize(pattern->matchesUtf8(text.data(), int(text.size())));
                         }}},
                       {.unit = "CPU ms per 50,000-byte pattern against a 100,000-byte text"});
    }

    const std::string big = bench::argSuffix(kBig);
    bench::goal("first_record_10M", "first_record", "tavrion" + bench::argSuffix(kHuge), "tavrion" + bench::argSuffix(kTiny), 2.0);
    bench::goal("peak_memory_10M", [peaks] { return peaks; }, 1.05);
    bench::goal("keyset_scan_open", "open_all_keys" + big, "tavrion", "raw_sqlite", 1.1);
    bench::goal("like_ascii", "filter_like" + big, "tavrion", "raw_sqlite", 1.1);
    bench::goal("like_accented", "filter_like_accented" + big, "tavrion", "raw_sqlite", 1.2);

    bench::runAll([&] {
        if (bench::summaryOnly()) return;
        std::printf("\nmemory (growth of the resident size): a data control over %d rows adds %.1f MB, "
                    "%.1f MB of it the engine's page cache, %.2f bytes a row beyond it; the peer adds %.1f MB\n",
                    kBig, oursGrowth / 1e6, oursEngine / 1e6, (oursGrowth - oursEngine) / kBig, peerGrowth / 1e6);
        std::printf("(order_only: the keyset sorted in the library's text order against the engine's NOCASE, both on a bare connection)\n");
    });
    firstForms.clear();
    opened<Ours>().clear();
    opened<Raw>().clear();
    opened<Peer>().clear();
    cache<Ours>().clear();
    cache<Raw>().clear();
    cache<Peer>().clear();
    cache<Peer, kQueries>().clear();
    benchmark::Shutdown();
    return 0;
}
