#include "platform/data/engine.h"

#include "platform/data/sqlite_engine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QRegularExpression>
#include <algorithm>
#include <dlfcn.h>
#include <map>

namespace platform::sql {

namespace {

// Engines for servers by scheme, in lower case; filled as their libraries load.
std::map<QString, EngineFactory>& factories() {
    static std::map<QString, EngineFactory> f;
    return f;
}

QString schemeOf(const QString& connect) {
    static const QRegularExpression uri(QStringLiteral("^\\s*([A-Za-z][A-Za-z0-9+.-]*)://"));
    const auto m = uri.match(connect);
    return m.hasMatch() ? m.captured(1).toLower() : QString();
}

}  // namespace

bool namesServer(const QString& connect) { return !schemeOf(connect).isEmpty(); }

bool connectHoldsPassword(const QString& connect) { return shownConnect(connect) != connect; }

QString shownConnect(const QString& connect) {
    if (!namesServer(connect)) return connect;
    QString out = connect;
    // The parameters first, from the end, so that the places found before stay where they are.
    const qsizetype query = out.indexOf(u'?');
    if (query >= 0) {
        QStringList params = out.mid(query + 1).split(u'&');
        for (QString& p : params)
            if (p.startsWith(QLatin1String("password="), Qt::CaseInsensitive) && p.size() > 9) p = p.left(9) + QStringLiteral("***");
        out = out.left(query + 1) + params.join(u'&');
    }
    const qsizetype start = out.indexOf(QLatin1String("://")) + 3;
    qsizetype end = out.size();
    for (const QChar stop : {u'/', u'?'})
        if (const qsizetype i = out.indexOf(stop, start); i >= 0 && i < end) end = i;
    const qsizetype at = out.lastIndexOf(u'@', end - 1);
    if (at >= start) {
        const qsizetype colon = out.indexOf(u':', start);
        if (colon >= 0 && colon < at) out.replace(colon + 1, at - colon - 1, QStringLiteral("***"));
    }
    return out;
}

void registerEngine(const QStringList& schemes, EngineFactory factory) {
    for (const QString& s : schemes) factories()[s.toLower()] = factory;
}

bool hasEngineFor(const QString& connect) {
    const QString scheme = schemeOf(connect);
    return !scheme.isEmpty() && factories().count(scheme) > 0;
}

namespace {

// The engines' libraries by scheme: loaded when a Connect first names one, so that a program
// whose forms read files never loads a server's client library. Each registers itself as it loads.
QString engineLibrary(const QString& scheme) {
    if (scheme == u"postgresql" || scheme == u"postgres") return QStringLiteral("tavrion_postgres");
    return {};
}

// Where this library lies: an engine's library is beside it once installed, in a folder of its
// own below it in the build tree.
QString dataFolder() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void*>(&namesServer), &info) == 0 || !info.dli_fname) return {};
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
}

// Loads the library of a scheme's engine; the reason it could not, or nothing.
QString loadEngine(const QString& scheme) {
    const QString base = engineLibrary(scheme);
    if (base.isEmpty()) return QCoreApplication::translate("platform::Engine", "no engine of this program knows it");
    const QString file = QStringLiteral("lib%1.so.1").arg(base);
    const QString folder = dataFolder();
    QStringList candidates;
    if (!folder.isEmpty()) {
        candidates << QDir(folder).filePath(file);
        const QString below = base.mid(base.indexOf(u'_') + 1);   // build/src/platform/data/postgres/
        candidates << QDir(folder).filePath(below + u'/' + file);
    }
    candidates << file;   // the loader's own search
    QString why;
    for (const QString& path : candidates) {
        if (path.contains(u'/') && !QFileInfo::exists(path)) continue;
        QLibrary lib(path);
        if (lib.load()) return {};   // kept loaded: its engine stays registered
        why = lib.errorString();
    }
    return why.isEmpty() ? QCoreApplication::translate("platform::Engine", "%1 was not found").arg(file) : why;
}

}  // namespace

std::shared_ptr<Engine> openServer(const QString& connect, const EngineOptions& options) {
    const QString scheme = schemeOf(connect);
    auto it = factories().find(scheme);
    if (!scheme.isEmpty() && it == factories().end()) {
        const QString why = loadEngine(scheme);
        it = factories().find(scheme);
        if (it == factories().end())
            throw Error(ErrServerUnreachable, QCoreApplication::translate("platform::Engine",
                "The Connect names a database server by '%1://', whose engine cannot be loaded: %2").arg(scheme, why));
    }
    if (scheme.isEmpty())
        throw Error(ErrServerUnreachable, QCoreApplication::translate("platform::Engine", "The Connect names no database server."));
    EngineOptions o = options;
    if (o.lockWaitMs < 0) o.lockWaitMs = defaultLockWaitMs();
    return it->second(connect, o);
}

std::shared_ptr<Engine> openFile(const QString& path, const EngineOptions& options) {
    Database::Options o;
    o.readOnly = options.readOnly;
    o.exclusive = options.exclusive;
    if (options.lockWaitMs >= 0) o.lockWaitMs = options.lockWaitMs;
    return std::make_shared<SqliteEngine>(Database::open(path, o));
}

qint64 maxCopiedRecords() {
    bool ok = false;
    const qint64 n = qEnvironmentVariable("TAVRION_MAX_RECORDS").toLongLong(&ok);
    return ok && n > 0 ? n : 10000000;
}

int readWaitMs() {
    bool ok = false;
    const double s = qEnvironmentVariable("TAVRION_READ_WAIT_S").toDouble(&ok);
    return ok && s > 0 ? int(std::min(s, 2e6) * 1000) : 60000;
}

Error tooManyRecords(qint64 limit) {
    return Error(ErrDatabase, QCoreApplication::translate("platform::Recordset",
        "The record source gives more than %1 records, the most that are kept of a query: it was not opened. Narrow the "
        "query (with a WHERE or a LIMIT), or raise the limit with the setting TAVRION_MAX_RECORDS.").arg(limit));
}

Error readTooLong(int ms) {
    return Error(ErrDatabase, QCoreApplication::translate("platform::Recordset",
        "Reading the record source was stopped after %1 s without an end: it was not opened. Narrow the query or the "
        "filter, or raise the limit with the setting TAVRION_READ_WAIT_S.").arg(QString::number(ms / 1000.0, 'g', 4)));
}

}  // namespace platform::sql
