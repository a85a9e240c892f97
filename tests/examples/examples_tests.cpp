// The example forms, opened offscreen as a new user opens them, on copies of their files.
#include "button/ax_button.h"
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
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace platform;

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

// Copies an example folder, so that editing its database leaves the repository's alone.
QString copyExample(const QTemporaryDir& dir, const QString& name) {
    const QDir src(QStringLiteral(TAVRION_EXAMPLES_DIR "/") + name);
    for (const QString& f : src.entryList(QDir::Files))
        if (!QFile::copy(src.filePath(f), dir.filePath(f))) return {};
    return dir.path();
}

QString text(Form& form, const char* name) {
    auto* t = qobject_cast<TextBox*>(form.controls().find(QString::fromLatin1(name)));
    return t ? t->Text() : QStringLiteral("<no such text box>");
}

}  // namespace

TEST(Rubrica, OpensWithTheFirstRecordAndBrowsesAndRefusesAnEmptySurname) {
    registerAll();
    QTemporaryDir dir;
    const QString folder = copyExample(dir, QStringLiteral("rubrica"));
    ASSERT_FALSE(folder.isEmpty());
    auto form = loadForm(QDir(folder).filePath(QStringLiteral("rubrica.form")));
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));

    auto* data = qobject_cast<Data*>(form->controls().find(QStringLiteral("Data1")));
    auto* nav = qobject_cast<navigator::Navrel*>(form->controls().find(QStringLiteral("Navrel1")));
    ASSERT_TRUE(data && data->recordset() && nav);
    EXPECT_FALSE(data->isVisible());   // the navigator drives it
    EXPECT_EQ(nav->DatiDB(), data);
    EXPECT_GE(data->recordset()->RecordCount(), 200);
    EXPECT_EQ(nav->Label1()->Caption(), QStringLiteral("Voce n° 1"));
    EXPECT_EQ(text(*form, "txtNome"), QStringLiteral("Giovanni"));
    EXPECT_EQ(text(*form, "txtCognome"), QStringLiteral("Damiani"));
    EXPECT_EQ(text(*form, "txtCitta"), QStringLiteral("Bologna"));

    auto click = [&](int i) {
        QWidget* b = nav->sdButton1(i);
        QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, b->rect().center());
    };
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
TEST(Rubrica, TheListBesideTheFormAndTheNewFields) {
    registerAll();
    QTemporaryDir dir;
    const QString folder = copyExample(dir, QStringLiteral("rubrica"));
    ASSERT_FALSE(folder.isEmpty());
    auto form = loadForm(QDir(folder).filePath(QStringLiteral("rubrica.form")));
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    auto* data = qobject_cast<Data*>(form->controls().find(QStringLiteral("Data1")));
    auto* nav = qobject_cast<navigator::Navrel*>(form->controls().find(QStringLiteral("Navrel1")));
    auto* grid = qobject_cast<DataGrid*>(form->controls().find(QStringLiteral("grdContatti")));
    auto* cap = qobject_cast<MaskEdit*>(form->controls().find(QStringLiteral("mskCap")));
    auto* nato = qobject_cast<DateEdit*>(form->controls().find(QStringLiteral("dtCompleanno")));
    auto* preferito = qobject_cast<Check3D*>(form->controls().find(QStringLiteral("chkPreferito")));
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

    auto click = [&](int i) {
        QWidget* b = nav->sdButton1(i);
        QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, b->rect().center());
    };
    auto typeOver = [](QLineEdit* e, const QString& t) {
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, t);
    };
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
