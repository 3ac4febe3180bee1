/*
 * Expands the body to digits, takes a Luhn sum over them and accepts a text only when its last
 * character equals the digit derived.
 */
#include "common/Isin.h"

namespace ww {

namespace {

bool gross(QChar c) {
    return c >= u'A' && c <= u'Z';
}
bool ziffer(QChar c) {
    return c >= u'0' && c <= u'9';
}

} // namespace

QChar isinPruefziffer(QStringView rumpf) {
    QString ziffern;
    // A letter adds two digits, so the doubling runs over the expanded digits, not the characters.
    for (QChar c : rumpf)
        ziffern += ziffer(c) ? QString(c) : QString::number(c.toUpper().unicode() - 'A' + 10);
    int summe = 0;
    bool doppeln = true;
    for (auto it = ziffern.crbegin(); it != ziffern.crend(); ++it) {
        int d = it->digitValue();
        if (doppeln) {
            d *= 2;
            // 8 doubles to 16 and counts as 7.
            if (d > 9)
                d -= 9;
        }
        summe += d;
        doppeln = !doppeln;
    }
    // A sum of 70 gives 10, which the outer % 10 makes 0.
    return QChar('0' + (10 - summe % 10) % 10);
}

bool isinGueltig(QStringView text) {
    if (text.size() != 12 || !gross(text[0]) || !gross(text[1]))
        return false;
    for (qsizetype i = 2; i < 11; ++i)
        if (!gross(text[i]) && !ziffer(text[i]))
            return false;
    return isinPruefziffer(text.first(11)) == text[11];
}

} // namespace ww
