#pragma once

#include <QDateTime>
#include <QString>

namespace ww {

// The position a dialog books on, as the dialog's head shows it: its id,
// which must still exist, its broker, name, ISIN and type, and the date of
// the order.
struct PositionsKopf {
    qint64 positionId = 0;
    QDateTime datum;
    QString broker;
    QString wertpapier;
    QString isin;
    QString typ;
};

} // namespace ww
