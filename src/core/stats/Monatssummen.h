#pragma once

#include "stats/Monate.h"

#include <vector>

namespace ww {

class Database;

// The sums of one month (or of a year), each a four-decimal currency value.
// A month holds the dates from "yyyy-mm-01" up to the text "yyyy-mm-31".
struct Monatssummen {
    double kapital = 0;      // "Einzahlung" and "Auszahlung"
    double div = 0;          // "Dividende"
    double ausgleich = 0;    // "Steuerausgleich"
    double zinsen = 0;       // "Zinsen"
    double gebuehrKonto = 0; // "Gebühren" bookings (negative)
    double gv = 0;           // realised result of the orders
    double gebuehrOrder = 0; // order fees
};

// The result of a period: realised profit and loss plus dividends, tax
// refunds and interest, less the fees; taxes stay out. Rounded to 1/10000.
// The two statistics count the fees differently:
// the performance history subtracts only the order fees,
double ergebnisOrdergebuehren(const Monatssummen& s);
// the yearly result and its month table the order fees less the fee
// bookings of the accounts (which are negative, so they add).
double ergebnisNettogebuehren(const Monatssummen& s);

// Every month from von to bis (element 0 is von), read with one grouped pass
// over the bookings and one over the orders instead of a range sum per month
// and kind.
std::vector<Monatssummen> monatssummen(Database& db, const Monat& von, const Monat& bis);

} // namespace ww
