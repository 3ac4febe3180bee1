#pragma once

#include "db/UnlesbareDaten.h"

#include <functional>
#include <QDate>
#include <QString>
#include <vector>

namespace ww {

class Database;

struct WertverlaufErgebnis {
    bool abgebrochen = false; // cancelled: nothing of the run was kept
    // The book has orders or bookings but none with a readable date: nothing
    // was worked out and nothing changed.
    bool nichtsLesbar = false;
    int tage = 0;    // days worked out
    QDate ersterTag; // the first readable day of an order or booking; invalid without one
    // The rows left out because their date is unreadable: orders, bookings,
    // kept prices and the valuation's own days.
    std::vector<UnlesbareZeilen> uebersprungen;
};

// Works out the `depotwert` rows of the past (nachgerechnet = 1): for every
// day from the first order or booking to yesterday on which the valuation
// wrote no row, one row per broker and one with broker '' for all together.
// The positions held that day come from the order book (buys, add-buys,
// sales, splits), each valued at its last kept price on or before that day
// (read in the ratio of the splits after that price up to the day: a price
// kept before a 1:5 split counts a fifth for each new piece), else at the
// price of its last order up to that day; cash and capital paid
// in come from the bookings and orders up to that day by the valuation's
// rules. A row whose date is unreadable (lesbarerTag) is left out, as by
// every figure, and listed. The days are worked out first, in one sweep in
// date order; then they replace the earlier rows of its own, in the same
// transaction; rows of the valuation stay. `fortschritt` (may be empty)
// hears the days done and the days in all; returning false cancels, and then
// nothing is changed. So is a book whose orders and bookings have no
// readable date at all (nichtsLesbar). A book without the table is left
// alone. Throws DbError.
WertverlaufErgebnis wertverlaufAufbauen(Database& db,
                                        const std::function<bool(int fertig, int gesamt)>& fortschritt);

// The sentence for a run of a book with orders or bookings that worked out
// no day: none of them has a readable date (nichtsLesbar, a failure), the
// first is not before today, or every day since has the valuation's row.
// Empty otherwise (days were worked out, the run was cancelled, the book has
// no orders and bookings).
QString wertverlaufMeldung(const WertverlaufErgebnis& e);

} // namespace ww
