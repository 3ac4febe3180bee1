/*
 * Turns the text of a price file into rows of `kurshistorie` within one transaction. CsvSaetze
 * cuts the records, kurszeileLesen checks and converts each, and a Kursmerker stores it at once,
 * so a faulty line is met when earlier prices are already written. Every stop therefore returns
 * before the commit, and the open transaction is what keeps those prices out of the book. The
 * variants at the end run the same import as an undoable change.
 */
#include "historie/KurshistorieImport.h"

#include "common/Clock.h"
#include "common/Eingabefehler.h"
#include "common/Formats.h"
#include "common/Fremdtext.h"
#include "common/GespeichertesDatum.h"
#include "common/Isin.h"
#include "csv/CsvImport.h"
#include "csv/CsvText.h"
#include "csv/ImportAblauf.h"
#include "db/Database.h"
#include "db/DbMeldung.h"
#include "db/Schema.h"
#include "historie/Kurshistorie.h"

#include <QList>
#include <QSet>

namespace ww {

namespace {

// A zeile of 0 is passed for a stop that belongs to no line, such as the missing table.
KurshistorieErgebnis gestoppt(ImportErgebnis::Status status, int zeile, const QString& detail) {
    return importGestoppt<KurshistorieErgebnis>(status, zeile, detail);
}

struct Kurszeile {
    QString isin;
    QDate tag;
    double kurs = 0;
};

// Why a line is no price line: the status and the sentence; none when it is one.
struct Grund {
    // Fertig doubles as "no reason": a default Grund means the line was accepted, and a Grund that
    // tests true means it was refused.
    ImportErgebnis::Status status = ImportErgebnis::Status::Fertig;
    QString text;
    explicit operator bool() const { return status != ImportErgebnis::Status::Fertig; }
};

Grund fehler(const QString& text) {
    return {ImportErgebnis::Status::Fehler, text};
}

// Checks the columns from left to right and reports the first fault. It needs at least three
// fields. A refused line may already have overwritten the day or price in z, so z counts only when
// the returned Grund is empty.
Grund kurszeileLesen(const QList<QStringView>& felder, const QDate& heute, Kurszeile& z) {
    const QStringView isin = felder[0].trimmed();
    if (isin.isEmpty())
        return fehler(QStringLiteral("Spalte 1: keine ISIN."));
    if (!isinGueltig(isin))
        return fehler(QStringLiteral("Spalte 1: \"%1\" ist keine ISIN (zwölf Zeichen: zwei Großbuchstaben, "
                                     "neun Großbuchstaben oder Ziffern und die Prüfziffer).")
                          .arg(fremdtextZeile(isin, 40)));
    const QString tag = datumAusDatei(felder[1], Datumsspalte::Tag);
    if (tag.isEmpty())
        return fehler(datumFehlerText(2, felder[1]));
    z.tag = lesbarerTag(tag);
    if (z.tag > heute)
        return fehler(QStringLiteral("Spalte 2: Der %1 liegt nach dem heutigen Tag (%2).")
                          .arg(formatDate(z.tag), formatDate(heute)));
    bool ok = true;
    // ok tells a text that is no number from a real 0, so that each gets its own sentence.
    z.kurs = csvZahlLesen(felder[2], 0, &ok);
    if (!ok)
        return fehler(QStringLiteral("Spalte 3: \"%1\" ist keine Zahl.").arg(fremdtextZeile(felder[2], 40)));
    if (!(z.kurs > 0))
        return fehler(QStringLiteral("Spalte 3: Der Kurs muss größer als 0 sein."));
    // The bound of a typed or fetched price: beyond it a day's value is infinite.
    if (!imBereich(z.kurs, kGrenzeKurs))
        return fehler(QStringLiteral("Spalte 3: Der Kurs liegt über %1.").arg(formatNumber(kGrenzeKurs, 0)));
    // The field is a view that owns no characters; the copy lets the ISIN leave the import in
    // fertig.unbekannt after the decoded text is gone.
    z.isin = isin.toString();
    return {};
}

// "ISIN;Datum;Kurs", as the command's help names the columns.
bool istKopfzeile(const QList<QStringView>& felder) {
    // The order of the words matters: " isin ;DATUM;kurs" is a header, "Datum;ISIN;Kurs" is not.
    static const char* const woerter[] = {"ISIN", "Datum", "Kurs"};
    for (int i = 0; i < 3; ++i)
        if (felder[i].trimmed().compare(QLatin1String(woerter[i]), Qt::CaseInsensitive) != 0)
            return false;
    return true;
}

KurshistorieErgebnis abgelehnt(const CsvSaetze& saetze, CsvSaetze::Ergebnis ergebnis) {
    KurshistorieErgebnis e;
    // satzAbgelehnt fills the common base part alone; unbekannt stays empty, as for every stopped
    // import.
    static_cast<ImportErgebnis&>(e) = satzAbgelehnt(saetze, ergebnis, 3);
    return e;
}

// The ISINs the book knows: of its securities, positions and orders.
QSet<QString> bekannteIsins(Database& db) {
    QSet<QString> isins;
    Statement st(db, QStringLiteral("SELECT isin FROM wertpapiere UNION SELECT isin FROM depot UNION "
                                    "SELECT isin FROM orderbuch;"));
    while (st.step())
        isins.insert(st.text(0));
    return isins;
}

} // namespace

KurshistorieErgebnis kurshistorieImportieren(Database& db, const QByteArray& inhalt) {
    using Status = ImportErgebnis::Status;
    const QString text = csvDekodieren(inhalt);
    CsvSaetze saetze(text);
    QList<QStringView> felder;
    // The first record is judged before the database is touched, so an empty file or an empty
    // first line gives a default result even for a book without the table.
    const CsvSaetze::Ergebnis kopf = saetze.naechster(3, felder);
    if (kopf == CsvSaetze::Ergebnis::Ende || kopf == CsvSaetze::Ergebnis::LeereZeile)
        return {};
    if (kopf == CsvSaetze::Ergebnis::Offen)
        return abgelehnt(saetze, kopf);
    // Read once, so that all lines are measured against the same day even if midnight passes
    // during the import.
    const QDate heute = Clock::today();
    // Declared outside the try block so that the catch can name the line being worked on when the
    // database failed.
    int zeile = 1;
    KurshistorieErgebnis fertig;
    try {
        if (!tabelleVorhanden(db, QStringLiteral("kurshistorie")))
            return gestoppt(Status::Fehler, 0, QStringLiteral("Die Datenbank hat keine Kurshistorie."));
        Transaction tx(db);
        // Declared after tx and so destroyed before it: on an early return its statements are gone
        // when the transaction ends.
        Kursmerker merker(db);
        QStringList isins; // each once, in the order of their first line
        QSet<QString> gesehen;
        const auto merken = [&](const Kurszeile& k) {
            merker.merken(k.isin, k.tag, k.kurs);
            // Counts lines, not rows: two lines for the same ISIN and day count as 2 but leave one
            // row with the later price.
            ++fertig.zeilen;
            if (!gesehen.contains(k.isin)) {
                gesehen.insert(k.isin);
                isins << k.isin;
            }
        };
        Kurszeile z;
        // The first line is the header only when it is no price line.
        if (kopf == CsvSaetze::Ergebnis::ZuWenig)
            return gestoppt(Status::Format, zeile,
                            QStringLiteral("Weder die Kopfzeile \"ISIN;Datum;Kurs\" noch ein Kurs. ") +
                                satzAbgelehnt(saetze, kopf, 3).detail);
        // The line is tried as a price first. A header fails at column 1, as "ISIN" is no valid
        // ISIN, and then passes istKopfzeile without being stored or counted.
        if (const Grund g = kurszeileLesen(felder, heute, z); !g)
            merken(z);
        else if (!istKopfzeile(felder))
            return gestoppt(g.status, zeile,
                            QStringLiteral("Weder die Kopfzeile \"ISIN;Datum;Kurs\" noch ein Kurs. ") +
                                g.text);
        for (;;) {
            const CsvSaetze::Ergebnis gelesen = saetze.naechster(3, felder);
            if (gelesen == CsvSaetze::Ergebnis::Ende)
                break;
            // Set before the record is judged, so that a refusal names this line. At the end of
            // the file it keeps the number of the last record; after an empty line it is that
            // line's number.
            zeile = saetze.zeile();
            if (gelesen == CsvSaetze::Ergebnis::LeereZeile)
                break;
            if (gelesen != CsvSaetze::Ergebnis::Satz)
                return abgelehnt(saetze, gelesen);
            if (const Grund g = kurszeileLesen(felder, heute, z); g)
                return gestoppt(g.status, zeile, g.text);
            merken(z);
        }
        // Looked up once after the last line, and only if a price was stored. An unknown ISIN is
        // reported but does not stop the import.
        if (!isins.isEmpty()) {
            const QSet<QString> bekannt = bekannteIsins(db);
            for (const QString& isin : isins)
                if (!bekannt.contains(isin))
                    fertig.unbekannt << isin;
        }
        // Still inside the try block, so a commit that fails with a DbError is reported like a
        // failed write.
        tx.commit();
    } catch (const DbError& e) {
        return gestoppt(Status::Fehler, zeile, dbFehlerMeldung(e));
    }
    fertig.zeile = zeile;
    return fertig;
}

QString kurshistorieImportBeschreibung(int zeilen) {
    // Only 1 takes the singular: "Import von 1 Kurs", but "Import von 0 Kursen".
    return QStringLiteral("Import von %1 %2")
        .arg(formatNumber(zeilen, 0), zeilen == 1 ? QStringLiteral("Kurs") : QStringLiteral("Kursen"));
}

QString kurshistorieUnbekanntText(const QStringList& unbekannt) {
    if (unbekannt.isEmpty())
        return {};
    return QStringLiteral("Nicht im Buch (kein Wertpapier, keine Position, keine Order): %1; ihre Kurse "
                          "wurden dennoch übernommen.")
        .arg(unbekannt.join(QStringLiteral(", ")));
}

KurshistorieErgebnis kurshistorieImportierenAlsAenderung(Database& db, const QByteArray& inhalt) {
    // The description is handed over as a function because the number of lines is known only once
    // the import has run.
    return importAlsAenderung(
        db, [&] { return kurshistorieImportieren(db, inhalt); }, &kurshistorieImportBeschreibung);
}

KurshistorieErgebnis kurshistorieDateiImportierenAlsAenderung(Database& db, const QString& path) {
    QByteArray inhalt;
    KurshistorieErgebnis fehler;
    // On failure the result filled in by importDateiLesen is returned as it is, and the database
    // is not touched.
    if (!importDateiLesen(path, inhalt, fehler))
        return fehler;
    return kurshistorieImportierenAlsAenderung(db, inhalt);
}

} // namespace ww
