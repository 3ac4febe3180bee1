#include "common/Formats.h"

#include <cmath>
#include <cstdio>

namespace ww {

QString fixedText(double x, int decimals) {
    if (!std::isfinite(x))
        return QStringLiteral("0");
    // Decimal digits of the value as a person would write it (15 significant).
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(x));
    const QByteArray sci(buf);
    const int ePos = sci.indexOf('e');
    QByteArray digits = sci.left(ePos);
    digits.remove(1, 1); // the '.'
    const int exponent = sci.mid(ePos + 1).toInt();
    // Position of the decimal point within digits: exponent + 1.
    int pointPos = exponent + 1;
    if (pointPos < 0) {
        digits.prepend(QByteArray(-pointPos, '0'));
        pointPos = 0;
    }
    if (digits.size() < pointPos + decimals + 1)
        digits.append(QByteArray(pointPos + decimals + 1 - digits.size(), '0'));
    // Keep pointPos + decimals digits, round on the next one.
    const int keep = pointPos + decimals;
    const bool roundUp = digits.at(keep) >= '5';
    QByteArray kept = digits.left(keep);
    if (kept.isEmpty())
        kept = "0", pointPos = 1;
    if (roundUp) {
        int i = kept.size() - 1;
        while (i >= 0 && kept[i] == '9') {
            kept[i] = '0';
            --i;
        }
        if (i >= 0) {
            kept[i] = char(kept[i] + 1);
        } else {
            kept.prepend('1');
            ++pointPos;
        }
    }
    if (keep == 0 && !roundUp)
        kept = QByteArray(1, '0'), pointPos = 1;
    QByteArray intPart = kept.left(pointPos);
    QByteArray fracPart = kept.mid(pointPos);
    while (intPart.size() > 1 && intPart.startsWith('0'))
        intPart.remove(0, 1);
    if (intPart.isEmpty())
        intPart = "0";
    bool zero = true;
    for (char c : intPart + fracPart)
        if (c != '0')
            zero = false;
    QString result = QString::fromLatin1(intPart);
    if (decimals > 0)
        result += QLatin1Char('.') + QString::fromLatin1(fracPart);
    if (x < 0 && !zero)
        result.prepend(QLatin1Char('-'));
    return result;
}

QString formatNumber(double x, int decimals, bool grouped) {
    const QString plain = fixedText(x, decimals);
    const bool negative = plain.startsWith(QLatin1Char('-'));
    const QString body = negative ? plain.mid(1) : plain;
    const int dot = body.indexOf(QLatin1Char('.'));
    QString intPart = dot < 0 ? body : body.left(dot);
    const QString frac = dot < 0 ? QString() : body.mid(dot + 1);
    if (grouped)
        for (int i = intPart.size() - 3; i > 0; i -= 3)
            intPart.insert(i, QLatin1Char('.'));
    QString result = intPart;
    if (!frac.isEmpty())
        result += QLatin1Char(',') + frac;
    return negative ? QLatin1Char('-') + result : result;
}

QString formatEuro(double x) {
    return formatNumber(x, 2) + QStringLiteral(" €");
}
QString formatRate(double x) {
    return formatNumber(x, 4) + QStringLiteral(" €");
}
QString formatPercent(double x) {
    return formatNumber(x, 2, false) + QStringLiteral(" %");
}
QString formatPercentGrouped(double x) {
    return formatNumber(x, 2) + QStringLiteral(" %");
}

int quantityDecimals(const QString& typ) {
    return typ == QLatin1String("Krypto") ? 8 : 5;
}

QString formatQuantity(double x, const QString& typ) {
    if (std::isfinite(x) && x == std::trunc(x))
        return formatNumber(x, 0);
    return formatNumber(x, quantityDecimals(typ));
}

double parseGermanNumber(const QString& text, bool* ok) {
    QString t = text.trimmed();
    t.remove(QStringLiteral("€")).remove(QLatin1Char('%'));
    t = t.trimmed();
    t.remove(QLatin1Char('.'));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool good = false;
    const double v = t.isEmpty() ? 0.0 : t.toDouble(&good);
    if (ok)
        *ok = good;
    return good ? v : 0.0;
}

QString formatDate(const QDate& d) {
    return d.toString(QStringLiteral("dd.MM.yyyy"));
}
QString formatOrderDateTime(const QDateTime& dt) {
    return dt.toString(QStringLiteral("dd.MM.yyyy hh:mm"));
}
QString formatPriceTime(const QDateTime& dt) {
    return dt.toString(QStringLiteral("dd.MM.yyyy | hh:mm"));
}

QString storedDate(const QDate& d) {
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}
QString storedDateTimeShort(const QDateTime& dt) {
    return dt.toString(QStringLiteral("yyyy-MM-dd hh:mm"));
}
QString storedDateTimeLong(const QDateTime& dt) {
    return dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
}

QDateTime parseStoredDateTime(const QString& text) {
    QString t = text.trimmed();
    t.replace(QLatin1Char('T'), QLatin1Char(' '));
    static const char* const forms[] = {"yyyy-MM-dd hh:mm:ss.zzz", "yyyy-MM-dd hh:mm:ss", "yyyy-MM-dd hh:mm",
                                        "yyyy-MM-dd"};
    for (const char* form : forms) {
        const QDateTime dt = QDateTime::fromString(t, QString::fromLatin1(form));
        if (dt.isValid())
            return dt;
    }
    return {};
}

QDate parseStoredDate(const QString& text) {
    return parseStoredDateTime(text).date();
}

} // namespace ww
