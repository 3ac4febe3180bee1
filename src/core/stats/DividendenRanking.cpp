/*
 * Sums the dividend bookings of the account per ISIN and supplies the matching heading. A missing
 * year drops the date condition from the query and selects the other title.
 */
#include "stats/DividendenRanking.h"

#include "common/Money.h"
#include "db/Database.h"

namespace ww {

QVector<RankingZeile> dividendenRanking(Database& db, std::optional<int> jahr) {
    QString sql =
        QStringLiteral("SELECT wertpapier, isin, total(betrag) FROM konto WHERE buchungsart = 'Dividende'");
    Params params;
    if (jahr) {
        // Dates are compared as text, so the year needs four digits: 987 becomes "0987".
        const QString j = QStringLiteral("%1").arg(*jahr, 4, 10, QLatin1Char('0'));
        sql += QStringLiteral(" AND datum BETWEEN :First AND :Last");
        params = {{QStringLiteral(":First"), j + QStringLiteral("-01-01")},
                  {QStringLiteral(":Last"), j + QStringLiteral("-12-31")}};
    }
    sql += QStringLiteral(" GROUP BY isin ORDER BY total(betrag) DESC;");
    QVector<RankingZeile> zeilen;
    Statement st(db, sql);
    st.bindAll(params);
    // Rounding by money4 comes after the sort, which uses the unrounded totals.
    while (st.step())
        zeilen.append({st.text(0), st.text(1), money4(st.real(2))});
    return zeilen;
}

QString rankingTitel(std::optional<int> jahr) {
    return jahr ? QStringLiteral("Dividenden Ranking  %1").arg(*jahr)
                : QStringLiteral("Dividenden Ranking gesamt");
}

} // namespace ww
