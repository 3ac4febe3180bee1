/*
 * Answers from one static QDateTime while that is valid, otherwise from the system clock; today()
 * follows now().
 */
#include "common/Clock.h"

namespace ww {

namespace {
QDateTime& fixedTime() {
    static QDateTime t;
    return t;
}
} // namespace

QDateTime Clock::now() {
    return fixedTime().isValid() ? fixedTime() : QDateTime::currentDateTime();
}
QDate Clock::today() {
    return now().date();
}
void Clock::set(const QDateTime& fixed) {
    fixedTime() = fixed;
}

} // namespace ww
