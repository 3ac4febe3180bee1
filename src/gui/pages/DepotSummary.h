#pragma once

#include <QWidget>

class QGridLayout;
class QLabel;

namespace ww {

struct DepotUebersicht;

// The panels "Depotübersicht" and "Aktives Depot", the date line and the
// number of positions, filled from one valuation.
class DepotSummary final : public QWidget {
    Q_OBJECT
public:
    explicit DepotSummary(QWidget* parent);
    void show(const DepotUebersicht& u);

private:
    QLabel* value(const char* name, const QString& caption, QGridLayout* grid, int row);

    QLabel* LabelDepotEinlage;
    QLabel* LabelDepotSteuern;
    QLabel* LabelDepotGebuehren;
    QLabel* LabelDepotZinsen;
    QLabel* LabelDepotInvest;
    QLabel* LabelDepotGV;
    QLabel* LabelDepotDiv;
    QLabel* LabelDepotGVgesamt;
    QLabel* LabelDepotRendite;
    QLabel* LabelDepotCash;
    QLabel* LabelDepotInvestAktiv;
    QLabel* LabelDepotMarktwertAktiv;
    QLabel* LabelDepotCashquoteAktiv;
    QLabel* LabelDepotUndKonto;
    QLabel* LabelDepotGVaktiv;
    QLabel* LabelDepotGVPaktiv;
    QLabel* LabelPos;
    QLabel* LabelDatumAktuell;
};

} // namespace ww
