/*
 * Drives the form designer's window in one of two ways: a command file is run straight through and
 * its result returned, otherwise the window is shown and the event loop runs until it closes.
 */
#include "apps/tavrion/designer/designer.h"

#include "apps/tavrion/designer/designer_window.h"
#include "apps/tavrion/designer/script.h"

#include <QApplication>
#include <QString>
#include <cstdio>

namespace tavrion_app {

int design(const QString& path, const QString& screenshot, bool noDisplay,
           void (*whenShown)(QWidget* window, const QString& png, int* exitCode), const QString& commands, const QString& saveTo) {
    designer::DesignerWindow window(path);
    if (!commands.isEmpty()) {
        window.show();   // offscreen: the controls lay themselves out as on a screen
        return designer::runCommands(window, commands, saveTo);
    }
    if (noDisplay && screenshot.isEmpty()) {
        std::fputs(qPrintable(QCoreApplication::translate("tavrion", "tavrion: %1 loads, but there is no display to show the "
                                                                     "designer on (set DISPLAY, or use --screenshot PNG)\n")
                                  .arg(path)),
                   stderr);
        return 1;
    }
    window.show();
    int exitCode = 0;
    if (!screenshot.isEmpty()) whenShown(&window, screenshot, &exitCode);
    QApplication::setQuitOnLastWindowClosed(true);
    const int rc = QApplication::exec();
    // The local exitCode lives until exec() returns, so whenShown may set it from the running
    // loop. A non-zero value wins: 2 there and 0 from exec() gives 2.
    return exitCode ? exitCode : rc;
}

}  // namespace tavrion_app
