/*
 * Shows bookings without holding them all: fuellen fixes the filter and order and has the rows
 * counted, and seiteLesen fetches a window of them when rows are needed. The cell methods go
 * through zeile, which can return null, and then leave the cell empty. Count, windows and
 * positionVon must describe the same list, so they all rest on what fuellen last stored.
 */
#include "models/BuchungModel.h"

#include "common/Formats.h"
#include "widgets/Vorzeichenfarbe.h"

namespace ww {

namespace {

// Same order as BuchungSpalte. The trailing true marks the note as editable, which matches the one
// column storeText accepts.
QList<GridColumn> vkColumns() {
    const auto l = Qt::AlignLeft;
    const auto c = Qt::AlignCenter;
    const auto r = Qt::AlignRight;
    return {
        {QStringLiteral("Datum"), c},      {QStringLiteral("Buchungsart"), l},
        {QStringLiteral("Konto"), l},      {QStringLiteral("Betrag"), r},
        {QStringLiteral("Steuern"), r},    {QStringLiteral("ISIN"), c},
        {QStringLiteral("Wertpapier"), l}, {QStringLiteral("Notiz"), l, GridColumn::Text, true},
    };
}

} // namespace

BuchungModel::BuchungModel(QObject* parent) : FensterModel(vkColumns(), parent) {}

void BuchungModel::fuellen(const KontoFilter& filter, Sortierrichtung folge) {
    // neuZaehlen passes the members themselves, so this can be a self-assignment. Members are set
    // before neuFuellen because its callback counts with m_filter.
    m_filter = filter;
    m_folge = folge;
    m_liste = buchungFensterliste(filter, folge);
    neuFuellen([this](Database& db) { return buchungAnzahl(db, m_filter); });
}

QVector<Buchung> BuchungModel::seiteLesen(Database& db, qint64 erste, int n, const Fensteranker* davor,
                                          const Fensteranker* danach, Fensterrand& rand) const {
    return buchungFenster(db, m_liste, m_anzahl, erste, n, davor, danach, &rand);
}

qint64 BuchungModel::positionVon(Database& db, qint64 id) const {
    return fensterPosition(db, m_liste, id);
}

QString BuchungModel::cellText(int row, int col) const {
    const Buchung* b = zeile(row);
    if (!b)
        return {};
    switch (col) {
    case VK_Datum:
        return datumAnzeige(b->datum);
    case VK_Buchungsart:
        return b->buchungsart;
    case VK_Konto:
        return b->kontoname;
    case VK_Betrag:
        return formatEuro(b->betrag);
    case VK_Steuern:
        // No tax leaves the cell blank, while cellValue still returns the 0 for comparing.
        return b->steuern == 0.0 ? QString() : formatEuro(b->steuern);
    case VK_ISIN:
        return b->isin;
    case VK_Wertpapier:
        return b->wertpapier;
    case VK_Notiz:
        return b->notiz;
    default:
        return {};
    }
}

QVariant BuchungModel::cellValue(int row, int col) const {
    const Buchung* b = zeile(row);
    if (!b)
        return {};
    switch (col) {
    case VK_Datum:
        return b->datum;
    case VK_Betrag:
        return b->betrag;
    case VK_Steuern:
        return b->steuern;
    default:
        return cellText(row, col);
    }
}

QColor BuchungModel::cellColour(int row, int col) const {
    const Buchung* b = zeile(row);
    if (col != VK_Betrag || !b)
        return {};
    return gezeigteVorzeichenfarbe(b->betrag, 2);
}

bool BuchungModel::storeText(int row, int col, const QString& text) {
    Buchung* b = col == VK_Notiz ? zeileZumAendern(row) : nullptr;
    if (!b)
        return false;
    // The page stores it in the book at once; the kept window shows it meanwhile.
    b->notiz = text;
    return true;
}

} // namespace ww
