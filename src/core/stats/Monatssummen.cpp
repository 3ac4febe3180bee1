/*
 * Reads the bookings and the orders once each, grouped by month, and spreads the groups over a
 * vector with one element per month. Both passes share the bounds and the lookup from a row's
 * month key to its element; months without rows keep their zeros. The two result functions combine
 * such sums, of one month or accumulated over several, into one rounded figure.
 */
#include "stats/Monatssummen.h"

#include "common/Money.h"
#include "db/Database.h"
#include "db/Indexes.h"
#include "db/KeptSums.h"

#include <QHash>

namespace ww {

namespace {

// The months from :Von to :Bis.
QString imMonat(const Summenquelle& q) {
    // Month keys such as "2018-01" sort as text in calendar order, and BETWEEN includes both ends.
    const QString bereich = q.monat() + QStringLiteral(" BETWEEN :Von AND :Bis");
    return q.gefuehrt ? bereich : bereich + QStringLiteral(" AND ") + monatsZeilen();
}

// One sum for both variants, so they differ in the fees alone.
double ergebnis(const Monatssummen& s, double gebuehren) {
    return money4(s.gv + s.div + s.ausgleich - gebuehren + s.zinsen);
}

} // namespace

double ergebnisOrdergebuehren(const Monatssummen& s) {
    return ergebnis(s, s.gebuehrOrder);
}

double ergebnisNettogebuehren(const Monatssummen& s) {
    // Account fees are negative, so subtracting them raises the deduction: order fees of 10 and
    // bookings of -4 take off 14.
    return ergebnis(s, s.gebuehrOrder - s.gebuehrKonto);
}

std::vector<Monatssummen> monatssummen(Database& db, const Monat& von, const Monat& bis) {
    // January to March 2018 have the indexes 24216 to 24218 and give three elements; a bis before
    // von gives none.
    std::vector<Monatssummen> summen(size_t(qMax(0, bis.index() - von.index() + 1)));
    if (summen.empty())
        return summen;
    const Params params = {{QStringLiteral(":Von"), von.schluessel()},
                           {QStringLiteral(":Bis"), bis.schluessel()}};
    const auto monatDerZeile = [&](Statement& st) -> Monatssummen* {
        const Monat m = monatAusSchluessel(st.text(0));
        // Keeps the index below inside summen: a key that names no month or lies outside the range
        // yields null, and the row is skipped.
        if (m.monat == 0 || m.index() < von.index() || m.index() > bis.index())
            return nullptr;
        return &summen[size_t(m.index() - von.index())];
    };

    {
        const Summenquelle konto = kontoQuelle(db);
        Statement st(db, QStringLiteral("SELECT %1, buchungsart, total(%2) FROM %3 WHERE %4 "
                                        "GROUP BY %1, buchungsart;")
                             .arg(konto.monat(), konto.summe(QStringLiteral("betrag")), konto.tabelle,
                                  imMonat(konto)));
        st.bindAll(params);
        // Other kinds are skipped here. Deposits and withdrawals are one sum, read as one currency value.
        QHash<int, double> kapital;
        while (st.step()) {
            Monatssummen* s = monatDerZeile(st);
            if (!s)
                continue;
            const QString art = st.text(1);
            const double summe = st.real(2);
            // Grouping by kind delivers these two as separate rows, so they are added unrounded
            // and rounded once after the loop.
            if (art == QLatin1String("Einzahlung") || art == QLatin1String("Auszahlung"))
                kapital[int(s - summen.data())] += summe;
            else if (art == QLatin1String("Dividende"))
                s->div = money4(summe);
            else if (art == QLatin1String("Steuerausgleich"))
                s->ausgleich = money4(summe);
            else if (art == QLatin1String("Zinsen"))
                s->zinsen = money4(summe);
            else if (art == QStringLiteral("Gebühren"))
                s->gebuehrKonto = money4(summe);
        }
        for (auto it = kapital.cbegin(); it != kapital.cend(); ++it)
            summen[size_t(it.key())].kapital = money4(it.value());
    }
    {
        const Summenquelle order = orderQuelle(db);
        // total() yields 0.0 for a group holding only NULLs, where sum() would yield NULL.
        Statement st(db, QStringLiteral("SELECT %1, total(%2), total(%3) FROM %4 WHERE %5 GROUP BY %1;")
                             .arg(order.monat(), order.summe(QStringLiteral("gv")),
                                  order.summe(QStringLiteral("gebuehr")), order.tabelle, imMonat(order)));
        st.bindAll(params);
        while (st.step()) {
            if (Monatssummen* s = monatDerZeile(st)) {
                s->gv = money4(st.real(1));
                s->gebuehrOrder = money4(st.real(2));
            }
        }
    }
    return summen;
}

} // namespace ww
