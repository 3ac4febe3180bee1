#include "stats/Monatssummen.h"

#include "common/Money.h"
#include "db/Database.h"
#include "db/Indexes.h"
#include "db/KeptSums.h"

#include <QHash>

namespace ww {

namespace {

// The months from :Von to :Bis, from the kept sums (db/KeptSums.h), whose
// month key is the one below; without them, from the rows.
QString imMonat() {
    return QStringLiteral("substr(datum, 1, 7) BETWEEN :Von AND :Bis AND ") + monatsZeilen();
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
    return ergebnis(s, s.gebuehrOrder - s.gebuehrKonto);
}

std::vector<Monatssummen> monatssummen(Database& db, const Monat& von, const Monat& bis) {
    std::vector<Monatssummen> summen(size_t(qMax(0, bis.index() - von.index() + 1)));
    if (summen.empty())
        return summen;
    const Params params = {{":Von", von.schluessel()}, {":Bis", bis.schluessel()}};
    const auto monatDerZeile = [&](Statement& st) -> Monatssummen* {
        const Monat m = monatAusSchluessel(st.text(0));
        if (m.monat == 0 || m.index() < von.index() || m.index() > bis.index())
            return nullptr;
        return &summen[size_t(m.index() - von.index())];
    };

    {
        Statement st(db, kontoSummenGefuehrt(db)
                             ? QStringLiteral("SELECT monat, buchungsart, total(betrag + betrag_k) FROM "
                                              "konto_summe WHERE monat BETWEEN :Von AND :Bis "
                                              "GROUP BY monat, buchungsart;")
                             : QStringLiteral("SELECT substr(datum, 1, 7), buchungsart, total(betrag) FROM "
                                              "konto WHERE %1 GROUP BY substr(datum, 1, 7), buchungsart;")
                                   .arg(imMonat()));
        st.bindAll(params);
        // Other kinds are skipped here. Deposits and withdrawals are one sum, read as one currency value.
        QHash<int, double> kapital;
        while (st.step()) {
            Monatssummen* s = monatDerZeile(st);
            if (!s)
                continue;
            const QString art = st.text(1);
            const double summe = st.real(2);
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
        Statement st(db,
                     orderSummenGefuehrt(db)
                         ? QStringLiteral("SELECT monat, total(gv + gv_k), total(gebuehr + gebuehr_k) FROM "
                                          "orderbuch_summe WHERE monat BETWEEN :Von AND :Bis GROUP BY monat;")
                         : QStringLiteral("SELECT substr(datum, 1, 7), total(gv), total(gebuehr) FROM "
                                          "orderbuch WHERE %1 GROUP BY substr(datum, 1, 7);")
                               .arg(imMonat()));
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
