#pragma once

#include "csv/CsvImport.h"

#include <QByteArray>
#include <QString>

namespace ww {

class Database;

// Imports prices from elsewhere into `kurshistorie`: a header line, then one
// line "ISIN;Datum;Kurs" per price, with the conventions of the other
// imports (decimal comma; the first empty line ends the file). The date is
// "dd.mm.yyyy" or the stored "yyyy-mm-dd"; the price must be above 0. A
// price of a day already held replaces it. All or nothing: the first faulty
// line stops the import with its line number, and the book stays as it was.
ImportErgebnis kurshistorieImportieren(Database& db, const QByteArray& inhalt);

// The same as one undoable change, "Import von 1.234 Kursen"; the file
// variant reads the file first. A stopped import records nothing.
ImportErgebnis kurshistorieImportierenAlsAenderung(Database& db, const QByteArray& inhalt);
ImportErgebnis kurshistorieDateiImportierenAlsAenderung(Database& db, const QString& path);

QString kurshistorieImportBeschreibung(int zeilen);

} // namespace ww
