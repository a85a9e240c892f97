// A .ui form of the library's controls over a copy of the address book, offscreen, made twice:
// by the code uic generated and by QUiLoader with the Designer plugin from Qt's plugin folders
// (QT_PLUGIN_PATH). Each shows the first record and moves to the next.
//   ui_check DIR_WITH_rubrica.sqlite
#include "ui_contatti.h"

#include <QApplication>
#include <QFile>
#include <QTest>
#include <QUiLoader>
#include <cstdio>
#include <memory>

namespace {

int check(const char* how, platform::Form* form, const QString& dir) {
    if (!form) {
        std::printf("%s: no form\n", how);
        return 1;
    }
    form->setDirectory(dir);
    form->show();
    if (!QTest::qWaitForWindowExposed(form)) return 1;
    auto* nav = form->findChild<navigator::Navrel*>(QStringLiteral("Navrel1"));
    auto* cognome = form->findChild<platform::TextBox*>(QStringLiteral("txtCognome"));
    if (!nav || !cognome) return 1;
    QTest::mouseClick(nav->sdButton1(2), Qt::LeftButton);   // Avanti
    std::printf("%s: %s, %s\n", how, qPrintable(nav->Label1()->Caption()), qPrintable(cognome->Text()));
    return nav->Label1()->Caption() == QStringLiteral("Voce n° 2") && cognome->Text() == QStringLiteral("D'Angelo") ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) return 2;
    const QString dir = QString::fromLocal8Bit(argv[1]);

    platform::Form compiled;
    Ui::frmContatti ui;
    ui.setupUi(&compiled);
    int failed = check("uic", &compiled, dir);
    compiled.close();

    QUiLoader loader;
    QFile file(QStringLiteral(TAVRION_CONTATTI_UI));
    if (!file.open(QIODevice::ReadOnly)) return 1;
    std::unique_ptr<QWidget> loaded(loader.load(&file));
    if (!loaded) std::printf("QUiLoader: %s\n", qPrintable(loader.errorString()));
    failed += check("QUiLoader", qobject_cast<platform::Form*>(loaded.get()), dir);
    return failed == 0 ? 0 : 1;
}
