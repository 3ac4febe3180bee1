#pragma once

#include "depot/DepotRows.h"

#include <QDate>
#include <QStringList>

namespace ww {

// Columns of the depot grid.
enum DepotSpalte {
    DS_Wertpapier,
    DS_Typ,
    DS_ISIN,
    DS_DepotProzent,
    DS_Stueck,
    DS_Kaufkurs,
    DS_Kaufpreis,
    DS_SL,
    DS_Kurs,
    DS_Abfrage,
    DS_Marktwert,
    DS_VortagProzent,
    DS_GV,
    DS_GVProzent,
    DS_Kurszeit,
    DS_Broker,
    DS_ID
};

// The texts of one grid row, columns 0 to 16, in their display formats.
QStringList depotZellen(const DepotPosition& p);

// Stop loss reached: a level is set, the price does not show as zero, and the
// price is at or below the level, both as shown with four decimals.
bool stopLossErreicht(double sl, double kurs);

enum class Gewinnschwelle { Keine, Erreicht, NichtErreicht };
// The break-even mark of a position; none without market value or for the
// default date 2018-01-01 of positions bought before dates were kept.
Gewinnschwelle gewinnschwelle(const DepotPosition& p);

// "Sie haben auszuführende Sparpläne!": an active plan due on or before today.
bool faelligeSparplaene(Database& db, const QDate& heute);

} // namespace ww
