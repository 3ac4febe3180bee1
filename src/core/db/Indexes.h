#pragma once

#include "db/Komprimierung.h"

#include <QString>
#include <QStringList>

namespace ww {

// The condition of the deposits and withdrawals, as the index konto_zahlung
// and every query it serves write it.
inline const QString kZahlungenBedingung = QStringLiteral("buchungsart IN ('Einzahlung', 'Auszahlung')");

// The dates that are readable for sure: a text "yyyy-mm-dd" of a day that
// exists, 1980 to 2099, alone or with " hh:mm", " hh:mm:ss" or
// " hh:mm:ss.zzz". Every such date is readable (lesbarerTag); the rows that
// fail it, a few in any book, are held by the indexes konto_ohne_tag and
// orderbuch_ohne_tag, and whoever looks for the unreadable ones checks each
// of them again. No part of it is NULL for any stored value (a NULL would
// leave a row out of NOT (…)).
inline const QString kSicherLesbarerTag = QStringLiteral(
    "typeof(datum) = 'text' AND length(datum) IN (10, 16, 19, 23) AND substr(datum, 1, 10) GLOB "
    "'[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]' AND substr(datum, 1, 4) BETWEEN '1980' AND '2099' AND "
    "date(substr(datum, 1, 10), '+0 days') IS substr(datum, 1, 10) AND (length(datum) = 10 OR "
    "(substr(datum, 11, 6) GLOB ' [0-2][0-9]:[0-5][0-9]' AND substr(datum, 12, 2) < '24' AND "
    "(length(datum) = 16 OR (substr(datum, 17, 3) GLOB ':[0-5][0-9]' AND (length(datum) = 19 OR "
    "substr(datum, 20, 4) GLOB '.[0-9][0-9][0-9]')))))");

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
