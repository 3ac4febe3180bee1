#pragma once

#include "accounts/Buchungsliste.h"
#include "widgets/GridModel.h"

#include <functional>

namespace ww {

// Columns of the bookings grid StringGridVK.
enum BuchungSpalte {
    VK_Datum,
    VK_Buchungsart,
    VK_Konto,
    VK_Betrag,
    VK_Steuern,
    VK_ISIN,
    VK_Wertpapier,
    VK_Notiz,
    VK_ID
};

// The bookings of the settlement accounts; only the note is edited in the grid.
class BuchungModel final : public GridModel {
    Q_OBJECT
public:
    explicit BuchungModel(QObject* parent = nullptr);

    const Buchungsliste& liste() const { return m_liste; }
    // A new fill: the old rows go before the new ones are read; when reading
    // fails the grid is left empty.
    void setListe(const std::function<Buchungsliste()>& read);
    // A booking joins the rows in date order, newest first (ties by id).
    void einfuegenNeuesteZuerst(const Buchung& b);

protected:
    QString cellText(int row, int col) const override;
    QVariant cellValue(int row, int col) const override;
    qint64 recordId(int row) const override;
    QColor cellColour(int row, int col) const override;
    bool storeText(int row, int col, const QString& text) override;
    int recordCount() const override { return m_liste.size(); }
    void eraseRecord(int row) override { m_liste.entfernen(row); }
    void reorder(const std::vector<int>& order) override;

private:
    Buchungsliste m_liste;
};

} // namespace ww
