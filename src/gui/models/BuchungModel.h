#pragma once

#include "accounts/Buchung.h"
#include "widgets/GridModel.h"

namespace ww {

// The bookings of the settlement accounts; only the note is edited in the grid.
class BuchungModel final : public RecordModel<Buchung> {
    Q_OBJECT
public:
    enum Spalte { Datum, Buchungsart, Konto, Betrag, Steuern, ISIN, Wertpapier, Notiz, ID };

    explicit BuchungModel(QObject* parent = nullptr);

protected:
    QString cellText(int row, int col) const override;
    QVariant cellValue(int row, int col) const override;
    qint64 recordId(int row) const override;
    QColor cellColour(int row, int col) const override;
    bool storeText(int row, int col, const QString& text) override;
};

} // namespace ww
