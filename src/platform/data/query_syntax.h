#pragma once
// The parse of the dialect's filters and sort orders, shared by the engines. The parser alone
// decides what the dialect accepts; an engine's emitter writes the SQL of each part it meets,
// so SQLite and a server read the same filters and differ only in the statements they run.
#include "platform/data/query_dialect.h"

#include <QStringList>
#include <optional>
#include <vector>

namespace platform::sql {

// A translated subexpression. Its kind decides how comparisons treat it: numbers compare as
// numbers (so an index on a number still serves), dates by their day and time, everything
// else in the dialect's text order.
struct Expr {
    enum Kind { Unknown, Number, Text, Date, Boolean } kind = Unknown;
    QString sql;
    // The values of the placeholders in `sql`, left to right, for an engine whose placeholders
    // are found by their place; an engine that numbers them keeps its own list.
    QVariantList params;
    bool textLiteral = false;   // a text literal alone, as written: the parser sets it
};

// The few functions the dialect knows, each of one argument.
enum class Function { Upper, Lower, Length, Trim, LTrim, RTrim };

// One engine's SQL for each part of a filter. The parser calls these in the order it reads
// the filter; each returns the part's SQL and kind.
class FilterEmitter {
public:
    virtual ~FilterEmitter() = default;
    virtual Expr name(const QStringList& parts) = 0;   // [a] or a, [t].[a]
    virtual Expr text(const QString& value) = 0;
    virtual Expr date(const QString& value) = 0;       // "2024-01-31" or "2024-01-31 13:45:00"
    virtual Expr number(const QString& digits) = 0;    // ASCII digits, '.', an exponent
    virtual Expr null() = 0;
    virtual Expr boolean(bool value) = 0;
    virtual Expr parenthesised(const Expr& e) = 0;
    virtual Expr logical(bool conjunction, const Expr& a, const Expr& b) = 0;   // AND / OR
    virtual Expr negation(const Expr& e) = 0;
    virtual Expr comparison(const QString& op, const Expr& a, const Expr& b) = 0;   // = <> < > <= >=
    virtual Expr isNull(const Expr& e, bool negated) = 0;
    virtual Expr like(const Expr& value, const Expr& pattern, bool negated) = 0;
    virtual Expr between(const Expr& e, const Expr& lo, const Expr& hi, bool negated) = 0;
    virtual Expr in(const Expr& e, const std::vector<Expr>& items, bool negated) = 0;
    virtual Expr concat(const Expr& a, const Expr& b) = 0;   // a & b
    virtual Expr arithmetic(QChar op, const Expr& a, const Expr& b) = 0;   // + - * /
    virtual Expr integerDivision(const Expr& a, const Expr& b) = 0;         // a \ b
    virtual Expr modulo(const Expr& a, const Expr& b) = 0;                  // a Mod b
    virtual Expr sign(QChar op, const Expr& e) = 0;                         // -a, +a
    virtual Expr function(Function f, const Expr& arg) = 0;
    // Format(value, 'pattern'); the parser has checked the pattern (formatParts).
    virtual Expr format(const Expr& value, const QString& pattern) = 0;
    // The whole filter's condition.
    virtual Fragment finish(const Expr& e) { return {e.sql, e.params}; }
};

// A piece of a Format pattern: a code (its letter and how many times it is written) or text.
struct FormatPart {
    QChar code;   // d m y h n s, or none for text
    int width = 0;
    QString text;
};

// A Format pattern's pieces; nothing when a letter is no code or a code is written a number of
// times it has no meaning for.
std::optional<std::vector<FormatPart>> formatParts(const QString& pattern);

// A filter through an engine's emitter; throws Error 3075 for anything the dialect does not
// know, whatever the engine.
Fragment translateFilter(const QString& filter, FilterEmitter& emitter);

// One key of a sort order. A name's parts are what stood between its dots; an empty part is a
// dot with no name after it, which the parse lets through for the engine to refuse.
struct SortKey {
    QStringList name;
    enum Direction { Default, Ascending, Descending } direction = Default;
};

// A sort order's keys, in order; none for an empty order. Throws Error 3075.
std::vector<SortKey> parseSort(const QString& sort);

}  // namespace platform::sql
