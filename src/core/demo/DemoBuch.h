#pragma once

#include "common/Isin.h"

#include <QString>

namespace ww {

class Database;

// A realistic book for trying the program and for measurements: brokers,
// securities of every type, buys and add-buys, partial and full sales,
// dividends, deposits, fees and interest, savings plans, prices and a
// watchlist, spread over the years up to today; with a price history (a
// price a week per security) and the book's value worked out for every past
// day.
struct DemoParameter {
    int positionen = 20; // open positions at the end
    int jahre = 3;       // years of history before today
    quint32 seed = 1;    // the same seed gives the same book
};

struct DemoUmfang {
    int wertpapiere = 0;
    int positionen = 0;
    int orders = 0;
    int buchungen = 0;
    int sparplaene = 0;
};

// Fills a database that has the schema and no book yet, in one transaction
// through the same bookings a user makes. Throws DbError on a database failure
// (nothing is written then).
DemoUmfang demoBuchAnlegen(Database& db, const DemoParameter& p);

} // namespace ww
