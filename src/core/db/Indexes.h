#pragma once

#include "db/Komprimierung.h"

#include <QString>
#include <QStringList>

namespace ww {

// The condition of the deposits and withdrawals, as the index konto_zahlung
// and every query it serves write it.
inline const QString kZahlungenBedingung = QStringLiteral("buchungsart IN ('Einzahlung', 'Auszahlung')");

class Database;

// Creates, when missing, the indexes that keep the depot valuation fast
// (the dividend sum of every position) and the sorts and filters of the
// order book and the bookings page, and the kept counts and sums
// (db/KeptSums.h). Safe on every database of the schema and on every run; a
// file whose `konto` table lacks the indexed columns is left alone. Neither
// changes a value of the book's own tables. Indexes of earlier versions are
// dropped and the file compacted once (db/Komprimierung.h): the outcome of a
// compaction due at this call. Throws DbError.
Komprimierung ensureIndexes(Database& db);

// Only the index on the depot's ISIN and broker that a buy's position lookup
// uses (part of ensureIndexes): for a book filled before it is first opened.
void ensurePositionIndex(Database& db);

// Whether `table` has every one of the columns (lower case).
bool hasColumns(Database& db, const QString& table, const QStringList& columns);

// The SQL condition for a row whose `datum` lies between the "-01" and the
// "-31" text of the month its first seven characters name: the rows the
// monthly statistics count in that month (and the month of the kept sums).
QString monatsZeilen();

} // namespace ww
