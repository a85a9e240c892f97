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
#include <QString>
#include <memory>

class QAction;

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
    bool ControlliDisattivati() const;
    void setControlliDisattivati(bool d);
    Q_INVOKABLE void TrovaDBControlli(QObject* ListB);
    QString NomeDB() const;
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
    platform::Data* DatiDB() const;
    button::axButton* sdButton1(int index) const;
    platform::Label* Label1() const;
    platform::Panel3D* SSPanel1() const;
    // The two panels are built the first time they are opened, or asked for here; until then
    // their widgets are not among the navigator's own controls.
    platform::Panel3D* SSPanel2();
    platform::Panel3D* SSPanel3();
    platform::Data* DBCR() const;
    platform::DropDownList* ComboBox1();
    // The report control of the print panel, whose data source is DBCR.
    platform::Report* CR();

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
    // Everything else of the navigator (navrel_p.h): its widgets, its state and its routines,
    // out of the installed class so that they can change without changing its layout.
    struct Private;
    std::unique_ptr<Private> d;
};

// Registers "Tavrion.Navrel" with the container's class registry.
void registerNavigatorClasses();

}  // namespace navigator
