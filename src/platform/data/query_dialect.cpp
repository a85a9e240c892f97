#include "platform/data/query_dialect.h"

#include "platform/host/error.h"

#include <QHash>

namespace platform::sql {

namespace {

struct Token {
    enum Kind { Name, Word, Text, Number, Op } kind;
    QString text;
};

[[noreturn]] void syntaxError(const QString& expr, const QString& why) {
    throw Error(ErrSyntax, QStringLiteral("Syntax error in query expression '%1': %2.").arg(expr, why));
}

bool isWordStart(QChar c) { return c.isLetter() || c == u'_'; }
bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

// Splits an expression into tokens, keeping bracketed names and quoted literals whole.
std::vector<Token> tokenize(const QString& s) {
    std::vector<Token> out;
    const int n = int(s.size());
    int i = 0;
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) { ++i; continue; }
        if (c == u'[') {
            const int close = int(s.indexOf(u']', i + 1));
            if (close < 0) syntaxError(s, QStringLiteral("a name in brackets is not closed"));
            const QString name = s.mid(i + 1, close - i - 1);
            if (name.trimmed().isEmpty()) syntaxError(s, QStringLiteral("an empty name in brackets"));
            out.push_back({Token::Name, name});
            i = close + 1;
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
            if (!closed) syntaxError(s, QStringLiteral("a text literal is not closed"));
            out.push_back({Token::Text, text});
            i = j + 1;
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
            if (j < n && isWordChar(s[j])) syntaxError(s, QStringLiteral("a malformed number"));
            out.push_back({Token::Number, s.mid(i, j - i)});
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
        if (QStringLiteral("=<>+-*/&(),.").contains(c)) {
            out.push_back({Token::Op, QString(c)});
            ++i;
            continue;
        }
        syntaxError(s, QStringLiteral("the character '%1' is not allowed").arg(c));
    }
    return out;
}

}  // namespace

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

Fragment translateFilter(const QString& filter) {
    // Keywords that pass through (with their SQL spelling) and the few functions allowed.
    static const QHash<QString, QString> keywords = {
        {QStringLiteral("and"), QStringLiteral("AND")},     {QStringLiteral("or"), QStringLiteral("OR")},
        {QStringLiteral("not"), QStringLiteral("NOT")},     {QStringLiteral("like"), QStringLiteral("LIKE")},
        {QStringLiteral("is"), QStringLiteral("IS")},       {QStringLiteral("null"), QStringLiteral("NULL")},
        {QStringLiteral("between"), QStringLiteral("BETWEEN")}, {QStringLiteral("in"), QStringLiteral("IN")},
        {QStringLiteral("true"), QStringLiteral("1")},      {QStringLiteral("false"), QStringLiteral("0")},
        {QStringLiteral("mod"), QStringLiteral("%")},
    };
    static const QHash<QString, QString> functions = {
        {QStringLiteral("ucase"), QStringLiteral("upper")}, {QStringLiteral("lcase"), QStringLiteral("lower")},
        {QStringLiteral("upper"), QStringLiteral("upper")}, {QStringLiteral("lower"), QStringLiteral("lower")},
        {QStringLiteral("len"), QStringLiteral("length")},  {QStringLiteral("length"), QStringLiteral("length")},
        {QStringLiteral("trim"), QStringLiteral("trim")},
    };
    Fragment out;
    const auto tokens = tokenize(filter);
    QStringList parts;
    int depth = 0;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        switch (t.kind) {
        case Token::Name: parts << quoteIdentifier(t.text); break;
        case Token::Text:
            parts << QStringLiteral("?");
            out.params << t.text;
            break;
        case Token::Number: parts << t.text; break;
        case Token::Word: {
            const QString lower = t.text.toLower();
            const bool call = i + 1 < tokens.size() && tokens[i + 1].kind == Token::Op && tokens[i + 1].text == u'(';
            // A keyword may stand before a parenthesis too: "in (1, 2)", "not (...)".
            if (keywords.contains(lower)) {
                parts << keywords.value(lower);
            } else if (call) {
                if (!functions.contains(lower)) syntaxError(filter, QStringLiteral("unknown function '%1'").arg(t.text));
                parts << functions.value(lower);
            } else {
                parts << quoteIdentifier(t.text);   // a field named without brackets
            }
            break;
        }
        case Token::Op:
            if (t.text == u'(') ++depth;
            if (t.text == u')' && --depth < 0) syntaxError(filter, QStringLiteral("unbalanced parentheses"));
            parts << (t.text == u'&' ? QStringLiteral("||") : t.text);
            break;
        }
    }
    if (depth != 0) syntaxError(filter, QStringLiteral("unbalanced parentheses"));
    // Tokens are joined by blanks so that no two operators can merge into a comment.
    out.sql = parts.join(u' ');
    return out;
}

QString translateSort(const QString& sort) {
    const auto tokens = tokenize(sort);
    QStringList keys;
    QString current;
    bool haveDirection = false;
    auto finish = [&] {
        if (current.isEmpty()) syntaxError(sort, QStringLiteral("a sort key is missing"));
        if (!haveDirection) current += QStringLiteral(" COLLATE NOCASE");
        keys << current;
        current.clear();
        haveDirection = false;
    };
    for (size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (t.kind == Token::Op && t.text == u',') { finish(); continue; }
        if (t.kind == Token::Op && t.text == u'.' && !current.isEmpty() && !haveDirection && i + 1 < tokens.size()) {
            current += u'.';
            continue;
        }
        const bool isName = t.kind == Token::Name || t.kind == Token::Word;
        if (t.kind == Token::Word && !current.isEmpty() && !current.endsWith(u'.')) {
            const QString lower = t.text.toLower();
            if (!haveDirection && (lower == u"asc" || lower == u"desc")) {
                // Texts sort regardless of letter case, as users of a record list expect.
                current += lower == u"asc" ? QStringLiteral(" COLLATE NOCASE ASC") : QStringLiteral(" COLLATE NOCASE DESC");
                haveDirection = true;
                continue;
            }
            syntaxError(sort, QStringLiteral("unexpected '%1'").arg(t.text));
        }
        if (!isName || (!current.isEmpty() && !current.endsWith(u'.')))
            syntaxError(sort, QStringLiteral("unexpected '%1'").arg(t.text));
        current += quoteIdentifier(t.text);
    }
    if (!tokens.empty()) finish();
    return keys.join(QStringLiteral(", "));
}

// --- like patterns -----------------------------------------------------------------------------

static char16_t fold(char16_t c) {
    if (c < 0x80) return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
    return char16_t(QChar(c).toCaseFolded().unicode());
}

LikePattern::LikePattern(const QString& pattern) {
    const int n = int(pattern.size());
    for (int i = 0; i < n; ++i) {
        const char16_t c = pattern[i].unicode();
        Token t;
        t.kind = Token::Char;
        if (c == u'*') {
            if (!tokens_.empty() && tokens_.back().kind == Token::Star) continue;
            t.kind = Token::Star;
        } else if (c == u'?') {
            t.kind = Token::AnyOne;
        } else if (c == u'#') {
            t.kind = Token::Digit;
        } else if (c == u'[') {
            const int close = int(pattern.indexOf(u']', i + 1));
            if (close < 0) {
                t.ch = fold(c);   // an unclosed bracket stands for itself
            } else {
                int j = i + 1;
                t.kind = Token::Set;
                if (j < close && pattern[j] == u'!') { t.negated = true; ++j; }
                for (; j < close; ++j) {
                    const char16_t lo = fold(pattern[j].unicode());
                    if (j + 2 < close && pattern[j + 1] == u'-') {
                        const char16_t hi = fold(pattern[j + 2].unicode());
                        t.ranges.emplace_back(std::min(lo, hi), std::max(lo, hi));
                        j += 2;
                    } else {
                        t.ranges.emplace_back(lo, lo);
                    }
                }
                i = close;
            }
        } else {
            t.ch = fold(c);
        }
        tokens_.push_back(std::move(t));
    }
}

bool LikePattern::tokenMatches(const Token& t, char16_t c) const {
    switch (t.kind) {
    case Token::Char: return t.ch == c;
    case Token::AnyOne: return true;
    case Token::Digit: return c >= u'0' && c <= u'9';
    case Token::Set: {
        bool in = false;
        for (const auto& [lo, hi] : t.ranges)
            if (c >= lo && c <= hi) { in = true; break; }
        return in != t.negated;
    }
    case Token::Star: return false;
    }
    return false;
}

// Greedy matching that backtracks only to the last star: every other token takes exactly one
// character, so this is linear in practice and never exponential.
template <class Unit>
bool LikePattern::match(const Unit* s, int n) const {
    const int m = int(tokens_.size());
    int si = 0, pi = 0, starP = -1, starS = 0;
    while (si < n) {
        if (pi < m && tokens_[pi].kind == Token::Star) {
            starP = pi++;
            starS = si;
            continue;
        }
        if (pi < m && tokenMatches(tokens_[pi], fold(char16_t(s[si])))) {
            ++pi;
            ++si;
            continue;
        }
        if (starP < 0) return false;
        pi = starP + 1;
        si = ++starS;
    }
    while (pi < m && tokens_[pi].kind == Token::Star) ++pi;
    return pi == m;
}

bool LikePattern::matches(const QString& value) const {
    return match(reinterpret_cast<const char16_t*>(value.utf16()), int(value.size()));
}

bool LikePattern::matchesUtf8(const char* text, int length) const {
    for (int i = 0; i < length; ++i)
        if (static_cast<unsigned char>(text[i]) >= 0x80) return matches(QString::fromUtf8(text, length));
    return match(reinterpret_cast<const unsigned char*>(text), length);
}

}  // namespace platform::sql
