#pragma once

namespace ww {

// Rounds to 1/10000 with ties to even: the four-decimal currency value used
// wherever sums and derived depot figures are read or written.
double money4(double x);

// Rounds to the given number of decimals, halves away from zero, on the
// decimal text of the value (so 2.675 → 2.68, as a user reads it).
double roundDecimals(double x, int decimals);

} // namespace ww
