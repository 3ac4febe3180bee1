/*
 * Feeds two grids of the yearly result: the months with their sums, and the ranking of dividends.
 * Both models work alike: a setter copies the rows into records with an id, then cellText formats
 * them and cellValue returns the raw figures. The id is the month in one and the rank in the
 * other.
 */
#include "models/GVModel.h"

#include "common/Formats.h"
#include "widgets/Vorzeichenfarbe.h"

namespace ww {

namespace {

// Counted from 0, while months count from 1. The umlaut makes the text UTF-8, hence fromUtf8 where
// it is read.
const char* const kMonatsnamen[] = {
    "Januar:", "Februar:", "März:",      "April:",   "Mai:",      "Juni:",
    "Juli:",   "August:",  "September:", "Oktober:", "November:", "Dezember:"};

} // namespace

GVMonatModel::GVMonatModel(QObject* parent)
    : RecordModel({{QString(), Qt::AlignRight},
                   {QStringLiteral("Gewinn/Verlust"), Qt::AlignRight},
                   {QStringLiteral("Dividenden"), Qt::AlignRight},
                   {QStringLiteral("GV gesamt"), Qt::AlignRight}},
                  parent) {}

void GVMonatModel::setMonate(const QVector<Monatszeile>& monate) {
    setRecords([&] {
        QVector<GVMonatRecord> records;
        for (const Monatszeile& m : monate)
            records.append({m.monat, m});
        return records;
    });
}

QString GVMonatModel::cellText(int row, int col) const {
    const Monatszeile& m = records()[row].zeile;
    switch (col) {
    case GV_Monat:
        // Month 3 reads index 2, "März:". The bound keeps the index inside the table: 0 would show
        // "Januar:" and 13 "Dezember:".
        return QString::fromUtf8(kMonatsnamen[qBound(1, m.monat, 12) - 1]);
    case GV_GewinnVerlust:
        return formatEuro(m.gewinnVerlust);
    case GV_Dividenden:
        return formatEuro(m.dividenden);
    case GV_Gesamt:
        return formatEuro(m.gesamt);
    default:
        return {};
    }
}

// The month goes out as its number, because by name April would come first.
QVariant GVMonatModel::cellValue(int row, int col) const {
    const Monatszeile& m = records()[row].zeile;
    switch (col) {
    case GV_Monat:
        return m.monat;
    case GV_GewinnVerlust:
        return m.gewinnVerlust;
    case GV_Dividenden:
        return m.dividenden;
    case GV_Gesamt:
        return m.gesamt;
    default:
        return {};
    }
}

// Takes the figure from cellValue, so one line serves both coloured columns; a column let through
// here must therefore return a number there.
QColor GVMonatModel::cellColour(int row, int col) const {
    if (col != GV_GewinnVerlust && col != GV_Gesamt)
        return {};
    // Judged by the value as shown: a few tenths of a cent stay black.
    return centfarbeMitNull(cellValue(row, col).toDouble());
}

GVDividendenModel::GVDividendenModel(QObject* parent)
    : RecordModel({{QString(), Qt::AlignHCenter},
                   {QStringLiteral("Wertpapier"), Qt::AlignLeft},
                   {QStringLiteral("ISIN"), Qt::AlignHCenter},
                   {QStringLiteral("Betrag netto"), Qt::AlignRight}},
                  parent) {}

void GVDividendenModel::setRanking(const QVector<RankingZeile>& ranking) {
    setRecords([&] {
        QVector<GVDividendenRecord> records;
        for (const RankingZeile& z : ranking)
            records.append({records.size() + 1, z});
        return records;
    });
}

QString GVDividendenModel::cellText(int row, int col) const {
    const GVDividendenRecord& r = records()[row];
    switch (col) {
    case GVD_Nr:
        return QString::number(r.id);
    case GVD_Wertpapier:
        return r.zeile.wertpapier;
    case GVD_ISIN:
        return r.zeile.isin;
    case GVD_Betrag:
        return formatEuro(r.zeile.betrag);
    default:
        return {};
    }
}

QVariant GVDividendenModel::cellValue(int row, int col) const {
    const GVDividendenRecord& r = records()[row];
    switch (col) {
    case GVD_Nr:
        // A number rather than its text, so that rank 10 follows 9 and not 1.
        return r.id;
    case GVD_Wertpapier:
        return r.zeile.wertpapier;
    case GVD_ISIN:
        return r.zeile.isin;
    case GVD_Betrag:
        return r.zeile.betrag;
    default:
        return {};
    }
}

} // namespace ww
