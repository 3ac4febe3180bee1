#pragma once

#include "csv/CsvArt.h"
#include "csv/CsvText.h"

#include <functional>
#include <QByteArray>
#include <QString>

namespace ww {

class Database;

struct ImportErgebnis {
    enum class Status {
        Fertig,      // every line imported (also: no line, or an empty header line)
        Format,      // a line with too few fields, a quote that never closes
        Fehler,      // a number that cannot be read, a database error, an unreadable file
        Abgebrochen, // the progress callback asked to stop
    };
    Status status = Status::Fertig;
    int zeilen = 0; // rows imported (0 unless Fertig)
    int zeile = 0;  // the file's line where it stopped, the header being line 1
    QString detail; // what was wrong there, in German
};

// Reports progress while an import runs: done out of total characters of the
// file's text. Returning false stops the import; nothing of it stays.
using ImportFortschritt = std::function<bool(qint64 done, qint64 total)>;

// Imports a CSV file of the kind: the header line is skipped, every further
// line becomes one new row, and the first empty line ends the file. Numbers
// have a decimal comma, an empty number field is 0; a date "dd.mm.yyyy" or
// "yyyy-mm-dd", with or without a time, is stored in its column's form
// (datumAusDatei) and any other refuses the line; "GV Prozent" of orders is
// multiplied by 100; the booking kinds "Einlage" and "Entnahme" become
// "Einzahlung" and "Auszahlung". The import runs in one transaction: when it
// stops on a faulty line, the database is left exactly as it was.
ImportErgebnis csvImportieren(Database& db, CsvArt art, const QByteArray& inhalt,
                              const ImportFortschritt& fortschritt = {});
ImportErgebnis csvDateiImportieren(Database& db, CsvArt art, const QString& path,
                                   const ImportFortschritt& fortschritt = {});

// The same as one undoable change, named by what it brought: "Import von
// 1.234 Orders" (importBeschreibung). A stopped import records nothing.
ImportErgebnis csvImportierenAlsAenderung(Database& db, CsvArt art, const QByteArray& inhalt,
                                          const ImportFortschritt& fortschritt = {});
ImportErgebnis csvDateiImportierenAlsAenderung(Database& db, CsvArt art, const QString& path,
                                               const ImportFortschritt& fortschritt = {});
QString importBeschreibung(CsvArt art, int zeilen);

// A record the reader refused (too few fields, a quote that never closes)
// as a stopped import: Format, its line, and what was wrong in German.
ImportErgebnis satzAbgelehnt(const CsvSaetze& saetze, CsvSaetze::Ergebnis ergebnis, int anzahl);

// The message for a failed import: the format or error sentence, then the
// line and what was wrong there.
QString importMeldung(const ImportErgebnis& ergebnis);

} // namespace ww
