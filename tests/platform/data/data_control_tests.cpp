// The data control on a form: opening on load, bound controls, its arrows, Refresh, assigned
// record sets and SaveBoundRecord, over a file and over the test server.
#include "data_fixture.h"
#include "translation_scope.h"

#include "platform/data/data_control.h"
#include "platform/host/class_registry.h"
#include "platform/host/dispatch.h"
#include "platform/host/form.h"
#include "platform/host/test_services.h"

#include <QAbstractButton>
#include <QApplication>
#include <QScopeGuard>
#include <QTest>

using namespace platform;
using datatest::BoundBox;

namespace {

class DataControlFixture : public datatest::EngineDataFixture {
protected:
    void SetUp() override {
        EngineDataFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        form = std::make_unique<Form>();
        form->setDirectory(dir.path());
        data = form->add<Data>(QStringLiteral("Data1"));
        store.point(data);   // a file relative to the form's directory, or the server
        data->setRecordSource(QStringLiteral("Contatti"));
        nome = bind(QStringLiteral("txtNome"), QStringLiteral("Nome"));
        cognome = bind(QStringLiteral("txtCognome"), QStringLiteral("Cognome"));
        other = form->add<BoundBox>(QStringLiteral("txtAltro"));
        other->setDataSource(QStringLiteral("Data2"));
        other->setDataField(QStringLiteral("Nome"));
    }
    BoundBox* bind(const QString& name, const QString& field) {
        auto* b = form->add<BoundBox>(name);
        b->setDataSource(QStringLiteral("DATA1"));   // the data control's name regardless of case
        b->setDataField(field);
        return b;
    }
    void click(Data::Arrow a) { data->arrow(a)->click(); }

    // Made anew for each test. The raw pointers below refer to controls added to this form and are
    // useful only while it lives.
    std::unique_ptr<Form> form;
    Data* data = nullptr;
    BoundBox *nome = nullptr, *cognome = nullptr, *other = nullptr;
};

class DataControlTest : public tavtest::OnEngines<DataControlFixture> {};
// What only a file can tell (missing, held by another program), and only a server (down).
class DataControlFileTest : public DataControlTest {};
class DataControlServerTest : public DataControlTest {};

TEST_P(DataControlTest, OpensOnLoadAndShowsTheFirstRecord) {
    EXPECT_EQ(data->recordset(), nullptr);
    EXPECT_EQ(getProperty(data, "Recordset").value<QObject*>(), nullptr);
    try {
        getProperty(getProperty(data, "Recordset").value<QObject*>(), "RecordCount");
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), ErrObjectNotSet);
    }
    data->formLoaded();
    ASSERT_NE(data->recordset(), nullptr);
    EXPECT_EQ(data->boundControls(), (QList<Control*>{nome, cognome}));
    EXPECT_EQ(nome->text, QStringLiteral("Mario"));
    EXPECT_EQ(cognome->text, QStringLiteral("Rossi"));
    EXPECT_EQ(other->shows, 0);
    data->recordset()->setAbsolutePosition(3);
    EXPECT_TRUE(nome->shownNull);   // NULL shows as an invalid value
    EXPECT_EQ(cognome->text, QStringLiteral("Bianchi"));
}

TEST_P(DataControlTest, FailedOpenOnLoadTellsTheUser) {
    platform::testing::MessageBoxGuard box;
    QList<int> errors;
    QObject::connect(data, &Data::Error, [&](int number, int&) { errors << number; });
    data->setRecordSource(QStringLiteral("Nessuna"));
    data->formLoaded();
    EXPECT_EQ(data->recordset(), nullptr);
    EXPECT_EQ(errors, QList<int>{ErrNoSuchTable});
    ASSERT_EQ(box->shown.size(), 1u);
    EXPECT_TRUE(box->shown[0].prompt.contains(QLatin1String("Nessuna")));
}

TEST_P(DataControlFileTest, AMissingFileFailsTheRefresh) {
    data->setDatabaseName(QStringLiteral("manca.sqlite"));
    try {
        data->Refresh();
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), ErrFileNotFoundDb);
    }
}

// A server that cannot be reached: the refresh says so, naming the server and the database and
// never a password; the form opens with the data control closed, and the user is told.
TEST_P(DataControlServerTest, AServerThatCannotBeReachedIsNamed) {
    // A port nothing listens on, on this machine.
    data->setConnect(QStringLiteral("postgresql://tavrion:segreta@127.0.0.1:1/rubrica?connect_timeout=5"));
    try {
        data->Refresh();
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), ErrServerUnreachable);
        EXPECT_TRUE(e.description().startsWith(QStringLiteral("The server 127.0.0.1:1 of the database 'rubrica' cannot be reached: "))) << qPrintable(e.description());
        EXPECT_FALSE(e.description().contains(QLatin1String("segreta")));
    }
    platform::testing::MessageBoxGuard box;
    data->formLoaded();
    EXPECT_EQ(data->recordset(), nullptr);
    ASSERT_EQ(box->shown.size(), 1u);
    EXPECT_TRUE(box->shown[0].prompt.contains(QLatin1String("127.0.0.1:1"))) << qPrintable(box->shown[0].prompt);
}

TEST_P(DataControlTest, ArrowsSaveAChangedRecordBeforeMovingAndStopAtTheEnds) {
    data->formLoaded();
    nome->type(QStringLiteral("Mariolino"));
    click(Data::Next);
    EXPECT_EQ(stored("SELECT Nome FROM Contatti WHERE ID = 1"), QStringLiteral("Mariolino"));
    EXPECT_EQ(data->recordset()->AbsolutePosition(), 1);
    EXPECT_EQ(nome->text, QStringLiteral("Anna"));
    EXPECT_FALSE(nome->DataChanged());
    click(Data::Previous);
    EXPECT_EQ(nome->text, QStringLiteral("Mariolino"));
    click(Data::Previous);   // the first stays current
    EXPECT_EQ(data->recordset()->AbsolutePosition(), 0);
    click(Data::Last);
    click(Data::Next);
    EXPECT_EQ(data->recordset()->AbsolutePosition(), 5);
    EXPECT_EQ(cognome->text, QStringLiteral("Verdi"));
    click(Data::First);
    EXPECT_EQ(cognome->text, QStringLiteral("Rossi"));
}

// The bar is one tab stop and its keys run its arrows; the arrows themselves take no focus.
TEST_P(DataControlTest, KeyboardRunsTheArrowsFromOneTabStop) {
    platform::testing::MessageBoxGuard box;   // txtAltro names a data control the form lacks
    nome->setFocusPolicy(Qt::StrongFocus);
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    nome->setFocus();
    QTest::keyClick(nome, Qt::Key_Tab);
    ASSERT_TRUE(data->hasFocus());
    EXPECT_EQ(data->accessibleName(), QStringLiteral("Data1"));   // its caption
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        const char* shown;
    };
    const Step steps[] = {
        {Qt::Key_Right, Qt::NoModifier, "Anna"}, {Qt::Key_PageDown, Qt::NoModifier, "Luca"},
        {Qt::Key_End, Qt::NoModifier, "Carla"},  {Qt::Key_Right, Qt::NoModifier, "Carla"},   // stops at the last
        {Qt::Key_Left, Qt::NoModifier, "Élise"}, {Qt::Key_PageUp, Qt::NoModifier, ""},        // record 4 has no name
        {Qt::Key_Home, Qt::NoModifier, "Mario"}, {Qt::Key_Right, Qt::ControlModifier, "Mario"},
        {Qt::Key_End, Qt::KeypadModifier, "Carla"},
    };
    for (const Step& s : steps) {
        QTest::keyClick(data, s.key, s.mods);
        EXPECT_EQ(nome->text, QString::fromUtf8(s.shown)) << s.key;
    }
    data->arrow(Data::First)->click();
    EXPECT_TRUE(data->hasFocus());
    const char* names[] = {"First record", "Previous record", "Next record", "Last record"};
    for (int a = Data::First; a <= Data::Last; ++a) {
        EXPECT_EQ(data->arrow(Data::Arrow(a))->focusPolicy(), Qt::NoFocus);
        EXPECT_EQ(data->arrow(Data::Arrow(a))->accessibleName(), QLatin1String(names[a]));
        EXPECT_TRUE(data->arrow(Data::Arrow(a))->toolTip().startsWith(QLatin1String(names[a])));
    }
    data->setTabStop(false);   // no stop: Tab passes it by and its keys are not heard
    nome->setFocus();
    QTest::keyClick(nome, Qt::Key_Tab);
    EXPECT_FALSE(data->hasFocus());
}

TEST_P(DataControlTest, ArrowsStepFromWhereTheSetStands) {
    data->formLoaded();
    auto rs = data->recordset();
    struct Case { const char* what; std::function<void()> place; Data::Arrow arrow; const char* shown; };
    const Case cases[] = {
        {"next after deleting the third", [&] { rs->setAbsolutePosition(2); rs->Delete(); }, Data::Next, "Bianchi"},
        {"previous after deleting the third", [&] { rs->setAbsolutePosition(2); rs->Delete(); }, Data::Previous, "Rossini"},
        {"next after deleting the last", [&] { rs->MoveLast(); rs->Delete(); }, Data::Next, "Ñúñez"},
        {"previous after deleting the first", [&] { rs->MoveFirst(); rs->Delete(); }, Data::Previous, "Rossini"},
        {"next from before the first", [&] { rs->MoveFirst(); rs->MovePrevious(); }, Data::Next, "Rossi"},
        {"previous from after the last", [&] { rs->MoveLast(); rs->MoveNext(); }, Data::Previous, "Verdi"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store.exec("DELETE FROM Contatti; INSERT INTO Contatti (ID, Nome, Cognome) VALUES "
                                "(1, 'Mario', 'Rossi'), (2, 'Anna', 'Rossini'), (3, 'Luca', 'D''Angelo'), "
                                "(4, NULL, 'Bianchi'), (5, 'Élise', 'Ñúñez'), (6, 'Carla', 'Verdi')");
        data->Refresh();
        rs = data->recordset();
        c.place();
        click(c.arrow);
        EXPECT_EQ(cognome->text, QString::fromUtf8(c.shown));
        EXPECT_TRUE(rs->hasCurrent());
    }
}

TEST_P(DataControlTest, ArrowsDoNotMoveWhenTheSaveIsRefused) {
    platform::testing::MessageBoxGuard box;
    data->formLoaded();
    cognome->type(QString());   // a required field emptied
    click(Data::Next);
    ASSERT_EQ(box->shown.size(), 1u);
    EXPECT_TRUE(box->shown[0].prompt.contains(QLatin1String("Cognome")));
    EXPECT_EQ(data->recordset()->AbsolutePosition(), 0);
    EXPECT_EQ(data->recordset()->EditMode(), Recordset::EditInProgress);
    EXPECT_EQ(stored("SELECT Cognome FROM Contatti WHERE ID = 1"), QStringLiteral("Rossi"));
    cognome->type(QStringLiteral("Rossetti"));
    click(Data::Next);
    EXPECT_EQ(stored("SELECT Cognome FROM Contatti WHERE ID = 1"), QStringLiteral("Rossetti"));
    EXPECT_EQ(data->recordset()->AbsolutePosition(), 1);
}

// The refusals the user reads, with their causes under them, and the arrows' names, in the
// language installed for the locale: an Italian desktop reads Italian, any other the texts as
// written.
TEST_P(DataControlTest, RefusalsReadInTheLanguageOfTheLocale) {
    struct Case {
        QLocale locale;
        const char* requiredField;
        const char* requiredCause;
        const char* duplicateKey;
        const char* duplicateCause;
        const char* nextArrow;
    };
    const Case cases[] = {
        {QLocale(QLocale::Italian, QLocale::Italy),
         "Impossibile salvare il record: il campo 'Cognome' della tabella 'Contatti' non può essere vuoto.",
         "Il campo «Cognome» deve avere un valore.",
         "Impossibile salvare il record: un altro record della tabella 'Contatti' ha lo stesso valore in 'Email'.",
         "Un'altra voce ha già lo stesso valore nel campo «Email».",
         "Record successivo (Freccia destra)"},
        {QLocale(QLocale::Italian, QLocale::Switzerland),
         "Impossibile salvare il record: il campo 'Cognome' della tabella 'Contatti' non può essere vuoto.",
         "Il campo «Cognome» deve avere un valore.",
         "Impossibile salvare il record: un altro record della tabella 'Contatti' ha lo stesso valore in 'Email'.",
         "Un'altra voce ha già lo stesso valore nel campo «Email».",
         "Record successivo (Freccia destra)"},
        {QLocale(QLocale::German, QLocale::Germany),
         "The record cannot be saved: the field 'Cognome' of the table 'Contatti' cannot be empty.",
         "The field “Cognome” needs a value.",
         "The record cannot be saved: another record of the table 'Contatti' has the same value in 'Email'.",
         "Another record already has the same value in the field “Email”.",
         "Next record (Right)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        const TranslationScope language(c.locale);
        // Made in that language, as a form opened after the application started.
        Form f;
        f.setDirectory(dir.path());
        auto* d = f.add<Data>(QStringLiteral("Data1"));
        store.point(d);
        d->setRecordSource(QStringLiteral("Contatti"));
        auto* surname = f.add<BoundBox>(QStringLiteral("txtCognome"));
        surname->setDataSource(QStringLiteral("Data1"));
        surname->setDataField(QStringLiteral("Cognome"));
        auto* email = f.add<BoundBox>(QStringLiteral("txtEmail"));
        email->setDataSource(QStringLiteral("Data1"));
        email->setDataField(QStringLiteral("Email"));
        d->formLoaded();
        EXPECT_EQ(d->arrow(Data::Next)->toolTip(), QString::fromUtf8(c.nextArrow));

        platform::testing::MessageBoxGuard box;
        surname->type(QString());   // a required field emptied
        d->arrow(Data::Next)->click();
        surname->type(QStringLiteral("Rossi"));
        email->type(QStringLiteral("anna@ex.it"));   // the second contact's
        d->arrow(Data::Next)->click();
        ASSERT_EQ(box->shown.size(), 2u);
        EXPECT_EQ(box->shown[0].prompt, QString::fromUtf8(c.requiredField));
        EXPECT_EQ(box->shown[0].cause, QString::fromUtf8(c.requiredCause));
        EXPECT_EQ(box->shown[1].prompt, QString::fromUtf8(c.duplicateKey));
        EXPECT_EQ(box->shown[1].cause, QString::fromUtf8(c.duplicateCause));
        EXPECT_EQ(box->shown[1].language, QString());   // the application's
        d->recordset()->CancelUpdate(1);
    }
    // The scope's end puts the texts back as written.
    EXPECT_EQ(platform::Error(ErrRequiredField).description(), QStringLiteral("The record was not saved: a required field is empty."));
}

TEST_P(DataControlTest, SaveBoundRecordForAnAddition) {
    data->formLoaded();
    auto rs = data->recordset();
    data->SaveBoundRecord();   // nothing changed, nothing pending: nothing to do
    EXPECT_EQ(rs->EditMode(), Recordset::EditNone);
    rs->AddNew();
    EXPECT_TRUE(nome->shownNull);   // an addition shows empty values
    EXPECT_TRUE(cognome->shownNull);
    nome->type(QStringLiteral("Giulia"));
    const QByteArray before = onServer() ? QByteArray() : datatest::fileHash(path);
    try {
        data->SaveBoundRecord();
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), ErrRequiredField);
    }
    if (!onServer()) {
        EXPECT_EQ(datatest::fileHash(path), before);   // not a byte written
    }
    EXPECT_EQ(stored("SELECT count(*) FROM Contatti"), QStringLiteral("6"));
    EXPECT_EQ(rs->EditMode(), Recordset::EditAdd);
    EXPECT_EQ(nome->text, QStringLiteral("Giulia"));   // what the user typed is kept
    cognome->type(QStringLiteral("Neri"));
    data->SaveBoundRecord();
    EXPECT_EQ(rs->EditMode(), Recordset::EditNone);
    setProperty(rs.get(), "Bookmark", getProperty(rs.get(), "LastModified"));
    EXPECT_EQ(nome->text, QStringLiteral("Giulia"));
    EXPECT_EQ(cognome->text, QStringLiteral("Neri"));
    EXPECT_EQ(stored("SELECT Nome || ' ' || Cognome FROM Contatti WHERE Nome = 'Giulia'"), QStringLiteral("Giulia Neri"));
    // An edit begun by the caller saves what was typed, and only that.
    rs->Edit();
    cognome->type(QStringLiteral("Neroni"));
    callMethod(data, "SaveBoundRecord");
    EXPECT_EQ(stored("SELECT Nome || ' ' || Cognome FROM Contatti WHERE Nome = 'Giulia'"), QStringLiteral("Giulia Neroni"));
    // A cancelled edit shows the stored values again.
    rs->Edit();
    cognome->type(QStringLiteral("Altro"));
    rs->CancelUpdate(1);
    EXPECT_EQ(cognome->text, QStringLiteral("Neroni"));
}

TEST_P(DataControlTest, AssignedRecordSetsAndRefresh) {
    data->formLoaded();
    auto full = data->recordset();
    full->setFilter(QStringLiteral("[Cognome] like '*ros*'"));
    full->MoveLast();
    // By name, as a caller holding only objects does it.
    QObject* filtered = callMethod(full.get(), "OpenRecordset").value<QObject*>();
    setProperty(data, "Recordset", QVariant::fromValue(filtered));
    EXPECT_EQ(data->recordsetObject(), filtered);
    EXPECT_EQ(cognome->text, QStringLiteral("Rossi"));
    click(Data::Next);
    EXPECT_EQ(cognome->text, QStringLiteral("Rossini"));
    full->MoveFirst();   // the set put aside no longer drives the controls
    EXPECT_EQ(cognome->text, QStringLiteral("Rossini"));
    data->setRecordset(full);
    EXPECT_EQ(cognome->text, QStringLiteral("Rossi"));

    store.exec("INSERT INTO Contatti (ID, Nome, Cognome) VALUES (0, 'Zero', 'Abate')");
    data->recordset()->MoveLast();
    data->Refresh();
    EXPECT_NE(data->recordset(), full);
    EXPECT_EQ(data->recordset()->RecordCount(), 7);
    EXPECT_EQ(data->recordset()->AbsolutePosition(), 0);
    EXPECT_EQ(cognome->text, QStringLiteral("Abate"));

    data->setRecordset(nullptr);
    EXPECT_TRUE(cognome->shownNull);
    try {
        data->SaveBoundRecord();
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), ErrObjectNotSet);
    }
}

TEST_P(DataControlTest, DeleteThenRefreshAndReadOnly) {
    data->formLoaded();
    auto rs = data->recordset();
    rs->setAbsolutePosition(1);
    rs->Delete();
    EXPECT_TRUE(cognome->shownNull);
    data->Refresh();
    EXPECT_EQ(data->recordset()->RecordCount(), 5);
    EXPECT_EQ(cognome->text, QStringLiteral("Rossi"));

    data->setReadOnly(true);
    data->Refresh();
    cognome->type(QStringLiteral("Cambiato"));
    try {
        data->SaveBoundRecord();
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), ErrReadOnly);
    }
    EXPECT_EQ(stored("SELECT Cognome FROM Contatti WHERE ID = 1"), QStringLiteral("Rossi"));
}

TEST_P(DataControlFileTest, ExclusiveKeepsOthersOut) {
    // The second control waits this long for the lock before it is refused.
    qputenv("TAVRION_LOCK_WAIT_MS", "200");
    const auto restore = qScopeGuard([] { qunsetenv("TAVRION_LOCK_WAIT_MS"); });
    data->setExclusive(true);
    data->formLoaded();
    ASSERT_NE(data->recordset(), nullptr);
    auto* second = form->add<Data>(QStringLiteral("Data2"));
    second->setDatabaseName(path);   // an absolute path
    second->setRecordSource(QStringLiteral("Contatti"));
    try {
        second->Refresh();
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), ErrDatabaseLocked);
    }
    data->setExclusive(false);
    data->Refresh();   // the exclusive connection is given up
    second->Refresh();
    EXPECT_EQ(other->text, QStringLiteral("Mario"));
}

TEST_P(DataControlTest, StaysClosedWhileTheFormIsDesigned) {
    form->setUserMode(false);
    data->formLoaded();
    EXPECT_EQ(data->recordset(), nullptr);
    EXPECT_EQ(data->Caption(), QStringLiteral("Data1"));   // the caption starts as the name
}

TEST_P(DataControlTest, RegisteredAsData) {
    registerDataClasses();
    const ClassInfo* info = ClassRegistry::instance().find(QStringLiteral("data"));
    ASSERT_NE(info, nullptr);
    auto* c = ClassRegistry::instance().create(QStringLiteral("Data"), form.get());
    EXPECT_TRUE(typeIs(c, QStringLiteral("Data")));
    setProperty(c, "Caption", QStringLiteral("Contatti"));
    EXPECT_EQ(qobject_cast<Data*>(c)->Caption(), QStringLiteral("Contatti"));
    c->setVisible_(false);   // the bar can be hidden
    EXPECT_FALSE(c->Visible());
}

INSTANTIATE_TEST_SUITE_P(Engines, DataControlTest, tavtest::bothEngines(), tavtest::engineParamName);
INSTANTIATE_TEST_SUITE_P(File, DataControlFileTest, ::testing::Values(tavtest::Engine::Sqlite), tavtest::engineParamName);
INSTANTIATE_TEST_SUITE_P(Server, DataControlServerTest, ::testing::Values(tavtest::Engine::Postgres), tavtest::engineParamName);

}  // namespace
