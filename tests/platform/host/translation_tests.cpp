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

// context + '\x1f' + source -> its translation, as the .ts file holds them.
QMap<QString, Message> readTs(const QString& path) {
    QMap<QString, Message> out;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return out;
    QXmlStreamReader xml(&f);
    QString context, source;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == u"name") {
            context = xml.readElementText();
        } else if (xml.name() == u"source") {
            source = xml.readElementText();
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

// lupdate reads the sources as they are now into a copy of the .ts: a text added to the sources
// without its Italian, or one left in the .ts after it went from the sources, fails here; so
// does a translation that loses a placeholder, an access key or a last line break.
TEST(Translations, TheItalianHasEveryTextOfTheSourcesAndNothingElse) {
    const QString root = QStringLiteral(TAVRION_SOURCE_ROOT);
    const QString ts = root + QStringLiteral("/translations/tavrion_it.ts");
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("tavrion_it.ts"));
    ASSERT_TRUE(QFile::copy(ts, copy));
    QProcess lupdate;
    lupdate.setWorkingDirectory(root);
    lupdate.start(QStringLiteral(TAVRION_LUPDATE), {QStringLiteral("-silent"), QStringLiteral("-extensions"), QStringLiteral("cpp,h"),
                                                    QStringLiteral("-locations"), QStringLiteral("none"), QStringLiteral("-no-obsolete"),
                                                    QStringLiteral("src"), QStringLiteral("apps"), QStringLiteral("-ts"), copy});
    ASSERT_TRUE(lupdate.waitForFinished(120000));
    ASSERT_EQ(lupdate.exitCode(), 0) << lupdate.readAllStandardError().toStdString();

    const QMap<QString, Message> kept = readTs(ts), current = readTs(copy);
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

}  // namespace
