/*
 * Keeps the table `performance` in step with the book and reads it back for the chart. The update
 * adds missing month rows, fetches the monthly sums, turns them into running totals and compares
 * these with the stored rows, so that only differing months are written. All of this runs in one
 * transaction. The chart reads the stored totals alone, so it shows the state of the last update.
 */
#include "stats/Performance.h"

#include "common/Formats.h"
#include "common/GespeichertesDatum.h"
#include "common/Money.h"
#include "db/Database.h"
#include "stats/Monatssummen.h"

#include <array>
#include <limits>
#include <QHash>
#include <vector>

namespace ww {

namespace {

// Start of the accumulation and element 0 of the monthly sums; the loop below derives each row's
// date from it.
const Monat kErsterMonat{2018, 1};
// The rows a new book is created with end here.
const int kLetztesAngelegtesJahr = 2030;

// Adds rows of zeros and leaves existing ones alone. Up to 2030 the loop does not run; with
// bisJahr 2032 it covers the 24 months of 2031 and 2032.
void fehlendeMonateAnlegen(Database& db, int bisJahr) {
    Statement anlegen(db, QStringLiteral("INSERT INTO performance (datum, einlage, div, gvg) "
                                         "SELECT :Datum, 0, 0, 0 WHERE NOT EXISTS "
                                         "(SELECT 1 FROM performance WHERE datum = :Datum);"));
    for (int jahr = kLetztesAngelegtesJahr + 1; jahr <= bisJahr; ++jahr) {
        for (int m = 1; m <= 12; ++m) {
            // SQLite accepts new bindings on a stepped statement only after a reset.
            anlegen.reset();
            anlegen.bind(QStringLiteral(":Datum"), Monat{jahr, m}.erster());
            anlegen.step();
        }
    }
}

} // namespace

void performanceAktualisieren(Database& db, const QDate& heute) {
    if (db.readOnly())
        return;
    // Months after the current one are not touched; before 2018 there is nothing to write.
    const Monat bis{heute.year(), heute.month()};
    if (bis.index() < kErsterMonat.index())
        return;

    Transaction tx(db);
    // Must come before the stored rows are read: a month without a row counts as unchanged below,
    // so a row added later would keep its zeros.
    fehlendeMonateAnlegen(db, heute.year());
    const std::vector<Monatssummen> summen = monatssummen(db, kErsterMonat, bis);

    // What the rows hold now: a month whose row already holds its values is
    // not written again, so an entry without a change in the book writes nothing.
    QHash<QString, QVector<std::array<double, 3>>> gespeichert;
    {
        Statement st(db, QStringLiteral("SELECT datum, einlage, div, gvg, typeof(einlage) = 'real' AND "
                                        "typeof(div) = 'real' AND typeof(gvg) = 'real' FROM performance "
                                        "WHERE datum BETWEEN :Von AND :Bis;"));
        st.bindAll({{QStringLiteral(":Von"), kErsterMonat.erster()}, {QStringLiteral(":Bis"), bis.erster()}});
        while (st.step()) {
            // A value of another kind is always rewritten.
            const double nan = std::numeric_limits<double>::quiet_NaN();
            // NaN compares unequal even to itself, so a row with one non-real column can never
            // pass as unchanged.
            const bool zahlen = st.integer(4) != 0;
            gespeichert[st.text(0)].append(
                {zahlen ? st.real(1) : nan, zahlen ? st.real(2) : nan, zahlen ? st.real(3) : nan});
        }
    }
    const auto unveraendert = [&gespeichert](const QString& datum, const std::array<double, 3>& werte) {
        const auto it = gespeichert.constFind(datum);
        // Without a row the update would change nothing either.
        if (it == gespeichert.cend())
            return true;
        // Several rows may share a date and the update reaches them all, so a single deviating one
        // is enough to write.
        for (const std::array<double, 3>& zeile : *it)
            if (zeile != werte)
                return false;
        return true;
    };

    Statement schreiben(db,
                        QStringLiteral("UPDATE performance SET einlage = :Einlage, div = :Div, gvg = :Gvg "
                                       "WHERE datum = :Datum;"));
    Monatssummen bisher; // December 2017: nothing yet
    for (size_t i = 0; i < summen.size(); ++i) {
        const Monatssummen& s = summen[i];
        // Monthly capital of 1000, 0 and -200 is stored as 1000, 1000 and 800. The account fees
        // are not accumulated because the result used here does not read them.
        bisher.kapital += s.kapital;
        bisher.div += s.div;
        bisher.ausgleich += s.ausgleich;
        bisher.zinsen += s.zinsen;
        bisher.gv += s.gv;
        bisher.gebuehrOrder += s.gebuehrOrder;
        // Same order as the columns read above. The comparison is exact, so the totals are rounded
        // first to remove the drift of adding doubles.
        const std::array<double, 3> werte = {money4(bisher.kapital), money4(bisher.div),
                                             ergebnisOrdergebuehren(bisher)};
        // Element 13 has the index 24216 + 13 = 24229, which gives "2019-02-01".
        const QString datum = Monat::ausIndex(kErsterMonat.index() + int(i)).erster();
        if (unveraendert(datum, werte))
            continue;
        schreiben.reset();
        schreiben.bindAll({{QStringLiteral(":Einlage"), werte[0]},
                           {QStringLiteral(":Div"), werte[1]},
                           {QStringLiteral(":Gvg"), werte[2]},
                           {QStringLiteral(":Datum"), datum}});
        schreiben.step();
    }
    tx.commit();
}

QVector<ChartPunkt> chartPunkte(Database& db, const QDate& heute) {
    QVector<ChartPunkt> punkte;
    // A NULL in gvg is dropped as well, since its comparison with 0 is not true.
    Statement st(db, QStringLiteral("SELECT %1, div, gvg FROM performance "
                                    "WHERE datum <= :Heute AND gvg <> 0 ORDER BY datum;")
                         .arg(datumSpalteSql(QStringLiteral("datum"))));
    st.bind(QStringLiteral(":Heute"), storedDate(heute));
    while (st.step()) {
        // A row whose date cannot be read as a day gets no point.
        const QDate datum = lesbarerTag(st.utf8(0));
        if (datum.isValid())
            punkte.append({datum, st.real(1), st.real(2)});
    }
    return punkte;
}

} // namespace ww
