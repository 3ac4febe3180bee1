#pragma once

#include "prices/Watchlist.h"
#include "widgets/GridModel.h"

namespace ww {

// Columns of the watchlist grid StringGridWL.
enum WatchlistSpalte { WL_Wertpapier, WL_Typ, WL_ISIN, WL_Zielkurs, WL_Kurs, WL_Kurszeit, WL_ID };

// The securities of the watchlist with target, price and time; the target
// cell shows whether the price has reached it.
class WatchlistModel final : public RecordModel<WatchlistEintrag> {
    Q_OBJECT
public:
    explicit WatchlistModel(QObject* parent = nullptr);

protected:
    QString cellText(int row, int col) const override;
    QVariant cellValue(int row, int col) const override;
    QColor cellColour(int row, int col) const override;
    QIcon cellIcon(int row, int col) const override;
};

} // namespace ww
