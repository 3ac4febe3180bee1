#include "accounts/Kontenuebersicht.h"

#include "accounts/KontoSql.h"
#include "common/Money.h"
#include "db/Database.h"
#include "db/KeptSums.h"

namespace ww {

namespace {

// total() of the bookings that meet the filters and the extra condition:
// from the kept sums when the book has them, which cost the same however
// many bookings there are.
double kontoSumme(Database& db, const detail::FilterSql& f, const std::optional<detail::FilterSql>& kept,
                  const QString& bedingung = {}) {
    const detail::FilterSql& filter = kept ? *kept : f;
    QStringList teile;
    if (!bedingung.isEmpty())
        teile << bedingung;
    if (!filter.bedingung.isEmpty())
        teile << filter.bedingung;
    QString sql = kept ? QStringLiteral("SELECT total(betrag + betrag_k) FROM konto_summe")
                       : QStringLiteral("SELECT total(betrag) FROM konto");
    if (!teile.isEmpty())
        sql += QStringLiteral(" WHERE ") + teile.join(QStringLiteral(" AND "));
    sql += QLatin1Char(';');
    return money4(db.value(sql, filter.params).toDouble());
}

} // namespace

Kontenuebersicht kontenuebersicht(Database& db, const KontoFilter& filter) {
    const detail::FilterSql f = detail::kontoFilterSql(filter);
    const std::optional<detail::FilterSql> kept = detail::kontoSummenFilterSql(db, filter);
    Kontenuebersicht k;
    k.einAuszahlungen = kontoSumme(
        db, f, kept, QStringLiteral("((buchungsart = 'Einzahlung') OR (buchungsart = 'Auszahlung'))"));
    k.dividenden = kontoSumme(db, f, kept, QStringLiteral("(buchungsart = 'Dividende')"));
    k.zinsen = kontoSumme(db, f, kept, QStringLiteral("(buchungsart = 'Zinsen')"));
    if (!filter.jahr.isEmpty())
        return k;

    const double alle = kontoSumme(db, f, kept);
    const QString orderSql = orderSummenGefuehrt(db)
                                 ? QStringLiteral("SELECT total(gv + gv_k), total(gebuehr + gebuehr_k) "
                                                  "FROM orderbuch_summe")
                                 : QStringLiteral("SELECT total(gv), total(gebuehr) FROM orderbuch");
    Params p;
    QString wo;
    if (!filter.konto.isEmpty()) {
        p.emplace_back(QStringLiteral(":VKselect"), filter.konto);
        wo = QStringLiteral(" WHERE broker = :VKselect");
    }
    const double kapital =
        db.value(QStringLiteral("SELECT total(kaufpreis) FROM depot") + wo + QLatin1Char(';'), p).toDouble();
    const auto r = db.rows(orderSql + wo + QLatin1Char(';'), p).value(0);
    const double gv = r.value(0).toDouble();
    const double gebuehren = r.value(1).toDouble();
    k.investiertesKapital = money4(kapital);
    // Rounded again: the sum of four-decimal values must stay one.
    k.kontenstand = money4(alle - money4(kapital) + money4(gv) - money4(gebuehren));
    return k;
}

} // namespace ww
