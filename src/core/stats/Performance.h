#pragma once

#include "common/Clock.h"

#include <QDate>
#include <QString>
#include <QVector>

namespace ww {

class Database;

// Brings the monthly history `performance` up to date: every month row from
// January 2018 to the current month gets the sums from January 2018 up to and
// including its month of the capital (`einlage`), the dividends (`div`) and
// the realised result (`gvg` = order result + dividends + tax adjustments
// − order fees + interest; account fee bookings stay out). Later rows keep
// their values. From 2031 on the missing month rows up to the end of the
// current year are added first. A book open for reading only is left as it is.
void performanceAktualisieren(Database& db, const QDate& heute = Clock::today());

// One point of the chart: a month whose accumulated result is not 0.
struct ChartPunkt {
    QDate datum; // first day of the month
    double div = 0;
    double gvg = 0;
};

// The stored history up to today, months with an accumulated result of 0 left out.
QVector<ChartPunkt> chartPunkte(Database& db, const QDate& heute = Clock::today());

} // namespace ww
