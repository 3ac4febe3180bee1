#pragma once

#include <optional>
#include <QString>
#include <QVector>

namespace ww {

class Database;

// One security of the dividend ranking. Bookings are grouped by ISIN; the
// name is that of one of the group's bookings.
struct RankingZeile {
    QString wertpapier;
    QString isin;
    double betrag = 0; // four-decimal currency value
};

// The dividends per security, largest first, of one year or (no year) of all years.
QVector<RankingZeile> dividendenRanking(Database& db, std::optional<int> jahr);

// "Dividenden Ranking  2023" (two blanks) or "Dividenden Ranking gesamt".
QString rankingTitel(std::optional<int> jahr);

} // namespace ww
