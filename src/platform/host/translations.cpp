#include "platform/host/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

#include <memory>

// The .qm files are built into the library, so that every program using it has them wherever it
// runs; the initialiser is called by name because a static library drops what nothing calls.
static void initTranslationResources() { Q_INIT_RESOURCE(tavrion_translations); }

namespace platform {

namespace {

const char* const kOurDirectory = ":/tavrion/translations";

struct Installed {
    QPointer<QTranslator> ours;
    QPointer<QTranslator> qt;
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

}  // namespace

QString installTranslations(const QLocale& locale) {
    Installed& in = installed();
    uninstall(in.ours);
    uninstall(in.qt);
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
        return QLocale::languageToCode(l.language());
    }
    return {};
}

}  // namespace platform
