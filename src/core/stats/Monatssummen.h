#pragma once

#include "stats/Monate.h"

#include <vector>

namespace ww {

class Database;

// The sums of one month, each a four-decimal currency value. A month holds
// the dates from "yyyy-mm-01" up to the text "yyyy-mm-31".
struct Monatssummen {
    double kapital = 0;      // "Einzahlung" and "Auszahlung"
    double div = 0;          // "Dividende"
    double ausgleich = 0;    // "Steuerausgleich"
    double zinsen = 0;       // "Zinsen"
    double gebuehrKonto = 0; // "Gebühren" bookings (negative)
    double gv = 0;           // realised result of the orders
    double gebuehrOrder = 0; // order fees
};

// Every month from von to bis (element 0 is von), read with one grouped pass
// over the bookings and one over the orders instead of a range sum per month
// and kind.
std::vector<Monatssummen> monatssummen(Database& db, const Monat& von, const Monat& bis);

} // namespace ww
