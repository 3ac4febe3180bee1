/*
 * Shows the watchlist entries as grid cells, with formatted text for display and the raw prices
 * and times as values. The type of the entry colours both its name and its type cell, while target
 * and price together decide the icon, so the look of a cell can depend on fields of other columns.
 * The records are only read here.
 */
#include "models/WatchlistModel.h"

#include "common/Formats.h"
#include "widgets/Appearance.h"

namespace ww {

// Order as in WatchlistSpalte: "Zielkurs" is the fourth title and WL_Zielkurs is 3. It is the one
// column of the Button kind.
WatchlistModel::WatchlistModel(QObject* parent)
    : RecordModel({{QStringLiteral("Wertpapier"), Qt::AlignLeft},
                   {QStringLiteral("Typ"), Qt::AlignCenter},
                   {QStringLiteral("ISIN"), Qt::AlignCenter},
                   {QStringLiteral("Zielkurs"), Qt::AlignRight, GridColumn::Button},
                   {QStringLiteral("Aktueller Kurs"), Qt::AlignRight},
                   {QStringLiteral("Kurszeit"), Qt::AlignCenter}},
                  parent) {}

QString WatchlistModel::cellText(int row, int col) const {
    const WatchlistEintrag& e = records()[row];
    switch (col) {
    case WL_Wertpapier:
        return e.name;
    case WL_Typ:
        return e.typ;
    case WL_ISIN:
        return e.isin;
    case WL_Zielkurs:
        return formatRate(e.zielkurs);
    case WL_Kurs:
        return formatRate(e.kurs);
    case WL_Kurszeit:
        return dayTimeText(e.kurszeit);
    default:
        return {};
    }
}

QVariant WatchlistModel::cellValue(int row, int col) const {
    const WatchlistEintrag& e = records()[row];
    switch (col) {
    case WL_Zielkurs:
        return e.zielkurs;
    case WL_Kurs:
        return e.kurs;
    case WL_Kurszeit:
        return e.kurszeit;
    default:
        return cellText(row, col);
    }
}

// ISIN and target get an invalid colour: this model chooses none for them.
QColor WatchlistModel::cellColour(int row, int col) const {
    switch (col) {
    case WL_Wertpapier:
    case WL_Typ:
        return Appearance::instance().typeColour(records()[row].typ);
    case WL_Kurs:
        return QColor(0x00, 0x00, 0xFF);
    case WL_Kurszeit:
        return QColor(0x80, 0x80, 0x80);
    default:
        return {};
    }
}

QIcon WatchlistModel::cellIcon(int row, int col) const {
    static const QIcon erreicht(QStringLiteral(":/resources/zielkurs_erreicht.svg"));
    static const QIcon nichtErreicht(QStringLiteral(":/resources/zielkurs_nicht_erreicht.svg"));
    if (col != WL_Zielkurs)
        return {};
    const WatchlistEintrag& e = records()[row];
    // An entry in the state Keiner leaves the switch without an icon, so its cell does not claim
    // "not reached".
    switch (zielkursStand(e.zielkurs, e.kurs)) {
    case Zielkurs::Erreicht:
        return erreicht;
    case Zielkurs::NichtErreicht:
        return nichtErreicht;
    case Zielkurs::Keiner:
        break;
    }
    return {};
}

} // namespace ww
