// The search and sort panel of a real navigator on a shown form, over the generated table, with
// three text boxes bound to its data control, beside raw SQLite doing the same work:
//   - a search, from the change of the search text to the navigator drawn again with its result
//     list and the first match in the form, beside raw SQLite running the same query over an
//     open connection, reading every identity it yields (the listing) and the first record's
//     fields (what the form shows): the floor. A second base lists every identity of the table
//     first and then the matches, which is what a search that rebuilt the full set would cost;
//   - a descending sort, from the option's click to the same, beside the same raw query sorted;
//   - the print preview as the navigator opens it, from the click on "Stampa voci" to its first
//     page drawn, beside the record set's open of the same query.
#include "panels_bench.h"
#include "panels_table.h"

#include "common/kept.h"
#include "common/paired.h"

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
#include <map>
#include <memory>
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

constexpr const char* kMatches = "SELECT ID FROM Contatti WHERE Cognome LIKE ? ORDER BY ID";
constexpr const char* kEveryId = "SELECT ID FROM Contatti ORDER BY ID";

// The raw queries of each size, opened on first use and kept.
std::map<std::pair<int, int>, std::unique_ptr<RawQueries>> raws;
RawQueries& raw(int rows, int which, std::vector<const char*> sql) {
    auto& r = raws[{rows, which}];
    if (!r) r = std::make_unique<RawQueries>(rows, std::move(sql));
    return *r;
}

// Searches for `a` and `b` in turn (the same matches), so that every run is a change of text.
void registerSearch(int rows, const char* percent, const char* a, const char* b, const char* like) {
    const std::string name = std::string("search_") + percent + "_percent" + bench::argSuffix(rows);
    const int which = percent[0] == '1' && percent[1] == '0' && percent[2] == '0' ? 2 : 0;
    bench::compare(name,
                   {{.name = "navigator",
                     .work =
                         [=] {
                             static int i = 0;
                             NavigatorForm& f = navigatorForm(rows);
                             f.own<platform::TextBox>("Text1")->setText(QString::fromUtf8(i++ % 2 ? b : a));
                             f.shown();
                         },
                     .prepare = [rows] { navigatorForm(rows).choose("Cerca"); }},
                    {.name = "raw_query_and_listing", .work = [=] { raw(rows, which, {kMatches}).run(like); }},
                    // A search that rebuilds the full set before it filters lists every identity first.
                    {.name = "raw_listing_of_all_then_of_matches",
                     .work = [=] { raw(rows, which + 1, {kEveryId, kMatches}).run(like); }}},
                   {.rounds = rows == kBig ? 9 : 15, .unit = "CPU ms per search"});
}

void sortDescending(int rows) {
    bench::compare("sort_descending" + bench::argSuffix(rows),
                   {{.name = "navigator",
                     .work =
                         [rows] {
                             NavigatorForm& f = navigatorForm(rows);
                             f.own<platform::OptionButton>("Option2")->radioButton()->click();
                             f.shown();
                         },
                     .prepare = [rows] { navigatorForm(rows).choose("Ordina"); }},
                    {.name = "raw_query_and_listing",
                     .work = [rows] { raw(rows, 4, {"SELECT ID FROM Contatti ORDER BY Cognome COLLATE NOCASE DESC, ID"}).run(); }}},
                   {.rounds = rows == kBig ? 7 : 15, .unit = "CPU ms per sort"});
}

// The print panel's preview of the whole table, all columns, as the navigator opens it.
void navigatorPreview(int rows) {
    const auto close = [rows] {
        NavigatorForm& f = navigatorForm(rows);
        if (f.nav->CR()->preview()) f.nav->CR()->preview()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        f.choose("Stampa");
    };
    bench::compare("preview_from_the_panel" + bench::argSuffix(rows),
                   {{.name = "navigator_first_page",
                     .work =
                         [rows] {
                             NavigatorForm& f = navigatorForm(rows);
                             emit f.own<platform::ClickLabel>("OACLabel1")->Click();
                             benchmark::DoNotOptimize(f.nav->CR()->preview()->grab());
                         },
                     .prepare = close,
                     .batch = 1},
                    {.name = "recordset_open",
                     .work =
                         [rows] {
                             platform::Data* dbcr = navigatorForm(rows).nav->DBCR();
                             dbcr->setRecordSource(QStringLiteral("select * from [Contatti]"));
                             dbcr->Refresh();
                         },
                     .batch = 1}},
                   {.rounds = rows == kBig ? 7 : 15, .unit = "CPU ms per preview"});
}

}  // namespace

void registerSearchBenchmarks() {
    platform::registerWidgetClasses();
    platform::registerDataClasses();
    support::registerSupportClasses();
    navigator::registerNavigatorClasses();
    for (int rows : {kSmall, kBig}) {
        registerSearch(rows, "10", "ss", "SS", "%ss%");   // Rossi, Russo and Bassù: one in ten
        registerSearch(rows, "100", "", "*", "%%");       // every surname
        sortDescending(rows);
        navigatorPreview(rows);
    }
    const std::string big = bench::argSuffix(kBig);
    bench::goal("search_10_percent", "search_10_percent" + big, "navigator", "raw_query_and_listing", 1.3);
    bench::goal("search_100_percent", "search_100_percent" + big, "navigator", "raw_query_and_listing", 1.3);
    atExit([] {
        raws.clear();
        navigatorForm.clear();
    });
}

}  // namespace panels_bench
