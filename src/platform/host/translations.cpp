#include "platform/host/translations.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>
#include <QVariant>
#include <QWidget>

#include <memory>

// The .qm files are built into the library, so that every program using it has them wherever it
// runs; the initialiser is called by name because a static library drops what nothing calls.
static void initTranslationResources() { Q_INIT_RESOURCE(tavrion_translations); }

namespace platform {

namespace {

const char* const kOurDirectory = ":/tavrion/translations";
// A widget's own language is held by a child object of this name, not by a property of the
// widget, so that designers listing a widget's properties do not show or save it.
const char* const kLanguageMark = "_tavrion_textLanguage";
const char* const kCode = "code";

struct Installed {
    QPointer<QTranslator> ours;
    QPointer<QTranslator> qt;
    QString language = QStringLiteral("en");
};

Installed& installed() {
    static Installed i;
    return i;
}

void uninstall(QPointer<QTranslator>& t) {
    if (t) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
    t = nullptr;
}

// A translator loaded from `directory/prefix_<language>` ("tavrion_it_IT", then "tavrion_it"),
// or none.
std::unique_ptr<QTranslator> load(const QString& prefix, const QString& language, const QString& directory) {
    auto t = std::make_unique<QTranslator>();
    if (!t->load(prefix + language, directory, QStringLiteral("_"))) return nullptr;
    return t;
}

// The translators of the chosen languages, loaded once each, apart from the application's: a
// file name ("tavrion_it") to its translator, or to none when there is no such file.
const QTranslator* privateTranslator(const QString& file) {
    static QHash<QString, std::shared_ptr<QTranslator>> loaded;
    const auto it = loaded.constFind(file);
    if (it != loaded.constEnd()) return it->get();
    initTranslationResources();
    auto t = std::make_shared<QTranslator>();
    if (!t->load(file, QLatin1String(kOurDirectory))) t.reset();
    loaded.insert(file, t);
    return t.get();
}

}  // namespace

QString installTranslations(const QLocale& locale) {
    Installed& in = installed();
    uninstall(in.ours);
    uninstall(in.qt);
    in.language = QStringLiteral("en");
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return {};
    initTranslationResources();
    for (QString language : locale.uiLanguages()) {
        const QLocale l(language);
        if (l.language() == QLocale::English || l.language() == QLocale::C) break;   // the texts as written
        language.replace(u'-', u'_');
        std::unique_ptr<QTranslator> ours = load(QStringLiteral("tavrion_"), language, QLatin1String(kOurDirectory));
        if (!ours) continue;
        // Qt's own texts in the same language, from the system's Qt translations (absent ones are
        // simply not there: the boxes' buttons then read in English).
        std::unique_ptr<QTranslator> qt =
            load(QStringLiteral("qtbase_"), language, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
        if (qt) {
            qt->setParent(app);
            in.qt = qt.release();
            QCoreApplication::installTranslator(in.qt);
        }
        ours->setParent(app);
        in.ours = ours.release();
        QCoreApplication::installTranslator(in.ours);
        in.language = QLocale::languageToCode(l.language());
        return in.language;
    }
    return {};
}

QString installedLanguage() { return installed().language; }

TextLanguage TextLanguage::of(const QWidget* w) {
    for (; w; w = w->parentWidget())
        if (const QObject* mark = w->findChild<QObject*>(QLatin1String(kLanguageMark), Qt::FindDirectChildrenOnly))
            return TextLanguage(mark->property(kCode).toString());
    return application();
}

void TextLanguage::set(QWidget* w, const QString& code) {
    QObject* mark = w->findChild<QObject*>(QLatin1String(kLanguageMark), Qt::FindDirectChildrenOnly);
    if (code.isEmpty()) {
        delete mark;
        return;
    }
    if (!mark) {
        mark = new QObject(w);
        mark->setObjectName(QLatin1String(kLanguageMark));
    }
    mark->setProperty(kCode, code);
}

QString TextLanguage::translate(const char* context, const char* source, const char* disambiguation) const {
    if (code_.isEmpty()) return QCoreApplication::translate(context, source, disambiguation);
    if (code_ != u"en")
        if (const QTranslator* t = privateTranslator(QStringLiteral("tavrion_") + code_)) {
            const QString s = t->translate(context, source, disambiguation);
            if (!s.isEmpty()) return s;
        }
    return QString::fromUtf8(source);
}

QString TextLanguage::translateId(const char* catalogue, const char* id) const {
    if (const QTranslator* t = privateTranslator(QString::fromLatin1(catalogue) + u'_' + code())) {
        const QString s = t->translate(nullptr, id);
        if (!s.isEmpty()) return s;
    }
    return QString::fromUtf8(id);
}

}  // namespace platform
