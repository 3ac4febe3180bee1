#pragma once

#include "common/Eingabefehler.h"

#include <QString>

namespace ww {

class Database;

// What the edit dialog delivers, every number as its field displays it.
struct PositionAenderung {
    qint64 positionId = 0;
    // The position's ISIN and broker when the dialog opened: ids of deleted
    // rows can be given out again, so the id alone does not name it.
    QString isinAlt;
    QString brokerAlt;
    QString broker;
    QString wertpapier;
    QString isin;
    QString typ;
    double stueck = 0;
    double kaufkurs = 0;
    double kaufpreis = 0;
};

// Check on "Speichern": no broker or no security, then a quantity not above 0.
// After the quantity refusal the dialog sets Stück to 0.
Eingabefehler positionPruefen(const QString& broker, const QString& wertpapier, double stueck,
                              const QString& typ);
// The dialog's checks and every value finite and in range.
Eingabefehler positionWertePruefen(const PositionAenderung& p);

// Corrects security, ISIN, type, broker, quantity, purchase rate and price of
// one position; writes no order. Date, fees, tranches, stop loss, the
// price-query flag and the valuation columns stay. Refused, with nothing
// written: what positionWertePruefen refuses, and a position that is gone.
// Throws DbError only on a database failure.
// Recorded as one undoable change, "Position bearbeiten".
Eingabefehler positionBearbeiten(Database& db, const PositionAenderung& p);

// Leaving Kurs drops a minus sign (kursNachEingabe); leaving Kurs or Stück
// sets Preis := Stück × Kurs as displayed (kaufPreis).

inline QString positionMeldungstitel() {
    return QStringLiteral("Position bearbeiten");
}

} // namespace ww
