#pragma once

#include "depot/DepotRows.h"

#include <QDate>
#include <QString>
#include <QVariant>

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

// The heading of a column ("Wertpapier", "Stück", ...).
QString depotSpaltentitel(int spalte);
// The text of one grid cell in its display format, formatted when asked for.
QString depotZelle(const DepotPosition& p, int spalte);
// The stored value behind a cell: a number for the figures, the text for
// the texts, the flag for "Abfrage", the id for the hidden column.
QVariant depotWert(const DepotPosition& p, int spalte);
// Decimals a figure column shows (its sign colour follows what is shown); -1 for the others.
int depotDezimalen(int spalte);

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
