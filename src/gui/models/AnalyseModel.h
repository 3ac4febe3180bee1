#pragma once

#include "rendite/PositionsRendite.h"
#include "widgets/GridModel.h"

namespace ww {

// Columns of the positions grid of the page "Analyse".
enum AnalyseSpalte {
    AN_Wertpapier,
    AN_ISIN,
    AN_Typ,
    AN_Broker,
    AN_ErsterKauf,
    AN_Haltedauer,
    AN_Marktwert,
    AN_Izf,
    AN_ID
};

struct AnalyseRecord {
    qint64 id = 0; // the position's depot row
    PositionsRendite rendite;
};

// Every position with its holding period, market value and IZF; the IZF
// green from zero up, red below, "nicht berechenbar" where it cannot be.
class AnalyseModel final : public RecordModel<AnalyseRecord> {
    Q_OBJECT
public:
    explicit AnalyseModel(QObject* parent = nullptr);
    void setPositionen(const std::vector<PositionsRendite>& positionen);

    // "3 J. 2 M.", "5 M.", "12 T.": a holding period at a glance.
    static QString haltedauerText(int tage);

protected:
    QString cellText(int row, int col) const override;
    QVariant cellValue(int row, int col) const override;
    QColor cellColour(int row, int col) const override;
};

} // namespace ww
