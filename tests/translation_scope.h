#pragma once
// Our texts in a language for the life of a scope, and as the sources write them after it.
#include "platform/host/translations.h"

#include <QLocale>
#include <QString>

class TranslationScope {
public:
    explicit TranslationScope(const QLocale& locale) : language(platform::installTranslations(locale)) {}
    ~TranslationScope() { platform::installTranslations(QLocale::c()); }
    TranslationScope(const TranslationScope&) = delete;
    TranslationScope& operator=(const TranslationScope&) = delete;

    const QString language;   // what was installed: "it", or empty for none
};
