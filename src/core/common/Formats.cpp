#include "common/Formats.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <QRegularExpression>
#include <QVarLengthArray>
#include <string>

namespace ww {

namespace {

// The 15 significant decimal digits of |x| (finite) into d[0..14], and the
// power of ten of the first digit.
int ziffernSchreiben(double x, char* d) {
    char sci[32];
    const char* ende =
        std::to_chars(sci, sci + sizeof sci, std::fabs(x), std::chars_format::scientific, 14).ptr;
    const char* e = static_cast<const char*>(std::memchr(sci, 'e', size_t(ende - sci)));
    int exponent = 0;
    std::from_chars(e[1] == '+' ? e + 2 : e + 1, ende, exponent);
    d[0] = sci[0];
    std::memcpy(d + 1, sci + 2, 14); // past the '.'
    return exponent;
}

// fixedText's text without its sign ("int.frac", the point only with
// decimals) and whether it carries one. Built on the stack for the usual
// sizes: every entered value is rounded through it (roundDecimals), and a
// string's allocations cost more than the rounding.
struct Festkomma {
    QVarLengthArray<char, 400> text;
    bool negativ = false;
};

Festkomma festkomma(double x, int decimals) {
    Festkomma f;
    if (!std::isfinite(x)) {
        f.text.append('0');
        return f;
    }
    // Decimal digits of the value as a person would write it (15 significant).
    char signifikant[15];
    const int exponent = ziffernSchreiben(x, signifikant);
    QVarLengthArray<char, 400> digits;
    // Position of the decimal point within digits.
    int pointPos = exponent + 1;
    if (pointPos < 0) {
        digits.insert(digits.end(), -pointPos, '0');
        pointPos = 0;
    }
    digits.append(signifikant, 15);
    // Keep pointPos + decimals digits, round on the next one.
    const int keep = pointPos + decimals;
    if (digits.size() < keep + 1)
        digits.insert(digits.end(), keep + 1 - digits.size(), '0');
    const bool roundUp = digits[keep] >= '5';
    digits.resize(keep);
    if (digits.isEmpty()) {
        digits.append('0');
        pointPos = 1;
    }
    if (roundUp) {
        qsizetype i = digits.size() - 1;
        while (i >= 0 && digits[i] == '9')
            digits[i--] = '0';
        if (i >= 0) {
            ++digits[i];
        } else {
            digits.insert(digits.begin(), '1');
            ++pointPos;
        }
    }
    // The whole part without leading zeros, "0" at least.
    qsizetype start = 0;
    while (start < pointPos - 1 && digits[start] == '0')
        ++start;
    if (pointPos == 0)
        f.text.append('0');
    bool zero = true;
    for (qsizetype i = start; i < digits.size(); ++i) {
        if (i == pointPos)
            f.text.append('.');
        f.text.append(digits[i]);
        zero = zero && digits[i] == '0';
    }
    f.negativ = x < 0 && !zero;
    return f;
}

} // namespace

QByteArray significantDigits(double x, int* exponent) {
    char d[15];
    *exponent = ziffernSchreiben(x, d);
    return QByteArray(d, 15);
}

QString fixedText(double x, int decimals) {
    const Festkomma f = festkomma(x, decimals);
    const QString text = QString::fromLatin1(f.text.data(), f.text.size());
    return f.negativ ? QLatin1Char('-') + text : text;
}

double fixedTextValue(double x, int decimals) {
    const Festkomma f = festkomma(x, decimals);
    double v = 0.0;
    // Read as QString::toDouble reads the text: correctly rounded, and
    // beyond the largest double infinite.
    if (std::from_chars(f.text.data(), f.text.data() + f.text.size(), v).ec == std::errc::result_out_of_range)
        v = HUGE_VAL;
    return f.negativ ? -v : v;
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

namespace {

// The forms a typed or pasted number may take, whole or begun. A lone dot
// (the alternative "lone") is decided by its digits below; beside a comma,
// dots can only be grouping: groups of three after a first of one to three
// digits. Blanks include the non-breaking ones that copied amounts carry.
const QRegularExpression& zahlenform() {
    static const QRegularExpression form(
        QStringLiteral("^[\\s\\x{00A0}\\x{202F}]*(?<sign>[-+])?"
                       "(?:(?<loneInt>\\d*)\\.(?<loneFrac>\\d*)"
                       "|(?<int>[1-9]\\d{0,2}(?:\\.\\d{3})+|\\d*)(?:,(?<frac>\\d*))?)"
                       "[\\s\\x{00A0}\\x{202F}]*(?<unit>[€%])?[\\s\\x{00A0}\\x{202F}]*$"));
    return form;
}

void ziffernAnhaengen(std::string& out, QStringView digits) {
    for (const QChar c : digits)
        if (c != u'.')
            out += char(c.unicode());
}

} // namespace

NumberReading readGermanNumber(QStringView text) {
    NumberReading r;
    const QRegularExpressionMatch m =
        zahlenform().match(text, 0, QRegularExpression::PartialPreferCompleteMatch);
    if (m.hasPartialMatch())
        r.state = NumberReading::State::Partial;
    if (!m.hasMatch())
        return r;
    QStringView whole = m.capturedView(u"int");
    QStringView frac = m.capturedView(u"frac");
    if (m.hasCaptured(u"loneInt")) {
        whole = m.capturedView(u"loneInt");
        frac = m.capturedView(u"loneFrac");
        // Grouping needs a first group of one to three digits without a
        // leading zero and exactly three digits after the dot; anything else
        // is the decimal point.
        r.groupingGuessed = frac.size() == 3 && !whole.isEmpty() && whole.size() <= 3 && whole[0] != u'0';
    }
    // The digits as from_chars reads them: "1234.56".
    std::string c;
    ziffernAnhaengen(c, whole);
    if (r.groupingGuessed) {
        ziffernAnhaengen(c, frac);
    } else if (!frac.isEmpty()) {
        c += '.';
        ziffernAnhaengen(c, frac);
    }
    if (m.hasCaptured(u"unit"))
        r.unit = m.capturedView(u"unit").front();
    if (c.empty()) {
        r.state = NumberReading::State::Partial; // "", "-", ",", " €"
        return r;
    }
    double v = 0.0;
    const auto [end, ec] = std::from_chars(c.data(), c.data() + c.size(), v);
    if (ec != std::errc() || end != c.data() + c.size() || !std::isfinite(v))
        return r;
    r.state = NumberReading::State::Number;
    r.value = m.capturedView(u"sign") == u"-" ? -v : v;
    return r;
}

double parseGermanNumber(QStringView text, bool* ok) {
    const NumberReading r = readGermanNumber(text);
    const bool good = r.state == NumberReading::State::Number;
    if (ok)
        *ok = good;
    return good ? r.value : 0.0;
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

namespace {

// Writes n digits of v, leading zeros included.
char* ziffern(char* p, int v, int n) {
    for (int i = n - 1; i >= 0; --i, v /= 10)
        p[i] = char('0' + v % 10);
    return p + n;
}

// The stored texts are written for every price and order; the locale's
// general formatter costs more than the rows' writing. Years of four digits
// take this way, any other the formatter's.
bool vierstellig(const QDate& d) {
    return d.isValid() && d.year() >= 1000 && d.year() <= 9999;
}

char* datumSchreiben(char* p, const QDate& d) {
    p = ziffern(p, d.year(), 4);
    *p++ = '-';
    p = ziffern(p, d.month(), 2);
    *p++ = '-';
    return ziffern(p, d.day(), 2);
}

// " hh:mm" after a date.
char* minuteSchreiben(char* p, const QTime& t) {
    *p++ = ' ';
    p = ziffern(p, t.hour(), 2);
    *p++ = ':';
    return ziffern(p, t.minute(), 2);
}

} // namespace

QString storedDate(const QDate& d) {
    if (!vierstellig(d))
        return d.toString(QStringLiteral("yyyy-MM-dd"));
    char buf[10];
    datumSchreiben(buf, d);
    return QString::fromLatin1(buf, sizeof buf);
}
QString storedDateTimeShort(const QDateTime& dt) {
    if (!dt.isValid() || !vierstellig(dt.date()))
        return dt.toString(QStringLiteral("yyyy-MM-dd hh:mm"));
    char buf[16];
    minuteSchreiben(datumSchreiben(buf, dt.date()), dt.time());
    return QString::fromLatin1(buf, sizeof buf);
}
QString storedDateTimeLong(const QDateTime& dt) {
    if (!dt.isValid() || !vierstellig(dt.date()))
        return dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
    const QTime t = dt.time();
    char buf[23];
    char* p = minuteSchreiben(datumSchreiben(buf, dt.date()), t);
    *p++ = ':';
    p = ziffern(p, t.second(), 2);
    *p++ = '.';
    ziffern(p, t.msec(), 3);
    return QString::fromLatin1(buf, sizeof buf);
}

QDateTime aufMinute(const QDateTime& dt) {
    QDateTime minute = dt;
    if (dt.isValid())
        minute.setTime(QTime(dt.time().hour(), dt.time().minute()));
    return minute;
}

namespace {

// Digits at [pos, pos + n) as a number; -1 when any is not a digit.
int digitsAt(QStringView t, int pos, int n) {
    if (pos + n > t.size())
        return -1;
    int value = 0;
    for (int i = pos; i < pos + n; ++i) {
        const char16_t c = t[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// The stored forms read by position: this runs for every row of a grid.
QDateTime parseFixedForms(QStringView t) {
    const int y = digitsAt(t, 0, 4), mo = digitsAt(t, 5, 2), d = digitsAt(t, 8, 2);
    if (y < 0 || mo < 0 || d < 0 || t[4] != u'-' || t[7] != u'-')
        return {};
    const QDate date(y, mo, d);
    if (t.size() == 10)
        return date.isValid() ? QDateTime(date, QTime(0, 0)) : QDateTime();
    if (t.size() < 16 || (t[10] != u' ' && t[10] != u'T') || t[13] != u':')
        return {};
    const int h = digitsAt(t, 11, 2), mi = digitsAt(t, 14, 2);
    int sec = 0, ms = 0;
    if (t.size() == 16) {
    } else if (t.size() >= 19 && t[16] == u':' && (sec = digitsAt(t, 17, 2)) >= 0) {
        if (t.size() == 23 && t[19] == u'.')
            ms = digitsAt(t, 20, 3);
        else if (t.size() != 19)
            return {};
    } else {
        return {};
    }
    if (h < 0 || mi < 0 || ms < 0)
        return {};
    const QTime time(h, mi, sec, ms);
    return date.isValid() && time.isValid() ? QDateTime(date, time) : QDateTime();
}

} // namespace

QDateTime parseStoredDateTime(const QString& text) {
    const QStringView trimmed = QStringView(text).trimmed();
    if (const QDateTime fast = parseFixedForms(trimmed); fast.isValid())
        return fast;
    QString t = trimmed.toString();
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
    // A day alone (bookings, the value and price history) needs no time of
    // day, and building one for it costs more than reading the digits.
    const QStringView t = QStringView(text).trimmed();
    if (t.size() == 10) {
        const int y = digitsAt(t, 0, 4), mo = digitsAt(t, 5, 2), d = digitsAt(t, 8, 2);
        if (y >= 0 && mo >= 0 && d >= 0 && t[4] == u'-' && t[7] == u'-')
            return QDate(y, mo, d);
    }
    return parseStoredDateTime(text).date();
}

namespace {

// The parts of a stored date text, read by position; the time parts are 0
// when the text holds the day only.
struct StoredParts {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
};

bool readStored(QStringView text, StoredParts& p) {
    const QStringView t = text.trimmed();
    p.y = digitsAt(t, 0, 4);
    p.mo = digitsAt(t, 5, 2);
    p.d = digitsAt(t, 8, 2);
    if (p.y < 0 || p.mo < 0 || p.d < 0 || t[4] != u'-' || t[7] != u'-' || !QDate::isValid(p.y, p.mo, p.d))
        return false;
    p.h = p.mi = p.s = p.ms = 0;
    if (t.size() == 10)
        return true;
    if (t.size() < 16 || (t[10] != u' ' && t[10] != u'T') || t[13] != u':')
        return false;
    p.h = digitsAt(t, 11, 2);
    p.mi = digitsAt(t, 14, 2);
    if (t.size() > 16) {
        if (t.size() < 19 || t[16] != u':' || (p.s = digitsAt(t, 17, 2)) < 0)
            return false;
        if (t.size() == 23 && t[19] == u'.')
            p.ms = digitsAt(t, 20, 3);
        else if (t.size() != 19)
            return false;
    }
    return p.h >= 0 && p.mi >= 0 && p.ms >= 0 && QTime::isValid(p.h, p.mi, p.s, p.ms);
}

void appendTwo(QString& out, int v) {
    out += QChar(u'0' + v / 10);
    out += QChar(u'0' + v % 10);
}

// "dd.mm.yyyy"
void appendDay(QString& out, const StoredParts& p) {
    appendTwo(out, p.d);
    out += QLatin1Char('.');
    appendTwo(out, p.mo);
    out += QLatin1Char('.');
    appendTwo(out, p.y / 100);
    appendTwo(out, p.y % 100);
}

// "hh:mm", or "hh:mm:ss"
void appendTime(QString& out, const StoredParts& p, bool seconds) {
    appendTwo(out, p.h);
    out += QLatin1Char(':');
    appendTwo(out, p.mi);
    if (seconds) {
        out += QLatin1Char(':');
        appendTwo(out, p.s);
    }
}

QString dayAndTime(QStringView stored, QLatin1String between) {
    StoredParts p;
    if (!readStored(stored, p))
        return {};
    QString out;
    out.reserve(19);
    appendDay(out, p);
    out += between;
    appendTime(out, p, false);
    return out;
}

} // namespace

QString orderDateTimeText(QStringView stored) {
    return dayAndTime(stored, QLatin1String(" "));
}

QString priceTimeText(QStringView stored) {
    return dayAndTime(stored, QLatin1String(" | "));
}

QString dayTimeText(QStringView stored) {
    StoredParts p;
    if (!readStored(stored, p))
        return {};
    QString out;
    out.reserve(19);
    appendDay(out, p);
    if (p.h != 0 || p.mi != 0 || p.s != 0 || p.ms != 0) {
        out += QLatin1Char(' ');
        appendTime(out, p, true);
    }
    return out;
}

bool showsMinus(double x, int decimals) {
    return x < 0 && fixedText(x, decimals).startsWith(QLatin1Char('-'));
}

} // namespace ww
