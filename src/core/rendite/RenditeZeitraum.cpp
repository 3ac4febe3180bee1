/*
 * Turns a return and the number of days it was earned in into the German text shown for it.
 * renditeMitZeitraum joins the period's own return, its length and, from 365 days on, the annual
 * rate; zinsfussText feeds it the two fields of an IZF.
 */
#include "rendite/RenditeZeitraum.h"

#include "common/Formats.h"
#include "common/Money.h"

#include <cmath>

namespace ww {

namespace {
constexpr qint64 kJahr = 365;
}

Rendite renditeProJahr(const Rendite& imZeitraum, qint64 tage) {
    if (!imZeitraum.berechenbar || tage <= 0)
        return {};
    // (1 + wert)^(365 / tage) − 1 by way of logarithms, which keeps the digits of small returns:
    // 0.21 over 730 days gives 0.10. A total loss (−1) stays −1; anything below gives NaN, refused
    // by the next check.
    const double wert = std::expm1(std::log1p(imZeitraum.wert) * double(kJahr) / double(tage));
    if (!std::isfinite(wert))
        return {};
    return {true, wert};
}

QString zeitraumText(qint64 tage) {
    if (tage < kJahr)
        return tage == 1 ? QStringLiteral("1 Tag") : QStringLiteral("%1 Tagen").arg(tage);
    // Rounded before the comparison, so 383 days (1.049) still read "1 Jahr" while 384 (1.052)
    // read "1,1 Jahren".
    const double jahre = roundDecimals(double(tage) / double(kJahr), 1);
    if (jahre == 1)
        return QStringLiteral("1 Jahr");
    QString zahl = formatNumber(jahre, 1);
    if (zahl.endsWith(QStringLiteral(",0")))
        zahl.chop(2);
    return zahl + QStringLiteral(" Jahren");
}

QString renditeMitZeitraum(const Rendite& imZeitraum, qint64 tage) {
    if (!imZeitraum.berechenbar || tage <= 0)
        return renditeText(imZeitraum);
    const QString text = renditeText(imZeitraum) + QStringLiteral(" in ") + zeitraumText(tage);
    const Rendite proJahr = renditeProJahr(imZeitraum, tage);
    if (tage < kJahr || !proJahr.berechenbar)
        return text;
    return text + QStringLiteral(" (") + renditeText(proJahr) + QStringLiteral(" p. a.)");
}

QString zinsfussText(const Zinsfuss& z) {
    return renditeMitZeitraum(z.imZeitraum, z.tage);
}

} // namespace ww
