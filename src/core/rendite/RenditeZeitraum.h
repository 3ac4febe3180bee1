#pragma once

#include "rendite/Izf.h"

#include <QString>

namespace ww {

// A return and the days it was earned in. An annual rate over a few days
// is correct and alarming to read (+5 % in 5 days is 3.422 % a year), so
// every place that shows an IZF or a TTWROR shows the period's own return
// with its length, through one text.

// The annual rate of a period's return (Act/365). Not computable without a
// rate, without days, or where the result is no finite number.
Rendite renditeProJahr(const Rendite& imZeitraum, qint64 tage);

// The length after "in": "1 Tag", "5 Tagen"; from 365 days on in years of
// 365 days to one decimal: "1 Jahr", "1,5 Jahren", "2 Jahren".
QString zeitraumText(qint64 tage);

// A period's own return as it is shown: below a year marked with the
// period ("5,00 % in 5 Tagen"), from a year on with the annual rate beside
// it ("21,00 % in 2 Jahren (10,00 % p. a.)"); "nicht berechenbar" without a
// rate.
QString renditeMitZeitraum(const Rendite& imZeitraum, qint64 tage);
// The same for an IZF: the return of its period.
QString zinsfussText(const Zinsfuss& z);

} // namespace ww
