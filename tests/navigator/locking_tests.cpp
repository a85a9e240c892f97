// Locking and unlocking the host form's data-entry controls: which controls, which setting,
// the toolbar, the flag, and the faults a host brings (a write that fails, a handler that
// deletes a control or the navigator in the middle of the pass).
#include "navigator_fixture.h"

#include "platform/data/data_grid.h"
#include "platform/host/dispatch.h"
#include "platform/host/error.h"
#include "platform/widgets/check_3d.h"
#include "platform/widgets/check_box.h"
#include "platform/widgets/click_label.h"
#include "platform/widgets/combo_box.h"
#include "platform/widgets/command_button.h"
#include "platform/widgets/date_edit.h"
#include "platform/widgets/drop_down_list.h"
#include "platform/widgets/frame.h"
#include "platform/widgets/image.h"
#include "platform/widgets/list_box.h"
#include "platform/widgets/mask_edit.h"

#include <QTableView>
#include <stdexcept>

using namespace navtest;
using platform::Control;

namespace {

// A text box whose Locked cannot be written, and a check box whose Enabled cannot: the
// container refuses with its error, or the control fails in a way of its own.
class RefusingTextBox : public platform::TextBox {
    Q_OBJECT
    Q_PROPERTY(bool Locked READ Locked WRITE refuseLocked)
public:
    using TextBox::TextBox;
    void refuseLocked(bool) { throw platform::Error(platform::ErrInvalidCall, QStringLiteral("refused")); }
};

class FailingCheckBox : public platform::CheckBox {
    Q_OBJECT
    Q_PROPERTY(bool Enabled READ Enabled WRITE failEnabled)
public:
    using CheckBox::CheckBox;
    void failEnabled(bool) { throw std::runtime_error("failed"); }
};

// A text box whose Locked runs a host's code first, as a handler would.
class HandlerTextBox : public platform::TextBox {
    Q_OBJECT
    Q_PROPERTY(bool Locked READ Locked WRITE lockAfterHandler)
public:
    using TextBox::TextBox;
    std::function<void()> handler;
    void lockAfterHandler(bool l) {
        const QPointer<HandlerTextBox> self(this);
        if (handler) handler();
        if (self) setLocked(l);
    }
};

// What each kind carries after a pass: Locked, Enabled, or the Locked of the grid's split 0.
enum class Setting { Locked, Enabled, FirstSplitLocked };

struct KindCase {
    const char* name;
    Setting setting;
};

// One control of each kind, in the order the form lists them.
const KindCase kKinds[] = {
    {"txtNome", Setting::Locked},      {"lstCitta", Setting::Enabled},   {"lblLink", Setting::Enabled},
    {"chkAttivo", Setting::Enabled},   {"chk3D", Setting::Enabled},      {"optSi", Setting::Enabled},
    {"opt3D", Setting::Enabled},       {"cboTitolo", Setting::Locked},   {"mskCap", Setting::Locked},
    {"grdContatti", Setting::FirstSplitLocked},                          {"dtNato", Setting::Locked},
};

// Controls of no kind of the table, which no pass may touch: the drop-down list is not the
// form's combo box, and the image stands for a picture box.
const char* const kOthers[] = {"cmdOk", "lblTitolo", "fraDati", "ddlTipo", "imgFoto", "Data1", "Navrel2"};

QVariant splitLocked(QObject* grid, int i) {
    QObject* split = platform::getProperty(grid, QStringLiteral("Splits"), {QVariant::fromValue(qint16(i))}).value<QObject*>();
    return platform::getProperty(split, QStringLiteral("Locked"));
}

// Whether the control carries the state a pass leaves: locked (true) or unlocked (false).
bool carries(Control* c, Setting s, bool locked) {
    switch (s) {
        case Setting::Locked: return platform::getProperty(c, QStringLiteral("Locked")).toBool() == locked;
        case Setting::Enabled: return platform::getProperty(c, QStringLiteral("Enabled")).toBool() == !locked;
        case Setting::FirstSplitLocked: return splitLocked(c, 0).toBool() == locked;
    }
    return false;
}

// Every published property a control can be read for.
QVariantMap snapshot(QObject* o) {
    QVariantMap m;
    for (const QString& p : platform::publishedProperties(o->metaObject())) try {
            m.insert(p, platform::getProperty(o, p));
        } catch (const platform::Error&) {
        }
    return m;
}

class LockingTest : public NavigatorTest {
public:
    // The usual form, with one control of each kind beside the text boxes, and controls of
    // other kinds: a command button, a label, a frame, the data control, a second navigator.
    void buildAll() {
        build();
        place<platform::ListBox>("lstCitta");
        place<platform::ClickLabel>("lblLink");
        place<platform::CheckBox>("chkAttivo");
        place<platform::Check3D>("chk3D");
        place<platform::OptionButton>("optSi");
        place<platform::Option3D>("opt3D");
        place<platform::ComboBox>("cboTitolo");
        place<platform::MaskEdit>("mskCap");
        grid = place<platform::DataGrid>("grdContatti");
        grid->setDataSource(QStringLiteral("Data1"));
        grid->setSplitLayout({QVariantMap{{"ColumnCount", 2}}, QVariantMap{{"ColumnCount", 1}}, QVariantMap{{"Locked", true}}});
        place<platform::DateEdit>("dtNato");
        place<platform::CommandButton>("cmdOk");
        place<platform::Label>("lblTitolo");
        place<platform::Frame>("fraDati");
        place<platform::DropDownList>("ddlTipo");
        place<platform::Image>("imgFoto");
        nav2 = placeNavrel(QStringLiteral("Data1"), QStringLiteral("Navrel2"));
    }
    template <class T>
    T* place(const char* name) {
        auto* c = form->add<T>(QString::fromLatin1(name));
        c->move(3300, 120 + 300 * int(form->controls().Count() % 10), 1500, 285);
        return c;
    }
    Control* control(const char* name) const { return form->controls().find(QString::fromLatin1(name)); }
    // The kinds (by name) that do not carry the state a pass leaves.
    QStringList wrong(bool locked) const {
        QStringList out;
        for (const KindCase& k : kKinds)
            if (!carries(control(k.name), k.setting, locked)) out << QString::fromLatin1(k.name);
        return out;
    }
    std::map<QString, QVariantMap> others() const {
        std::map<QString, QVariantMap> m;
        for (const char* n : kOthers) m[QString::fromLatin1(n)] = snapshot(control(n));
        return m;
    }
    platform::DataGrid* grid = nullptr;
    Navrel* nav2 = nullptr;
};

}  // namespace

TEST_P(LockingTest, EachKindCarriesItsSettingAndNothingElseIsTouched) {
    buildAll();
    show();
    // The host has settings of its own: a box it locked, a check box it disabled, and the second
    // navigator in the middle of a modification (its Salva and Annulla enabled).
    email->setLocked(true);
    control("chkAttivo")->setEnabled_(false);
    nav2->sdButton1(9)->setEnabled_(true);
    nav2->sdButton1(10)->setEnabled_(true);
    for (Navrel* n : {nav, nav2}) n->SSPanel2();   // their panels built, as once opened
    const auto before = others();
    ASSERT_EQ(wrong(false), QStringList{QStringLiteral("chkAttivo")});

    nav->DisattivaDBControlli();
    EXPECT_TRUE(nav->ControlliDisattivati());
    EXPECT_EQ(wrong(true), QStringList());
    EXPECT_TRUE(email->Locked() && cognome->Locked());   // bound or not, every text box
    EXPECT_EQ(enabled(), QStringLiteral("11111111100"));
    EXPECT_EQ(others(), before);
    EXPECT_TRUE(nav2->sdButton1(9)->Enabled() && nav2->sdButton1(10)->Enabled());
    // The navigators' own widgets are no controls of the form.
    for (Navrel* n : {nav, nav2}) {
        auto* text1 = n->findChild<platform::TextBox*>(QStringLiteral("Text1"));
        ASSERT_NE(text1, nullptr);
        EXPECT_FALSE(text1->Locked());
    }
    // Text boxes stay enabled and refuse typing; the others grey.
    EXPECT_TRUE(nome->Enabled());
    const QString was = nome->Text();
    type(nome, QStringLiteral("Altro"));
    EXPECT_EQ(nome->Text(), was);
    EXPECT_FALSE(nome->DataChanged());

    // Unlocking writes the fixed values, whatever the host had set; the toolbar stays as it was.
    nav->AttivaDBControlli();
    EXPECT_FALSE(nav->ControlliDisattivati());
    EXPECT_EQ(wrong(false), QStringList());
    EXPECT_FALSE(email->Locked());
    EXPECT_EQ(enabled(), QStringLiteral("11111111100"));
    EXPECT_EQ(others(), before);

    // A second call runs the whole pass again, whatever the flag says.
    nav->setControlliDisattivati(true);
    nav->AttivaDBControlli();
    EXPECT_EQ(wrong(false), QStringList());
    nav->DisattivaDBControlli();
    nav->DisattivaDBControlli();
    EXPECT_EQ(wrong(true), QStringList());
}

TEST_P(LockingTest, OnlyTheGridsFirstSplitIsLockedAndUnlocked) {
    buildAll();
    show();
    nav->DisattivaDBControlli();
    EXPECT_EQ(splitLocked(grid, 0), QVariant(true));
    EXPECT_EQ(splitLocked(grid, 1), QVariant(false));
    EXPECT_EQ(splitLocked(grid, 2), QVariant(true));   // the form file's own setting
    nav->AttivaDBControlli();
    EXPECT_EQ(splitLocked(grid, 0), QVariant(false));
    EXPECT_EQ(splitLocked(grid, 1), QVariant(false));
    EXPECT_EQ(splitLocked(grid, 2), QVariant(true));
}

TEST_P(LockingTest, AWriteThatFailsSkipsOnlyItself) {
    build();
    auto* refusing = place<RefusingTextBox>("txtRifiuta");
    auto* failing = place<FailingCheckBox>("chkGuasto");
    auto* check = place<platform::CheckBox>("chkDopo");
    show();
    nav->DisattivaDBControlli();
    EXPECT_FALSE(refusing->Locked());
    EXPECT_TRUE(failing->Enabled());
    EXPECT_TRUE(nome->Locked() && email->Locked());
    EXPECT_FALSE(check->Enabled());
    EXPECT_EQ(enabled(), QStringLiteral("11111111100"));
    nav->AttivaDBControlli();
    EXPECT_FALSE(nome->Locked());
    EXPECT_TRUE(check->Enabled());
}

// Count is read once: a control added during the pass waits for the next one. A control
// deleted during the pass is skipped, and none other with it; deleting the navigator ends the
// pass there.
TEST_P(LockingTest, ControlsAddedOrDeletedByAHandlerDuringThePass) {
    build();
    auto* first = place<HandlerTextBox>("txtPrimo");
    QPointer<platform::CheckBox> last = place<platform::CheckBox>("chkUltimo");
    show();
    platform::TextBox* added = nullptr;
    first->handler = [&] {
        if (!added) added = place<platform::TextBox>("txtNuovo");
    };
    nav->DisattivaDBControlli();
    EXPECT_TRUE(first->Locked());
    EXPECT_FALSE(last->Enabled());
    ASSERT_NE(added, nullptr);
    EXPECT_FALSE(added->Locked());
    nav->DisattivaDBControlli();
    EXPECT_TRUE(added->Locked());

    // The handler deletes a box the pass has done and one it has not come to yet: the
    // controls after them are reached all the same.
    first->handler = [&] {
        delete email;
        email = nullptr;
        delete last;
    };
    nav->AttivaDBControlli();
    EXPECT_TRUE(last.isNull());
    EXPECT_FALSE(first->Locked() || added->Locked());

    // The handler deletes the navigator: the pass ends there, and nothing fails.
    const QPointer<Navrel> gone(nav);
    first->handler = [&] {
        delete nav;
        nav = nullptr;
    };
    gone->DisattivaDBControlli();
    EXPECT_TRUE(gone.isNull());
    EXPECT_TRUE(nome->Locked());    // listed before the handler's box
    EXPECT_FALSE(added->Locked());  // listed after it: not reached
}

// A host that keeps the form read-only while browsing, from inside the navigator's events:
// nothing is typed without Modifica or Aggiungi, and a refused save leaves the form open.
TEST_P(LockingTest, AHostLocksAndUnlocksFromTheNavigatorsEvents) {
    build();
    QObject::connect(nav, &Navrel::BeforeEdit, nav, &Navrel::AttivaDBControlli);
    QObject::connect(nav, &Navrel::BeforeAdd, nav, &Navrel::AttivaDBControlli);
    QObject::connect(nav, &Navrel::AfterButton, nav, [this](qint16& Index) {
        if (Index != 6 && Index != 8) nav->DisattivaDBControlli();
    });
    QObject::connect(nav, &Navrel::BeforeUpdate, nav, [this] {
        if (editMode() == platform::Recordset::EditAdd) cognome->setText(QStringLiteral("Nuovo"));
    });
    nav->DisattivaDBControlli();
    show();
    type(nome, QStringLiteral("Altro"));
    EXPECT_EQ(nome->Text(), QStringLiteral("Mario"));
    click(2);
    EXPECT_TRUE(nome->Locked());

    click(8);
    EXPECT_FALSE(nome->Locked());
    type(nome, QStringLiteral("Annalisa"));
    click(9);
    EXPECT_TRUE(nome->Locked());
    EXPECT_EQ(stored("SELECT Nome FROM Contatti WHERE ID = 2"), QStringLiteral("Annalisa"));

    click(6);
    EXPECT_FALSE(nome->Locked());
    EXPECT_EQ(enabled(), QStringLiteral("11111111111"));
    type(nome, QStringLiteral("Nina"));
    click(2);   // saves the new contact and locks the form again
    EXPECT_TRUE(nome->Locked());
    EXPECT_EQ(stored("SELECT Nome FROM Contatti WHERE Cognome = 'Nuovo'"), QStringLiteral("Nina"));

    // The database refuses an empty surname: no AfterButton, and the form stays open.
    click(8);
    type(cognome, QString());
    click(9);
    ASSERT_EQ(box->shown.size(), 1);
    EXPECT_FALSE(cognome->Locked());
    type(cognome, QStringLiteral("Corretto"));
    EXPECT_EQ(cognome->Text(), QStringLiteral("Corretto"));
}

TEST_P(LockingTest, APendingEditIsLeftAsItIs) {
    build();
    show();
    click(8);
    type(nome, QStringLiteral("Maria"));
    ASSERT_EQ(editMode(), platform::Recordset::EditInProgress);
    nav->DisattivaDBControlli();
    EXPECT_EQ(editMode(), platform::Recordset::EditInProgress);
    EXPECT_EQ(nome->Text(), QStringLiteral("Maria"));
    EXPECT_TRUE(nome->DataChanged());
    EXPECT_EQ(stored("SELECT Nome FROM Contatti WHERE ID = 1"), QStringLiteral("Mario"));
    EXPECT_EQ(enabled(), QStringLiteral("00000000100"));   // only Modifica is left to click
    // The next command that saves a pending edit stores what was typed.
    click(8);
    EXPECT_EQ(stored("SELECT Nome FROM Contatti WHERE ID = 1"), QStringLiteral("Maria"));
}

TEST_P(LockingTest, TheFlagWrittenByTheHostLocksNothing) {
    build();
    show();
    click(8);   // Salva and Annulla enabled
    platform::setProperty(nav, QStringLiteral("ControlliDisattivati"), true);
    EXPECT_TRUE(nav->ControlliDisattivati());
    EXPECT_FALSE(nome->Locked());
    EXPECT_EQ(enabled(), QStringLiteral("00000000111"));
    type(nome, QStringLiteral("Maria"));
    EXPECT_EQ(nome->Text(), QStringLiteral("Maria"));

    // Off a form there is no list of controls: the flag and the toolbar, and nothing else.
    Navrel alone;
    alone.DisattivaDBControlli();
    EXPECT_TRUE(alone.ControlliDisattivati());
    EXPECT_FALSE(alone.sdButton1(9)->Enabled() || alone.sdButton1(10)->Enabled());
    alone.AttivaDBControlli();
    EXPECT_FALSE(alone.ControlliDisattivati());
}

#include "locking_tests.moc"

INSTANTIATE_TEST_SUITE_P(Engines, LockingTest, tavtest::bothEngines(), tavtest::engineParamName);
