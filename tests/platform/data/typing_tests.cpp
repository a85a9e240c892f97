// What the user types into bound text boxes is never lost: every move of the shown record set,
// Refresh, a new record set and closing the form save it first, and a refused save stops them.
// Also the binding mistakes told when the form opens, and handlers that destroy the data
// control or its form while it raises an event.
#include "data_fixture.h"

#include "common/errors.h"

#include "platform/data/data_control.h"
#include "platform/host/dispatch.h"
#include "platform/host/form.h"
#include "platform/host/form_file.h"
#include "platform/host/test_services.h"
#include "platform/widgets/text_box.h"
#include "platform/widgets/widgets.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>

using namespace platform;
using tavtest::errorOf;

namespace {

class TypingFixture : public datatest::EngineFormFixture {
protected:
    void SetUp() override {
        EngineFormFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        buildForm();
    }
    // A shown form over the file, the second record current.
    void buildForm() {
        makeForm();
        cognome = bind(QStringLiteral("txtCognome"), QStringLiteral("Cognome"));
        email = bind(QStringLiteral("txtEmail"), QStringLiteral("Email"));
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        ASSERT_NE(data->recordset(), nullptr);   // opened as the form was shown
        data->recordset()->setAbsolutePosition(1);   // Anna Rossini, anna@ex.it
    }
    // The navigator's view: the shown set and its members, by name.
    QObject* rs() const { return data->recordsetObject(); }
    int editMode() const { return getProperty(rs(), "EditMode").toInt(); }
    int position() const { return getProperty(rs(), "AbsolutePosition").toInt(); }

    TextBox *cognome = nullptr, *email = nullptr;
};

class TypingTest : public tavtest::OnEngines<TypingFixture> {};

// Every way of moving the shown set, each from the second record.
struct Move {
    const char* what;
    std::function<void(Data*, QObject* rs, const QVariant& prepared)> run;
    std::function<QVariant(Data*)> prepare;   // what the move needs, taken before any typing
    int position;                             // where the set stands afterwards
};

std::vector<Move> moves() {
    auto none = [](Data*) { return QVariant(); };
    return {
        {"MoveNext", [](Data*, QObject* rs, const QVariant&) { callMethod(rs, "MoveNext"); }, none, 2},
        {"MovePrevious", [](Data*, QObject* rs, const QVariant&) { callMethod(rs, "MovePrevious"); }, none, 0},
        {"MoveFirst", [](Data*, QObject* rs, const QVariant&) { callMethod(rs, "MoveFirst"); }, none, 0},
        {"MoveLast", [](Data*, QObject* rs, const QVariant&) { callMethod(rs, "MoveLast"); }, none, 5},
        {"AbsolutePosition", [](Data*, QObject* rs, const QVariant&) { setProperty(rs, "AbsolutePosition", 3); }, none, 3},
        {"Bookmark", [](Data*, QObject* rs, const QVariant& b) { setProperty(rs, "Bookmark", b); },
         [](Data* d) {
             auto rs = d->recordset();
             rs->setAbsolutePosition(4);
             const QByteArray b = rs->Bookmark();
             rs->setAbsolutePosition(1);
             return QVariant(b);
         },
         4},
        {"Refresh", [](Data* d, QObject*, const QVariant&) { callMethod(d, "Refresh"); }, none, 0},
        {"a new Recordset", [](Data* d, QObject*, const QVariant& next) { setProperty(d, "Recordset", next); },
         [](Data* d) {
             auto rs = d->recordset();
             rs->setSort(QStringLiteral("[ID] DESC"));
             return callMethod(rs.get(), "OpenRecordset");
         },
         0},
        {"AddNew", [](Data*, QObject* rs, const QVariant&) { callMethod(rs, "AddNew"); }, none, -1},
    };
}

TEST_P(TypingTest, EveryMoveSavesWhatWasTypedFirst) {
    for (const Move& m : moves()) {
        SCOPED_TRACE(m.what);
        data->Refresh();
        data->recordset()->setAbsolutePosition(1);
        const QVariant prepared = m.prepare(data);
        type(cognome, "Rossetti");
        EXPECT_EQ(editMode(), Recordset::EditInProgress);   // no Modifica pressed, still an edit
        m.run(data, rs(), prepared);
        EXPECT_EQ(stored("SELECT Cognome FROM Contatti WHERE ID = 2"), QStringLiteral("Rossetti"));
        EXPECT_EQ(position(), m.position);
        EXPECT_EQ(editMode(), m.position < 0 ? Recordset::EditAdd : Recordset::EditNone);
        EXPECT_FALSE(cognome->DataChanged());
        store.exec("UPDATE Contatti SET Cognome = 'Rossini' WHERE ID = 2");
        if (m.position < 0) data->recordset()->CancelUpdate(1);
    }
}

TEST_P(TypingTest, ARefusedSaveStopsTheMoveAndKeepsTheTyping) {
    for (const Move& m : moves()) {
        SCOPED_TRACE(m.what);
        data->Refresh();
        data->recordset()->setAbsolutePosition(1);
        const QVariant prepared = m.prepare(data);
        QObject* shown = rs();
        type(email, "mario@ex.it");   // the first record's address: the unique index refuses it
        const QByteArray before = store.fingerprint();
        EXPECT_EQ(errorOf([&] { m.run(data, rs(), prepared); }), ErrDuplicateKey);
        EXPECT_EQ(rs(), shown);
        EXPECT_EQ(position(), 1);
        EXPECT_EQ(email->Text(), QStringLiteral("mario@ex.it"));
        EXPECT_NE(editMode(), Recordset::EditNone);
        EXPECT_EQ(store.fingerprint(), before);
        // Emptying a required field is refused as well.
        type(cognome, "");
        type(email, "anna@ex.it");
        EXPECT_EQ(errorOf([&] { m.run(data, rs(), prepared); }), ErrRequiredField);
        EXPECT_EQ(position(), 1);
        // Corrected, the same move saves and goes.
        type(cognome, "Rossetti");
        m.run(data, rs(), prepared);
        EXPECT_EQ(stored("SELECT Cognome FROM Contatti WHERE ID = 2"), QStringLiteral("Rossetti"));
        EXPECT_EQ(position(), m.position);
        store.exec("UPDATE Contatti SET Cognome = 'Rossini' WHERE ID = 2");
        if (m.position < 0) data->recordset()->CancelUpdate(1);
    }
}

TEST_P(TypingTest, EditModeCountsTypingUntilSavedOrCancelled) {
    const QByteArray before = store.fingerprint();
    EXPECT_EQ(editMode(), Recordset::EditNone);
    callMethod(data, "SaveBoundRecord");   // nothing typed, nothing pending: nothing written
    EXPECT_EQ(store.fingerprint(), before);

    // The navigator's cancel: the typing goes, the stored record shows again.
    type(cognome, "Scartato");
    EXPECT_EQ(editMode(), Recordset::EditInProgress);
    callMethod(rs(), "CancelUpdate", {1});
    EXPECT_EQ(editMode(), Recordset::EditNone);
    EXPECT_EQ(cognome->Text(), QStringLiteral("Rossini"));
    callMethod(rs(), "CancelUpdate", {1});   // nothing pending: no failure
    EXPECT_EQ(store.fingerprint(), before);

    // The navigator's save: written where it stands.
    type(cognome, "Rossetti");
    callMethod(data, "SaveBoundRecord");
    EXPECT_EQ(editMode(), Recordset::EditNone);
    EXPECT_EQ(position(), 1);
    EXPECT_EQ(stored("SELECT Cognome FROM Contatti WHERE ID = 2"), QStringLiteral("Rossetti"));

    // With no record to store it in, typing is no edit, and the move goes on.
    callMethod(rs(), "MoveLast");
    callMethod(rs(), "MoveNext");
    ASSERT_TRUE(getProperty(rs(), "EOF").toBool());
    type(cognome, "Nessuno");
    EXPECT_EQ(editMode(), Recordset::EditNone);
    callMethod(rs(), "MovePrevious");
    EXPECT_EQ(cognome->Text(), QStringLiteral("Verdi"));

    // A set no data control shows moves as asked, whatever the boxes hold.
    auto full = data->recordset();
    full->setFilter(QStringLiteral("[Citta] = 'Roma'"));
    data->setRecordset(full->openRecordset());
    type(cognome, "Altro");
    EXPECT_EQ(full->EditMode(), Recordset::EditNone);
    full->MoveFirst();
    EXPECT_EQ(cognome->Text(), QStringLiteral("Altro"));
    EXPECT_EQ(editMode(), Recordset::EditInProgress);
}

TEST_P(TypingTest, ClosingSavesOrStaysOpen) {
    platform::testing::MessageBoxGuard box;
    int unloads = 0;
    QObject::connect(form.get(), &Form::Unload, [&] { ++unloads; });

    // Refused: the form stays open with the message, the typing still in the box.
    type(email, "mario@ex.it");
    const QByteArray before = store.fingerprint();
    EXPECT_FALSE(form->close());   // the window's close button
    ASSERT_EQ(box->shown.size(), 1u);
    EXPECT_TRUE(box->shown[0].prompt.contains(QLatin1String("Email")));
    EXPECT_EQ(box->shown[0].flags & 0xF, vbYesNo);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->isLoaded());
    EXPECT_EQ(unloads, 0);
    EXPECT_EQ(email->Text(), QStringLiteral("mario@ex.it"));
    EXPECT_EQ(store.fingerprint(), before);
    box->answers = {vbNo};
    EXPECT_FALSE(form->unload());   // by code, the same
    EXPECT_EQ(box->shown.size(), 2u);
    EXPECT_TRUE(form->isVisible());

    // Corrected: saved, and the form goes.
    type(email, "anna.rossini@ex.it");
    EXPECT_TRUE(form->unload());
    EXPECT_EQ(box->shown.size(), 2u);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(unloads, 1);
    EXPECT_EQ(stored("SELECT Email FROM Contatti WHERE ID = 2"), QStringLiteral("anna.rossini@ex.it"));

    // The user may choose to close without the record the data refuse.
    form->show();
    type(email, "mario@ex.it");
    box->answers = {vbYes};
    EXPECT_TRUE(form->close());
    EXPECT_EQ(box->shown.size(), 3u);
    EXPECT_EQ(email->Text(), QStringLiteral("anna.rossini@ex.it"));
    EXPECT_EQ(stored("SELECT Email FROM Contatti WHERE ID = 2"), QStringLiteral("anna.rossini@ex.it"));

    // A form its owner destroys asks nothing.
    form->show();
    type(email, "mario@ex.it");
    form.reset();
    EXPECT_EQ(box->shown.size(), 3u);
}

// Each of the data control's ways of raising an event to the host, with a handler that deletes
// the data control or the whole form.
TEST_P(TypingTest, AHandlerMayDeleteTheDataControlOrItsForm) {
    platform::testing::MessageBoxGuard box;
    enum Victim { TheData, TheForm };
    enum Event { Reposition, ABoxChange };
    enum Way { Arrow, MoveNextByCode, Close };
    struct Case { const char* what; Victim victim; Event event; Way way; bool typed; };
    const Case cases[] = {
        {"arrow, Reposition deletes the data control", TheData, Reposition, Arrow, false},
        {"arrow, Reposition deletes the form", TheForm, Reposition, Arrow, false},
        {"arrow after typing, the save's Reposition deletes the form", TheForm, Reposition, Arrow, true},
        {"MoveNext, Reposition deletes the data control", TheData, Reposition, MoveNextByCode, false},
        {"MoveNext, Reposition deletes the form", TheForm, Reposition, MoveNextByCode, false},
        {"MoveNext after typing, the save's Reposition deletes the data control", TheData, Reposition, MoveNextByCode, true},
        {"MoveNext after typing, the save's Reposition deletes the form", TheForm, Reposition, MoveNextByCode, true},
        {"MoveNext, a bound box's Change deletes the data control", TheData, ABoxChange, MoveNextByCode, false},
        {"closing after typing, the save's Reposition deletes the form", TheForm, Reposition, Close, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!form) {
            buildForm();
            if (HasFatalFailure()) return;
        }
        QPointer<Form> f(form.get());
        QPointer<Data> d(data);
        if (c.typed) type(cognome, "Rossetti");
        int raised = 0;
        auto destroy = [&] {
            if (raised++) return;
            if (c.victim == TheForm) form.reset();
            else delete data;
        };
        if (c.event == Reposition) QObject::connect(data, &Data::Reposition, destroy);
        else QObject::connect(email, &TextBox::Change, destroy);
        // The set is reached as a caller holding only the object does.
        Recordset* shown = data->recordsetObject();
        switch (c.way) {
        case Arrow: data->arrow(Data::Next)->click(); break;
        case MoveNextByCode: shown->MoveNext(); break;
        case Close: form->close(); break;
        }
        EXPECT_EQ(raised, 1);
        EXPECT_EQ(d.isNull(), true);
        EXPECT_EQ(f.isNull(), c.victim == TheForm);
        if (c.typed) {
            EXPECT_EQ(stored("SELECT Cognome FROM Contatti WHERE ID = 2"), QStringLiteral("Rossetti"));
        }
        EXPECT_TRUE(box->shown.isEmpty());
        QCoreApplication::sendPostedEvents();   // what was kept alive for the call goes now
        store.exec("UPDATE Contatti SET Cognome = 'Rossini' WHERE ID = 2");
        form.reset();
    }
}

TEST_P(TypingTest, AMoveByAHandlerDuringTheSaveComesFirst) {
    // The save before a move raises Reposition; a handler that moves the set from there saves
    // nothing twice, and the move then steps from where the handler left the set.
    int raised = 0;
    QObject::connect(data, &Data::Reposition, [&] {
        if (++raised == 1) data->recordset()->MoveLast();
    });
    type(cognome, "Rossetti");
    data->recordset()->MoveNext();
    EXPECT_EQ(stored("SELECT Cognome FROM Contatti WHERE ID = 2"), QStringLiteral("Rossetti"));
    EXPECT_EQ(raised, 3);   // the save, the handler's move, the move
    EXPECT_TRUE(data->recordset()->isEOF());
    EXPECT_EQ(editMode(), Recordset::EditNone);
}

TEST_P(TypingTest, AFailingHandlerLeavesTypingCounted) {
    // A bound box's Change handler fails while the record is being shown: the failure reaches
    // the mover, and what is typed afterwards is still an edit that the next move saves.
    bool fail = true;
    QObject::connect(email, &TextBox::Change, [&] {
        if (std::exchange(fail, false)) throw Error(ErrInvalidCall, QStringLiteral("handler"));
    });
    EXPECT_EQ(errorOf([&] { data->recordset()->MoveNext(); }), ErrInvalidCall);
    type(cognome, "D'Angelini");
    EXPECT_EQ(editMode(), Recordset::EditInProgress);
    data->recordset()->MoveNext();
    EXPECT_EQ(stored("SELECT Cognome FROM Contatti WHERE ID = 3"), QStringLiteral("D'Angelini"));
}

// A handler that fails where no code of the host's called (the user's arrows) is the error of
// that event: the data control raises Error and shows the failure unless Error's handler took
// it, and nothing goes back into Qt. The move was made; the typing that follows is saved.
TEST_P(TypingTest, AFailingHandlerUnderTheArrowsIsTheDataControlsError) {
    platform::testing::MessageBoxGuard box;
    QList<int> errors;
    int answer = Data::ErrorDisplay;
    bool failError = false;
    QObject::connect(data, &Data::Error, [&](int number, int& response) {
        errors << number;
        EXPECT_EQ(response, Data::ErrorDisplay);
        response = answer;
        if (failError) throw std::runtime_error("Error fails too");
    });
    int failing = 1;
    QObject::connect(email, &TextBox::Change, [&] {
        if (failing-- > 0) throw Error(ErrInvalidCall, QStringLiteral("Il gestore non riesce"));
    });
    QAbstractButton* next = data->arrow(Data::Next);
    QTest::mouseClick(next, Qt::LeftButton, {}, next->rect().center());
    EXPECT_EQ(errors, QList<int>{ErrInvalidCall});
    ASSERT_EQ(box->shown.size(), 1);
    EXPECT_EQ(box->shown[0].prompt, QStringLiteral("Il gestore non riesce"));
    EXPECT_EQ(box->shown[0].title, QStringLiteral("Data1"));
    EXPECT_EQ(position(), 2);

    // A handler of Error that told the user itself; one that fails leaves the failure shown.
    answer = Data::ErrorContinue;
    failing = 1;
    QTest::mouseClick(next, Qt::LeftButton, {}, next->rect().center());
    EXPECT_EQ(errors.size(), 2);
    EXPECT_EQ(box->shown.size(), 1);
    failError = true;
    failing = 1;
    QTest::mouseClick(data->arrow(Data::First), Qt::LeftButton, {}, next->rect().center());
    EXPECT_EQ(errors.size(), 3);
    ASSERT_EQ(box->shown.size(), 2);
    EXPECT_EQ(box->shown[1].prompt, QStringLiteral("Il gestore non riesce"));

    type(cognome, "Rossetti");
    QTest::mouseClick(next, Qt::LeftButton, {}, next->rect().center());
    EXPECT_EQ(stored("SELECT Cognome FROM Contatti WHERE ID = 1"), QStringLiteral("Rossetti"));
}

// --- binding mistakes ------------------------------------------------------------------------

class BindingFixture : public datatest::EngineDataFixture {
protected:
    void SetUp() override {
        EngineDataFixture::SetUp();
        registerDataClasses();
        registerWidgetClasses();
    }
    std::unique_ptr<Form> load(const QString& controls, bool userMode = true) {
        // The data control's table takes lines 4 to 8, reaching the rows on either engine.
        const QString text = QStringLiteral("[form]\nName = \"frmProva\"\n\n[[control]]\nClass = \"Data\"\nName = \"Data1\"\n") +
                             store.formSetting() + QStringLiteral("\nRecordSource = \"Contatti\"\n") + controls;
        FormLoadOptions options;
        options.userMode = userMode;
        return loadFormFromText(text, QStringLiteral("prova.form"), dir.path(), options);
    }
    static QString box(const char* name, const char* source, const char* field) {
        QString s = QStringLiteral("\n[[control]]\nClass = \"TextBox\"\nName = \"%1\"\n").arg(QLatin1String(name));
        if (source) s += QStringLiteral("DataSource = \"%1\"\n").arg(QLatin1String(source));
        if (field) s += QStringLiteral("DataField = \"%1\"\n").arg(QLatin1String(field));
        return s;
    }
};

class BindingTest : public tavtest::OnEngines<BindingFixture> {};

TEST_P(BindingTest, MistakesAreToldOnceWhenTheFormOpens) {
    platform::testing::MessageBoxGuard msg;
    // Each box's [[control]] line is named: the data control's table takes lines 4 to 8, a box
    // six lines from the blank before it (fewer without DataSource or DataField).
    auto form = load(box("txtCognome", "data1", "cognome") +     // 10: fine, regardless of case
                     box("txtNoem", "Data1", "Noem") +           // 16: no such field
                     box("txtAltro", "Dati1", "Nome") +          // 22: no such data control
                     box("txtVuoto", "Data1", nullptr) +         // 28: no field named
                     box("txtLibero", nullptr, nullptr) +        // 33: unbound, nothing to say
                     box("txtNome", "txtCognome", "Nome") +      // 37: not a data control
                     box("txtTelefono", "Data1", "Telefono"));   // 43: no such field, nor one like it
    EXPECT_TRUE(msg->shown.isEmpty());   // nothing is told before the form opens
    form->show();
    ASSERT_EQ(msg->shown.size(), 1u);
    const QStringList lines = msg->shown[0].prompt.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 6) << msg->shown[0].prompt.toStdString();
    const QStringList expected = {
        "prova.form:16: txtNoem is bound to the field 'Noem', which the record source 'Contatti' of Data1 lacks (did you mean 'Nome'?)",
        "prova.form:22: txtAltro names the data source 'Dati1', which is no data control of this form",
        "prova.form:28: txtVuoto is bound to Data1 but names no field (DataField)",
        "prova.form:37: txtNome names the data source 'txtCognome', which is no data control of this form",
        "prova.form:43: txtTelefono is bound to the field 'Telefono', which the record source 'Contatti' of Data1 lacks",
    };
    EXPECT_EQ(lines.mid(1).join('\n').toStdString(), expected.join('\n').toStdString());
    EXPECT_EQ(msg->shown[0].title, QStringLiteral("frmProva"));
    // The form runs: the good binding shows its field.
    auto* cognome = qobject_cast<TextBox*>(form->controls().find(QStringLiteral("txtCognome")));
    ASSERT_NE(cognome, nullptr);
    EXPECT_EQ(cognome->Text(), QStringLiteral("Rossi"));
    form->hide();
    form->show();   // told once per opening, not per show
    EXPECT_EQ(msg->shown.size(), 1u);
}

TEST_P(BindingTest, NothingToldForGoodBindingsOrAtDesignTime) {
    platform::testing::MessageBoxGuard msg;
    auto good = load(box("txtCognome", "Data1", "Cognome") + box("txtNome", "DATA1", "Nome"));
    good->show();
    EXPECT_TRUE(msg->shown.isEmpty());
    auto designed = load(box("txtNoem", "Data1", "Noem"), false);
    designed->show();
    EXPECT_TRUE(msg->shown.isEmpty());
    // A data control that cannot open tells that, and its fields go unjudged.
    auto broken = loadFormFromText(QStringLiteral("[[control]]\nClass = \"Data\"\nName = \"Data1\"\n"
                                                  "DatabaseName = \"manca.sqlite\"\nRecordSource = \"Contatti\"\n") +
                                       box("txtNoem", "Data1", "Noem"),
                                   QStringLiteral("rotto.form"), dir.path());
    broken->show();
    ASSERT_EQ(msg->shown.size(), 1u);
    EXPECT_FALSE(msg->shown[0].prompt.contains(QLatin1String("txtNoem")));
}

INSTANTIATE_TEST_SUITE_P(Engines, TypingTest, tavtest::bothEngines(), tavtest::engineParamName);
INSTANTIATE_TEST_SUITE_P(Engines, BindingTest, tavtest::bothEngines(), tavtest::engineParamName);

}  // namespace
