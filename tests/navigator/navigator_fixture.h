#pragma once
// A navigator on an offscreen form over the rows the test makes, beside the data control it
// drives and three text boxes bound to it; real clicks on the toolbar's buttons; and one log of
// what the user and the host see, in order: the navigator's events, the status texts as they
// are announced, beeps and message boxes. The tests of the fixture run over both engines: a
// SQLite file and the test server (common/engine_store.h).
#include "navrel_events.h"
#include "navigator/navrel.h"

#include "common/engine_store.h"
#include "common/sqlite_file.h"
#include "common/typing.h"

#include "button/ax_button.h"
#include "platform/data/data_control.h"
#include "platform/host/form.h"
#include "platform/host/test_services.h"
#include "platform/widgets/label.h"
#include "platform/widgets/text_box.h"
#include "platform/widgets/widgets.h"
#include "support/registration.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) {
    *os << "{\n";
    for (const QString& s : l) *os << "    " << s.toStdString() << "\n";
    *os << "}";
}

namespace navtest {

using navigator::Navrel;

inline void registerAll() {
    static bool done = false;
    if (done) return;
    done = true;
    platform::registerWidgetClasses();
    platform::registerDataClasses();
    support::registerSupportClasses();
    navigator::registerNavigatorClasses();
}

using tavtest::execSql;
using tavtest::queryText;

using tavtest::Engine;

// Five contacts with a required surname and a unique e-mail; an empty table; a table of one.
inline constexpr const char* kSchema = R"sql(
CREATE TABLE "Contatti" ("ID" INTEGER PRIMARY KEY, "Nome" TEXT, "Cognome" TEXT NOT NULL, "Email" TEXT UNIQUE);
INSERT INTO "Contatti" VALUES
  (1, 'Mario', 'Rossi', 'mario@ex.it'),
  (2, 'Anna', 'Bianchi', 'anna@ex.it'),
  (3, 'Luca', 'Verdi', 'luca@ex.it'),
  (4, 'Sara', 'Neri', NULL),
  (5, 'Paolo', 'Gialli', 'paolo@ex.it');
CREATE TABLE "Vuota" ("ID" INTEGER PRIMARY KEY, "Nome" TEXT, "Cognome" TEXT, "Email" TEXT);
CREATE TABLE "Sola" ("ID" INTEGER PRIMARY KEY, "Nome" TEXT, "Cognome" TEXT, "Email" TEXT);
INSERT INTO "Sola" VALUES (1, 'Unica', 'Voce', NULL);
)sql";

class NavigatorFixture : public tavtest::EngineFixture {
public:
    NavigatorFixture() : EngineFixture(QStringLiteral("contatti.sqlite"), kSchema) {}
    void SetUp() override {
        registerAll();
        ASSERT_NO_FATAL_FAILURE(EngineFixture::SetUp());
        if (IsSkipped()) return;
        newForm();
    }
    void TearDown() override { form.reset(); }

    // A new, empty form over the same file.
    void newForm() {
        form.reset();
        data = nullptr;
        nav = nullptr;
        form = std::make_unique<platform::Form>();
        form->setName(QStringLiteral("frmTest"));
        form->setDirectory(dir.path());
        form->resize(560, 320);
    }

    // The usual form: Data1 over `source`, three bound boxes, Navrel1 naming Data1.
    void build(const QString& source = QStringLiteral("Contatti"), const QString& nomeDB = QStringLiteral("Data1")) {
        data = form->add<platform::Data>(QStringLiteral("Data1"));
        data->move(120, 1500, 3000, 345);
        store.point(data);
        data->setRecordSource(source);
        nome = bind("txtNome", "Nome", 120);
        cognome = bind("txtCognome", "Cognome", 540);
        email = bind("txtEmail", "Email", 960);
        nav = placeNavrel(nomeDB);
    }
    Navrel* placeNavrel(const QString& nomeDB, const QString& name = QStringLiteral("Navrel1")) {
        auto* n = form->add<Navrel>(name);
        n->restore(nullptr);
        n->setNomeDB(nomeDB);
        n->move(60, 2100, Navrel::WidthTwips, Navrel::HeightTwips);
        // Placed on a shown form it was shown at once; shown again, it attaches by the name.
        if (n->isVisible()) {
            n->hide();
            n->show();
        }
        return n;
    }
    platform::TextBox* bind(const char* name, const char* field, int top) {
        auto* t = form->add<platform::TextBox>(QString::fromLatin1(name));
        t->move(120, top, 3000, 345);
        t->setDataSource(QStringLiteral("Data1"));
        t->setDataField(QString::fromLatin1(field));
        return t;
    }
    void show() {
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    // What the user does.
    void click(int index) {
        button::axButton* b = nav->sdButton1(index);
        QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, b->rect().center());
    }
    static void type(platform::TextBox* t, const QString& text) { tavtest::typeOver(t->lineEdit(), text); }

    // What the user sees.
    QString status() const { return nav->Label1()->Caption(); }
    // "1" for each enabled toolbar button, by index 0 to 10.
    QString enabled() const {
        QString s;
        for (int i = 0; i < Navrel::ButtonCount; ++i) s += nav->sdButton1(i)->Enabled() ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    }
    int position() const { return data->recordset()->AbsolutePosition() + 1; }
    int editMode() const { return data->recordset()->EditMode(); }

    std::unique_ptr<platform::Form> form;
    platform::Data* data = nullptr;
    platform::TextBox *nome = nullptr, *cognome = nullptr, *email = nullptr;
    Navrel* nav = nullptr;
    platform::testing::MessageBoxGuard box;
    platform::testing::BeepGuard beeps;
};

// The navigator's tests over both engines; NavigatorFileTest, those that only a file can tell
// (another program holding it, its folder, its name); NavigatorServerTest, those that only a
// server can (another session, the server gone, its roles).
class NavigatorTest : public tavtest::OnEngines<NavigatorFixture> {};
class NavigatorFileTest : public NavigatorTest {};
class NavigatorServerTest : public NavigatorTest {};

// Everything the user and the host see, in the order it happens: events ("BeforeMoveNext",
// "AfterButton(2)"), changes of the status text ("status: Voce n° 3"), beeps ("beep") and
// message boxes ("box: Attenzione...!!"). Beeps and boxes, which raise nothing, are placed
// before the next entry.
class SequenceLog {
public:
    SequenceLog(Navrel* nav, platform::testing::MessageBoxGuard& box, platform::testing::BeepGuard& beeps)
        : box_(box), beeps_(beeps) {
        for (const auto& [name, signal] : navtest::navrelEvents())
            QObject::connect(nav, signal, &context_, [this, name = QString::fromLatin1(name)] { add(name); });
        QObject::connect(nav, &Navrel::AfterButton, &context_, [this](qint16& i) { add(QStringLiteral("AfterButton(%1)").arg(i)); });
        QObject::connect(nav, &Navrel::statusChanged, &context_, [this](const QString& t) { add(QStringLiteral("status: ") + t); });
        skip();
    }
    // Forgets what happened so far.
    void skip() {
        entries_.clear();
        beepsSeen_ = beeps_->count;
        boxesSeen_ = int(box_->shown.size());
    }
    QStringList take() {
        flush();
        QStringList out = entries_;
        entries_.clear();
        return out;
    }
    void add(const QString& s) {
        flush();
        entries_ << s;
    }

private:
    void flush() {
        for (; beepsSeen_ < beeps_->count; ++beepsSeen_) entries_ << QStringLiteral("beep");
        for (; boxesSeen_ < box_->shown.size(); ++boxesSeen_) entries_ << QStringLiteral("box: ") + box_->shown[boxesSeen_].title;
    }
    platform::testing::MessageBoxGuard& box_;
    platform::testing::BeepGuard& beeps_;
    QObject context_;   // ends the connections with the log
    QStringList entries_;
    int beepsSeen_ = 0;
    int boxesSeen_ = 0;
};

}  // namespace navtest
