// The translation of our texts: which language a locale installs, Qt's own beside ours, and the
// Italian .ts in the repository complete for what the sources hold today.
#include "translation_scope.h"

#include "platform/host/error.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

using namespace platform;

namespace {

TEST(Translations, TheLocalesLanguagesChooseOneWeHave) {
    struct Case {
        QLocale locale;
        const char* installed;
    };
    const Case cases[] = {
        {QLocale(QLocale::Italian, QLocale::Italy), "it"},
        {QLocale(QLocale::Italian, QLocale::SanMarino), "it"},   // the language, whatever the country
        {QLocale(QStringLiteral("it")), "it"},
        {QLocale(QLocale::English, QLocale::UnitedStates), ""},   // the texts as written
        {QLocale(QLocale::English, QLocale::Italy), ""},
        {QLocale(QLocale::German, QLocale::Germany), ""},   // none of ours: English, not half German
        {QLocale::c(), ""},
    };
    for (const Case& c : cases) {
        const TranslationScope scope(c.locale);
        EXPECT_EQ(scope.language, QLatin1String(c.installed)) << c.locale.name().toStdString();
        EXPECT_EQ(Error(ErrNoCurrentRecord).description(),
                  *c.installed ? QStringLiteral("Nessun record corrente.") : QStringLiteral("No current record."))
            << c.locale.name().toStdString();
    }
    // Installing another language replaces the one before; English takes ours away.
    {
        const TranslationScope italian(QLocale(QLocale::Italian));
        platform::installTranslations(QLocale(QLocale::Italian));
        EXPECT_EQ(Error(ErrTypeMismatch).description(), QStringLiteral("Tipo non corrispondente"));
        platform::installTranslations(QLocale(QLocale::English));
        EXPECT_EQ(Error(ErrTypeMismatch).description(), QStringLiteral("Type mismatch"));
    }
    EXPECT_EQ(Error(ErrSubscript).description(), QStringLiteral("Subscript out of range"));
}

// The system's translation of Qt's own texts comes with ours: the buttons of a message box.
TEST(Translations, QtsOwnTextsComeInTheSameLanguage) {
    const QString qtbase = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_it.qm");
    if (!QFile::exists(qtbase)) GTEST_SKIP() << "no " << qtbase.toStdString() << " (qt6-translations-l10n)";
    {
        const TranslationScope italian(QLocale(QLocale::Italian, QLocale::Italy));
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Sì"));
    }
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Yes"));
}

struct Message {
    QString translation;
    bool finished = false;
};

// context + '\x1f' + source -> its translation, as the .ts file holds them; an id-based text
// is keyed by its id.
QMap<QString, Message> readTs(const QString& path) {
    QMap<QString, Message> out;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return out;
    QXmlStreamReader xml(&f);
    QString context, source, id;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == u"name") {
            context = xml.readElementText();
        } else if (xml.name() == u"message") {
            id = xml.attributes().value(QStringLiteral("id")).toString();
        } else if (xml.name() == u"source") {
            source = xml.readElementText();
            if (source.isEmpty()) source = id;
        } else if (xml.name() == u"translation") {
            const QString type = xml.attributes().value(QStringLiteral("type")).toString();
            Message m{xml.readElementText(), type.isEmpty()};
            out.insert(context + QChar(0x1f) + source, m);
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return out;
}

QStringList placeholders(const QString& text) {
    static const QRegularExpression arg(QStringLiteral("%(\\d+)"));
    QStringList out;
    for (auto it = arg.globalMatch(text); it.hasNext();) out << it.next().captured(1);
    out.sort();
    out.removeDuplicates();
    return out;
}

// Runs lupdate, as update_translations does, over `sources` into a copy of the .ts `name`;
// returns the copy's messages and the .ts file's own.
struct Updated {
    QMap<QString, Message> kept, current;
};
Updated updated(const char* name, const QStringList& options, const QStringList& sources) {
    const QString root = QStringLiteral(TAVRION_SOURCE_ROOT);
    const QString ts = root + QStringLiteral("/translations/") + QLatin1String(name);
    QTemporaryDir dir;
    const QString copy = dir.filePath(QLatin1String(name));
    EXPECT_TRUE(QFile::copy(ts, copy));
    QProcess lupdate;
    lupdate.setWorkingDirectory(root);
    lupdate.start(QStringLiteral(TAVRION_LUPDATE), QStringList{QStringLiteral("-silent"), QStringLiteral("-extensions"), QStringLiteral("cpp,h"),
                                                               QStringLiteral("-locations"), QStringLiteral("none"), QStringLiteral("-no-obsolete")} +
                                                       options + sources + QStringList{QStringLiteral("-ts"), copy});
    EXPECT_TRUE(lupdate.waitForFinished(120000));
    EXPECT_EQ(lupdate.exitCode(), 0) << lupdate.readAllStandardError().toStdString();
    return {readTs(ts), readTs(copy)};
}

// lupdate reads the sources as they are now into a copy of the .ts: a text added to the sources
// without its Italian, or one left in the .ts after it went from the sources, fails here; so
// does a translation that loses a placeholder, an access key or a last line break.
TEST(Translations, TheItalianHasEveryTextOfTheSourcesAndNothingElse) {
    const auto [kept, current] = updated("tavrion_it.ts", {}, {QStringLiteral("src"), QStringLiteral("apps")});
    ASSERT_GT(current.size(), 300);
    const auto shown = [](const QString& key) { return QString(key).replace(QChar(0x1f), QStringLiteral(": ")).toStdString(); };
    for (auto it = current.cbegin(); it != current.cend(); ++it)
        EXPECT_TRUE(kept.contains(it.key())) << "not in the .ts (cmake --build build --target update_translations): "
                                             << shown(it.key());
    for (auto it = kept.cbegin(); it != kept.cend(); ++it) {
        const QString source = it.key().section(QChar(0x1f), 1);
        const Message& m = it.value();
        EXPECT_TRUE(current.contains(it.key())) << "no longer in the sources: " << shown(it.key());
        EXPECT_TRUE(m.finished && !m.translation.isEmpty()) << "no Italian: " << shown(it.key());
        if (m.translation.isEmpty()) continue;
        EXPECT_EQ(placeholders(m.translation), placeholders(source)) << shown(it.key());
        EXPECT_EQ(m.translation.count(u'&'), source.count(u'&')) << shown(it.key());
        EXPECT_EQ(m.translation.endsWith(u'\n'), source.endsWith(u'\n')) << shown(it.key());
    }
}

// The navigator's texts, written in Italian, have their English, keyed by the Italian text
// (cmake/translations.cmake reads them the same way).
TEST(Translations, TheNavigatorsEnglishHasEveryTextOfTheNavigator) {
    const auto [kept, current] = updated(
        "navrel_en.ts",
        {QStringLiteral("-tr-function-alias"),
         QStringLiteral("qtTrId=tx,QT_TRID_NOOP=TX_NOOP,tr=tavrion_none,translate=tavrion_none,QT_TR_NOOP=tavrion_none,QT_TRANSLATE_NOOP=tavrion_none")},
        {QStringLiteral("src/navigator")});
    ASSERT_GT(current.size(), 40);
    for (const char* text : {"Fine archivio", "Modifica non salvata", "Errore indici correlati", "Primo", "crescente"})
        EXPECT_TRUE(current.contains(QChar(0x1f) + QString::fromUtf8(text))) << text;
    const auto shown = [](const QString& key) { return key.section(QChar(0x1f), 1).toStdString(); };
    for (auto it = current.cbegin(); it != current.cend(); ++it)
        EXPECT_TRUE(kept.contains(it.key())) << "not in navrel_en.ts (cmake --build build --target update_translations): " << shown(it.key());
    for (auto it = kept.cbegin(); it != kept.cend(); ++it) {
        const QString source = it.key().section(QChar(0x1f), 1);
        EXPECT_TRUE(current.contains(it.key())) << "no longer in the sources: " << shown(it.key());
        EXPECT_TRUE(it->finished && !it->translation.isEmpty()) << "no English: " << shown(it.key());
        EXPECT_EQ(placeholders(it->translation), placeholders(source)) << shown(it.key());
    }
}

}  // namespace
