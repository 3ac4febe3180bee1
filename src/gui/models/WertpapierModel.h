#pragma once

#include "settings/Broker.h"
#include "settings/Wertpapiere.h"
#include "widgets/GridModel.h"

namespace ww {

// Columns of the securities grid StringGridWP and the broker grid StringGridBroker.
enum WertpapierSpalte { WP_Name, WP_ISIN, WP_Typ, WP_WL, WP_Notiz, WP_ID };
enum BrokerSpalte { BR_Standard, BR_Name, BR_ID };

// The securities of the settings page; name, ISIN, type, note and the
// watchlist flag are edited in the grid.
class WertpapierModel final : public RecordModel<Wertpapier> {
    Q_OBJECT
public:
    explicit WertpapierModel(QObject* parent = nullptr);

protected:
    QString cellText(int row, int col) const override;
    QVariant cellValue(int row, int col) const override;
    QColor cellColour(int row, int col) const override;
    bool storeText(int row, int col, const QString& text) override;
};

// The brokers of the settings page with their "Standard" tick.
class BrokerModel final : public RecordModel<Broker> {
    Q_OBJECT
public:
    explicit BrokerModel(QObject* parent = nullptr);

protected:
    QString cellText(int row, int col) const override;
    QVariant cellValue(int row, int col) const override;
    bool storeText(int row, int col, const QString& text) override;
};

} // namespace ww
