#pragma once

#include <QDate>
#include <QStringList>

namespace ww {

// The years every year choice offers (the bookings' filter, the profit and
// loss page): 2018 to 2030, and after that every year up to the current one.
QStringList jahresliste(const QDate& heute);

} // namespace ww
