/*
 * Keeps one row per broker and day of what the depot is worth, and reads those rows back as a
 * curve. depotwertMerken lets jeBroker sum the bookings, positions and orders, adds the caller's
 * total under the empty broker name and brings the day's stored rows into line with the result.
 * jeBroker sums the stored marktwert column, so the positions must be valued first or the day
 * keeps old market values. depotwertVerlauf only reads; it and depotwertMerken return early when
 * the table is missing.
 */
#include "historie/Depotwert.h"

#include "common/Formats.h"
#include "common/GespeichertesDatum.h"
#include "common/Money.h"
#include "db/Database.h"
#include "db/KeptSums.h"
#include "db/Schema.h"
#include "historie/Kurshistorie.h"

#include <map>

namespace ww {

namespace {

// The figures per broker from three grouped queries, by the valuation's own
// rules: cash C := K − P + V − A and einlage E, each sum read as a
// four-decimal value, with the broker's account standing for its bookings.
std::map<QString, DepotwertWerte> jeBroker(Database& db) {
    // One map per figure, keyed by broker; operator[] starts a new key at 0, so the sums can
    // simply be added.
    std::map<QString, double> K, E, P, M, V, A;
    {
        // From the kept sums per account and kind, a handful of rows however
        // many bookings. A missing account name counts as ''.
        const Summenquelle konto = kontoQuelle(db);
        const QString betrag = konto.summe(QStringLiteral("betrag"));
        // total() skips the NULL that CASE yields for other kinds of booking and gives 0 instead
        // of NULL when nothing matches. A broker with only dividends thus gets an einlage of 0.
        Statement st(db,
                     QStringLiteral("SELECT IFNULL(kontoname, ''), total(%1), total(CASE WHEN buchungsart IN "
                                    "('Einzahlung', 'Auszahlung') THEN %1 END) FROM %2 GROUP BY 1;")
                         .arg(betrag, konto.tabelle));
        while (st.step()) {
            K[st.text(0)] += money4(st.real(1));
            E[st.text(0)] += money4(st.real(2));
        }
    }
    {
        Statement st(
            db, QStringLiteral(
                    "SELECT IFNULL(broker, ''), total(kaufpreis), total(marktwert) FROM depot GROUP BY 1;"));
        while (st.step()) {
            P[st.text(0)] += money4(st.real(1));
            M[st.text(0)] += money4(st.real(2));
        }
    }
    {
        const Summenquelle order = orderQuelle(db);
        Statement st(db, QStringLiteral("SELECT IFNULL(broker, ''), total(%1), total(%2) FROM %3 GROUP BY 1;")
                             .arg(order.summe(QStringLiteral("gv")), order.summe(QStringLiteral("gebuehr")),
                                  order.tabelle));
        while (st.step()) {
            V[st.text(0)] += money4(st.real(1));
            A[st.text(0)] += money4(st.real(2));
        }
    }
    std::map<QString, DepotwertWerte> result;
    // Three maps are enough to find each broker: E is filled with the same keys as K, M with those
    // of P, and A with those of V.
    for (const auto* teil : {&K, &P, &V})
        for (const auto& [broker, wert] : *teil)
            if (!broker.isEmpty()) // '' names the row of all brokers together
                result[broker];
    // A broker missing from one of the maps reads as 0 there. With orders only, V = 50 and A = 5,
    // cash is 0 − 0 + 50 − 5 = 45.
    for (auto& [broker, w] : result) {
        w.marktwert = M[broker];
        w.cash = kontenstand(K[broker], P[broker], V[broker], A[broker]);
        w.einlage = E[broker];
    }
    return result;
}

} // namespace

void depotwertMerken(Database& db, const QDate& heute, const DepotwertWerte& gesamt) {
    if (!tabelleVorhanden(db, QStringLiteral("depotwert")))
        return;
    std::map<QString, DepotwertWerte> neu = jeBroker(db);
    // jeBroker leaves the empty name out, so the total cannot overwrite a broker's own row.
    neu[QString()] = gesamt;

    // The same text serves to read, write and delete, so the three steps work on the same day's
    // rows.
    const QString tag = storedDate(heute);
    std::map<QString, std::pair<DepotwertWerte, bool>> alt; // values, nachgerechnet
    {
        Statement st(db,
                     QStringLiteral("SELECT broker, marktwert, cash, einlage, nachgerechnet FROM depotwert "
                                    "WHERE datum = :Datum;"));
        st.bind(QStringLiteral(":Datum"), tag);
        while (st.step())
            alt[st.text(0)] = {{st.real(1), st.real(2), st.real(3)}, st.integer(4) != 0};
    }
    // Only what changed is written: an entry of the depot page without a
    // change writes nothing.
    Statement schreiben(
        db,
        QStringLiteral("INSERT INTO depotwert (datum, broker, marktwert, cash, einlage, nachgerechnet) "
                       "VALUES (:Datum, :Broker, :Marktwert, :Cash, :Einlage, 0) ON CONFLICT (broker, datum) "
                       "DO UPDATE SET marktwert = excluded.marktwert, cash = excluded.cash, "
                       "einlage = excluded.einlage, nachgerechnet = 0;"));
    for (const auto& [broker, w] : neu) {
        const auto it = alt.find(broker);
        // A row marked nachgerechnet is written even when its figures are equal, because the
        // upsert is what sets the mark back to 0.
        if (it != alt.end() && it->second.first == w && !it->second.second)
            continue;
        // SQLite takes new bindings only after a reset once the statement has been stepped.
        schreiben.reset();
        schreiben.bindAll({{QStringLiteral(":Datum"), tag},
                           {QStringLiteral(":Broker"), broker},
                           {QStringLiteral(":Marktwert"), w.marktwert},
                           {QStringLiteral(":Cash"), w.cash},
                           {QStringLiteral(":Einlage"), w.einlage}});
        schreiben.step();
    }
    // Removes the day's rows of brokers that no longer appear. The total row survives, since neu
    // holds the empty name in each run.
    for (const auto& [broker, werte] : alt)
        if (!neu.contains(broker))
            db.exec(QStringLiteral("DELETE FROM depotwert WHERE datum = :Datum AND broker = :Broker;"),
                    {{QStringLiteral(":Datum"), tag}, {QStringLiteral(":Broker"), broker}});
}

std::vector<DepotwertPunkt> depotwertVerlauf(Database& db, const QString& broker, const QDate& ab) {
    std::vector<DepotwertPunkt> result;
    if (!tabelleVorhanden(db, QStringLiteral("depotwert")))
        return result;
    // Dates are compared and sorted as text, which follows the calendar because year, month and
    // day stand in that order at fixed width.
    Statement st(db, QStringLiteral("SELECT %1, marktwert, cash, einlage, nachgerechnet <> 0 FROM depotwert "
                                    "WHERE broker = :Broker AND datum >= :Ab ORDER BY datum;")
                         .arg(datumSpalteSql(QStringLiteral("datum"))));
    st.bind(QStringLiteral(":Broker"), broker);
    st.bind(QStringLiteral(":Ab"), ab.isValid() ? storedDate(ab) : QString());
    while (st.step())
        if (const QDate tag = lesbarerTag(st.utf8(0)); tag.isValid())
            result.push_back({tag, st.real(1), st.real(2), st.real(3), st.integer(4) != 0});
    return result;
}

} // namespace ww
