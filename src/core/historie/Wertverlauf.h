#pragma once

#include <functional>

namespace ww {

class Database;

struct WertverlaufErgebnis {
    bool abgebrochen = false; // cancelled: nothing of the run was kept
    int tage = 0;             // days worked out
};

// Works out the `depotwert` rows of the past (nachgerechnet = 1): for every
// day from the first order or booking to yesterday on which the valuation
// wrote no row, one row per broker and one with broker '' for all together.
// The positions held that day come from the order book (buys, add-buys,
// sales, splits), each valued at its last kept price on or before that day,
// else at the price of its last order up to that day; cash and capital paid
// in come from the bookings and orders up to that day by the valuation's
// rules. Earlier rows of its own are replaced; rows of the valuation stay.
// One transaction, one sweep over the days in date order. `fortschritt`
// (may be empty) hears the days done and the days in all; returning false
// cancels, and then nothing is kept. A book without the table is left
// alone. Throws DbError.
WertverlaufErgebnis wertverlaufAufbauen(Database& db,
                                        const std::function<bool(int fertig, int gesamt)>& fortschritt);

} // namespace ww
