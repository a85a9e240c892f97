// The example forms, opened offscreen as a new user opens them, on copies of their files.
#include "button/ax_button.h"
#include "platform/data/data_control.h"
#include "platform/host/form.h"
#include "platform/host/form_file.h"
#include "platform/host/test_services.h"
#include "platform/widgets/text_box.h"
#include "platform/widgets/widgets.h"
#include "support/registration.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLineEdit>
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
    ASSERT_TRUE(data && data->recordset());
    EXPECT_GE(data->recordset()->RecordCount(), 200);
    EXPECT_EQ(text(*form, "txtNome"), QStringLiteral("Giovanni"));
    EXPECT_EQ(text(*form, "txtCognome"), QStringLiteral("Damiani"));
    EXPECT_EQ(text(*form, "txtCitta"), QStringLiteral("Bologna"));

    QTest::mouseClick(data->arrow(Data::Next), Qt::LeftButton);
    EXPECT_EQ(text(*form, "txtCognome"), QStringLiteral("D'Angelo"));

    // The user empties the surname and moves on: the database refuses it, the user is told,
    // and the record and what was typed stay.
    auto* cognome = form->controls().find(QStringLiteral("txtCognome"));
    auto* edit = cognome->findChild<QLineEdit*>();
    ASSERT_TRUE(edit);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    platform::testing::MessageBoxGuard box;
    QTest::mouseClick(data->arrow(Data::Next), Qt::LeftButton);
    ASSERT_EQ(box->shown.size(), 1);
    EXPECT_TRUE(box->shown[0].prompt.contains(QStringLiteral("Cognome"))) << qPrintable(box->shown[0].prompt);
    EXPECT_EQ(data->recordset()->AbsolutePosition(), 1);
    EXPECT_EQ(text(*form, "txtCognome"), QString());

    // Typed again, the change is saved before the move.
    QTest::keyClicks(edit, QStringLiteral("De Angelis"));
    QTest::mouseClick(data->arrow(Data::Next), Qt::LeftButton);
    EXPECT_EQ(data->recordset()->AbsolutePosition(), 2);
    QTest::mouseClick(data->arrow(Data::Previous), Qt::LeftButton);
    EXPECT_EQ(text(*form, "txtCognome"), QStringLiteral("De Angelis"));
}

TEST(Buttons, GalleryLoadsEveryStyle) {
    registerAll();
    auto form = loadForm(QStringLiteral(TAVRION_EXAMPLES_DIR "/buttons/buttons.form"));
    QSet<int> styles;
    for (Control* c : form->controls().all())
        if (auto* b = qobject_cast<button::axButton*>(c)) styles.insert(b->property("Style").toInt());
    EXPECT_EQ(styles.size(), 8);
}
