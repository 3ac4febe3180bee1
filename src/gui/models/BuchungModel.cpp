#include "models/BuchungModel.h"

#include "common/Formats.h"
#include "widgets/Vorzeichenfarbe.h"

namespace ww {

namespace {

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

BuchungModel::BuchungModel(QObject* parent) : GridModel(vkColumns(), parent) {}

void BuchungModel::setListe(const std::function<Buchungsliste()>& read) {
    beginResetModel();
    const auto end = qScopeGuard([this] { endResetModel(); });
    m_liste = Buchungsliste();
    clearPasted();
    m_liste = read();
}

void BuchungModel::einfuegenNeuesteZuerst(const Buchung& b) {
    int lo = 0, hi = m_liste.size();
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        const Buchungsliste::Zeile& z = m_liste.zeile(mid);
        const int cmp = QStringView(m_liste.text(z.datum)).compare(QStringView(b.datum));
        if (cmp > 0 || (cmp == 0 && z.id > b.id))
            lo = mid + 1;
        else
            hi = mid;
    }
    beginInsertRows({}, lo, lo);
    m_liste.einfuegen(lo, b);
    endInsertRows();
}

void BuchungModel::reorder(const std::vector<int>& order) {
    Buchungsliste sorted;
    sorted.reserve(m_liste.size());
    for (int old : order)
        sorted.einfuegen(sorted.size(), m_liste.buchung(old));
    m_liste = std::move(sorted);
}

QString BuchungModel::cellText(int row, int col) const {
    const Buchungsliste::Zeile& z = m_liste.zeile(row);
    switch (col) {
    case VK_Datum:
        return datumAnzeige(m_liste.text(z.datum));
    case VK_Buchungsart:
        return m_liste.text(z.buchungsart);
    case VK_Konto:
        return m_liste.text(z.kontoname);
    case VK_Betrag:
        return formatEuro(z.betrag);
    case VK_Steuern:
        return z.steuern == 0.0 ? QString() : formatEuro(z.steuern);
    case VK_ISIN:
        return m_liste.text(z.isin);
    case VK_Wertpapier:
        return m_liste.text(z.wertpapier);
    case VK_Notiz:
        return m_liste.text(z.notiz);
    default:
        return {};
    }
}

QVariant BuchungModel::cellValue(int row, int col) const {
    const Buchungsliste::Zeile& z = m_liste.zeile(row);
    switch (col) {
    case VK_Datum:
        return m_liste.text(z.datum);
    case VK_Betrag:
        return z.betrag;
    case VK_Steuern:
        return z.steuern;
    default:
        return cellText(row, col);
    }
}

qint64 BuchungModel::recordId(int row) const {
    return m_liste.zeile(row).id;
}

QColor BuchungModel::cellColour(int row, int col) const {
    if (col != VK_Betrag)
        return {};
    return gezeigteVorzeichenfarbe(m_liste.zeile(row).betrag, 2);
}

bool BuchungModel::storeText(int row, int col, const QString& text) {
    if (col != VK_Notiz)
        return false;
    m_liste.setNotiz(row, text);
    return true;
}

} // namespace ww
