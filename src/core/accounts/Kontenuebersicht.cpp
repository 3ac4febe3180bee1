/*
 * Adds up the account totals in SQL and combines them into a balance. The source and filter for
 * the bookings are chosen once and shared by the booking sums, so these cover the same selection.
 * Open positions and orders come from queries of their own, restricted by broker only. A chosen
 * year ends the work before those queries, which leaves the two optional totals empty.
 */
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
double kontoSumme(Database& db, const detail::KontoAuswahl& a, const QString& bedingung = {}) {
    QStringList teile;
    if (!bedingung.isEmpty())
        teile << bedingung;
    if (!a.filter.bedingung.isEmpty())
        teile << a.filter.bedingung;
    // SQLite's total() gives 0.0 instead of NULL when no row matches, so an empty selection needs
    // no special case.
    QString sql = QStringLiteral("SELECT total(%1) FROM %2")
                      .arg(a.quelle.summe(QStringLiteral("betrag")), a.quelle.tabelle);
    if (!teile.isEmpty())
        sql += QStringLiteral(" WHERE ") + teile.join(QStringLiteral(" AND "));
    sql += QLatin1Char(';');
    return money4(db.value(sql, a.filter.params).toDouble());
}

} // namespace

Kontenuebersicht kontenuebersicht(Database& db, const KontoFilter& filter) {
    const detail::KontoAuswahl auswahl = detail::kontoAuswahl(db, filter);
    Kontenuebersicht k;
    // The outer parentheses matter once the filter is appended with AND: AND binds tighter than
    // OR, so without them the account filter would restrict the withdrawals only.
    k.einAuszahlungen = kontoSumme(
        db, auswahl, QStringLiteral("((buchungsart = 'Einzahlung') OR (buchungsart = 'Auszahlung'))"));
    k.dividenden = kontoSumme(db, auswahl, QStringLiteral("(buchungsart = 'Dividende')"));
    k.zinsen = kontoSumme(db, auswahl, QStringLiteral("(buchungsart = 'Zinsen')"));
    if (!filter.jahr.isEmpty())
        return k;

    // No extra condition: bookings of every type count towards the balance, also those without a
    // line of their own.
    const double alle = kontoSumme(db, auswahl);
    const Summenquelle order = orderQuelle(db);
    const QString orderSql =
        QStringLiteral("SELECT total(%1), total(%2) FROM %3")
            .arg(order.summe(QStringLiteral("gv")), order.summe(QStringLiteral("gebuehr")), order.tabelle);
    // The same condition and bound value serve both the depot and the order query, so both sources
    // need a column named broker.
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
    // With bookings of 1000, purchase prices of 600, a result of 50 and fees of 10, the balance
    // below is 1000 - 600 + 50 - 10 = 440.
    k.investiertesKapital = money4(kapital);
    // Rounded again: the sum of four-decimal values must stay one.
    k.kontenstand = money4(alle - money4(kapital) + money4(gv) - money4(gebuehren));
    return k;
}

} // namespace ww
