// The navigator's toolbar over tables of 1,000 and 1,000,000 rows, beside the data control's own
// arrows doing the same moves. A toolbar click is timed from the button's Click, as the
// container delivers it, through to the status line and three bound text boxes showing the new
// record; the arrow is timed from its click to the same boxes. The sides are measured in turn,
// in an order drawn at random each round (common/paired.h).
#include "navigator/navrel.h"

#include "button/ax_button.h"
#include "platform/data/data_control.h"
#include "platform/host/form.h"
#include "platform/host/test_services.h"
#include "platform/widgets/label.h"
#include "platform/widgets/text_box.h"
#include "platform/widgets/widgets.h"

#include "common/generated_file.h"
#include "common/kept.h"
#include "common/paired.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QTest>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>

namespace {

constexpr int kSmall = 1000;
constexpr int kBig = 1000000;

QString tablePath(int rows) { return bench::generatedPath(QStringLiteral("navigator"), rows); }

// Contacts whose surname is required, their names drawn from ten syllables.
void ensureTable(int rows) {
    bench::ensure({
        .path = tablePath(rows),
        .schema = "CREATE TABLE Contatti (ID INTEGER PRIMARY KEY, Nome TEXT, Cognome TEXT NOT NULL, Citta TEXT);",
        .countSql = "SELECT count(*) FROM Contatti",
        .count = rows,
        .fill =
            [rows](sqlite3* db) {
                bench::Insert ins(db, "INSERT INTO Contatti (Nome, Cognome, Citta) VALUES (?, ?, ?)");
                std::mt19937 rng(1972);
                for (int i = 0; i < rows; ++i) {
                    const bench::Person p = bench::person(rng, {.alphabet = 10});
                    ins.text(1, p.nome.toUtf8());
                    ins.text(2, p.cognome.toUtf8());
                    ins.text(3, p.citta.toUtf8());
                    ins.row();
                }
            },
    });
}

// A shown form: the data control, three bound text boxes and the navigator driving it.
struct Setup {
    explicit Setup(int rows) {
        form.setDirectory(QDir::tempPath());
        form.resize(600, 400);
        data = form.add<platform::Data>(QStringLiteral("Data1"));
        data->move(120, 1500, 5000, 345);
        data->setDatabaseName(QFileInfo(tablePath(rows)).fileName());
        data->setRecordSource(QStringLiteral("Contatti"));
        int top = 120;
        for (const char* f : {"Nome", "Cognome", "Citta"}) {
            auto* t = form.add<platform::TextBox>(QStringLiteral("txt") + QLatin1String(f));
            t->move(120, top, 3000, 345);
            t->setDataSource(QStringLiteral("Data1"));
            t->setDataField(QLatin1String(f));
            boxes.push_back(t);
            top += 420;
        }
        nav = form.add<navigator::Navrel>(QStringLiteral("Navrel1"));
        nav->restore(nullptr);
        nav->setNomeDB(QStringLiteral("Data1"));
        nav->move(60, 2100, 0, 0);
        form.show();
        if (!QTest::qWaitForWindowExposed(&form)) std::fprintf(stderr, "the form was not shown\n");
    }
    void click(int index) { emit nav->sdButton1(index)->Click(); }
    void arrow(platform::Data::Arrow a) { data->arrow(a)->click(); }
    int position() const { return data->recordset()->AbsolutePosition(); }
    void goTo(int p) { data->recordset()->setAbsolutePosition(p); }

    platform::Form form;
    platform::Data* data = nullptr;
    navigator::Navrel* nav = nullptr;
    std::vector<platform::TextBox*> boxes;
};

bench::KeptBySize<Setup> setup;

// A sample of moves forward starts at the first record and stays inside the set.
int forwardBatch(int rows) { return std::min(rows - 3, 2000); }

bench::Side nextSide(const char* name, int rows, std::function<void(Setup&)> step) {
    return {.name = name,
            .work = [rows, step] {
                Setup& s = setup(rows);
                step(s);
                benchmark::DoNotOptimize(s.boxes[1]->Text().size());
            },
            .prepare = [rows] { setup(rows).goTo(0); },
            .maxBatch = forwardBatch(rows)};
}

void registerNext(int rows) {
    const std::string name = "next" + bench::argSuffix(rows);
    bench::compare(name,
                   {nextSide("navrel", rows, [](Setup& s) { s.click(2); }),
                    nextSide("data_arrow", rows, [](Setup& s) { s.arrow(platform::Data::Next); }),
                    // The same next through the real mouse: the button's press and release, and their redraws.
                    nextSide("navrel_by_mouse", rows,
                             [](Setup& s) {
                                 button::axButton* b = s.nav->sdButton1(2);
                                 QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, b->rect().center());
                             })},
                   {.unit = "CPU ms per move"}, {{"navrel", "data_arrow"}, {"navrel_by_mouse", "data_arrow"}});
}

// First, then last: two moves across the whole set a run.
void registerFirstLast(int rows) {
    const auto side = [rows](const char* name, std::function<void(Setup&)> both) {
        return bench::Side{.name = name, .work = [rows, both] {
                               Setup& s = setup(rows);
                               both(s);
                               benchmark::DoNotOptimize(s.boxes[1]->Text().size());
                           }};
    };
    bench::compare("first_then_last" + bench::argSuffix(rows),
                   {side("navrel",
                         [](Setup& s) {
                             s.click(0);
                             s.click(3);
                         }),
                    side("data_arrow",
                         [](Setup& s) {
                             s.arrow(platform::Data::First);
                             s.arrow(platform::Data::Last);
                         })},
                   {.unit = "CPU ms per first and last"});
}

// Modifica, a changed surname, Salva, beside the data control saving the same change (the edit
// begun and the bound boxes saved): one record written in its own transaction.
void registerModifySave(int rows) {
    static int n = 0;
    const auto surname = [] { return (n++ & 1) ? QStringLiteral("Rossi") : QStringLiteral("Bianchi"); };
    const auto middle = [rows] { setup(rows).goTo(rows / 2); };
    bench::compare("modify_then_save" + bench::argSuffix(rows),
                   {{.name = "navrel",
                     .work =
                         [rows, surname] {
                             Setup& s = setup(rows);
                             s.click(8);
                             s.boxes[1]->setText(surname());
                             s.click(9);
                         },
                     .prepare = middle},
                    {.name = "data_arrow",
                     .work =
                         [rows, surname] {
                             Setup& s = setup(rows);
                             s.data->recordset()->Edit();
                             s.boxes[1]->setText(surname());
                             s.data->SaveBoundRecord();
                         },
                     .prepare = middle}},
                   {.unit = "CPU ms per saved change"});
}

// What the runs must have left: the status line of the last next, and no edit pending.
void check(int rows) {
    Setup& s = setup(rows);
    s.goTo(0);
    s.click(2);
    if (s.nav->Label1()->Caption() != QStringLiteral("Voce n° %1").arg(s.position() + 1))
        std::fprintf(stderr, "wrong status after next: %s\n", qPrintable(s.nav->Label1()->Caption()));
    if (s.data->recordset()->EditMode() != 0) std::fprintf(stderr, "an edit was left pending\n");
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::init(&argc, argv);
    platform::registerWidgetClasses();
    platform::registerDataClasses();
    navigator::registerNavigatorClasses();
    // Beeps at the ends of the set and message boxes would reach the desktop otherwise.
    platform::testing::BeepGuard beeps;
    platform::testing::MessageBoxGuard boxes;
    ensureTable(kSmall);
    ensureTable(kBig);

    for (int rows : {kSmall, kBig}) {
        registerNext(rows);
        registerFirstLast(rows);
        registerModifySave(rows);
    }
    bench::goal("navigator_avanti", "next" + bench::argSuffix(kBig), "navrel", "data_arrow", 1.1);
    bench::runAll([] {
        if (!bench::summaryOnly())
            for (int rows : {kSmall, kBig}) check(rows);
    });
    setup.clear();
    benchmark::Shutdown();
    return 0;
}
