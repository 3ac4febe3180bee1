#pragma once

#include "common/Eingabefehler.h"
#include "common/Sortierrichtung.h"

#include <optional>
#include <QString>
#include <QVector>

namespace ww {

class Database;

// One row of `depot`, every column.
struct DepotPosition {
    qint64 id = 0;
    QString isin;
    QString wertpapier;
    double gewichtung = 0;
    QString typ;
    double stueck = 0;
    double kaufkurs = 0;
    double kaufpreis = 0;
    double aktuellerkurs = 0;
    bool kursabfrage = true;
    double marktwert = 0;
    double vortagp = 0;
    double gv = 0;
    double gvp = 0;
    QString kurszeit; // as stored; empty when none
    QString broker;
    QString datum; // as stored, e.g. "2018-01-01"
    double gebuehren = 0;
    double dividenden = 0;
    double gschwelle = 0;
    qint64 tranchen = 1;
    double sl = 0;
};

// The columns of the depot page that sort in the database.
enum class DepotSortSpalte {
    Gewichtung, // "Depot %"
    Marktwert,  // "Marktwert"
    VortagP,    // "Vortag %"
    GV,         // "Gewinn/Verlust"
    GVP,        // "GV %"
};

// All positions, "SELECT * FROM depot ORDER BY UPPER(wertpapier);".
QVector<DepotPosition> depotPositionen(Database& db);

// All positions, "SELECT * FROM depot ORDER BY <column> ASC|DESC;".
QVector<DepotPosition> depotPositionenSortiert(Database& db, DepotSortSpalte spalte,
                                               Sortierrichtung richtung);

// What a booking changes of a position, read inside its transaction.
struct Bestand {
    double stueck = 0;
    double kaufkurs = 0;
};
// The position with this id, if it still is this security at this broker:
// ids of deleted rows can be given out again.
std::optional<Bestand> bestandLesen(Database& db, qint64 id, const QString& isin, const QString& broker);

// Column "Abfrage": "UPDATE depot SET kursabfrage = 1|0 WHERE id = :ID;".
// The three writes of the depot page as undoable changes: "Kursabfrage
// <Wertpapier>", "Stop-Loss <Wertpapier>", "Kurs <Wertpapier>".
void setKursabfrage(Database& db, qint64 id, bool abfrage);

// Stop-loss dialog: a negative level is stored positive; 0 = none. A level
// that is not finite or beyond a rate's range is refused and nothing stored.
Eingabefehler setStopLoss(Database& db, qint64 id, double sl);

// Manual-price dialog: a negative price is stored positive; also
// writes marktwert, gv, gvp (each and the price rounded to four decimals)
// from the position's stueck and kaufpreis, and kurszeit := Clock::now() in
// the long date-time form. `kursabfrage` is not touched. Refused like the
// stop-loss level when out of range.
Eingabefehler setAktuellerKurs(Database& db, qint64 id, double kurs);

} // namespace ww
