// The records as an item model (Data::itemModel) and the current record as its current row
// (Data::selectionModel): typed values, following the data control, editing through the record
// set's rules, reading only what views ask for, and Qt's own mappers, proxies and views on top.
#include "data_fixture.h"

#include "platform/data/data_grid.h"
#include "platform/data/record_model.h"
#include "platform/data/recordset.h"
#include "platform/host/test_services.h"

#include <QAbstractButton>
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDataWidgetMapper>
#include <QDate>
#include <QDateTime>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTime>

static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using namespace platform;
using datatest::execSql;
using datatest::queryText;

namespace {

using Tester = QAbstractItemModelTester;

// The data control's Error events: number and text (the failure it tells of), in order.
struct ErrorLog {
    explicit ErrorLog(Data* d) {
        QObject::connect(d, &Data::Error, &context, [this, d](int number, int&) {
            raised.push_back({number, d->reportedError() ? d->reportedError()->description() : QString()});
        });
    }
    qsizetype size() const { return raised.size(); }
    bool isEmpty() const { return raised.isEmpty(); }
    QList<std::pair<int, QString>> raised;
    QObject context;
};
constexpr auto Fatal = QAbstractItemModelTester::FailureReportingMode::Fatal;

class RecordModelTest : public datatest::FormFixture {
protected:
    void SetUp() override {
        FormFixture::SetUp();
        makeForm();
    }
    // The form shown, its set open at the first record.
    void open() {
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        ASSERT_NE(data->recordset(), nullptr);
    }
    QAbstractTableModel* model() { return data->itemModel(); }
    QVariant cell(int row, int column, int role = Qt::DisplayRole) { return model()->data(model()->index(row, column), role); }
    QStringList column(int c) {
        QStringList out;
        for (int r = 0; r < model()->rowCount(); ++r) out << cell(r, c).toString();
        return out;
    }
    int field(const char* name) { return data->recordset()->fieldIndex(QLatin1String(name)); }
    int currentRow() { return data->selectionModel()->currentIndex().row(); }
    void click(Data::Arrow a) { data->arrow(a)->click(); }
    platform::testing::MessageBoxGuard box;
};

TEST_F(RecordModelTest, ARowPerRecordAndAColumnPerFieldHeadedByItsName) {
    open();
    Tester tester(model(), Fatal);
    EXPECT_EQ(model()->rowCount(), 6);
    ASSERT_EQ(model()->columnCount(), 7);
    QStringList headers;
    for (int c = 0; c < 7; ++c) headers << model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(headers, QStringList({"ID", "Nome", "Cognome", "Citta", "Email", "Codice", "Attivo"}));
    EXPECT_EQ(column(2), QStringList({"Rossi", "Rossini", "D'Angelo", "Bianchi", "Ñúñez", "Verdi"}));
    EXPECT_FALSE(cell(3, 1).isValid()) << "a NULL is an invalid QVariant";
    EXPECT_FALSE(cell(3, 1, Qt::EditRole).isValid());
    EXPECT_EQ(cell(0, 0, Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_TRUE(model()->flags(model()->index(0, 1)) & Qt::ItemIsEditable);
}

TEST_F(RecordModelTest, ValuesComeTypedAsTheirColumnsAreDeclared) {
    execSql(path, R"sql(
        CREATE TABLE Tipi (ID INTEGER PRIMARY KEY, Testo TEXT, Intero INTEGER, Reale REAL, Vero BOOLEAN,
                           Giorno DATE, Momento DATETIME, Ora TIME, Misto, Cifra NUMERIC);
        INSERT INTO Tipi VALUES
          (1, '12', 7, 1.5, 1, '2024-01-31', '2024-01-31 08:30:00', '08:30:15', 'x', 12),
          (2, NULL, NULL, NULL, 0, 'domani', '2024-02-29', '8 e mezza', 3, 1.25),
          (3, '', -1, 2, 'true', '2024-02-30', '2024-03-01T23:59:59.250', NULL, X'00', 'dodici');
    )sql");
    data->setRecordSource(QStringLiteral("Tipi"));
    open();
    Tester tester(model(), Fatal);
    struct Case {
        int row;
        const char* field;
        QVariant expected;
    };
    const Case cases[] = {
        {0, "Testo", QStringLiteral("12")},
        {0, "Intero", qlonglong(7)},
        {0, "Reale", 1.5},
        {0, "Vero", true},
        {1, "Vero", false},
        {2, "Vero", true},   // a Boolean stored as text
        {0, "Giorno", QDate(2024, 1, 31)},
        {1, "Giorno", QStringLiteral("domani")},       // no date: as it is stored
        {2, "Giorno", QStringLiteral("2024-02-30")},   // a day that does not exist
        {0, "Momento", QDateTime(QDate(2024, 1, 31), QTime(8, 30))},
        {1, "Momento", QDate(2024, 2, 29)},            // a date-time column holding a date
        {2, "Momento", QDateTime(QDate(2024, 3, 1), QTime(23, 59, 59, 250))},
        {0, "Ora", QTime(8, 30, 15)},
        {1, "Ora", QStringLiteral("8 e mezza")},
        {0, "Misto", QStringLiteral("x")},
        {1, "Misto", qlonglong(3)},
        {2, "Misto", QByteArray(1, '\0')},
        {0, "Cifra", qlonglong(12)},
        {1, "Cifra", 1.25},
        {2, "Testo", QStringLiteral("")},
        {1, "Testo", QVariant()},
        {1, "Intero", QVariant()},
        {2, "Ora", QVariant()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " row " + std::to_string(c.row));
        for (int role : {int(Qt::DisplayRole), int(Qt::EditRole)}) {
            const QVariant v = cell(c.row, field(c.field), role);
            EXPECT_EQ(v.metaType(), c.expected.metaType()) << v.metaType().name();
            EXPECT_EQ(v, c.expected) << v.toString().toStdString();
        }
    }
}

// The model follows every change of the set, by whom it is made; Qt's tester checks each step
// (a failure aborts the test program).
TEST_F(RecordModelTest, FollowsMovesFiltersSortsAdditionsAndDeletionsByCode) {
    open();
    Tester tester(model(), Fatal);
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(model());
    proxy.sort(2, Qt::DescendingOrder);
    Tester proxyTester(&proxy, Fatal);
    QSignalSpy resets(model(), &QAbstractItemModel::modelReset);
    QSignalSpy inserted(model(), &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(model(), &QAbstractItemModel::rowsRemoved);
    auto rs = data->recordset();

    click(Data::Next);
    click(Data::Last);
    rs->MovePrevious();
    EXPECT_EQ(resets.size() + inserted.size() + removed.size(), 0) << "a move changes no rows";
    EXPECT_EQ(currentRow(), 4);

    // A filter, then a sort: another set, shown by a reset.
    rs->setFilter(QStringLiteral("[Citta] like 'R*'"));
    data->setRecordset(rs->openRecordset());
    EXPECT_EQ(resets.size(), 1);
    EXPECT_EQ(column(2), QStringList({"Rossi", "D'Angelo"}));
    EXPECT_EQ(currentRow(), 0);
    data->recordset()->setSort(QStringLiteral("[Cognome]"));
    data->setRecordset(data->recordset()->openRecordset());
    EXPECT_EQ(column(2), QStringList({"D'Angelo", "Rossi"}));
    EXPECT_EQ(proxy.rowCount(), 2);

    // An addition joins the end of the set; the record it adds is made current by its bookmark.
    rs = data->recordset();
    rs->AddNew();
    rs->setValue(QStringLiteral("Cognome"), QStringLiteral("Neri"));
    rs->Update();
    ASSERT_EQ(inserted.size(), 1);
    EXPECT_EQ(inserted[0][1].toInt(), 2);
    EXPECT_EQ(inserted[0][2].toInt(), 2);
    rs->setBookmark(rs->LastModified());
    EXPECT_EQ(column(2), QStringList({"D'Angelo", "Rossi", "Neri"}));
    EXPECT_EQ(currentRow(), 2);
    EXPECT_EQ(proxy.data(proxy.index(0, 2)).toString(), "Rossi");

    // A delete removes its row; the rows after it move up.
    rs->MoveFirst();
    rs->Delete();
    ASSERT_EQ(removed.size(), 1);
    EXPECT_EQ(removed[0][1].toInt(), 0);
    EXPECT_EQ(column(2), QStringList({"Rossi", "Neri"}));
    EXPECT_EQ(currentRow(), -1) << "a deleted record is no row";
    rs->MoveNext();
    EXPECT_EQ(currentRow(), 0);

    // Refresh opens the record source anew.
    data->Refresh();
    EXPECT_EQ(resets.size(), 3);
    EXPECT_EQ(model()->rowCount(), 6);
    EXPECT_EQ(currentRow(), 0);

    // No set: no rows, no columns.
    data->setRecordset(nullptr);
    EXPECT_EQ(model()->rowCount(), 0);
    EXPECT_EQ(model()->columnCount(), 0);
}

TEST_F(RecordModelTest, ASaveChangesOnlyTheCellsItChanged) {
    open();
    Tester tester(model(), Fatal);
    auto* cognome = bind(QStringLiteral("txtCognome"), QStringLiteral("Cognome"));
    data->UpdateControls();
    QSignalSpy changed(model(), &QAbstractItemModel::dataChanged);
    model()->data(model()->index(0, 0));   // a view showed the row
    type(cognome, "Rossetti");
    data->SaveBoundRecord();
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex(), model()->index(0, 2));
    EXPECT_EQ(changed[0][1].toModelIndex(), model()->index(0, 2));
    EXPECT_EQ(cell(0, 2).toString(), "Rossetti");
    // Another user's change shows when the record is read anew.
    execSql(path, "UPDATE Contatti SET Email = 'nuovo@ex.it' WHERE ID = 1");
    changed.clear();
    data->recordset()->CancelUpdate();
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex(), model()->index(0, 4));
    EXPECT_EQ(cell(0, 4).toString(), "nuovo@ex.it");
}

// Both ways: the set's moves move the current row, and a view's row moves the set.
TEST_F(RecordModelTest, TheCurrentRecordIsTheCurrentRow) {
    open();
    QItemSelectionModel* selection = data->selectionModel();
    EXPECT_EQ(selection->model(), model());
    EXPECT_EQ(currentRow(), 0) << "the first record when the form is shown";
    EXPECT_TRUE(selection->isRowSelected(0));
    click(Data::Next);
    click(Data::Next);
    EXPECT_EQ(currentRow(), 2);
    EXPECT_TRUE(selection->isRowSelected(2));
    EXPECT_FALSE(selection->isRowSelected(0));

    QTableView view;
    view.setModel(model());
    view.setSelectionModel(selection);
    view.resize(500, 300);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QSignalSpy moved(data, &Data::Reposition);
    const QRect r = view.visualRect(model()->index(4, 1));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    EXPECT_EQ(data->recordset()->AbsolutePosition(), 4);
    EXPECT_EQ(moved.size(), 1);
    EXPECT_EQ(selection->currentIndex(), model()->index(4, 1)) << "the view's column is kept";
    QTest::keyClick(&view, Qt::Key_Up);
    EXPECT_EQ(data->recordset()->AbsolutePosition(), 3);

    // A row chosen while what was typed is refused: the record and the row stay.
    auto* cognome = bind(QStringLiteral("txtCognome"), QStringLiteral("Cognome"));
    data->UpdateControls();
    type(cognome, "");
    ErrorLog errors(data);
    selection->setCurrentIndex(model()->index(1, 1), QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(data->recordset()->AbsolutePosition(), 3);
    EXPECT_EQ(currentRow(), 3);
    EXPECT_EQ(cognome->Text(), "") << "the typing stays to be corrected";
    EXPECT_EQ(box->shown.size(), 1);
}

// What a bound box would get when the data refuse what was typed, the model gets for setData:
// the same error, raised once as the data control's Error event, and shown unless its handler
// says it told the user itself.
TEST_F(RecordModelTest, ARefusedValueRaisesErrorOnceAsABoundBoxWouldGetIt) {
    auto* cognome = bind(QStringLiteral("txtCognome"), QStringLiteral("Cognome"));
    auto* attivo = bind(QStringLiteral("txtAttivo"), QStringLiteral("Attivo"));
    auto* email = bind(QStringLiteral("txtEmail"), QStringLiteral("Email"));
    open();
    const std::pair<platform::TextBox*, QVariant> cases[] = {
        {cognome, QString()},                          // a required field emptied
        {attivo, QStringLiteral("sì e no")},           // no whole number
        {email, QStringLiteral("anna@ex.it")},         // a duplicate in a unique index
    };
    for (const auto& [bound, value] : cases) {
        SCOPED_TRACE(bound->DataField().toStdString());
        // The bound box's way.
        bound->setText(value.toString());
        int number = 0;
        QString description;
        try {
            data->SaveBoundRecord();
            ADD_FAILURE() << "saved";
        } catch (const Error& e) {
            number = e.number();
            description = e.description();
        }
        data->recordset()->CancelUpdate();
        ASSERT_NE(number, 0);

        // The model's way.
        box->shown.clear();
        ErrorLog errors(data);
        const QModelIndex i = model()->index(0, field(bound->DataField().toLatin1().constData()));
        const QVariant before = model()->data(i);
        EXPECT_FALSE(model()->setData(i, value));
        ASSERT_EQ(errors.size(), 1);
        EXPECT_EQ(errors.raised[0].first, number);
        EXPECT_EQ(errors.raised[0].second, description);
        ASSERT_EQ(box->shown.size(), 1);
        EXPECT_EQ(box->shown[0].prompt, description);
        EXPECT_EQ(box->shown[0].title, "Data1");
        data->recordset()->CancelUpdate();
        EXPECT_EQ(model()->data(i), before);
    }
    EXPECT_EQ(queryText(path, "SELECT Cognome || Attivo || Email FROM Contatti WHERE ID = 1"), "Rossi1mario@ex.it");

    // A handler that answers ErrorContinue has told the user itself: no box.
    QObject::connect(data, &Data::Error, data, [](int, int& response) { response = Data::ErrorContinue; });
    box->shown.clear();
    EXPECT_FALSE(model()->setData(model()->index(0, field("Cognome")), QString()));
    EXPECT_TRUE(box->shown.isEmpty());
}

TEST_F(RecordModelTest, SetDataConvertsSavesAndMakesTheRecordCurrent) {
    auto* nome = bind(QStringLiteral("txtNome"), QStringLiteral("Nome"));
    open();
    Tester tester(model(), Fatal);
    ErrorLog errors(data);
    QSignalSpy changed(model(), &QAbstractItemModel::dataChanged);
    // A text as the column's type, saved at once, on a record that was not current.
    EXPECT_TRUE(model()->setData(model()->index(2, field("Attivo")), QStringLiteral(" 0 ")));
    EXPECT_EQ(data->recordset()->AbsolutePosition(), 2);
    EXPECT_EQ(currentRow(), 2);
    EXPECT_EQ(queryText(path, "SELECT typeof(Attivo) || Attivo FROM Contatti WHERE ID = 3"), "integer0");
    EXPECT_EQ(cell(2, field("Attivo")), QVariant(qlonglong(0)));
    EXPECT_EQ(data->recordset()->EditMode(), Recordset::EditNone);
    // An empty text leaves the field empty, as an emptied box does.
    EXPECT_TRUE(model()->setData(model()->index(2, field("Email")), QString()));
    EXPECT_EQ(queryText(path, "SELECT ifnull(Email, 'NULL') FROM Contatti WHERE ID = 3"), "NULL");
    EXPECT_FALSE(cell(2, field("Email")).isValid());
    // What was typed into the form is saved with it, and the box shows what was saved.
    type(nome, "Lucia");
    EXPECT_TRUE(model()->setData(model()->index(2, field("Codice")), QStringLiteral("Z9")));
    EXPECT_EQ(queryText(path, "SELECT Nome || Codice FROM Contatti WHERE ID = 3"), "LuciaZ9");
    EXPECT_EQ(cell(2, field("Nome")).toString(), "Lucia");
    EXPECT_EQ(nome->Text(), "Lucia");
    EXPECT_FALSE(nome->DataChanged());
    // The same value again: nothing to save, no cell changed.
    changed.clear();
    EXPECT_TRUE(model()->setData(model()->index(2, field("Codice")), QStringLiteral("Z9")));
    EXPECT_TRUE(model()->setData(model()->index(3, field("Nome")), QString()));   // NULL, and an empty text
    EXPECT_TRUE(changed.isEmpty());
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_TRUE(box->shown.isEmpty());
    // Other roles are not values.
    EXPECT_FALSE(model()->setData(model()->index(3, field("Codice")), QStringLiteral("x"), Qt::DisplayRole));
}

// submit() (a mapper's last step, a view's closed editor) saves what is pending on the current
// record: an edit refused before is tried again, and told again when refused.
TEST_F(RecordModelTest, SubmitSavesWhatIsStillPending) {
    auto* cognome = bind(QStringLiteral("txtCognome"), QStringLiteral("Cognome"));
    open();
    ErrorLog errors(data);
    EXPECT_TRUE(model()->submit()) << "nothing pending";
    EXPECT_FALSE(model()->setData(model()->index(0, field("Cognome")), QString()));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_FALSE(model()->submit());
    EXPECT_EQ(errors.size(), 2);
    EXPECT_EQ(errors.raised[1], errors.raised[0]);
    // Typed into a bound box instead: saved by submit, as a move would.
    data->recordset()->CancelUpdate();
    type(cognome, "Rossetti");
    EXPECT_TRUE(model()->submit());
    EXPECT_EQ(queryText(path, "SELECT Cognome FROM Contatti WHERE ID = 1"), "Rossetti");
    EXPECT_EQ(cell(0, field("Cognome")).toString(), "Rossetti");
    EXPECT_EQ(errors.size(), 2);
}

TEST_F(RecordModelTest, AReadOnlySetTellsWhyOnSetData) {
    data->setRecordSource(QStringLiteral("Romani"));
    open();
    EXPECT_FALSE(model()->flags(model()->index(0, 0)) & Qt::ItemIsEditable);
    ErrorLog errors(data);
    EXPECT_FALSE(model()->setData(model()->index(0, 0), QStringLiteral("Nuovo")));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.raised[0].first, ErrReadOnly);
}

// A QDataWidgetMapper of plain Qt widgets over the model: it shows the current record, and
// what is typed into two of its boxes is saved, both fields kept.
TEST_F(RecordModelTest, AMapperOfPlainWidgetsEditsAndSaves) {
    open();
    QWidget window;
    auto* nome = new QLineEdit(&window);
    auto* cognome = new QLineEdit(&window);
    auto* codice = new QLineEdit(&window);
    QDataWidgetMapper mapper;
    mapper.setModel(model());
    mapper.addMapping(nome, field("Nome"));
    mapper.addMapping(cognome, field("Cognome"));
    mapper.addMapping(codice, field("Codice"));
    mapper.setSubmitPolicy(QDataWidgetMapper::ManualSubmit);
    QObject::connect(data->selectionModel(), &QItemSelectionModel::currentRowChanged, &mapper, &QDataWidgetMapper::setCurrentModelIndex);
    mapper.setCurrentModelIndex(data->selectionModel()->currentIndex());
    EXPECT_EQ(nome->text(), "Mario");
    click(Data::Next);
    EXPECT_EQ(nome->text(), "Anna");
    EXPECT_EQ(codice->text(), "B22");

    nome->setText(QStringLiteral("Annamaria"));
    cognome->setText(QStringLiteral("Rossini Bruni"));
    EXPECT_TRUE(mapper.submit());
    EXPECT_EQ(queryText(path, "SELECT Nome || '/' || Cognome || '/' || Codice FROM Contatti WHERE ID = 2"), "Annamaria/Rossini Bruni/B22");
    EXPECT_EQ(nome->text(), "Annamaria");
    EXPECT_EQ(cognome->text(), "Rossini Bruni");

    // Typed into one box, left for the next: with AutoSubmit each field is saved as it is left,
    // and what was typed into the next one stays.
    mapper.setSubmitPolicy(QDataWidgetMapper::AutoSubmit);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    nome->setFocus();
    nome->setText(QStringLiteral("Anna Maria"));
    cognome->setFocus();   // leaving the name saves it
    cognome->setText(QStringLiteral("Rossini"));
    EXPECT_EQ(queryText(path, "SELECT Nome || '/' || Cognome FROM Contatti WHERE ID = 2"), "Anna Maria/Rossini Bruni");
    EXPECT_EQ(cognome->text(), "Rossini");
    codice->setFocus();
    EXPECT_EQ(queryText(path, "SELECT Nome || '/' || Cognome FROM Contatti WHERE ID = 2"), "Anna Maria/Rossini");
    EXPECT_TRUE(box->shown.isEmpty());
}

// Views read only the rows they show: a table of 200,000 records opens, shows and scrolls
// reading a few screens of them, in the model as in the grid.
TEST_F(RecordModelTest, RowsAreReadWhenAViewAsksForThem) {
    execSql(path, R"sql(
        CREATE TABLE Molti (ID INTEGER PRIMARY KEY, Nome TEXT);
        WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200000)
        INSERT INTO Molti SELECT i, 'Nome ' || i FROM n;
    )sql");
    data->setRecordSource(QStringLiteral("Molti"));
    auto* grid = form->add<DataGrid>(QStringLiteral("Griglia"));
    grid->setDataSource(QStringLiteral("Data1"));
    grid->move(0, 0, 4500, 3000);
    open();
    QTRY_VERIFY_WITH_TIMEOUT(data->recordset()->fullyRead(), 20000);
    auto* m = static_cast<RecordModel*>(model());
    EXPECT_EQ(m->rowCount(), 200000);
    EXPECT_FALSE(m->canFetchMore({}));
    EXPECT_EQ(m->rowsRead(), 0);
    QTableView view;
    view.setModel(m);
    view.setSelectionModel(data->selectionModel());
    view.resize(400, 300);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QApplication::processEvents();
    EXPECT_GT(m->rowsRead(), 0);
    EXPECT_LE(m->rowsRead(), 200);
    view.scrollToBottom();
    QApplication::processEvents();
    EXPECT_EQ(view.indexAt(QPoint(5, view.viewport()->height() - 5)).siblingAtColumn(1).data().toString(), "Nome 200000");
    EXPECT_LE(m->rowsRead(), 400);
    click(Data::Last);
    EXPECT_EQ(currentRow(), 199999);
    EXPECT_LE(grid->rowsRead(), 200);
}

// A keyset read in steps from the event loop: the model has the rows read so far, says it can
// fetch more until the set is all read, and takes the rows as they come (inserted at its end);
// a view's fetchMore reads the next ones at once.
TEST_F(RecordModelTest, AKeysetReadInStepsComesInAsItIsRead) {
    execSql(path, R"sql(
        CREATE TABLE Molti (ID INTEGER PRIMARY KEY, Nome TEXT);
        WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60000)
        INSERT INTO Molti SELECT i, 'Nome ' || i FROM n;
    )sql");
    data->setRecordSource(QStringLiteral("Molti"));
    auto* m = static_cast<RecordModel*>(model());   // made before the set opens
    Tester tester(m, Fatal);
    QList<std::pair<int, int>> inserted;
    QObject::connect(m, &QAbstractItemModel::rowsInserted, m, [&](const QModelIndex&, int first, int last) { inserted.push_back({first, last}); });
    data->formLoaded();   // opens the set: the first screen of it is read
    auto rs = data->recordset();
    ASSERT_FALSE(rs->fullyRead());
    const int first = m->rowCount();
    EXPECT_EQ(first, rs->loadedCount());
    EXPECT_LT(first, 60000);
    EXPECT_TRUE(m->canFetchMore({}));
    EXPECT_EQ(currentRow(), 0);

    // A view scrolled to the end fetches more: the next rows, now.
    m->fetchMore({});
    ASSERT_EQ(inserted.size(), 1);
    EXPECT_EQ(inserted[0].first, first);
    EXPECT_EQ(m->rowCount(), rs->loadedCount());
    EXPECT_GT(m->rowCount(), first);
    EXPECT_EQ(m->data(m->index(m->rowCount() - 1, 1)).toString(), QStringLiteral("Nome %1").arg(m->rowCount()));

    // The rest comes from the event loop, each step's rows at the end.
    QTRY_VERIFY_WITH_TIMEOUT(rs->fullyRead(), 20000);
    EXPECT_EQ(m->rowCount(), 60000);
    EXPECT_FALSE(m->canFetchMore({}));
    int expected = first;
    for (const auto& [from, to] : inserted) {
        EXPECT_EQ(from, expected);
        expected = to + 1;
    }
    EXPECT_EQ(expected, 60000);
    EXPECT_EQ(rs->RecordCount(), 60000);
}

}  // namespace
