#include "platform/data/postgres/pg_dialect.h"

#include "platform/data/decimal.h"
#include "platform/data/postgres/connection.h"
#include "platform/host/error.h"

#include <QCoreApplication>
#include <limits>

namespace platform::sql::postgres {

Expr::Kind kindOfType(unsigned oid) {
    switch (oid) {
    case OidInt2: case OidInt4: case OidInt8: case OidOid: case OidFloat4: case OidFloat8: case OidNumeric:
        return Expr::Number;
    case OidText: case OidVarchar: case OidBpchar: case OidName:
        return Expr::Text;
    case OidDate: case OidTimestamp: case OidTimestampTz:
        return Expr::Date;
    case OidBool:
        return Expr::Boolean;
    default:
        return Expr::Unknown;
    }
}

ResolvedName unresolvedName(const QStringList& parts) {
    ResolvedName r;
    for (const QString& p : parts) r.sql += (r.sql.isEmpty() ? QString() : QStringLiteral(".")) + quoteIdentifier(p);
    return r;
}

namespace {

bool plainAlphanumeric(char32_t c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0x80; }

// One character of the pattern as itself in a regular expression.
QString literal(char32_t c) {
    const QString s = QString::fromUcs4(&c, 1);
    return plainAlphanumeric(c) ? s : u'\\' + s;
}

// The condition a non-constant pattern stands for, worked out by the server: the pattern is cut
// into bracketed lists and single characters, each written as likeRegex() writes it.
QString regexOf(const QString& pattern, const QString& collate) {
    return QStringLiteral(
        "(SELECT '^' || coalesce(string_agg(CASE WHEN t = '*' THEN '.*' WHEN t = '?' THEN '.' WHEN t = '#' THEN '[0-9]' "
        "WHEN t = '[]' THEN '(?!x)x' WHEN t = '[!]' THEN '.' "
        "WHEN length(t) > 2 AND left(t, 2) = '[!' THEN '[^' || regexp_replace(substr(t, 3, length(t) - 3), '([^[:alnum:]-])', '\\\\\\1', 'g') || ']' "
        "WHEN length(t) > 1 THEN '[' || regexp_replace(substr(t, 2, length(t) - 2), '([^[:alnum:]-])', '\\\\\\1', 'g') || ']' "
        "WHEN t ~ '^[[:alnum:]]$' OR ascii(t) > 127 THEN t ELSE '\\' || t END, '' ORDER BY o), '') || '$' "
        "FROM regexp_matches(lower(CAST(%1 AS text)%2), '\\[!?[^]]*\\]|.', 'g') WITH ORDINALITY AS m(a, o), LATERAL (SELECT a[1]) AS x(t))")
        .arg(pattern, collate);
}

class PostgresEmitter final : public FilterEmitter {
public:
    explicit PostgresEmitter(const Dialect& d) : d_(d), next_(d.firstParameter) {
        if (!d.collation.isEmpty()) collate_ = QStringLiteral(" COLLATE ") + quoteIdentifier(d.collation);
    }

    Expr name(const QStringList& parts) override {
        const ResolvedName r = d_.resolve(parts);
        return make(r.kind, r.sql);
    }
    // A constant text keeps its value in `params`, and gets its placeholder where it is used
    // (this emitter numbers its placeholders in its own list): a `like` pattern becomes its
    // regular expression instead, and `&` of two constants is worked out here.
    Expr text(const QString& value) override {
        Expr e = make(Expr::Text, QString());
        e.params << value;
        return e;
    }
    Expr date(const QString& value) override { return make(Expr::Date, QStringLiteral("CAST(%1 AS timestamp)").arg(placeholder(value))); }
    Expr number(const QString& digits) override {
        bool ok = false;
        const qlonglong whole = digits.toLongLong(&ok);
        if (ok) return make(Expr::Number, placeholder(QVariant(whole)));
        return make(Expr::Number, placeholder(QVariant::fromValue(*Decimal::fromString(digits))));
    }
    Expr null() override { return make(Expr::Unknown, QStringLiteral("NULL")); }
    Expr boolean(bool value) override { return make(Expr::Boolean, value ? QStringLiteral("TRUE") : QStringLiteral("FALSE")); }
    Expr parenthesised(const Expr& e) override {
        if (constant(e)) return e;
        return make(e.kind, u'(' + use(e) + u')');
    }
    Expr logical(bool conjunction, const Expr& a, const Expr& b) override {
        return make(Expr::Boolean, QStringLiteral("(%1 %2 %3)").arg(condition(a), conjunction ? QStringLiteral("AND") : QStringLiteral("OR"), condition(b)));
    }
    Expr negation(const Expr& e) override { return make(Expr::Boolean, QStringLiteral("(NOT %1)").arg(condition(e))); }

    // By date when either is a date, as numbers when either is a number (a text literal then
    // takes the number's type; a text column compares as the number's text, as the file
    // engine compares them), otherwise as texts in the dialect's order.
    Expr comparison(const QString& op, const Expr& a, const Expr& b) override {
        return make(Expr::Boolean, compared(op, a, b));
    }
    Expr isNull(const Expr& e, bool negated) override {
        const QString x = e.textLiteral ? QStringLiteral("CAST(%1 AS text)").arg(use(e)) : use(e);
        return make(Expr::Boolean, QString::fromLatin1(negated ? "(%1 IS NOT NULL)" : "(%1 IS NULL)").arg(x));
    }
    Expr like(const Expr& value, const Expr& pattern, bool negated) override {
        // The dialect's own limit on a pattern, as a file's engine has it.
        if (constant(pattern) && pattern.params[0].toString().toUtf8().size() > kMaxLikePatternBytes)
            throw Error(ErrSyntax, QCoreApplication::translate("platform::Database", "The like pattern is longer than %1 bytes.").arg(kMaxLikePatternBytes));
        const QString regex = constant(pattern) ? placeholder(likeRegex(pattern.params[0].toString())) : regexOf(use(pattern), collate_);
        const QString match = QStringLiteral("%1 COLLATE \"C\" ~ %2").arg(lowered(value), regex);
        return make(Expr::Boolean, negated ? QStringLiteral("(NOT (%1))").arg(match) : QStringLiteral("(%1)").arg(match));
    }
    Expr between(const Expr& e, const Expr& lo, const Expr& hi, bool negated) override {
        const QString no = negated ? QStringLiteral("NOT ") : QString();
        QString sql;
        if (e.kind == Expr::Date || lo.kind == Expr::Date || hi.kind == Expr::Date)
            sql = QStringLiteral("(%1 %2BETWEEN %3 AND %4)").arg(timestamp(e), no, timestamp(lo), timestamp(hi));
        else if (e.kind == Expr::Number || (lo.kind == Expr::Number && hi.kind == Expr::Number))
            sql = QStringLiteral("(%1 %2BETWEEN %3 AND %4)").arg(numeric(e), no, numeric(lo), numeric(hi));
        else
            sql = QStringLiteral("(%1 %2BETWEEN %3 AND %4)").arg(lowered(e), no, lowered(lo), lowered(hi));
        return make(Expr::Boolean, sql);
    }
    Expr in(const Expr& e, const std::vector<Expr>& items, bool negated) override {
        bool date = e.kind == Expr::Date, allNumbers = true;
        for (const Expr& i : items) {
            date = date || i.kind == Expr::Date;
            allNumbers = allNumbers && i.kind == Expr::Number;
        }
        const bool number = !date && (e.kind == Expr::Number || allNumbers);
        auto side = [&](const Expr& x) { return date ? timestamp(x) : number ? numeric(x) : lowered(x); };
        QStringList list;
        for (const Expr& i : items) list << side(i);
        return make(Expr::Boolean, QStringLiteral("(%1 %2IN (%3))").arg(side(e), negated ? QStringLiteral("NOT ") : QString(), list.join(QStringLiteral(", "))));
    }
    // Texts joined, Null taken as empty; Null only when both are Null. Each side is written
    // once, so a chain of & grows as it is written.
    Expr concat(const Expr& a, const Expr& b) override {
        if (constant(a) && constant(b)) return text(a.params[0].toString() + b.params[0].toString());
        return make(Expr::Text, QStringLiteral("(SELECT CASE WHEN x IS NULL AND y IS NULL THEN NULL ELSE concat(x, y) END "
                                               "FROM (SELECT CAST(%1 AS text), CAST(%2 AS text)) AS j(x, y))").arg(use(a), use(b)));
    }
    Expr arithmetic(QChar op, const Expr& a, const Expr& b) override {
        // Division is exact and never fails: by zero it gives Null, as the file engine's does.
        if (op == u'/') return make(Expr::Number, QStringLiteral("(CAST(%1 AS numeric) / NULLIF(%2, 0))").arg(numeric(a), numeric(b)));
        return make(Expr::Number, QStringLiteral("(%1 %2 %3)").arg(numeric(a), QString(op), numeric(b)));
    }
    // \ and Mod on numbers rounded half to even (the server rounds a double so), Null for a
    // division by zero.
    Expr integerDivision(const Expr& a, const Expr& b) override {
        return make(Expr::Number, QStringLiteral("(%1 / NULLIF(%2, 0))").arg(rounded(a), rounded(b)));
    }
    Expr modulo(const Expr& a, const Expr& b) override {
        return make(Expr::Number, QStringLiteral("(%1 % NULLIF(%2, 0))").arg(rounded(a), rounded(b)));
    }
    Expr sign(QChar op, const Expr& e) override { return make(Expr::Number, QStringLiteral("(%1 %2)").arg(QString(op), numeric(e))); }
    Expr function(Function f, const Expr& arg) override {
        const QString t = asText(arg);
        switch (f) {
        case Function::Upper: return make(Expr::Text, QStringLiteral("upper(%1%2)").arg(t, collate_));
        case Function::Lower: return make(Expr::Text, QStringLiteral("lower(%1%2)").arg(t, collate_));
        case Function::Length: return make(Expr::Number, QStringLiteral("char_length(%1)").arg(t));
        case Function::Trim: return make(Expr::Text, QStringLiteral("btrim(%1, ' ')").arg(t));
        case Function::LTrim: return make(Expr::Text, QStringLiteral("ltrim(%1, ' ')").arg(t));
        case Function::RTrim: return make(Expr::Text, QStringLiteral("rtrim(%1, ' ')").arg(t));
        }
        return make(Expr::Unknown, t);
    }
    // Format as to_char: each code becomes the server's (FM drops its leading zero), the text
    // between codes is quoted, and the whole pattern is a parameter. A value that is no date
    // comes back as its text, as the file engine's Format gives it.
    Expr format(const Expr& value, const QString& pattern) override {
        QString server;
        const std::optional<std::vector<FormatPart>> parts = formatParts(pattern);
        for (const FormatPart& p : *parts) {
            if (p.code.isNull()) {
                QString t = p.text;
                t.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
                server += u'"' + t + u'"';
                continue;
            }
            const bool fill = p.width == 1;
            switch (p.code.unicode()) {
            case 'd': server += fill ? QStringLiteral("FMDD") : QStringLiteral("DD"); break;
            case 'm': server += fill ? QStringLiteral("FMMM") : QStringLiteral("MM"); break;
            case 'y': server += p.width == 2 ? QStringLiteral("YY") : QStringLiteral("YYYY"); break;
            case 'h': server += fill ? QStringLiteral("FMHH24") : QStringLiteral("HH24"); break;
            case 'n': server += fill ? QStringLiteral("FMMI") : QStringLiteral("MI"); break;
            default: server += fill ? QStringLiteral("FMSS") : QStringLiteral("SS"); break;
            }
        }
        if (value.kind == Expr::Date)
            return make(Expr::Text, QStringLiteral("to_char(%1, %2)").arg(timestamp(value), placeholder(server)));
        const QString v = use(value);
        return make(Expr::Text,
                    QStringLiteral("(SELECT CASE WHEN d IS NULL THEN x ELSE to_char(CAST(d AS timestamp), %2) END FROM "
                                   "(SELECT CAST(%1 AS text), substring(CAST(%1 AS text) from "
                                   "'^[0-9]{4}-[0-9]{2}-[0-9]{2}(?:[ T][0-9]{2}:[0-9]{2}(?::[0-9]{2})?)?')) AS f(x, d))")
                        .arg(v, placeholder(server)));
    }
    Fragment finish(const Expr& e) override { return {condition(e), params_}; }

private:
    static Expr make(Expr::Kind kind, const QString& sql) {
        Expr e;
        e.kind = kind;
        e.sql = sql;
        return e;
    }
    QString placeholder(const QVariant& value) {
        params_ << value;
        return u'$' + QString::number(next_++);
    }
    static bool constant(const Expr& e) { return e.kind == Expr::Text && e.sql.isEmpty() && e.params.size() == 1; }
    // A part's SQL: a constant's placeholder is made here, where it is used.
    QString use(const Expr& e) { return constant(e) ? placeholder(e.params[0]) : e.sql; }
    // A value as a condition: a number is true when it is not 0, as the file engine reads it.
    QString condition(const Expr& e) {
        return e.kind == Expr::Number ? QStringLiteral("(%1 <> 0)").arg(use(e)) : use(e);
    }
    // A value as a number: a Boolean is 1 or 0.
    QString numeric(const Expr& e) {
        return e.kind == Expr::Boolean ? QStringLiteral("CAST(%1 AS integer)").arg(use(e)) : use(e);
    }
    QString asText(const Expr& e) {
        // A Boolean reads as a file keeps one, 1 or 0, so that a pattern finds it the same there.
        if (e.kind == Expr::Boolean) return QStringLiteral("CAST(CAST(%1 AS integer) AS text)").arg(use(e));
        return e.kind == Expr::Text && !e.textLiteral && !constant(e) ? use(e) : QStringLiteral("CAST(%1 AS text)").arg(use(e));
    }
    QString lowered(const Expr& e) { return QStringLiteral("lower(%1%2)").arg(asText(e), collate_); }
    // A literal text stays untyped: the server reads it as a date where it meets one.
    QString timestamp(const Expr& e) {
        return e.kind == Expr::Date || e.textLiteral ? use(e) : QStringLiteral("CAST(%1 AS timestamp)").arg(use(e));
    }
    QString rounded(const Expr& e) {
        return QStringLiteral("CAST(round(CAST(%1 AS double precision)) AS bigint)").arg(numeric(e));
    }
    QString compared(const QString& op, const Expr& a, const Expr& b) {
        if (a.kind == Expr::Date || b.kind == Expr::Date) return QStringLiteral("(%1 %2 %3)").arg(timestamp(a), op, timestamp(b));
        if (a.kind == Expr::Number || b.kind == Expr::Number) {
            const Expr& other = a.kind == Expr::Number ? b : a;
            if (other.kind == Expr::Text && !other.textLiteral && !constant(other))
                return QStringLiteral("(CAST(%1 AS text) %2 CAST(%3 AS text))").arg(use(a), op, use(b));
            return QStringLiteral("(%1 %2 %3)").arg(numeric(a), op, numeric(b));
        }
        if (a.kind == Expr::Boolean || b.kind == Expr::Boolean) return QStringLiteral("(%1 %2 %3)").arg(use(a), op, use(b));
        if (a.kind == Expr::Unknown && b.kind == Expr::Unknown) return QStringLiteral("(%1 %2 %3)").arg(use(a), op, use(b));
        return QStringLiteral("(%1 %2 %3)").arg(lowered(a), op, lowered(b));
    }

    const Dialect& d_;
    int next_;
    QString collate_;
    QVariantList params_;
};

}  // namespace

QString likeRegex(const QString& pattern) {
    const QList<uint> p = pattern.toLower().toUcs4();
    QString out = QStringLiteral("^");
    const qsizetype n = p.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char32_t c = p[i];
        if (c == '*') out += QStringLiteral(".*");
        else if (c == '?') out += u'.';
        else if (c == '#') out += QStringLiteral("[0-9]");
        else if (c == '[' && p.indexOf(uint(']'), i + 1) >= 0) {
            const qsizetype close = p.indexOf(uint(']'), i + 1);
            qsizetype j = i + 1;
            const bool negated = j < close && p[j] == '!';
            if (negated) ++j;
            if (j == close) {
                out += negated ? QStringLiteral(".") : QStringLiteral("(?!x)x");   // any character; none
            } else {
                out += negated ? QStringLiteral("[^") : QStringLiteral("[");
                for (; j < close; ++j) out += p[j] == '-' ? QStringLiteral("-") : literal(p[j]);
                out += u']';
            }
            i = close;
        } else {
            out += literal(c);
        }
    }
    return out + u'$';
}

Fragment translateFilter(const QString& filter, const Dialect& dialect) {
    PostgresEmitter emitter(dialect);
    return platform::sql::translateFilter(filter, emitter);
}

QString translateSort(const QString& sort, const Dialect& dialect) {
    const QString collate = dialect.collation.isEmpty() ? QString() : QStringLiteral(" COLLATE ") + quoteIdentifier(dialect.collation);
    QStringList keys;
    for (const SortKey& k : parseSort(sort)) {
        if (k.name.contains(QString()))
            throw Error(ErrSyntax, QCoreApplication::translate("platform::Database", "The query cannot be run: %1")
                                       .arg(QCoreApplication::translate("platform::Postgres", "a name is missing after a dot in '%1'").arg(sort)));
        const ResolvedName r = dialect.resolve(k.name);
        // Nulls first, as the file engine puts them: before every value going up, after going down.
        // A text is always written so, even where it holds no Null, to be the order of the index
        // that serves it, (column COLLATE "it-x-icu" NULLS FIRST, key); any other column that
        // holds no Null without, so that a plain index on it (its primary key's) serves.
        QString key = r.sql + (r.kind == Expr::Text ? collate : QString());
        const bool nulls = r.nullable || r.kind == Expr::Text;
        if (k.direction == SortKey::Descending) key += nulls ? QStringLiteral(" DESC NULLS LAST") : QStringLiteral(" DESC");
        else if (nulls) key += QStringLiteral(" NULLS FIRST");
        keys << key;
    }
    return keys.join(QStringLiteral(", "));
}

}  // namespace platform::sql::postgres
