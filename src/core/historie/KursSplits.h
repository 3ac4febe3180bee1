#pragma once

#include "historie/Kurshistorie.h"

#include <map>
#include <QDate>
#include <QString>
#include <vector>

namespace ww {

class Database;

// A split of a security as the order book holds it: an "Ausbuchung" and an
// "Einbuchung" of the same ISIN, broker and time (a split that moves the
// position to a new ISIN starts a price series of its own and is none). From
// its day on one old piece is S1 / S0 new ones, so a price kept before that
// day is read times faktor = S0 / S1 for the pieces after it. A price kept
// on the split's day is one of the new pieces: the exchange quotes them from
// that day on, and the split keeps its own point there (splitKursMerken).
struct KursSplit {
    QDate tag;
    double faktor = 1;
};

// The splits of every ISIN, each in day order: one per ISIN and day (the
// same split booked at two brokers counts once, the first booked), none of
// an unreadable date or a quantity not above 0, none that keeps the number
// of pieces. Reads only; throws DbError.
std::map<QString, std::vector<KursSplit>> kursSplits(Database& db);

// The factor by which a price kept on `kursTag` is read for the pieces held
// on `tag`: the product of the factors of the splits after kursTag up to and
// including tag (1 when there is none).
double splitFaktor(const std::vector<KursSplit>& splits, const QDate& kursTag, const QDate& tag);

// A kept price read in the ratio of later pieces: times the factor, to four
// decimals as a price is kept; the price itself where the factor is 1.
double kursImSplitVerhaeltnis(double kurs, double faktor);

// The kept prices of one security (kursVerlauf), each read in the ratio of
// the pieces after its last split, so that a chart of them shows no jump
// at a split. Reads only; throws DbError.
std::vector<KursPunkt> splitbereinigterKursVerlauf(Database& db, const QString& isin);

// What a split needs to keep the price of its day: the position's ISIN and
// the one it holds after the split, the day, the split's factor S0 / S1,
// and the position's current price with its stored time (kurszeit).
struct SplitKurs {
    QString isin, isinNeu;
    QDate tag;
    double faktor = 1;
    double aktuellerKurs = 0;
    QString kurszeit;
};

// Keeps a price of the split's day in the new ratio as the day's point of
// isinNeu, as a fetched price would be kept: the last kept price of isin on
// or before the day (else the current price, when its time is on or before
// the day), read in the ratio of the earlier splits and, when it is from a
// day before, times the split's factor. A day that already holds a price of
// isinNeu keeps it; without a price above 0 nothing is kept. Runs in the
// caller's transaction before the split's orders are written; a book
// without the history keeps nothing. Throws DbError.
void splitKursMerken(Database& db, const SplitKurs& s);

} // namespace ww
