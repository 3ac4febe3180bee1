/*
 * Draws the depot positions, leaving texts, values and titles to the shared depot functions and
 * adding what belongs to the grid: colours, icons, hints and the check box. The methods read the
 * record of the row afresh on each call, so a changed price or stop loss shows at the next
 * repaint. Notes are kept apart from the records and found by ISIN.
 */
#include "models/DepotModel.h"

#include "common/Formats.h"
#include "depot/DepotAnzeige.h"
#include "widgets/Appearance.h"
#include "widgets/Vorzeichenfarbe.h"

namespace ww {

namespace {

// t is just a short name for the title function. The entries must stand in the order of the DS_
// columns, since the methods below get the position as col. Only the query column carries the
// final true and can be changed in place.
QList<GridColumn> depotColumns() {
    const auto c = Qt::AlignCenter;
    const auto r = Qt::AlignRight;
    const auto t = depotSpaltentitel;
    return {
        {t(DS_Wertpapier), Qt::AlignLeft},
        {t(DS_Typ), c},
        {t(DS_ISIN), c},
        {t(DS_DepotProzent), r},
        {t(DS_Stueck), r},
        {t(DS_Kaufkurs), r},
        {t(DS_Kaufpreis), r},
        {t(DS_SL), r, GridColumn::Button},
        {t(DS_Kurs), r, GridColumn::Button},
        {t(DS_Abfrage), c, GridColumn::Check, true},
        {t(DS_Marktwert), r},
        {t(DS_VortagProzent), r},
        {t(DS_GV), r},
        {t(DS_GVProzent), r},
        {t(DS_Kurszeit), c},
        {t(DS_Broker), c},
    };
}

} // namespace

DepotModel::DepotModel(QObject* parent) : RecordModel(depotColumns(), parent) {}

QString DepotModel::cellText(int row, int col) const {
    return depotZelle(records()[row], col);
}

QVariant DepotModel::cellValue(int row, int col) const {
    return depotWert(records()[row], col);
}

QColor DepotModel::cellColour(int row, int col) const {
    const DepotPosition& p = records()[row];
    switch (col) {
    case DS_Wertpapier:
    case DS_Typ:
        return Appearance::instance().typeColour(p.typ);
    case DS_ISIN:
    case DS_Kurszeit:
        return QColor(0x80, 0x80, 0x80);
    case DS_SL:
        return QColor(0x80, 0x00, 0x00);
    case DS_Kurs:
    case DS_Marktwert:
        return QColor(0x00, 0x00, 0xFF);
    case DS_VortagProzent:
    case DS_GV:
    case DS_GVProzent:
        // The sign is judged with the decimals of the very column, so the number of places passed
        // here has to come from depotDezimalen and not from a fixed 2.
        return gezeigteVorzeichenfarbe(depotWert(p, col).toDouble(), depotDezimalen(col));
    default:
        return {};
    }
}

// The icons are local statics, built at the first call. At file level they would be built before
// main, without an application object, which QIcon needs.
QIcon DepotModel::cellIcon(int row, int col) const {
    // One icon of each kind: an icon keeps its drawn pixmaps, so a repaint
    // does not draw the picture again.
    static const QIcon stopLoss(QStringLiteral(":/resources/stoploss.svg"));
    static const QIcon erreicht(QStringLiteral(":/resources/gschwelle_erreicht.svg"));
    static const QIcon nichtErreicht(QStringLiteral(":/resources/gschwelle_nicht_erreicht.svg"));
    const DepotPosition& p = records()[row];
    if (col == DS_SL && stopLossErreicht(p.sl, p.aktuellerkurs))
        return stopLoss;
    if (col == DS_Marktwert) {
        switch (gewinnschwelle(p)) {
        case Gewinnschwelle::Erreicht:
            return erreicht;
        case Gewinnschwelle::NichtErreicht:
            return nichtErreicht;
        // No threshold to report: falls out of the switch to the empty icon.
        case Gewinnschwelle::Keine:
            break;
        }
    }
    return {};
}

QString DepotModel::cellHint(int row, int col) const {
    // An ISIN without a note yields an empty string, and value() adds no entry for it.
    return col == DS_Wertpapier ? m_notes.value(records()[row].isin) : QString();
}

bool DepotModel::storeText(int row, int col, const QString& text) {
    if (col != DS_Abfrage)
        return false;
    // "1" means checked; any other text switches the query off. This changes the record in memory
    // only.
    recordAt(row).kursabfrage = text == QLatin1String("1");
    return true;
}

} // namespace ww
