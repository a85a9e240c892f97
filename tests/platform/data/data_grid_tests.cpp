// The data grid over a data control: following the record set both ways, cell edits saved or
// refused, locked splits, the splits by name, form files, and a table larger than any screen.
#include "data_fixture.h"

#include "common/errors.h"
#include "platform/data/data_control.h"
#include "platform/data/data_grid.h"
#include "platform/data/recordset.h"
#include "platform/host/class_registry.h"
#include "platform/host/dispatch.h"
#include "platform/host/error.h"
#include "platform/host/form.h"
#include "platform/host/form_file.h"
#include "platform/host/test_services.h"
#include "platform/widgets/text_box.h"
#include "platform/widgets/widgets.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

namespace {

using namespace platform;
using datatest::queryText;
using tavtest::errorOf;

class GridFixture : public datatest::EngineDataFixture {
protected:
    void SetUp() override {
        EngineDataFixture::SetUp();
        registerDataClasses();
        registerWidgetClasses();
    }
    // A form with Data1 over `source`, the grid and a text box bound to Cognome (for Contatti).
    void open(const QString& source = QStringLiteral("Contatti"), const QVariantList& layout = {}) {
        form = std::make_unique<Form>();
        form->resize(900, 420);
        data = form->add<Data>(QStringLiteral("Data1"));
        store.point(data);
        form->setDirectory(dir.path());
        data->setRecordSource(source);
        data->setGeometry(0, 380, 300, 24);
        grid = form->add<DataGrid>(QStringLiteral("grdContatti"));
        grid->setDataSource(QStringLiteral("Data1"));
        if (!layout.isEmpty()) grid->setSplitLayout(layout);
        grid->setGeometry(0, 0, 640, 360);
        cognome = form->add<TextBox>(QStringLiteral("txtCognome"));
        cognome->setDataSource(QStringLiteral("Data1"));
        if (source == QLatin1String("Contatti")) cognome->setDataField(QStringLiteral("Cognome"));
        else cognome->setDataSource(QString());
        cognome->setGeometry(660, 10, 200, 24);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        ASSERT_TRUE(data->recordset());
    }
    Recordset& rs() { return *data->recordset(); }
    QTableView* view(int split = 0) { return grid->splitView(split); }
    // The grid's current row as a record position; -1 when none is current.
    qint64 gridRow() {
        const QModelIndex c = view()->selectionModel()->currentIndex();
        return c.isValid() ? grid->topRecord() + c.row() : -1;
    }
    QString cell(qint64 record, int column) {
        return grid->model()->index(int(record - grid->topRecord()), column).data().toString();
    }
    QPoint at(qint64 record, int column, int split = 0) {
        return view(split)->visualRect(grid->model()->index(int(record - grid->topRecord()), column)).center();
    }
    void click(qint64 record, int column, int split = 0) {
        QTest::mouseClick(view(split)->viewport(), Qt::LeftButton, {}, at(record, column, split));
    }
    // The open editor; a closed one may linger, hidden, until the event loop deletes it.
    QLineEdit* editor(int split = 0) {
        for (QLineEdit* e : view(split)->findChildren<QLineEdit*>())
            if (e->isVisible()) return e;
        return nullptr;
    }
    // Clicks a cell of the current row, opens it with F2, and types into it (Enter to commit).
    void typeInto(int column, const QString& text, bool commit = true, int split = 0) {
        click(rs().AbsolutePosition(), column, split);
        QTest::keyClick(view(split), Qt::Key_F2);
        QLineEdit* e = editor(split);
        ASSERT_NE(e, nullptr) << "no editor opened";
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        if (!text.isEmpty()) QTest::keyClicks(e, text);
        if (commit) QTest::keyClick(e, Qt::Key_Return);
    }

    platform::testing::MessageBoxGuard msg;   // before the form, so that it outlives it
    std::unique_ptr<Form> form;
    Data* data = nullptr;
    DataGrid* grid = nullptr;
    TextBox* cognome = nullptr;
};

// The grid over both engines.
class GridTest : public tavtest::OnEngines<GridFixture> {};

// Contatti's fields: ID 0, Nome 1, Cognome 2, Citta 3, Email 4, Codice 5, Attivo 6.
constexpr int kNome = 1, kCognome = 2, kAttivo = 6;

TEST_P(GridTest, FollowsTheRecordSetBothWays) {
    open();
    EXPECT_EQ(grid->model()->columnCount(), 7);
    EXPECT_EQ(grid->model()->headerData(kCognome, Qt::Horizontal).toString(), QStringLiteral("Cognome"));
    EXPECT_EQ(cell(0, kCognome), QStringLiteral("Rossi"));
    EXPECT_EQ(cell(3, kNome), QString());   // NULL shows empty
    EXPECT_EQ(gridRow(), 0);

    // The set moves the grid.
    rs().MoveNext();
    rs().MoveNext();
    EXPECT_EQ(gridRow(), 2);
    rs().MoveLast();
    EXPECT_EQ(gridRow(), 5);

    // The grid moves the set, and the form's bound controls with it.
    int repositions = 0;
    QObject::connect(data, &Data::Reposition, [&] { ++repositions; });
    click(1, kNome);
    EXPECT_EQ(rs().AbsolutePosition(), 1);
    EXPECT_EQ(cognome->Text(), QStringLiteral("Rossini"));
    EXPECT_EQ(repositions, 1);
    QTest::keyClick(view(), Qt::Key_Down);
    EXPECT_EQ(rs().AbsolutePosition(), 2);
    QTest::keyClick(view(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(rs().AbsolutePosition(), 5);
    QTest::keyClick(view(), Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(rs().AbsolutePosition(), 0);
    QTest::keyClick(view(), Qt::Key_Up);   // already on the first: stays, no move
    EXPECT_EQ(rs().AbsolutePosition(), 0);
    EXPECT_EQ(gridRow(), 0);
    EXPECT_TRUE(msg->shown.isEmpty());
}

TEST_P(GridTest, ChoosingARowSavesTheFormsTypingFirstOrKeepsTheRow) {
    open();
    cognome->setText(QStringLiteral("Rossetti"));
    cognome->setDataChanged(true);
    click(2, kNome);
    EXPECT_EQ(stored("SELECT Cognome FROM Contatti WHERE ID = 1"), QStringLiteral("Rossetti"));
    EXPECT_EQ(rs().AbsolutePosition(), 2);

    // Cognome is NOT NULL: the emptied box is refused, the user told, and the row kept.
    cognome->setText(QString());
    cognome->setDataChanged(true);
    click(4, kNome);
    ASSERT_EQ(msg->shown.size(), 1);
    EXPECT_EQ(msg->shown[0].title, QStringLiteral("Data1"));
    EXPECT_EQ(rs().AbsolutePosition(), 2);
    EXPECT_EQ(gridRow(), 2);
    EXPECT_TRUE(view()->selectionModel()->isRowSelected(int(2 - grid->topRecord()), {}));
    QTest::keyClick(view(), Qt::Key_Down);   // the keys are refused the same way
    EXPECT_EQ(msg->shown.size(), 2);
    EXPECT_EQ(rs().AbsolutePosition(), 2);
    EXPECT_EQ(cognome->Text(), QString());   // the typing is still there
    EXPECT_EQ(stored("SELECT Cognome FROM Contatti WHERE ID = 3"), QStringLiteral("D'Angelo"));
}

TEST_P(GridTest, ACellEditIsSavedWhenTheRowIsLeftOrTheDataControlSaves) {
    open();
    typeInto(kCognome, QStringLiteral("Verdini"));
    EXPECT_EQ(cell(0, kCognome), QStringLiteral("Verdini"));
    EXPECT_NE(rs().EditMode(), int(Recordset::EditNone));
    EXPECT_EQ(stored("SELECT Cognome FROM Contatti WHERE ID = 1"), QStringLiteral("Rossi"));   // not yet
    QTest::keyClick(view(), Qt::Key_Down);
    EXPECT_EQ(stored("SELECT Cognome FROM Contatti WHERE ID = 1"), QStringLiteral("Verdini"));
    EXPECT_EQ(rs().AbsolutePosition(), 1);
    EXPECT_EQ(rs().EditMode(), int(Recordset::EditNone));

    // The data control's save takes the grid's change without moving.
    typeInto(kNome, QStringLiteral("Annalisa"));
    data->SaveBoundRecord();
    EXPECT_EQ(stored("SELECT Nome FROM Contatti WHERE ID = 2"), QStringLiteral("Annalisa"));
    EXPECT_EQ(rs().AbsolutePosition(), 1);

    // An emptied cell stores NULL; an unchanged one starts no edit.
    typeInto(kNome, QString());
    data->SaveBoundRecord();
    EXPECT_EQ(stored("SELECT Nome FROM Contatti WHERE ID = 2"), QStringLiteral("NULL"));
    typeInto(kCognome, QStringLiteral("Rossini"));
    EXPECT_EQ(rs().ownEditMode(), int(Recordset::EditNone));
    EXPECT_TRUE(msg->shown.isEmpty());
}

TEST_P(GridTest, TypingInAnOpenCellIsSavedByAnyMoveAndNeverLandsOnAnotherRecord) {
    open();
    // Still typing (no Enter) when code moves the set: the owner's save writes it to its record.
    typeInto(kCognome, QStringLiteral("Bianchetti"), false);
    EXPECT_NE(rs().EditMode(), int(Recordset::EditNone));
    rs().MoveNext();
    EXPECT_EQ(stored("SELECT Cognome FROM Contatti WHERE ID = 1"), QStringLiteral("Bianchetti"));
    EXPECT_EQ(stored("SELECT Cognome FROM Contatti WHERE ID = 2"), QStringLiteral("Rossini"));
    EXPECT_EQ(editor(), nullptr);

    // Typing discarded by the data control (UpdateControls, CancelUpdate) goes with the editor.
    typeInto(kCognome, QStringLiteral("Scartato"), false);
    rs().CancelUpdate();
    EXPECT_EQ(rs().EditMode(), int(Recordset::EditNone));
    rs().MoveNext();
    data->SaveBoundRecord();
    EXPECT_EQ(stored("SELECT count(*) FROM Contatti WHERE Cognome = 'Scartato'"), QStringLiteral("0"));

    // Escape in the grid undoes the row's changes.
    typeInto(kCognome, QStringLiteral("Annullato"));
    QTest::keyClick(view(), Qt::Key_Escape);
    EXPECT_EQ(rs().EditMode(), int(Recordset::EditNone));
    EXPECT_EQ(cell(2, kCognome), QStringLiteral("D'Angelo"));
}

TEST_P(GridTest, ARefusedSaveShowsItsMessageAndKeepsTheRowAndTheEdit) {
    open();
    // A value the column's type refuses: told at once, the editor keeps it.
    typeInto(kAttivo, QStringLiteral("forse"));
    ASSERT_EQ(msg->shown.size(), 1);
    EXPECT_TRUE(msg->shown[0].prompt.contains(QLatin1String("Attivo"))) << msg->shown[0].prompt.toStdString();
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->text(), QStringLiteral("forse"));
    QTest::keyClick(editor(), Qt::Key_Escape);

    // A save the data refuse (NOT NULL) when the row is left.
    typeInto(kCognome, QString());
    QTest::keyClick(view(), Qt::Key_Down);
    ASSERT_EQ(msg->shown.size(), 2);
    EXPECT_EQ(rs().AbsolutePosition(), 0);
    EXPECT_EQ(gridRow(), 0);
    EXPECT_EQ(cell(0, kCognome), QString());   // the edit is still shown, still pending
    EXPECT_NE(rs().ownEditMode(), int(Recordset::EditNone));
    click(3, kNome);
    EXPECT_EQ(msg->shown.size(), 3);
    EXPECT_EQ(rs().AbsolutePosition(), 0);
    typeInto(kCognome, QStringLiteral("Neri"));
    click(3, kNome);
    EXPECT_EQ(rs().AbsolutePosition(), 3);
    EXPECT_EQ(stored("SELECT Cognome FROM Contatti WHERE ID = 1"), QStringLiteral("Neri"));

    // Another program changed the record meanwhile: the conditional save refuses, row kept.
    typeInto(kCognome, QStringLiteral("Bianchini"));
    store.exec("UPDATE Contatti SET Cognome = 'Altro' WHERE ID = 4");
    QTest::keyClick(view(), Qt::Key_Down);
    ASSERT_EQ(msg->shown.size(), 4);
    EXPECT_TRUE(msg->shown[3].prompt.contains(QLatin1String("another user"))) << msg->shown[3].prompt.toStdString();
    EXPECT_EQ(rs().AbsolutePosition(), 3);
    EXPECT_EQ(stored("SELECT Cognome FROM Contatti WHERE ID = 4"), QStringLiteral("Altro"));
}

TEST_P(GridTest, ALockedSplitRefusesTypingAndPasteButAllowsSelection) {
    open(QStringLiteral("Contatti"), {QVariantMap{{"ColumnCount", 3}, {"Locked", true}}, QVariantMap{}});
    QTableView* locked = view(0);
    // Split 0 shows ID, Nome, Cognome; split 1 the rest.
    EXPECT_FALSE(locked->isColumnHidden(kCognome));
    EXPECT_TRUE(locked->isColumnHidden(3));
    EXPECT_TRUE(view(1)->isColumnHidden(kCognome));
    EXPECT_FALSE(view(1)->isColumnHidden(3));

    click(2, kCognome);   // selection moves the record
    EXPECT_EQ(rs().AbsolutePosition(), 2);
    QTest::keyClick(locked, Qt::Key_X);
    QTest::keyClick(locked, Qt::Key_F2);
    QTest::mouseDClick(locked->viewport(), Qt::LeftButton, {}, at(2, kCognome));
    EXPECT_EQ(editor(0), nullptr);
    QApplication::clipboard()->setText(QStringLiteral("Incollato"));
    QTest::keyClick(locked, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(cell(2, kCognome), QStringLiteral("D'Angelo"));
    EXPECT_EQ(rs().EditMode(), int(Recordset::EditNone));
    QTest::keyClick(locked, Qt::Key_C, Qt::ControlModifier);   // copying is allowed
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("D'Angelo"));

    // The other split edits and pastes; tab-separated text fills the cells that follow.
    QApplication::clipboard()->setText(QStringLiteral("Roma\tluca@roma.it"));
    click(2, 3, 1);
    QTest::keyClick(view(1), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(cell(2, 3), QStringLiteral("Roma"));
    EXPECT_EQ(cell(2, 4), QStringLiteral("luca@roma.it"));
    data->SaveBoundRecord();
    EXPECT_EQ(stored("SELECT Citta || ' ' || Email FROM Contatti WHERE ID = 3"), QStringLiteral("Roma luca@roma.it"));

    // Locking a split with an open editor writes what was typed and closes it.
    setProperty(grid->splitsObject()->Item(1), QStringLiteral("Locked"), false);
    typeInto(5, QStringLiteral("Z9"), false, 1);
    setProperty(grid->splitsObject()->Item(1), QStringLiteral("Locked"), true);
    EXPECT_EQ(editor(1), nullptr);
    EXPECT_EQ(cell(2, 5), QStringLiteral("Z9"));
    QTest::keyClick(view(1), Qt::Key_X);
    EXPECT_EQ(editor(1), nullptr);
}

TEST_P(GridTest, SplitsByNameAsTheNavigatorLocksThem) {
    open(QStringLiteral("Contatti"), {QVariantMap{{"ColumnCount", 2}}, QVariantMap{{"ColumnCount", 2}}, QVariantMap{{"Locked", true}}});
    EXPECT_TRUE(typeIs(grid, QStringLiteral("DataGrid")));
    auto* splits = qvariant_cast<QObject*>(getProperty(grid, QStringLiteral("Splits")));
    ASSERT_NE(splits, nullptr);
    EXPECT_EQ(getProperty(splits, QStringLiteral("Count")).toInt(), 3);

    auto* first = qvariant_cast<QObject*>(getProperty(grid, QStringLiteral("Splits"), {QVariant::fromValue(qint16(0))}));
    ASSERT_NE(first, nullptr);
    setProperty(first, QStringLiteral("Locked"), true);
    const auto locked = [&](int i) {
        return getProperty(getProperty(splits, QStringLiteral("Item"), {QVariant::fromValue(qint16(i))}).value<QObject*>(),
                           QStringLiteral("Locked")).toBool();
    };
    EXPECT_TRUE(locked(0));
    EXPECT_FALSE(locked(1));
    EXPECT_TRUE(locked(2));   // its own setting, untouched
    setProperty(first, QStringLiteral("Locked"), false);
    EXPECT_FALSE(locked(0));
    EXPECT_FALSE(locked(1));
    EXPECT_TRUE(locked(2));

    // Each split's column range, and what an index outside the collection does.
    const auto firstColumn = [&](int i) { return grid->splitsObject()->Item(i)->FirstColumn(); };
    EXPECT_EQ(firstColumn(0), 0);
    EXPECT_EQ(firstColumn(1), 2);
    EXPECT_EQ(firstColumn(2), 4);
    EXPECT_FALSE(view(2)->isColumnHidden(6));
    EXPECT_TRUE(view(2)->isColumnHidden(3));
    EXPECT_EQ(errorOf([&] { getProperty(grid, QStringLiteral("Splits"), {QVariant::fromValue(qint16(3))}); }), int(ErrSubscript));
    EXPECT_EQ(errorOf([&] { getProperty(grid, QStringLiteral("Splits"), {QVariant::fromValue(qint16(-1))}); }), int(ErrSubscript));

    // Adding and removing splits by code.
    auto* added = qvariant_cast<QObject*>(callMethod(splits, QStringLiteral("Add")));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(grid->splitsObject()->Count(), 4);
    ASSERT_NE(grid->splitView(3), nullptr);
    callMethod(splits, QStringLiteral("Remove"), {1});
    EXPECT_EQ(grid->splitsObject()->Count(), 3);
    EXPECT_EQ(grid->splitView(3), nullptr);
    EXPECT_EQ(firstColumn(1), 2);   // the locked one, now second, follows the first
    EXPECT_TRUE(locked(1));
}

TEST_P(GridTest, TheGridFollowsASetThatChangesUnderIt) {
    open();
    // A deleted record, an added one, another record source, and none at all.
    rs().MoveLast();
    rs().Delete();
    EXPECT_EQ(grid->model()->rowCount(), 5);
    rs().AddNew();
    rs().setValue(QStringLiteral("Cognome"), QStringLiteral("Nuovi"));
    rs().Update();
    EXPECT_EQ(grid->model()->rowCount(), 6);
    EXPECT_EQ(cell(5, kCognome), QStringLiteral("Nuovi"));

    data->setRecordSource(QStringLiteral("SELECT Cognome, Nome FROM Contatti WHERE Citta = 'Roma' ORDER BY Cognome"));
    data->Refresh();
    EXPECT_EQ(grid->model()->columnCount(), 2);
    EXPECT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(cell(0, 0), QStringLiteral("D'Angelo"));
    EXPECT_EQ(gridRow(), 0);
    data->setRecordset(nullptr);
    EXPECT_EQ(grid->model()->rowCount(), 0);
    EXPECT_EQ(grid->model()->columnCount(), 0);
}

// A host that places a grid on a form already shown: it shows its data control's rows, every
// split with room of its own, before the event loop has run once (the next paint is of the
// whole screen, not of an empty grid or of one split).
TEST_P(GridTest, PlacedOnAShownFormItShowsItsRowsAndSplitsAtOnce) {
    open();
    rs().setAbsolutePosition(2);
    auto* late = form->add<DataGrid>(QStringLiteral("grdTardi"));
    late->setDataSource(QStringLiteral("Data1"));
    late->setSplitLayout({QVariantMap{{"ColumnCount", 2}}, QVariantMap{}});
    late->setGeometry(0, 0, 640, 200);
    EXPECT_EQ(late->model()->columnCount(), 7);
    EXPECT_GT(late->screenRows(), 3);
    EXPECT_EQ(late->model()->index(0, kCognome).data().toString(), QStringLiteral("Rossi"));
    EXPECT_EQ(late->splitView(0)->selectionModel()->currentIndex().row(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(late->splitView(i)->isVisible()) << i;
        EXPECT_GT(late->splitView(i)->viewport()->width(), 60) << i;
    }
    // Named another data control, or none, it follows at once too.
    late->setDataSource(QString());
    EXPECT_EQ(late->model()->columnCount(), 0);
}

TEST_P(GridTest, AHandlerThatClosesTheFormWhileTheGridMovesTheSet) {
    open();
    QObject::connect(data, &Data::Reposition, form.get(), [&] { form.reset(); });
    // Sent as the window system would: nothing touches the view after its press returns.
    QWidget* viewport = view()->viewport();
    const QPointF p = at(3, kNome);
    QMouseEvent press(QEvent::MouseButtonPress, p, viewport->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &press);
    EXPECT_EQ(form, nullptr);
    // And by the keyboard.
    open();
    QObject::connect(data, &Data::Reposition, form.get(), [&] { form.reset(); });
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(view(), &down);
    EXPECT_EQ(form, nullptr);
}

TEST_P(GridTest, OnlyTheRowsOnScreenAreRead) {
    store.exec("CREATE TABLE Molti (ID INTEGER PRIMARY KEY, Testo TEXT);"
                            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50000) "
                            "INSERT INTO Molti SELECT i, 'riga ' || i FROM n;");
    open(QStringLiteral("Molti"));
    const int screen = grid->screenRows();
    ASSERT_GT(screen, 5);
    EXPECT_LT(screen, 40);
    EXPECT_EQ(grid->model()->rowCount(), screen);
    EXPECT_LE(grid->rowsRead(), 3 * 16 + 3 * screen);
    EXPECT_EQ(grid->verticalBar()->maximum(), 50000 - (grid->verticalBar()->pageStep()));

    // A jump by the set: the grid scrolls to it and reads a window around it.
    const qint64 before = grid->rowsRead();
    rs().setAbsolutePosition(30000);
    EXPECT_EQ(gridRow(), 30000);
    EXPECT_LE(grid->topRecord(), 30000);
    EXPECT_GT(grid->topRecord() + grid->verticalBar()->pageStep(), 30000);
    EXPECT_EQ(cell(30000, 1), QStringLiteral("riga 30001"));
    grid->grab();   // paints the screen
    EXPECT_LE(grid->rowsRead() - before, 3 * screen + 48);

    // Scrolling by the bar shows other rows without moving the record set.
    grid->verticalBar()->setValue(grid->verticalBar()->maximum());
    EXPECT_EQ(rs().AbsolutePosition(), 30000);
    EXPECT_EQ(gridRow(), -1);   // the current record is off screen
    const qint64 lastRow = grid->topRecord() + grid->model()->rowCount() - 1;
    EXPECT_EQ(lastRow, 49999);
    EXPECT_EQ(cell(49999, 1), QStringLiteral("riga 50000"));
    click(49999, 1);
    EXPECT_EQ(rs().AbsolutePosition(), 49999);
    QTest::keyClick(view(), Qt::Key_PageUp);
    EXPECT_EQ(rs().AbsolutePosition(), 49999 - grid->verticalBar()->pageStep());
    EXPECT_EQ(gridRow(), rs().AbsolutePosition());
    EXPECT_TRUE(msg->shown.isEmpty());
}

// The grid keeps each cell's text laid out while its row is held: what it paints after a value
// changed under it is what a grid made anew paints, and a column narrowed under it shows its
// text elided, not cut off.
TEST_P(GridTest, KeptTextsFollowChangedValuesAndWidths) {
    open();
    view()->setColumnWidth(2, 200);
    const QImage before = grid->grab().toImage();
    rs().setAbsolutePosition(1);
    rs().Edit();
    rs().setValue(QStringLiteral("Cognome"), QStringLiteral("Rossellini Bevilacqua"));
    rs().Update();
    rs().MoveFirst();
    ASSERT_EQ(cell(1, 2), QStringLiteral("Rossellini Bevilacqua"));
    const QImage changed = grid->grab().toImage();
    EXPECT_NE(changed, before);
    // Inside the cell's first 60 pixels (short of its border), wide and narrowed.
    const QRect wide = view()->visualRect(grid->model()->index(1, 2)).translated(view()->viewport()->mapTo(grid, QPoint()));
    const QRect text(wide.left(), wide.top() + 1, 54, wide.height() - 2);
    view()->setColumnWidth(2, 60);
    const QImage narrowed = grid->grab().toImage();
    EXPECT_NE(narrowed.copy(text), changed.copy(text));

    open();
    view()->setColumnWidth(2, 200);
    EXPECT_EQ(grid->grab().toImage(), changed);
}

// --- form files ------------------------------------------------------------------------------

TEST_P(GridTest, AFormFilePlacesTheGridAndSurvivesARoundTrip) {
    const QString text = QStringLiteral("[form]\nName = \"frmGriglia\"\n\n[[control]]\nClass = \"Data\"\nName = \"Data1\"\n") +
        store.formSetting() + QStringLiteral("\nRecordSource = \"Contatti\"\n\n"
        "[[control]]\nClass = \"DataGrid\"\nName = \"grdContatti\"\nLeft = 120\nTop = 240\nWidth = 6000\nHeight = 3000\n"
        "DataSource = \"Data1\"\nToolTipText = \"I contatti\"\nBackColor = \"&H00E0FFFF&\"\nForeColor = \"&H00800000&\"\n"
        "MousePointer = 1\nFont = { Name = \"DejaVu Sans\", Size = 10, Bold = true }\n"
        "SplitLayout = [ { ColumnCount = 2, Locked = true }, { ColumnCount = 3 }, { Locked = false } ]\n");
    auto check = [](Form& f) {
        auto* g = qobject_cast<DataGrid*>(f.controls().find(QStringLiteral("grdContatti")));
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->className(), QStringLiteral("DataGrid"));
        EXPECT_EQ(g->Left(), 120);
        EXPECT_EQ(g->Top(), 240);
        EXPECT_EQ(g->Width(), 6000);
        EXPECT_EQ(g->Height(), 3000);
        EXPECT_EQ(g->DataSource(), QStringLiteral("Data1"));
        EXPECT_EQ(g->ToolTipText(), QStringLiteral("I contatti"));
        EXPECT_EQ(g->BackColor(), 0x00E0FFFFu);
        EXPECT_EQ(g->ForeColor(), 0x00800000u);
        EXPECT_EQ(g->MousePointer(), 1);
        EXPECT_EQ(g->Font().family(), QStringLiteral("DejaVu Sans"));
        EXPECT_TRUE(g->Font().bold());
        ASSERT_EQ(g->splitsObject()->Count(), 3);
        EXPECT_EQ(g->splitsObject()->Item(0)->ColumnCount(), 2);
        EXPECT_TRUE(g->splitsObject()->Item(0)->Locked());
        EXPECT_EQ(g->splitsObject()->Item(1)->ColumnCount(), 3);
        EXPECT_FALSE(g->splitsObject()->Item(1)->Locked());
        EXPECT_EQ(g->splitsObject()->Item(2)->ColumnCount(), 0);
    };
    auto first = loadFormFromText(text, QStringLiteral("griglia.form"), dir.path());
    check(*first);
    const QString saved = saveFormToText(*first, dir.path());
    EXPECT_TRUE(saved.contains(QLatin1String("SplitLayout = [ { ColumnCount = 2, Locked = true }"))) << saved.toStdString();
    EXPECT_FALSE(saved.contains(QLatin1String("Splits ="))) << saved.toStdString();
    auto second = loadFormFromText(saved, QStringLiteral("griglia2.form"), dir.path());
    check(*second);
    EXPECT_EQ(saveFormToText(*second, dir.path()), saved);

    // Shown, it is bound through DataSource alone: no complaint about a missing DataField.
    second->show();
    EXPECT_TRUE(msg->shown.isEmpty()) << msg->shown.value(0).prompt.toStdString();
    auto* g = qobject_cast<DataGrid*>(second->controls().find(QStringLiteral("grdContatti")));
    EXPECT_EQ(g->model()->rowCount(), 6);
    // A new grid writes no SplitLayout at all.
    auto plain = loadFormFromText(QStringLiteral("[[control]]\nClass = \"DataGrid\"\nName = \"g\"\n"), QStringLiteral("p.form"), dir.path());
    EXPECT_FALSE(saveFormToText(*plain, dir.path()).contains(QLatin1String("SplitLayout")));
}

TEST_P(GridTest, MistakesInAFormFileAreToldWithTheirLine) {
    struct Case {
        const char* line;
        const char* expected;
    } cases[] = {
        {"SplitLayout = [ { Colonne = 2 } ]", "griglia.form:3: grdContatti: SplitLayout: a split takes ColumnCount"},
        {"SplitLayout = [ { ColumnCount = -1 } ]", "griglia.form:3: grdContatti: SplitLayout: a split takes ColumnCount"},
        {"SplitLayout = [ { Locked = \"si\" } ]", "griglia.form:3: grdContatti: SplitLayout: a split takes ColumnCount"},
        {"SplitLayout = 2", "griglia.form:3: SplitLayout should be a list of tables"},
        {"SplitLayout = [ 1, 2 ]", "griglia.form:3: SplitLayout: arrays are not property values, but for a list of tables"},
        {"Splits = 2", "griglia.form:3: grdContatti: Splits is read-only"},
    };
    for (const Case& c : cases) {
        const QString text = QStringLiteral("[[control]]\nClass = \"DataGrid\"\n%1\nName = \"grdContatti\"\n").arg(QLatin1String(c.line));
        try {
            loadFormFromText(text, QStringLiteral("griglia.form"), dir.path());
            ADD_FAILURE() << c.line << ": loaded";
        } catch (const Error& e) {
            EXPECT_TRUE(e.description().startsWith(QLatin1String(c.expected))) << c.line << ": " << e.description().toStdString();
        }
    }
    // A misspelt data source is told when the form opens, as for any bound control.
    auto f = loadFormFromText(QStringLiteral("[[control]]\nClass = \"DataGrid\"\nName = \"g\"\nDataSource = \"Dati1\"\n"),
                              QStringLiteral("p.form"), dir.path());
    f->show();
    ASSERT_EQ(msg->shown.size(), 1);
    EXPECT_TRUE(msg->shown[0].prompt.contains(QLatin1String("'Dati1', which is no data control"))) << msg->shown[0].prompt.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, GridTest, tavtest::bothEngines(), tavtest::engineParamName);

}  // namespace
