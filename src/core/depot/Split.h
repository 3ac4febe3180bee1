#pragma once

#include "common/Eingabefehler.h"
#include "depot/PositionsKopf.h"

#include <QDateTime>
#include <QString>

namespace ww {

class Database;

// What the split dialog delivers, every number as its field displays it.
// The head's date is that of both orders, its ISIN (I0) the position's when the dialog opened.
struct Split : PositionsKopf {
    double stueck = 0;      // S0
    double kaufkurs = 0;    // B0
    double kaufpreis = 0;   // P0
    double stueckNeu = 0;   // S1
    double kaufkursNeu = 0; // B1
    double preisNeu = 0;    // P1
    double gebuehr = 0;     // F, recorded in the "Einbuchung" only
    bool neueIsin = false;  // "Neue ISIN?"
    QString isinNeu;        // I1; may be empty
};

struct SplitErgebnis {
    Eingabefehler fehler = Eingabefehler::Keiner; // a refused split writes nothing
    // The position as found at booking time (fields' decimals), so a dialog
    // refused for a changed position can show what it holds now.
    double stueck = 0;
    double kaufkurs = 0;
    double kaufpreis = 0;
};

// The new figures the dialog shows on leaving "Stück neu".
struct SplitZahlen {
    double stueckNeu = 0;   // S1, a minus sign dropped
    double kaufkursNeu = 0; // B1 = B0 × S0 / S1, four decimals
    double preisNeu = 0;    // P1 = B1 × S1, two decimals
};
// S0 and B0 as their fields show them; S1 = 0 gives B1 = P1 = 0.
SplitZahlen splitRechnen(double stueckNeu, double stueck, double kaufkurs, const QString& typ);

// Check on "Speichern": a new quantity not above 0 (or out of range) is refused.
Eingabefehler splitPruefen(double stueckNeu, const QString& typ);
// Every value of the split finite and in range, and S1 > 0.
Eingabefehler splitWertePruefen(const Split& s);

// Books a split in one transaction: an "Ausbuchung" order of the old
// quantity, rate and price at the old ISIN, an "Einbuchung" order of the new
// ones (with the fee) at the new ISIN, if one was given, else the old; and
// the position takes the new ISIN, quantity, rate and price. Date, fees,
// tranches, stop loss, the price-query flag and the current price of the
// position stay; the price history keeps the day's price in the new ratio
// (splitKursMerken).
// The position is read inside the transaction. Refused, with nothing written:
// values out of range, S1 not above 0, a position that is gone, and one whose
// quantity, rate or price differs from what the dialog showed.
// Throws DbError only on a database failure.
// Recorded as one undoable change, "Split <Wertpapier> 1:10" (old to new
// quantity, a reverse split "10:1").
SplitErgebnis positionSplitten(Database& db, const Split& s);
QString splitVerhaeltnis(double stueck, double stueckNeu);

inline QString splitMeldungstitel() {
    return QStringLiteral("Aktien (Reverse) Split");
}

} // namespace ww
