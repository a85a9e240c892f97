// The search and sort panel of a real navigator on a shown form, over the generated table, with
// three text boxes bound to its data control, each turn beside raw SQLite doing the same work,
// the two taken in turn so that the machine's load falls on both alike:
//   - a search, from the change of the search text to the navigator drawn again with its result
//     list and the first match in the form, beside raw SQLite running the same query over an
//     open connection, reading every identity it yields (the listing) and the first record's
//     fields (what the form shows): the floor. A search rebuilds the full set before it
//     filters, so a second base lists every identity of the table first and then the matches;
//   - a descending sort, from the option's click to the same, beside the same raw query sorted;
//   - the print preview as the navigator opens it, from the click on "Stampa voci" to its first
//     page drawn, beside the record set's open of the same query.
#include "panels_bench.h"
#include "panels_table.h"

#include "common/kept.h"

#include "navigator/navrel.h"

#include "platform/data/data_control.h"
#include "platform/host/form.h"
#include "platform/report/report_control.h"
#include "platform/report/report_preview.h"
#include "platform/widgets/check_box.h"
#include "platform/widgets/click_label.h"
#include "platform/widgets/drop_down_list.h"
#include "platform/widgets/list_box.h"
#include "platform/widgets/text_box.h"
#include "platform/widgets/widgets.h"
#include "support/registration.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRadioButton>
#include <sqlite3.h>
#include <vector>

namespace panels_bench {

namespace {

// The navigator's form, its panel open on the search or sort of Cognome, or on printing.
struct NavigatorForm {
    explicit NavigatorForm(int rows) {
        form.setDirectory(QDir::tempPath());
        form.resize(560, 320);
        data = form.add<platform::Data>(QStringLiteral("Data1"));
        data->move(120, 1500, 3000, 345);
        data->setDatabaseName(QFileInfo(tablePath(rows)).fileName());
        data->setRecordSource(QStringLiteral("Contatti"));
        int top = 120;
        for (const char* field : {"Nome", "Cognome", "Citta"}) {
            auto* t = form.add<platform::TextBox>(QStringLiteral("txt") + QLatin1String(field));
            t->move(120, top, 3000, 345);
            t->setDataSource(QStringLiteral("Data1"));
            t->setDataField(QLatin1String(field));
            top += 420;
        }
        nav = form.add<navigator::Navrel>(QStringLiteral("Navrel1"));
        nav->restore(nullptr);
        nav->setNomeDB(QStringLiteral("Data1"));
        nav->move(60, 2100, navigator::Navrel::WidthTwips, navigator::Navrel::HeightTwips);
        form.show();
        qint16 open = 4;
        nav->sdButton1_Click(open);
    }
    template <class T>
    T* own(const char* name) const {
        return qobject_cast<T*>(nav->ownControls().find(QLatin1String(name)));
    }
    void choose(const char* function) {
        nav->ComboBox1()->setText(QLatin1String(function));
        if (*function != 'S') own<platform::DropDownList>("ComboBox2")->setText(QStringLiteral("Cognome"));
    }
    // What the person sees once the event loop has run: the navigator drawn anew.
    void shown() {
        QApplication::processEvents();
        benchmark::DoNotOptimize(nav->grab());
    }
    platform::Form form;
    platform::Data* data = nullptr;
    navigator::Navrel* nav = nullptr;
};

bench::KeptBySize<NavigatorForm> navigatorForm;

// Raw SQLite over a connection held open: each query's identities read into a list, and the
// first record of the last one read whole, as text.
class RawQueries {
public:
    RawQueries(int rows, std::vector<const char*> sql) {
        sqlite3_open_v2(tablePath(rows).toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE, nullptr);
        for (const char* q : sql) {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(db_, q, -1, &st, nullptr);
            queries_.push_back(st);
        }
        sqlite3_prepare_v2(db_, "SELECT * FROM Contatti WHERE ID = ?", -1, &row_, nullptr);
    }
    ~RawQueries() {
        for (sqlite3_stmt* st : queries_) sqlite3_finalize(st);
        sqlite3_finalize(row_);
        sqlite3_close(db_);
    }
    // `like` binds the first parameter of every query that has one.
    void run(const char* like = nullptr) {
        for (sqlite3_stmt* st : queries_) {
            ids_.clear();
            if (like && sqlite3_bind_parameter_count(st) > 0) sqlite3_bind_text(st, 1, like, -1, SQLITE_STATIC);
            while (sqlite3_step(st) == SQLITE_ROW) ids_.push_back(sqlite3_column_int64(st, 0));
            sqlite3_reset(st);
        }
        if (ids_.empty()) return;
        sqlite3_bind_int64(row_, 1, ids_.front());
        if (sqlite3_step(row_) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(row_); ++c) benchmark::DoNotOptimize(sqlite3_column_text(row_, c));
        sqlite3_reset(row_);
    }
    size_t listed() const { return ids_.size(); }

private:
    sqlite3* db_ = nullptr;
    std::vector<sqlite3_stmt*> queries_;
    sqlite3_stmt* row_ = nullptr;
    std::vector<sqlite3_int64> ids_;
};

template <class F>
double timedMs(F&& f) {
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e6;
}

// Each turn: ours, then every base; the turn's time is ours.
struct Turns {
    std::vector<double> ours;
    std::vector<std::vector<double>> bases;
    explicit Turns(size_t baseCount) : bases(baseCount) {}
};

constexpr const char* kMatches = "SELECT ID FROM Contatti WHERE Cognome LIKE ? ORDER BY ID";
constexpr const char* kEveryId = "SELECT ID FROM Contatti ORDER BY ID";

// Searches for `a` and `b` in turn (the same matches), so that every turn is a change of text.
void search(benchmark::State& s, const char* percent, const char* a, const char* b, const char* like) {
    const int rows = int(s.range(0));
    NavigatorForm& f = navigatorForm(rows);
    f.choose("Cerca");
    auto* text1 = f.own<platform::TextBox>("Text1");
    auto* list1 = f.own<platform::ListBox>("List1");
    RawQueries matches(rows, {kMatches}), both(rows, {kEveryId, kMatches});
    Turns t(2);
    int i = 0;
    for (auto _ : s) {
        t.ours.push_back(timedMs([&] {
            text1->setText(QString::fromUtf8(i++ % 2 ? b : a));
            f.shown();
        }));
        t.bases[0].push_back(timedMs([&] { matches.run(like); }));
        t.bases[1].push_back(timedMs([&] { both.run(like); }));
        s.SetIterationTime(t.ours.back() / 1000);
    }
    s.counters["matches"] = list1->ListCount();
    s.counters["raw_matches"] = double(matches.listed());
    s.counters["virtual"] = list1->hasVirtualEntries();
    const std::string what = std::string("search ") + percent;
    interleaved(what + " / raw query and listing", rows, t.ours, t.bases[0], rows == kBig ? 2.0 : 0);
    interleaved(what + " / raw listing of all, then of matches", rows, t.ours, t.bases[1]);
}
void search10(benchmark::State& s) { search(s, "10%", "ss", "SS", "%ss%"); }   // Rossi and Russo: one in ten
void search100(benchmark::State& s) { search(s, "100%", "", "*", "%%"); }      // every surname

void sortDescending(benchmark::State& s) {
    const int rows = int(s.range(0));
    NavigatorForm& f = navigatorForm(rows);
    f.choose("Ordina");
    QRadioButton* descending = f.own<platform::OptionButton>("Option2")->radioButton();
    RawQueries sorted(rows, {"SELECT ID FROM Contatti ORDER BY Cognome COLLATE NOCASE DESC, ID"});
    Turns t(1);
    for (auto _ : s) {
        t.ours.push_back(timedMs([&] {
            descending->click();
            f.shown();
        }));
        t.bases[0].push_back(timedMs([&] { sorted.run(); }));
        s.SetIterationTime(t.ours.back() / 1000);
    }
    s.counters["rows"] = f.data->recordset()->RecordCount();
    interleaved("sort descending / raw query and listing", rows, t.ours, t.bases[0], rows == kBig ? 1.5 : 0);
}

// The print panel's preview of the whole table, all columns, as the navigator opens it.
void navigatorPreview(benchmark::State& s) {
    const int rows = int(s.range(0));
    NavigatorForm& f = navigatorForm(rows);
    f.choose("Stampa");
    auto* print = f.own<platform::ClickLabel>("OACLabel1");
    platform::Data* dbcr = f.nav->DBCR();
    Turns t(1);
    for (auto _ : s) {
        t.ours.push_back(timedMs([&] {
            emit print->Click();
            benchmark::DoNotOptimize(f.nav->CR()->preview()->grab());
        }));
        f.nav->CR()->preview()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        t.bases[0].push_back(timedMs([&] {
            dbcr->setRecordSource(QStringLiteral("select * from [Contatti]"));
            dbcr->Refresh();
        }));
        s.SetIterationTime(t.ours.back() / 1000);
    }
    s.counters["rows"] = dbcr->recordset()->RecordCount();
    interleaved("preview first page, from the panel / record set open", rows, t.ours, t.bases[0], rows == kBig ? 2.0 : 0);
}

}  // namespace

void registerSearchBenchmarks() {
    platform::registerWidgetClasses();
    platform::registerDataClasses();
    support::registerSupportClasses();
    navigator::registerNavigatorClasses();
    for (int rows : {kSmall, kBig}) {
        const int turns = rows == kBig ? 7 : 20;
        // Timed by hand: a turn's time is our side's alone.
        const auto timed = [&](const char* name, Fn fn) {
            benchmark::RegisterBenchmark(name, fn)->Arg(rows)->Unit(benchmark::kMillisecond)->Iterations(turns)->UseManualTime();
        };
        timed("search/navigator_10_percent", search10);
        timed("search/navigator_100_percent", search100);
        timed("sort/navigator_descending", sortDescending);
        timed("preview/navigator_first_page", navigatorPreview);
    }
    atExit([] { navigatorForm.clear(); });
}

}  // namespace panels_bench
