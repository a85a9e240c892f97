#include "panels_table.h"

#include "common/generated_file.h"

#include <QDate>
#include <random>

namespace panels_bench {

// Named anew whenever what the rows hold changes, so that a kept file of the old kind is not used.
QString tablePath(int rows) { return bench::generatedPath(QStringLiteral("panels_accented"), rows); }

void ensureTable(int rows) {
    static const char* const nomi[] = {"Mario", "Anna", "Luca", "Giulia", "Marco", "Francesca", "Paolo", "Chiara",
                                       "Giovanni", "Sara", "Andrea", "Elena", "Stefano", "Laura", "Roberto", "Silvia"};
    static const char* const cognomi[] = {"Rossi", "Russo", "Ferrari", "Esposito", "Bianchi", "Romano", "Colombo",
                                          "Ricci", "Marino", "Greco", "Bruno", "Gallo", "Conti", "De Luca", "Mancini",
                                          "Costa", "Giordano", "Rizzo", "Lombardi", "Moretti"};
    // A third of the surnames accented, as Italian ones often are: one of them holds "ss" too,
    // so that the search for "ss" still finds one record in ten.
    static const char* const accentati[] = {"Cantù", "Bernabò", "Mosè", "Giosuè", "Niccolò",
                                            "Tomà", "Orrù", "Pirrò", "Bassù", "Nicolò"};
    static const char* const citta[] = {"Roma", "Milano", "Napoli", "Torino", "Palermo", "Genova", "Bologna", "Firenze",
                                        "Bari", "Catania", "Venezia", "Verona", "Reggio nell'Emilia", "San Giovanni in Persiceto"};
    bench::ensure({
        .path = tablePath(rows),
        .schema = "CREATE TABLE Contatti (ID INTEGER PRIMARY KEY, Nome TEXT, Cognome TEXT, Citta TEXT, "
                  "Saldo REAL, Nato TEXT, Note TEXT);",
        .countSql = "SELECT count(*) FROM Contatti",
        .count = rows,
        .fill =
            [rows](sqlite3* db) {
                bench::Insert ins(db, "INSERT INTO Contatti (Nome, Cognome, Citta, Saldo, Nato, Note) VALUES (?, ?, ?, ?, ?, ?)");
                std::mt19937 rng(1972);
                const QDate epoch(1940, 1, 1);
                for (int i = 0; i < rows; ++i) {
                    ins.literal(1, nomi[rng() % 16]);
                    ins.literal(2, rng() % 3 == 0 ? accentati[rng() % 10] : cognomi[rng() % 20]);
                    ins.literal(3, citta[rng() % 14]);
                    ins.real(4, double(int(rng() % 2000000) - 500000) / 100.0);
                    ins.text(5, epoch.addDays(rng() % 25000).toString(Qt::ISODate).toUtf8());
                    // One record in ten has a note, now and then a long one; one in twenty has no city.
                    if (rng() % 10 == 0) ins.literal(6, rng() % 50 ? "Cliente dal 2010" : "Da richiamare dopo le ferie estive per il rinnovo del contratto");
                    else ins.null(6);
                    if (rng() % 20 == 0) ins.null(3);
                    ins.row();
                }
            },
    });
}

}  // namespace panels_bench
