/*
 * Pulls one option and its value out of the argument list and installs the translation for it.
 */
#include "apps/tavrion/language.h"

#include "platform/host/translations.h"

#include <QCoreApplication>
#include <cstdio>

namespace tavrion_app {

bool takeLanguageOption(QStringList& args, QLocale* chosen) {
    if (chosen) *chosen = QLocale();
    const int at = int(args.indexOf(QStringLiteral("--lang")));
    if (at < 0) return true;
    if (at + 1 >= args.size()) return false;
    const QString name = args[at + 1];
    // Both entries go together: `run f --lang it` becomes `run f`. `name` is already a copy, so
    // the shift does not affect it.
    args.remove(at, 2);
    const QLocale locale(name);
    if (chosen) *chosen = locale;
    // English and "C" have no translation to miss, so they pass silently.
    if (platform::installTranslations(locale).isEmpty() && locale.language() != QLocale::English &&
        name.compare(QLatin1String("C"), Qt::CaseInsensitive) != 0)
        std::fprintf(stderr, "%s", qPrintable(QCoreApplication::translate(
                                       "tavrion", "tavrion: there is no translation for %1; the texts stay in English\n")
                                       .arg(name)));
    return true;
}

}  // namespace tavrion_app
