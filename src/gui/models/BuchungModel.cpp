#include "models/BuchungModel.h"

#include "common/Formats.h"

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

BuchungModel::BuchungModel(QObject* parent) : RecordModel(vkColumns(), parent) {}

QString BuchungModel::cellText(int row, int col) const {
    const Buchung& b = records()[row];
    switch (col) {
    case Datum:
        return datumAnzeige(b.datum);
    case Buchungsart:
        return b.buchungsart;
    case Konto:
        return b.kontoname;
    case Betrag:
        return formatEuro(b.betrag);
    case Steuern:
        return b.steuern == 0.0 ? QString() : formatEuro(b.steuern);
    case ISIN:
        return b.isin;
    case Wertpapier:
        return b.wertpapier;
    case Notiz:
        return b.notiz;
    default:
        return {};
    }
}

QVariant BuchungModel::cellValue(int row, int col) const {
    const Buchung& b = records()[row];
    switch (col) {
    case Datum:
        return b.datum;
    case Buchungsart:
        return b.buchungsart;
    case Konto:
        return b.kontoname;
    case Betrag:
        return b.betrag;
    case Steuern:
        return b.steuern;
    case ISIN:
        return b.isin;
    case Wertpapier:
        return b.wertpapier;
    case Notiz:
        return b.notiz;
    default:
        return {};
    }
}

qint64 BuchungModel::recordId(int row) const {
    return records()[row].id;
}

QColor BuchungModel::cellColour(int row, int col) const {
    if (col != Betrag)
        return {};
    return showsMinus(records()[row].betrag, 2) ? QColor(0xFF, 0x00, 0x00) : QColor(0x00, 0x80, 0x00);
}

bool BuchungModel::storeText(int row, int col, const QString& text) {
    if (col != Notiz)
        return false;
    recordAt(row).notiz = text;
    return true;
}

} // namespace ww
