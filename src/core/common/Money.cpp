#include "common/Money.h"

#include "common/Formats.h"

#include <cmath>

namespace ww {

double money4(double x) {
    // Extended precision keeps the product exact enough that only true
    // ties meet the even rule.
    const long double scaled = static_cast<long double>(x) * 10000.0L;
    return static_cast<double>(std::nearbyintl(scaled) / 10000.0L);
}

double roundDecimals(double x, int decimals) {
    return fixedTextValue(x, decimals);
}

} // namespace ww
