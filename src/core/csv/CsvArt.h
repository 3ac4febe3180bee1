#pragma once

#include <QDate>
#include <QString>

namespace ww {

// The four kinds of data that go to and come from CSV files.
enum class CsvArt { Depot, Orders, Konten, Wertpapiere };

// "Depot_2024-02-07.csv": the kind's prefix, the date, ".csv".
QString csvDateiname(CsvArt art, const QDate& datum);

// "Depot exportieren", "Orders importieren", …
QString csvExportTitel(CsvArt art);
QString csvImportTitel(CsvArt art);

// The question before an existing export file is replaced, and the message
// after the file has been written.
QString csvFrageUeberschreiben(CsvArt art, const QDate& datum);
QString csvMeldungErstellt(CsvArt art, const QDate& datum);

// The text that explains a kind's file layout before the file is chosen.
QString csvErklaerung(CsvArt art);

} // namespace ww
