#include "panels_table.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <random>
#include <sqlite3.h>

namespace panels_bench {

QString tablePath(int rows) {
    return QDir::temp().filePath(QStringLiteral("tavrion_bench_panels_%1.sqlite").arg(rows));
}

namespace {

int countRows(const QString& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return -1;
    }
    sqlite3_stmt* st = nullptr;
    int have = -1;
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM Contatti", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        have = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return have;
}

}  // namespace

void ensureTable(int rows) {
    const QString path = tablePath(rows);
    if (QFile::exists(path) && countRows(path) == rows) return;
    QFile::remove(path);
    std::fprintf(stderr, "generating %d rows into %s\n", rows, qPrintable(path));
    static const char* const nomi[] = {"Mario", "Anna", "Luca", "Giulia", "Marco", "Francesca", "Paolo", "Chiara",
                                       "Giovanni", "Sara", "Andrea", "Elena", "Stefano", "Laura", "Roberto", "Silvia"};
    static const char* const cognomi[] = {"Rossi", "Russo", "Ferrari", "Esposito", "Bianchi", "Romano", "Colombo",
                                          "Ricci", "Marino", "Greco", "Bruno", "Gallo", "Conti", "De Luca", "Mancini",
                                          "Costa", "Giordano", "Rizzo", "Lombardi", "Moretti"};
    static const char* const citta[] = {"Roma", "Milano", "Napoli", "Torino", "Palermo", "Genova", "Bologna", "Firenze",
                                        "Bari", "Catania", "Venezia", "Verona", "Reggio nell'Emilia", "San Giovanni in Persiceto"};
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF;"
                     "CREATE TABLE Contatti (ID INTEGER PRIMARY KEY, Nome TEXT, Cognome TEXT, Citta TEXT, "
                     "Saldo REAL, Nato TEXT, Note TEXT);"
                     "BEGIN;", nullptr, nullptr, nullptr);
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO Contatti (Nome, Cognome, Citta, Saldo, Nato, Note) VALUES (?, ?, ?, ?, ?, ?)", -1, &ins, nullptr);
    std::mt19937 rng(1972);
    const QDate epoch(1940, 1, 1);
    for (int i = 0; i < rows; ++i) {
        sqlite3_bind_text(ins, 1, nomi[rng() % 16], -1, SQLITE_STATIC);
        sqlite3_bind_text(ins, 2, cognomi[rng() % 20], -1, SQLITE_STATIC);
        sqlite3_bind_text(ins, 3, citta[rng() % 14], -1, SQLITE_STATIC);
        sqlite3_bind_double(ins, 4, double(int(rng() % 2000000) - 500000) / 100.0);
        const QByteArray nato = epoch.addDays(rng() % 25000).toString(Qt::ISODate).toUtf8();
        sqlite3_bind_text(ins, 5, nato.constData(), -1, SQLITE_TRANSIENT);
        // One record in ten has a note, now and then a long one; one in twenty has no city.
        if (rng() % 10 == 0) sqlite3_bind_text(ins, 6, rng() % 50 ? "Cliente dal 2010" : "Da richiamare dopo le ferie estive per il rinnovo del contratto", -1, SQLITE_STATIC);
        else sqlite3_bind_null(ins, 6);
        if (rng() % 20 == 0) sqlite3_bind_null(ins, 3);
        sqlite3_step(ins);
        sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);
    sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

}  // namespace panels_bench
