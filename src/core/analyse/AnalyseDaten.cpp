/*
 * Gathers the analysis figures into one AnalyseDaten and keeps the result with the connection. A
 * call first looks for a remembered result; failing that, it reads the stored data and derives the
 * depot's and each broker's rate from one set of payments.
 */
#include "analyse/AnalyseDaten.h"

#include "db/Database.h"
#include "depot/Valuation.h"
#include "settings/Broker.h"

namespace ww {

namespace {

constexpr const char* kAnalyseGemerkt = "analyse";

struct GemerkteAnalyse {
    QDate heute;
    AnalyseDaten daten;
};

} // namespace

AnalyseDaten analyseLesen(Database& db, const QDate& heute) {
    // Inside a transaction the figures could rest on uncommitted changes, so they are neither
    // reused nor remembered.
    const bool merkbar = !db.inTransaktion();
    Database::Datenstand vorher;
    if (const std::any* gemerkt = merkbar ? db.gemerkt(kAnalyseGemerkt, &vorher) : nullptr) {
        const auto& g = std::any_cast<const GemerkteAnalyse&>(*gemerkt);
        // The key carries no date, so a result from another day is worked out again.
        if (g.heute == heute)
            return g.daten;
    }
    AnalyseDaten d;
    d.verteilung = depotVerteilung(db);
    d.verlauf = depotwertVerlauf(db, QString(), QDate());
    d.positionen = positionsRenditen(db, heute);
    const OhneTagImCash ohneTag = ohneTagImCash(db);
    // The bookings' payments are read once, for the depot and every broker.
    Zahlungsstroeme zahlungen = zahlungsstroeme(db);
    // Only alle is moved from; the broker loop still needs jeKonto.
    d.depotZinsfuss = depotZinsfuss(std::move(zahlungen.alle), heute,
                                    depotUebersichtLesen(db, heute).depotUndKonten, ohneTag, &d.einzahlungen);
    d.depotIzf = d.depotZinsfuss.proJahr;
    d.ttwror = depotTtwror(db, QString());
    for (const QString& broker : brokerNamen(db)) {
        const std::vector<DepotwertPunkt> werte = depotwertVerlauf(db, broker, QDate());
        // A broker without recorded values keeps this default and still gets an entry.
        Zinsfuss r;
        if (!werte.empty()) {
            const DepotwertPunkt& ende = werte.back();
            // Payments after the last value's date are left out. Market value 900, cash 100 and
            // undated cash 20 end at 980, or 1000 if nachgerechnet.
            std::vector<Zahlung> z;
            for (const Zahlung& x : zahlungen.jeKonto[broker])
                if (x.datum <= ende.datum)
                    z.push_back(x);
            // The valuation's row holds every booking and order; a worked-out
            // one only those with a readable date.
            z.push_back(
                {ende.datum, ende.marktwert + ende.cash - (ende.nachgerechnet ? 0.0 : ohneTag.von(broker))});
            r = zinsfuss(std::move(z));
        }
        d.brokerIzf.push_back({broker, r.proJahr, r});
    }
    if (merkbar)
        db.merken(kAnalyseGemerkt, GemerkteAnalyse{heute, d}, vorher);
    return d;
}

} // namespace ww
