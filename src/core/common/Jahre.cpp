/*
 * Counts up from 2018; an invalid date has year 0 and still ends at 2030.
 */
#include "common/Jahre.h"

namespace ww {

QStringList jahresliste(const QDate& heute) {
    QStringList jahre;
    const int bis = qMax(2030, heute.year());
    for (int j = 2018; j <= bis; ++j)
        jahre.append(QString::number(j));
    return jahre;
}

} // namespace ww
