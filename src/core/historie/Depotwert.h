#pragma once

#include <QDate>
#include <QString>
#include <vector>

namespace ww {

class Database;

// One day of the book's value: the positions' market value, the settlement
// accounts' cash and the capital paid in so far.
struct DepotwertPunkt {
    QDate datum;
    double marktwert = 0;
    double cash = 0;
    double einlage = 0;
    bool nachgerechnet = false; // worked out by wertverlaufAufbauen, not stored by the valuation
};

// The rows of one broker (broker '' for all brokers together) from the day
// `ab` on (an invalid date: all), in date order; empty for a book without
// the table. A row whose date is unreadable (lesbarerTag) is left out.
std::vector<DepotwertPunkt> depotwertVerlauf(Database& db, const QString& broker, const QDate& ab);

// The three figures of one row of `depotwert`.
struct DepotwertWerte {
    double marktwert = 0;
    double cash = 0;
    double einlage = 0;
    bool operator==(const DepotwertWerte&) const = default;
};

// Stores the valuation's figures as the rows of `heute` (nachgerechnet = 0):
// one per broker named in the depot, the bookings or the orders, and one
// with broker '' holding the panel's figures `gesamt` (marktwert M, cash
// "Kontenstand (Cash)", einlage "Kapitaleinlage"). Rows that already hold these values
// are not rewritten; a broker gone since the last run loses its row of the
// day. Runs in the caller's transaction, after the market values were
// written; a book without the table stores nothing. Throws DbError.
void depotwertMerken(Database& db, const QDate& heute, const DepotwertWerte& gesamt);

} // namespace ww
