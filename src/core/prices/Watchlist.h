#pragma once

#include <QString>
#include <QVector>

namespace ww {

class Database;

// A security of the watchlist with its target price and last fetched price.
struct WatchlistEintrag {
    qint64 id = 0;
    QString name;
    QString typ;
    QString isin;
    double zielkurs = 0;
    double kurs = 0;
    QString kurszeit; // as stored; empty when never fetched
};

// "SELECT * FROM wertpapiere WHERE watchlist = 1 ORDER BY UPPER(name);"
QVector<WatchlistEintrag> watchlistLesen(Database& db);

// A negative target is stored as its absolute value; 0 means none.
// Recorded as one undoable change, "Zielkurs <Wertpapier>".
void zielkursSetzen(Database& db, qint64 id, double zielkurs);

enum class Zielkurs { Keiner, Erreicht, NichtErreicht };
// Compared as the grid shows both, to four decimals: a price at or below the
// target reaches it, a price of 0 (never fetched) included.
Zielkurs zielkursStand(double zielkurs, double kurs);

} // namespace ww
