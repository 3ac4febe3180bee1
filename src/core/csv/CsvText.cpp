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

namespace {

bool zeilenende(QChar c) {
    return c == u'\r' || c == u'\n';
}

// The line ends inside a quoted field, by the same rule as between records.
int zeilenendenIn(QStringView text) {
    int n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n') {
            ++n;
        } else if (text[i] == u'\r') {
            qsizetype nachCr = i;
            while (nachCr < text.size() && text[nachCr] == u'\r')
                ++nachCr;
            ++n;
            if (nachCr < text.size() && text[nachCr] == u'\n')
                i = nachCr; // CRs before an LF end one line with it
        }
    }
    return n;
}

} // namespace

bool CsvSaetze::amZeilenende() const {
    return m_pos < m_text.size() && zeilenende(m_text[m_pos]);
}

void CsvSaetze::zeilenendeUeberspringen() {
    if (!amZeilenende())
        return;
    ++m_naechsteZeile;
    if (m_text[m_pos] == u'\n') {
        ++m_pos;
        return;
    }
    // CRs right before an LF end the line with it: CR LF, and the CR CR LF of
    // a file whose line ends were converted twice, which always read as one.
    qsizetype nachCr = m_pos;
    while (nachCr < m_text.size() && m_text[nachCr] == u'\r')
        ++nachCr;
    m_pos = nachCr < m_text.size() && m_text[nachCr] == u'\n' ? nachCr + 1 : m_pos + 1;
}

QStringView CsvSaetze::eigen(QString text) {
    m_eigene.push_back(std::move(text));
    return m_eigene.back();
}

bool CsvSaetze::feldLesen(Feld& feld) {
    const qsizetype anfang = m_pos;
    if (anfang < m_text.size() && m_text[anfang] == u'"') {
        qsizetype i = anfang + 1;
        bool doppelt = false;
        for (;;) {
            const qsizetype q = m_text.indexOf(u'"', i);
            if (q < 0)
                return false;
            if (q + 1 < m_text.size() && m_text[q + 1] == u'"') {
                doppelt = true;
                i = q + 2;
                continue;
            }
            if (q + 1 == m_text.size() || m_text[q + 1] == u';' || zeilenende(m_text[q + 1])) {
                const QStringView inhalt = m_text.sliced(anfang + 1, q - anfang - 1);
                m_naechsteZeile += zeilenendenIn(inhalt);
                feld.text =
                    doppelt ? eigen(inhalt.toString().replace(QStringLiteral("\"\""), QStringLiteral("\"")))
                            : inhalt;
                feld.quotiert = true;
                m_pos = q + 1;
                return true;
            }
            break; // text after the closing quote: the field stands as it is
        }
    }
    qsizetype ende = anfang;
    while (ende < m_text.size() && m_text[ende] != u';' && !zeilenende(m_text[ende]))
        ++ende;
    feld.text = m_text.sliced(anfang, ende - anfang);
    feld.quotiert = false;
    m_pos = ende;
    return true;
}

CsvSaetze::Ergebnis CsvSaetze::naechster(int count, QList<QStringView>& fields) {
    fields.clear();
    m_eigene.clear();
    m_zeile = m_naechsteZeile;
    if (m_pos >= m_text.size())
        return Ergebnis::Ende;
    if (amZeilenende()) {
        zeilenendeUeberspringen();
        return Ergebnis::LeereZeile;
    }
    Feld feld;
    const auto offen = [this](int spalte, int zeile) {
        m_spalte = spalte;
        m_zeile = zeile;
        return Ergebnis::Offen;
    };
    while (fields.size() < count - 1) {
        const int zeile = m_naechsteZeile;
        if (!feldLesen(feld))
            return offen(int(fields.size()) + 1, zeile);
        fields.append(feld.text);
        if (m_pos < m_text.size() && m_text[m_pos] == u';') {
            ++m_pos;
            continue;
        }
        m_gefunden = int(fields.size());
        zeilenendeUeberspringen();
        return Ergebnis::ZuWenig;
    }
    // The last field is the rest of the record. Read as it stands it is the
    // text itself; with a quoted piece in it, the pieces joined anew.
    const qsizetype anfang = m_pos;
    bool wieGeschrieben = true;
    QString zusammen;
    for (int stueck = 0;; ++stueck) {
        const int zeile = m_naechsteZeile;
        const qsizetype stueckAnfang = m_pos;
        if (!feldLesen(feld))
            return offen(int(fields.size()) + 1 + stueck, zeile);
        if (feld.quotiert && wieGeschrieben) {
            // The pieces before, with their ";", stand in the text as they are.
            zusammen = m_text.sliced(anfang, stueckAnfang - anfang).toString();
            zusammen += feld.text;
            wieGeschrieben = false;
        } else if (!wieGeschrieben) {
            zusammen += u';';
            zusammen += feld.text;
        }
        if (m_pos >= m_text.size() || m_text[m_pos] != u';')
            break;
        ++m_pos;
    }
    fields.append(wieGeschrieben ? m_text.sliced(anfang, m_pos - anfang).trimmed()
                                 : eigen(zusammen).trimmed());
    zeilenendeUeberspringen();
    return Ergebnis::Satz;
}

} // namespace ww
