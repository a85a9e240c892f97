#pragma once
// --lang LANGUAGE: the texts of the command line and of everything it shows in that language
// ("it", "en", "it_IT"), whatever the desktop's; without it the environment decides (LANGUAGE,
// LC_ALL, LC_MESSAGES, LANG), as the library applies it when the application starts.
#include <QLocale>
#include <QStringList>

namespace tavrion_app {

// Takes --lang and its value out of `args` and installs that language; `chosen` receives it (the
// desktop's without --lang). False when --lang has no value. A language without a translation is
// reported on standard error; the texts stay English.
bool takeLanguageOption(QStringList& args, QLocale* chosen = nullptr);

}  // namespace tavrion_app
