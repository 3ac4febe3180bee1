#include "stats/Jahresergebnis.h"

#include "common/Jahre.h"

#include "common/Money.h"
#include "db/Database.h"
#include "stats/Monatssummen.h"

namespace ww {

namespace {

QString jahrText(int jahr) {
    return QStringLiteral("%1").arg(jahr, 4, 10, QLatin1Char('0'));
}

} // namespace

Jahreszahlen jahresergebnis(Database& db, int jahr) {
    const QString first = jahrText(jahr) + QStringLiteral("-01-01");
    const QString last = jahrText(jahr) + QStringLiteral("-12-31");
    Jahreszahlen z;

    // The capital counts from the start of the book, not from the year's start.
    z.kapital = money4(
        db.value(QStringLiteral("SELECT total(betrag) FROM konto WHERE buchungsart IN "
                                "('Einzahlung', 'Auszahlung') AND datum BETWEEN :First AND :Last;"),
                 {{QStringLiteral(":First"), QStringLiteral("2018-01-01")}, {QStringLiteral(":Last"), last}})
            .toDouble());

    const Params jahrParams = {{QStringLiteral(":First"), first}, {QStringLiteral(":Last"), last}};
    const Row order =
        db.rows(QStringLiteral("SELECT total(gebuehr), total(steuern), total(gv) FROM orderbuch "
                               "WHERE datum BETWEEN :First AND :Last;"),
                jahrParams)
            .value(0);
    const double gebuehrOrder = money4(order.value(0).toDouble());
    const double steuernOrder = money4(order.value(1).toDouble());
    z.gewinnVerlust = money4(order.value(2).toDouble());

    // One pass over the year's bookings for all per-kind sums.
    const Row konto =
        db.rows(QStringLiteral(
                    "SELECT total(CASE WHEN buchungsart = 'Gebühren' THEN betrag END), total(steuern), "
                    "total(CASE WHEN buchungsart = 'Steuerausgleich' THEN betrag END), "
                    "total(CASE WHEN buchungsart = 'Zinsen' THEN betrag END), "
                    "total(CASE WHEN buchungsart = 'Dividende' THEN betrag END) "
                    "FROM konto WHERE datum BETWEEN :First AND :Last;"),
                jahrParams)
            .value(0);
    const double gebuehrKonto = money4(konto.value(0).toDouble());
    const double steuernKonto = money4(konto.value(1).toDouble());
    z.ausgleich = money4(konto.value(2).toDouble());
    z.zinsen = money4(konto.value(3).toDouble());
    z.dividenden = money4(konto.value(4).toDouble());

    z.gebuehren = money4(gebuehrOrder - gebuehrKonto);
    z.steuern = money4(steuernOrder + steuernKonto - z.ausgleich);
    Monatssummen summen;
    summen.div = z.dividenden;
    summen.ausgleich = z.ausgleich;
    summen.zinsen = z.zinsen;
    summen.gebuehrKonto = gebuehrKonto;
    summen.gv = z.gewinnVerlust;
    summen.gebuehrOrder = gebuehrOrder;
    z.gesamt = ergebnisNettogebuehren(summen);
    if (z.kapital != 0)
        z.rendite = z.gesamt / z.kapital;
    return z;
}

QVector<Monatszeile> monatstabelle(Database& db, int jahr) {
    QVector<Monatszeile> zeilen;
    int monat = 0;
    for (const Monatssummen& s : monatssummen(db, {jahr, 1}, {jahr, 12}))
        zeilen.append({++monat, s.gv, s.div, ergebnisNettogebuehren(s)});
    return zeilen;
}

QStringList jahreAuswahl(const QDate& heute) {
    return jahresliste(heute);
}

} // namespace ww
