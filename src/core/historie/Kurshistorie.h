#pragma once

#include <QDate>
#include <QString>
#include <vector>

namespace ww {

class Database;

struct KursPunkt {
    QDate datum;
    double kurs = 0;
};

// Keeps a stored price in `kurshistorie`: the last price of the day wins
// (INSERT OR REPLACE on isin and day). Runs in the caller's transaction. No
// ISIN or a price ≤ 0 (or not a number) stores nothing, nor does a book
// without the table. Throws DbError.
void kursMerken(Database& db, const QString& isin, const QDate& tag, double kurs);

// The kept prices of one security in date order; empty for a book without
// the table.
std::vector<KursPunkt> kursVerlauf(Database& db, const QString& isin);

} // namespace ww
