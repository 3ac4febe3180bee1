#pragma once

#include <QDate>
#include <QDateTime>

namespace ww {

// The one source of "today" and "now"; tests fix it to a date.
class Clock final {
public:
    static QDateTime now();
    static QDate today();
    // Fixes the clock; an invalid value returns to the real time.
    static void set(const QDateTime& fixed);
};

} // namespace ww
