/*
 * Turns months into the text keys and day bounds that the statistics compare with stored dates,
 * and turns keys back into months.
 */
#include "stats/Monate.h"

namespace ww {

QString Monat::schluessel() const {
    return QStringLiteral("%1-%2").arg(jahr, 4, 10, QLatin1Char('0')).arg(monat, 2, 10, QLatin1Char('0'));
}

QString Monat::erster() const {
    return schluessel() + QStringLiteral("-01");
}

QString Monat::letzter() const {
    return schluessel() + QStringLiteral("-31");
}

Monat monatAusSchluessel(QStringView s) {
    // Accepts ASCII digits only; QChar::isDigit would also let digits of other scripts through.
    const auto ziffer = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    if (s.size() != 7 || s[4] != QLatin1Char('-'))
        return {};
    // Position 4 is the dash checked above. "2023-13" passes this loop and fails at the range
    // check.
    for (int i : {0, 1, 2, 3, 5, 6})
        if (!ziffer(s[i]))
            return {};
    const int monat = s.mid(5, 2).toInt();
    if (monat < 1 || monat > 12)
        return {};
    return {s.left(4).toInt(), monat};
}

} // namespace ww
