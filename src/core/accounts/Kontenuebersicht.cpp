#include "accounts/Kontenuebersicht.h"

#include "accounts/KontoSql.h"
#include "common/Money.h"
#include "db/Database.h"

namespace ww {

namespace {

// total() of the bookings that meet the filters and the extra condition.
double kontoSumme(Database& db, const detail::FilterSql& f, const QString& bedingung = {}) {
    QStringList teile;
    if (!bedingung.isEmpty())
        teile << bedingung;
    if (!f.bedingung.isEmpty())
        teile << f.bedingung;
    QString sql = QStringLiteral("SELECT total(betrag) FROM konto");
    if (!teile.isEmpty())
        sql += QStringLiteral(" WHERE ") + teile.join(QStringLiteral(" AND "));
    sql += QLatin1Char(';');
    return money4(db.value(sql, f.params).toDouble());
}

} // namespace

Kontenuebersicht kontenuebersicht(Database& db, const KontoFilter& filter) {
    const detail::FilterSql f = detail::kontoFilterSql(filter);
    Kontenuebersicht k;
    k.einAuszahlungen =
        kontoSumme(db, f, QStringLiteral("((buchungsart = 'Einzahlung') OR (buchungsart = 'Auszahlung'))"));
    k.dividenden = kontoSumme(db, f, QStringLiteral("(buchungsart = 'Dividende')"));
    k.zinsen = kontoSumme(db, f, QStringLiteral("(buchungsart = 'Zinsen')"));
    if (!filter.jahr.isEmpty())
        return k;

    const double alle = kontoSumme(db, f);
    double kapital = 0.0;
    double gv = 0.0;
    double gebuehren = 0.0;
    if (filter.konto.isEmpty()) {
        kapital = db.value(QStringLiteral("SELECT total(kaufpreis) FROM depot;")).toDouble();
        const auto r = db.rows(QStringLiteral("SELECT total(gv), total(gebuehr) FROM orderbuch;")).value(0);
        gv = r.value(0).toDouble();
        gebuehren = r.value(1).toDouble();
    } else {
        const Params p{{QStringLiteral(":VKselect"), filter.konto}};
        kapital = db.value(QStringLiteral("SELECT total(kaufpreis) FROM depot WHERE broker = :VKselect;"), p)
                      .toDouble();
        const auto r =
            db.rows(
                  QStringLiteral("SELECT total(gv), total(gebuehr) FROM orderbuch WHERE broker = :VKselect;"),
                  p)
                .value(0);
        gv = r.value(0).toDouble();
        gebuehren = r.value(1).toDouble();
    }
    k.investiertesKapital = money4(kapital);
    // Rounded again: the sum of four-decimal values must stay one.
    k.kontenstand = money4(alle - money4(kapital) + money4(gv) - money4(gebuehren));
    return k;
}

} // namespace ww
