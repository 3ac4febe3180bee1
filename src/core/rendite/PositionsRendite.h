#pragma once

#include "rendite/Izf.h"

#include <QDate>
#include <QString>
#include <vector>

namespace ww {

class Database;

// The payments of the current position `depotId` (a depot row), read from
// the book without writing: its orders and dividend bookings matched by ISIN
// and broker/account as the valuation matches them, as
//   Kauf: −(preis + gebuehr); Verkauf: preis − gebuehr − steuern;
//   Dividende: +betrag (stored net, the taxes already withheld);
//   a split's fee (on its "Einbuchung"): −gebuehr;
//   and +marktwert on heute.
// Only the position's current life counts: the order book's quantities are
// followed (splits included: an "Ausbuchung" and an "Einbuchung" of the same
// time and broker carry the position over, also to a new ISIN), and a buy
// while the quantity stands at 0 starts the life afresh. Dividends count
// from that first buy on, under each ISIN for the time the position held it.
// A position without orders of its own (edited to another ISIN or broker,
// or brought in by CSV) counts its stored kaufpreis + gebuehren as paid on
// its datum, and the dividends from that day on.
// An unknown depotId gives no payments. Throws DbError.
std::vector<Zahlung> positionsZahlungen(Database& db, qint64 depotId, const QDate& heute, double marktwert);

struct PositionsRendite {
    qint64 depotId = 0;
    QString wertpapier, isin, typ, broker;
    QDate ersterKauf;       // the start of the current life
    int haltedauerTage = 0; // ersterKauf to heute
    double marktwert = 0;   // aktuellerkurs × stueck, as the valuation computes it
    Rendite izf;            // not computable while the position has no price (aktuellerkurs 0, no kurszeit)
    Rendite izfZeitraum;    // the return of the holding period at that rate
};

// The rate of every position, in the depot's order (UPPER(wertpapier), id):
// one ordered pass over the orders and one over the dividend bookings.
// Throws DbError.
std::vector<PositionsRendite> positionsRenditen(Database& db, const QDate& heute);

} // namespace ww
