#pragma once

namespace ww {

// Rounds to 1/10000 with ties to even: the four-decimal currency value used
// wherever sums and derived depot figures are read or written.
double money4(double x);

// The cash of the accounts, C := K − P + V − A (bookings, purchase price of
// the positions, result and fees of the orders), each sum and the figure read
// as four-decimal currency values: one rule for the valuation, the day's
// value and the worked-out value history.
double kontenstand(double K, double P, double V, double A);

// Rounds to the given number of decimals, halves away from zero, on the
// decimal text of the value (so 2.675 → 2.68, as a user reads it).
double roundDecimals(double x, int decimals);

} // namespace ww
