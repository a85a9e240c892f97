// Makes the README's pictures of the designer, offscreen, from copies of the examples:
//   tavrion_designer_shots EXAMPLES_DIR OUT_DIR [TAVRION]
// writes designer.png (the button gallery, one button selected, its properties in the grid),
// designer-rubrica.png (the address book, two text boxes selected and being moved, the
// colour drop-down of the grid open) and designer-selezione-db.png (the address book's
// navigator selected, its property page "Selezione DB" open with a data control clicked),
// designer-format.png (the Format menu open on Align), designer-tab-order.png (the tab-order
// mode after three clicks) and, given the tavrion program, designer-run.png (F5 on a form
// with a binding mistake, the mistake in the dock).
#include "apps/tavrion/designer/design_surface.h"
#include "apps/tavrion/designer/designer_window.h"
#include "apps/tavrion/designer/form_designer.h"
#include "apps/tavrion/designer/property_editors.h"
#include "apps/tavrion/designer/property_grid.h"
#include "apps/tavrion/designer/test_run.h"

#include "button/ax_button.h"
#include "navigator/navrel.h"
#include "navigator/pp_navrel.h"
#include "platform/data/data_control.h"
#include "platform/host/form.h"
#include "platform/host/property_page.h"
#include "platform/host/test_services.h"
#include "platform/host/whole_file.h"
#include "platform/widgets/list_box.h"
#include "platform/widgets/widgets.h"
#include "support/registration.h"

#include <QApplication>
#include <QDir>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <cstdio>

namespace {

void settle() {
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
        QTest::qWait(20);
    }
}

bool save(const QImage& img, const QString& path) {
    if (!platform::writeWholeImage(path, img)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s (%dx%d)\n", qPrintable(path), img.width(), img.height());
    return true;
}

QString copyExample(const QString& examples, const QTemporaryDir& dir, const QString& name) {
    const QDir src(QDir(examples).filePath(name));
    for (const QString& f : src.entryList(QDir::Files))
        if (!QFile::copy(src.filePath(f), dir.filePath(f))) return {};
    return dir.path();
}

// The window with the open popup drawn over it, its top right corner at `anchor` (the
// offscreen screen is smaller than the window, so Qt moves the popup itself elsewhere).
QImage grabWithPopup(QWidget* window, QPoint anchor) {
    QImage shot = window->grab().toImage();
    if (QWidget* popup = QApplication::activePopupWidget()) {
        QPainter p(&shot);
        p.drawImage(anchor - QPoint(popup->width(), 0), popup->grab().toImage());
    }
    return shot;
}

// The window with a dialog over it, centred, in a plain title bar with the dialog's title
// (offscreen, a dialog is a window of its own and has no frame).
QImage grabWithDialog(QWidget* window, QWidget* dialog) {
    QImage shot = window->grab().toImage();
    const QImage inner = dialog->grab().toImage();
    const QFontMetrics fm(dialog->font());
    const int bar = fm.height() + 8;
    const QSize framed(inner.width() + 2, inner.height() + bar + 2);
    const QPoint at((shot.width() - framed.width()) / 2, (shot.height() - framed.height()) / 2);
    QPainter p(&shot);
    p.fillRect(QRect(at, framed), dialog->palette().color(QPalette::Shadow));
    const QRect title(at + QPoint(1, 1), QSize(inner.width(), bar));
    p.fillRect(title, dialog->palette().color(QPalette::Highlight));
    p.setPen(dialog->palette().color(QPalette::HighlightedText));
    p.setFont(dialog->font());
    p.drawText(title.adjusted(6, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, dialog->windowTitle());
    p.drawImage(at + QPoint(1, 1 + bar), inner);
    return shot;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LANGUAGE", "it");   // the pictures show what an Italian user sees, whatever the desktop
    QApplication app(argc, argv);
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: tavrion_designer_shots EXAMPLES_DIR OUT_DIR [TAVRION]\n");
        return 2;
    }
    const QString examples = QString::fromLocal8Bit(argv[1]);
    const QDir out(QString::fromLocal8Bit(argv[2]));
    platform::registerWidgetClasses();
    platform::registerDataClasses();
    support::registerSupportClasses();
    button::registerButtonClasses();
    navigator::registerNavigatorClasses();
    platform::testing::MessageBoxGuard boxes;   // nothing may wait for an answer here
    bool ok = true;

    {
        QTemporaryDir dir;
        const QString folder = copyExample(examples, dir, QStringLiteral("buttons"));
        designer::DesignerWindow w(QDir(folder).filePath(QStringLiteral("buttons.form")));
        w.show();
        settle();
        designer::FormDesigner* d = w.designer();
        QWidget* layer = w.surface()->layer();
        auto* target = d->form()->controls().find(QStringLiteral("sbOptions"));
        if (!target) return 1;
        QTest::mouseClick(layer, Qt::LeftButton, Qt::NoModifier, w.surface()->rectOf(target).center());
        w.grid()->tree()->setCurrentItem(w.grid()->itemFor(QStringLiteral("Style")));
        w.grid()->edit(QStringLiteral("Style"));
        settle();
        ok = save(w.grab().toImage(), out.filePath(QStringLiteral("designer.png"))) && ok;
    }
    {
        QTemporaryDir dir;
        const QString folder = copyExample(examples, dir, QStringLiteral("rubrica"));
        designer::DesignerWindow w(QDir(folder).filePath(QStringLiteral("rubrica.form")));
        w.show();
        settle();
        designer::FormDesigner* d = w.designer();
        designer::DesignSurface* s = w.surface();
        QWidget* layer = s->layer();
        auto* nome = d->form()->controls().find(QStringLiteral("txtNome"));
        auto* cognome = d->form()->controls().find(QStringLiteral("txtCognome"));
        if (!nome || !cognome) return 1;
        QTest::mouseClick(layer, Qt::LeftButton, Qt::NoModifier, s->rectOf(cognome).center());
        QTest::mouseClick(layer, Qt::LeftButton, Qt::ControlModifier, s->rectOf(nome).center());
        // Halfway through a drag: the two boxes follow the mouse, the status bar says where.
        const QPoint from = s->rectOf(cognome).center();
        QTest::mousePress(layer, Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(layer, from + QPoint(10, 6));
        QTest::mouseMove(layer, from + QPoint(24, 14));
        settle();
        auto* colour = qobject_cast<designer::ColourEditor*>(w.grid()->edit(QStringLiteral("BackColor")));
        QPoint anchor;
        if (colour) {
            QToolButton* b = colour->button();
            anchor = b->mapTo(&w, QPoint(b->width(), b->height()));
            b->menu()->popup(b->mapToGlobal(QPoint(b->width(), b->height())));
            settle();
        }
        ok = save(grabWithPopup(&w, anchor), out.filePath(QStringLiteral("designer-rubrica.png"))) && ok;
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        QTest::mouseRelease(layer, Qt::LeftButton, Qt::NoModifier, from + QPoint(24, 14));
    }
    {
        QTemporaryDir dir;
        const QString folder = copyExample(examples, dir, QStringLiteral("rubrica"));
        designer::DesignerWindow w(QDir(folder).filePath(QStringLiteral("rubrica.form")));
        w.show();
        settle();
        auto* nav = w.designer()->form()->controls().find(QStringLiteral("Navrel1"));
        if (!nav) return 1;
        QTest::mouseClick(w.surface()->layer(), Qt::LeftButton, Qt::NoModifier, w.surface()->rectOf(nav).center());
        w.action(QStringLiteral("propertyPages"))->trigger();
        settle();
        auto* dialog = w.findChild<platform::PropertyPageDialog*>();
        auto* page = dialog ? qobject_cast<navigator::ppNavrel*>(dialog->pages().value(0)) : nullptr;
        if (!page || page->List1()->ListCount() == 0) return 1;
        QListView* list = page->List1()->list();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualRect(list->model()->index(0, 0)).center());
        settle();
        ok = save(grabWithDialog(&w, dialog), out.filePath(QStringLiteral("designer-selezione-db.png"))) && ok;
        dialog->reject();
        settle();
    }
    {
        // The Format menu open on its Align submenu, three labels of the address book selected.
        QTemporaryDir dir;
        const QString folder = copyExample(examples, dir, QStringLiteral("rubrica"));
        designer::DesignerWindow w(QDir(folder).filePath(QStringLiteral("rubrica.form")));
        w.show();
        settle();
        designer::FormDesigner* d = w.designer();
        designer::DesignSurface* s = w.surface();
        QWidget* layer = s->layer();
        const char* names[] = {"lblNome", "lblCognome", "lblCitta"};
        for (int i = 0; i < 3; ++i) {
            auto* c = d->form()->controls().find(QString::fromLatin1(names[i]));
            if (!c) return 1;
            QTest::mouseClick(layer, Qt::LeftButton, i ? Qt::ControlModifier : Qt::NoModifier, s->rectOf(c).center());
        }
        settle();
        QMenu* format = nullptr;
        for (QAction* a : w.menuBar()->actions())
            if (a->menu() && a->menu()->actions().contains(w.action(QStringLiteral("lock")))) format = a->menu();
        QMenu* align = w.findChild<QMenu*>(QStringLiteral("alignMenu"));
        if (!format || !align) return 1;
        const QRect item = w.menuBar()->actionGeometry(format->menuAction());
        format->popup(w.mapToGlobal(item.bottomLeft()));
        settle();
        format->setActiveAction(align->menuAction());
        QImage shot = w.grab().toImage();
        {
            QPainter p(&shot);
            const QPoint at = w.menuBar()->mapTo(&w, item.bottomLeft());
            p.drawImage(at, format->grab().toImage());
            const QRect sub = format->actionGeometry(align->menuAction());
            p.drawImage(at + QPoint(format->width() - 4, sub.top()), align->grab().toImage());
        }
        ok = save(shot, out.filePath(QStringLiteral("designer-format.png"))) && ok;
        format->close();
    }
    {
        // The tab-order mode, after three clicks.
        QTemporaryDir dir;
        const QString folder = copyExample(examples, dir, QStringLiteral("rubrica"));
        designer::DesignerWindow w(QDir(folder).filePath(QStringLiteral("rubrica.form")));
        w.show();
        settle();
        designer::FormDesigner* d = w.designer();
        designer::DesignSurface* s = w.surface();
        w.action(QStringLiteral("tabOrderMode"))->trigger();
        for (const char* name : {"txtEmail", "txtNome", "txtCognome"}) {
            auto* c = d->form()->controls().find(QString::fromLatin1(name));
            if (!c) return 1;
            QTest::mouseClick(s->layer(), Qt::LeftButton, Qt::NoModifier, s->rectOf(c).center());
        }
        settle();
        ok = save(w.grab().toImage(), out.filePath(QStringLiteral("designer-tab-order.png"))) && ok;
    }
    if (argc > 3) {
        // F5 with a binding mistake: its line in the dock. Needs the tavrion program.
        QTemporaryDir dir;
        const QString folder = copyExample(examples, dir, QStringLiteral("rubrica"));
        designer::DesignerWindow w(QDir(folder).filePath(QStringLiteral("rubrica.form")));
        w.show();
        settle();
        designer::FormDesigner* d = w.designer();
        d->select({d->form()->controls().find(QStringLiteral("txtEmail"))});
        d->setProperty(QStringLiteral("DataField"), QStringLiteral("Mail"));
        w.testRun()->program = QString::fromLocal8Bit(argv[3]);
        w.testRun()->extraArguments = {QStringLiteral("--screenshot"), dir.filePath(QStringLiteral("run.png"))};
        w.action(QStringLiteral("start"))->trigger();
        for (int i = 0; i < 300 && w.testRun()->isRunning(); ++i) QTest::qWait(50);
        settle();
        ok = save(w.grab().toImage(), out.filePath(QStringLiteral("designer-run.png"))) && ok;
    }
    return ok ? 0 : 1;
}
