#pragma once

#include "csv/CsvArt.h"

#include <QString>
#include <vector>

namespace ww {

// How a field is written by the export and read by the import.
enum class CsvFeld {
    Text,
    Zahl,        // decimal comma; an empty field imports as 0
    Prozent,     // stored as percent, written as a fraction
    Datum,       // written as "yyyy-mm-dd", imported as that (datumAusDatei)
    DatumZeit,   // written as "yyyy-mm-dd hh:nn", imported as that or with seconds
    Buchungsart, // written as stored; the import renames older booking kinds
};

// One field of a kind's file, in the file's order: its header word, the table
// column it comes from and goes to, and the import statement's parameter.
struct CsvSpalte {
    const char* kopf;
    const char* spalte;
    const char* parameter;
    CsvFeld feld;
};

// A kind's file layout: the one description both export and import follow.
struct CsvLayout {
    const char* tabelle;
    const char* sortierung; // the export's order
    std::vector<CsvSpalte> spalten;
};

const CsvLayout& csvLayout(CsvArt art);

// "Wertpapier;ISIN;Typ;Notiz": the export's first line.
QString csvKopfzeile(CsvArt art);
// The export's query and the import's statement, column for column in the file's order.
QString csvAbfrage(CsvArt art);
QString csvEinfuegen(CsvArt art);

} // namespace ww
