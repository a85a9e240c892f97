// A plain Qt main window over the address book, made of Qt's own widgets: a table of the
// contacts, three line edits and a drop-down of cities that a QDataWidgetMapper keeps on the
// current contact, and a menu "Record" of the navigator's commands. One data control's item
// model feeds them all, and its selection model keeps the current contact the table's current
// row. The data control and the navigator that drives it live on a strip of a form built in
// code at the bottom of the window; a second data control lists the cities for the drop-down.
//   build/examples/qt-model/qt_model [path/to/rubrica.sqlite]
#include <tavrion/navigator/navrel.h>
#include <tavrion/platform/data/data_control.h>
#include <tavrion/platform/host/form.h>
#include <tavrion/platform/host/services.h>

#include <QAbstractTableModel>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDataWidgetMapper>
#include <QFormLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>
#include <memory>

namespace {

class RubricaWindow : public QMainWindow {
public:
    QDataWidgetMapper* mapper = nullptr;

protected:
    // What is being typed into a line edit is saved as the window closes; when the data refuse
    // it (the user has been told why), the window stays open unless the user gives it up.
    void closeEvent(QCloseEvent* e) override {
        if (mapper && !mapper->submit() &&
            platform::MsgBox(QStringLiteral("Le modifiche non sono state salvate. Chiudere comunque?"),
                             platform::vbYesNo | platform::vbQuestion | platform::vbDefaultButton2, windowTitle(), this) != platform::vbYes) {
            e->ignore();
            return;
        }
        QMainWindow::closeEvent(e);
    }
};

}  // namespace

// The window over the address book at `database`.
std::unique_ptr<QMainWindow> makeRubricaWindow(const QString& database) {
    auto window = std::make_unique<RubricaWindow>();
    window->setWindowTitle(QStringLiteral("Rubrica"));
    auto* central = new QWidget(window.get());
    window->setCentralWidget(central);

    // The form of the data controls and the navigator, a strip of the window. Sizes in twips.
    auto* form = new platform::Form(central);
    form->setWindowFlags(Qt::Widget);
    form->setName(QStringLiteral("frmRubrica"));
    form->setWidth(navigator::Navrel::WidthTwips);
    form->setHeight(navigator::Navrel::HeightTwips);
    form->setFixedSize(form->size());
    auto* data = form->add<platform::Data>(QStringLiteral("Data1"));
    data->setVisible_(false);   // the navigator drives it
    data->setDatabaseName(database);
    data->setRecordSource(QStringLiteral("Contatti"));
    auto* cities = form->add<platform::Data>(QStringLiteral("Data2"));
    cities->setVisible_(false);
    cities->setDatabaseName(database);
    cities->setReadOnly(true);
    cities->setRecordSource(QStringLiteral("SELECT DISTINCT Città FROM Contatti WHERE Città IS NOT NULL ORDER BY Città"));
    auto* nav = form->add<navigator::Navrel>(QStringLiteral("Navrel1"));
    nav->restore(nullptr);   // a newly placed navigator
    nav->setNomeDB(QStringLiteral("Data1"));
    nav->move(0, 0, 0, 0);   // its size is fixed
    form->show();            // the data controls open as the form loads

    // The contacts: a row each, the current one the data control's current record.
    QAbstractTableModel* contacts = data->itemModel();
    const auto column = [contacts](const char* field) {
        for (int c = 0; c < contacts->columnCount(); ++c)
            if (contacts->headerData(c, Qt::Horizontal).toString() == QString::fromUtf8(field)) return c;
        return -1;
    };
    auto* table = new QTableView(central);
    table->setObjectName(QStringLiteral("tblContatti"));
    table->setModel(contacts);
    table->setSelectionModel(data->selectionModel());
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    for (const char* hidden : {"ID", "Note", "Preferito", "Compleanno", "CAP"}) table->hideColumn(column(hidden));
    table->horizontalHeader()->setStretchLastSection(true);
    table->verticalHeader()->hide();
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 8);

    // The current contact, field by field, saved as each box is left.
    auto* nome = new QLineEdit(central);
    nome->setObjectName(QStringLiteral("txtNome"));
    auto* cognome = new QLineEdit(central);
    cognome->setObjectName(QStringLiteral("txtCognome"));
    auto* telefono = new QLineEdit(central);
    telefono->setObjectName(QStringLiteral("txtTelefono"));
    auto* citta = new QComboBox(central);
    citta->setObjectName(QStringLiteral("cboCitta"));
    citta->setEditable(true);
    citta->setInsertPolicy(QComboBox::NoInsert);
    citta->setModel(cities->itemModel());   // the cities, as a list
    auto* mapper = new QDataWidgetMapper(window.get());
    mapper->setModel(contacts);
    mapper->addMapping(nome, column("Nome"));
    mapper->addMapping(cognome, column("Cognome"));
    mapper->addMapping(telefono, column("Telefono"));
    mapper->addMapping(citta, column("Città"));
    QObject::connect(data->selectionModel(), &QItemSelectionModel::currentRowChanged, mapper, &QDataWidgetMapper::setCurrentModelIndex);
    QObject::connect(citta, &QComboBox::activated, mapper, &QDataWidgetMapper::submit);
    mapper->setCurrentModelIndex(data->selectionModel()->currentIndex());
    window->mapper = mapper;

    auto* fields = new QFormLayout;
    for (auto [text, box] : {std::pair<const char*, QWidget*>{"&Nome", nome}, {"&Cognome", cognome}, {"&Telefono", telefono}, {"C&ittà", citta}}) {
        auto* label = new QLabel(QString::fromUtf8(text), central);
        label->setBuddy(box);
        label->setMinimumWidth(label->sizeHint().width() + 2);   // a last letter that overhangs its advance is not cut
        fields->addRow(label, box);
    }
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(table, 1);
    layout->addLayout(fields);
    layout->addWidget(form, 0, Qt::AlignHCenter);

    // The navigator's commands in the window's menu, in the toolbar's order and groups, and in
    // the table's context menu; their keys work anywhere in the window.
    QMenu* record = window->menuBar()->addMenu(QStringLiteral("&Record"));
    record->setObjectName(QStringLiteral("mnuRecord"));
    for (const std::initializer_list<int> group : {std::initializer_list<int>{0, 1, 2, 3}, {6, 7}, {8, 9, 10}, {4}}) {
        if (!record->isEmpty()) record->addSeparator();
        for (int i : group) record->addAction(nav->action(i));
    }
    table->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(table, &QWidget::customContextMenuRequested, record, [table, record](const QPoint& at) {
        record->exec(table->viewport()->mapToGlobal(at));
    });

    // Where the user is, as the navigator's status line tells it too.
    QStatusBar* status = window->statusBar();
    const auto where = [data, status] {
        if (const auto rs = data->recordset(); rs && rs->AbsolutePosition() >= 0)
            status->showMessage(QStringLiteral("Voce n° %1 di %2").arg(rs->AbsolutePosition() + 1).arg(rs->RecordCount()));
    };
    QObject::connect(data, &platform::Data::Reposition, status, where);
    where();
    window->resize(760, 620);
    table->setFocus();
    return window;
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    auto window = makeRubricaWindow(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(TAVRION_RUBRICA_DB));
    window->show();
    return app.exec();
}
