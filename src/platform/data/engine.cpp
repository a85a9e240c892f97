#include "platform/data/engine.h"

#include "platform/data/sqlite_engine.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <algorithm>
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

std::shared_ptr<Engine> openServer(const QString& connect, const EngineOptions& options) {
    const QString scheme = schemeOf(connect);
    const auto it = factories().find(scheme);
    if (scheme.isEmpty() || it == factories().end())
        throw Error(ErrServerUnreachable, QCoreApplication::translate("platform::Engine",
            "The Connect names a database server by '%1://', which this program has no engine for: a PostgreSQL server "
            "is named by postgresql://, with the program built with its engine (Tavrion::Postgres).").arg(scheme));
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
