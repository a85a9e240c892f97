// Makes the README's pictures of the navigator on the address book, offscreen, from a copy of
// the example so that its database stays as it is:
//   tavrion_navigator_shots EXAMPLES_DIR OUT_DIR
// writes navigator-browse.png (browsing, the pointer over "Avanti"), navigator-edit.png (a
// record being modified), navigator-delete.png (the delete confirmation over the form),
// navigator-locked.png and navigator-unlocked.png (a host that keeps the form read-only while
// browsing, and unlocks it for Modifica), navigator-search.png (a search with its results),
// navigator-sort.png (the sort layout), navigator-print.png (the print panel with fields
// chosen), navigator-preview.png (the first page of the preview) and rubrica-stampa.pdf (the
// report the preview exports).
#include "navigator/navrel.h"

#include "button/ax_button.h"
#include "platform/data/data_control.h"
#include "platform/host/form.h"
#include "platform/report/report_control.h"
#include "platform/report/report_preview.h"
#include "platform/widgets/check_box.h"
#include "platform/widgets/click_label.h"
#include "platform/widgets/drop_down_list.h"
#include "platform/widgets/list_box.h"
#include "platform/host/form_file.h"
#include "platform/host/test_services.h"
#include "platform/widgets/check_3d.h"
#include "platform/widgets/mask_edit.h"
#include "platform/widgets/text_box.h"
#include "platform/widgets/widgets.h"
#include "support/registration.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

namespace {

void settle() {
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
        QTest::qWait(20);
    }
}

bool save(const QImage& img, const QString& path) {
    if (!img.save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s (%dx%d)\n", qPrintable(path), img.width(), img.height());
    return true;
}

void click(navigator::Navrel* nav, int index) {
    QWidget* b = nav->sdButton1(index);
    QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, b->rect().center());
}

template <class T>
T* own(navigator::Navrel* nav, const char* name) {
    return qobject_cast<T*>(nav->ownControls().find(QString::fromLatin1(name)));
}

// Picks an entry of one of the panel's drop-down lists as from its popup.
void pick(navigator::Navrel* nav, const char* list, const char* entry) {
    auto* dd = own<platform::DropDownList>(nav, list);
    dd->combo()->setCurrentIndex(dd->combo()->findText(QString::fromUtf8(entry)));
}

void clickEntry(platform::ListBox* list, int row) {
    QListView* v = list->list();
    const QModelIndex i = v->model()->index(row, 0);
    QTest::mouseClick(v->viewport(), Qt::LeftButton, Qt::NoModifier, v->visualRect(i).center());
}

// A window as a window manager would frame it: a title bar with its title, and a border.
QImage framed(const QImage& content, const QString& title) {
    const int bar = 22, border = 1;
    QImage out(content.width() + 2 * border, content.height() + bar + border, QImage::Format_RGB32);
    QPainter p(&out);
    p.fillRect(out.rect(), QColor(64, 64, 64));
    p.fillRect(QRect(border, border, content.width(), bar - border), QColor(0, 0, 128));
    p.setPen(Qt::white);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(8.5);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(border + 6, border, content.width() - 12, bar - border), Qt::AlignVCenter | Qt::AlignLeft, title);
    p.drawImage(border, bar, content);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LANGUAGE", "it");   // the pictures show what an Italian user sees, whatever the desktop
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: tavrion_navigator_shots EXAMPLES_DIR OUT_DIR\n");
        return 2;
    }
    platform::registerWidgetClasses();
    platform::registerDataClasses();
    support::registerSupportClasses();
    navigator::registerNavigatorClasses();
    platform::testing::BeepGuard beeps;
    platform::testing::PointerGuard pointer;

    QTemporaryDir copy;
    const QDir src(QString::fromLocal8Bit(argv[1]) + QStringLiteral("/rubrica"));
    for (const QString& f : src.entryList(QDir::Files)) QFile::copy(src.filePath(f), copy.filePath(f));
    const QDir out(QString::fromLocal8Bit(argv[2]));

    auto form = platform::loadForm(copy.filePath(QStringLiteral("rubrica.form")));
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get())) return 1;
    auto* nav = qobject_cast<navigator::Navrel*>(form->controls().find(QStringLiteral("Navrel1")));
    if (!nav) return 1;

    // Browsing: two steps on, the pointer resting over "Avanti".
    click(nav, 2);
    click(nav, 2);
    button::axButton* next = nav->sdButton1(2);
    pointer->over.insert(next);
    QMouseEvent move(QEvent::MouseMove, QPointF(12, 12), next->mapToGlobal(QPointF(12, 12)), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(next, &move);
    settle();
    bool ok = save(form->grab().toImage(), out.filePath(QStringLiteral("navigator-browse.png")));
    pointer->over.clear();
    QApplication::sendEvent(next, &move);

    // Modifying: Modifica, then a new telephone number typed in.
    click(nav, 8);
    auto* phone = qobject_cast<platform::TextBox*>(form->controls().find(QStringLiteral("txtTelefono")));
    phone->lineEdit()->setFocus();
    phone->lineEdit()->selectAll();
    QTest::keyClicks(phone->lineEdit(), QStringLiteral("347 1234567"));
    settle();
    ok = save(form->grab().toImage(), out.filePath(QStringLiteral("navigator-edit.png"))) && ok;
    click(nav, 10);

    // The delete confirmation, as the container's message box shows it, over the form.
    QImage shot;
    {
        platform::testing::MessageBoxGuard answered;
        QObject::connect(nav, &navigator::Navrel::statusChanged, [&](const QString& s) {
            if (s == QStringLiteral("Eliminazione voce")) {
                settle();
                shot = form->grab().toImage();
            }
        });
        answered->answers = {platform::vbNo};
        click(nav, 7);
        if (answered->shown.isEmpty()) return 1;
        const auto& asked = answered->shown.first();
        QMessageBox box(form.get());
        box.setWindowTitle(asked.title);
        box.setText(asked.prompt);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton((asked.flags & platform::vbDefaultButton2) ? QMessageBox::No : QMessageBox::Yes);
        box.show();
        settle();
        const QImage dialog = framed(box.grab().toImage(), asked.title);
        box.hide();
        QPainter p(&shot);
        p.fillRect(shot.rect(), QColor(0, 0, 0, 40));
        p.drawImage((shot.width() - dialog.width()) / 2, (shot.height() - dialog.height()) / 2 - 20, dialog);
    }
    ok = save(shot, out.filePath(QStringLiteral("navigator-delete.png"))) && ok;

    // A save the data refuse: a postal code of three digits breaks the table's rule. The box
    // keeps its fixed text and tells the cause under it; the edit stays pending.
    {
        platform::testing::MessageBoxGuard answered;
        answered->answers = {platform::vbOK};
        click(nav, 8);
        auto* postal = qobject_cast<platform::MaskEdit*>(form->controls().find(QStringLiteral("mskCap")));
        if (!postal) return 1;
        postal->lineEdit()->setFocus();
        postal->lineEdit()->selectAll();
        QTest::keyClick(postal->lineEdit(), Qt::Key_Delete);
        QTest::keyClicks(postal->lineEdit(), QStringLiteral("123"));
        click(nav, 9);
        if (answered->shown.isEmpty()) return 1;
        const auto& refused = answered->shown.first();
        settle();
        shot = form->grab().toImage();
        QMessageBox box(form.get());
        box.setWindowTitle(refused.title);
        box.setIcon(QMessageBox::Critical);
        box.setText(refused.prompt);
        box.setInformativeText(refused.cause);
        box.addButton(QMessageBox::Ok);
        box.addButton(QStringLiteral("Dettagli..."), QMessageBox::ActionRole);
        box.show();
        settle();
        const QImage dialog = framed(box.grab().toImage(), refused.title);
        box.hide();
        QPainter p(&shot);
        p.fillRect(shot.rect(), QColor(0, 0, 0, 40));
        p.drawImage((shot.width() - dialog.width()) / 2, (shot.height() - dialog.height()) / 2 - 20, dialog);
        p.end();
        ok = save(shot, out.filePath(QStringLiteral("navigator-refused.png"))) && ok;
        click(nav, 10);
    }

    // The host locks the form after every command and unlocks it for Modifica and Aggiungi.
    const QMetaObject::Connection locking[] = {
        QObject::connect(nav, &navigator::Navrel::BeforeEdit, nav, &navigator::Navrel::AttivaDBControlli),
        QObject::connect(nav, &navigator::Navrel::BeforeAdd, nav, &navigator::Navrel::AttivaDBControlli),
        QObject::connect(nav, &navigator::Navrel::AfterButton, nav, [nav](qint16& Index) {
            if (Index != 6 && Index != 8) nav->DisattivaDBControlli();
        }),
    };
    nav->DisattivaDBControlli();
    click(nav, 2);
    settle();
    ok = save(form->grab().toImage(), out.filePath(QStringLiteral("navigator-locked.png"))) && ok;

    // Modifica: the favourite mark ticked and a postal code typed in.
    click(nav, 8);
    auto* preferito = qobject_cast<platform::Check3D*>(form->controls().find(QStringLiteral("chkPreferito")));
    auto* cap = qobject_cast<platform::MaskEdit*>(form->controls().find(QStringLiteral("mskCap")));
    if (!preferito || !cap) return 1;
    QTest::mouseClick(preferito->button(), Qt::LeftButton);
    cap->lineEdit()->setFocus();
    cap->lineEdit()->selectAll();
    QTest::keyClick(cap->lineEdit(), Qt::Key_Delete);
    QTest::keyClicks(cap->lineEdit(), QStringLiteral("47122"));
    settle();
    ok = save(form->grab().toImage(), out.filePath(QStringLiteral("navigator-unlocked.png"))) && ok;
    click(nav, 10);
    for (const auto& c : locking) QObject::disconnect(c);
    nav->AttivaDBControlli();

    // Searching: the surnames holding "ro", the third result chosen.
    click(nav, 4);
    pick(nav, "ComboBox1", "Cerca");
    pick(nav, "ComboBox2", "Cognome");
    auto* text1 = own<platform::TextBox>(nav, "Text1");
    text1->lineEdit()->setFocus();
    QTest::keyClicks(text1->lineEdit(), QStringLiteral("ro"));
    clickEntry(own<platform::ListBox>(nav, "List1"), 2);
    settle();
    ok = save(form->grab().toImage(), out.filePath(QStringLiteral("navigator-search.png"))) && ok;

    // Sorting the matches by city, descending.
    pick(nav, "ComboBox1", "Ordina");
    pick(nav, "ComboBox2", "Città");
    auto* option2 = own<platform::OptionButton>(nav, "Option2");
    QTest::mouseClick(option2->radioButton(), Qt::LeftButton, Qt::NoModifier, QPoint(6, option2->radioButton()->height() / 2));
    settle();
    ok = save(form->grab().toImage(), out.filePath(QStringLiteral("navigator-sort.png"))) && ok;

    // The print panel with four fields chosen, and the preview of the whole address book.
    pick(nav, "ComboBox1", "Stampa");
    auto* list2 = own<platform::ListBox>(nav, "List2");
    for (int row : {1, 2, 3, 4}) clickEntry(list2, row);
    settle();
    ok = save(form->grab().toImage(), out.filePath(QStringLiteral("navigator-print.png"))) && ok;
    auto* print = own<platform::ClickLabel>(nav, "OACLabel1");
    QTest::mouseClick(print, Qt::LeftButton, Qt::NoModifier, print->rect().center());
    platform::ReportPreview* preview = nav->CR()->preview();
    if (!preview) return 1;
    preview->showNormal();
    preview->resize(820, 980);
    settle();
    ok = save(framed(preview->grab().toImage(), preview->windowTitle()), out.filePath(QStringLiteral("navigator-preview.png"))) && ok;
    const QString pdf = out.filePath(QStringLiteral("rubrica-stampa.pdf"));
    if (preview->exportPdf(pdf)) {
        std::printf("%s (%d pages)\n", qPrintable(pdf), preview->pageCount());
    } else {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(pdf));
        ok = false;
    }
    preview->close();
    return ok ? 0 : 1;
}
