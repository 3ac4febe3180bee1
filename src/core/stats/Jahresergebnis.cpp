/*
 * Computes the yearly result with fees, taxes, capital and return, and the month-by-month table of
 * the same year. Sums come from the order book and the account, are rounded by money4 and then
 * combined. The year and each month pass through ergebnisNettogebuehren, so both views follow one
 * rule for the net result.
 */
#include "stats/Jahresergebnis.h"

#include "common/Jahre.h"

#include "common/Money.h"
#include "db/Database.h"
#include "db/KeptSums.h"
#include "stats/Monatssummen.h"

namespace ww {

namespace {

// Four digits with leading zeros keep text comparison of dates in line with their order in time.
QString jahrText(int jahr) {
    return QStringLiteral("%1").arg(jahr, 4, 10, QLatin1Char('0'));
}

} // namespace

Jahreszahlen jahresergebnis(Database& db, int jahr) {
    const QString first = jahrText(jahr) + QStringLiteral("-01-01");
    const QString last = jahrText(jahr) + QStringLiteral("-12-31");
    Jahreszahlen z;

    // The capital counts from the start of the book, not from the year's
    // start: the deposits and withdrawals of every year from 2018 to this
    // one, each year taken as the year's own figures take it. The kept sums
    // hold them by year; without them the rows are read.
    const Summenquelle quelle = kontoQuelle(db);
    // The row variant mirrors the year filter used below. A date stored as "2019-12-31 10:00"
    // sorts after "2019-12-31" and is left out in both.
    const QString jedesJahr =
        quelle.gefuehrt
            ? QStringLiteral("jahr BETWEEN '2018' AND :Jahr")
            : QStringLiteral("typeof(datum) = 'text' AND datum BETWEEN substr(datum, 1, 4) || '-01-01' "
                             "AND substr(datum, 1, 4) || '-12-31' AND substr(datum, 1, 4) BETWEEN "
                             "'2018' AND :Jahr");
    // Deposits and withdrawals are added with their stored signs. For a year before 2018 the range
    // is empty and the capital is 0.
    z.kapital = money4(db.value(QStringLiteral("SELECT total(%1) FROM %2 WHERE buchungsart IN ('Einzahlung', "
                                               "'Auszahlung') AND %3;")
                                    .arg(quelle.summe(QStringLiteral("betrag")), quelle.tabelle, jedesJahr),
                                {{QStringLiteral(":Jahr"), jahrText(jahr)}})
                           .toDouble());

    const Params jahrParams = {{QStringLiteral(":First"), first}, {QStringLiteral(":Last"), last}};
    // total() gives 0 instead of NULL when no row matches, so a year without orders needs no
    // special case.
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

    // The account's fees are subtracted with their stored sign: 10 from orders and -5 from the
    // account give 15. Taxes of 30 and 12 with a tax compensation of 5 give 37.
    z.gebuehren = money4(gebuehrOrder - gebuehrKonto);
    z.steuern = money4(steuernOrder + steuernKonto - z.ausgleich);
    // The yearly sums are packed like those of a month. The tax total is not handed over.
    Monatssummen summen;
    summen.div = z.dividenden;
    summen.ausgleich = z.ausgleich;
    summen.zinsen = z.zinsen;
    summen.gebuehrKonto = gebuehrKonto;
    summen.gv = z.gewinnVerlust;
    summen.gebuehrOrder = gebuehrOrder;
    z.gesamt = ergebnisNettogebuehren(summen);
    // Guards the division; without capital, rendite keeps its initial value. It is a fraction: 500
    // on 10000 gives 0.05.
    if (z.kapital != 0)
        z.rendite = z.gesamt / z.kapital;
    return z;
}

QVector<Monatszeile> monatstabelle(Database& db, int jahr) {
    QVector<Monatszeile> zeilen;
    int monat = 0;
    // The month number is counted, not read from the sums, so it relies on monatssummen returning
    // the months in order and without gaps.
    for (const Monatssummen& s : monatssummen(db, {jahr, 1}, {jahr, 12}))
        zeilen.append({++monat, s.gv, s.div, ergebnisNettogebuehren(s)});
    return zeilen;
}

QStringList jahreAuswahl(const QDate& heute) {
    return jahresliste(heute);
}

} // namespace ww
