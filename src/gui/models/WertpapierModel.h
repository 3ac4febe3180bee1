#pragma once

#include "settings/Broker.h"
#include "settings/Wertpapiere.h"
#include "widgets/GridModel.h"

namespace ww {

// The securities of the settings page; name, ISIN, type, note and the
// watchlist flag are edited in the grid.
class WertpapierModel final : public RecordModel<Wertpapier> {
    Q_OBJECT
public:
    enum Spalte { Name, Isin, Typ, WL, Notiz, ID };

    explicit WertpapierModel(QObject* parent = nullptr);

protected:
    QString cellText(int row, int col) const override;
    QVariant cellValue(int row, int col) const override;
    qint64 recordId(int row) const override;
    QColor cellColour(int row, int col) const override;
    bool storeText(int row, int col, const QString& text) override;
};

// The brokers of the settings page with their "Standard" tick.
class BrokerModel final : public RecordModel<Broker> {
    Q_OBJECT
public:
    enum Spalte { Standard, Name, ID };

    explicit BrokerModel(QObject* parent = nullptr);

protected:
    QString cellText(int row, int col) const override;
    QVariant cellValue(int row, int col) const override;
    qint64 recordId(int row) const override;
    bool storeText(int row, int col, const QString& text) override;
};

} // namespace ww
