#pragma once

#include "orders/Orderbuch.h"
#include "widgets/FensterModel.h"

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

// The orders of the order book, read a window at a time: fees and taxes
// empty at 0, gain and per cent empty for "Kauf" and "Einbuchung"; kinds and
// signs coloured. By date the windows are read by date and id; any other
// sort keeps the ids of all orders in their order and reads the windows by id.
class OrderModel final : public FensterModel<Order> {
    Q_OBJECT
public:
    explicit OrderModel(QObject* parent = nullptr);

    // A new fill in a sort of the database. Throws DbError when reading fails.
    void fuellen(OrderSortierung spalte, Sortierrichtung folge);
    // The text columns' sort, from the order the rows stand in now; the
    // selection keeps its row number.
    void sortByText(int col, bool ascending) override;

protected:
    QString cellText(int row, int col) const override;
    QVariant cellValue(int row, int col) const override;
    QColor cellColour(int row, int col) const override;
    QVector<Order> seiteLesen(Database& db, qint64 erste, int n, const Fensteranker* davor,
                              const Fensteranker* danach, Fensterrand& rand) const override;
    qint64 positionVon(Database& db, qint64 id) const override;
    void eraseRecord(int row) override;

private:
    bool nachDatum() const { return !m_nachIds; }

    Fensterliste m_liste; // by date
    bool m_nachIds = false;
    QVector<qint64> m_ids; // every other sort
};

} // namespace ww
