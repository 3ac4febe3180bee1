/*
 * Reads a CSV text record by record into the table of its kind, all rows in one transaction. The
 * text is decoded whole, the header is taken off, and each field is converted by its column's type
 * and bound to one prepared insert. The first bad record, date, number or database error, or a
 * cancel from the progress callback, returns before the commit with a status and the line reached.
 * importMeldung turns that result into the sentence for the user, and the variants at the end pass
 * the import to importAlsAenderung together with a description.
 */
#include "csv/CsvImport.h"

#include "common/Formats.h"
#include "common/Fremdtext.h"
#include "common/GespeichertesDatum.h"

#include "csv/CsvLayout.h"
#include "csv/CsvText.h"
#include "csv/ImportAblauf.h"
#include "db/Database.h"
#include "db/DbMeldung.h"
#include "db/GrosserCache.h"

#include <QList>
#include <vector>

namespace ww {

namespace {

// Older files name the deposit and withdrawal kinds differently.
QString buchungsart(QStringView text) {
    // The comparison is exact: a kind in other capitals or with blanks around it passes through
    // unchanged, like every kind not named here.
    if (text == u"Einlage")
        return QStringLiteral("Einzahlung");
    if (text == u"Entnahme")
        return QStringLiteral("Auszahlung");
    return text.toString();
}

// Progress is reported every so many lines: often enough for a smooth bar,
// rarely enough to cost nothing.
constexpr int kFortschrittAlle = 2048;

} // namespace

// An open quote is reported by its column; any other refusal is reported as a wrong field count,
// so anzahl matters only in that second case.
ImportErgebnis satzAbgelehnt(const CsvSaetze& saetze, CsvSaetze::Ergebnis ergebnis, int anzahl) {
    const QString detail =
        ergebnis == CsvSaetze::Ergebnis::Offen
            ? QStringLiteral("Spalte %1: Das Anführungszeichen am Anfang des Feldes wird nicht geschlossen.")
                  .arg(saetze.spalte())
            : QStringLiteral("%1 Felder erwartet, %2 gefunden.").arg(anzahl).arg(saetze.gefunden());
    return importGestoppt(ImportErgebnis::Status::Format, saetze.zeile(), detail);
}

ImportErgebnis csvImportieren(Database& db, CsvArt art, const QByteArray& inhalt,
                              const ImportFortschritt& fortschritt) {
    using Status = ImportErgebnis::Status;
    const QString text = csvDekodieren(inhalt);
    // Counted in UTF-16 units of the decoded text, not in bytes of the file.
    const qsizetype total = text.size();
    const std::vector<CsvSpalte>& spalten = csvLayout(art).spalten;
    const int anzahl = int(spalten.size());

    CsvSaetze saetze(text);
    QList<QStringView> felder;
    felder.reserve(anzahl);
    // The header is a record too: a quoted title may hold a line break.
    const CsvSaetze::Ergebnis kopf = saetze.naechster(1, felder);
    if (kopf == CsvSaetze::Ergebnis::Offen)
        return satzAbgelehnt(saetze, kopf, 1);
    if (kopf != CsvSaetze::Ergebnis::Satz)
        return {};

    int zeile = 1;
    int zeilen = 0;
    try {
        // Destruction runs in reverse order: the statement goes first, then the transaction, then
        // the cache object, so neither of the first two outlives what it was built on.
        GrosserCache cache(db);
        Transaction tx(db);
        Statement insert(db, csvEinfuegen(art));
        // Looked up once instead of per row. Index i means the same column in parameter, spalten
        // and felder, so fields are matched by position and the header's titles play no part.
        std::vector<int> parameter;
        for (const CsvSpalte& s : spalten)
            parameter.push_back(insert.parameterIndex(QString::fromLatin1(s.parameter)));
        for (;;) {
            const CsvSaetze::Ergebnis gelesen = saetze.naechster(anzahl, felder);
            if (gelesen == CsvSaetze::Ergebnis::Ende)
                break;
            zeile = saetze.zeile();
            // An empty line ends the import just as the end of the text does; records after it are
            // not read, and what came before is committed.
            if (gelesen == CsvSaetze::Ergebnis::LeereZeile)
                break;
            if (gelesen != CsvSaetze::Ergebnis::Satz)
                return satzAbgelehnt(saetze, gelesen, anzahl);
            for (int i = 0; i < anzahl; ++i) {
                const CsvFeld feld = spalten[std::size_t(i)].feld;
                const QStringView f = felder[i];
                switch (feld) {
                case CsvFeld::Text:
                    insert.bindText(parameter[std::size_t(i)], f);
                    break;
                case CsvFeld::Datum:
                case CsvFeld::DatumZeit: {
                    // Stored in the column's own form, which every reader reads.
                    const QString datum =
                        datumAusDatei(f, feld == CsvFeld::Datum ? Datumsspalte::Tag : Datumsspalte::TagZeit);
                    // An empty date field is refused too, unlike an empty number. "07.02.2024" is
                    // bound as "2024-02-07" in a day column and as "2024-02-07 00:00" in a
                    // date-time column.
                    if (datum.isEmpty())
                        return importGestoppt(Status::Fehler, zeile, datumFehlerText(i + 1, f));
                    insert.bindText(parameter[std::size_t(i)], datum);
                    break;
                }
                case CsvFeld::Buchungsart:
                    insert.bindText(parameter[std::size_t(i)], buchungsart(f));
                    break;
                case CsvFeld::Zahl:
                case CsvFeld::Prozent: {
                    bool ok = true;
                    // An empty field counts as 0 and leaves ok true. The export divides percent
                    // values by 100, so percent columns are read with a 2 here where plain numbers
                    // get 0.
                    const double wert =
                        f.isEmpty() ? 0.0 : csvZahlLesen(f, feld == CsvFeld::Prozent ? 2 : 0, &ok);
                    if (!ok)
                        return importGestoppt(Status::Fehler, zeile,
                                              QStringLiteral("Spalte %1: \"%2\" ist keine Zahl.")
                                                  .arg(i + 1)
                                                  .arg(fremdtextZeile(f)));
                    insert.bindReal(parameter[std::size_t(i)], wert);
                    break;
                }
                }
            }
            // Each column type binds its parameter for every record, so no value of the preceding
            // row is left when the statement runs again.
            insert.step();
            insert.reset();
            ++zeilen;
            // With 5000 records the callback is asked after 2048 and 4096; a false from it leaves
            // before the commit.
            if (fortschritt && zeilen % kFortschrittAlle == 0 && !fortschritt(saetze.position(), total))
                return importGestoppt(Status::Abgebrochen, zeile, QString());
        }
        // Inside the try, so a commit that fails is reported like a failed insert.
        tx.commit();
    } catch (const DbError& e) {
        return importGestoppt(Status::Fehler, zeile, dbFehlerMeldung(e));
    }
    // The rows are stored by now, so the callback's answer is ignored; a short file gets this one
    // call only.
    if (fortschritt)
        fortschritt(total, total);
    ImportErgebnis fertig;
    fertig.zeilen = zeilen;
    fertig.zeile = zeile;
    return fertig;
}

ImportErgebnis csvDateiImportieren(Database& db, CsvArt art, const QString& path,
                                   const ImportFortschritt& fortschritt) {
    QByteArray inhalt;
    ImportErgebnis fehler;
    // A file that cannot be read returns here, before the database is touched.
    if (!importDateiLesen(path, inhalt, fehler))
        return fehler;
    return csvImportieren(db, art, inhalt, fortschritt);
}

QString importMeldung(const ImportErgebnis& ergebnis) {
    QString text;
    switch (ergebnis.status) {
    case ImportErgebnis::Status::Format:
        text = QStringLiteral("Die ausgewählte Datei hat nicht das richtige Format!");
        break;
    case ImportErgebnis::Status::Fehler:
        text = QStringLiteral("Ein Fehler ist aufgetreten!\r\n\r\nDer Import wird abgebrochen.");
        break;
    case ImportErgebnis::Status::Fertig:
    // Success and a cancel by the user give no text, so an empty result means there is nothing to
    // report.
    case ImportErgebnis::Status::Abgebrochen:
        return QString();
    }
    text += QStringLiteral("\r\n\r\n");
    // A result without a line number, such as 0, shows the detail alone.
    if (ergebnis.zeile > 0)
        text += QStringLiteral("Zeile %1: ").arg(ergebnis.zeile);
    text += ergebnis.detail + QStringLiteral("\r\nEs wurde nichts importiert.");
    return text;
}

QString importBeschreibung(CsvArt art, int zeilen) {
    // Only exactly 1 takes the singular, 0 the plural; 1234 orders give "Import von 1.234 Orders".
    const bool eins = zeilen == 1;
    QString was;
    switch (art) {
    case CsvArt::Depot:
        was = eins ? QStringLiteral("Position") : QStringLiteral("Positionen");
        break;
    case CsvArt::Orders:
        was = eins ? QStringLiteral("Order") : QStringLiteral("Orders");
        break;
    case CsvArt::Konten:
        was = eins ? QStringLiteral("Buchung") : QStringLiteral("Buchungen");
        break;
    case CsvArt::Wertpapiere:
        was = eins ? QStringLiteral("Wertpapier") : QStringLiteral("Wertpapieren");
        break;
    }
    return QStringLiteral("Import von %1 %2").arg(formatNumber(zeilen, 0), was);
}

ImportErgebnis csvImportierenAlsAenderung(Database& db, CsvArt art, const QByteArray& inhalt,
                                          const ImportFortschritt& fortschritt) {
    // The description is passed as a function because the number of rows is known only after the
    // import has run.
    return importAlsAenderung(
        db, [&] { return csvImportieren(db, art, inhalt, fortschritt); },
        [art](int zeilen) { return importBeschreibung(art, zeilen); });
}

ImportErgebnis csvDateiImportierenAlsAenderung(Database& db, CsvArt art, const QString& path,
                                               const ImportFortschritt& fortschritt) {
    // Reading the file is part of the function handed over, so a read error comes back through it
    // as an ordinary result.
    return importAlsAenderung(
        db, [&] { return csvDateiImportieren(db, art, path, fortschritt); },
        [art](int zeilen) { return importBeschreibung(art, zeilen); });
}

} // namespace ww
