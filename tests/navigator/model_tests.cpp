// The data control's item model and current row while the navigator drives the data control:
// its moves, additions, deletions and the search panel's sorts and filters, checked at every
// step by Qt's model tester (a failure aborts the program).
#include "panel_fixture.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

using namespace navtest;

namespace {

class NavigatorModelTest : public PanelTest {
public:
    QAbstractItemModel* model() const { return data->itemModel(); }
    QStringList surnames() const {
        QStringList out;
        for (int r = 0; r < model()->rowCount(); ++r) out << model()->index(r, 2).data().toString();
        return out;
    }
    int currentRow() const { return data->selectionModel()->currentIndex().row(); }
};

TEST_P(NavigatorModelTest, TheModelFollowsTheToolbarAndThePanels) {
    build(QStringLiteral("Persone"));
    show();
    QAbstractItemModelTester tester(model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy resets(model(), &QAbstractItemModel::modelReset);
    QSignalSpy inserted(model(), &QAbstractItemModel::rowsInserted);
    EXPECT_EQ(model()->rowCount(), 8);
    EXPECT_EQ(currentRow(), 0);

    click(2);
    click(2);
    EXPECT_EQ(currentRow(), 2);
    click(3);
    EXPECT_EQ(currentRow(), 7);

    // Aggiungi stores the new record at once and makes it current: a row at the end.
    QObject::connect(nav, &Navrel::BeforeUpdate, cognome, [this] { cognome->setText(QStringLiteral("Nuovi")); });
    click(6);
    ASSERT_EQ(inserted.size(), 1);
    EXPECT_EQ(model()->rowCount(), 9);
    EXPECT_EQ(currentRow(), 8);
    EXPECT_EQ(resets.size(), 0);

    // Elimina, answered Yes, deletes the record and opens the set anew at its first record.
    box->answers << platform::vbYes;
    click(7);
    EXPECT_EQ(model()->rowCount(), 8);
    EXPECT_EQ(currentRow(), 0);
    EXPECT_EQ(surnames().first(), "Rossi");

    // The panel's search and sort assign other sets; closing it with "restore" the full one.
    click(4);
    function("Cerca");
    field("Cognome");
    search(QStringLiteral("ross"));
    EXPECT_EQ(surnames(), QStringList({"Rossi", "Rossini"}));
    function("Ordina");
    field("Nome");
    clickOption("Option2");
    EXPECT_EQ(surnames(), QStringList({"Rossini", "Rossi"}));
    EXPECT_EQ(currentRow(), 0);
    clickButton("sdButton2");
    EXPECT_EQ(model()->rowCount(), 8);
    EXPECT_GE(resets.size(), 4);

    // A row chosen in a view moves the set, and the navigator's status follows it.
    data->selectionModel()->setCurrentIndex(model()->index(4, 1), QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(position(), 5);
    click(2);
    EXPECT_EQ(status(), QStringLiteral("Voce n° 6"));
    EXPECT_EQ(currentRow(), 5);
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Engines, NavigatorModelTest, tavtest::bothEngines(), tavtest::engineParamName);
