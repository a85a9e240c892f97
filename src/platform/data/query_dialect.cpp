#include "platform/data/query_dialect.h"

#include "platform/data/query_syntax.h"

#include "platform/host/error.h"

#include <QCoreApplication>
#include <QDate>
#include <QHash>
#include <QRegularExpression>
#include <QTime>
#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <optional>
#include <string>

namespace platform::sql {

namespace {

struct Token {
    enum Kind { Name, Word, Text, Number, Date, Op, End } kind;
    QString text;
};

// A piece of the user's text as a message quotes it: cut when long, so that the refusal of a
// 50 KB pattern does not repeat it.
QString quoted(const QString& text) {
    constexpr qsizetype kShown = 80;
    if (text.size() <= kShown) return text;
    qsizetype cut = kShown;
    if (text[cut - 1].isHighSurrogate()) --cut;
    return text.left(cut) + QChar(0x2026);
}

[[noreturn]] void syntaxError(const QString& expr, const QString& why) {
    throw Error(ErrSyntax, QCoreApplication::translate("platform::QueryDialect", "Syntax error in query expression '%1': %2.").arg(quoted(expr), why));
}

bool isWordStart(QChar c) { return c.isLetter() || c == u'_'; }
bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

// The text between the #s of a date literal as the engine's date text: "2024-01-31", with
// " 13:45:00" when a time is given. Dates are written year-month-day or month/day/year.
QString dateLiteral(const QString& expr, const QString& body) {
    static const QRegularExpression shape(QStringLiteral(
        R"(^\s*(?:(\d{4})[-/](\d{1,2})[-/](\d{1,2})|(\d{1,2})/(\d{1,2})/(\d{2}|\d{4}))(?:(?:\s+|T)(\d{1,2}):(\d{2})(?::(\d{2}))?\s*([AaPp][Mm])?)?\s*$)"));
    const QRegularExpressionMatch m = shape.match(body);
    if (!m.hasMatch()) syntaxError(expr, QCoreApplication::translate("platform::QueryDialect", "'#%1#' is not a date").arg(quoted(body)));
    int y, mo, d;
    if (!m.captured(1).isEmpty()) {
        y = m.captured(1).toInt(), mo = m.captured(2).toInt(), d = m.captured(3).toInt();
    } else {
        mo = m.captured(4).toInt(), d = m.captured(5).toInt(), y = m.captured(6).toInt();
        if (m.captured(6).size() == 2) y += y < 30 ? 2000 : 1900;   // two-digit years as the classic window reads them
    }
    const QDate date(y, mo, d);
    if (!date.isValid()) syntaxError(expr, QCoreApplication::translate("platform::QueryDialect", "'#%1#' is not a date").arg(quoted(body)));
    if (m.captured(7).isEmpty()) return date.toString(QStringLiteral("yyyy-MM-dd"));
    int h = m.captured(7).toInt();
    const QString half = m.captured(10).toLower();
    if (!half.isEmpty()) {
        if (h < 1 || h > 12) syntaxError(expr, QCoreApplication::translate("platform::QueryDialect", "'#%1#' is not a date").arg(quoted(body)));
        h = (h % 12) + (half == u"pm" ? 12 : 0);
    }
    const QTime time(h, m.captured(8).toInt(), m.captured(9).isEmpty() ? 0 : m.captured(9).toInt());
    if (!time.isValid()) syntaxError(expr, QCoreApplication::translate("platform::QueryDialect", "'#%1#' is not a date").arg(quoted(body)));
    return date.toString(QStringLiteral("yyyy-MM-dd")) + u' ' + time.toString(QStringLiteral("HH:mm:ss"));
}

// Splits an expression into tokens, keeping bracketed names and quoted literals whole.
std::vector<Token> tokenize(const QString& s) {
    std::vector<Token> out;
    const int n = int(s.size());
    int i = 0;
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) { ++i; continue; }
        if (c == u'[') {
            // "]]" inside the brackets is one "]" of the name.
            QString name;
            int j = i + 1;
            bool closed = false;
            while (j < n) {
                if (s[j] == u']') {
                    if (j + 1 < n && s[j + 1] == u']') {
                        name += u']';
                        j += 2;
                        continue;
                    }
                    closed = true;
                    break;
                }
                name += s[j++];
            }
            if (!closed) syntaxError(s, QCoreApplication::translate("platform::QueryDialect", "a name in brackets is not closed"));
            if (name.trimmed().isEmpty()) syntaxError(s, QCoreApplication::translate("platform::QueryDialect", "an empty name in brackets"));
            out.push_back({Token::Name, name});
            i = j + 1;
            continue;
        }
        if (c == u'\'' || c == u'"') {
            QString text;
            int j = i + 1;
            bool closed = false;
            while (j < n) {
                if (s[j] == c) {
                    if (j + 1 < n && s[j + 1] == c) { text += c; j += 2; continue; }
                    closed = true;
                    break;
                }
                text += s[j++];
            }
            if (!closed) syntaxError(s, QCoreApplication::translate("platform::QueryDialect", "a text literal is not closed"));
            // Half of a character would reach the engine as some other character, perhaps a
            // wildcard of a pattern.
            for (qsizetype k = 0; k < text.size(); ++k) {
                const bool pair = text[k].isHighSurrogate() && k + 1 < text.size() && text[k + 1].isLowSurrogate();
                if (pair) ++k;
                else if (text[k].isSurrogate()) syntaxError(s, QCoreApplication::translate("platform::QueryDialect", "a text literal holds half of a character"));
            }
            out.push_back({Token::Text, text});
            i = j + 1;
            continue;
        }
        if (c == u'#') {
            const int close = int(s.indexOf(u'#', i + 1));
            if (close < 0) syntaxError(s, QCoreApplication::translate("platform::QueryDialect", "a date literal is not closed"));
            out.push_back({Token::Date, dateLiteral(s, s.mid(i + 1, close - i - 1))});
            i = close + 1;
            continue;
        }
        if (c.isDigit()) {
            int j = i;
            while (j < n && s[j].isDigit()) ++j;
            if (j < n && s[j] == u'.' && j + 1 < n && s[j + 1].isDigit()) {
                ++j;
                while (j < n && s[j].isDigit()) ++j;
            }
            if (j < n && (s[j] == u'e' || s[j] == u'E')) {
                int k = j + 1;
                if (k < n && (s[k] == u'+' || s[k] == u'-')) ++k;
                if (k < n && s[k].isDigit()) {
                    while (k < n && s[k].isDigit()) ++k;
                    j = k;
                }
            }
            if (j < n && isWordChar(s[j])) syntaxError(s, QCoreApplication::translate("platform::QueryDialect", "a malformed number"));
            // Only ASCII digits reach the SQL text; other decimal digits are refused.
            const QString number = s.mid(i, j - i);
            for (QChar d : number)
                if (d.unicode() >= 0x80) syntaxError(s, QCoreApplication::translate("platform::QueryDialect", "a malformed number"));
            out.push_back({Token::Number, number});
            i = j;
            continue;
        }
        if (isWordStart(c)) {
            int j = i;
            while (j < n && isWordChar(s[j])) ++j;
            out.push_back({Token::Word, s.mid(i, j - i)});
            i = j;
            continue;
        }
        static const QStringList twoChar = {QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("<>")};
        const QString two = s.mid(i, 2);
        if (twoChar.contains(two)) {
            out.push_back({Token::Op, two});
            i += 2;
            continue;
        }
        if (QStringLiteral("=<>+-*/\\&(),.").contains(c)) {
            out.push_back({Token::Op, QString(c)});
            ++i;
            continue;
        }
        syntaxError(s, QCoreApplication::translate("platform::QueryDialect", "the character '%1' is not allowed").arg(c));
    }
    out.push_back({Token::End, QString()});
    return out;
}

// --- Format ------------------------------------------------------------------------------------

}  // namespace

std::optional<std::vector<FormatPart>> formatParts(const QString& pattern) {
    std::vector<FormatPart> out;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        if (c.unicode() < 0x80 && c.isLetter()) {
            const QChar code = c.toLower();
            qsizetype j = i;
            while (j < pattern.size() && pattern[j].toLower() == code) ++j;
            const int width = int(j - i);
            const bool known = code == u'y' ? (width == 2 || width == 4)
                                            : (QStringView(u"dmhns").contains(code) && width <= 2);
            if (!known) return std::nullopt;
            out.push_back({code, width, {}});
            i = j;
            continue;
        }
        if (out.empty() || !out.back().code.isNull()) out.push_back({});
        out.back().text += c;
        ++i;
    }
    return out;
}

namespace {

// A run of ASCII digits of `text` at `at`, or -1.
int digitsAt(const QString& text, qsizetype at, int count) {
    if (at + count > text.size()) return -1;
    int v = 0;
    for (int k = 0; k < count; ++k) {
        const QChar c = text[at + k];
        if (c < u'0' || c > u'9') return -1;
        v = v * 10 + (c.unicode() - '0');
    }
    return v;
}

// --- filters -----------------------------------------------------------------------------------

class FilterParser {
public:
    FilterParser(const QString& filter, FilterEmitter& emitter) : filter_(filter), tokens_(tokenize(filter)), emit_(emitter) {}

    Fragment parse() {
        Expr e = orExpr();
        if (peek().kind != Token::End) unexpected();
        return emit_.finish(e);
    }

private:
    // Deeper nesting than any filter a person writes; the stack stays small for any input.
    static constexpr int kMaxDepth = 200;

    const Token& peek(int ahead = 0) const { return tokens_[std::min(pos_ + ahead, tokens_.size() - 1)]; }
    const Token& take() { return tokens_[std::min(pos_++, tokens_.size() - 1)]; }
    bool isWord(const Token& t, const char* w) const {
        return t.kind == Token::Word && t.text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
    }
    bool isOp(const Token& t, const char* op) const { return t.kind == Token::Op && t.text == QLatin1String(op); }
    bool acceptWord(const char* w) {
        if (!isWord(peek(), w)) return false;
        ++pos_;
        return true;
    }
    bool acceptOp(const char* op) {
        if (!isOp(peek(), op)) return false;
        ++pos_;
        return true;
    }
    [[noreturn]] void unexpected() const {
        const Token& t = peek();
        if (t.kind == Token::End) syntaxError(filter_, QCoreApplication::translate("platform::QueryDialect", "the expression ends too soon"));
        if (isOp(t, ")")) syntaxError(filter_, QCoreApplication::translate("platform::QueryDialect", "unbalanced parentheses"));
        syntaxError(filter_, QCoreApplication::translate("platform::QueryDialect", "unexpected '%1'").arg(quoted(t.text)));
    }
    void expectOp(const char* op) {
        if (!acceptOp(op)) {
            if (QLatin1String(op) == u")") syntaxError(filter_, QCoreApplication::translate("platform::QueryDialect", "unbalanced parentheses"));
            unexpected();
        }
    }
    struct Deeper {
        explicit Deeper(FilterParser& p) : p(p) {
            if (++p.depth_ > kMaxDepth) syntaxError(p.filter_, QCoreApplication::translate("platform::QueryDialect", "the expression is nested too deeply"));
        }
        ~Deeper() { --p.depth_; }
        FilterParser& p;
    };

    Expr orExpr() {
        Expr e = andExpr();
        while (acceptWord("or")) e = emit_.logical(false, e, andExpr());
        return e;
    }
    Expr andExpr() {
        Expr e = notExpr();
        while (acceptWord("and")) e = emit_.logical(true, e, notExpr());
        return e;
    }
    Expr notExpr() {
        if (acceptWord("not")) {
            Deeper d(*this);
            return emit_.negation(notExpr());
        }
        return comparison();
    }

    Expr comparison() {
        Expr e = concat();
        for (;;) {
            const Token& t = peek();
            if (t.kind == Token::Op && (t.text == u"=" || t.text == u"<>" || t.text == u"<" || t.text == u">" ||
                                        t.text == u"<=" || t.text == u">=")) {
                const QString op = take().text;
                e = emit_.comparison(op, e, concat());
                continue;
            }
            if (isWord(t, "is")) {
                ++pos_;
                const bool negated = acceptWord("not");
                if (!acceptWord("null")) unexpected();
                e = emit_.isNull(e, negated);
                continue;
            }
            const bool negated = isWord(t, "not") && (isWord(peek(1), "like") || isWord(peek(1), "between") || isWord(peek(1), "in"));
            if (negated) ++pos_;
            if (acceptWord("like")) {
                const Expr pattern = concat();
                if (pattern.textLiteral && pattern.params.size() == 1 &&
                    pattern.params[0].toString().toUtf8().size() > kMaxLikePatternBytes)
                    syntaxError(filter_, QCoreApplication::translate("platform::QueryDialect", "the like pattern is longer than %1 bytes").arg(kMaxLikePatternBytes));
                e = emit_.like(e, pattern, negated);
                continue;
            }
            if (acceptWord("between")) {
                const Expr lo = concat();
                if (!acceptWord("and")) unexpected();
                e = emit_.between(e, lo, concat(), negated);
                continue;
            }
            if (acceptWord("in")) {
                expectOp("(");
                std::vector<Expr> items;
                do items.push_back(concat());
                while (acceptOp(","));
                expectOp(")");
                e = emit_.in(e, items, negated);
                continue;
            }
            if (negated) unexpected();
            return e;
        }
    }

    // `&` binds looser than arithmetic, as in the classic dialect: [a] & 1 + 2 joins a and 3.
    Expr concat() {
        Expr e = additive();
        while (acceptOp("&")) e = emit_.concat(e, additive());
        return e;
    }
    Expr additive() {
        Expr e = modulo();
        for (;;) {
            const QChar op = isOp(peek(), "+") ? u'+' : isOp(peek(), "-") ? u'-' : QChar();
            if (op.isNull()) return e;
            ++pos_;
            e = emit_.arithmetic(op, e, modulo());
        }
    }
    Expr modulo() {
        Expr e = integerDivision();
        while (acceptWord("mod")) e = emit_.modulo(e, integerDivision());
        return e;
    }
    Expr integerDivision() {
        Expr e = multiplicative();
        while (acceptOp("\\")) e = emit_.integerDivision(e, multiplicative());
        return e;
    }
    Expr multiplicative() {
        Expr e = unary();
        for (;;) {
            if (acceptOp("*")) e = emit_.arithmetic(u'*', e, unary());
            else if (acceptOp("/")) e = emit_.arithmetic(u'/', e, unary());
            else return e;
        }
    }
    Expr unary() {
        for (const QChar op : {u'-', u'+'}) {
            if (!isOp(peek(), op == u'-' ? "-" : "+")) continue;
            ++pos_;
            Deeper d(*this);
            return emit_.sign(op, unary());
        }
        return primary();
    }

    Expr name(const QString& first) {
        QStringList parts{first};
        while (isOp(peek(), ".") && (peek(1).kind == Token::Name || peek(1).kind == Token::Word)) {
            pos_ += 1;
            parts << take().text;
        }
        return emit_.name(parts);
    }

    Expr primary() {
        const Token t = take();
        switch (t.kind) {
        case Token::Name: return name(t.text);
        case Token::Text: {
            Expr e = emit_.text(t.text);
            e.textLiteral = true;
            return e;
        }
        case Token::Date: return emit_.date(t.text);
        case Token::Number: return emit_.number(t.text);
        case Token::Op:
            if (t.text == u"(") {
                Deeper d(*this);
                const Expr e = orExpr();
                expectOp(")");
                return emit_.parenthesised(e);
            }
            --pos_;
            unexpected();
        case Token::End: --pos_; unexpected();
        case Token::Word: break;
        }
        const QString lower = t.text.toLower();
        if (lower == u"null") return emit_.null();
        if (lower == u"true" || lower == u"false") return emit_.boolean(lower == u"true");
        static const QStringList reserved = {QStringLiteral("and"), QStringLiteral("or"), QStringLiteral("not"),
                                             QStringLiteral("like"), QStringLiteral("is"), QStringLiteral("between"),
                                             QStringLiteral("in"), QStringLiteral("mod")};
        if (reserved.contains(lower)) {
            --pos_;
            unexpected();
        }
        if (lower == u"format" && isOp(peek(), "(")) {
            ++pos_;
            Deeper d(*this);
            const Expr value = orExpr();
            expectOp(",");
            const Token pattern = take();
            if (pattern.kind != Token::Text) {
                --pos_;
                syntaxError(filter_, QCoreApplication::translate("platform::QueryDialect", "the pattern of Format must be a text in quotes"));
            }
            if (!formatParts(pattern.text))
                syntaxError(filter_, QCoreApplication::translate("platform::QueryDialect", "'%1' is no pattern of Format").arg(pattern.text));
            expectOp(")");
            return emit_.format(value, pattern.text);
        }
        if (isOp(peek(), "(")) {
            struct Fn { const char* name; Function f; };
            static const Fn functions[] = {
                {"ucase", Function::Upper}, {"upper", Function::Upper}, {"lcase", Function::Lower},
                {"lower", Function::Lower}, {"len", Function::Length},  {"length", Function::Length},
                {"trim", Function::Trim},   {"ltrim", Function::LTrim}, {"rtrim", Function::RTrim},
            };
            for (const Fn& f : functions) {
                if (lower != QLatin1String(f.name)) continue;
                ++pos_;
                Deeper d(*this);
                const Expr arg = orExpr();
                expectOp(")");
                return emit_.function(f.f, arg);
            }
            syntaxError(filter_, QCoreApplication::translate("platform::QueryDialect", "unknown function '%1'").arg(quoted(t.text)));
        }
        return name(t.text);   // a field named without brackets
    }

    QString filter_;
    std::vector<Token> tokens_;
    FilterEmitter& emit_;
    size_t pos_ = 0;
    int depth_ = 0;
};

// SQLite's SQL for the dialect: `?` placeholders, the dialect's functions and text order under
// their private names (registered by every connection of ours).
class SqliteEmitter final : public FilterEmitter {
public:
    Expr name(const QStringList& parts) override {
        Expr e;
        for (const QString& p : parts) e.sql += (e.sql.isEmpty() ? QString() : QStringLiteral(".")) + quoteIdentifier(p);
        return e;
    }
    Expr text(const QString& value) override { return placeholder(Expr::Text, value); }
    Expr date(const QString& value) override { return placeholder(Expr::Date, value); }
    Expr number(const QString& digits) override { return make(Expr::Number, digits, {}); }
    Expr null() override { return make(Expr::Unknown, QStringLiteral("NULL"), {}); }
    // Booleans are the numbers the engine stores for them.
    Expr boolean(bool value) override { return make(Expr::Number, value ? QStringLiteral("1") : QStringLiteral("0"), {}); }
    Expr parenthesised(const Expr& e) override { return make(e.kind, u'(' + e.sql + u')', {&e}); }
    Expr logical(bool conjunction, const Expr& a, const Expr& b) override {
        return make(Expr::Number, QStringLiteral("(%1 %2 %3)").arg(a.sql, conjunction ? QStringLiteral("AND") : QStringLiteral("OR"), b.sql), {&a, &b});
    }
    Expr negation(const Expr& e) override { return make(Expr::Number, QStringLiteral("(NOT %1)").arg(e.sql), {&e}); }

    // The comparison of two values: by date when either is a date, as numbers when either is
    // a number, otherwise in the dialect's text order (which ignores letter case).
    Expr comparison(const QString& op, const Expr& a, const Expr& b) override {
        QString sql;
        if (a.kind == Expr::Date || b.kind == Expr::Date)
            sql = QStringLiteral("(julianday(%1) %2 julianday(%3))").arg(a.sql, op, b.sql);
        else if (a.kind == Expr::Number || b.kind == Expr::Number)
            sql = QStringLiteral("(%1 %2 %3)").arg(a.sql, op, b.sql);
        else
            sql = QStringLiteral("(%1 COLLATE %2 %3 %4)").arg(a.sql, QLatin1String(kTextCollation), op, b.sql);
        return make(Expr::Number, sql, {&a, &b});
    }
    Expr isNull(const Expr& e, bool negated) override {
        return make(Expr::Number, (negated ? QStringLiteral("(%1 IS NOT NULL)") : QStringLiteral("(%1 IS NULL)")).arg(e.sql), {&e});
    }
    // The dialect's own matcher, under its private name; the value comes second.
    Expr like(const Expr& value, const Expr& pattern, bool negated) override {
        return make(Expr::Number, QStringLiteral("(%1%2(%3, %4))").arg(no(negated), QLatin1String(kLikeFunction), pattern.sql, value.sql),
                    {&pattern, &value});
    }
    Expr between(const Expr& e, const Expr& lo, const Expr& hi, bool negated) override {
        QString sql;
        if (e.kind == Expr::Date || lo.kind == Expr::Date || hi.kind == Expr::Date)
            sql = QStringLiteral("(julianday(%1) %2BETWEEN julianday(%3) AND julianday(%4))").arg(e.sql, no(negated), lo.sql, hi.sql);
        else if (e.kind == Expr::Number || (lo.kind == Expr::Number && hi.kind == Expr::Number))
            sql = QStringLiteral("(%1 %2BETWEEN %3 AND %4)").arg(e.sql, no(negated), lo.sql, hi.sql);
        else
            sql = QStringLiteral("(%1 COLLATE %2 %3BETWEEN %4 AND %5)").arg(e.sql, QLatin1String(kTextCollation), no(negated), lo.sql, hi.sql);
        return make(Expr::Number, sql, {&e, &lo, &hi});
    }
    Expr in(const Expr& e, const std::vector<Expr>& items, bool negated) override {
        bool date = e.kind == Expr::Date, allNumbers = true;
        for (const Expr& i : items) {
            date = date || i.kind == Expr::Date;
            allNumbers = allNumbers && i.kind == Expr::Number;
        }
        QStringList list;
        for (const Expr& i : items) list << (date ? QStringLiteral("julianday(%1)").arg(i.sql) : i.sql);
        QString left = e.sql;
        if (date) left = QStringLiteral("julianday(%1)").arg(e.sql);
        else if (e.kind != Expr::Number && !allNumbers) left += QStringLiteral(" COLLATE ") + QLatin1String(kTextCollation);
        Expr r = make(Expr::Number, QStringLiteral("(%1 %2IN (%3))").arg(left, no(negated), list.join(QStringLiteral(", "))), {&e});
        for (const Expr& i : items) r.params << i.params;
        return r;
    }
    Expr concat(const Expr& a, const Expr& b) override { return call(Expr::Text, kConcatFunction, a, b); }
    Expr arithmetic(QChar op, const Expr& a, const Expr& b) override {
        // Division is always real: 7 / 2 is 3.5, not the engine's integer 3.
        if (op == u'/') return make(Expr::Number, QStringLiteral("(CAST(%1 AS REAL) / %2)").arg(a.sql, b.sql), {&a, &b});
        return make(Expr::Number, QStringLiteral("(%1 %2 %3)").arg(a.sql, QString(op), b.sql), {&a, &b});
    }
    Expr integerDivision(const Expr& a, const Expr& b) override { return call(Expr::Number, kIntDivFunction, a, b); }
    Expr modulo(const Expr& a, const Expr& b) override { return call(Expr::Number, kModFunction, a, b); }
    // A blank after the sign: two signs never merge into a comment.
    Expr sign(QChar op, const Expr& e) override { return make(Expr::Number, QStringLiteral("(%1 %2)").arg(QString(op), e.sql), {&e}); }
    Expr function(Function f, const Expr& arg) override {
        static const std::pair<const char*, Expr::Kind> sql[] = {
            {kUpperFunction, Expr::Text}, {kLowerFunction, Expr::Text}, {"length", Expr::Number},
            {"trim", Expr::Text},         {"ltrim", Expr::Text},        {"rtrim", Expr::Text},
        };
        const auto& [fn, kind] = sql[int(f)];
        return make(kind, QStringLiteral("%1(%2)").arg(QLatin1String(fn), arg.sql), {&arg});
    }
    Expr format(const Expr& value, const QString& pattern) override {
        Expr e = make(Expr::Text, QStringLiteral("%1(%2, ?)").arg(QLatin1String(kFormatFunction), value.sql), {&value});
        e.params << pattern;
        return e;
    }

private:
    static QString no(bool negated) { return negated ? QStringLiteral("NOT ") : QString(); }
    static Expr make(Expr::Kind kind, const QString& sql, std::initializer_list<const Expr*> parts) {
        Expr e;
        e.kind = kind;
        e.sql = sql;
        for (const Expr* p : parts) e.params << p->params;
        return e;
    }
    static Expr placeholder(Expr::Kind kind, const QString& value) {
        Expr e;
        e.kind = kind;
        e.sql = QStringLiteral("?");
        e.params << value;
        return e;
    }
    static Expr call(Expr::Kind kind, const char* fn, const Expr& a, const Expr& b) {
        return make(kind, QStringLiteral("%1(%2, %3)").arg(QLatin1String(fn), a.sql, b.sql), {&a, &b});
    }
};

}  // namespace

QString bracketName(const QString& name) { return u'[' + QString(name).replace(u']', QStringLiteral("]]")) + u']'; }

QString quoteIdentifier(const QString& name) {
    QString q = name;
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

QString stripBrackets(const QString& name) {
    const QString t = name.trimmed();
    if (t.size() >= 2 && t.front() == u'[' && t.back() == u']') return t.mid(1, t.size() - 2);
    return t;
}

bool isSqlText(const QString& source) {
    const QString t = source.trimmed();
    for (const char* kw : {"select", "with", "values"}) {
        const QLatin1String k(kw);
        if (t.startsWith(k, Qt::CaseInsensitive) && (t.size() == k.size() || !isWordChar(t[k.size()])))
            return true;
    }
    return false;
}

Fragment translateFilter(const QString& filter, FilterEmitter& emitter) { return FilterParser(filter, emitter).parse(); }

QString formatText(const QString& value, const QString& pattern) {
    const auto parts = formatParts(pattern);
    if (!parts) throw Error(ErrSyntax, QCoreApplication::translate("platform::QueryDialect", "'%1' is no pattern of Format.").arg(pattern));
    // yyyy-MM-dd, then a blank or T and HH:mm, with :ss or not; anything after is left out.
    const int year = digitsAt(value, 0, 4), month = digitsAt(value, 5, 2), day = digitsAt(value, 8, 2);
    if (year < 0 || month < 0 || day < 0 || value[4] != u'-' || value[7] != u'-' || !QDate(year, month, day).isValid()) return value;
    int hour = 0, minute = 0, second = 0;
    if (value.size() > 10) {
        if ((value[10] != u' ' && value[10] != u'T') || (hour = digitsAt(value, 11, 2)) < 0 || value.size() < 16 ||
            value[13] != u':' || (minute = digitsAt(value, 14, 2)) < 0)
            return value;
        if (value.size() > 16 && value[16] == u':' && (second = digitsAt(value, 17, 2)) < 0) return value;
        if (hour > 23 || minute > 59 || second > 59) return value;
    }
    QString out;
    for (const FormatPart& p : *parts) {
        if (p.code.isNull()) {
            out += p.text;
            continue;
        }
        int v = 0;
        switch (p.code.unicode()) {
        case 'd': v = day; break;
        case 'm': v = month; break;
        case 'y': v = p.width == 2 ? year % 100 : year; break;
        case 'h': v = hour; break;
        case 'n': v = minute; break;
        default: v = second; break;
        }
        out += QString::number(v).rightJustified(p.code == u'y' ? p.width : p.width == 2 ? 2 : 1, u'0');
    }
    return out;
}


Fragment translateFilter(const QString& filter) {
    SqliteEmitter sqlite;
    return translateFilter(filter, sqlite);
}

std::vector<SortKey> parseSort(const QString& sort) {
    auto tokens = tokenize(sort);
    tokens.pop_back();   // the end marker
    std::vector<SortKey> keys;
    SortKey current;
    bool afterDot = false;
    auto finish = [&] {
        if (current.name.isEmpty()) syntaxError(sort, QCoreApplication::translate("platform::QueryDialect", "a sort key is missing"));
        if (afterDot) current.name << QString();
        keys.push_back(std::move(current));
        current = SortKey();
        afterDot = false;
    };
    for (size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (t.kind == Token::Op && t.text == u',') { finish(); continue; }
        if (t.kind == Token::Op && t.text == u'.' && !current.name.isEmpty() && current.direction == SortKey::Default && i + 1 < tokens.size()) {
            if (afterDot) current.name << QString();
            afterDot = true;
            continue;
        }
        const bool isName = t.kind == Token::Name || t.kind == Token::Word;
        if (t.kind == Token::Word && !current.name.isEmpty() && !afterDot) {
            const QString lower = t.text.toLower();
            if (current.direction == SortKey::Default && (lower == u"asc" || lower == u"desc")) {
                current.direction = lower == u"asc" ? SortKey::Ascending : SortKey::Descending;
                continue;
            }
            syntaxError(sort, QCoreApplication::translate("platform::QueryDialect", "unexpected '%1'").arg(quoted(t.text)));
        }
        if (!isName || (!current.name.isEmpty() && !afterDot))
            syntaxError(sort, QCoreApplication::translate("platform::QueryDialect", "unexpected '%1'").arg(quoted(t.text)));
        current.name << t.text;
        afterDot = false;
    }
    if (!tokens.empty()) finish();
    return keys;
}

QString translateSort(const QString& sort) {
    // Texts sort in the dialect's order, as users of a record list expect; numbers as numbers.
    const QString collate = QStringLiteral(" COLLATE ") + QLatin1String(kTextCollation);
    QStringList keys;
    for (const SortKey& k : parseSort(sort)) {
        QString key;
        for (int i = 0; i < k.name.size(); ++i) {
            if (i > 0) key += u'.';
            if (!k.name[i].isEmpty()) key += quoteIdentifier(k.name[i]);
        }
        key += collate;
        if (k.direction == SortKey::Ascending) key += QStringLiteral(" ASC");
        if (k.direction == SortKey::Descending) key += QStringLiteral(" DESC");
        keys << key;
    }
    return keys.join(QStringLiteral(", "));
}

// --- the text order ----------------------------------------------------------------------------
//
// Two texts compare first by their base letters (case folded, accents and other marks dropped,
// a few letters without a decomposition spelt out: ß as ss, æ as ae, ø as o, ł as l, ...), and
// where those agree by their case-folded characters, so Ercole < Èrcole < Ercolea and only
// texts that differ in letter case alone are equal. ASCII takes a byte loop of its own.

namespace {

constexpr unsigned char asciiLower(unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }

// Letters that Unicode does not decompose but a reader takes for their base letters.
int expansion(char32_t c, char32_t out[3]) {
    switch (c) {
    case 0xDF: out[0] = 's', out[1] = 's'; return 2;     // ß
    case 0xE6: out[0] = 'a', out[1] = 'e'; return 2;     // æ
    case 0x153: out[0] = 'o', out[1] = 'e'; return 2;    // œ
    case 0xFE: out[0] = 't', out[1] = 'h'; return 2;     // þ
    case 0xF8: out[0] = 'o'; return 1;                   // ø
    case 0xF0: case 0x111: out[0] = 'd'; return 1;       // ð đ
    case 0x142: out[0] = 'l'; return 1;                  // ł
    case 0x127: out[0] = 'h'; return 1;                  // ħ
    case 0x167: case 0x1AB: case 0x1AD: out[0] = 't'; return 1;
    case 0x131: case 0x268: out[0] = 'i'; return 1;      // ı ɨ
    case 0x14B: out[0] = 'n'; return 1;                  // ŋ
    case 0x180: out[0] = 'b'; return 1;
    case 0x188: case 0x23C: out[0] = 'c'; return 1;
    case 0x192: out[0] = 'f'; return 1;
    case 0x1E5: out[0] = 'g'; return 1;
    case 0x199: out[0] = 'k'; return 1;
    case 0x1A5: out[0] = 'p'; return 1;
    case 0x1B4: case 0x24F: out[0] = 'y'; return 1;
    case 0x1B6: case 0x240: out[0] = 'z'; return 1;
    case 0x247: out[0] = 'e'; return 1;
    case 0x249: out[0] = 'j'; return 1;
    case 0x24B: out[0] = 'q'; return 1;
    case 0x24D: out[0] = 'r'; return 1;
    case 0x23F: out[0] = 's'; return 1;
    default: return 0;
    }
}

// A character's key: its case fold and up to three base letters.
struct CharKey {
    char32_t fold = 0;
    int count = 0;
    char32_t base[3] = {};
};

CharKey computeKey(char32_t c) {
    CharKey k;
    k.fold = QChar::toCaseFolded(c);
    const QString decomposed = QString::fromUcs4(&k.fold, 1).normalized(QString::NormalizationForm_KD);
    for (char32_t u : decomposed.toUcs4()) {
        if (QChar::isMark(u)) continue;
        u = QChar::toCaseFolded(u);
        char32_t spelt[3];
        const int n = expansion(u, spelt);
        if (n == 0) spelt[0] = u;
        for (int i = 0; i < std::max(n, 1) && k.count < 3; ++i) k.base[k.count++] = spelt[i];
    }
    return k;
}

// Keys of the BMP, computed on first use: fold in bits 0-15, base letters in 16-31, 32-47 and
// 48-63 (0 for none). Only characters from U+0080 up are kept; their fold is never 0, which
// marks an entry not yet computed. Computing twice from two threads stores the same value.
std::atomic<quint64> bmpKeys[0x10000];

CharKey keyOf(char32_t c) {
    if (c < 0x80) {
        CharKey k;
        k.fold = asciiLower(static_cast<unsigned char>(c));
        k.count = 1;
        k.base[0] = k.fold;
        return k;
    }
    if (c > 0xFFFF) return computeKey(c);
    quint64 packed = bmpKeys[c].load(std::memory_order_relaxed);
    if (packed == 0) {
        const CharKey k = computeKey(c);
        bool fits = k.fold <= 0xFFFF;
        for (int i = 0; i < k.count; ++i) fits = fits && k.base[i] <= 0xFFFF && k.base[i] != 0;
        if (!fits || k.fold == 0) return k;
        packed = quint64(k.fold);
        for (int i = 0; i < k.count; ++i) packed |= quint64(k.base[i]) << (16 * (i + 1));
        bmpKeys[c].store(packed, std::memory_order_relaxed);
    }
    CharKey k;
    k.fold = char32_t(packed & 0xFFFF);
    for (int i = 0; i < 3; ++i)
        if (const char32_t b = char32_t((packed >> (16 * (i + 1))) & 0xFFFF)) k.base[k.count++] = b;
    return k;
}

// One code point of UTF-8; a byte that starts no valid sequence stands for itself (as
// U+DC80..U+DCFF), so that every text, valid or not, has a place in the order.
char32_t decodeUtf8(const unsigned char*& p, const unsigned char* end) {
    const unsigned char c = *p++;
    if (c < 0x80) return c;
    int extra;
    char32_t cp;
    if ((c & 0xE0) == 0xC0) extra = 1, cp = c & 0x1F;
    else if ((c & 0xF0) == 0xE0) extra = 2, cp = c & 0x0F;
    else if ((c & 0xF8) == 0xF0) extra = 3, cp = c & 0x07;
    else return 0xDC00 | c;
    const unsigned char* q = p;
    for (int i = 0; i < extra; ++i, ++q) {
        if (q == end || (*q & 0xC0) != 0x80) return 0xDC00 | c;
        cp = (cp << 6) | (*q & 0x3F);
    }
    p = q;
    return cp;
}

struct BaseCursor {
    const unsigned char* p;
    const unsigned char* end;
    CharKey key;
    int next = 0;
    bool take(char32_t& u) {
        while (next == key.count) {
            if (p == end) return false;
            key = keyOf(decodeUtf8(p, end));
            next = 0;
        }
        u = key.base[next++];
        return true;
    }
};

int compareSlow(const unsigned char* a, const unsigned char* aEnd, const unsigned char* b, const unsigned char* bEnd) {
    BaseCursor x{a, aEnd, {}}, y{b, bEnd, {}};
    for (;;) {
        char32_t u = 0, v = 0;
        const bool hu = x.take(u), hv = y.take(v);
        if (!hu || !hv) {
            if (hu != hv) return hu ? 1 : -1;
            break;
        }
        if (u != v) return u < v ? -1 : 1;
    }
    // The same base letters: the case-folded characters decide.
    while (a != aEnd && b != bEnd) {
        const char32_t u = keyOf(decodeUtf8(a, aEnd)).fold, v = keyOf(decodeUtf8(b, bEnd)).fold;
        if (u != v) return u < v ? -1 : 1;
    }
    return a != aEnd ? 1 : b != bEnd ? -1 : 0;
}

}  // namespace

int compareText(const char* aText, int aBytes, const char* bText, int bBytes) {
    const auto* a = reinterpret_cast<const unsigned char*>(aText);
    const auto* b = reinterpret_cast<const unsigned char*>(bText);
    const int n = std::min(aBytes, bBytes);
    // Everything before `safe` is equal in both texts regardless of case, and a character
    // starts there in both: an ASCII byte is never part of a longer sequence.
    int safe = 0;
    for (int i = 0; i < n; ++i) {
        const unsigned char x = a[i], y = b[i];
        if (x == y) {
            if (x < 0x80) safe = i + 1;
            continue;
        }
        // Identical bytes outside ASCII since `safe` are the same characters in both; a
        // difference outside ASCII needs the full comparison from there.
        if ((x | y) & 0x80) return compareSlow(a + safe, a + aBytes, b + safe, b + bBytes);
        const unsigned char lx = asciiLower(x), ly = asciiLower(y);
        if (lx != ly) return lx < ly ? -1 : 1;
        safe = i + 1;
    }
    if (aBytes == bBytes) return 0;
    // One is the other's prefix regardless of case: what follows makes the longer greater,
    // unless it continues a character the shorter one cut off.
    const unsigned char next = aBytes > bBytes ? a[n] : b[n];
    if (safe < n && (next & 0xC0) == 0x80) return compareSlow(a + safe, a + aBytes, b + safe, b + bBytes);
    return aBytes < bBytes ? -1 : 1;
}

// --- like patterns -----------------------------------------------------------------------------
//
// Patterns and texts are matched as code points, case folded. Plain ASCII text is matched as its
// bytes; other UTF-8 is decoded and folded into a buffer in one pass (the Latin letters from a
// table), never through UTF-16.

namespace {

// The simple case folding of U+0000..U+024F: ASCII and the Latin letters of Western texts.
constexpr char32_t kLatinEnd = 0x250;
const std::array<char32_t, kLatinEnd> kLatinFold = [] {
    std::array<char32_t, kLatinEnd> t{};
    for (char32_t c = 0; c < kLatinEnd; ++c) t[c] = QChar::toCaseFolded(c);
    return t;
}();

inline char32_t foldCp(char32_t c) {
    if (c < kLatinEnd) return kLatinFold[c];
    // A byte that is no UTF-8 stands for itself.
    if (c >= 0xDC80 && c <= 0xDCFF) return c;
    return QChar::toCaseFolded(c);
}

// The folded unit of a text being matched: ASCII bytes folded here, decoded text already folded.
inline char32_t unitFold(unsigned char c) { return asciiLower(c); }
inline char32_t unitFold(char32_t c) { return c; }

std::u32string codePoints(const QString& s) {
    std::u32string out;
    out.reserve(size_t(s.size()));
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < s.size() && QChar::isLowSurrogate(s[i + 1].unicode())) {
            out += QChar::surrogateToUcs4(c, s[i + 1].unicode());
            ++i;
        } else {
            out += char32_t(c);
        }
    }
    return out;
}

std::u32string codePoints(const char* text, int length) {
    std::u32string out;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    const auto* end = p + length;
    while (p < end) out += decodeUtf8(p, end);
    return out;
}

}  // namespace

LikePattern::LikePattern(const QString& pattern) { build(codePoints(pattern)); }

LikePattern::LikePattern(const char* utf8, int length) { build(codePoints(utf8, length)); }

void LikePattern::build(const std::u32string& pattern) {
    const int n = int(pattern.size());
    for (int i = 0; i < n; ++i) {
        const char32_t c = pattern[size_t(i)];
        Token t;
        t.kind = Token::Char;
        if (c == U'*') {
            if (!tokens_.empty() && tokens_.back().kind == Token::Star) continue;
            t.kind = Token::Star;
        } else if (c == U'?') {
            t.kind = Token::AnyOne;
        } else if (c == U'#') {
            t.kind = Token::Digit;
        } else if (c == U'[') {
            const size_t found = pattern.find(U']', size_t(i) + 1);
            if (found == std::u32string::npos) {
                t.ch = foldCp(c);   // an unclosed bracket stands for itself
            } else {
                const int close = int(found);
                int j = i + 1;
                t.kind = Token::Set;
                if (j < close && pattern[size_t(j)] == U'!') { t.negated = true; ++j; }
                for (; j < close; ++j) {
                    const char32_t lo = foldCp(pattern[size_t(j)]);
                    if (j + 2 < close && pattern[size_t(j) + 1] == U'-') {
                        const char32_t hi = foldCp(pattern[size_t(j) + 2]);
                        t.ranges.emplace_back(std::min(lo, hi), std::max(lo, hi));
                        j += 2;
                    } else {
                        t.ranges.emplace_back(lo, lo);
                    }
                }
                // Sorted and merged, so that a long list is searched by halves.
                std::sort(t.ranges.begin(), t.ranges.end());
                std::vector<std::pair<char32_t, char32_t>> merged;
                for (const auto& r : t.ranges) {
                    if (!merged.empty() && r.first <= merged.back().second + 1) merged.back().second = std::max(merged.back().second, r.second);
                    else merged.push_back(r);
                }
                t.ranges = std::move(merged);
                i = close;
            }
        } else {
            t.ch = foldCp(c);
        }
        tokens_.push_back(std::move(t));
    }
    // The runs between stars: with k stars there are k + 1 of them, the first anchored at the
    // text's start and the last at its end.
    const int m = int(tokens_.size());
    int start = 0;
    for (int i = 0; i <= m; ++i) {
        if (i < m && tokens_[size_t(i)].kind != Token::Star) continue;
        Segment s;
        s.first = start;
        s.length = i - start;
        for (int j = start; j < i; ++j) s.literal = s.literal && tokens_[size_t(j)].kind == Token::Char;
        if (s.literal && s.length > 1) {
            s.failure.assign(size_t(s.length), 0);
            for (int q = 1, k = 0; q < s.length; ++q) {
                while (k > 0 && tokens_[size_t(start + q)].ch != tokens_[size_t(start + k)].ch) k = s.failure[size_t(k - 1)];
                if (tokens_[size_t(start + q)].ch == tokens_[size_t(start + k)].ch) ++k;
                s.failure[size_t(q)] = k;
            }
        } else if (!s.literal && s.length > 16 && s.length <= 64) {
            // Shorter runs work their masks out per character: a table each would make a
            // pattern of many short runs ("?*?*?*...") cost a kilobyte a run.
            s.asciiMasks.assign(128, 0);
            for (int c = 0; c < 128; ++c) maskFor(s, char32_t(c), &s.asciiMasks[size_t(c)]);
        }
        segments_.push_back(std::move(s));
        start = i + 1;
    }
}

bool LikePattern::tokenMatches(const Token& t, char32_t c) const {
    switch (t.kind) {
    case Token::Char: return t.ch == c;
    case Token::AnyOne: return true;
    case Token::Digit: return c >= U'0' && c <= U'9';
    case Token::Set: {
        // The last range starting at or before c is the only one that can hold it.
        const auto after = std::upper_bound(t.ranges.begin(), t.ranges.end(), c,
                                            [](char32_t v, const std::pair<char32_t, char32_t>& r) { return v < r.first; });
        const bool in = after != t.ranges.begin() && c <= std::prev(after)->second;
        return in != t.negated;
    }
    case Token::Star: return false;
    }
    return false;
}

// The positions of a run that a (folded) character matches, one bit each.
void LikePattern::maskFor(const Segment& seg, char32_t c, quint64* out) const {
    const int words = (seg.length + 63) / 64;
    std::fill(out, out + words, 0);
    for (int j = 0; j < seg.length; ++j)
        if (tokenMatches(tokens_[size_t(seg.first + j)], c)) out[j / 64] |= quint64(1) << (j % 64);
}

template <class Unit>
bool LikePattern::matchAt(const Segment& seg, const Unit* s) const {
    for (int j = 0; j < seg.length; ++j)
        if (!tokenMatches(tokens_[size_t(seg.first + j)], unitFold(s[j]))) return false;
    return true;
}

// The start of the leftmost occurrence of a run within s[from, to), or -1. Runs of plain
// characters are searched with KMP, the others bit-parallel: either way each character of the
// text is looked at once (per 64 positions of the run).
template <class Unit>
int LikePattern::find(const Segment& seg, const Unit* s, int from, int to) const {
    const int len = seg.length;
    if (to - from < len) return -1;
    if (seg.literal) {
        const Token* p = &tokens_[size_t(seg.first)];
        if (len == 1) {
            for (int i = from; i < to; ++i)
                if (unitFold(s[i]) == p->ch) return i;
            return -1;
        }
        int k = 0;
        for (int i = from; i < to; ++i) {
            const char32_t c = unitFold(s[i]);
            while (k > 0 && c != p[k].ch) k = seg.failure[size_t(k - 1)];
            if (c == p[k].ch && ++k == len) return i - len + 1;
        }
        return -1;
    }
    if (len <= 64) {
        const quint64 done = quint64(1) << (len - 1);
        quint64 state = 0, mask = 0;
        for (int i = from; i < to; ++i) {
            const char32_t c = unitFold(s[i]);
            if (c < 128 && !seg.asciiMasks.empty()) mask = seg.asciiMasks[c];
            else maskFor(seg, c, &mask);
            state = ((state << 1) | 1) & mask;
            if (state & done) return i - len + 1;
        }
        return -1;
    }
    // A long run: the masks of the characters met are kept for this search only.
    const int words = (len + 63) / 64;
    QHash<char32_t, std::vector<quint64>> masks;
    std::vector<quint64> state(size_t(words), 0);
    for (int i = from; i < to; ++i) {
        const char32_t c = unitFold(s[i]);
        auto it = masks.find(c);
        if (it == masks.end()) {
            std::vector<quint64> m(static_cast<size_t>(words));
            maskFor(seg, c, m.data());
            it = masks.insert(c, std::move(m));
        }
        const quint64* mask = it->data();
        quint64 carry = 1;
        for (int w = 0; w < words; ++w) {
            const quint64 next = state[size_t(w)] >> 63;
            state[size_t(w)] = ((state[size_t(w)] << 1) | carry) & mask[w];
            carry = next;
        }
        if (state[size_t((len - 1) / 64)] & (quint64(1) << ((len - 1) % 64))) return i - len + 1;
    }
    return -1;
}

// Every token but a star takes one character, so the first run must match at the start, the
// last at the end, and each run between stars matches best at its leftmost place after the one
// before it: no backtracking is needed.
template <class Unit>
bool LikePattern::match(const Unit* s, int n) const {
    const Segment& head = segments_.front();
    if (segments_.size() == 1) return n == head.length && matchAt(head, s);
    const Segment& tail = segments_.back();
    if (n < head.length + tail.length) return false;
    if (!matchAt(head, s) || !matchAt(tail, s + (n - tail.length))) return false;
    int pos = head.length;
    const int limit = n - tail.length;
    for (size_t i = 1; i + 1 < segments_.size(); ++i) {
        const int at = find(segments_[i], s, pos, limit);
        if (at < 0) return false;
        pos = at + segments_[i].length;
    }
    return true;
}

bool LikePattern::matches(const QString& value) const {
    std::u32string folded = codePoints(value);
    for (char32_t& c : folded) c = foldCp(c);
    return match(folded.data(), int(folded.size()));
}

bool LikePattern::matchesUtf8(const char* text, int length) const {
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    // Eight bytes at a time: most texts are plain ASCII, matched as they are.
    int i = 0;
    for (; i + 8 <= length; i += 8) {
        quint64 word;
        std::memcpy(&word, p + i, 8);
        if (word & 0x8080808080808080ULL) break;
    }
    while (i < length && p[i] < 0x80) ++i;
    if (i == length) return match(p, length);
    return matchDecoded(p, length, i);
}

// Text that is not plain ASCII: decoded and folded in one pass, into a buffer on the stack for
// a short text (a name, a city), on the heap for a long one.
bool LikePattern::matchDecoded(const unsigned char* p, int length, int ascii) const {
    char32_t small[256];
    std::vector<char32_t> large;
    char32_t* const buffer = length <= 256 ? small : (large.resize(size_t(length)), large.data());
    char32_t* out = buffer;
    for (int k = 0; k < ascii; ++k) *out++ = asciiLower(p[k]);
    const unsigned char* q = p + ascii;
    const unsigned char* end = p + length;
    while (q < end) {
        const unsigned char c = *q;
        if (c < 0x80) {
            *out++ = asciiLower(c);
            ++q;
        } else {
            *out++ = foldCp(decodeUtf8(q, end));
        }
    }
    return match(buffer, int(out - buffer));
}

}  // namespace platform::sql
