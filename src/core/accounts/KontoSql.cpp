#include "accounts/KontoSql.h"

#include "db/KeptSums.h"

namespace ww::detail {

namespace {

// The filters over `konto` itself or over its kept sums, whose `jahr` holds
// the year the date condition selects a row by.
FilterSql filterSql(const KontoFilter& filter, bool summen) {
    FilterSql f;
    QStringList teile;
    if (!filter.konto.isEmpty()) {
        teile << QStringLiteral("(kontoname = :VKselect)");
        f.params.emplace_back(QStringLiteral(":VKselect"), filter.konto);
    }
    if (!filter.jahr.isEmpty() && summen) {
        teile << QStringLiteral("(jahr = :Jahr)");
        f.params.emplace_back(QStringLiteral(":Jahr"), filter.jahr);
    } else if (!filter.jahr.isEmpty()) {
        // The stored date texts compare as dates.
        teile << QStringLiteral("(datum BETWEEN :first AND :last)");
        f.params.emplace_back(QStringLiteral(":first"), filter.jahr + QStringLiteral("-01-01"));
        f.params.emplace_back(QStringLiteral(":last"), filter.jahr + QStringLiteral("-12-31"));
    }
    f.bedingung = teile.join(QStringLiteral(" AND "));
    return f;
}

} // namespace

FilterSql kontoFilterSql(const KontoFilter& filter) {
    return filterSql(filter, false);
}

QString FilterSql::wo() const {
    return bedingung.isEmpty() ? QString() : QStringLiteral(" WHERE ") + bedingung;
}

KontoAuswahl kontoAuswahl(Database& db, const KontoFilter& filter) {
    // The kept year is that of a date the page's year filter selects; for a
    // filter of another form the rows answer.
    if (filter.jahr.isEmpty() || filter.jahr.size() == 4)
        if (Summenquelle q = kontoQuelle(db); q.gefuehrt)
            return {q, filterSql(filter, true)};
    return {{QStringLiteral("konto"), false}, filterSql(filter, false)};
}

Buchung buchungAusZeile(const Statement& st) {
    Buchung b;
    b.id = st.integer(0);
    b.datum = st.text(1);
    b.buchungsart = st.text(2);
    b.kontoname = st.text(3);
    b.betrag = st.real(4);
    b.steuern = st.real(5);
    b.isin = st.text(6);
    b.wertpapier = st.text(7);
    b.notiz = st.text(8);
    return b;
}

} // namespace ww::detail
