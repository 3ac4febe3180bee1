#pragma once

#include <QDate>
#include <QString>

namespace ww {

// The next execution date of a plan executed on `ausgefuehrt`: the month
// `monate` after the month of execution (the day of execution plays no
// part), on day `tag`, moved on to the first Monday-to-Friday day but never
// past the 28th. Public holidays are not considered. Invalid for a day
// outside 1 to 28 or a step that is not 1, 2, 3, 6 or 12 months.
QDate naechsteAusfuehrung(const QDate& ausgefuehrt, int tag, int monate);

} // namespace ww
