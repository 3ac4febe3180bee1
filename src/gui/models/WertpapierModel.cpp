#include "models/WertpapierModel.h"

#include "db/Schema.h"
#include "widgets/Appearance.h"

namespace ww {

WertpapierModel::WertpapierModel(QObject* parent)
    : RecordModel({{QStringLiteral("Wertpapier"), Qt::AlignLeft, GridColumn::Text, true},
                   {QStringLiteral("ISIN"), Qt::AlignCenter, GridColumn::Text, true},
                   {QStringLiteral("Typ"), Qt::AlignCenter, GridColumn::PickList, true, securityTypes()},
                   {QStringLiteral("WL"), Qt::AlignCenter, GridColumn::Check, true},
                   {QStringLiteral("Notiz"), Qt::AlignLeft, GridColumn::Text, true}},
                  parent) {}

QString WertpapierModel::cellText(int row, int col) const {
    const Wertpapier& wp = records()[row];
    switch (col) {
    case Name:
        return wp.name;
    case Isin:
        return wp.isin;
    case Typ:
        return wp.typ;
    case WL:
        return wp.watchlist ? QStringLiteral("1") : QStringLiteral("0");
    case Notiz:
        return wp.notiz;
    default:
        return {};
    }
}

QVariant WertpapierModel::cellValue(int row, int col) const {
    const Wertpapier& wp = records()[row];
    return col == WL ? QVariant(wp.watchlist) : QVariant(cellText(row, col));
}

qint64 WertpapierModel::recordId(int row) const {
    return records()[row].id;
}

QColor WertpapierModel::cellColour(int row, int col) const {
    // Name, ISIN and type in the colour of the type shown.
    return col <= Typ ? Appearance::instance().typeColour(text(row, Typ)) : QColor();
}

bool WertpapierModel::storeText(int row, int col, const QString& text) {
    Wertpapier& wp = recordAt(row);
    switch (col) {
    case Name:
        wp.name = text;
        return true;
    case Isin:
        wp.isin = text;
        return true;
    case Typ:
        wp.typ = text;
        return true;
    case WL:
        wp.watchlist = text == QLatin1String("1");
        return true;
    case Notiz:
        wp.notiz = text;
        return true;
    default:
        return false;
    }
}

BrokerModel::BrokerModel(QObject* parent)
    : RecordModel({{QStringLiteral("Standard"), Qt::AlignCenter, GridColumn::Check, true},
                   {QStringLiteral("Broker/Konto"), Qt::AlignLeft, GridColumn::Text, false}},
                  parent) {}

QString BrokerModel::cellText(int row, int col) const {
    const Broker& b = records()[row];
    if (col == Standard)
        return b.standard ? QStringLiteral("1") : QStringLiteral("0");
    return col == Name ? b.name : QString();
}

QVariant BrokerModel::cellValue(int row, int col) const {
    const Broker& b = records()[row];
    return col == Standard ? QVariant(b.standard) : QVariant(b.name);
}

qint64 BrokerModel::recordId(int row) const {
    return records()[row].id;
}

bool BrokerModel::storeText(int row, int col, const QString& text) {
    if (col != Standard)
        return false;
    recordAt(row).standard = text == QLatin1String("1");
    return true;
}

} // namespace ww
