#pragma once
// The record navigator: a control of fixed size (7620 x 1605 twips) that drives a data control
// of its host form, named by NomeDB. Its toolbar moves through the records, adds, deletes,
// modifies, saves and cancels; every command is announced by a pair of events and closed by
// AfterButton. Above the toolbar lie the search and sort panel and the print panel, hidden
// until the toolbar opens them.
//
// The child widgets carry their layout names (Label1, SSPanel1, sdButton1(i), ...) and are
// listed in ownControls(), never among the host form's controls.
#include "platform/data/data_control.h"
#include "platform/host/user_control.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <memory>

class QAction;
class QKeySequence;

namespace platform {
class Label;
class Panel3D;
class ListBox;
class TextBox;
class DropDownList;
class Report;
}  // namespace platform
namespace button { class axButton; }

namespace navigator {

class Navrel : public platform::UserControl {
    Q_OBJECT
    // Interface order; the registry's member table repeats it with the DISPIDs.
    Q_PROPERTY(bool ControlliDisattivati READ ControlliDisattivati WRITE setControlliDisattivati NOTIFY controlliDisattivatiChanged)
    Q_PROPERTY(QString NomeDB READ NomeDB WRITE setNomeDB NOTIFY nomeDBChanged)

public:
    static constexpr const char* ProgId = "Tavrion.Navrel";
    static constexpr int WidthTwips = 7620;
    static constexpr int HeightTwips = 1605;
    // The surface the widgets are laid out on; what lies below HeightTwips is never seen.
    static constexpr int LayoutHeightTwips = 4380;
    static constexpr int ButtonCount = 11;

    explicit Navrel(QWidget* parent = nullptr);
    ~Navrel() override;

    // --- published members ------------------------------------------------------------------
    bool ControlliDisattivati() const { return controlliDisattivati_; }
    void setControlliDisattivati(bool d);
    Q_INVOKABLE void TrovaDBControlli(QObject* ListB);
    QString NomeDB() const { return nomeDB_; }
    void setNomeDB(const QString& n);
    Q_INVOKABLE void LeggiDB(const QString& Nome, QObject* Txt, QObject* Txt1);
    // Lock and unlock the data-entry controls of the host form, chosen by class; the first also
    // disables Salva and Annulla. Neither reports a failure (navrel_locking.cpp).
    Q_INVOKABLE void DisattivaDBControlli();
    Q_INVOKABLE void AttivaDBControlli();

    // --- the container's side ------------------------------------------------------------------
    void ReadProperties(const platform::PropertyBag& bag) override;
    void WriteProperties(platform::PropertyBag& bag) override;
    void Show() override;
    QString namingMistake() const override;
    void Resize() override;
    // The container's Width and Height: the control keeps its fixed size.
    void setWidth(int twips) override;
    void setHeight(int twips) override;

    // The handler of sdButton1's Click, as the container delivers it with the element's index.
    void sdButton1_Click(qint16& Index);

    // --- the toolbar's commands as actions ------------------------------------------------------
    // Each toolbar command as a QAction, for an application's menus, context menus and its own
    // toolbars (navrel_actions.cpp): the button's picture, its Italian text, its tooltip (the
    // button's, which names the key) and its key, enabled exactly while the button is.
    // Triggering one is a click on the button: the same command, events, status texts and boxes.
    // The toolbar's keys are the actions' shortcuts: set another, or none, and the navigator
    // takes that key instead. It routes them itself, as it does with the toolbar (to the
    // navigator of the focused control, leaving a key the focused widget uses to it), in its
    // own window and in every window that shows one of its actions (a menu of the application's
    // main window), so their context is Qt::WidgetShortcut. Index as sdButton1's: 0 to 10, where
    // 5, the hidden element, has no command and stays invisible. Made when first asked for;
    // owned by the navigator.
    QAction* action(int index);
    QList<QAction*> commandActions();   // the eleven, by index: commandActions()[i] is action(i)

    // --- language ------------------------------------------------------------------------------
    // The navigator speaks Italian on every desktop: its status line, boxes (and their buttons),
    // panels, tooltips and the print preview it opens. An application that wants them in its
    // own language calls setUsesApplicationLanguage(true) once, before it creates its forms:
    // navigators made afterwards speak the language the library's texts were installed in
    // (platform::installTranslations: Italian, or English, which is also what a language the
    // library has no translation for reads in).
    static void setUsesApplicationLanguage(bool use);
    static bool usesApplicationLanguage();
    // One of the navigator's texts, written in Italian, in the navigator's language.
    QString tx(const char* italian) const;

    // --- what tests and hosts may look at -------------------------------------------------------
    // The attached data control; null before the first show, when NomeDB names none, or once
    // the data control has gone.
    platform::Data* DatiDB() const { return datiDB_.data(); }
    button::axButton* sdButton1(int index) const;
    platform::Label* Label1() const { return label1_; }
    platform::Panel3D* SSPanel1() const { return panel1_; }
    // The two panels are built the first time they are opened, or asked for here; until then
    // their widgets are not among the navigator's own controls.
    platform::Panel3D* SSPanel2() {
        buildSearchPanel();
        return panel2_;
    }
    platform::Panel3D* SSPanel3() {
        buildPrintPanel();
        return panel3_;
    }
    platform::Data* DBCR() const { return dbcr_; }
    platform::DropDownList* ComboBox1() {
        buildSearchPanel();
        return comboBox1_;
    }
    // The report control of the print panel, whose data source is DBCR.
    platform::Report* CR() {
        buildPrintPanel();
        return cr_;
    }

    // NomeControllo: a control's name as the navigator lists and matches it ("Data1",
    // "Data1(2)"); never fails.
    static QString NomeControllo(const QObject* control);
    // TrovaControllo: the first control of the host form whose NomeControllo equals `name`
    // regardless of letter case, or null. Fails with error 91 off a form.
    platform::Control* TrovaControllo(const QString& name) const;

signals:
    // The events, numbered 1 to 17 in this order.
    void BeforeMoveNext();
    void AfterMoveNext();
    void BeforeMovePrevious();
    void AfterMovePrevious();
    void BeforeMoveLast();
    void AfterMoveLast();
    void BeforeMoveFirst();
    void AfterMoveFirst();
    void AfterDelete();
    void BeforeDelete();
    void AfterButton(qint16& Index);
    void BeforeUpdate();
    void AfterUpdate();
    void BeforeAdd();
    void AfterAdd();
    void BeforeEdit();
    void AfterEdit();

    // Not one of the published events: the status line's text changed, as assistive technology
    // is told. A C++ host may mirror or log it.
    void statusChanged(const QString& text);
    // The published properties' new values (see platform::Control).
    void controlliDisattivatiChanged(bool ControlliDisattivati);
    void nomeDBChanged(const QString& NomeDB);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // Construction of the surface (navrel.cpp) and of the two panels (navrel_panels.cpp), each
    // panel once, when it is first opened: most forms never open them.
    void buildToolbar();
    void buildSearchPanel();
    void buildPrintPanel();   // after the search panel, so that the two stack in that order
    // The search and sort panel (navrel_search.cpp).
    void ComboBox1_Click();
    void Text1_Change();
    void List1_Click();
    void sort(bool descending);
    void sdButton2_Click();
    void sdButton3_Click();
    void applyLayout(bool search);
    void fillFieldList();
    QString chosenField() const;
    void listMatches();
    void showSearchRefusal(const QString& why);   // empty: the search was made
    // The print panel (navrel_print.cpp).
    void openPrintPanel();
    void OACLabel1_Click();
    void sdButton4_Click();
    void pointDBCRBack();
    void followHostDatabase();

    // The toolbar (navrel_toolbar.cpp). A command that finds, after raising an event, that a
    // handler destroyed the navigator throws Gone, which unwinds to the click's handler and
    // ends it there without touching the navigator again.
    struct Gone {};
    void runCommand(int index);
    void moveFirst();
    void movePrevious();
    void moveNext();
    void moveLast();
    void openPanel();
    void addRecord();
    void deleteRecord();
    void editRecord();
    void saveEdit();
    void cancelEdit();
    void savePending();
    // Saves through the data control; when the data refuse, the status line reads
    // `refusedStatus` and Salva and Annulla are offered before the refusal goes on to fail().
    void saveBound(const QString& refusedStatus);
    void fail(const platform::Error& e);
    void raise(void (Navrel::*event)());
    // Runs a call of the data control or of its record set, which raises events to the host
    // (Reposition, the bound boxes' Change): a handler that destroyed the navigator meanwhile
    // ends the command with Gone, whether the call returned or failed.
    template <class F>
    void act(F&& call) {
        const QPointer<Navrel> self(this);
        try {
            call();
        } catch (const Gone&) {
            throw;
        } catch (...) {
            if (!self) throw Gone{};
            throw;
        }
        if (!self) throw Gone{};
    }
    // Writes the status line and tells whoever listens (statusChanged): may throw Gone.
    void setStatus(const QString& text);
    void setEnabledRange(int from, int to, bool enabled);
    // The data control and its current record set, read afresh at every use; error 91 when
    // there is none.
    platform::Data& dati() const;
    std::shared_ptr<platform::Recordset> rs() const;
    QString positionText() const;

    // Keyboard (navrel_keys.cpp): the form's shortcuts for the toolbar.
    bool handleShortcut(QObject* watched, QKeyEvent* e);
    // Whether the navigator takes keys typed in `window`: at run time, shown there or with one
    // of its actions shown there.
    bool takesKeysIn(const QWidget* window) const;
    Navrel* keyTarget(QWidget* focus, const QWidget* window) const;
    // The toolbar button whose key `e` is, or -1.
    int commandOfKey(const QKeyEvent* e) const;
    // The key of toolbar button `index` as its tooltip shows it ("Ctrl+Home"); empty for none.
    QString shortcutText(int index) const;
    static QKeySequence defaultShortcut(int index);
    // The command's name ("Avanti"); the button's tooltip: its name, and its key when it has one.
    QString commandName(int index) const;
    QString toolTipOf(int index) const;
    // Actions (navrel_actions.cpp).
    void buildActions();
    void keyChanged(int index);
    QAction* actions_[ButtonCount] = {};

    void watchData(platform::Data* d);
    void updateCountTip();
    // The data control's record moved: by anything but the navigator itself, the status line
    // tells where it now stands.
    void followRecord();
    // Held while the navigator itself moves the record set (a command, a reaction of a panel),
    // whose moves write no status of their own; a handler may end the navigator meanwhile.
    struct Acting {
        explicit Acting(Navrel* n) : nav(n) { ++n->acting_; }
        ~Acting() {
            if (nav) --nav->acting_;
        }
        Acting(const Acting&) = delete;
        Acting& operator=(const Acting&) = delete;
        QPointer<Navrel> nav;
    };
    int acting_ = 0;
    // The record set the panel's last search or sort made the data control's: on it, even
    // empty, button 4 opens the panel again, so that the user can search anew or restore.
    std::weak_ptr<platform::Recordset> panelSet_;

    bool controlliDisattivati_ = false;
    QString nomeDB_;
    QPointer<platform::Data> datiDB_;
    QMetaObject::Connection dataConnection_;

    platform::Data* dbcr_ = nullptr;
    platform::Panel3D* panel1_ = nullptr;
    platform::Panel3D* panel2_ = nullptr;
    platform::Panel3D* panel3_ = nullptr;
    button::axButton* buttons_[ButtonCount] = {};
    platform::Label* label1_ = nullptr;
    platform::DropDownList* comboBox1_ = nullptr;
    platform::DropDownList* comboBox2_ = nullptr;
    platform::TextBox* text1_ = nullptr;
    platform::ListBox* list1_ = nullptr;
    platform::ListBox* list2_ = nullptr;
    platform::Report* cr_ = nullptr;
};

// Registers "Tavrion.Navrel" with the container's class registry.
void registerNavigatorClasses();

}  // namespace navigator
