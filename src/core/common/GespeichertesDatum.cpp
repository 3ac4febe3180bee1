#include "common/GespeichertesDatum.h"

#include "common/Formats.h"
#include "common/Fremdtext.h"

#include <QTime>

namespace ww {

namespace {

// One unit of the text: a UTF-16 unit or a byte. Every form is ASCII, so a
// unit beyond it fails every test.
char16_t einheit(QStringView t, qsizetype i) {
    return t[i].unicode();
}
char16_t einheit(QByteArrayView t, qsizetype i) {
    return char16_t(static_cast<unsigned char>(t[i]));
}

// The digits at [pos, pos + n) as a number; -1 when any is not a digit.
template <typename Text> int ziffern(Text t, qsizetype pos, qsizetype n) {
    if (pos + n > t.size())
        return -1;
    int wert = 0;
    for (qsizetype i = pos; i < pos + n; ++i) {
        const char16_t c = einheit(t, i);
        if (c < u'0' || c > u'9')
            return -1;
        wert = wert * 10 + int(c - u'0');
    }
    return wert;
}

template <typename Text> bool zeichen(Text t, qsizetype pos, char16_t c) {
    return pos < t.size() && einheit(t, pos) == c;
}

struct Teile {
    int y = -1, mo = -1, d = -1, h = 0, mi = 0, s = 0, ms = 0;
    bool sekunden = false;
};

// The time after a day at pos ("hh:mm", "hh:mm:ss", "hh:mm:ss.zzz"), to the
// end of the text; false for anything else.
template <typename Text> bool zeitLesen(Text t, qsizetype pos, Teile& p) {
    const qsizetype rest = t.size() - pos;
    if (rest != 5 && rest != 8 && rest != 12)
        return false;
    p.h = ziffern(t, pos, 2);
    p.mi = ziffern(t, pos + 3, 2);
    if (p.h < 0 || p.mi < 0 || !zeichen(t, pos + 2, u':'))
        return false;
    if (rest == 5)
        return QTime::isValid(p.h, p.mi, 0);
    p.sekunden = true;
    p.s = ziffern(t, pos + 6, 2);
    if (p.s < 0 || !zeichen(t, pos + 5, u':'))
        return false;
    if (rest == 12) {
        p.ms = ziffern(t, pos + 9, 3);
        if (p.ms < 0 || !zeichen(t, pos + 8, u'.'))
            return false;
    }
    return QTime::isValid(p.h, p.mi, p.s, p.ms);
}

bool imBereich(const Teile& p) {
    return p.y >= kErstesLesbaresJahr && p.y <= kLetztesLesbaresJahr && QDate::isValid(p.y, p.mo, p.d);
}

// "yyyy-mm-dd" at the start, then nothing or a time after ' ' or 'T'.
template <typename Text> bool gespeichertLesen(Text t, Teile& p) {
    p.y = ziffern(t, 0, 4);
    p.mo = ziffern(t, 5, 2);
    p.d = ziffern(t, 8, 2);
    if (p.y < 0 || p.mo < 0 || p.d < 0 || !zeichen(t, 4, u'-') || !zeichen(t, 7, u'-'))
        return false;
    if (t.size() > 10 && !((zeichen(t, 10, u' ') || zeichen(t, 10, u'T')) && zeitLesen(t, 11, p)))
        return false;
    return imBereich(p);
}

template <typename Text> QDate tagVon(Text t) {
    Teile p;
    return gespeichertLesen(t, p) ? QDate(p.y, p.mo, p.d) : QDate();
}

} // namespace

QDate lesbarerTag(QStringView gespeichert) {
    return tagVon(gespeichert);
}

QDate lesbarerTag(QByteArrayView utf8) {
    return tagVon(utf8);
}

QString datumSpalteSql(const QString& spalte) {
    return QStringLiteral("CASE WHEN typeof(%1) = 'text' THEN %1 END").arg(spalte);
}

QString datumAusDatei(QStringView feld, Datumsspalte spalte) {
    const QStringView t = feld.trimmed();
    Teile p;
    if (zeichen(t, 2, u'.')) {
        // "dd.mm.yyyy"
        p.d = ziffern(t, 0, 2);
        p.mo = ziffern(t, 3, 2);
        p.y = ziffern(t, 6, 4);
        if (p.d < 0 || p.mo < 0 || p.y < 0 || !zeichen(t, 5, u'.'))
            return {};
        if (t.size() > 10 && !(zeichen(t, 10, u' ') && zeitLesen(t, 11, p)))
            return {};
        if (!imBereich(p))
            return {};
    } else if (!gespeichertLesen(t, p)) {
        return {};
    }
    const QDate tag(p.y, p.mo, p.d);
    // As UTC: a local time that a clock change skips stays as written.
    const QDateTime zeit(tag, QTime(p.h, p.mi, p.s, p.ms), Qt::UTC);
    QString text;
    if (spalte == Datumsspalte::Tag)
        text = storedDate(tag);
    else if (p.sekunden)
        text = storedDateTimeLong(zeit);
    else
        text = storedDateTimeShort(zeit);
    // What is stored must pass the readers' own rule.
    return datumLesbar(text) ? text : QString();
}

QString datumFehlerText(int spalte, QStringView feld) {
    return QStringLiteral("Spalte %1: \"%2\" ist kein Datum (tt.mm.jjjj oder jjjj-mm-tt, auch mit Uhrzeit, "
                          "vom 01.01.%3 bis 31.12.%4).")
        .arg(spalte)
        .arg(fremdtextZeile(feld, 40))
        .arg(kErstesLesbaresJahr)
        .arg(kLetztesLesbaresJahr);
}

} // namespace ww
