#pragma once

#include "common/Eingabefehler.h"
#include "savings/SparFehler.h"

#include <QDate>
#include <QDateTime>

namespace ww {

class Database;

// What the execution dialog delivers, every number as its field displays it.
struct SparAusfuehrung {
    qint64 planId = 0;
    QDateTime datum;    // execution date D and time; the seconds are dropped
    double stueck = 0;  // S
    double kurs = 0;    // K, five decimals
    double preis = 0;   // P, as the amount field shows it
    double gebuehr = 0; // G
};

struct SparAusfuehrungErgebnis {
    SparFehler fehler = SparFehler::Keiner;
    // A refusal of the position booking (a value out of range); nothing written.
    Eingabefehler kaufFehler = Eingabefehler::Keiner;
    QDate naechste; // the plan's new next date
    qint64 positionId = 0;
    qint64 orderId = 0;
    bool neuePosition = false;
};

// The dialog's checks on "Speichern", in their order: the rate, then the quantity.
SparFehler sparAusfuehrungPruefen(double kurs, double stueck);
// P = S × K as the amount field shows it; the fees are not part of it.
double sparPreis(double stueck, double kurs, const QString& typ);

// Books one execution in one transaction: the plan's total grows by P, its
// last date becomes D, its first date D when it had none (1980-01-01 counts
// as none), its next date moves on from the month of D; one "Kauf" order row
// with the date in the long form; the position of the plan's ISIN and broker
// extended or created exactly as a buy does it. A plan that is not active,
// has vanished, or whose day or interval give no next date is refused, as
// are the dialog's checks; then nothing is written. Throws DbError on a
// database failure, with nothing written either.
// Recorded as one undoable change, "Sparplan ausführen".
SparAusfuehrungErgebnis sparplanAusfuehren(Database& db, const SparAusfuehrung& a);

} // namespace ww
