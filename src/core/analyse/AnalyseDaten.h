#pragma once

#include "analyse/Verteilung.h"
#include "historie/Depotwert.h"
#include "rendite/DepotRendite.h"
#include "rendite/PositionsRendite.h"

#include <QDate>
#include <vector>

namespace ww {

class Database;

// Everything the page "Analyse" shows, read in one go without writing.
struct AnalyseDaten {
    Verteilung verteilung;
    std::vector<DepotwertPunkt> verlauf; // all brokers, oldest first
    std::vector<PositionsRendite> positionen;
    Rendite depotIzf;          // deposits out, withdrawals in, market value + cash in at today
    Zinsfuss depotZinsfuss;    // the same with its period, the first deposit to today
    bool einzahlungen = false; // any deposit or withdrawal at all; without, the page says "keine Daten"
    TtwrorErgebnis ttwror;
    // The same rate of each broker's depot and account, with the broker's
    // newest recorded value (market value + cash) as the end; in name order.
    struct BrokerIzf {
        QString broker;
        Rendite izf;
        Zinsfuss zinsfuss; // the same with its period, the account's first deposit to the newest value
    };
    std::vector<BrokerIzf> brokerIzf;
};

// Throws DbError. Without a commit of any connection since the last call for
// the same day, the figures of that call (they are made of nothing else).
AnalyseDaten analyseLesen(Database& db, const QDate& heute);

} // namespace ww
