/*
 * Serves the positions grid with a record for each position and derives everything a cell shows
 * from it on demand. setPositionen replaces the records; after that cellText gives the display
 * string, cellValue the typed value behind it and cellColour the sign colour of the return. The
 * three read the same record, so a new column needs a case in cellText and, where its text would
 * not sort properly, one in cellValue too.
 */
#include "models/AnalyseModel.h"

#include "common/Formats.h"
#include "rendite/RenditeZeitraum.h"
#include "widgets/Vorzeichenfarbe.h"

namespace ww {

namespace {} // namespace

AnalyseModel::AnalyseModel(QObject* parent)
    : RecordModel({{QStringLiteral("Wertpapier"), Qt::AlignLeft},
                   {QStringLiteral("ISIN"), Qt::AlignHCenter},
                   {QStringLiteral("Typ"), Qt::AlignHCenter},
                   {QStringLiteral("Broker"), Qt::AlignLeft},
                   {QStringLiteral("Erster Kauf"), Qt::AlignHCenter},
                   {QStringLiteral("Haltedauer"), Qt::AlignRight},
                   {QStringLiteral("Marktwert"), Qt::AlignRight},
                   {QStringLiteral("IZF"), Qt::AlignRight}},
                  parent) {}

void AnalyseModel::setPositionen(const std::vector<PositionsRendite>& positionen) {
    setRecords([&] {
        QVector<AnalyseRecord> records;
        records.reserve(qsizetype(positionen.size()));
        for (const PositionsRendite& p : positionen)
            records.append({p.depotId, p});
        return records;
    });
}

QString AnalyseModel::haltedauerText(int tage) {
    if (tage < 31)
        return QStringLiteral("%1 T.").arg(tage);
    // Cuts down to whole months of 30.4375 days (365.25 / 12): 400 days give 13 and so "1 J. 1
    // M.", 366 days give 12 and "1 J.". Starting at 31 days keeps the result at 1 or more, as 30
    // days would come out as "0 M.".
    const int monate = int(tage / 30.4375);
    if (monate < 12)
        return QStringLiteral("%1 M.").arg(monate);
    return monate % 12 ? QStringLiteral("%1 J. %2 M.").arg(monate / 12).arg(monate % 12)
                       : QStringLiteral("%1 J.").arg(monate / 12);
}

QString AnalyseModel::cellText(int row, int col) const {
    const PositionsRendite& p = records()[row].rendite;
    switch (col) {
    case AN_Wertpapier:
        return p.wertpapier;
    case AN_ISIN:
        return p.isin;
    case AN_Typ:
        return p.typ;
    case AN_Broker:
        return p.broker;
    case AN_ErsterKauf:
        return p.ersterKauf.isValid() ? formatDate(p.ersterKauf) : QString();
    case AN_Haltedauer:
        // Depends on the date, not on the count: without a first purchase the days mean nothing
        // and the cell stays empty.
        return p.ersterKauf.isValid() ? haltedauerText(p.haltedauerTage) : QString();
    case AN_Marktwert:
        return formatEuro(p.marktwert);
    case AN_Izf:
        return renditeMitZeitraum(p.izfZeitraum, p.haltedauerTage);
    default:
        return {};
    }
}

QVariant AnalyseModel::cellValue(int row, int col) const {
    const PositionsRendite& p = records()[row].rendite;
    switch (col) {
    case AN_ErsterKauf:
        return p.ersterKauf;
    case AN_Haltedauer:
        return p.haltedauerTage;
    case AN_Marktwert:
        return p.marktwert;
    case AN_Izf: {
        // By the return of the holding period the cell leads with; not
        // computable sorts below every figure.
        return p.izfZeitraum.berechenbar ? QVariant(p.izfZeitraum.wert) : QVariant(-1e300);
    }
    default:
        // The remaining columns are plain text, so their value is what they show.
        return cellText(row, col);
    }
}

QColor AnalyseModel::cellColour(int row, int col) const {
    const PositionsRendite& p = records()[row].rendite;
    if (col != AN_Izf || !p.izfZeitraum.berechenbar)
        return {};
    return vorzeichenfarbe(p.izfZeitraum.wert);
}

} // namespace ww
