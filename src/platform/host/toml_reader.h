#pragma once
// The reader of the TOML that form files are written in: [tables], [[arrays of tables]],
// key = value lines, texts (basic and literal, single- and multi-line), integers, floats,
// Booleans, arrays, inline tables and comments. Every value keeps the line it starts on, and
// tables keep their members in file order.
//
// It reads any text without asserting or reading past its end: what it cannot read is a
// ParseError with the line and what is wrong. Dates, times and dotted keys have no use in a
// form and are refused by name, as are values nested more than a few levels deep. Keys that
// differ only in letter case count as the same key, since the container matches them so.
#include <QString>
#include <QStringView>
#include <vector>

namespace platform::toml {

struct Value {
    enum Kind { String, Integer, Float, Boolean, Table, Array };
    Kind kind = Table;
    int line = 0;               // where the value (for a table opened by a header: the header) starts
    QString key;                // the member's key, in a table
    QString text;               // String
    qint64 integer = 0;         // Integer
    double number = 0;          // Float
    bool boolean = false;       // Boolean
    std::vector<Value> items;   // Table: its members; Array: its elements
    bool fromHeader = false;    // a table written [name], an array built by [[name]]

    bool isTable() const { return kind == Table; }
    bool isArray() const { return kind == Array; }
    bool isArrayOfTables() const;
    // A member of a table by its exact key; null when there is none.
    const Value* get(QStringView key) const;
};

struct ParseError {
    int line = 0;
    QString what;
};

// The document's root table. Throws ParseError.
Value parse(QStringView text);

}  // namespace platform::toml
