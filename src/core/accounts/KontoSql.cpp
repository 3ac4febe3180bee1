#include "accounts/KontoSql.h"

namespace ww::detail {

namespace {

QString text(const QVariant& v) {
    return v.isNull() ? QString() : v.toString();
}

} // namespace

FilterSql kontoFilterSql(const KontoFilter& filter) {
    FilterSql f;
    QStringList teile;
    if (!filter.konto.isEmpty()) {
        teile << QStringLiteral("(kontoname = :VKselect)");
        f.params.emplace_back(QStringLiteral(":VKselect"), filter.konto);
    }
    if (!filter.jahr.isEmpty()) {
        // The stored date texts compare as dates.
        teile << QStringLiteral("(datum BETWEEN :first AND :last)");
        f.params.emplace_back(QStringLiteral(":first"), filter.jahr + QStringLiteral("-01-01"));
        f.params.emplace_back(QStringLiteral(":last"), filter.jahr + QStringLiteral("-12-31"));
    }
    f.bedingung = teile.join(QStringLiteral(" AND "));
    return f;
}

Buchung buchungAusZeile(const Row& r) {
    Buchung b;
    b.id = r[0].toLongLong();
    b.datum = text(r[1]);
    b.buchungsart = text(r[2]);
    b.kontoname = text(r[3]);
    b.betrag = r[4].toDouble();
    b.steuern = r[5].toDouble();
    b.isin = text(r[6]);
    b.wertpapier = text(r[7]);
    b.notiz = text(r[8]);
    return b;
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
