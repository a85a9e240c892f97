// The Qt-model example's window over a copy of the address book, offscreen: its table, mapper
// and menu show the first contact, the menu's Avanti moves all of them to the next, and a
// picture of the window is written to argv[2].
//   qt_model_check RUBRICA.sqlite OUT.png
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <cstdio>
#include <memory>

std::unique_ptr<QMainWindow> makeRubricaWindow(const QString& database);   // examples/qt-model/qt_model.cpp

namespace {
int failures = 0;
void expect(const QString& what, const QString& seen, const QString& wanted) {
    if (seen == wanted) return;
    std::printf("%s is \"%s\", not \"%s\"\n", qPrintable(what), qPrintable(seen), qPrintable(wanted));
    ++failures;
}
}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 3) return 2;
    auto window = makeRubricaWindow(QString::fromLocal8Bit(argv[1]));
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get())) return 1;
    auto* table = window->findChild<QTableView*>(QStringLiteral("tblContatti"));
    auto* nome = window->findChild<QLineEdit*>(QStringLiteral("txtNome"));
    auto* citta = window->findChild<QComboBox*>(QStringLiteral("cboCitta"));
    auto* record = window->findChild<QMenu*>(QStringLiteral("mnuRecord"));
    if (!table || !nome || !citta || !record) return 1;
    expect(QStringLiteral("txtNome"), nome->text(), QStringLiteral("Giovanni"));
    expect(QStringLiteral("the table's current row"), QString::number(table->currentIndex().row()), QStringLiteral("0"));
    expect(QStringLiteral("the status bar"), window->statusBar()->currentMessage(), QStringLiteral("Voce n° 1 di 300"));
    QAction* avanti = nullptr;
    for (QAction* a : record->actions())
        if (a->text() == QStringLiteral("Avanti")) avanti = a;
    if (!avanti) return 1;
    avanti->trigger();
    expect(QStringLiteral("txtNome"), nome->text(), QStringLiteral("Giuseppe"));
    expect(QStringLiteral("the table's current row"), QString::number(table->currentIndex().row()), QStringLiteral("1"));
    expect(QStringLiteral("the status bar"), window->statusBar()->currentMessage(), QStringLiteral("Voce n° 2 di 300"));
    if (!window->grab().save(QString::fromLocal8Bit(argv[2]))) return 1;
    return failures == 0 ? 0 : 1;
}
