#pragma once

#include "savings/Sparplan.h"
#include "widgets/GridModel.h"

namespace ww {

// Columns of the savings plan grid StringGridSpar.
enum SparSpalte {
    SP_Wertpapier,
    SP_Typ,
    SP_ISIN,
    SP_Intervall,
    SP_Tag,
    SP_Status,
    SP_Betrag,
    SP_Gesamt,
    SP_Naechste,
    SP_Letzte,
    SP_Erste,
    SP_Broker,
    SP_ID
};

// The plans: an active plan's row green, a paused or ended one grey; the
// status cell holds the digit 0, 1 or 2 unseen and shows its icon.
class SparplanModel final : public RecordModel<Sparplan> {
    Q_OBJECT
public:
    explicit SparplanModel(QObject* parent = nullptr);

    // The icon of a state (0, 1, 2); none for another value.
    static QIcon statusIcon(SparStatus status);

protected:
    QString cellText(int row, int col) const override;
    QVariant cellValue(int row, int col) const override;
    QColor cellColour(int row, int col) const override;
    QIcon cellIcon(int row, int col) const override;
};

} // namespace ww
