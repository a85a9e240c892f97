#pragma once
// The data control's Connect for a database server: a connection URI in libpq's syntax,
// postgresql://[user[:password]@][host][:port]/dbname[?param=value&...], whose gaps libpq's
// environment variables (PGHOST, PGPORT, PGUSER, PGDATABASE, PGPASSFILE, ...) fill. The
// password belongs in the password file (~/.pgpass); one written into Connect is accepted, but
// it is never shown: every text that could hold it goes through redacted().
#include <QString>
#include <QStringList>

namespace platform::sql::postgres {

// Whether a Connect names a database server rather than leaving the file to DatabaseName.
bool isServerConnect(const QString& connect);

// Whether a Connect holds a password (in the URI's user part or as a password parameter),
// so that whoever writes it into a form file can be warned.
bool holdsPassword(const QString& connect);

// The Connect with any password it holds replaced by "***".
QString redactedConnect(const QString& connect);

// The passwords a Connect holds, as written and as decoded, so that a message that might quote
// one (libpq's, the server's) can have it taken out.
QStringList passwordsIn(const QString& connect);

// `text` with every one of `secrets` replaced by "***".
QString redacted(QString text, const QStringList& secrets);

}  // namespace platform::sql::postgres
