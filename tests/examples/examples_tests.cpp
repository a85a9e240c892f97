// The example forms, opened offscreen as a new user opens them, on copies of their files.
#include "button/ax_button.h"
#include "common/examples.h"
#include "common/sqlite_file.h"
#include "common/typing.h"
#include "navigator/navrel.h"
#include "platform/data/data_control.h"
#include "platform/data/data_grid.h"
#include "platform/data/recordset.h"
#include "platform/host/form.h"
#include "platform/host/form_file.h"
#include "platform/host/test_services.h"
#include "platform/widgets/check_3d.h"
#include "platform/widgets/date_edit.h"
#include "platform/widgets/label.h"
#include "platform/widgets/mask_edit.h"
#include "platform/widgets/text_box.h"
#include "platform/widgets/widgets.h"
#include "support/registration.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QMainWindow>
#include <QMenu>
#include <QStatusBar>
#include <QFile>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTest>
#include <gtest/gtest.h>

using namespace platform;
using tavtest::typeOver;

// examples/cpp/contatti.cpp
std::unique_ptr<platform::Form> makeContatti(const QString& database);
// examples/qt-model/qt_model.cpp
std::unique_ptr<QMainWindow> makeRubricaWindow(const QString& database);

namespace {

void registerAll() {
    static bool done = false;
    if (done) return;
    done = true;
    registerWidgetClasses();
    registerDataClasses();
    support::registerSupportClasses();
    button::registerButtonClasses();
    navigator::registerNavigatorClasses();
}

QString text(Form& form, const char* name) {
    auto* t = qobject_cast<TextBox*>(form.controls().find(QString::fromLatin1(name)));
    return t ? t->Text() : QStringLiteral("<no such text box>");
}

// The address book's form, loaded from a copy of its folder and shown, with its data control
// and navigator.
class Rubrica : public ::testing::Test {
protected:
    // Waits until the window is exposed or, when the test needs it, active.
    void show(bool active = false) {
        registerAll();
        const QString folder = tavtest::copyExample(dir, QStringLiteral("rubrica"));
        ASSERT_FALSE(folder.isEmpty());
        form = loadForm(QDir(folder).filePath(QStringLiteral("rubrica.form")));
        form->show();
        if (active) ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        else ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        data = find<Data>("Data1");
        nav = find<navigator::Navrel>("Navrel1");
    }
    template <class T>
    T* find(const char* name) const {
        return qobject_cast<T*>(form->controls().find(QString::fromLatin1(name)));
    }
    void click(int i) {
        QWidget* b = nav->sdButton1(i);
        QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, b->rect().center());
    }

    QTemporaryDir dir;
    std::unique_ptr<Form> form;
    Data* data = nullptr;
    navigator::Navrel* nav = nullptr;
};

}  // namespace

TEST_F(Rubrica, OpensWithTheFirstRecordAndBrowsesAndRefusesAnEmptySurname) {
    ASSERT_NO_FATAL_FAILURE(show());
    ASSERT_TRUE(data && data->recordset() && nav);
    EXPECT_FALSE(data->isVisible());   // the navigator drives it
    EXPECT_EQ(nav->DatiDB(), data);
    EXPECT_GE(data->recordset()->RecordCount(), 200);
    EXPECT_EQ(nav->Label1()->Caption(), QStringLiteral("Voce n° 1"));
    EXPECT_EQ(text(*form, "txtNome"), QStringLiteral("Giovanni"));
    EXPECT_EQ(text(*form, "txtCognome"), QStringLiteral("Damiani"));
    EXPECT_EQ(text(*form, "txtCitta"), QStringLiteral("Bologna"));

    click(2);
    EXPECT_EQ(text(*form, "txtCognome"), QStringLiteral("D'Angelo"));
    EXPECT_EQ(nav->Label1()->Caption(), QStringLiteral("Voce n° 2"));

    // The user modifies the record, empties the surname and saves: the database refuses it,
    // the user is told why, and the record and what was typed stay.
    click(8);
    auto* cognome = form->controls().find(QStringLiteral("txtCognome"));
    auto* edit = cognome->findChild<QLineEdit*>();
    ASSERT_TRUE(edit);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    platform::testing::MessageBoxGuard box;
    click(9);
    ASSERT_EQ(box->shown.size(), 1);
    EXPECT_EQ(box->shown[0].title, QStringLiteral("Errore indici correlati"));
    EXPECT_TRUE(box->shown[0].detail.contains(QStringLiteral("Cognome"))) << qPrintable(box->shown[0].detail);
    EXPECT_EQ(data->recordset()->AbsolutePosition(), 1);
    EXPECT_EQ(text(*form, "txtCognome"), QString());

    // Typed again, the change is saved before the next move.
    QTest::keyClicks(edit, QStringLiteral("De Angelis"));
    click(2);
    EXPECT_EQ(box->shown.size(), 1);
    EXPECT_EQ(data->recordset()->AbsolutePosition(), 2);
    click(1);
    EXPECT_EQ(text(*form, "txtCognome"), QStringLiteral("De Angelis"));

    // A new contact: the database gives the new record an empty surname to start from.
    click(6);
    EXPECT_EQ(box->shown.size(), 1);
    EXPECT_EQ(nav->Label1()->Caption(), QStringLiteral("Nuova voce"));
    QTest::keyClicks(edit, QStringLiteral("Nuovo"));
    click(9);
    EXPECT_EQ(box->shown.size(), 1);
    click(3);
    EXPECT_EQ(text(*form, "txtCognome"), QStringLiteral("Nuovo"));
}

// The contact's favourite, birthday and postal code, and the list of the contacts beside the
// form: a row chosen there is shown in the boxes, and what is typed is stored or refused.
TEST_F(Rubrica, TheListBesideTheFormAndTheNewFields) {
    ASSERT_NO_FATAL_FAILURE(show(true));
    auto* grid = find<DataGrid>("grdContatti");
    auto* cap = find<MaskEdit>("mskCap");
    auto* nato = find<DateEdit>("dtCompleanno");
    auto* preferito = find<Check3D>("chkPreferito");
    ASSERT_TRUE(data && nav && grid && cap && nato && preferito);

    EXPECT_EQ(cap->Text(), QStringLiteral("40134"));
    EXPECT_EQ(nato->Text(), QStringLiteral("02/04/1967"));
    EXPECT_EQ(preferito->Value(), 0);
    // The list: every field, a screen of rows, the current record's row chosen.
    QTableView* view = grid->splitView(0);
    EXPECT_EQ(grid->model()->columnCount(), data->recordset()->fieldCount());
    EXPECT_EQ(grid->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Cognome"));
    EXPECT_GT(grid->screenRows(), 10);
    EXPECT_EQ(grid->model()->index(0, 2).data().toString(), QStringLiteral("Damiani"));
    EXPECT_EQ(view->selectionModel()->currentIndex().row(), 0);

    // A row chosen in the list is shown in the boxes.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(grid->model()->index(3, 2)).center());
    EXPECT_EQ(data->recordset()->AbsolutePosition(), 3);
    EXPECT_EQ(text(*form, "txtCognome"), QStringLiteral("Costa"));
    EXPECT_EQ(cap->Text(), QStringLiteral("47121"));

    // A postal code of four digits is refused by the database, and stays as typed.
    platform::testing::MessageBoxGuard box;
    click(8);
    QTest::mouseClick(preferito->button(), Qt::LeftButton);
    typeOver(cap->lineEdit(), QStringLiteral("4712"));
    typeOver(nato->lineEdit(), QStringLiteral("21/03/1984"));
    QTest::keyClick(nato->lineEdit(), Qt::Key_Return);
    click(9);
    ASSERT_EQ(box->shown.size(), 1);
    EXPECT_EQ(box->shown[0].title, QStringLiteral("Errore indici correlati"));
    EXPECT_TRUE(box->shown[0].detail.contains(QStringLiteral("CAP"))) << qPrintable(box->shown[0].detail);
    EXPECT_EQ(cap->Text(), QStringLiteral("4712_"));
    EXPECT_EQ(data->recordset()->AbsolutePosition(), 3);

    // Completed, it is stored with the rest at the next move, and the list shows it.
    typeOver(cap->lineEdit(), QStringLiteral("47122"));
    click(2);
    EXPECT_EQ(box->shown.size(), 1);
    data->Refresh();
    data->recordset()->setAbsolutePosition(3);
    const auto rs = data->recordset();
    EXPECT_EQ(rs->value(QStringLiteral("Preferito")).toInt(), 1);
    EXPECT_EQ(rs->value(QStringLiteral("CAP")).toString(), QStringLiteral("47122"));
    EXPECT_EQ(rs->value(QStringLiteral("Compleanno")).toString(), QStringLiteral("1984-03-21"));
    EXPECT_EQ(grid->model()->index(3 - int(grid->topRecord()), rs->fieldIndex(QStringLiteral("CAP"))).data().toString(),
              QStringLiteral("47122"));
}

TEST(Buttons, GalleryLoadsEveryStyle) {
    registerAll();
    auto form = loadForm(QStringLiteral(TAVRION_EXAMPLES_DIR "/buttons/buttons.form"));
    QSet<int> styles;
    for (Control* c : form->controls().all())
        if (auto* b = qobject_cast<button::axButton*>(c)) styles.insert(b->property("Style").toInt());
    EXPECT_EQ(styles.size(), 8);
}

TEST(CppExample, TheReadmeShowsExactlyTheExampleTheTestsBuild) {
    QFile readme(QStringLiteral(TAVRION_README));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(readme.readAll());
    const struct { const char* file; const char* path; const char* language; } blocks[] = {
        {"examples/cpp/contatti.cpp", TAVRION_CONTATTI_CPP, "cpp"},
        {"examples/cpp/CMakeLists.txt", TAVRION_CONTATTI_CMAKE, "cmake"},
        {"examples/qt-model/qt_model.cpp", TAVRION_QT_MODEL_CPP, "cpp"},
    };
    for (const auto& b : blocks) {
        QFile example(QString::fromUtf8(b.path));
        ASSERT_TRUE(example.open(QIODevice::ReadOnly)) << b.path;
        const QString marker = QStringLiteral("<!-- %1 -->\n```%2\n").arg(QString::fromLatin1(b.file), QString::fromLatin1(b.language));
        const qsizetype start = text.indexOf(marker);
        ASSERT_GE(start, 0) << "the README has no block marked " << qPrintable(marker);
        const qsizetype from = start + marker.size();
        const qsizetype end = text.indexOf(QStringLiteral("\n```\n"), from);
        ASSERT_GT(end, from);
        EXPECT_EQ(text.mid(from, end + 1 - from), QString::fromUtf8(example.readAll()))
            << "README.md's block and " << b.file << " differ: copy the file into the README";
    }
}

TEST(CppExample, BuildsItsFormWithNothingOverlappingAndSavesThroughTheNavigator) {
    registerAll();
    QTemporaryDir dir;
    const QString folder = tavtest::copyExample(dir, QStringLiteral("rubrica"));
    ASSERT_FALSE(folder.isEmpty());
    const QString db = QDir(folder).filePath(QStringLiteral("rubrica.sqlite"));
    auto form = makeContatti(db);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));

    const QList<Control*> controls = form->controls().all();
    ASSERT_EQ(controls.size(), 8);
    for (Control* c : controls) {
        if (!c->isVisible()) continue;   // the hidden data control
        EXPECT_TRUE(form->rect().contains(c->geometry())) << qPrintable(c->Name()) << " reaches outside the form";
        for (Control* other : controls)
            if (other != c && other->isVisible()) {
                EXPECT_FALSE(c->geometry().intersects(other->geometry())) << qPrintable(c->Name()) << " overlaps " << qPrintable(other->Name());
            }
    }

    auto* data = qobject_cast<Data*>(form->controls().find(QStringLiteral("Data1")));
    ASSERT_TRUE(data && data->recordset());
    const int count = data->recordset()->RecordCount();
    auto* nav = qobject_cast<navigator::Navrel*>(form->controls().find(QStringLiteral("Navrel1")));
    ASSERT_TRUE(nav);
    auto toolbar = [&](int index) { return nav->sdButton1(index); };
    auto* dove = form->controls().find(QStringLiteral("lblDove"));
    QTest::mouseClick(toolbar(2), Qt::LeftButton);
    EXPECT_EQ(dove->property("Caption").toString(), QStringLiteral("Voce n° 2 di %1").arg(count));

    // Modifica, typed, Salva, and there when the set is opened again.
    platform::testing::MessageBoxGuard box;
    QTest::mouseClick(toolbar(8), Qt::LeftButton);
    auto* edit = form->controls().find(QStringLiteral("txtNome"))->findChild<QLineEdit*>();
    ASSERT_TRUE(edit);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("Ginevra"));
    QTest::mouseClick(toolbar(9), Qt::LeftButton);
    EXPECT_TRUE(box->shown.isEmpty()) << qPrintable(box->shown.value(0).prompt);
    data->Refresh();
    QTest::mouseClick(toolbar(2), Qt::LeftButton);
    EXPECT_EQ(text(*form, "txtNome"), QStringLiteral("Ginevra"));
}

// The plain Qt window over the address book: Qt's table, mapper and drop-down over the data
// control's item model, the navigator's commands in its menu and their keys in the window.
TEST(QtModelExample, QtsOwnWidgetsShowEditAndMoveThroughTheAddressBook) {
    registerAll();
    platform::testing::MessageBoxGuard box;
    QTemporaryDir dir;
    const QString folder = tavtest::copyExample(dir, QStringLiteral("rubrica"));
    ASSERT_FALSE(folder.isEmpty());
    const QString db = QDir(folder).filePath(QStringLiteral("rubrica.sqlite"));
    auto window = makeRubricaWindow(db);
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    auto* table = window->findChild<QTableView*>(QStringLiteral("tblContatti"));
    auto* nome = window->findChild<QLineEdit*>(QStringLiteral("txtNome"));
    auto* cognome = window->findChild<QLineEdit*>(QStringLiteral("txtCognome"));
    auto* telefono = window->findChild<QLineEdit*>(QStringLiteral("txtTelefono"));
    auto* citta = window->findChild<QComboBox*>(QStringLiteral("cboCitta"));
    auto* record = window->findChild<QMenu*>(QStringLiteral("mnuRecord"));
    ASSERT_TRUE(table && nome && cognome && telefono && citta && record);
    const auto stored = [&](const char* sql) { return tavtest::queryText(db, sql); };

    EXPECT_EQ(table->model()->rowCount(), 300);
    EXPECT_EQ(table->currentIndex().row(), 0);
    EXPECT_EQ(nome->text(), QStringLiteral("Giovanni"));
    EXPECT_EQ(citta->currentText(), QStringLiteral("Bologna"));
    EXPECT_EQ(QString::number(citta->count()), stored("SELECT count(DISTINCT Città) FROM Contatti"));
    EXPECT_EQ(window->statusBar()->currentMessage(), QStringLiteral("Voce n° 1 di 300"));

    // The menu: the toolbar's commands in its order and groups.
    QStringList items;
    for (QAction* a : record->actions()) items << (a->isSeparator() ? QStringLiteral("|") : a->text());
    EXPECT_EQ(items, QStringList({"Primo", "Indietro", "Avanti", "Ultimo", "|", "Aggiungi", "Elimina", "|", "Modifica", "Salva", "Annulla", "|",
                                  "Cerca,ordina,stampa..."}));

    // Typed into a box and left: saved, and the table shows it.
    nome->setFocus();
    typeOver(nome, QStringLiteral("Gianni"));
    cognome->setFocus();
    EXPECT_EQ(stored("SELECT Nome FROM Contatti WHERE ID = 1"), QStringLiteral("Gianni"));
    EXPECT_EQ(table->model()->index(0, 1).data().toString(), QStringLiteral("Gianni"));
    // A city picked from the list.
    citta->setFocus();
    citta->setCurrentIndex(citta->findText(QStringLiteral("Roma")));
    emit citta->activated(citta->currentIndex());
    EXPECT_EQ(stored("SELECT Città FROM Contatti WHERE ID = 1"), QStringLiteral("Roma"));

    // The navigator's keys in the window, the menu's commands, a row of the table.
    telefono->setFocus();
    QTest::keyClick(telefono, Qt::Key_PageDown);
    EXPECT_EQ(nome->text(), QStringLiteral("Giuseppe"));
    EXPECT_EQ(table->currentIndex().row(), 1);
    for (QAction* a : record->actions())
        if (a->text() == QStringLiteral("Ultimo")) a->trigger();
    EXPECT_EQ(window->statusBar()->currentMessage(), QStringLiteral("Voce n° 300 di 300"));
    table->setFocus();
    table->setCurrentIndex(table->model()->index(4, 1));
    EXPECT_EQ(nome->text(), table->model()->index(4, 1).data().toString());
    EXPECT_EQ(window->statusBar()->currentMessage(), QStringLiteral("Voce n° 5 di 300"));

    // Aggiungi from the menu: a new contact at the end of the table, shown empty, named by typing.
    for (QAction* a : record->actions())
        if (a->text() == QStringLiteral("Aggiungi")) a->trigger();
    EXPECT_EQ(table->model()->rowCount(), 301);
    EXPECT_EQ(table->currentIndex().row(), 300);
    EXPECT_EQ(nome->text(), QString());
    nome->setFocus();
    typeOver(nome, QStringLiteral("Nuova"));
    cognome->setFocus();
    typeOver(cognome, QStringLiteral("Voce"));
    telefono->setFocus();
    EXPECT_EQ(stored("SELECT Nome || ' ' || Cognome FROM Contatti ORDER BY ID DESC LIMIT 1"), QStringLiteral("Nuova Voce"));
    EXPECT_EQ(window->statusBar()->currentMessage(), QStringLiteral("Voce n° 301 di 301"));
    table->setCurrentIndex(table->model()->index(4, 1));

    // A surname the data refuse: told once, kept in its box; the window asks before it closes.
    cognome->setFocus();
    typeOver(cognome, QString());
    telefono->setFocus();
    ASSERT_EQ(box->shown.size(), 1u);
    EXPECT_EQ(cognome->text(), QString());
    EXPECT_EQ(stored("SELECT Cognome FROM Contatti WHERE ID = 5"), QStringLiteral("Barbieri"));
    EXPECT_EQ(table->model()->index(4, 2).data().toString(), QString()) << "the edit, pending";
    box->answers = {platform::vbNo};
    EXPECT_FALSE(window->close());
    EXPECT_EQ(box->shown.size(), 3u) << "the refusal again, then the question";
    EXPECT_TRUE(window->isVisible());
}
