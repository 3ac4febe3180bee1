#pragma once

#include "orders/Orderbuch.h"
#include "widgets/GridModel.h"

namespace ww {

// Columns of the order grid StringGridOB.
enum OrderSpalte {
    OB_Datum,
    OB_Art,
    OB_ISIN,
    OB_Wertpapier,
    OB_Typ,
    OB_Stueck,
    OB_Kurs,
    OB_Gebuehren,
    OB_Steuern,
    OB_Preis,
    OB_GV,
    OB_GVP,
    OB_Broker,
    OB_ID
};

// The orders of the order book: fees and taxes empty at 0, gain and per cent
// empty for "Kauf" and "Einbuchung"; kinds and signs coloured.
class OrderModel final : public RecordModel<Order> {
    Q_OBJECT
public:
    explicit OrderModel(QObject* parent = nullptr);

protected:
    QString cellText(int row, int col) const override;
    QVariant cellValue(int row, int col) const override;
    QColor cellColour(int row, int col) const override;
};

} // namespace ww
