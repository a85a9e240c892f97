#pragma once
// The navigator's private part: its widgets, its state and the routines of its toolbar, keys,
// actions and panels. Not installed: it changes without changing the installed class.
#include "navigator/navrel.h"

#include <QKeySequence>
#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <memory>

class QKeyEvent;

namespace platform {
class Error;
class Recordset;
}  // namespace platform

namespace navigator {

struct Navrel::Private {
    explicit Private(Navrel* owner) : q(owner) {}
    Private(const Private&) = delete;
    Private& operator=(const Private&) = delete;

    Navrel* const q;
    QString tx(const char* italian) const { return q->tx(italian); }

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
        const QPointer<Navrel> self(q);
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
        explicit Acting(Private* p) : nav(p->q) { ++p->acting_; }
        ~Acting() {
            if (nav) --nav->d->acting_;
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

}  // namespace navigator
