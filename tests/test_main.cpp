// Every test program runs inside one QApplication on the offscreen platform, with the texts as
// the sources write them (English), whatever the language of the desktop it runs on: a test
// that wants another language says so (translation_scope.h).
#include "platform/host/translations.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::installTranslations(QLocale::c());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
