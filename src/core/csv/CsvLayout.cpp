/*
 * Describes each kind of CSV file once, as a table, a sort order and a row of fields, and derives
 * the header line, the export's SELECT and the import's INSERT from it. layoutVon writes the
 * descriptions down, csvLayout keeps them, and liste joins one text member of every field for the
 * three public builders. Since all of them walk spalten in the same order, the n-th header word,
 * column and parameter belong together.
 */
#include "csv/CsvLayout.h"

#include <QStringList>

namespace ww {

namespace {

// Parameter names are matched case-sensitively by SQLite, so code that binds must use the exact
// spelling of the kind: ":ISIN" for Depot, but ":Isin" for Orders.
CsvLayout layoutVon(CsvArt art) {
    using enum CsvFeld;
    switch (art) {
    case CsvArt::Depot:
        return {"depot",
                "UPPER(wertpapier)",
                {{"Wertpapier", "wertpapier", ":WP", Text},
                 {"Typ", "typ", ":Typ", Text},
                 {"ISIN", "isin", ":ISIN", Text},
                 {"Stueck", "stueck", ":Stueck", Zahl},
                 {"Kaufkurs", "kaufkurs", ":Kurs", Zahl},
                 {"Kaufpreis", "kaufpreis", ":Preis", Zahl},
                 {"Broker", "broker", ":Broker", Text}}};
    case CsvArt::Orders:
        return {"orderbuch",
                "datum DESC",
                {{"Datum", "datum", ":Datum", DatumZeit},
                 {"Art", "art", ":Art", Text},
                 {"ISIN", "isin", ":Isin", Text},
                 {"Wertpapier", "wertpapier", ":Wertpapier", Text},
                 {"Typ", "typ", ":Typ", Text},
                 {"Stueck", "stueck", ":Stueck", Zahl},
                 {"Kurs", "kurs", ":Kurs", Zahl},
                 {"Gebuehren", "gebuehr", ":Gebuehr", Zahl},
                 {"Steuern", "steuern", ":Steuern", Zahl},
                 {"Preis", "preis", ":Preis", Zahl},
                 {"Gewinn/Verlust", "gv", ":gv", Zahl},
                 {"GV Prozent", "gvp", ":gvp", Prozent},
                 {"Broker", "broker", ":Broker", Text}}};
    case CsvArt::Konten:
        return {"konto",
                "datum DESC",
                {{"Datum", "datum", ":Datum", Datum},
                 {"Buchungsart", "buchungsart", ":Buchungsart", Buchungsart},
                 {"Kontoname", "kontoname", ":Konto", Text},
                 {"Betrag", "betrag", ":Betrag", Zahl},
                 {"Steuern", "steuern", ":Steuern", Zahl},
                 {"ISIN", "isin", ":ISIN", Text},
                 {"Wertpapier", "wertpapier", ":WP", Text},
                 {"Notiz", "notiz", ":Notiz", Text}}};
    // Leaves the switch for the return below it, so the function returns a layout on every path.
    case CsvArt::Wertpapiere:
        break;
    }
    return {"wertpapiere",
            "UPPER(name)",
            {{"Wertpapier", "name", ":Name", Text},
             {"ISIN", "isin", ":ISIN", Text},
             {"Typ", "typ", ":Typ", Text},
             {"Notiz", "notiz", ":Notiz", Text}}};
}

// teil is a pointer to member: it selects which of the three texts of a field is joined.
QString liste(CsvArt art, const char* CsvSpalte::*teil, const QString& trenner) {
    QStringList teile;
    for (const CsvSpalte& s : csvLayout(art).spalten)
        teile << QString::fromLatin1(s.*teil);
    return teile.join(trenner);
}

} // namespace

const CsvLayout& csvLayout(CsvArt art) {
    // Built at the first call and kept until the program ends, so returned references stay valid.
    // The order here must match the numeric values of CsvArt, which serve as the index.
    static const CsvLayout layouts[] = {layoutVon(CsvArt::Depot), layoutVon(CsvArt::Orders),
                                        layoutVon(CsvArt::Konten), layoutVon(CsvArt::Wertpapiere)};
    return layouts[static_cast<int>(art)];
}

QString csvKopfzeile(CsvArt art) {
    return liste(art, &CsvSpalte::kopf, QStringLiteral(";"));
}

QString csvAbfrage(CsvArt art) {
    const CsvLayout& l = csvLayout(art);
    // For Wertpapiere: "SELECT name, isin, typ, notiz FROM wertpapiere ORDER BY UPPER(name)".
    return QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
        .arg(liste(art, &CsvSpalte::spalte, QStringLiteral(", ")), QString::fromLatin1(l.tabelle),
             QString::fromLatin1(l.sortierung));
}

QString csvEinfuegen(CsvArt art) {
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(QString::fromLatin1(csvLayout(art).tabelle),
             liste(art, &CsvSpalte::spalte, QStringLiteral(", ")),
             liste(art, &CsvSpalte::parameter, QStringLiteral(", ")));
}

} // namespace ww
