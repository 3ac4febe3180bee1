#pragma once

#include "accounts/Buchungsliste.h"

#include <optional>

namespace ww {

class Database;

// The totals panel "Kontenübersicht", four-decimal currency values.
struct Kontenuebersicht {
    double einAuszahlungen = 0.0; // "Ein-/Auszahlungen:"
    double dividenden = 0.0;      // "Dividenden:"
    double zinsen = 0.0;          // "Zinsen:"
    // "Investiertes Kapital:" and "Kontenstand:" have no meaning for a single
    // year (positions and orders are not split by year), so the page hides
    // both lines while a year is chosen; they are empty then.
    std::optional<double> investiertesKapital;
    std::optional<double> kontenstand;
};

// The totals for the page's filters. Kontenstand = all bookings
// − purchase prices of the open positions + realised result − order fees,
// each restricted to the chosen account.
Kontenuebersicht kontenuebersicht(Database& db, const KontoFilter& filter);

} // namespace ww
