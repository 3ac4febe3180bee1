#include "csv/CsvText.h"

#include "common/Formats.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <QStringDecoder>

namespace ww {

QString csvZahl(double x) {
    if (!std::isfinite(x) || x == 0)
        return QStringLiteral("0");
    // Above the largest 15-digit number below the double maximum the text
    // would round up past it and read back as infinity.
    int exponent = 0;
    QByteArray digits = significantDigits(std::min(std::fabs(x), 1.79769313486231e308), &exponent);
    while (digits.size() > 1 && digits.endsWith('0'))
        digits.chop(1);
    // The decimal point stands after exponent + 1 digits.
    const int point = exponent + 1;
    QByteArray text;
    if (point <= 0)
        text = "0," + QByteArray(-point, '0') + digits;
    else if (point >= digits.size())
        text = digits + QByteArray(point - digits.size(), '0');
    else
        text = digits.left(point) + ',' + digits.mid(point);
    if (x < 0)
        text.prepend('-');
    return QString::fromLatin1(text);
}

double csvZahlLesen(QStringView text, int shift, bool* ok) {
    *ok = false;
    text = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    // Rebuilt in the form from_chars reads: digits, '.', digits, 'e', exponent.
    char c[400];
    int n = 0;
    // Room for the longest number csvZahl writes: the smallest subnormal
    // double has 339 digits ("0," then 323 zeros then 15 digits).
    const int maxDigits = 340;
    int digitCount = 0;
    const auto digit = [&text, &i] { return i < text.size() && text[i] >= u'0' && text[i] <= u'9'; };
    while (digit() && digitCount < maxDigits)
        c[n++] = char(text[i++].unicode()), ++digitCount;
    if (i < text.size() && text[i] == u',') {
        c[n++] = '.';
        ++i;
        while (digit() && digitCount < maxDigits)
            c[n++] = char(text[i++].unicode()), ++digitCount;
    }
    if (digitCount == 0)
        return 0;
    long exponent = 0;
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        bool expNegative = false;
        if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
            expNegative = text[i++] == u'-';
        int expDigits = 0;
        while (digit() && expDigits < 6)
            exponent = exponent * 10 + (text[i++].unicode() - '0'), ++expDigits;
        if (expDigits == 0)
            return 0;
        if (expNegative)
            exponent = -exponent;
    }
    if (i != text.size())
        return 0;
    const auto [expEnd, expEc] = std::to_chars(c + n + 1, c + sizeof c, exponent + shift);
    c[n] = 'e';
    n = int(expEnd - c);
    double value = 0;
    const auto [end, ec] = std::from_chars(c, c + n, value);
    if (expEc != std::errc() || ec != std::errc() || end != c + n || !std::isfinite(value))
        return 0;
    *ok = true;
    return negative ? -value : value;
}

namespace {

// Windows-1252 differs from Latin-1 only in 0x80-0x9F; the five bytes it
// leaves undefined keep their Latin-1 meaning, as Windows itself reads them.
constexpr char16_t kCp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString fromWindows1252(QByteArrayView bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        *out++ = QChar(b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : char16_t(b));
    }
    return text;
}

} // namespace

QString csvDekodieren(const QByteArray& bytes) {
    // The decoder drops a leading byte-order mark. Stateless, a sequence cut
    // off at the end of the file is an error rather than silently dropped.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    // CR and LF are the same byte in both encodings and never part of a
    // UTF-8 sequence, so the lines can be cut before decoding.
    QByteArrayView rest(bytes);
    if (rest.startsWith("\xEF\xBB\xBF"))
        rest = rest.sliced(3);
    text.clear();
    text.reserve(rest.size());
    while (!rest.isEmpty()) {
        qsizetype ende = 0;
        while (ende < rest.size() && rest[ende] != '\r' && rest[ende] != '\n')
            ++ende;
        while (ende < rest.size() && (rest[ende] == '\r' || rest[ende] == '\n'))
            ++ende;
        const QByteArrayView zeile = rest.first(ende);
        text += zeile.isValidUtf8() ? QString::fromUtf8(zeile) : fromWindows1252(zeile);
        rest = rest.sliced(ende);
    }
    return text;
}

bool CsvZeilen::naechste(QStringView& zeile) {
    if (m_pos >= m_text.size())
        return false;
    if (m_lf < m_pos) {
        m_lf = m_text.indexOf(u'\n', m_pos);
        if (m_lf < 0)
            m_lf = m_text.size();
    }
    zeile = m_text.sliced(m_pos, m_lf - m_pos);
    const qsizetype cr = zeile.indexOf(u'\r');
    if (cr < 0) {
        m_pos = m_lf + 1;
        return true;
    }
    // CRs right before an LF end the line with it: CR LF, and the CR CR LF of
    // a file whose line ends were converted twice, which always read as one.
    qsizetype nachCr = cr;
    while (nachCr < zeile.size() && zeile[nachCr] == u'\r')
        ++nachCr;
    zeile.truncate(cr);
    if (nachCr == m_lf - m_pos && m_lf < m_text.size())
        m_pos = m_lf + 1;
    else
        m_pos += cr + 1; // a CR alone
    return true;
}

bool csvFelder(QStringView line, int count, QList<QStringView>& fields) {
    fields.clear();
    for (int f = 0; f < count - 1; ++f) {
        const qsizetype end = line.indexOf(u';');
        if (end < 0)
            return false;
        fields.append(line.left(end));
        line = line.mid(end + 1);
    }
    fields.append(line.trimmed());
    return true;
}

} // namespace ww
