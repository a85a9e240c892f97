// tavrion: runs a form file (run time) or opens it at design time.
#include "platform/host/error.h"
#include "platform/host/form.h"
#include "platform/host/form_file.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3 || args[1] != QLatin1String("run")) {
        std::fprintf(stderr, "usage: tavrion run FORM [--screenshot PNG]\n");
        return 2;
    }
    try {
        auto form = platform::loadForm(args[2]);
        form->show();
        return app.exec();
    } catch (const platform::Error& e) {
        std::fprintf(stderr, "tavrion: %s\n", qPrintable(e.description()));
        return 1;
    }
}
