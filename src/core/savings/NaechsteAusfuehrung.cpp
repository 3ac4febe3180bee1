#include "savings/NaechsteAusfuehrung.h"

#include "savings/Sparplan.h"

namespace ww {

QDate naechsteAusfuehrung(const QDate& ausgefuehrt, int tag, int monate) {
    const bool schrittBekannt = monate == 1 || monate == 2 || monate == 3 || monate == 6 || monate == 12;
    // Up to the 28th every month has the day, so no date can fall out of its month.
    if (!ausgefuehrt.isValid() || !planTagGueltig(tag) || !schrittBekannt)
        return {};
    const int m = ausgefuehrt.month() - 1 + monate;
    const int jahr = ausgefuehrt.year() + m / 12;
    const int monat = m % 12 + 1;
    int a = tag;
    while (QDate(jahr, monat, a).dayOfWeek() >= 6 && a < kLetzterPlanTag)
        ++a;
    return QDate(jahr, monat, a);
}

} // namespace ww
