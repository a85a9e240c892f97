/*
 * Turns the text of a form file into a tree of values, accepting a subset of TOML: one key = value
 * or one table header per line, without dotted keys or dates. The parser runs one reading point
 * over the text by recursive descent, with document() going line by line and value() calling
 * itself through arrays and inline tables. Headers hang their tables directly under the root, and
 * the key lines that follow go into the latest one. An error is thrown as a ParseError with a line
 * number, so a caller gets the whole tree or nothing.
 */
#include "platform/host/toml_reader.h"

#include <QCoreApplication>
#include <QHash>
#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace platform::toml {

// Goes by the kinds of the items, so tables written inline in [ ... ] count as well as those
// opened by [[name]] headers. An empty array answers true.
bool Value::isArrayOfTables() const {
    if (kind != Array) return false;
    for (const Value& v : items)
        if (v.kind != Table) return false;
    return true;
}

// Compares keys exactly, letter case included, although the parser refuses two keys that differ
// only in case. Asking for "width" where the text has "Width" therefore gives null. The result
// points into items and is good only while they stay in place.
const Value* Value::get(QStringView k) const {
    for (const Value& v : items)
        if (v.key == k) return &v;
    return nullptr;
}

namespace {

// Lies outside the range of a UTF-16 unit (0 to 0xFFFF), so a U+0000 in the text is not mistaken
// for the end; it is refused as a control character.
constexpr int End = -1;
constexpr int MaxDepth = 16;   // arrays and inline tables inside each other; forms need two

// ASCII only. Takes an int so that End can be passed in; End answers false, which is what stops
// the scanning loops at the end of the text.
bool isBareKeyChar(int c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}
// The characters a number, a Boolean or a date may be made of; a run of them is one token.
bool isScalarChar(int c) { return isBareKeyChar(c) || c == '+' || c == '.' || c == ':'; }
// Control characters TOML does not allow in texts and comments (the tab is allowed).
bool isControl(int c) { return (c >= 0 && c < 0x20 && c != '\t') || c == 0x7F; }

// Keeps one reading point, i_, with the line it is on. A method that reads a construct expects the
// reading point on its first character and leaves it just past its last one. Keys maps a
// lower-case key to its index in a table's items; an index stays right when the items grow and
// move, where a pointer would not.
class Parser {
    using Keys = QHash<QString, qsizetype>;

public:
    // Only a view is kept, so the characters must outlive the parser. The tree itself holds
    // copies.
    explicit Parser(QStringView s) : s_(s), n_(s.size()) {}

    Value document() {
        Value root;
        root.kind = Value::Table;
        root.line = 1;
        if (at() == 0xFEFF) ++i_;   // a byte-order mark
        if (at() == 0xFEFF)
            error(QCoreApplication::translate("platform::FormFile", "the file begins with two byte-order marks (U+FEFF); a text file has one at most"));
        // The table that key = value lines go into. It points into `root`; every push that
        // could move it is followed by setting it again.
        Value* current = &root;
        // The root's keys are kept for the whole run, since headers are entered there too: a
        // [Font] after a root line Font = 1 is refused as a duplicate. tableKeys serves just the
        // table opened last.
        Keys rootKeys, tableKeys;
        Keys* currentKeys = &rootKeys;
        for (;;) {
            skipBlanks();
            const int c = at();
            if (c == End) break;
            if (c == '\n' || c == '\r') {
                newline();
                continue;
            }
            if (c == '#') {
                comment();
                endOfLine(QT_TRANSLATE_NOOP("platform::FormFile", "the comment"));
            } else if (c == '[') {
                // From here on key lines belong to this table; nothing leads back to the root, so
                // the root's own keys must stand before the first header.
                current = header(root, rootKeys);
                tableKeys.clear();   // a header always opens a new table
                currentKeys = &tableKeys;
                endOfLine(QT_TRANSLATE_NOOP("platform::FormFile", "the table name"));
            } else {
                // Whatever starts with neither # nor [ is taken for a key, and key() reports it if
                // it is not one.
                keyValue(*current, *currentKeys);
                endOfLine(QT_TRANSLATE_NOOP("platform::FormFile", "the value"));
            }
        }
        return root;
    }

private:
    QStringView s_;
    qsizetype n_;
    qsizetype i_ = 0;
    int line_ = 1;

    // Looks k characters ahead without moving. Past the end it gives End, so callers can test
    // at(1) or at(2) without checking the length first.
    int at(qsizetype k = 0) const { return i_ + k < n_ ? int(s_[i_ + k].unicode()) : End; }

    [[noreturn]] void error(const QString& what, int line = 0) const { throw ParseError{line ? line : line_, what}; }

    // The character at the reading point as a message shows it.
    QString here() const {
        const int c = at();
        if (c == End) return QCoreApplication::translate("platform::FormFile", "the end of the file");
        if (c == '\n' || c == '\r') return QCoreApplication::translate("platform::FormFile", "the end of the line");
        // Shown as at least four hexadecimal digits: the character 0x1B reads U+001B.
        if (isControl(c)) return QCoreApplication::translate("platform::FormFile", "the control character U+%1").arg(QString::number(c, 16).toUpper().rightJustified(4, u'0'));
        // Marks that show as nothing are named, or the message would point at an empty quote.
        if (c == 0xFEFF) return QCoreApplication::translate("platform::FormFile", "a byte-order mark (U+FEFF)");
        // A character above U+FFFF takes two UTF-16 units; quoting just the first would show half
        // a character.
        if (QChar::isHighSurrogate(char16_t(c)) && QChar::isLowSurrogate(char16_t(at(1))))
            return QStringLiteral("'%1'").arg(s_.mid(i_, 2).toString());
        return QStringLiteral("'%1'").arg(QChar(char16_t(c)));
    }

    void skipBlanks() {
        while (at() == ' ' || at() == '\t') ++i_;
    }

    // Must be called on a line feed or a carriage return. CR LF counts as one line end. This is
    // the one place that raises line_, so a line end skipped in another way would put later
    // messages on the wrong line.
    void newline() {
        if (at() == '\r') {
            if (at(1) != '\n') error(QCoreApplication::translate("platform::FormFile", "syntax error: a carriage return stands without a line feed"));
            ++i_;
        }
        ++i_;
        ++line_;
    }

    // Stops in front of the line end and leaves it to the caller, which has to count it through
    // newline().
    void comment() {
        ++i_;   // '#'
        for (int c = at(); c != End && c != '\n' && c != '\r'; c = at()) {
            if (isControl(c)) error(QCoreApplication::translate("platform::FormFile", "a comment holds %1").arg(here()));
            ++i_;
        }
    }

    // Blanks and an optional comment, then the end of the line (or of the file), after `what`.
    void endOfLine(const char* what) {
        skipBlanks();
        if (at() == '#') comment();
        const int c = at();
        // The last line needs no line end.
        if (c == End) return;
        if (c == '\n' || c == '\r') {
            newline();
            return;
        }
        // The name in `what` was only marked for translation by the caller, and is translated
        // here, when a message is really needed.
        error(QCoreApplication::translate("platform::FormFile", "syntax error: %1 after %2; a line holds one key = value or one [table]")
                  .arg(here(), QCoreApplication::translate("platform::FormFile", what)));
    }

    // In arrays: blanks, comments and line ends.
    void skipBlanksAndLines() {
        // Also returns at the end of the text; the array code then reports the missing bracket.
        for (;;) {
            skipBlanks();
            const int c = at();
            if (c == '#') comment();
            else if (c == '\n' || c == '\r') newline();
            else return;
        }
    }

    // A quoted key may be empty or hold characters such as blanks and dots; a bare key needs at
    // least one character. Two quotes followed by something else are an empty key, so three are
    // needed to recognise a multi-line text.
    QString key() {
        const int c = at();
        if (c == '"') {
            if (at(1) == '"' && at(2) == '"') error(QCoreApplication::translate("platform::FormFile", "syntax error: a key cannot be a multi-line text"));
            return basicString();
        }
        if (c == '\'') {
            if (at(1) == '\'' && at(2) == '\'') error(QCoreApplication::translate("platform::FormFile", "syntax error: a key cannot be a multi-line text"));
            return literalString();
        }
        const qsizetype start = i_;
        while (isBareKeyChar(at())) ++i_;
        if (i_ == start) {
            if (c > 127 && QChar(char16_t(c)).isLetterOrNumber())
                error(QCoreApplication::translate("platform::FormFile", "syntax error: a key without quotes is made of A-Z, a-z, 0-9, _ and -; found %1").arg(here()));
            error(QCoreApplication::translate("platform::FormFile", "syntax error: expected a key, found %1").arg(here()));
        }
        return s_.mid(start, i_ - start).toString();
    }

    // Called after the blanks behind a key, so that both a.b and a . b are caught. A dot inside a
    // quoted key has already been read as part of it and passes.
    void noDottedKey() {
        if (at() == '.') error(QCoreApplication::translate("platform::FormFile", "syntax error: dotted keys are not used in form files"));
    }

    // Adds a member to a table, refusing a key it already has. `seen` holds the table's keys
    // in lower case with their places, so that a table of many keys is not searched each time.
    Value& add(Value& table, Keys& seen, const QString& k, int line) {
        const QString folded = k.toLower();
        if (const auto it = seen.constFind(folded); it != seen.constEnd()) {
            const Value& v = table.items[std::size_t(*it)];
            error(v.key == k ? QCoreApplication::translate("platform::FormFile", "%1 is given twice (first at line %2)").arg(k).arg(v.line)
                             : QCoreApplication::translate("platform::FormFile", "%1 is given twice, as %2 at line %3 (keys ignore letter case)").arg(k, v.key).arg(v.line),
                  line);
        }
        // The size before the push is the index the new item will get, so this must come before
        // emplace_back().
        seen.insert(folded, qsizetype(table.items.size()));
        table.items.emplace_back();
        Value& v = table.items.back();
        v.key = k;
        v.line = line;
        // The reference holds only until the next push into this table, so callers fill the slot
        // at once.
        return v;
    }

    // Reads [name] or [[name]] and returns the table that the following key lines fill. The table
    // always hangs under the root, whichever table was open before.
    Value* header(Value& root, Keys& rootKeys) {
        const int line = line_;
        const bool array = at(1) == '[';
        i_ += array ? 2 : 1;
        skipBlanks();
        const QString name = key();
        skipBlanks();
        noDottedKey();
        // The two closing brackets of [[name]] must touch, as the opening ones do; [[name] is
        // refused.
        if (array ? (at() != ']' || at(1) != ']') : at() != ']')
            error(QCoreApplication::translate("platform::FormFile", "syntax error: expected %1 to close the table name, found %2").arg(array ? QLatin1String("]]") : QLatin1String("]"), here()));
        i_ += array ? 2 : 1;
        if (array) {
            if (const auto it = rootKeys.constFind(name.toLower()); it != rootKeys.constEnd()) {
                Value& v = root.items[std::size_t(*it)];
                // A further table may join only an array that headers opened under the same
                // spelling. Name = [ ] followed by [[Name]], or [[Item]] followed by [[item]],
                // goes to add(), which must throw because the key is in rootKeys; the lines below
                // are then not reached.
                if (!(v.kind == Value::Array && v.fromHeader && v.key == name)) add(root, rootKeys, name, line);   // refuses it
                v.items.emplace_back();
                v.items.back().kind = Value::Table;
                v.items.back().line = line;
                v.items.back().fromHeader = true;
                return &v.items.back();
            }
            // The first [[name]] makes the array and its first table together; later ones take the
            // branch above and append one table each.
            Value& a = add(root, rootKeys, name, line);
            a.kind = Value::Array;
            a.fromHeader = true;
            a.items.emplace_back();
            a.items.back().kind = Value::Table;
            a.items.back().line = line;
            a.items.back().fromHeader = true;
            return &a.items.back();
        }
        Value& t = add(root, rootKeys, name, line);
        t.kind = Value::Table;
        t.fromHeader = true;
        return &t;
    }

    void keyValue(Value& table, Keys& keys) {
        const int line = line_;
        const QString k = key();
        skipBlanks();
        noDottedKey();
        if (at() != '=') error(QCoreApplication::translate("platform::FormFile", "syntax error: expected = after %1, found %2").arg(k, here()));
        ++i_;
        skipBlanks();
        // The value is read in full before a slot is made, so a fault inside the value is reported
        // ahead of a duplicate key.
        Value v = value(0);
        Value& slot = add(table, keys, k, line);
        // The assignment below replaces the whole slot, including the key that add() wrote, so the
        // key is set on the value first. The line survives, as a value starts on its key's line.
        v.key = k;
        slot = std::move(v);
    }

    Value value(int depth) {
        // Bounds the recursion. A key's value has depth 0 and each array or inline table adds one:
        // a number inside 16 arrays is read at depth 16 and accepted, inside 17 it is refused.
        if (depth > MaxDepth) error(QCoreApplication::translate("platform::FormFile", "values are nested more than %1 deep").arg(MaxDepth));
        Value v;
        // Taken before reading, since an array or a multi-line text may end lines further down.
        v.line = line_;
        const int c = at();
        if (c == '"') {
            v.kind = Value::String;
            // Two quotes alone are an empty text, so the third has to be checked before choosing
            // the multi-line form.
            v.text = at(1) == '"' && at(2) == '"' ? multiLineString('"') : basicString();
        } else if (c == '\'') {
            v.kind = Value::String;
            v.text = at(1) == '\'' && at(2) == '\'' ? multiLineString('\'') : literalString();
        } else if (c == '[') {
            array(v, depth);
        } else if (c == '{') {
            inlineTable(v, depth);
        } else {
            scalar(v);
        }
        return v;
    }

    void array(Value& v, int depth) {
        v.kind = Value::Array;
        ++i_;
        for (;;) {
            skipBlanksAndLines();
            // Met at the start and again after each comma, so both [] and a trailing comma are
            // accepted: [1, 2,] has two items. Items may be of different kinds.
            if (at() == ']') {
                ++i_;
                return;
            }
            v.items.push_back(value(depth + 1));
            skipBlanksAndLines();
            if (at() == ',') {
                ++i_;
                continue;
            }
            if (at() == ']') {
                ++i_;
                return;
            }
            error(QCoreApplication::translate("platform::FormFile", "syntax error: expected , or ] in the array that starts at line %1, found %2").arg(v.line).arg(here()));
        }
    }

    // Unlike an array, it may not break its line between members, though a value inside it, such
    // as an array, may span lines. Each inline table has its own set of keys for the duplicate
    // check.
    void inlineTable(Value& v, int depth) {
        v.kind = Value::Table;
        ++i_;
        skipBlanks();
        if (at() == '}') {
            ++i_;
            return;
        }
        Keys keys;
        for (;;) {
            skipBlanks();
            // Read again for each member, because the value before it may have ended on a later
            // line.
            const int line = line_;
            if (at() == '\n' || at() == '\r' || at() == End)
                error(QCoreApplication::translate("platform::FormFile", "syntax error: an inline table { ... } is closed on the line it starts"));
            const QString k = key();
            skipBlanks();
            noDottedKey();
            if (at() != '=') {
                // "Size = 13,5": a decimal comma, as many a keyboard types it.
                static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
                // In { Size = 13,5 } the comma ends the value 13, and 5 is then a valid bare key
                // with no = after it. An integer before it and a key made of digits give this case
                // away, and the message suggests 13.5.
                if (!v.items.empty() && v.items.back().kind == Value::Integer && digits.match(k).hasMatch())
                    error(QCoreApplication::translate("platform::FormFile", "syntax error: %1,%2 is not a number; a number is written with a point (%1.%2)").arg(v.items.back().integer).arg(k));
                error(QCoreApplication::translate("platform::FormFile", "syntax error: expected = after %1, found %2").arg(k, here()));
            }
            ++i_;
            skipBlanks();
            Value m = value(depth + 1);
            Value& slot = add(v, keys, k, line);
            m.key = k;
            slot = std::move(m);
            skipBlanks();
            if (at() == ',') {
                ++i_;
                skipBlanks();
                // Without this check the next round would report a missing key, which says less
                // about the cause.
                if (at() == '}') error(QCoreApplication::translate("platform::FormFile", "syntax error: a comma stands before } in an inline table"));
                continue;
            }
            if (at() == '}') {
                ++i_;
                return;
            }
            if (at() == '\n' || at() == '\r' || at() == End)
                error(QCoreApplication::translate("platform::FormFile", "syntax error: an inline table { ... } is closed on the line it starts"));
            error(QCoreApplication::translate("platform::FormFile", "syntax error: expected , or } in an inline table, found %1").arg(here()));
        }
    }

    void append(QString& out, char32_t cp) {
        // A code point above U+FFFF is stored as a surrogate pair: U+1F600 becomes D83D DE00.
        if (cp >= 0x10000) {
            out += QChar(QChar::highSurrogate(cp));
            out += QChar(QChar::lowSurrogate(cp));
        } else {
            out += QChar(char16_t(cp));
        }
    }

    // After a backslash in a basic text.
    void escape(QString& out) {
        const int c = at(1);
        i_ += 2;
        switch (c) {
            case 'b': out += u'\b'; return;
            case 't': out += u'\t'; return;
            case 'n': out += u'\n'; return;
            case 'f': out += u'\f'; return;
            case 'r': out += u'\r'; return;
            case '"': out += u'"'; return;
            case '\\': out += u'\\'; return;
            case 'u':
            case 'U': {
                const int digits = c == 'u' ? 4 : 8;
                char32_t cp = 0;
                for (int k = 0; k < digits; ++k) {
                    const int d = at();
                    int h;
                    if (d >= '0' && d <= '9') h = d - '0';
                    else if (d >= 'a' && d <= 'f') h = d - 'a' + 10;
                    else if (d >= 'A' && d <= 'F') h = d - 'A' + 10;
                    else error(QCoreApplication::translate("platform::FormFile", "syntax error: \\%1 takes %2 hexadecimal digits").arg(QChar(char16_t(c))).arg(digits));
                    cp = cp * 16 + char32_t(h);
                    ++i_;
                }
                // Surrogate halves are refused even when two of them would form a pair; a
                // character above U+FFFF has to be written with \U.
                if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
                    error(QCoreApplication::translate("platform::FormFile", "syntax error: \\%1%2 is not a Unicode character")
                              .arg(QChar(char16_t(c)))
                              .arg(QString::number(quint32(cp), 16).toUpper().rightJustified(digits, u'0')));
                append(out, cp);
                return;
            }
            default:
                i_ -= 1;
                error(QCoreApplication::translate("platform::FormFile", "syntax error: \\%1 is not an escape; a text knows \\\\, \\\", \\n, \\t, \\r, \\b, \\f, \\uXXXX and \\UXXXXXXXX")
                          .arg(c == End || c == '\n' || c == '\r' || isControl(c) ? QString() : QString(QChar(char16_t(c)))));
        }
    }

    QString basicString() {
        const int line = line_;
        ++i_;
        QString out;
        for (;;) {
            const int c = at();
            if (c == End || c == '\n' || c == '\r')
                error(QCoreApplication::translate("platform::FormFile", "syntax error: a text in \" is not closed on its line"), line);
            if (c == '"') {
                ++i_;
                return out;
            }
            if (c == '\\') {
                // escape() moves the reading point past the sequence, so an escaped quote never
                // reaches the closing test above.
                escape(out);
                continue;
            }
            if (isControl(c)) error(QCoreApplication::translate("platform::FormFile", "a text holds %1; write it as an escape such as \\n or \\u0001").arg(here()));
            out += QChar(char16_t(c));
            ++i_;
        }
    }

    QString literalString() {
        const int line = line_;
        ++i_;
        const qsizetype start = i_;
        for (;;) {
            const int c = at();
            if (c == End || c == '\n' || c == '\r')
                error(QCoreApplication::translate("platform::FormFile", "syntax error: a text in ' is not closed on its line"), line);
            if (c == '\'') {
                ++i_;
                // No escapes exist here, so the text is a plain slice. The 1 leaves out the
                // closing quote, which has just been passed.
                return s_.mid(start, i_ - 1 - start).toString();
            }
            if (isControl(c)) error(QCoreApplication::translate("platform::FormFile", "a text holds %1").arg(here()));
            ++i_;
        }
    }

    // """...""" (with escapes) or '''...''' (without); a line end just after the opening
    // quotes is not part of the text.
    QString multiLineString(int quote) {
        const int line = line_;
        i_ += 3;
        // Only one line end is dropped; a second one is part of the text. A lone carriage return
        // is left to the loop below, where newline() refuses it.
        if (at() == '\n') newline();
        else if (at() == '\r' && at(1) == '\n') newline();
        QString out;
        for (;;) {
            const int c = at();
            if (c == End)
                error(QCoreApplication::translate("platform::FormFile", "syntax error: the text that starts here is not closed"), line);
            if (c == quote && at(1) == quote && at(2) == quote) {
                // Up to two quotes just before the closing three belong to the text.
                int run = 3;
                while (at(run) == quote) ++run;
                if (run > 5) error(QCoreApplication::translate("platform::FormFile", "syntax error: too many quotes close the text"));
                // Five quotes in a row give two to the text and three to the close; six or more
                // are refused above.
                for (int k = 3; k < run; ++k) out += QChar(char16_t(quote));
                i_ += run;
                return out;
            }
            if (c == '\n' || c == '\r') {
                newline();
                // CR LF in the file becomes a single line feed, so the text is the same whichever
                // line ends the file uses.
                out += u'\n';
                continue;
            }
            if (quote == '"' && c == '\\') {
                // A backslash at the end of a line joins the next non-blank text to this.
                qsizetype k = 1;
                while (at(k) == ' ' || at(k) == '\t') ++k;
                // Further blank lines and the indent of the next text are swallowed too. A
                // backslash followed by blanks and then other text is not a join and goes to
                // escape(), which refuses it.
                if (at(k) == '\n' || at(k) == '\r') {
                    i_ += k;
                    for (;;) {
                        skipBlanks();
                        if (at() == '\n' || at() == '\r') newline();
                        else break;
                    }
                    continue;
                }
                escape(out);
                continue;
            }
            if (isControl(c)) error(QCoreApplication::translate("platform::FormFile", "a text holds %1").arg(here()));
            out += QChar(char16_t(c));
            ++i_;
        }
    }

    // Takes the longest run of scalar characters first and judges it as a whole, so 12abc is
    // reported as one wrong token and not as 12 with something after it.
    void scalar(Value& v) {
        const qsizetype start = i_;
        while (isScalarChar(at())) ++i_;
        if (i_ == start)
            error(QCoreApplication::translate("platform::FormFile", "syntax error: expected a value (a text in quotes, a number, true or false, { ... } or [ ... ]), found %1").arg(here()));
        const QString t = s_.mid(start, i_ - start).toString();
        if (t == QLatin1String("true") || t == QLatin1String("false")) {
            v.kind = Value::Boolean;
            v.boolean = t == QLatin1String("true");
            return;
        }
        // Tested before the numbers so that 2024-01-05 or 07:30 gets a message of its own. Only
        // the start is matched, which also covers a date with a time behind it.
        static const QRegularExpression dateTime(QStringLiteral("^(\\d{4}-\\d{2}-\\d{2}|\\d{2}:\\d{2})"));
        if (dateTime.match(t).hasMatch()) error(QCoreApplication::translate("platform::FormFile", "dates and times are not property values"), v.line);

        // Underscores may stand only between digits, and a leading zero is refused: 1_000 is
        // accepted, 1__0 and 007 are not.
        static const QRegularExpression decimal(QStringLiteral("^[+-]?(0|[1-9](_?[0-9])*)$"));
        // These forms take no sign.
        static const QRegularExpression prefixed(QStringLiteral("^0(x[0-9A-Fa-f](_?[0-9A-Fa-f])*|o[0-7](_?[0-7])*|b[01](_?[01])*)$"));
        static const QRegularExpression floating(
            QStringLiteral("^[+-]?(0|[1-9](_?[0-9])*)(\\.[0-9](_?[0-9])*)?([eE][+-]?[0-9](_?[0-9])*)?$"));
        static const QRegularExpression special(QStringLiteral("^[+-]?(inf|nan)$"));
        QString digits = t;
        digits.remove(u'_');
        // Integers must be tried before floats, because the fraction and the exponent are optional
        // in the floating pattern and it would match 42 as well.
        if (decimal.match(t).hasMatch() || prefixed.match(t).hasMatch()) {
            bool ok = false;
            qint64 n = 0;
            if (prefixed.match(t).hasMatch()) {
                // The character after the 0 picks the base. For 0x1F the digits behind the prefix
                // are 1F, read in base 16 as 31.
                const int base = t[1] == u'x' ? 16 : t[1] == u'o' ? 8 : 2;
                n = digits.mid(2).toLongLong(&ok, base);
            } else {
                n = digits.toLongLong(&ok, 10);
            }
            // The pattern sets no limit on length, so a value beyond 64 signed bits, such as
            // 9223372036854775808, is found only by the conversion.
            if (!ok) error(QCoreApplication::translate("platform::FormFile", "the integer %1 is out of range").arg(t), v.line);
            v.kind = Value::Integer;
            v.integer = n;
            return;
        }
        if (special.match(t).hasMatch()) {
            v.kind = Value::Float;
            const double inf = std::numeric_limits<double>::infinity();
            // A sign before nan is accepted and has no effect.
            v.number = t.endsWith(QLatin1String("nan")) ? std::numeric_limits<double>::quiet_NaN() : t.startsWith(u'-') ? -inf : inf;
            return;
        }
        if (floating.match(t).hasMatch()) {
            bool ok = false;
            const double d = digits.toDouble(&ok);   // C locale whatever the process's locale
            // A number such as 1e400 matches the pattern but does not fit a double; infinity is
            // reached only by writing inf.
            if (!ok || !std::isfinite(d)) error(QCoreApplication::translate("platform::FormFile", "the number %1 is out of range").arg(t), v.line);
            v.kind = Value::Float;
            v.number = d;
            return;
        }
        // A word such as yes is most likely a text without its quotes, so the message shows it
        // quoted.
        if (t[0].isLetter())
            error(QCoreApplication::translate("platform::FormFile", "syntax error: %1 is not a value; a text is written in quotes (\"%1\")").arg(t), v.line);
        error(QCoreApplication::translate("platform::FormFile", "syntax error: %1 is not a number").arg(t), v.line);
    }
};

}  // namespace

// Throws ParseError on the first fault. The text has to live only for the call, since keys and
// texts are copied out of it.
Value parse(QStringView text) { return Parser(text).document(); }

}  // namespace platform::toml
