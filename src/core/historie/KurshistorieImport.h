#pragma once

#include "csv/CsvImport.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace ww {

class Database;

// What an import of prices brought: ImportErgebnis, and the imported ISINs
// that the book holds no security, position or order of (in the order of
// their first line), so that a typing error shows.
struct KurshistorieErgebnis : ImportErgebnis {
    QStringList unbekannt;
};

// Imports prices from elsewhere into `kurshistorie`: one line
// "ISIN;Datum;Kurs" per price, with the conventions of the other imports
// (decimal comma; the first empty line ends the file; a UTF-8 byte-order
// mark is read). The first line is the header "ISIN;Datum;Kurs" (any case)
// or already a price; any other first line is refused like a faulty price
// line. A price line holds an ISIN (isinGueltig), a day "dd.mm.yyyy" or
// "yyyy-mm-dd" (also with a time, which is dropped; readable by
// lesbarerTag, not after today by the Clock) and a price above 0 within the
// bound of a typed price (kGrenzeKurs). A price of a day already held
// replaces it. All or nothing: the first faulty line stops the import with
// its line number and reason, and the book stays as it was.
KurshistorieErgebnis kurshistorieImportieren(Database& db, const QByteArray& inhalt);

// The same as one undoable change, "Import von 1.234 Kursen"; the file
// variant reads the file first. A stopped import records nothing.
KurshistorieErgebnis kurshistorieImportierenAlsAenderung(Database& db, const QByteArray& inhalt);
KurshistorieErgebnis kurshistorieDateiImportierenAlsAenderung(Database& db, const QString& path);

QString kurshistorieImportBeschreibung(int zeilen);

// The line after the summary that names the unknown ISINs; empty when there
// are none.
QString kurshistorieUnbekanntText(const QStringList& unbekannt);

} // namespace ww
