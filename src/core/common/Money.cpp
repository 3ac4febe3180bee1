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

double kontenstand(double K, double P, double V, double A) {
    return money4(money4(K) - money4(P) + money4(V) - money4(A));
}

} // namespace ww
