#pragma once
// Temporary SQLite files for the data tests, and a small bindable control.
#include "platform/host/control.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace datatest {

inline void execSql(const QString& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    const std::string msg = err ? err : "";
    sqlite3_free(err);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << msg;
}

// One value read by a connection of its own, as text ("NULL" for NULL).
inline QString queryText(const QString& path, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_stmt* st = nullptr;
    QString out = QStringLiteral("<error>");
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK) {
        out = QStringLiteral("<none>");
        if (sqlite3_step(st) == SQLITE_ROW)
            out = sqlite3_column_type(st, 0) == SQLITE_NULL
                      ? QStringLiteral("NULL")
                      : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

inline QByteArray fileHash(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Six contacts chosen for the filters: apostrophes, a NULL name, accented capitals, digits.
inline constexpr const char* kSchema = R"sql(
CREATE TABLE Citta (Nome TEXT PRIMARY KEY);
INSERT INTO Citta VALUES ('Roma'), ('Milano'), ('Torino');
CREATE TABLE Contatti (
  ID INTEGER PRIMARY KEY, Nome TEXT, Cognome TEXT NOT NULL,
  Citta TEXT REFERENCES Citta(Nome), Email TEXT UNIQUE, Codice TEXT, Attivo INTEGER);
INSERT INTO Contatti VALUES
  (1, 'Mario', 'Rossi', 'Roma', 'mario@ex.it', 'A1', 1),
  (2, 'Anna', 'Rossini', 'Milano', 'anna@ex.it', 'B22', 0),
  (3, 'Luca', 'D''Angelo', 'Roma', 'luca@ex.it', 'a9', 1),
  (4, NULL, 'Bianchi', 'Torino', NULL, 'C3x', 0),
  (5, 'Élise', 'Ñúñez', 'Milano', 'elise@ex.it', '7', 1),
  (6, 'Carla', 'Verdi', NULL, 'carla@ex.it', '*?#', 0);
CREATE TABLE Vuota (ID INTEGER PRIMARY KEY, Testo TEXT);
CREATE VIEW Romani AS SELECT Cognome, Nome, ID FROM Contatti WHERE Citta = 'Roma' ORDER BY Cognome;
)sql";

class DataFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("test.sqlite"));
        execSql(path, kSchema);
    }
    QTemporaryDir dir;
    QString path;
};

// A bindable control: shows what it is given, and "types" like a user.
class BoundBox : public platform::Control {
public:
    using Control::Control;
    bool isBindable() const override { return true; }
    QVariant boundValue() const override { return text; }
    void setBoundValue(const QVariant& v) override {
        text = v.isValid() ? v.toString() : QString();
        shownNull = !v.isValid();
        ++shows;
        setDataChanged(false);
    }
    void type(const QString& t) {
        text = t;
        markEdited();
    }
    QString text;
    bool shownNull = false;
    int shows = 0;
};

}  // namespace datatest
