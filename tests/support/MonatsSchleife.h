#pragma once

// The plain way of building the monthly history, one month after the other
// with five range sums per month, kept as the reference the grouped build
// must match (tests) and be measured against (benchmark).

#include "common/Formats.h"
#include "common/Money.h"
#include "db/Database.h"

#include <QDate>
#include <QVector>

namespace ww::test {

struct HistorieZeile {
    QString datum;
    double einlage = 0, div = 0, gvg = 0;
};

// The accumulated values of every month from January 2018 up to the current
// month (at most December of bisJahr), as the history should hold them.
// With schreiben, each month is also written to `performance`.
inline QVector<HistorieZeile> historieMonatsweise(Database& db, const QDate& heute, int bisJahr = 2030,
                                                  bool schreiben = false) {
    const QString t = storedDate(heute);
    const auto summe = [&db](const char* sql, const QString& f, const QString& l) {
        return money4(db.value(QString::fromUtf8(sql), {{":First", f}, {":Last", l}}).toDouble());
    };
    double k = 0, d = 0, a = 0, z = 0, g = 0, fo = 0;
    QVector<HistorieZeile> zeilen;
    for (int y = 2018; y <= bisJahr; ++y) {
        for (int m = 1; m <= 12; ++m) {
            const QString mm = QStringLiteral("%1-%2").arg(y).arg(m, 2, 10, QLatin1Char('0'));
            const QString f = mm + QStringLiteral("-01");
            const QString l = mm + QStringLiteral("-31");
            if (t < f)
                return zeilen;
            k +=
                summe("SELECT total(betrag) FROM konto WHERE (buchungsart = 'Einzahlung' AND datum BETWEEN "
                      ":First AND :Last) OR (buchungsart = 'Auszahlung' AND datum BETWEEN :First AND :Last);",
                      f, l);
            d += summe("SELECT total(betrag) FROM konto WHERE buchungsart = 'Dividende' AND datum BETWEEN "
                       ":First AND :Last;",
                       f, l);
            a += summe("SELECT total(betrag) FROM konto WHERE buchungsart = 'Steuerausgleich' AND datum "
                       "BETWEEN :First AND :Last;",
                       f, l);
            z += summe("SELECT total(betrag) FROM konto WHERE buchungsart = 'Zinsen' AND datum BETWEEN "
                       ":First AND :Last;",
                       f, l);
            const Row o =
                db.rows(QStringLiteral("SELECT total(gv), total(gebuehr) FROM orderbuch WHERE datum "
                                       "BETWEEN :First AND :Last;"),
                        {{":First", f}, {":Last", l}})
                    .value(0);
            g += money4(o.value(0).toDouble());
            fo += money4(o.value(1).toDouble());
            const HistorieZeile zeile{f, money4(k), money4(d), money4(g + d + a - fo + z)};
            zeilen.append(zeile);
            if (schreiben)
                db.exec(
                    QStringLiteral("UPDATE performance SET einlage = :Einlage, div = :Div, gvg = :Gvg "
                                   "WHERE datum = :Datum;"),
                    {{":Einlage", zeile.einlage}, {":Div", zeile.div}, {":Gvg", zeile.gvg}, {":Datum", f}});
        }
    }
    return zeilen;
}

} // namespace ww::test
