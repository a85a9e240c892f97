// The toolbar's commands as QActions: what each one carries, its enabled state through the
// toolbar's configurations, triggering as a click, keys remapped or removed, and the keys of a
// navigator whose actions an application's own window shows.
#include "navigator_fixture.h"

#include <QAction>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

using namespace navtest;

namespace {

class ActionsTest : public NavigatorTest {
public:
    // "1" for each enabled action, by index 0 to 10, as enabled() shows the buttons; "-" for the
    // invisible one of the hidden element, which Qt never counts as enabled.
    QString actionsEnabled() {
        QString s;
        for (QAction* a : nav->commandActions()) s += !a->isVisible() ? QLatin1Char('-') : a->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    }
    // The buttons' enabled(), the hidden element's as "-".
    QString visibleEnabled() const {
        QString s = enabled();
        s[5] = QLatin1Char('-');
        return s;
    }
    // A new contact needs a surname: Aggiungi stores it at once.
    void giveNewRecordsASurname() {
        QObject::connect(nav, &Navrel::BeforeUpdate, cognome, [this] {
            if (data->recordset()->EditMode() == platform::Recordset::EditAdd) cognome->setText(QStringLiteral("Nuovi"));
        });
    }
};

TEST_P(ActionsTest, EachCommandWithItsPictureTextTooltipAndKey) {
    build();
    show();
    struct Case {
        int index;
        const char* text;
        const char* key;
    };
    const Case cases[] = {
        {0, "Primo", "Ctrl+Home"},    {1, "Indietro", "PgUp"},     {2, "Avanti", "PgDown"},       {3, "Ultimo", "Ctrl+End"},
        {4, "Cerca,ordina,stampa...", "Ctrl+F"}, {5, "", ""},        {6, "Aggiungi", "Ctrl+N"},     {7, "Elimina", "Ctrl+Shift+Del"},
        {8, "Modifica", "F2"},        {9, "Salva", "Ctrl+S"},      {10, "Annulla", "Esc"},
    };
    const QList<QAction*> all = nav->commandActions();
    ASSERT_EQ(all.size(), Navrel::ButtonCount);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        QAction* a = nav->action(c.index);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a, all[c.index]);
        EXPECT_EQ(a->parent(), nav);
        EXPECT_EQ(a->text(), QString::fromUtf8(c.text));
        EXPECT_EQ(a->shortcut().toString(QKeySequence::PortableText), QString::fromUtf8(c.key));
        EXPECT_EQ(a->toolTip(), nav->sdButton1(c.index)->ToolTipText());
        EXPECT_TRUE(a->toolTip().startsWith(a->text()));
        EXPECT_FALSE(a->icon().isNull());
        EXPECT_EQ(a->isVisible(), c.index != 5) << "the hidden element has no command";
        EXPECT_EQ(a->shortcutContext(), Qt::WidgetShortcut) << "the navigator routes its keys";
    }
    EXPECT_EQ(nav->action(-1), nullptr);
    EXPECT_EQ(nav->action(Navrel::ButtonCount), nullptr);
    // The picture is the button's, its grey ground left out.
    const QImage icon = nav->action(2)->icon().pixmap(16, 16).toImage();
    EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);
}

// Browsing, editing, after add, panel open: the actions are enabled as the buttons are.
TEST_P(ActionsTest, EnabledAsTheirButtonsThroughTheToolbarsConfigurations) {
    build();
    show();
    giveNewRecordsASurname();
    const QString browsing = QStringLiteral("11111-11100"), editing = QStringLiteral("00000-00111");
    const QString afterAdd = QStringLiteral("11111-11111"), panelOpen = QStringLiteral("00000-00000");
    EXPECT_EQ(actionsEnabled(), browsing);
    struct Step {
        const char* what;
        std::function<void()> act;
        QString expected;
    };
    const Step steps[] = {
        {"Modifica", [&] { nav->action(8)->trigger(); }, editing},
        {"Salva", [&] { nav->action(9)->trigger(); }, browsing},
        {"Aggiungi", [&] { nav->action(6)->trigger(); }, afterAdd},
        {"Avanti", [&] { click(2); }, browsing},
        {"Cerca,ordina,stampa...", [&] { nav->action(4)->trigger(); }, panelOpen},
        {"Chiudi e accetta la selezione", [&] {
             auto* close = qobject_cast<button::axButton*>(nav->ownControls().find(QStringLiteral("sdButton3")));
             QTest::mouseClick(close, Qt::LeftButton, Qt::NoModifier, close->rect().center());
         }, browsing},
        {"F2", [&] { QTest::keyClick(nome->lineEdit(), Qt::Key_F2); }, editing},
        {"Esc", [&] { QTest::keyClick(nome->lineEdit(), Qt::Key_Escape); }, browsing},
    };
    nome->lineEdit()->setFocus();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        EXPECT_EQ(visibleEnabled(), s.expected);
        EXPECT_EQ(actionsEnabled(), s.expected);
    }
}

// Triggering an action is a click on its button: the same events, texts and boxes; a disabled
// one does nothing.
TEST_P(ActionsTest, TriggeringIsClickingTheButton) {
    build();
    show();
    SequenceLog log(nav, box, beeps);
    click(2);
    const QStringList clicked = log.take();
    data->recordset()->MoveFirst();
    log.skip();
    nav->action(2)->trigger();
    EXPECT_EQ(log.take(), clicked);
    EXPECT_EQ(position(), 2);

    box->answers = {platform::vbNo};
    click(7);
    const QStringList deleteClicked = log.take();
    click(2);   // a status to clear again, as before the click
    log.skip();
    box->answers = {platform::vbNo};
    nav->action(7)->trigger();
    EXPECT_EQ(log.take(), deleteClicked);
    EXPECT_TRUE(deleteClicked.contains(QStringLiteral("box: Attenzione...!!")));

    nav->action(9)->trigger();   // Salva, disabled while browsing
    EXPECT_TRUE(log.take().isEmpty());
}

TEST_P(ActionsTest, AKeyRemappedOrRemovedIsTheKeyTheNavigatorTakes) {
    build();
    show();
    QLineEdit* line = nome->lineEdit();
    line->setFocus();
    int clicks = 0;
    QObject::connect(nav, &Navrel::AfterButton, nav, [&](qint16&) { ++clicks; });
    QAction* avanti = nav->action(2);

    avanti->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_J));
    EXPECT_EQ(nav->sdButton1(2)->ToolTipText(), QStringLiteral("Avanti (Ctrl+J)"));
    EXPECT_EQ(avanti->toolTip(), QStringLiteral("Avanti (Ctrl+J)"));
    QTest::keyClick(line, Qt::Key_PageDown);
    EXPECT_EQ(clicks, 0) << "the old key is no longer Avanti's";
    QTest::keyClick(line, Qt::Key_J, Qt::ControlModifier);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(position(), 2);

    // Two keys: both work, the first is shown.
    avanti->setShortcuts({QKeySequence(Qt::Key_F8), QKeySequence(Qt::CTRL | Qt::Key_J)});
    QTest::keyClick(line, Qt::Key_F8);
    QTest::keyClick(line, Qt::Key_J, Qt::ControlModifier);
    EXPECT_EQ(position(), 4);
    EXPECT_EQ(avanti->toolTip(), QStringLiteral("Avanti (F8)"));

    // None: the command stays on its button and in the menus.
    avanti->setShortcut(QKeySequence());
    EXPECT_EQ(nav->sdButton1(2)->ToolTipText(), QStringLiteral("Avanti"));
    QTest::keyClick(line, Qt::Key_F8);
    EXPECT_EQ(position(), 4);
    avanti->trigger();
    EXPECT_EQ(position(), 5);

    // A key taken from one command and given to another.
    nav->action(0)->setShortcut(QKeySequence());
    nav->action(3)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Home));
    QTest::keyClick(line, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(status(), QStringLiteral("Fine archivio"));
}

// An application shows the commands in a menu of its own window: the keys work there too, with
// the navigator's rules (a key the focused widget uses stays with it).
TEST_P(ActionsTest, TheKeysWorkInAWindowThatShowsTheActions) {
    build();
    show();
    nav->setVisible_(false);   // attached once shown; the application's window has the commands
    QMainWindow window;
    auto* edit = new QLineEdit(&window);
    window.setCentralWidget(edit);
    QMenu* record = window.menuBar()->addMenu(QStringLiteral("Record"));
    int clicks = 0;
    QObject::connect(nav, &Navrel::AfterButton, nav, [&](qint16&) { ++clicks; });
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_PageDown);
    EXPECT_EQ(clicks, 0) << "a window without the commands";

    record->addActions(nav->commandActions());
    QTest::keyClick(edit, Qt::Key_PageDown);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(position(), 2);
    edit->setText(QStringLiteral("parole"));
    edit->setCursorPosition(0);
    QTest::keyClick(edit, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), QString()) << "Ctrl+Del is the line edit's";
    EXPECT_EQ(clicks, 1);
    QTest::keyClick(edit, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(position(), 5);
    EXPECT_EQ(status(), QStringLiteral("Fine archivio"));

    // A second navigator whose commands the window shows too: a key either could take drives neither.
    Navrel* other = placeNavrel(QStringLiteral("Data1"), QStringLiteral("Navrel2"));
    other->setVisible_(false);
    record->addActions(other->commandActions());
    QTest::keyClick(edit, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(position(), 5);
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Engines, ActionsTest, tavtest::bothEngines(), tavtest::engineParamName);
