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
//
// A surface may keep a language of its own whatever the application's (the navigator speaks
// Italian on every desktop): TextLanguage::set() on its widget makes the library's texts inside
// it, its message boxes and the windows it opens (a print preview) read in that language.
#include <QLocale>
#include <QString>

#include <utility>

class QWidget;

namespace platform {

// Installs, in place of any installed before, our translation for the first of `locale`'s
// languages that has one, with Qt's own for that language when the system has it. English, the
// language of the texts as written, ends the search: an English (or "C") locale installs none.
// Returns the language installed ("it"), or an empty string for none. Needs the QCoreApplication.
QString installTranslations(const QLocale& locale = QLocale());

// The language installTranslations() installed last: "it", or "en" when none was (our texts
// as written).
QString installedLanguage();

// Our texts in one language.
class TextLanguage {
public:
    // The application's: what installTranslations() installed.
    static TextLanguage application() { return TextLanguage(QString()); }
    // Our translation for `code` ("it"); the texts as written for "en" and for a language we
    // have no translation for.
    static TextLanguage named(const QString& code) { return TextLanguage(code); }
    // The language set on `w` or on the nearest of its parents that has one; otherwise the
    // application's.
    static TextLanguage of(const QWidget* w);
    // Sets the language of `w` and of what lies inside it; an empty code gives it back to the
    // application's.
    static void set(QWidget* w, const QString& code);

    bool isApplication() const { return code_.isEmpty(); }
    // "it", "en", ...; the application's reads as installedLanguage().
    QString code() const { return code_.isEmpty() ? installedLanguage() : code_; }
    // QCoreApplication::translate in this language: the source text where it has none.
    QString translate(const char* context, const char* source, const char* disambiguation = nullptr) const;

    // A text of the library's id-based translations `catalogue` ("navrel": navrel_<code>.qm),
    // whose ids are the texts in the catalogue's own language: `id` itself where this language
    // has no translation of it.
    QString translateId(const char* catalogue, const char* id) const;

private:
    explicit TextLanguage(QString code) : code_(std::move(code)) {}
    QString code_;
};

}  // namespace platform
