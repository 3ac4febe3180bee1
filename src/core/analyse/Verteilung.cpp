/*
 * Groups the depot's positive market values into slices and totals them. SQLite does the grouping
 * and sorting; the code only cuts the list of securities after the requested number and collects
 * the remainder.
 */
#include "analyse/Verteilung.h"

#include "db/Database.h"

#include <algorithm>

namespace ww {

namespace {

// The column name is pasted into the SQL text, since SQL cannot bind identifiers, so pass only
// fixed column names. Equal values are ordered by name, which keeps the order stable between
// calls.
std::vector<Anteil> gruppiert(Database& db, const QString& spalte) {
    std::vector<Anteil> result;
    Statement st(db, QStringLiteral("SELECT %1, total(marktwert) AS wert FROM depot WHERE marktwert > 0 "
                                    "GROUP BY %1 ORDER BY wert DESC, %1;")
                         .arg(spalte));
    while (st.step())
        result.push_back({st.text(0), st.real(1)});
    return result;
}

} // namespace

Verteilung depotVerteilung(Database& db, int groessteAnzahl) {
    Verteilung v;
    v.nachTyp = gruppiert(db, QStringLiteral("typ"));
    v.nachBroker = gruppiert(db, QStringLiteral("broker"));
    // One slice per security: the same ISIN at two brokers is one holding.
    Statement st(db, QStringLiteral("SELECT min(wertpapier), total(marktwert) AS wert FROM depot WHERE "
                                    "marktwert > 0 GROUP BY CASE WHEN isin <> '' THEN isin ELSE wertpapier "
                                    "END ORDER BY wert DESC, min(wertpapier);"));
    // With a limit of 10 and 12 securities, the first ten get entries of their own and the values
    // of the last two are added up here.
    double sonstige = 0;
    while (st.step()) {
        if (int(v.groesstePositionen.size()) < groessteAnzahl)
            v.groesstePositionen.push_back({st.text(0), st.real(1)});
        else
            sonstige += st.real(1);
    }
    if (sonstige > 0)
        v.groesstePositionen.push_back({QStringLiteral("Sonstige"), sonstige});
    // One list is enough for the sum: both groupings and the positions split the same rows.
    for (const Anteil& a : v.nachTyp)
        v.summe += a.wert;
    return v;
}

} // namespace ww
