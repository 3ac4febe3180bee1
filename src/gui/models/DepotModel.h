#pragma once

#include "depot/DepotRows.h"
#include "widgets/GridModel.h"

#include <QHash>

namespace ww {

// The positions of the depot grid; the hint of a name is its security's note.
class DepotModel final : public RecordModel<DepotPosition> {
    Q_OBJECT
public:
    explicit DepotModel(QObject* parent = nullptr);

    // The notes of the securities by ISIN, for the hints of the name column.
    void setNotes(QHash<QString, QString> notes) { m_notes = std::move(notes); }

protected:
    QString cellText(int row, int col) const override;
    QVariant cellValue(int row, int col) const override;
    QColor cellColour(int row, int col) const override;
    QIcon cellIcon(int row, int col) const override;
    QString cellHint(int row, int col) const override;
    bool storeText(int row, int col, const QString& text) override;

private:
    QHash<QString, QString> m_notes;
};

} // namespace ww
