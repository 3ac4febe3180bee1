#pragma once

#include <QDateTime>
#include <QString>

namespace ww {

struct InternetEinstellungen;

// Where a price comes from and how its three texts are cut out of the page.
// The pages are searched for fixed text markers; nothing here parses HTML.

enum class Kursquelle { Tradegate, Ariva };

// Ariva is the working source; one fund is only quoted completely on Tradegate.
Kursquelle kursquelle(const QString& isin, bool ariva = true);

// The path (and query) of a security's page on its source's server; the ISIN
// is percent-encoded, so that no ISIN text can change the path or the host.
QString kursPfad(Kursquelle quelle, const QString& isin);
// The full address: the configured server followed by the path.
QString kursUrl(const InternetEinstellungen& server, Kursquelle quelle, const QString& isin);

// The three texts of a price: the price with a decimal comma and no
// thousands separators, the change in percent with its sign and without "%",
// and the time of the price.
struct KursTexte {
    QString kurs;
    QString aenderung;
    QString zeit;
};

KursTexte tradegateSchneiden(const QString& seite);
// Ariva gives no usable time; the time of the fetch stands in.
KursTexte arivaSchneiden(const QString& seite, const QString& isin, const QString& typ,
                         const QDateTime& jetzt);
KursTexte kursSchneiden(Kursquelle quelle, const QString& seite, const QString& isin, const QString& typ,
                        const QDateTime& jetzt);

// The three texts as values: the price rounded to four decimals, the change,
// and the time in the long stored form.
struct KursWerte {
    double kurs = 0;
    double vortagp = 0;
    QString kurszeit;
};
enum class KursWandlung {
    Ok,
    NichtGefunden,     // a text that is no number or no time
    AusserhalbBereich, // price or change beyond what a typed price may be
};
// The values are written only on Ok. A page's number passes the same range
// check as a typed price, so that no page can store an absurd figure.
KursWandlung kursWandeln(const KursTexte& texte, KursWerte* werte);

} // namespace ww
