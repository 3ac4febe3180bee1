#pragma once

#include <QDate>
#include <QString>
#include <vector>

namespace ww {

// One payment between the investor and the depot: betrag < 0 is money put in
// (a buy with its fees, a deposit), > 0 money back (sale proceeds net of fees
// and taxes, a net dividend, a withdrawal, the value at the end date).
struct Zahlung {
    QDate datum;
    double betrag = 0;
};

// A rate as a fraction (0.05 = 5 %), always finite; berechenbar false when
// the flows admit no rate.
struct Rendite {
    bool berechenbar = false;
    double wert = 0;
};

// "5,00 %" (grouped, two decimals) or "nicht berechenbar".
QString renditeText(const Rendite& r);

// Internal rate of return (XIRR): the annual rate r with
// Σ betrag_i · (1 + r)^(−t_i) = 0, t_i = days since the first payment / 365.
// Payments of one day are summed first. The solver walks outward from 0 % on
// both sides to a sign change and closes in with Brent's method, so it always
// ends; when several rates solve it, the one nearest to 0 % is taken. Signs
// that change without any rate solving it (money back before and after money
// put in) give not computable. The log rate L = ln(1 + r) is sought from
// −10^5 to 10^5, so that a great loss or gain of a few days still has its
// rate; r itself is not computable where 1 + r is no finite double.
//
// Not computable: no payment, all payments on one day, no payment of each
// sign. One exception: money put in and nothing back, where the money back is
// an explicit payment of 0 on a later day (a position whose end value is 0):
// that is a total loss, −100 %, the limit of the rate as the end value falls
// to 0.
Rendite izf(std::vector<Zahlung> zahlungen);

// The IZF with the period it spans, for the places that show a return with
// its period (rendite/RenditeZeitraum).
struct Zinsfuss {
    Rendite proJahr;    // izf()
    Rendite imZeitraum; // (1 + r)^(tage / 365) − 1, also where 1 + r is beyond a double
    qint64 tage = 0;    // from the first payment to the last
};
// izf() and the return of its period, both from the same solved log rate:
// a loss of 40 % in 5 days is an annual rate that no double tells from
// −100 %, yet its period's return is exact.
Zinsfuss zinsfuss(std::vector<Zahlung> zahlungen);

} // namespace ww
