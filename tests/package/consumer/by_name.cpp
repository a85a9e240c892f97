// Loads a form file that names the flat button only by its class name, and tells whether the
// button was made. With CALL_REGISTRATION it calls the button library's registration first.
#include <tavrion/platform/host/error.h>
#include <tavrion/platform/host/form.h>
#include <tavrion/platform/host/form_file.h>
#ifdef CALL_REGISTRATION
#include <tavrion/button/ax_button.h>
#endif

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
#ifdef CALL_REGISTRATION
    button::registerButtonClasses();
#endif
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("b.form")));
    if (!file.open(QIODevice::WriteOnly)) return 2;
    file.write("[form]\nName = \"frmB\"\n\n[[control]]\nClass = \"Tavrion.axButton\"\nName = \"axButton1\"\n"
               "Left = 120\nTop = 120\nWidth = 2115\nHeight = 615\nCaption = \"OK\"\n");
    file.close();
    try {
        auto form = platform::loadForm(file.fileName());
        QObject* b = form->controls().find(QStringLiteral("axButton1"));
        const bool made = b && QByteArray(b->metaObject()->className()) == "button::axButton";
        std::printf("%s\n", made ? "axButton1 is a button::axButton" : "axButton1 is missing");
        return made ? 0 : 1;
    } catch (const platform::Error& e) {
        std::printf("%s\n", qPrintable(e.description()));
        return 1;
    }
}
