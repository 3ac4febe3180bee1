#pragma once

#include "accounts/Buchungsliste.h"
#include "widgets/FensterModel.h"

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

// The bookings of the settlement accounts, read a window at a time; only the
// note is edited in the grid.
class BuchungModel final : public FensterModel<Buchung> {
    Q_OBJECT
public:
    explicit BuchungModel(QObject* parent = nullptr);

    // A new fill for the filters in that date order: the bookings are
    // counted, and read when drawn. Throws DbError when counting fails.
    void fuellen(const KontoFilter& filter, Sortierrichtung folge);
    // The bookings changed: counted again for the same filters and order,
    // the kept windows dropped, as a refill shows them.
    void neuZaehlen() { fuellen(m_filter, m_folge); }

protected:
    QString cellText(int row, int col) const override;
    QVariant cellValue(int row, int col) const override;
    QColor cellColour(int row, int col) const override;
    bool storeText(int row, int col, const QString& text) override;
    QVector<Buchung> seiteLesen(Database& db, qint64 erste, int n, const Fensteranker* davor,
                                const Fensteranker* danach, Fensterrand& rand) const override;
    qint64 positionVon(Database& db, qint64 id) const override;

private:
    KontoFilter m_filter;
    Sortierrichtung m_folge = Sortierrichtung::Absteigend;
    Fensterliste m_liste;
};

} // namespace ww
