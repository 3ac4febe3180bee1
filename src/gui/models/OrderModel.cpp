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

QString betragOderLeer(double x) {
    return x == 0 ? QString() : formatEuro(x);
}

} // namespace

OrderModel::OrderModel(QObject* parent) : RecordModel(orderColumns(), parent) {}

QString OrderModel::cellText(int row, int col) const {
    const Order& o = records()[row];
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
    const Order& o = records()[row];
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
    const Order& o = records()[row];
    if (col == OB_GV || col == OB_GVP)
        return orderZeigtGewinn(o.art) ? gezeigteVorzeichenfarbe(col == OB_GV ? o.gv : o.gvp, 2)
                                       : kGewinnGruen;
    if (col == OB_Art) {
        if (o.art == QLatin1String("Kauf") || o.art == QLatin1String("Einbuchung"))
            return kGewinnGruen;
        if (o.art == QLatin1String("Verkauf") || o.art == QLatin1String("Ausbuchung"))
            return kVerlustRot;
    }
    return {};
}

} // namespace ww
