/*
 * Finds splits by pairing order book rows and reads kept prices in the ratio of the pieces held
 * after them. One ordered query matches each removal with the booking-in of the same time, broker
 * and ISIN, and the resulting days and factors serve both the adjusted price series and the price
 * kept on a split's day. Nothing is cached: each call reads the order book anew, so
 * splitKursMerken sees just the splits already written when it runs.
 */
#include "historie/KursSplits.h"

#include "common/GespeichertesDatum.h"
#include "common/Money.h"
#include "db/Database.h"

#include <QHash>

namespace ww {

namespace {

// The splits of one ISIN, or of all when `isin` is null.
std::map<QString, std::vector<KursSplit>> splitsLesen(Database& db, const QString* isin) {
    QString sql = QStringLiteral("SELECT datum, %1, art, isin, broker, stueck FROM orderbuch "
                                 "WHERE (art = 'Ausbuchung' OR art = 'Einbuchung')")
                      .arg(datumSpalteSql(QStringLiteral("datum")));
    if (isin)
        sql += QStringLiteral(" AND isin = :ISIN");
    // A removal has to be read before its booking-in, so rows of equal datum follow their id; a
    // booking-in that came first would find nothing waiting and be skipped.
    Statement st(db, sql + QStringLiteral(" ORDER BY datum, id;"));
    if (isin)
        st.bind(QStringLiteral(":ISIN"), *isin);
    // The "Ausbuchung" waiting for its "Einbuchung": by time, broker and ISIN.
    QHash<QString, double> ausgebucht;
    std::map<QString, std::vector<KursSplit>> splits;
    while (st.step()) {
        const QDate tag = lesbarerTag(st.utf8(1));
        const QString wertpapier = st.text(3);
        if (!tag.isValid() || wertpapier.isEmpty())
            continue;
        const QString schluessel = st.text(0) + QChar(0x1f) + st.text(4) + QChar(0x1f) + wertpapier;
        const double stueck = st.real(5);
        if (st.text(2) == QLatin1String("Ausbuchung")) {
            ausgebucht.insert(schluessel, stueck);
            continue;
        }
        const auto it = ausgebucht.constFind(schluessel);
        if (it == ausgebucht.cend())
            continue; // pieces booked in from elsewhere
        const double alt = it.value();
        ausgebucht.erase(it);
        // The negated comparisons refuse NaN as well as 0 and negative quantities.
        if (!(alt > 0) || !(stueck > 0) || alt == stueck)
            continue;
        std::vector<KursSplit>& liste = splits[wertpapier];
        // Looking at the last entry is enough because the rows come in date order. With 10 pieces
        // out and 40 in the factor is 10 / 40 = 0.25, so a price of 200 is read as 50.
        if (liste.empty() || liste.back().tag != tag)
            liste.push_back({tag, alt / stueck});
    }
    return splits;
}

} // namespace

std::map<QString, std::vector<KursSplit>> kursSplits(Database& db) {
    return splitsLesen(db, nullptr);
}

// The window excludes kursTag and includes tag. With factors 0.5 on 1 March and 0.25 on 1 June, a
// price of 1 March read for 1 June is multiplied by 0.25 alone.
double splitFaktor(const std::vector<KursSplit>& splits, const QDate& kursTag, const QDate& tag) {
    double faktor = 1;
    for (const KursSplit& s : splits)
        if (s.tag > kursTag && s.tag <= tag)
            faktor *= s.faktor;
    return faktor;
}

double kursImSplitVerhaeltnis(double kurs, double faktor) {
    // Without a split in between the product is exactly 1, and the price comes back without the
    // rounding of money4.
    return faktor == 1 ? kurs : money4(kurs * faktor);
}

std::vector<KursPunkt> splitbereinigterKursVerlauf(Database& db, const QString& isin) {
    std::vector<KursPunkt> punkte = kursVerlauf(db, isin);
    const std::map<QString, std::vector<KursSplit>> splits = splitsLesen(db, &isin);
    const auto it = splits.find(isin);
    if (it == splits.end())
        return punkte;
    const QDate letzter = it->second.back().tag;
    for (KursPunkt& p : punkte)
        p.kurs = kursImSplitVerhaeltnis(p.kurs, splitFaktor(it->second, p.datum, letzter));
    return punkte;
}

void splitKursMerken(Database& db, const SplitKurs& s) {
    if (s.isin.isEmpty() || s.isinNeu.isEmpty() || !s.tag.isValid() || !(s.faktor > 0))
        return;
    for (const KursPunkt& p : kursVerlauf(db, s.isinNeu))
        if (p.datum == s.tag)
            return; // the day's price stays
    // An invalid datum means that no price was found. The loop may stop at the first later day
    // because kursVerlauf returns the points by date.
    KursPunkt quelle;
    for (const KursPunkt& p : kursVerlauf(db, s.isin)) {
        if (p.datum > s.tag)
            break;
        quelle = p;
    }
    if (!quelle.datum.isValid()) {
        const QDate zeit = lesbarerTag(s.kurszeit);
        if (zeit.isValid() && zeit <= s.tag)
            quelle = {zeit, s.aktuellerKurs};
    }
    if (!quelle.datum.isValid() || !(quelle.kurs > 0))
        return;
    double faktor = 1;
    // A price of the split's own day is already in the new ratio and keeps factor 1. An older
    // price of 100 with an earlier split of 0.5 since then and this one of 0.25 becomes 100 *
    // 0.125 = 12.5.
    if (quelle.datum < s.tag) {
        // The earlier splits of the old ISIN since that price; one booked on
        // this day already is this split, booked at another broker.
        const std::map<QString, std::vector<KursSplit>> frueher = splitsLesen(db, &s.isin);
        if (const auto it = frueher.find(s.isin); it != frueher.end())
            faktor = splitFaktor(it->second, quelle.datum, s.tag.addDays(-1));
        faktor *= s.faktor;
    }
    kursMerken(db, s.isinNeu, s.tag, kursImSplitVerhaeltnis(quelle.kurs, faktor));
}

} // namespace ww
