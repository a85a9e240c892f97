// `tavrion run FORM --events`: what a form's author reads of the events a host would receive.
#include "apps/tavrion/event_log.h"

#include "button/ax_button.h"
#include "common/sqlite_file.h"
#include "navigator/navrel.h"
#include "platform/data/data_control.h"
#include "platform/host/form.h"
#include "platform/host/test_services.h"
#include "platform/widgets/check_box.h"
#include "platform/widgets/text_box.h"
#include "platform/widgets/widgets.h"

#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Keeps the order of the lines. Callers end the prefix with the dot, so that "Data1." does not
// also take in a control named Data10.
QStringList only(const QStringList& lines, const QString& prefix) {
    QStringList out;
    for (const QString& l : lines)
        if (l.startsWith(prefix)) out << l;
    return out;
}

}  // namespace

TEST(Events, EveryControlOfTheFormWithItsParameters) {
    platform::registerWidgetClasses();
    platform::registerDataClasses();
    navigator::registerNavigatorClasses();
    QTemporaryDir dir;
    // A fatal failure inside a helper only leaves the helper; this wrapper ends the test as well,
    // so it does not go on without its table.
    ASSERT_NO_FATAL_FAILURE(tavtest::execSql(dir.filePath(QStringLiteral("t.sqlite")),
                                             "CREATE TABLE T (ID INTEGER PRIMARY KEY, Nome TEXT); INSERT INTO T VALUES (1, 'uno'), (2, 'due');"));

    platform::Form form;
    form.setDirectory(dir.path());
    form.resize(600, 300);
    auto* data = form.add<platform::Data>(QStringLiteral("Data1"));
    data->setDatabaseName(QStringLiteral("t.sqlite"));
    data->setRecordSource(QStringLiteral("T"));
    auto* nome = form.add<platform::TextBox>(QStringLiteral("txtNome"));
    nome->setDataSource(QStringLiteral("Data1"));
    nome->setDataField(QStringLiteral("Nome"));
    // The 1 is the control's index, which the log writes after the name, as in Opt(1).
    auto* option = form.add<platform::OptionButton>(QStringLiteral("Opt"), 1);
    option->move(0, 600, 1500, 300);
    auto* nav = form.add<navigator::Navrel>(QStringLiteral("Navrel1"));
    nav->restore(nullptr);
    nav->setNomeDB(QStringLiteral("Data1"));
    nav->move(0, 1200, 0, 0);

    QStringList lines;
    // Attached before the form is shown, because the first Reposition and Change are raised while
    // it opens.
    tavrion_app::logEvents(form, [&](const QString& l) { lines << l; });
    // A host handler that changes the by-reference index sees it after the log has.
    QObject::connect(nav, &navigator::Navrel::AfterButton, nav, [](qint16& i) { i = 99; });
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(only(lines, QStringLiteral("Data1.")), QStringList{QStringLiteral("Data1.Reposition")});
    EXPECT_EQ(only(lines, QStringLiteral("txtNome.")), QStringList{QStringLiteral("txtNome.Change")});

    // Drops the events of opening, so the next comparison holds those of the click alone.
    lines.clear();
    button::axButton* next = nav->sdButton1(2);
    QTest::mouseClick(next, Qt::LeftButton, Qt::NoModifier, next->rect().center());
    // In the order raised; the navigator's own widgets are not the form's controls, so their
    // events are not listed.
    EXPECT_EQ(lines, (QStringList{"Navrel1.BeforeMoveNext", "txtNome.Change", "Data1.Reposition", "Navrel1.AfterMoveNext",
                                  "Navrel1.AfterButton Index=2"}));
    EXPECT_EQ(nome->Text(), QStringLiteral("due"));

    lines.clear();
    // Setting the value from code raises Click too, without any mouse input.
    option->setValue(true);
    EXPECT_EQ(lines, QStringList{QStringLiteral("Opt(1).Click")});
}

TEST(Events, AButtonsMouseEventsWithTheirCoordinates) {
    platform::registerWidgetClasses();
    button::registerButtonClasses();
    platform::Form form;
    form.resize(200, 100);
    auto* b = form.add<button::axButton>(QStringLiteral("cmdOk"));
    b->restore(nullptr);
    b->setGeometry(10, 10, 60, 30);
    QStringList lines;
    tavrion_app::logEvents(form, [&](const QString& l) { lines << l; });
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    platform::testing::PointerGuard pointer;
    // Whatever was logged while the form came up is dropped, leaving only the click.
    lines.clear();
    // The point is relative to the button. It sits at (10, 10) on the form, so form coordinates
    // would have been logged as 15 and 17.
    QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, QPoint(5, 7));
    EXPECT_EQ(lines, (QStringList{"cmdOk.MouseDown Button=1 Shift=0 x=5 y=7", "cmdOk.MouseUp Button=1 Shift=0 x=5 y=7", "cmdOk.Click"}));
}
