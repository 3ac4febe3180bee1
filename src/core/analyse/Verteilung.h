#pragma once

#include <QString>
#include <vector>

namespace ww {

class Database;

// One slice of a donut: a name and the market value it stands for.
struct Anteil {
    QString name;
    double wert = 0;
};

// Where the depot's money sits, by the market values the last valuation
// stored: by security type, by broker, and the largest positions (one per
// security, summed over brokers) with the rest as "Sonstige". Positions
// without a positive market value are left out: a share of a whole has no
// room for them. Each list is sorted by value, largest first.
struct Verteilung {
    std::vector<Anteil> nachTyp;
    std::vector<Anteil> nachBroker;
    std::vector<Anteil> groesstePositionen;
    double summe = 0;
};

inline constexpr int kGroessteAnzahl = 10;

// Throws DbError.
Verteilung depotVerteilung(Database& db, int groessteAnzahl = kGroessteAnzahl);

} // namespace ww
