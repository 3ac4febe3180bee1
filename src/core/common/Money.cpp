#include "common/Money.h"

#include "common/Formats.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace ww {

double money4(double x) {
    // Extended precision keeps the product exact enough that only true
    // ties meet the even rule.
    const long double scaled = static_cast<long double>(x) * 10000.0L;
    return static_cast<double>(std::nearbyintl(scaled) / 10000.0L);
}

double roundDecimals(double x, int decimals) {
    // The steps of fixedText on a buffer of the stack: every entered value
    // passes here, and the text's allocations cost more than the rounding.
    constexpr int kMaxDecimals = 30;
    if (!std::isfinite(x))
        return 0.0;
    if (decimals < 0 || decimals > kMaxDecimals)
        return fixedText(x, decimals).toDouble();
    char sci[32];
    const char* sciEnd =
        std::to_chars(sci, sci + sizeof sci, std::fabs(x), std::chars_format::scientific, 14).ptr;
    const char* e = static_cast<const char*>(std::memchr(sci, 'e', size_t(sciEnd - sci)));
    int exponent = 0;
    std::from_chars(e[1] == '+' ? e + 2 : e + 1, sciEnd, exponent);
    // 15 significant digits, then the decimal point after pointPos of them.
    char digits[400];
    int n = 0;
    int pointPos = exponent + 1;
    if (pointPos < 0) {
        std::memset(digits, '0', size_t(-pointPos));
        n = -pointPos;
        pointPos = 0;
    }
    digits[n++] = sci[0];
    std::memcpy(digits + n, sci + 2, 14);
    n += 14;
    const int keep = pointPos + decimals;
    if (n < keep + 1) {
        std::memset(digits + n, '0', size_t(keep + 1 - n));
        n = keep + 1;
    }
    const bool roundUp = digits[keep] >= '5';
    // kept: the digits up to keep, rounded up on the next one; a carry past
    // the first digit adds a leading '1'.
    char kept[402];
    int k = 1; // kept[0] is room for that carry
    std::memcpy(kept + 1, digits, size_t(keep));
    k += keep;
    int start = 1;
    if (keep == 0) {
        kept[k++] = '0';
        pointPos = 1;
    }
    if (roundUp && keep > 0) {
        int i = k - 1;
        while (i >= start && kept[i] == '9')
            kept[i--] = '0';
        if (i >= start) {
            ++kept[i];
        } else {
            kept[0] = '1';
            start = 0;
            ++pointPos;
        }
    } else if (roundUp) {
        kept[start] = '1'; // a value below one rounded up to a whole one
    }
    // The text "int.frac" read back as a double: the same correctly rounded
    // reading as QString::toDouble.
    char text[420];
    int t = 0;
    bool zero = true;
    if (pointPos == 0)
        text[t++] = '0';
    for (int i = start; i < k; ++i) {
        if (i - start == pointPos)
            text[t++] = '.';
        text[t++] = kept[i];
        zero = zero && kept[i] == '0';
    }
    double result = 0;
    if (std::from_chars(text, text + t, result).ec != std::errc())
        return fixedText(x, decimals).toDouble(); // beyond the largest double: as the text reads
    return x < 0 && !zero ? -result : result;
}

} // namespace ww
