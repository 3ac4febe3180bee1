#pragma once
// Comparing rates in the return tests: a rate as "ja:wert" or "nein", so that
// a mismatch shows both sides.
#include "rendite/Izf.h"

#include <algorithm>
#include <cmath>
#include <QDate>
#include <QTest>

namespace ww::test {

inline QDate tag(const char* t) {
    return QDate::fromString(QString::fromLatin1(t), Qt::ISODate);
}

inline QString text(const Rendite& r) {
    return r.berechenbar ? QStringLiteral("ja:%1").arg(r.wert, 0, 'g', 12) : QStringLiteral("nein");
}

inline void rateVergleichen(const Rendite& ist, bool berechenbar, double soll) {
    QCOMPARE(ist.berechenbar, berechenbar);
    if (berechenbar && std::abs(ist.wert - soll) > 1e-9 * std::max(1.0, std::abs(soll)))
        QFAIL(qPrintable(QStringLiteral("Rate %1, erwartet %2").arg(text(ist)).arg(soll, 0, 'g', 12)));
}

} // namespace ww::test
