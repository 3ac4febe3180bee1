#include "analyse/AnalyseDaten.h"

#include "depot/Valuation.h"

namespace ww {

AnalyseDaten analyseLesen(Database& db, const QDate& heute) {
    AnalyseDaten d;
    d.verteilung = depotVerteilung(db);
    d.verlauf = depotwertVerlauf(db, QString(), QDate());
    d.positionen = positionsRenditen(db, heute);
    std::vector<Zahlung> zahlungen = depotZahlungen(db, QString());
    zahlungen.push_back({heute, depotUebersichtLesen(db, heute).depotUndKonten});
    d.depotIzf = izf(std::move(zahlungen));
    d.ttwror = depotTtwror(db, QString());
    return d;
}

} // namespace ww
