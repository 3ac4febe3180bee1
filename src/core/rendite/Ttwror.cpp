/*
 * Chains daily growth factors into a time-weighted return for the whole period and for each
 * calendar year. ttwror first reduces the rows to one per valid date in ascending order, then
 * walks them once, multiplying a day's factor into its year and into the running total, which is
 * annualised last. A day without a rate spoils its year and the total, but the walk goes on, so
 * other years keep their figures.
 */
#include "rendite/Ttwror.h"

#include <algorithm>
#include <cmath>

namespace ww {

namespace {

Rendite aus(double faktor, bool gueltig) {
    if (!gueltig || !std::isfinite(faktor))
        return {};
    return {true, faktor - 1};
}

} // namespace

TtwrorErgebnis ttwror(std::vector<Tageswert> tage, bool mitErstemTag) {
    // Stable, so rows of one date keep the order they were given in and the last of them supplies
    // that day's wert.
    std::stable_sort(tage.begin(), tage.end(),
                     [](const Tageswert& a, const Tageswert& b) { return a.datum < b.datum; });
    std::vector<Tageswert> reihe;
    for (const Tageswert& t : tage) {
        if (!t.datum.isValid())
            continue;
        if (!reihe.empty() && reihe.back().datum == t.datum) {
            reihe.back().wert = t.wert;
            reihe.back().zufluss += t.zufluss;
        } else {
            reihe.push_back(t);
        }
    }
    TtwrorErgebnis e;
    if (reihe.size() < 2)
        return e;
    e.datenVorhanden = true;
    e.von = reihe.front().datum;
    e.bis = reihe.back().datum;
    e.tage = e.von.daysTo(e.bis);

    double gesamt = 1;
    bool gesamtGueltig = true;
    for (size_t i = mitErstemTag ? 0 : 1; i < reihe.size(); ++i) {
        const Tageswert& t = reihe[i];
        // Before the first day the depot held nothing.
        const double basis = (i == 0 ? 0.0 : reihe[i - 1].wert) + t.zufluss;
        const int jahr = t.datum.year();
        if (e.jahre.empty() || e.jahre.back().jahr != jahr)
            e.jahre.push_back({jahr, {true, 0}});
        Rendite& j = e.jahre.back().rendite;
        bool gueltig = std::isfinite(basis) && std::isfinite(t.wert) && t.wert >= 0;
        // With 100 the day before, 50 paid in and 165 at the end of the day, the factor is 165 /
        // 150 = 1.1. It stays 1 for an empty day, which leaves both products unchanged.
        double faktor = 1;
        if (gueltig && basis <= 0)
            gueltig = t.wert == 0; // an empty depot that stays empty: no link
        else if (gueltig)
            faktor = t.wert / basis;
        if (!gueltig) {
            j.berechenbar = false;
            gesamtGueltig = false;
            continue;
        }
        // Back to a factor, link, and back to a rate: 0.10 followed by a day of 1.1 gives 1.1 ×
        // 1.1 − 1 = 0.21.
        if (j.berechenbar)
            j.wert = (1 + j.wert) * faktor - 1;
        gesamt *= faktor;
    }
    // A product can overflow even when its factors are finite. A year spoilt part-way still holds
    // the rate linked up to then, so it is reset to 0.
    for (TtwrorJahr& j : e.jahre)
        if (!std::isfinite(j.rendite.wert))
            j.rendite = {};
        else if (!j.rendite.berechenbar)
            j.rendite.wert = 0;
    e.gesamt = aus(gesamt, gesamtGueltig);
    // Two distinct dates were required above, so tage is at least 1 and the division is defined.
    if (e.gesamt.berechenbar)
        e.annualisiert = aus(std::pow(gesamt, 365.0 / double(e.tage)), true);
    return e;
}

QString ttwrorText(const TtwrorErgebnis& e, const Rendite& r) {
    return e.datenVorhanden ? renditeText(r) : QStringLiteral("keine Daten");
}

} // namespace ww
