#pragma once

#include <QString>

namespace ww {

class Database;

// Creates, when missing, the indexes that keep the depot valuation fast
// (the dividend sum of every position) and the sorts and filters of the
// order book and the bookings page. Safe on every database of the
// schema and on every run; a file whose `konto` table lacks the indexed
// columns is left alone. Indexes change no stored value. Throws DbError.
void ensureIndexes(Database& db);

// Only the index on the depot's ISIN and broker that a buy's position lookup
// uses (part of ensureIndexes): for a book filled before it is first opened.
void ensurePositionIndex(Database& db);

// The SQL condition for a row whose `datum` lies between the "-01" and the
// "-31" text of the month its first seven characters name. The month indexes
// are partial on exactly this text; a query that repeats it word for word
// (the monthly sums) can use them.
QString monatsZeilen();

} // namespace ww
