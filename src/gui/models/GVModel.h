#pragma once

#include "stats/DividendenRanking.h"
#include "stats/Jahresergebnis.h"
#include "widgets/GridModel.h"

namespace ww {

// Columns of the monthly grid StringGridGV; the first holds the month names.
enum GVSpalte { GV_Monat, GV_GewinnVerlust, GV_Dividenden, GV_Gesamt, GV_ID };

struct GVMonatRecord {
    qint64 id = 0; // the month, 1 to 12
    Monatszeile zeile;
};

// The twelve months of the chosen year: result and total green above 0 and
// red below, as their shown cent value says; dividends black.
class GVMonatModel final : public RecordModel<GVMonatRecord> {
    Q_OBJECT
public:
    explicit GVMonatModel(QObject* parent = nullptr);
    void setMonate(const QVector<Monatszeile>& monate);

protected:
    QString cellText(int row, int col) const override;
    QVariant cellValue(int row, int col) const override;
    QColor cellColour(int row, int col) const override;
};

// Columns of the ranking grid StringGridGVDividenden; the first numbers the rows.
enum GVDivSpalte { GVD_Nr, GVD_Wertpapier, GVD_ISIN, GVD_Betrag, GVD_ID };

struct GVDividendenRecord {
    qint64 id = 0; // the rank, from 1
    RankingZeile zeile;
};

class GVDividendenModel final : public RecordModel<GVDividendenRecord> {
    Q_OBJECT
public:
    explicit GVDividendenModel(QObject* parent = nullptr);
    void setRanking(const QVector<RankingZeile>& ranking);

protected:
    QString cellText(int row, int col) const override;
    QVariant cellValue(int row, int col) const override;
};

} // namespace ww
