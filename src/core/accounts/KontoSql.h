#pragma once

#include "accounts/Buchungsliste.h"
#include "db/Database.h"
#include "db/KeptSums.h"

namespace ww::detail {

// Shared by the reading and the writing statements on `konto`.

// The condition for the page's filters (empty without filter) and its bound
// values; the grid and the totals use the same one so both select the same
// bookings.
struct FilterSql {
    QString bedingung;
    Params params;
    // " WHERE <bedingung>", or nothing without filter.
    QString wo() const;
};

FilterSql kontoFilterSql(const KontoFilter& filter);
// Where the counts and sums for the filters are read: the kept sums
// (konto_summe, db/KeptSums.h) with the filters over them, when the book
// keeps them and they can answer the filter; else the rows with kontoFilterSql.
struct KontoAuswahl {
    Summenquelle quelle;
    FilterSql filter;
};
KontoAuswahl kontoAuswahl(Database& db, const KontoFilter& filter);

// The columns read into a Buchung, in the order buchungAusZeile expects.
inline const QString kBuchungSpalten =
    QStringLiteral("id, datum, buchungsart, kontoname, betrag, steuern, isin, wertpapier, notiz");
// Reads them by position from the statement's current row.
Buchung buchungAusZeile(const Statement& st);

} // namespace ww::detail
