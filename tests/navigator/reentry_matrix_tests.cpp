// A handler of the host may destroy anything at any event: the navigator, the data control, a
// bound box or the whole form, or close the form. Each gesture of the user below (the toolbar's
// buttons and keys, the data control's arrows, the grid, the panels, typing, closing) is run
// once to find every point at which a handler can run: each raise of each event the host can
// hook, counted. It is then run again for every point and every destructive action, on a form of
// its own, with a handler that does that action at that point; input goes through the window,
// so that Qt's own work after each event runs too. The sanitizer build turns any use of what was
// destroyed into a failure; besides, nothing may be reported by what is gone, no other record
// may be written, and the data control still shows records afterwards.
//
// TAVRION_REENTRY_ISOLATE=1 runs each cell in a program of its own, so that one fault does not
// hide the ones after it (to count them); TAVRION_REENTRY_LIST=1 prints each gesture's points.
#include "navigator/navrel.h"
#include "navrel_events.h"

#include "common/sqlite_file.h"

#include "button/ax_button.h"
#include "platform/data/data_control.h"
#include "platform/data/data_grid.h"
#include "platform/data/recordset.h"
#include "platform/host/error.h"
#include "platform/host/form.h"
#include "platform/host/test_services.h"
#include "platform/widgets/drop_down_list.h"
#include "platform/widgets/check_box.h"
#include "platform/widgets/list_box.h"
#include "platform/widgets/text_box.h"
#include "platform/widgets/widgets.h"
#include "support/registration.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QMap>
#include <QPointer>
#include <QProcess>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <map>
#include <memory>

namespace {

using navigator::Navrel;
using namespace platform;

constexpr const char* kSchema = R"sql(
CREATE TABLE Contatti (ID INTEGER PRIMARY KEY, Nome TEXT, Cognome TEXT NOT NULL, Email TEXT UNIQUE);
INSERT INTO Contatti VALUES
  (1, 'Mario', 'Rossi', 'mario@ex.it'),
  (2, 'Anna', 'Bianchi', 'anna@ex.it'),
  (3, 'Luca', 'Verdi', 'luca@ex.it'),
  (4, 'Sara', 'Neri', NULL),
  (5, 'Paolo', 'Gialli', 'paolo@ex.it');
)sql";
// The records that no gesture below may write: all of them but the first, which is the one
// typed into (and the one deleted).
constexpr const char* kOthers = "SELECT group_concat(ID || Nome || Cognome || ifnull(Email, '-'), ';') FROM "
                                "(SELECT * FROM Contatti WHERE ID BETWEEN 2 AND 5 ORDER BY ID)";
constexpr const char* kOthersAsMade = "2AnnaBianchianna@ex.it;3LucaVerdiluca@ex.it;4SaraNeri-;5PaoloGiallipaolo@ex.it";

void registerAll() {
    static bool done = false;
    if (done) return;
    done = true;
    registerWidgetClasses();
    registerDataClasses();
    support::registerSupportClasses();
    navigator::registerNavigatorClasses();
}

// Boxes are answered Yes (or OK); the modal box is a point where anything may happen.
class Boxes final : public MessageBoxService {
public:
    std::function<void()> during;
    QStringList shown;   // titles
    int showBox(const BoxText&, int, const QString& title, const QString&, QWidget*) override {
        shown << title;
        if (during) during();
        return vbYes;
    }
    int show(const QString& prompt, int flags, const QString& title, QWidget* parent) override {
        return showBox({prompt}, flags, title, QString(), parent);
    }
};

enum Action { DeleteNavigator, DeleteData, DeleteBox, DeleteForm, CloseForm };
constexpr const char* kActionNames[] = {"DeleteNavigator", "DeleteData", "DeleteBox", "DeleteForm", "CloseForm"};

// The n-th raise (from 1) of an event during a gesture.
struct Point {
    QString event;
    int n;
    QString text() const { return QStringLiteral("%1 #%2").arg(event).arg(n); }
};

// The form: Data1 over Contatti, three boxes and a grid bound to it, and Navrel1 naming Data1.
struct Scene {
    QTemporaryDir dir;
    QString path;
    platform::testing::BeepGuard beeps;
    Boxes* boxes = nullptr;
    std::unique_ptr<MessageBoxService> previousBoxes;
    std::unique_ptr<Form> form;
    QPointer<Data> data;
    QPointer<TextBox> nome, cognome, email;
    QPointer<DataGrid> grid;
    QPointer<Navrel> nav;
    std::unique_ptr<QWidget> elsewhere;
    std::unique_ptr<QObject> hooks;   // ends the hooks' connections with the scene
    // Called at every raise of an event once the gesture's preparation is done.
    std::function<void(const QString&)> onEvent;
    bool filler = false;   // a BeforeUpdate handler gives a new record its required surname

    explicit Scene(const QString& made) {
        registerAll();
        path = dir.filePath(QStringLiteral("contatti.sqlite"));
        QFile::copy(made, path);
        auto b = std::make_unique<Boxes>();
        boxes = b.get();
        previousBoxes = Services::setMessageBox(std::move(b));
        form = std::make_unique<Form>();
        form->setName(QStringLiteral("frmMatrix"));
        form->setDirectory(dir.path());
        form->resize(760, 420);
        data = form->add<Data>(QStringLiteral("Data1"));
        data->move(120, 1500, 3000, 345);
        data->setDatabaseName(QStringLiteral("contatti.sqlite"));
        data->setRecordSource(QStringLiteral("Contatti"));
        nome = bind("txtNome", "Nome", 120);
        cognome = bind("txtCognome", "Cognome", 540);
        email = bind("txtEmail", "Email", 960);
        grid = form->add<DataGrid>(QStringLiteral("grdContatti"));
        grid->setDataSource(QStringLiteral("Data1"));
        grid->move(3300, 120, 7500, 1800);
        nav = form->add<Navrel>(QStringLiteral("Navrel1"));
        nav->restore(nullptr);
        nav->setNomeDB(QStringLiteral("Data1"));
        nav->move(60, 2100, Navrel::WidthTwips, Navrel::HeightTwips);
        QObject::connect(nav, &Navrel::BeforeUpdate, form.get(), [this] {
            if (filler && cognome && cognome->Text().isEmpty()) cognome->setText(QStringLiteral("Nuovi"));
        });
        form->show();
        form->activateWindow();
        ready = QTest::qWaitForWindowActive(form.get());
    }
    ~Scene() {
        hooks.reset();
        form.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Services::setMessageBox(std::move(previousBoxes));
    }
    bool ready = false;

    TextBox* bind(const char* name, const char* field, int top) {
        auto* t = form->add<TextBox>(QString::fromLatin1(name));
        t->move(120, top, 3000, 345);
        t->setDataSource(QStringLiteral("Data1"));
        t->setDataField(QString::fromLatin1(field));
        return t;
    }

    // Every event a handler of the host can hook, from here on.
    void hook() {
        hooks = std::make_unique<QObject>();
        QObject* h = hooks.get();
        auto raise = [this](const char* name) {
            return [this, e = QString::fromLatin1(name)] {
                if (onEvent) onEvent(e);
            };
        };
        for (const auto& [name, signal] : navtest::navrelEvents()) QObject::connect(nav, signal, h, raise(name));
        QObject::connect(nav, &Navrel::AfterButton, h, [f = raise("AfterButton")](qint16&) { f(); });
        QObject::connect(nav, &Navrel::statusChanged, h, [f = raise("statusChanged")](const QString&) { f(); });
        QObject::connect(data, &Data::Reposition, h, raise("Reposition"));
        QObject::connect(cognome, &TextBox::Change, h, raise("Change"));
        QObject::connect(cognome, &Control::boundValueEdited, h, raise("edited"));
        QObject::connect(grid, &Control::boundValueEdited, h, raise("grid edited"));
        QObject::connect(form.get(), &Form::Unload, h, raise("Unload"));
        boxes->during = [this, f = raise("box")] { f(); };
    }

    // --- what the user does, through the window ---
    QWindow* window() const { return form ? form->windowHandle() : nullptr; }
    void click(QWidget* w, QPoint p) {
        if (!w) return;
        const QPoint at = w->mapTo(form.get(), p);
        if (QWindow* win = window()) QTest::mousePress(win, Qt::LeftButton, {}, at);
        if (QWindow* win = window(); win && win->isVisible()) {
            QTest::mouseRelease(win, Qt::LeftButton, {}, at);
            return;
        }
        // The form went away under the press: the button comes up over another window.
        elsewhere = std::make_unique<QWidget>();
        elsewhere->resize(200, 100);
        elsewhere->show();
        if (QTest::qWaitForWindowExposed(elsewhere.get()))
            QTest::mouseRelease(elsewhere->windowHandle(), Qt::LeftButton, {}, QPoint(5, 5));
    }
    void click(QWidget* w) {
        if (w) click(w, w->rect().center());
    }
    void key(QWidget* focus, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        if (!focus) return;
        focus->setFocus();
        if (QWindow* win = window()) QTest::keyPress(win, k, m);
        if (QWindow* win = window(); win && win->isVisible()) QTest::keyRelease(win, k, m);
    }
    void typeInto(TextBox* t, const QString& text) {
        if (!t) return;
        t->lineEdit()->setFocus();
        t->lineEdit()->selectAll();
        QTest::keyClick(t->lineEdit(), Qt::Key_Delete);
        QTest::keyClicks(t->lineEdit(), text);
    }
    button::axButton* toolbar(int i) const { return nav ? nav->sdButton1(i) : nullptr; }
    template <class T = Control>
    T* own(const char* name) const {
        return nav ? qobject_cast<T*>(nav->ownControls().find(QString::fromLatin1(name))) : nullptr;
    }
    void pick(DropDownList* list, const char* entry) {
        if (list) list->combo()->setCurrentIndex(list->combo()->findText(QString::fromUtf8(entry)));
    }
    QPoint gridCell(int record, int column) const {
        QTableView* v = grid->splitView(0);
        const QRect r = v->visualRect(grid->model()->index(int(record - grid->topRecord()), column));
        return v->viewport()->mapTo(grid, r.center());
    }
};

// --- the gestures ------------------------------------------------------------------------------

enum Expect { Plain, Adds, Deletes };

struct Gesture {
    const char* name;
    std::function<void(Scene&)> prepare;
    std::function<void(Scene&)> run;
    const char* proof;   // an event that the gesture raises when it does what it is meant to
    Expect expect = Plain;
};

void typed(Scene& s) { s.typeInto(s.cognome, QStringLiteral("Rossetti")); }
void editing(Scene& s) {
    s.click(s.toolbar(8));
    typed(s);
}
void filling(Scene& s) {
    s.filler = true;
    typed(s);
}
void searchPanel(Scene& s, const char* function) {
    s.click(s.toolbar(4));
    s.pick(s.nav->ComboBox1(), function);
    s.pick(s.own<DropDownList>("ComboBox2"), "Cognome");
}
void searched(Scene& s) {
    searchPanel(s, "Cerca");
    if (auto* t = s.own<TextBox>("Text1")) QTest::keyClicks(t->lineEdit(), QStringLiteral("i"));
}
// The surname's cell of the first row, open for typing.
void openCell(Scene& s) {
    s.click(s.grid, s.gridCell(0, 2));
    QTest::keyClick(s.grid->splitView(0), Qt::Key_F2);
}
std::function<void(Scene&)> button(int i) {
    return [i](Scene& s) { s.click(s.toolbar(i)); };
}
// A key of the toolbar with the focus in the box typed into.
std::function<void(Scene&)> toolbarKey(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    return [k, m](Scene& s) {
        if (s.cognome) s.key(s.cognome->lineEdit(), k, m);
    };
}
std::function<void(Scene&)> arrow(Data::Arrow a) {
    return [a](Scene& s) {
        if (s.data) s.click(s.data->arrow(a));
    };
}

const Gesture kGestures[] = {
    {"Primo", typed, button(0), "AfterMoveFirst"},
    {"Indietro", typed, button(1), "AfterMovePrevious"},
    {"Avanti", typed, button(2), "AfterMoveNext"},
    {"Ultimo", typed, button(3), "AfterMoveLast"},
    {"Cerca", typed, button(4), "AfterButton"},
    {"Aggiungi", filling, button(6), "AfterAdd", Adds},
    {"Aggiungi refused", typed, button(6), "box"},
    {"Elimina", typed, button(7), "AfterDelete", Deletes},
    {"Modifica", typed, button(8), "AfterEdit"},
    {"Salva", editing, button(9), "AfterUpdate"},
    {"Annulla", editing, button(10), "AfterButton"},
    {"Ctrl+Home", typed, toolbarKey(Qt::Key_Home, Qt::ControlModifier), "AfterMoveFirst"},
    {"PageUp", typed, toolbarKey(Qt::Key_PageUp), "AfterMovePrevious"},
    {"PageDown", typed, toolbarKey(Qt::Key_PageDown), "AfterMoveNext"},
    {"Ctrl+End", typed, toolbarKey(Qt::Key_End, Qt::ControlModifier), "AfterMoveLast"},
    {"Ctrl+N", filling, toolbarKey(Qt::Key_N, Qt::ControlModifier), "AfterAdd", Adds},
    {"Ctrl+F", typed, toolbarKey(Qt::Key_F, Qt::ControlModifier), "AfterButton"},
    {"Ctrl+Shift+Del", typed, toolbarKey(Qt::Key_Delete, Qt::ControlModifier | Qt::ShiftModifier), "AfterDelete", Deletes},
    {"F2", typed, toolbarKey(Qt::Key_F2), "AfterEdit"},
    {"Ctrl+S", editing, toolbarKey(Qt::Key_S, Qt::ControlModifier), "AfterUpdate"},
    {"Esc", editing, toolbarKey(Qt::Key_Escape), "AfterButton"},
    {"data control First", typed, arrow(Data::First), "Reposition"},
    {"data control Previous", typed, arrow(Data::Previous), "Reposition"},
    {"data control Next", typed, arrow(Data::Next), "Reposition"},
    {"data control Last", typed, arrow(Data::Last), "Reposition"},
    {"data control key Right", typed, [](Scene& s) { s.key(s.data, Qt::Key_Right); }, "Reposition"},
    {"grid row clicked", typed, [](Scene& s) { if (s.grid) s.click(s.grid, s.gridCell(2, 1)); }, "Reposition"},
    {"grid key Down", typed,
     [](Scene& s) { if (s.grid) s.key(s.grid->splitView(0), Qt::Key_Down); }, "Reposition"},
    {"typing into a grid cell", openCell, [](Scene& s) { s.key(QApplication::focusWidget(), Qt::Key_X); }, "grid edited"},
    {"grid cell typed, then Down",
     [](Scene& s) {
         openCell(s);
         if (auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
             e->selectAll();
             QTest::keyClicks(e, QStringLiteral("Rossetti"));
         }
     },
     [](Scene& s) {
         if (s.grid) s.key(QApplication::focusWidget(), Qt::Key_Down);
     },
     "Reposition"},
    {"search typed", [](Scene& s) { searchPanel(s, "Cerca"); },
     [](Scene& s) {
         if (auto* t = s.own<TextBox>("Text1")) s.key(t->lineEdit(), Qt::Key_R);
     },
     "Reposition"},
    {"search result clicked", searched,
     [](Scene& s) {
         auto* l = s.own<ListBox>("List1");
         if (!l) return;
         QListView* v = l->list();
         s.click(v->viewport(), v->visualRect(v->model()->index(1, 0)).center());
     },
     "Reposition"},
    {"sort descending", [](Scene& s) { searchPanel(s, "Ordina"); },
     [](Scene& s) {
         if (auto* o = s.own<OptionButton>("Option2")) s.click(o->radioButton(), QPoint(6, o->radioButton()->height() / 2));
     },
     "Reposition"},
    {"panel closed restoring the records", searched, [](Scene& s) { s.click(s.own("sdButton2")); }, "Reposition"},
    {"typing into a bound box", nullptr, [](Scene& s) { if (s.cognome) s.key(s.cognome->lineEdit(), Qt::Key_X); }, "Change"},
    {"form closed after typing", typed, [](Scene& s) { if (s.form) s.form->close(); }, "Unload"},
    {"form closed after a refused typing", [](Scene& s) { s.typeInto(s.cognome, QString()); },
     [](Scene& s) { if (s.form) s.form->close(); }, "box"},
    {"Refresh by code after typing", typed,
     [](Scene& s) {
         try {
             if (s.data) s.data->Refresh();
         } catch (const platform::Error&) {
         }
     },
     "Reposition"},
    {"MoveNext by code after typing", typed,
     [](Scene& s) {
         try {
             if (s.data) s.data->recordsetObject()->MoveNext();
         } catch (const platform::Error&) {
         }
     },
     "Reposition"},
};

// --- the matrix ----------------------------------------------------------------------------------

QString madeFile() {
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("made.sqlite"));
        tavtest::execSql(p, kSchema);
        return p;
    }();
    return path;
}

// Every point of the gesture at which a handler can run, in order.
std::vector<Point> pointsOf(const Gesture& g) {
    static std::map<const Gesture*, std::vector<Point>> known;
    if (auto it = known.find(&g); it != known.end()) return it->second;
    std::vector<Point> points;
    {
        Scene s(madeFile());
        EXPECT_TRUE(s.ready);
        if (g.prepare) g.prepare(s);
        QMap<QString, int> seen;
        s.hook();
        s.onEvent = [&](const QString& e) { points.push_back({e, ++seen[e]}); };
        g.run(s);
        QApplication::processEvents();
        EXPECT_TRUE(seen.contains(QString::fromLatin1(g.proof))) << g.name << " did not do what it is meant to";
        s.onEvent = nullptr;
    }
    return known[&g] = points;
}

void destroy(Scene& s, Action a) {
    switch (a) {
    case DeleteNavigator: delete s.nav.data(); break;
    case DeleteData: delete s.data.data(); break;
    case DeleteBox: delete s.cognome.data(); break;
    case DeleteForm: s.form.reset(); break;
    case CloseForm: if (s.form) s.form->close(); break;
    }
}

void runCell(const Gesture& g, const Point& at, Action a) {
    Scene s(madeFile());
    ASSERT_TRUE(s.ready);
    if (g.prepare) g.prepare(s);
    QMap<QString, int> seen;
    bool done = false;
    qsizetype boxesBefore = 0;
    s.hook();
    s.onEvent = [&](const QString& e) {
        if (done || e != at.event || ++seen[e] != at.n) return;
        done = true;
        boxesBefore = s.boxes->shown.size();
        destroy(s, a);
    };
    g.run(s);
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(done) << "the point was not reached again";
    s.onEvent = nullptr;
    const QStringList after = s.boxes->shown.mid(boxesBefore);

    switch (a) {
    case DeleteNavigator: EXPECT_TRUE(s.nav.isNull()); break;
    case DeleteData: EXPECT_TRUE(s.data.isNull()); break;
    case DeleteBox: EXPECT_TRUE(s.cognome.isNull()); break;
    case DeleteForm: EXPECT_FALSE(s.form); break;
    case CloseForm:
        // Closed, or the user was told why it stays open.
        EXPECT_TRUE(!s.form || !s.form->isVisible() || !after.isEmpty());
        break;
    }
    // Nothing reports for what is gone, and one refusal is told once.
    if (a == DeleteForm) {
        EXPECT_TRUE(after.isEmpty()) << after.join(u',').toStdString();
    }
    if (a == DeleteNavigator) {
        for (const QString& t : after)
            EXPECT_TRUE(t != "Fonte DB non connessa..." && t != "Errore indici correlati" && t != "Attenzione...!!") << t.toStdString();
    }
    EXPECT_LE(after.size(), 1) << after.join(u',').toStdString();
    // No other record written.
    EXPECT_EQ(tavtest::queryText(s.path, kOthers), QString::fromLatin1(kOthersAsMade));
    if (g.expect != Adds) {
        EXPECT_EQ(tavtest::queryText(s.path, "SELECT count(*) FROM Contatti WHERE ID > 5"), "0");
    }
    if (g.expect != Deletes) {
        EXPECT_EQ(tavtest::queryText(s.path, "SELECT count(*) FROM Contatti WHERE ID = 1"), "1");
    }
    // The data control still opens and shows its records.
    if (s.data && s.form) {
        bool opened = false;
        try {
            s.data->Refresh();
            opened = true;
        } catch (const platform::Error&) {
            // a pending record the data refuse (the surname left empty) stays pending
        }
        if (opened && s.cognome) {
            EXPECT_EQ(s.cognome->Text(), tavtest::queryText(s.path, "SELECT Cognome FROM Contatti ORDER BY ID LIMIT 1"));
        }
    }
}

class Reentry : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(Reentry, AHandlerDestroysAtEveryPoint) {
    const Gesture& g = kGestures[std::get<0>(GetParam())];
    const Action a = Action(std::get<1>(GetParam()));
    const std::vector<Point> points = pointsOf(g);
    ASSERT_FALSE(points.empty());
    if (qEnvironmentVariableIsSet("TAVRION_REENTRY_LIST")) {
        QStringList l;
        for (const Point& p : points) l << p.text();
        fprintf(stderr, "POINTS %s %d: %s\n", g.name, int(points.size()), qPrintable(l.join(", ")));
    }
    // One cell of a program started by the loop below.
    if (const QByteArray only = qgetenv("TAVRION_REENTRY_CELL"); !only.isEmpty()) {
        const size_t k = size_t(only.toInt());
        ASSERT_LT(k, points.size());
        SCOPED_TRACE(points[k].text().toStdString());
        runCell(g, points[k], a);
        return;
    }
    const bool isolate = qEnvironmentVariableIntValue("TAVRION_REENTRY_ISOLATE") != 0;
    const ::testing::TestInfo* self = ::testing::UnitTest::GetInstance()->current_test_info();
    for (size_t k = 0; k < points.size(); ++k) {
        SCOPED_TRACE(points[k].text().toStdString());
        if (!isolate) {
            runCell(g, points[k], a);
            continue;
        }
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* v : {"TAVRION_REENTRY_ISOLATE", "GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX"}) env.remove(QLatin1String(v));
        env.insert(QStringLiteral("TAVRION_REENTRY_CELL"), QString::number(k));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=%1.%2").arg(QLatin1String(self->test_suite_name()), QLatin1String(self->name()))});
        child.waitForFinished(120000);
        EXPECT_TRUE(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0)
            << "CELL FAILED: " << g.name << ", " << kActionNames[a] << " at " << points[k].text().toStdString();
    }
}

std::string cellName(const ::testing::TestParamInfo<Reentry::ParamType>& info) {
    std::string name;
    for (const char* p = kGestures[std::get<0>(info.param)].name; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
    return name + "_" + kActionNames[std::get<1>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(EveryGesture, Reentry,
                         ::testing::Combine(::testing::Range(0, int(std::size(kGestures))), ::testing::Range(0, 5)), cellName);

}  // namespace
