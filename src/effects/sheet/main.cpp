// Writes the effects sheet: tavrion_effects_sheet [PNG] (default docs/effects-sheet.png).
#include "effects/sheet/effects_sheet.h"

#include <QGuiApplication>
#include <cstdio>

int main(int argc, char** argv) {
    // The platform plugin is chosen when QGuiApplication is constructed, so the variable must be
    // set first; offscreen lets the sheet be drawn without a display, and a value already set
    // wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/effects-sheet.png");
    if (!effects::drawSheet(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 1;
    }
    std::printf("%s\n", qPrintable(path));
    return 0;
}
