#pragma once

#include <QString>
#include <QStringList>

namespace ww {

class Database;

// Counts and sums of the bookings and orders kept by triggers in tables of
// their own, so that the totals of the bookings page and the row counts of
// the grids cost the same on a book of three years and one of thirty.
//
// konto_summe: one row per account, year, month and kind of booking, with
//   `anzahl`, `betrag` and `steuern` (each with its `_k`, the summation's
//   running error).
//   `jahr` is the year of a date the page's year filter selects
//   ("datum BETWEEN 'yyyy-01-01' AND 'yyyy-12-31'"), NULL for any other date;
//   `monat` the "yyyy-mm" the monthly statistics count it in (monatsZeilen).
// orderbuch_summe: one row per broker and month with `anzahl`, `gv`, `gebuehr` and
//   `steuern` (each with its `_k`).
//
// A sum adds with a running error term (Neumaier's compensated summation),
// so it stays as exact as total() over the rows, however many bookings
// were added and taken away since.

// The tables of kept sums: derived from the rows like an index, they hold
// nothing of the book's own.
QStringList keptSumTables();
// The triggers that keep them: the program's own, not a user's.
QStringList keptSumTriggers();

// Creates the tables and their triggers when missing and fills them in one
// pass over the rows; a table whose triggers are gone (the source table was
// rebuilt) is filled anew. Throws DbError; nothing is kept then.
void ensureKeptSums(Database& db);

// The tables of kept sums that do not hold what the rows add up to (a count
// differs, or a sum by half a cent or more: another tool's INSERT OR REPLACE,
// writes while the triggers were gone, a hand-edited sum) or that the
// program's own triggers no longer keep. Reads the whole of `konto` and
// `orderbuch`; a table not yet made is not named, one that cannot be
// compared is. Throws DbError when the book's layout cannot be read.
QStringList keptSumsAbweichend(Database& db);

// Fills the named tables of kept sums anew from the rows, with their
// triggers. Throws DbError.
void keptSumsErneuern(Database& db, const QStringList& tabellen);

// Where a sum over `konto` or `orderbuch` is read: the kept sums when the book
// has them and their triggers keep them current (gefuehrt), else the rows.
// One query then serves both:
//     "SELECT total(" + q.summe("betrag") + ") FROM " + q.tabelle
struct Summenquelle {
    QString tabelle;
    bool gefuehrt = false;
    // The term total() adds for a summed column: with its running error.
    QString summe(const QString& spalte) const {
        return gefuehrt ? spalte + QStringLiteral(" + ") + spalte + QStringLiteral("_k") : spalte;
    }
    // The number of rows: the kept counts added, or the rows counted.
    QString anzahl() const {
        return gefuehrt ? QStringLiteral("IFNULL(sum(anzahl), 0)") : QStringLiteral("count(*)");
    }
    // The "yyyy-mm" a row is counted in by the monthly statistics: kept, or
    // from the date of a row that belongs to a month (monatsZeilen).
    QString monat() const {
        return gefuehrt ? QStringLiteral("monat") : QStringLiteral("substr(datum, 1, 7)");
    }
};
Summenquelle kontoQuelle(Database& db);
Summenquelle orderQuelle(Database& db);

} // namespace ww
