#pragma once
// The generated tables the benchmarks run over: SQLite files in the temporary directory, made
// once and kept for later runs, and the Italian-looking names their rows are made of.
#include <QByteArray>
#include <QString>

#include <functional>
#include <random>
#include <sqlite3.h>
#include <string>

namespace bench {

// "tavrion_bench_<name>_<rows>.sqlite" in the temporary directory.
QString generatedPath(const QString& name, int rows);

struct GeneratedFile {
    QString path;
    const char* schema;   // the CREATE statements
    // A file already there is used again when this query's one number is `count`.
    const char* countSql;
    int count;
    // Inserts the rows: inside one transaction, without a journal.
    std::function<void(sqlite3*)> fill;
};

// Makes the file unless a kept one holds what it should.
void ensure(const GeneratedFile& file);

// A prepared statement run once a row: bound, stepped and reset.
class Insert {
public:
    Insert(sqlite3* db, const std::string& sql);
    ~Insert();
    Insert(const Insert&) = delete;
    Insert& operator=(const Insert&) = delete;
    void text(int column, const QByteArray& utf8);   // copied
    void literal(int column, const char* text);       // a string that outlives the statement
    void real(int column, double value);
    void null(int column);
    void row();

private:
    sqlite3_stmt* st_ = nullptr;
};

// A name of `count` syllables drawn from the first `alphabet` (at most 20) of a fixed list, the
// first letter a capital ("Romasi"). Accented, about one syllable in three carries an accent,
// as Italian names do ("Niccolò", "Èrcole", "Lucà").
struct Syllables {
    int alphabet = 20;
    bool accented = false;
};
QString syllables(std::mt19937& rng, int count, Syllables kind = {});

// A person's name, surname and city, drawn in that order (2, 3 and 2 syllables).
struct Person {
    QString nome, cognome, citta;
};
Person person(std::mt19937& rng, Syllables kind = {});

}  // namespace bench
