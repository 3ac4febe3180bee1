/*
 * Backs two grids, one of securities and one of brokers, by mapping columns to record fields.
 * Flags pass through the text as "1" and "0": cellText writes them so, storeText reads them back,
 * and cellValue gives the plain bool. An edit here changes the record in memory and nothing else.
 */
#include "models/WertpapierModel.h"

#include "db/Schema.h"
#include "widgets/Appearance.h"

namespace ww {

// Order as in WertpapierSpalte. The choices of the type's pick list are taken from securityTypes()
// when the model is built.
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
    case WP_Name:
        return wp.name;
    case WP_ISIN:
        return wp.isin;
    case WP_Typ:
        return wp.typ;
    case WP_WL:
        return wp.watchlist ? QStringLiteral("1") : QStringLiteral("0");
    case WP_Notiz:
        return wp.notiz;
    default:
        return {};
    }
}

QVariant WertpapierModel::cellValue(int row, int col) const {
    const Wertpapier& wp = records()[row];
    return col == WP_WL ? QVariant(wp.watchlist) : QVariant(cellText(row, col));
}

// Relies on the order of the enum: WP_Name, WP_ISIN and WP_Typ are 0 to 2, so a new column placed
// before WP_Typ would be coloured too.
QColor WertpapierModel::cellColour(int row, int col) const {
    // Name, ISIN and type in the colour of the type shown.
    return col <= WP_Typ ? Appearance::instance().typeColour(text(row, WP_Typ)) : QColor();
}

// True means the text was taken over, false that the column has no field to store it in.
bool WertpapierModel::storeText(int row, int col, const QString& text) {
    Wertpapier& wp = recordAt(row);
    switch (col) {
    case WP_Name:
        wp.name = text;
        return true;
    case WP_ISIN:
        wp.isin = text;
        return true;
    case WP_Typ:
        wp.typ = text;
        return true;
    case WP_WL:
        // Any text but "1" clears the flag.
        wp.watchlist = text == QLatin1String("1");
        return true;
    case WP_Notiz:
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
    if (col == BR_Standard)
        return b.standard ? QStringLiteral("1") : QStringLiteral("0");
    return col == BR_Name ? b.name : QString();
}

QVariant BrokerModel::cellValue(int row, int col) const {
    const Broker& b = records()[row];
    return col == BR_Standard ? QVariant(b.standard) : QVariant(b.name);
}

// The name is refused before the record is fetched for writing. Ticking one broker leaves the
// ticks of the other records alone; BrokerPanel saves the tick and then reads the list anew.
bool BrokerModel::storeText(int row, int col, const QString& text) {
    if (col != BR_Standard)
        return false;
    recordAt(row).standard = text == QLatin1String("1");
    return true;
}

} // namespace ww
