/*
 * Turns the savings plan records into grid cells, each method picking the plan by row and the
 * field by column. One switch writes the text; a second returns the unformatted amounts, dates and
 * status number and hands the other columns to the first. The status reaches the grid in three
 * ways: as a digit in text and value, as an icon in its own cell and as the colour of the rest of
 * the row. The records are only read here.
 */
#include "models/SparplanModel.h"

#include "common/Formats.h"

namespace ww {

namespace {

// The titles stand in the order of SparSpalte, because a cell is asked for by column number:
// "Betrag" is the seventh title and SP_Betrag is 6. SP_ID follows the last title and has no column
// here, so cellText answers it with an empty text.
QList<GridColumn> spColumns() {
    const auto l = Qt::AlignLeft;
    const auto c = Qt::AlignCenter;
    const auto r = Qt::AlignRight;
    return {
        {QStringLiteral("Wertpapier"), l},     {QStringLiteral("Typ"), c},
        {QStringLiteral("ISIN"), c},           {QStringLiteral("Intervall"), c},
        {QStringLiteral("Ausführungstag"), c}, {QStringLiteral("Status"), c},
        {QStringLiteral("Betrag"), r},         {QStringLiteral("Gesamt"), r},
        {QStringLiteral("Nächste"), c},        {QStringLiteral("Letzte"), c},
        {QStringLiteral("Erste"), c},          {QStringLiteral("Broker/Konto"), c},
    };
}

// An empty cell for "no date".
QString datumZelle(const QDate& d) {
    return d.isValid() ? formatDate(d) : QString();
}

} // namespace

SparplanModel::SparplanModel(QObject* parent) : RecordModel<Sparplan>(spColumns(), parent) {}

// The icons are function statics, built on the first call and not at program start, when no
// application object exists yet.
QIcon SparplanModel::statusIcon(SparStatus status) {
    // One icon of each kind: an icon keeps its drawn pixmaps.
    static const QIcon aktiv(QStringLiteral(":/resources/sparplan_aktiv.svg"));
    static const QIcon pausiert(QStringLiteral(":/resources/sparplan_pausiert.svg"));
    static const QIcon beendet(QStringLiteral(":/resources/sparplan_beendet.svg"));
    switch (status) {
    case SparStatus::Aktiv:
        return aktiv;
    case SparStatus::Pausiert:
        return pausiert;
    case SparStatus::Beendet:
        return beendet;
    }
    return {}; // a stored number none of the three
}

QString SparplanModel::cellText(int row, int col) const {
    const Sparplan& p = records()[row];
    switch (col) {
    case SP_Wertpapier:
        return p.wp;
    case SP_Typ:
        return p.typ;
    case SP_ISIN:
        return p.isin;
    case SP_Intervall:
        return p.intervall;
    case SP_Tag:
        return p.tag;
    case SP_Status:
        return QString::number(sparStatusZahl(p.status));
    case SP_Betrag:
        return formatEuro(p.betrag);
    case SP_Gesamt:
        return formatEuro(p.betragGesamt);
    case SP_Naechste:
        return datumZelle(p.datumNeu);
    case SP_Letzte:
        return datumZelle(p.datumAlt);
    case SP_Erste:
        return datumZelle(p.datumErste);
    case SP_Broker:
        return p.broker;
    default:
        return {};
    }
}

// An invalid date is returned as it is, where cellText shows an empty cell.
QVariant SparplanModel::cellValue(int row, int col) const {
    const Sparplan& p = records()[row];
    switch (col) {
    case SP_Status:
        return sparStatusZahl(p.status);
    case SP_Betrag:
        return p.betrag;
    case SP_Gesamt:
        return p.betragGesamt;
    case SP_Naechste:
        return p.datumNeu;
    case SP_Letzte:
        return p.datumAlt;
    case SP_Erste:
        return p.datumErste;
    default:
        return cellText(row, col);
    }
}

QColor SparplanModel::cellColour(int row, int col) const {
    // The digit stays in the cell for the commands but is never seen.
    if (col == SP_Status)
        return QColor(Qt::transparent);
    switch (records()[row].status) {
    case SparStatus::Aktiv:
        return QColor(0x00, 0x80, 0x00);
    case SparStatus::Pausiert:
    case SparStatus::Beendet:
        return QColor(0x80, 0x80, 0x80);
    }
    // An invalid colour, for a stored number outside the three states.
    return {};
}

QIcon SparplanModel::cellIcon(int row, int col) const {
    return col == SP_Status ? statusIcon(records()[row].status) : QIcon();
}

} // namespace ww
