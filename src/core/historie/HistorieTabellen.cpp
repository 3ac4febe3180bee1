/*
 * Creates the two history tables where they are missing and tells whether a book has both.
 */
#include "historie/HistorieTabellen.h"

#include "db/Database.h"
#include "db/Schema.h"

namespace ww {

void historieAnlegen(Database& db) {
    // The upserts name exactly the columns of these UNIQUE constraints, (broker, datum) here and
    // (isin, datum) below, as their conflict target; SQLite refuses such an upsert without a
    // matching constraint.
    db.exec(
        QStringLiteral("CREATE TABLE IF NOT EXISTS depotwert (id INTEGER PRIMARY KEY, datum DATE NOT NULL, "
                       "broker TEXT NOT NULL DEFAULT '', marktwert REAL NOT NULL DEFAULT (0), "
                       "cash REAL NOT NULL DEFAULT (0), einlage REAL NOT NULL DEFAULT (0), "
                       "nachgerechnet INTEGER NOT NULL DEFAULT (0), "
                       "UNIQUE (broker, datum));"));
    db.exec(
        QStringLiteral("CREATE TABLE IF NOT EXISTS kurshistorie (id INTEGER PRIMARY KEY, isin TEXT NOT NULL, "
                       "datum DATE NOT NULL, kurs REAL NOT NULL, UNIQUE (isin, datum));"));
}

bool historieVorhanden(Database& db) {
    return tabelleVorhanden(db, QStringLiteral("depotwert")) &&
           tabelleVorhanden(db, QStringLiteral("kurshistorie"));
}

} // namespace ww
