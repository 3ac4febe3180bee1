/*
 * Lists the orders in one of two modes, told apart by m_nachIds. By date, the database supplies
 * each window directly and m_ids stays empty. By another column, m_ids holds the whole order of
 * ids and a window is a slice of it. fuellen chooses the mode, sortByText switches to the id list,
 * and seiteLesen, positionVon and eraseRecord must follow the mode in force.
 */
#include "models/OrderModel.h"

#include "common/Formats.h"
#include "widgets/Vorzeichenfarbe.h"

namespace ww {

namespace {

QList<GridColumn> orderColumns() {
    const auto c = Qt::AlignCenter;
    const auto r = Qt::AlignRight;
    return {
        {QStringLiteral("Datum"), c},          {QStringLiteral("Art"), c},
        {QStringLiteral("ISIN"), c},           {QStringLiteral("Wertpapier"), Qt::AlignLeft},
        {QStringLiteral("Wertpapiertyp"), c},  {QStringLiteral("Stück"), r},
        {QStringLiteral("Kurs"), r},           {QStringLiteral("Gebühren"), r},
        {QStringLiteral("Steuern"), r},        {QStringLiteral("Preis"), r},
        {QStringLiteral("Gewinn/Verlust"), r}, {QStringLiteral("GV %"), r},
        {QStringLiteral("Broker/Konto"), c},
    };
}

// For fees and taxes: zero shows as a blank cell.
QString betragOderLeer(double x) {
    return x == 0 ? QString() : formatEuro(x);
}

} // namespace

OrderModel::OrderModel(QObject* parent) : FensterModel(orderColumns(), parent) {}

void OrderModel::fuellen(OrderSortierung spalte, Sortierrichtung folge) {
    m_liste = orderFensterliste(folge);
    m_nachIds = spalte != OrderSortierung::Datum;
    // Ids of an earlier sort must go, or they would linger in date mode, where nothing refreshes
    // them.
    m_ids.clear();
    // The callback uses the parameters by reference, so it has to run before fuellen returns. What
    // it returns is the row count.
    neuFuellen([&](Database& db) {
        if (!m_nachIds)
            return orderAnzahl(db);
        // No index serves these columns: their ids are sorted once.
        m_ids = orderIdsSortiert(db, spalte, folge);
        return qint64(m_ids.size());
    });
}

// Sorts by the text columns only; for a number or the date it returns without touching the rows.
void OrderModel::sortByText(int col, bool ascending) {
    OrderTextSpalte spalte;
    switch (col) {
    case OB_Art:
        spalte = OrderTextSpalte::Art;
        break;
    case OB_ISIN:
        spalte = OrderTextSpalte::ISIN;
        break;
    case OB_Wertpapier:
        spalte = OrderTextSpalte::Wertpapier;
        break;
    case OB_Typ:
        spalte = OrderTextSpalte::Typ;
        break;
    case OB_Broker:
        spalte = OrderTextSpalte::Broker;
        break;
    default:
        return;
    }
    Database* db = datenbank();
    if (!db)
        return;
    // The order now in force is the starting point. In date mode there is no id list yet, so one
    // is fetched in the direction the grid currently shows.
    const QVector<qint64> bisher = m_nachIds
                                       ? m_ids
                                       : orderIdsSortiert(*db, OrderSortierung::Datum,
                                                          m_liste.absteigend ? Sortierrichtung::Absteigend
                                                                             : Sortierrichtung::Aufsteigend);
    QVector<qint64> ids = orderIdsNachText(*db, spalte, bisher, ascending);
    // A layout change may only rearrange rows, not alter their number. If 500 rows are shown and
    // 501 ids come back, the views have to be told of a new fill.
    if (ids.size() != m_anzahl) {
        // The book changed meanwhile: a new fill rather than a changed layout.
        neuFuellen([&](Database&) {
            m_ids = std::move(ids);
            m_nachIds = true;
            return qint64(m_ids.size());
        });
        return;
    }
    // The selection keeps its row number, as it did when grids sorted their texts.
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    m_ids = std::move(ids);
    m_nachIds = true;
    // Kept pages still hold rows in the former order. They are dropped before layoutChanged, since
    // views read the cells again on that signal.
    seitenVerwerfen();
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

QVector<Order> OrderModel::seiteLesen(Database& db, qint64 erste, int n, const Fensteranker* davor,
                                      const Fensteranker* danach, Fensterrand& rand) const {
    // In id mode the anchors and rand are not used: the slice alone fixes the rows. mid() cuts at
    // the end, so with 120 ids, erste 100 and n 50, the last 20 are read.
    if (m_nachIds)
        return ordersMitIds(db, m_ids.mid(erste, n));
    return orderFenster(db, m_liste, m_anzahl, erste, n, davor, danach, &rand);
}

qint64 OrderModel::positionVon(Database& db, qint64 id) const {
    // An id that is not in the list gives -1.
    if (m_nachIds)
        return m_ids.indexOf(id);
    return fensterPosition(db, m_liste, id);
}

// The id must leave the list together with its row. Otherwise later rows would be off by one:
// after row 4 is erased, the former row 5 has to be found at index 4.
void OrderModel::eraseRecord(int row) {
    if (m_nachIds && row >= 0 && row < m_ids.size())
        m_ids.removeAt(row);
    FensterModel::eraseRecord(row);
}

QString OrderModel::cellText(int row, int col) const {
    const Order* z = zeile(row);
    if (!z)
        return {};
    const Order& o = *z;
    switch (col) {
    case OB_Datum:
        return orderDateTimeText(o.datum);
    case OB_Art:
        return o.art;
    case OB_ISIN:
        return o.isin;
    case OB_Wertpapier:
        return o.wertpapier;
    case OB_Typ:
        return o.typ;
    case OB_Stueck:
        // The type is passed along because the format of a quantity depends on it, not on the
        // number alone.
        return formatQuantity(o.stueck, o.typ);
    case OB_Kurs:
        return formatRate(o.kurs);
    case OB_Gebuehren:
        return betragOderLeer(o.gebuehr);
    case OB_Steuern:
        return betragOderLeer(o.steuern);
    case OB_Preis:
        return formatEuro(o.preis);
    case OB_GV:
        // Kinds of order without a profit to show get a blank here and in the percent column, even
        // if a figure is stored.
        return orderZeigtGewinn(o.art) ? formatEuro(o.gv) : QString();
    case OB_GVP:
        return orderZeigtGewinn(o.art) ? formatPercent(o.gvp) : QString();
    case OB_Broker:
        return o.broker;
    default:
        return {};
    }
}

QVariant OrderModel::cellValue(int row, int col) const {
    const Order* z = zeile(row);
    if (!z)
        return {};
    const Order& o = *z;
    // Text columns hold what they show; numbers and the date their stored value.
    switch (col) {
    case OB_Datum:
        return o.datum;
    case OB_Stueck:
        return o.stueck;
    case OB_Kurs:
        return o.kurs;
    case OB_Gebuehren:
        return o.gebuehr;
    case OB_Steuern:
        return o.steuern;
    case OB_Preis:
        return o.preis;
    case OB_GV:
        return o.gv;
    case OB_GVP:
        return o.gvp;
    default:
        return cellText(row, col);
    }
}

QColor OrderModel::cellColour(int row, int col) const {
    const Order* z = zeile(row);
    if (!z)
        return {};
    const Order& o = *z;
    if (col == OB_GV || col == OB_GVP)
        return orderZeigtGewinn(o.art) ? gezeigteVorzeichenfarbe(col == OB_GV ? o.gv : o.gvp, 2)
                                       : kGewinnGruen;
    // The kind is compared exactly, case included: what comes into the depot is green, what leaves
    // it red, and a kind not named here keeps the default colour.
    if (col == OB_Art) {
        if (o.art == QLatin1String("Kauf") || o.art == QLatin1String("Einbuchung"))
            return kGewinnGruen;
        if (o.art == QLatin1String("Verkauf") || o.art == QLatin1String("Ausbuchung"))
            return kVerlustRot;
    }
    return {};
}

} // namespace ww
