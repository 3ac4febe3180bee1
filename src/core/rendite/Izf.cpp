#include "rendite/Izf.h"

#include "common/Formats.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ww {

QString renditeText(const Rendite& r) {
    if (!r.berechenbar)
        return QStringLiteral("nicht berechenbar");
    return formatPercentGrouped(r.wert * 100);
}

namespace {

struct Fluss {
    double jahre; // since the first payment
    double betrag;
};

// The net present value scaled by a positive factor, so that no term
// overflows for any log rate L = ln(1 + r): only its sign and its root matter.
double barwertSkaliert(const std::vector<Fluss>& f, double L) {
    double maxExp = -std::numeric_limits<double>::infinity();
    for (const Fluss& x : f)
        maxExp = std::max(maxExp, -x.jahre * L);
    double s = 0;
    for (const Fluss& x : f)
        s += x.betrag * std::exp(-x.jahre * L - maxExp);
    return s;
}

// Brent's method on [a, b] with a sign change; always ends.
double brent(const std::vector<Fluss>& f, double a, double b) {
    double fa = barwertSkaliert(f, a), fb = barwertSkaliert(f, b);
    if (fa == 0)
        return a;
    if (fb == 0)
        return b;
    double c = a, fc = fa, d = b - a, e = d;
    for (int i = 0; i < 200; ++i) {
        if ((fb > 0) == (fc > 0)) {
            c = a;
            fc = fa;
            d = e = b - a;
        }
        if (std::abs(fc) < std::abs(fb)) {
            a = b;
            b = c;
            c = a;
            fa = fb;
            fb = fc;
            fc = fa;
        }
        const double tol = 2 * std::numeric_limits<double>::epsilon() * std::abs(b) + 1e-15;
        const double m = 0.5 * (c - b);
        if (std::abs(m) <= tol || fb == 0)
            return b;
        if (std::abs(e) >= tol && std::abs(fa) > std::abs(fb)) {
            const double s = fb / fa;
            double p, q;
            if (a == c) {
                p = 2 * m * s;
                q = 1 - s;
            } else {
                const double qq = fa / fc, r = fb / fc;
                p = s * (2 * m * qq * (qq - r) - (b - a) * (r - 1));
                q = (qq - 1) * (r - 1) * (s - 1);
            }
            if (p > 0)
                q = -q;
            else
                p = -p;
            if (2 * p < std::min(3 * m * q - std::abs(tol * q), std::abs(e * q))) {
                e = d;
                d = p / q;
            } else {
                d = m;
                e = d;
            }
        } else {
            d = m;
            e = d;
        }
        a = b;
        fa = fb;
        b += std::abs(d) > tol ? d : (m > 0 ? tol : -tol);
        fb = barwertSkaliert(f, b);
    }
    return b;
}

} // namespace

Rendite izf(std::vector<Zahlung> zahlungen) {
    return zinsfuss(std::move(zahlungen)).proJahr;
}

Zinsfuss zinsfuss(std::vector<Zahlung> zahlungen) {
    std::sort(zahlungen.begin(), zahlungen.end(),
              [](const Zahlung& a, const Zahlung& b) { return a.datum < b.datum; });
    Zinsfuss ergebnis;
    if (!zahlungen.empty() && zahlungen.front().datum.isValid() && zahlungen.back().datum.isValid())
        ergebnis.tage = zahlungen.front().datum.daysTo(zahlungen.back().datum);
    // The rate from its log L: per year and over the period.
    const auto mitLog = [&ergebnis](double L) {
        const double proJahr = std::expm1(L);
        const double imZeitraum = std::expm1(L * double(ergebnis.tage) / 365.0);
        if (std::isfinite(proJahr))
            ergebnis.proJahr = {true, proJahr};
        if (std::isfinite(imZeitraum))
            ergebnis.imZeitraum = {true, imZeitraum};
        return ergebnis;
    };
    // One sum per day; a day that sums to 0 carries nothing.
    std::vector<Zahlung> tage;
    bool nullRueckfluss = false; // an explicit payment of 0 after the first day
    for (const Zahlung& z : zahlungen) {
        if (!z.datum.isValid() || !std::isfinite(z.betrag))
            return {};
        if (z.betrag == 0 && !zahlungen.empty() && z.datum > zahlungen.front().datum)
            nullRueckfluss = true;
        if (!tage.empty() && tage.back().datum == z.datum)
            tage.back().betrag += z.betrag;
        else
            tage.push_back(z);
    }
    std::erase_if(tage, [](const Zahlung& z) { return z.betrag == 0; });
    const bool rein = std::any_of(tage.begin(), tage.end(), [](const Zahlung& z) { return z.betrag < 0; });
    const bool raus = std::any_of(tage.begin(), tage.end(), [](const Zahlung& z) { return z.betrag > 0; });
    if (rein && !raus && nullRueckfluss) {
        ergebnis.proJahr = ergebnis.imZeitraum = {true, -1.0};
        return ergebnis;
    }
    if (!rein || !raus || tage.size() < 2)
        return {};

    std::vector<Fluss> f;
    f.reserve(tage.size());
    for (const Zahlung& z : tage)
        f.push_back({tage.front().datum.daysTo(z.datum) / 365.0, z.betrag});

    // Walk outward from 0 % over L = ln(1 + r) on both sides at once; the
    // first step with a sign change holds the root nearest to 0 %. A log
    // rate beyond ±40 is a great loss or gain of a few days.
    static const double hoch[] = {0, 0.05, 0.1, 0.2, 0.3, 0.5, 0.7, 1,   1.5,  2,   3,
                                  5, 10,   20,  50,  100, 200, 400, 700, 2000, 1e4, 1e5};
    static const double tief[] = {0,  -0.05, -0.1, -0.2, -0.3, -0.5, -0.7,  -1,    -1.5, -2,   -3,
                                  -5, -10,   -20,  -40,  -100, -300, -1000, -3000, -1e4, -3e4, -1e5};
    static_assert(std::size(hoch) == std::size(tief));
    const double f0 = barwertSkaliert(f, 0);
    if (f0 == 0)
        return mitLog(0);
    bool gefunden = false;
    double besterL = 0;
    double fHoch = f0, fTief = f0;
    for (size_t i = 1; i < std::size(hoch) && !gefunden; ++i) {
        const double fh = barwertSkaliert(f, hoch[i]);
        if ((fHoch > 0) != (fh > 0) || fh == 0) {
            besterL = fh == 0 ? hoch[i] : brent(f, hoch[i - 1], hoch[i]);
            gefunden = true;
        }
        fHoch = fh;
        const double ft = barwertSkaliert(f, tief[i]);
        if ((fTief > 0) != (ft > 0) || ft == 0) {
            const double L = ft == 0 ? tief[i] : brent(f, tief[i], tief[i - 1]);
            if (!gefunden || std::abs(L) < std::abs(besterL))
                besterL = L;
            gefunden = true;
        }
        fTief = ft;
    }
    if (!gefunden)
        return {};
    return mitLog(besterL);
}

} // namespace ww
