/*
 * Runs the command that prints the class reference or writes it to a file. It reads the options,
 * registers the classes, has them described and laid out as text or Markdown, and sends the result
 * out as UTF-8. The exit code is 0 on success, 1 for a failure while describing or writing, and 2
 * for wrong usage.
 */
#include "apps/tavrion/classes_command.h"

#include "apps/tavrion/classes.h"
#include "apps/tavrion/language.h"
#include "platform/host/error.h"
#include "platform/host/translations.h"
#include "platform/host/whole_file.h"

#include <QApplication>
#include <QLocale>
#include <cstdio>

namespace tavrion_app {

int runClasses(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");   // nothing is shown, and the output must not depend on a display
    QApplication app(argc, argv);
    // Skips the program's name and the command word. Each option understood is then removed, so
    // whatever is left over counts as wrong usage.
    QStringList args = app.arguments().mid(2);
    QLocale language;
    const bool languageGiven = takeLanguageOption(args, &language);
    const bool markdown = args.removeAll(QStringLiteral("--markdown")) > 0;
    QString output;
    if (const qsizetype o = args.indexOf(QStringLiteral("--output")); o >= 0) {
        if (o + 1 >= args.size()) args << QStringLiteral("--output");   // reported below
        else output = args[o + 1], args.remove(o, 2);
    }
    if (!args.isEmpty() || !languageGiven) {
        std::fputs(qPrintable(QCoreApplication::translate("tavrion", "usage: tavrion classes [--markdown] [--output FILE]\n")), stderr);
        return 2;
    }
    registerClasses();
    // The reference reads the same in every language: docs/reference.md is a copy of it.
    platform::installTranslations(QLocale::c());
    QString text;
    try {
        const QList<ClassEntry> classes = describeClasses();
        text = markdown ? classesMarkdown(classes) : classesText(classes);
        // Set back here and in the handler, so that later messages use the language asked for.
        platform::installTranslations(language);
    } catch (const platform::Error& e) {
        platform::installTranslations(language);
        std::fprintf(stderr, "tavrion: %s\n", qPrintable(e.description()));
        return 1;
    }
    const QByteArray bytes = text.toUtf8();
    if (output.isEmpty()) {
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    QString why;
    if (!platform::writeWholeFile(output, bytes, &why)) {
        std::fputs(qPrintable(QCoreApplication::translate("tavrion", "tavrion: cannot write %1 (%2)\n").arg(output, why)), stderr);
        return 1;
    }
    return 0;
}

}  // namespace tavrion_app
