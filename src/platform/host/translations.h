#pragma once
// The translation of the library's own texts, and Qt's own for the same language (the buttons of
// a message box, the context menu of a text box). Our texts are written in English; a language
// we have a translation for reads in it throughout. The texts the navigator and the button
// publish are the same in every language and are not translated.
//
// The library installs the translation for the user's locale by itself as soon as the
// QCoreApplication exists (LANGUAGE, LC_ALL, LC_MESSAGES and LANG decide, as for any Qt program);
// a program calls installTranslations() again to choose another language, best before it shows
// a window: texts already on screen stay as they were made.
#include <QLocale>
#include <QString>

namespace platform {

// Installs, in place of any installed before, our translation for the first of `locale`'s
// languages that has one, with Qt's own for that language when the system has it. English, the
// language of the texts as written, ends the search: an English (or "C") locale installs none.
// Returns the language installed ("it"), or an empty string for none. Needs the QCoreApplication.
QString installTranslations(const QLocale& locale = QLocale());

}  // namespace platform
