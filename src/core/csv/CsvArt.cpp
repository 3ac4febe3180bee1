/*
 * Builds the German texts around CSV files from a CsvArt and, where a file is named, a date.
 * name() supplies the word shared by file names and titles, and csvDateiname feeds both the
 * overwrite question and the confirmation, so a changed name shows in all of them. The column
 * guide is written out by hand and does not consult csvLayout, which drives the import, so a
 * change of columns has to be made in both places.
 */
#include "csv/CsvArt.h"

#include <QStringList>

namespace ww {

namespace {

QString name(CsvArt art) {
    switch (art) {
    case CsvArt::Depot:
        return QStringLiteral("Depot");
    case CsvArt::Orders:
        return QStringLiteral("Orders");
    case CsvArt::Konten:
        return QStringLiteral("Konten");
    // Leaves the switch for the return at the end, which gives the function a result on every
    // path. Without a default label, compilers can warn when a new kind is not handled.
    case CsvArt::Wertpapiere:
        break;
    }
    return QStringLiteral("Wertpapiere");
}

// Year first and fixed widths make the file names of one kind sort by day. An invalid date gives
// an empty text, and the name becomes "Depot_.csv".
QString datumText(const QDate& datum) {
    return datum.toString(QStringLiteral("yyyy-MM-dd"));
}

// The two texts differ only in their leading spaces: three for Depot and Orders, two for Konten.
const QString kDezimal = QStringLiteral("   (Gleitkommazahl mit \",\" als Dezimaltrenner)");
const QString kDezimalKonten = QStringLiteral("  (Gleitkommazahl mit \",\" als Dezimaltrenner)");

// One element per line of the guide, an empty QString standing for a blank line. The column
// numbers matter to the user: the import skips the header without reading its names and assigns
// the fields purely by position.
QStringList erklaerungZeilen(CsvArt art) {
    const QString kopfzeile = QStringLiteral("Kopfzeile und Trennzeichen: Semikolon (\";\")");
    const QString regeln = QStringLiteral("Der Aufbau muss folgenden Regeln entsprechen:");
    switch (art) {
    case CsvArt::Depot:
        return {QStringLiteral("Sie können Ihr Depot im CSV Format importieren."),
                regeln,
                QString(),
                kopfzeile,
                QString(),
                QStringLiteral("01. Spalte:  Wertpapier"),
                QStringLiteral("02. Spalte:  Wertpapiertyp"),
                QStringLiteral("03. Spalte:  ISIN"),
                QStringLiteral("04. Spalte:  Stueck") + kDezimal,
                QStringLiteral("05. Spalte:  Kaufkurs") + kDezimal,
                QStringLiteral("06. Spalte:  Kaufpreis") + kDezimal,
                QStringLiteral("07. Spalte:  Broker")};
    // Column 12 is a fraction in the file: the import multiplies it by 100, so "0,125" is stored
    // as 12.5, and the export divides it again.
    case CsvArt::Orders:
        return {QStringLiteral("Sie können Orders im CSV Format importieren."),
                regeln,
                QString(),
                kopfzeile,
                QString(),
                QStringLiteral("01. Spalte:  Datum (Uhrzeit) im Format:  [yyyy-mm-dd hh:mm]"),
                QStringLiteral("02. Spalte:  Art der Order   (Kauf oder Verkauf)"),
                QStringLiteral("03. Spalte:  ISIN"),
                QStringLiteral("04. Spalte:  Wertpapier"),
                QStringLiteral("05. Spalte:  Wertpapiertyp   (Aktie, ETF, ETP, Derivat oder Fond)"),
                QStringLiteral("06. Spalte:  Stueck") + kDezimal,
                QStringLiteral("07. Spalte:  Kurs") + kDezimal,
                QStringLiteral("08. Spalte:  Gebühren") + kDezimal,
                QStringLiteral("09. Spalte:  Steuern") + kDezimal,
                QStringLiteral("10. Spalte:  Preis") + kDezimal,
                QStringLiteral("11. Spalte:  Gewinn/Verlust") + kDezimal,
                QStringLiteral("12. Spalte:  GV in Prozent") + kDezimal,
                QStringLiteral("13. Spalte:  Broker")};
    // For column 2 the import also takes "Einlage" and "Entnahme" and stores them under their
    // current names.
    case CsvArt::Konten:
        return {QStringLiteral("Sie können Konten im CSV Format importieren."),
                regeln,
                QString(),
                QStringLiteral("Kopzeile und Trennzeichen: Semikolon (\";\")"),
                QString(),
                QStringLiteral("01. Spalte:  Datum im Format:  [yyyy-mm-dd]"),
                QStringLiteral("02. Spalte:  Buchungsart  (Namenskonvention Wertwacht!)"),
                QStringLiteral("03. Spalte:  Kontoname"),
                QStringLiteral("04. Spalte:  Betrag") + kDezimalKonten,
                QStringLiteral("05. Spalte:  Steuern") + kDezimalKonten,
                QStringLiteral("06. Spalte:  ISIN"),
                QStringLiteral("07. Spalte:  Wertpapier"),
                QStringLiteral("08. Spalte:  Notiz")};
    case CsvArt::Wertpapiere:
        break;
    }
    return {QStringLiteral("Sie können Wertpapiere im CSV Format importieren."),
            regeln,
            QString(),
            kopfzeile,
            QString(),
            QStringLiteral("1. Spalte: Wertpapier Name"),
            QStringLiteral("2. Spalte: ISIN"),
            QStringLiteral("3. Spalte: Wertpapiertyp (Aktie, ETF, ETP, Derivat oder Fond)"),
            QStringLiteral("4. Spalte: Notiz")};
}

} // namespace

// The date comes from the caller and not from the clock. The question, the file and the
// confirmation name the same file only when all get the same date, which matters around midnight.
QString csvDateiname(CsvArt art, const QDate& datum) {
    return name(art) + u'_' + datumText(datum) + QStringLiteral(".csv");
}

QString csvExportTitel(CsvArt art) {
    return name(art) + QStringLiteral(" exportieren");
}

QString csvImportTitel(CsvArt art) {
    return name(art) + QStringLiteral(" importieren");
}

QString csvFrageUeberschreiben(CsvArt art, const QDate& datum) {
    return QStringLiteral("Die Datei: \"") + csvDateiname(art, datum) +
           QStringLiteral("\" ist bereits vorhanden.\r\nMöchten Sie die Datei überschreiben?\r\n");
}

QString csvMeldungErstellt(CsvArt art, const QDate& datum) {
    return QStringLiteral("Die Datei: \"") + csvDateiname(art, datum) +
           QStringLiteral("\" wurde erstellt.\r\n");
}

// The last line gets its CR LF too, so the text ends with a line break: Depot's 12 elements give
// 12 line ends.
QString csvErklaerung(CsvArt art) {
    QString text;
    for (const QString& zeile : erklaerungZeilen(art))
        text += zeile + QStringLiteral("\r\n");
    return text;
}

} // namespace ww
