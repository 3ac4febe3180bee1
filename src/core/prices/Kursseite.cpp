#include "prices/Kursseite.h"

#include "common/Eingabefehler.h"
#include "common/Formats.h"
#include "common/Money.h"
#include "settings/Internet.h"

#include <QRegularExpression>
#include <QUrl>

namespace ww {

namespace {

// The text operations of the cutting rules, on positions counted from 1.

// Position of the first m in t; 0 when there is none.
int finde(const QString& m, const QString& t) {
    return int(t.indexOf(m)) + 1;
}

// The position right behind the first marker m in t; without m, the marker's
// length from the start (the rules then cut text that is no price).
int hinter(const QString& m, const QString& t) {
    return finde(m, t) + int(m.size());
}

// Up to n characters of t from position p (below 1 counts as 1); n < 0: to the end.
QString ab(const QString& t, int p, int n = -1) {
    if (p > t.size())
        return {};
    return t.mid(qMax(p, 1) - 1, n);
}

// Removes n characters from the first c on; t unchanged when c is absent.
QString schneideAb(QChar c, QString t, int n) {
    const qsizetype k = t.indexOf(c);
    if (k >= 0)
        t.remove(k, n);
    return t;
}

// Leading and trailing blanks and control characters go.
QString trimmen(const QString& t) {
    qsizetype anfang = 0;
    qsizetype ende = t.size();
    while (anfang < ende && t[anfang].unicode() <= 0x20)
        ++anfang;
    while (ende > anfang && t[ende - 1].unicode() <= 0x20)
        --ende;
    return t.mid(anfang, ende - anfang);
}

QString umgedreht(const QString& t) {
    QString r(t.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < t.size(); ++i)
        r[t.size() - 1 - i] = t[i];
    return r;
}

// "17:35:12" → "17:35", "9:35:12" → "9:35": the time of day to the minute.
QString aufMinuten(const QString& zeit) {
    const qsizetype erster = zeit.indexOf(QLatin1Char(':'));
    const qsizetype zweiter = erster < 0 ? -1 : zeit.indexOf(QLatin1Char(':'), erster + 1);
    return zweiter < 0 ? zeit : zeit.left(zweiter);
}

QString handelsplatz(const QString& isin, const QString& typ) {
    if (isin == QLatin1String("Solana"))
        return QStringLiteral(">Binance<");
    if (typ == QLatin1String("Aktie") || typ == QLatin1String("ETF") || typ == QLatin1String("ETP") ||
        typ == QLatin1String("Fond"))
        return QStringLiteral(">Tradegate<");
    if (typ == QLatin1String("Krypto"))
        return QStringLiteral(">Bitstamp<");
    if (typ == QLatin1String("Derivat"))
        return QStringLiteral(">Frankfurt Zertifikate<");
    if (typ == QLatin1String("Wikifolio"))
        return QStringLiteral(">L&S RT<");
    return {};
}

QString kodiert(const QString& isin) {
    // "." too, so that an ISIN field of ".." cannot climb out of its path.
    return QString::fromLatin1(QUrl::toPercentEncoding(isin, {}, "."));
}

} // namespace

Kursquelle kursquelle(const QString& isin, bool ariva) {
    if (isin == QLatin1String("LU0290358497"))
        return Kursquelle::Tradegate;
    return ariva ? Kursquelle::Ariva : Kursquelle::Tradegate;
}

QString kursPfad(Kursquelle quelle, const QString& isin) {
    if (quelle == Kursquelle::Tradegate)
        return QStringLiteral("/orderbuch.php?isin=") + kodiert(isin);
    if (isin == QLatin1String("EU000A2YZK75"))
        return QStringLiteral("/eth_eur_ethereum_euro-kurs/kurse/handelsplaetze");
    if (isin == QLatin1String("EU000A2YZK67"))
        return QStringLiteral("/btc_eur_bitcoin_euro-kurs/kurse/handelsplaetze");
    if (isin == QLatin1String("Solana"))
        return QStringLiteral("/sol_eur_solana_euro-kurs/kurse/handelsplaetze");
    if (isin == QLatin1String("AT0000A2B4T3"))
        return QStringLiteral("/fonds/globalportfolioone_i1/kurse/handelsplaetze");
    return QStringLiteral("/") + kodiert(isin) + QStringLiteral("/kurs");
}

QString kursUrl(const InternetEinstellungen& server, Kursquelle quelle, const QString& isin) {
    return (quelle == Kursquelle::Tradegate ? server.tradegateUrl : server.arivaUrl) + kursPfad(quelle, isin);
}

KursTexte tradegateSchneiden(const QString& seite) {
    KursTexte t;
    QString s = ab(seite, hinter(QStringLiteral("id=\"bid\">"), seite), 15);
    s = trimmen(schneideAb(QLatin1Char('<'), s, 15));
    t.kurs = s.remove(QLatin1Char(' '));

    s = ab(seite, hinter(QStringLiteral("id=\"delta\" class=\""), seite), 30);
    s = umgedreht(schneideAb(QLatin1Char('<'), s, 10));
    s = trimmen(umgedreht(schneideAb(QLatin1Char('>'), s, 25)));
    s.chop(1);
    t.aenderung = s;

    s = ab(seite, hinter(QStringLiteral("id=\"rt_zeit\">"), seite), 10);
    s = aufMinuten(trimmen(schneideAb(QLatin1Char('<'), s, 10)));
    QString d = ab(seite, hinter(QStringLiteral("id=\"rt_datum\">"), seite), 12);
    d = trimmen(schneideAb(QLatin1Char('<'), d, 10));
    t.zeit = d + QLatin1Char(' ') + s;
    return t;
}

KursTexte arivaSchneiden(const QString& seite, const QString& isin, const QString& typ,
                         const QDateTime& jetzt) {
    KursTexte t;
    const int letzte = finde(QStringLiteral("Letzte Kurse"), seite);
    QString rest = ab(seite, letzte);
    const QString platz = handelsplatz(isin, typ);
    // A type without venue uses the position of "Letzte Kurse" once more.
    rest = ab(rest, platz.isEmpty() ? letzte : finde(platz, rest));
    rest = ab(rest, hinter(QStringLiteral("format=auto_blink2\">"), rest));

    QString s = trimmen(schneideAb(QLatin1Char('<'), ab(rest, 1, 100), 100));
    t.kurs = s.remove(QLatin1Char('.'));

    rest = ab(rest, hinter(QStringLiteral("changerel_format=percent\">"), rest), 1000);
    t.aenderung = trimmen(schneideAb(QLatin1Char('%'), ab(rest, 1, 10), 10));
    t.zeit = jetzt.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    return t;
}

KursTexte kursSchneiden(Kursquelle quelle, const QString& seite, const QString& isin, const QString& typ,
                        const QDateTime& jetzt) {
    return quelle == Kursquelle::Tradegate ? tradegateSchneiden(seite)
                                           : arivaSchneiden(seite, isin, typ, jetzt);
}

KursWandlung kursWandeln(const KursTexte& texte, KursWerte* werte) {
    static const QRegularExpression zahl(QStringLiteral("^[+-]?[0-9]+(,[0-9]+)?$"));
    if (!zahl.match(texte.kurs).hasMatch() || !zahl.match(texte.aenderung).hasMatch())
        return KursWandlung::NichtGefunden;
    QDateTime zeit;
    for (const char* form : {"d.M.yyyy H:mm:ss", "d.M.yyyy H:mm"}) {
        zeit = QDateTime::fromString(texte.zeit, QString::fromLatin1(form));
        if (zeit.isValid())
            break;
    }
    if (!zeit.isValid())
        return KursWandlung::NichtGefunden;
    QString kursText = texte.kurs;
    QString aenderungText = texte.aenderung;
    const double kurs = money4(kursText.replace(QLatin1Char(','), QLatin1Char('.')).toDouble());
    const double vortagp = aenderungText.replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
    // A change may be negative, a price never: a sign before it means the page was cut wrongly.
    if (kurs < 0 || !imBereich(kurs, kGrenzeKurs) || !imBereich(vortagp, kGrenzeKurs))
        return KursWandlung::AusserhalbBereich;
    werte->kurs = kurs;
    werte->vortagp = vortagp;
    werte->kurszeit = storedDateTimeLong(zeit);
    return KursWandlung::Ok;
}

} // namespace ww
