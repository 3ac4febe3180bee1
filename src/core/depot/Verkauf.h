#pragma once

#include "common/Eingabefehler.h"
#include "depot/PositionsKopf.h"

#include <optional>
#include <QDateTime>
#include <QString>

namespace ww {

class Database;

// What the sale dialog delivers, every number as its field displays it.
struct Verkauf : PositionsKopf {
    double stueck = 0;     // S, sold
    double kurs = 0;       // K, sale rate
    double preis = 0;      // P
    double gebuehr = 0;    // G, enters no figure
    double steuern = 0;    // T
    double gv = 0;         // V, after taxes
    double gvp = 0;        // W; an empty per-cent field counts as 0
    double verfuegbar = 0; // A, the position's quantity
    double kaufkurs = 0;   // B, the position's average purchase rate
};

struct VerkaufErgebnis {
    Eingabefehler fehler = Eingabefehler::Keiner; // a refused sale writes nothing
    bool vollverkauf = false;                     // the position was deleted
    qint64 orderId = 0;
    // The position as found at booking time (fields' decimals), so a dialog
    // refused for a changed position can show what it holds now.
    double verfuegbar = 0;
    double kaufkurs = 0;
};

// Books a sale in one transaction: deletes the position when all of it is sold,
// else reduces its quantity and purchase price (rate, fees, tranches and date
// stay); then appends the "Verkauf" order with all its values.
// The position is read inside the transaction. Refused, with nothing written
// (result.fehler): values not finite or out of range, a quantity not above 0,
// more than the position holds now, a position that is gone, and a position
// whose quantity or rate differs from what the dialog showed (verfuegbar,
// kaufkurs). Throws DbError only on a database failure.
// Recorded as one undoable change, "Verkauf <Wertpapier>".
VerkaufErgebnis DepotVerkaufBuchen(Database& db, const Verkauf& v);

// The figures the sale dialog shows while the user types.
struct VerkaufZahlen {
    double preis = 0;          // P = K × S
    double gv = 0;             // V = K × S − B × S − T
    std::optional<double> gvp; // W = V / (B × S) × 100; empty when B × S is 0
};
// Inputs are taken as their fields display them; the results are rounded as shown.
VerkaufZahlen verkaufRechnen(double stueck, double kurs, double kaufkurs, double steuern, const QString& typ);

// Quantity check on leaving Stück or after "Alle": S > A is refused.
Eingabefehler verkaufStueckPruefen(double stueck, double verfuegbar, const QString& typ);
// Check on "Speichern": S ≤ 0 (or out of range) is refused. The dialog sets Stück to 0 after either.
Eingabefehler verkaufPruefen(double stueck, const QString& typ);
// Every value of the sale finite and in range, and S > 0.
Eingabefehler verkaufWertePruefen(const Verkauf& v);
inline QString verkaufMeldungstitel() {
    return QStringLiteral("Wertpapier Verkauf");
}

} // namespace ww
