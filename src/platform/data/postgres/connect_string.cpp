/*
 * Locates the password inside a connection text by scanning it, in either URI or keyword = value
 * form, and from those spans masks it, extracts it or reports it. The scan is separate from
 * libpq's own parser, so it also works on text that libpq rejects. A connection takes the
 * extracted passwords once, when it opens, and passes them to the masking of later error messages.
 */
#include "platform/data/postgres/connect_string.h"

#include <QUrl>
#include <libpq-fe.h>

namespace platform::sql::postgres {

namespace {

bool isUri(const QString& c) {
    const QString t = c.trimmed();
    return t.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive) ||
           t.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}

// Where a password stands in a Connect: [begin, end) spans of the text.
struct Span { qsizetype begin, end; };

// Spans come out in ascending order without overlap, which redactedConnect relies on. A span can
// be empty, as for ann:@db.
std::vector<Span> passwordSpans(const QString& c) {
    std::vector<Span> out;
    if (isUri(c)) {
        const qsizetype start = c.indexOf(QLatin1String("://")) + 3;
        qsizetype authorityEnd = c.size();
        for (const QChar stop : {u'/', u'?'}) {
            const qsizetype i = c.indexOf(stop, start);
            if (i >= 0 && i < authorityEnd) authorityEnd = i;
        }
        // The last @ before the path or query ends the user part, so in ann:p@w@db the password is
        // p@w.
        const qsizetype at = c.lastIndexOf(u'@', authorityEnd - 1);
        if (at >= start) {
            // A colon past the @ belongs to the port, as in ann@db:5432, and gives no span.
            const qsizetype colon = c.indexOf(u':', start);
            if (colon >= 0 && colon < at) out.push_back({colon + 1, at});
        }
        const qsizetype query = c.indexOf(u'?', start);
        if (query >= 0) {
            qsizetype i = query + 1;
            while (i < c.size()) {
                qsizetype amp = c.indexOf(u'&', i);
                if (amp < 0) amp = c.size();
                const QStringView param = QStringView(c).mid(i, amp - i);
                if (param.startsWith(QLatin1String("password="), Qt::CaseInsensitive)) out.push_back({i + 9, amp});
                i = amp + 1;
            }
        }
        return out;
    }
    // keyword = value pairs; a value may be quoted with '...' and \ escapes.
    qsizetype i = 0;
    const qsizetype n = c.size();
    while (i < n) {
        while (i < n && c[i].isSpace()) ++i;
        const qsizetype keyStart = i;
        while (i < n && !c[i].isSpace() && c[i] != u'=') ++i;
        const QString key = c.mid(keyStart, i - keyStart);
        while (i < n && c[i].isSpace()) ++i;
        if (i >= n || c[i] != u'=') break;
        ++i;
        while (i < n && c[i].isSpace()) ++i;
        const qsizetype valueStart = i;
        // A backslash takes the next character with it, so an escaped quote does not end the
        // value. The span includes both quotes; an unclosed value runs to the end of the text.
        if (i < n && c[i] == u'\'') {
            ++i;
            while (i < n && c[i] != u'\'') i += (c[i] == u'\\' && i + 1 < n) ? 2 : 1;
            if (i < n) ++i;
        } else {
            while (i < n && !c[i].isSpace()) i += (c[i] == u'\\' && i + 1 < n) ? 2 : 1;
        }
        if (key.compare(QLatin1String("password"), Qt::CaseInsensitive) == 0) out.push_back({valueStart, i});
    }
    return out;
}

}  // namespace

bool isServerConnect(const QString& connect) {
    return isUri(connect);
}

bool holdsPassword(const QString& connect) {
    char* err = nullptr;
    // The parse fills in no environment defaults, so a password set only in PGPASSWORD does not
    // count here.
    PQconninfoOption* opts = PQconninfoParse(connect.toUtf8().constData(), &err);
    PQfreemem(err);
    if (!opts) {
        // Unreadable by libpq: still say so when the text plainly carries one.
        for (const Span& s : passwordSpans(connect))
            if (s.end > s.begin) return true;
        return false;
    }
    bool found = false;
    for (PQconninfoOption* o = opts; o->keyword; ++o)
        if (qstrcmp(o->keyword, "password") == 0 && o->val && *o->val) found = true;
    PQconninfoFree(opts);
    return found;
}

QString redactedConnect(const QString& connect) {
    QString out = connect;
    const auto spans = passwordSpans(connect);
    // Replacing from the last span back keeps the earlier offsets valid, since *** may differ in
    // length from the password.
    for (auto it = spans.rbegin(); it != spans.rend(); ++it) out.replace(it->begin, it->end - it->begin, QStringLiteral("***"));
    return out;
}

QStringList passwordsIn(const QString& connect) {
    QStringList out;
    for (const Span& s : passwordSpans(connect)) {
        QString raw = connect.mid(s.begin, s.end - s.begin);
        if (raw.size() >= 2 && raw.front() == u'\'' && raw.back() == u'\'') raw = raw.mid(1, raw.size() - 2);
        if (raw.isEmpty()) continue;
        out << raw;
        // A message may quote either form: p%40w is listed as written and as p@w.
        const QString decoded = QUrl::fromPercentEncoding(raw.toUtf8());
        if (decoded != raw) out << decoded;
    }
    return out;
}

// Empty secrets are skipped because replacing an empty string would put *** between all the
// characters.
QString redacted(QString text, const QStringList& secrets) {
    for (const QString& s : secrets)
        if (!s.isEmpty()) text.replace(s, QStringLiteral("***"));
    return text;
}

}  // namespace platform::sql::postgres
