#include "depot/Kauf.h"

#include "common/Eingabefehler.h"
#include "common/Formats.h"
#include "common/Money.h"
#include "db/Database.h"
#include "depot/DepotRows.h"
#include "historie/Kurshistorie.h"
#include "undo/Aenderung.h"

namespace ww {

namespace {

bool ohneIsin(const QString& isin) {
    return isin.trimmed().isEmpty();
}

// Quantities are summed from values with at most 8 decimals; rounding there
// only removes binary noise, so a position of 0,1 + 0,2 units holds 0,3.
double mengeSumme(double a, double b) {
    return roundDecimals(a + b, 8);
}

} // namespace

double stueckFeld(double stueck, const QString& typ) {
    return roundDecimals(stueck, quantityDecimals(typ));
}
double kursFeld(double kurs) {
    return roundDecimals(kurs, 4);
}
double betragFeld(double betrag) {
    return roundDecimals(betrag, 2);
}
double kursNachEingabe(double kurs) {
    return kursFeld(kurs < 0 ? -kurs : kurs);
}

double kaufPreis(double stueck, double kurs, const QString& typ) {
    return betragFeld(stueckFeld(stueck, typ) * kursFeld(kurs));
}

QString kaufMeldungstitel(KaufDialog dialog) {
    switch (dialog) {
    case KaufDialog::Zukauf:
        return QStringLiteral("Wertpapier Zukauf");
    case KaufDialog::KaufOpt:
        return QStringLiteral("Wertpapier Kauf (opt.)");
    case KaufDialog::Kauf:
        break;
    }
    return QStringLiteral("Wertpapier Kauf");
}

Eingabefehler kaufPruefen(KaufDialog dialog, const QString& broker, const QString& wertpapier,
                          const QString& typ, double stueck) {
    switch (dialog) {
    case KaufDialog::Kauf:
        if (wertpapier.isEmpty())
            return Eingabefehler::KeinWertpapier;
        break;
    case KaufDialog::Zukauf:
        if (broker.isEmpty() || wertpapier.isEmpty())
            return Eingabefehler::KeinWertpapier;
        break;
    case KaufDialog::KaufOpt:
        if (wertpapier.isEmpty())
            return Eingabefehler::KeineBezeichnung;
        if (typ.isEmpty())
            return Eingabefehler::KeinTyp;
        break;
    }
    if (!imBereich(stueck, kGrenzeStueck))
        return Eingabefehler::StueckAusserhalb;
    if (stueckFeld(stueck, typ) <= 0)
        return Eingabefehler::StueckNichtPositiv;
    return Eingabefehler::Keiner;
}

Eingabefehler kaufWertePruefen(const Kauf& k) {
    if (!imBereich(k.stueck, kGrenzeStueck))
        return Eingabefehler::StueckAusserhalb;
    if (!imBereich(k.kurs, kGrenzeKurs))
        return Eingabefehler::KursAusserhalb;
    if (!imBereich(k.preis, kGrenzeBetrag))
        return Eingabefehler::PreisAusserhalb;
    if (!imBereich(k.gebuehr, kGrenzeBetrag))
        return Eingabefehler::GebuehrAusserhalb;
    // Also guards the average rate against a division by zero.
    if (!(k.stueck > 0))
        return Eingabefehler::StueckNichtPositiv;
    return Eingabefehler::Keiner;
}

KaufErgebnis DepotPositionZubuchen(Database& db, const Kauf& k) {
    KaufErgebnis result;
    result.fehler = kaufWertePruefen(k);
    if (result.fehler != Eingabefehler::Keiner)
        return result;

    // An add-buy extends the position its dialog was opened for; when that was
    // sold meanwhile (another window), a new position would appear unasked.
    if (k.positionId != 0 && !bestandLesen(db, k.positionId, k.isin, k.broker)) {
        result.fehler = Eingabefehler::PositionFehlt;
        return result;
    }

    // A position is its ISIN at its broker. Without an ISIN the name must match
    // too, or two unlisted securities at one broker would become one position.
    // An empty ISIN or broker matches a stored NULL as well as a stored ''; the
    // columns stand bare so that the index depot_position serves the lookup
    // (wrapped in IFNULL, every buy read the whole depot).
    // Almost always one position matches: only more than one needs the order
    // (whose sort builds a temporary table for every buy).
    const QString auswahl = QStringLiteral("SELECT id, stueck, kaufpreis, gebuehren, tranchen FROM depot "
                                           "WHERE (isin = :ISIN OR (:ISIN = '' AND isin IS NULL)) "
                                           "AND (broker = :Broker OR (:Broker = '' AND broker IS NULL)) "
                                           "AND (:OhneISIN = 0 OR IFNULL(wertpapier, '') = :Wertpapier) ");
    const Params werte = {{QStringLiteral(":ISIN"), k.isin},
                          {QStringLiteral(":Broker"), k.broker},
                          {QStringLiteral(":OhneISIN"), ohneIsin(k.isin) ? 1 : 0},
                          {QStringLiteral(":Wertpapier"), k.wertpapier}};
    QVector<Row> found = db.rows(auswahl + QStringLiteral("LIMIT 2;"), werte);
    if (found.size() > 1)
        found = db.rows(auswahl + QStringLiteral("ORDER BY UPPER(wertpapier), id LIMIT 1;"), werte);

    // Read inside the caller's transaction, so a change made meanwhile through
    // another connection is extended rather than overwritten.
    if (!found.isEmpty()) {
        const Row& r = found.first();
        const qint64 id = r[0].toLongLong();
        const double stueck = mengeSumme(r[1].toDouble(), k.stueck);
        const double kaufpreis = r[2].toDouble() + k.preis;
        // Fees stay out of the average rate; they are kept in their own sum.
        db.exec(
            QStringLiteral("UPDATE depot SET stueck = :Stueck, kaufkurs = :Kaufkurs, kaufpreis = :Kaufpreis, "
                           "gebuehren = :Gebuehr, tranchen = :Tranchen WHERE id = :ID;"),
            {{QStringLiteral(":Stueck"), stueck},
             {QStringLiteral(":Kaufkurs"), kaufpreis / stueck},
             {QStringLiteral(":Kaufpreis"), kaufpreis},
             {QStringLiteral(":Gebuehr"), r[3].toDouble() + k.gebuehr},
             {QStringLiteral(":Tranchen"), r[4].toLongLong() + 1},
             {QStringLiteral(":ID"), id}});
        result.positionId = id;
        return result;
    }

    // Securities typed in freely have no price source yet, so they start unqueried.
    const int kursabfrage = k.dialog == KaufDialog::KaufOpt ? 0 : 1;
    db.exec(
        QStringLiteral("INSERT INTO depot (isin, wertpapier, typ, stueck, kaufkurs, kaufpreis, kursabfrage, "
                       "broker, datum, gebuehren, tranchen) VALUES (:ISIN, :Wertpapier, :Typ, :Stueck, "
                       ":Kaufkurs, :Kaufpreis, :Kursabfrage, :Broker, :Datum, :Gebuehr, :Tranchen);"),
        {{QStringLiteral(":ISIN"), k.isin},
         {QStringLiteral(":Wertpapier"), k.wertpapier},
         {QStringLiteral(":Typ"), k.typ},
         {QStringLiteral(":Stueck"), k.stueck},
         {QStringLiteral(":Kaufkurs"), k.kurs},
         {QStringLiteral(":Kaufpreis"), k.preis},
         {QStringLiteral(":Kursabfrage"), kursabfrage},
         {QStringLiteral(":Broker"), k.broker},
         {QStringLiteral(":Datum"), storedDate(k.datum.date())},
         {QStringLiteral(":Gebuehr"), k.gebuehr},
         {QStringLiteral(":Tranchen"), 1}});
    result.positionId = db.lastInsertId();
    result.neuePosition = true;
    return result;
}

qint64 kaufOrderAnfuegen(Database& db, const Kauf& k, const QString& datumText) {
    db.exec(QStringLiteral(
                "INSERT INTO orderbuch (datum, art, isin, wertpapier, typ, stueck, kurs, gebuehr, preis, "
                "broker) VALUES (:Datum, :Art, :ISIN, :Wertpapier, :Typ, :Stueck, :Kurs, :Gebuehr, "
                ":Preis, :Broker);"),
            {{QStringLiteral(":Datum"), datumText},
             {QStringLiteral(":Art"), QStringLiteral("Kauf")},
             {QStringLiteral(":ISIN"), k.isin},
             {QStringLiteral(":Wertpapier"), k.wertpapier},
             {QStringLiteral(":Typ"), k.typ},
             {QStringLiteral(":Stueck"), k.stueck},
             {QStringLiteral(":Kurs"), k.kurs},
             {QStringLiteral(":Gebuehr"), k.gebuehr},
             {QStringLiteral(":Preis"), k.preis},
             {QStringLiteral(":Broker"), k.broker}});
    const qint64 orderId = db.lastInsertId();
    // Buys, add-buys and plan executions all pass here: the price paid is
    // a price of that day.
    kursMerken(db, k.isin, k.datum.date(), k.kurs);
    return orderId;
}

static KaufErgebnis DepotKaufBuchenSchreiben(Database& db, const Kauf& k) {
    Transaction tx(db);
    KaufErgebnis result = DepotPositionZubuchen(db, k);
    if (result.fehler != Eingabefehler::Keiner)
        return result; // the transaction rolls back: nothing was written
    result.orderId = kaufOrderAnfuegen(db, k, storedDateTimeShort(k.datum));
    // No duplicate test here: the master data may hold a name twice.
    if (k.dialog == KaufDialog::KaufOpt && k.inWertpapierListe)
        db.exec(QStringLiteral("INSERT INTO wertpapiere (name, isin, typ) VALUES (:Name, :ISIN, :Typ);"),
                {{QStringLiteral(":Name"), k.wertpapier},
                 {QStringLiteral(":ISIN"), k.isin},
                 {QStringLiteral(":Typ"), k.typ}});
    tx.commit();
    return result;
}

KaufErgebnis DepotKaufBuchen(Database& db, const Kauf& k) {
    const QString art = k.dialog == KaufDialog::Zukauf ? QStringLiteral("Zukauf") : QStringLiteral("Kauf");
    return alsAenderung(db, art + QLatin1Char(' ') + k.wertpapier,
                        [&] { return DepotKaufBuchenSchreiben(db, k); });
}

} // namespace ww
