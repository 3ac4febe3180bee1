/*
 * Checks the CSV export and import of the four kinds of data in a book: depot, orders, accounts
 * and securities. The number and text conversions are tested alone first, then whole files are
 * written, read back and compared with the rows in the database. Data tables insert rows by plain
 * SQL or supply file bytes, so that each direction is checked without relying on the other; the
 * round trip then joins the two. An import is all or nothing: on a bad line, a database error or a
 * cancel the tests expect the tables as they were.
 */
#include "csv/CsvExport.h"
#include "csv/CsvImport.h"
#include "csv/CsvLayout.h"
#include "csv/CsvText.h"
#include "TestDb.h"

#include <cerrno>
#include <QFile>
#include <QTest>

using namespace ww;

// These let the enums travel as values in the test tables. The macro has to stand outside any
// namespace, hence the full names.
Q_DECLARE_METATYPE(ww::CsvArt)
Q_DECLARE_METATYPE(ww::ImportErgebnis::Status)

namespace {

using Status = ImportErgebnis::Status;

// Every row of a query, numbers with all 17 digits so that a value that came
// back only nearly equal shows.
QString allRows(Database& db, const QString& sql) {
    QStringList lines;
    for (const Row& r : db.rows(sql)) {
        QStringList cells;
        // With 17 digits 0.1 + 0.2 shows as 0.30000000000000004 and differs from 0.3. NULL is
        // spelled out so that it cannot be mistaken for an empty text.
        for (const QVariant& v : r)
            cells << (v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'g', 17)
                      : v.isNull()                    ? QStringLiteral("NULL")
                                                      : v.toString());
        lines << cells.join(u'|');
    }
    return lines.join(u'\n');
}

// Gives the bytes back without translating line ends, so a CRLF in the file stays visible in the
// comparison. A file that cannot be opened yields a marker text, which then shows in the failed
// comparison.
QString readFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("<fehlt>");
    return QString::fromUtf8(f.readAll());
}

// The imported rows of a kind, without ids and the columns an import leaves at their defaults.
QString importedRows(Database& db, CsvArt art) {
    // The last kind breaks out to the return below the switch. With no default branch, a compiler
    // can warn when a new kind is not handled here.
    switch (art) {
    case CsvArt::Depot:
        // datum and tranchen have no column in the depot file; they are read to show what an
        // imported row gets for them. Ordering by id keeps the order in which the lines were read.
        return allRows(db,
                       "SELECT wertpapier, typ, isin, stueck, kaufkurs, kaufpreis, broker, datum, tranchen "
                       "FROM depot ORDER BY id");
    case CsvArt::Orders:
        return allRows(db,
                       "SELECT datum, art, isin, wertpapier, typ, stueck, kurs, gebuehr, steuern, preis, gv, "
                       "gvp, broker FROM orderbuch ORDER BY id");
    case CsvArt::Konten:
        return allRows(db, "SELECT datum, buchungsart, kontoname, betrag, steuern, isin, wertpapier, notiz "
                           "FROM konto ORDER BY id");
    case CsvArt::Wertpapiere:
        break;
    }
    // watchlist is not in the file either and shows the value a new security starts with.
    return allRows(db, "SELECT name, isin, typ, notiz, watchlist FROM wertpapiere ORDER BY id");
}

// The header lines are written out by hand instead of taken from csvLayout(), so they also check
// the layout. They end in LF alone, while the export writes CRLF.
const char* header(CsvArt art) {
    switch (art) {
    case CsvArt::Depot:
        return "Wertpapier;Typ;ISIN;Stueck;Kaufkurs;Kaufpreis;Broker\n";
    case CsvArt::Orders:
        return "Datum;Art;ISIN;Wertpapier;Typ;Stueck;Kurs;Gebuehren;Steuern;Preis;Gewinn/Verlust;GV "
               "Prozent;Broker\n";
    case CsvArt::Konten:
        return "Datum;Buchungsart;Kontoname;Betrag;Steuern;ISIN;Wertpapier;Notiz\n";
    case CsvArt::Wertpapiere:
        break;
    }
    return "Wertpapier;ISIN;Typ;Notiz\n";
}

} // namespace

// The columns a _data slot adds must match the names and types that QFETCH asks for in the slot it
// feeds; a mismatch shows only when the test runs.
class TestCsv : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void zahlText_data();
    void zahlText();
    void zahlLesen_data();
    void zahlLesen();
    void exportDateien_data();
    void exportDateien();
    void exportOhneOrdnerSchlaegtFehl();
    void exportErsetztVorhandeneDatei();
    void rundreise_data();
    void rundreise();
    void eineBeschreibungFuerBeide_data();
    void eineBeschreibungFuerBeide();
    void importFaelle_data();
    void importFaelle();
    void fehlerLaesstNichtsZurueck_data();
    void fehlerLaesstNichtsZurueck();
    void datenbankfehlerMitZeile();
    void kodierungen_data();
    void kodierungen();
    void dekodierenJeZeile_data();
    void dekodierenJeZeile();
    void fortschrittUndAbbruch();
};

void TestCsv::zahlText_data() {
    QTest::addColumn<double>("x");
    QTest::addColumn<QString>("text");
    QTest::newRow("Komma") << 12.5 << "12,5";
    QTest::newRow("ganz") << 1000.0 << "1000";
    QTest::newRow("null") << 0.0 << "0";
    // A double keeps the sign of zero, and ordinary formatting would print it as -0.
    QTest::newRow("minus null") << -0.0 << "0";
    QTest::newRow("negativ") << -1234.56 << "-1234,56";
    // General number formatting would switch to 1e-08 here, but the file has to show plain digits.
    QTest::newRow("Krypto-Kleinstmenge") << 0.00000001 << "0,00000001";
    QTest::newRow("15 Stellen") << 1234567.89012345 << "1234567,89012345";
    // The sum is 0.30000000000000004 as a double; cut to 15 significant digits it becomes 0,3.
    QTest::newRow("auf 15 Stellen gerundet") << 0.1 + 0.2 << "0,3";
    // Beyond the 15 significant digits the places before the comma are filled with zeros.
    QTest::newRow("groß, ohne Exponent") << 1e20 << "100000000000000000000";
    // The same division the export applies to the percent column of the orders.
    QTest::newRow("Prozent geteilt") << 12.5 / 100 << "0,125";
}

void TestCsv::zahlText() {
    QFETCH(double, x);
    QFETCH(QString, text);
    QCOMPARE(csvZahl(x), text);
}

// shift moves the decimal point to the right while reading: 0,125 with shift 2 gives 12.5. For
// rows with ok false the value is a filler and is not compared.
void TestCsv::zahlLesen_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("shift");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("value");
    QTest::newRow("Komma") << "12,5" << 0 << true << 12.5;
    QTest::newRow("negativ") << "-1234,56" << 0 << true << -1234.56;
    QTest::newRow("Blanks drumherum") << " 7 " << 0 << true << 7.0;
    QTest::newRow("nur Nachkommastellen") << ",5" << 0 << true << 0.5;
    QTest::newRow("Exponent") << "1,5E-8" << 0 << true << 1.5e-8;
    QTest::newRow("Prozent exakt") << "0,125" << 2 << true << 12.5;
    // Reading 0,333333333333333 and multiplying by 100 rounds twice and may miss the double
    // nearest to 33.3333333333333. Moving the point in the digits first rounds once.
    QTest::newRow("Prozent 15 Stellen") << "0,333333333333333" << 2 << true << 33.3333333333333;
    // A point is refused instead of interpreted, since 1.5 and 1.000 could each mean a decimal or
    // a thousands separator and a wrong guess would change amounts unnoticed.
    QTest::newRow("Dezimalpunkt") << "1.5" << 0 << false << 0.0;
    QTest::newRow("Tausenderpunkt") << "1.000,5" << 0 << false << 0.0;
    QTest::newRow("Text") << "abc" << 0 << false << 0.0;
    QTest::newRow("nur Vorzeichen") << "-" << 0 << false << 0.0;
    // Number parsers commonly accept this word, but an infinite amount must not reach the book.
    QTest::newRow("unendlich") << "inf" << 0 << false << 0.0;
    // The largest double is about 1.8e308, so this overflows and counts as unreadable.
    QTest::newRow("zu groß") << "1e999" << 0 << false << 0.0;
    QTest::newRow("Währungszeichen") << "12,5 €" << 0 << false << 0.0;
}

void TestCsv::zahlLesen() {
    QFETCH(QString, text);
    QFETCH(int, shift);
    QFETCH(bool, ok);
    QFETCH(double, value);
    // Starts as the opposite of the expected result, so a function that forgets to set the flag
    // fails the test.
    bool gelesen = !ok;
    const double x = csvZahlLesen(text, shift, &gelesen);
    QCOMPARE(gelesen, ok);
    if (ok)
        QCOMPARE(x, value); // exact: the decimal digits are read once, never multiplied afterwards
}

// Each row inserts records directly and gives the complete file expected, byte for byte, including
// the CRLF line ends.
void TestCsv::exportDateien_data() {
    QTest::addColumn<CsvArt>("art");
    QTest::addColumn<QStringList>("inserts");
    QTest::addColumn<QString>("file");
    // The market value 999 is set to show that a column outside the layout does not reach the
    // file.
    QTest::newRow("Depot, nach Namen ohne Groß/Klein")
        << CsvArt::Depot
        << QStringList{"INSERT INTO depot (isin, wertpapier, typ, stueck, kaufkurs, kaufpreis, broker, "
                       "marktwert) "
                       "VALUES ('DE2', 'basf', 'Aktie', 10, 40.5, 405, 'Comdirect', 999)",
                       "INSERT INTO depot (isin, wertpapier, typ, stueck, kaufkurs, kaufpreis, broker) "
                       "VALUES ('DE1', 'Allianz', 'Aktie', 2.5, 200, 500, 'Trade Republic')"}
        << "Wertpapier;Typ;ISIN;Stueck;Kaufkurs;Kaufpreis;Broker\r\n"
           "Allianz;Aktie;DE1;2,5;200;500;Trade Republic\r\n"
           "basf;Aktie;DE2;10;40,5;405;Comdirect\r\n";
    // gvp 12.5 is written as the fraction 0,125, and the times lose their seconds. An order with
    // an unreadable date is kept with its text as it stands and sorts before the years, since a
    // letter ranks above digits. Its missing texts come out empty and its missing numbers as 0.
    QTest::newRow("Orders, neueste zuerst, GV Prozent / 100")
        << CsvArt::Orders
        << QStringList{"INSERT INTO orderbuch (datum, art, isin, wertpapier, typ, stueck, kurs, gebuehr, "
                       "steuern, "
                       "preis, gv, gvp, broker) VALUES ('2024-02-07 09:05:00.000', 'Verkauf', 'DE1', "
                       "'Allianz', "
                       "'Aktie', 2, 210, 1.5, 2.25, 420, 50, 12.5, 'Comdirect')",
                       "INSERT INTO orderbuch (datum, art, isin, wertpapier, typ, stueck, kurs, gebuehr, "
                       "steuern, "
                       "preis, gv, gvp, broker) VALUES ('2023-12-01 17:30', 'Kauf', 'DE1', 'Allianz', "
                       "'Aktie', "
                       "2, 185, 1.5, 0, 370, 0, 0, 'Comdirect')",
                       "INSERT INTO orderbuch (datum, art, stueck) VALUES ('unlesbar', 'Kauf', 1)"}
        << "Datum;Art;ISIN;Wertpapier;Typ;Stueck;Kurs;Gebuehren;Steuern;Preis;Gewinn/Verlust;GV "
           "Prozent;Broker\r\n"
           "unlesbar;Kauf;;;;1;0;0;0;0;0;0;\r\n"
           "2024-02-07 09:05;Verkauf;DE1;Allianz;Aktie;2;210;1,5;2,25;420;50;0,125;Comdirect\r\n"
           "2023-12-01 17:30;Kauf;DE1;Allianz;Aktie;2;185;1,5;0;370;0;0;Comdirect\r\n";
    // The time is cut from the date. The first booking has no isin, wertpapier or notiz, which
    // leaves three empty fields at the end of its line.
    QTest::newRow("Konten, neueste zuerst, NULL als leeres Feld")
        << CsvArt::Konten
        << QStringList{"INSERT INTO konto (datum, buchungsart, kontoname, betrag, steuern) "
                       "VALUES ('2024-01-02 00:00:00.000', 'Gebühren', 'Comdirect', -4.9, 0)",
                       "INSERT INTO konto (datum, buchungsart, kontoname, betrag, steuern, isin, wertpapier, "
                       "notiz) "
                       "VALUES ('2024-03-04', 'Dividende', 'Comdirect', 12.34, 3.1, 'DE1', 'Allianz', 'Q1')"}
        << "Datum;Buchungsart;Kontoname;Betrag;Steuern;ISIN;Wertpapier;Notiz\r\n"
           "2024-03-04;Dividende;Comdirect;12,34;3,1;DE1;Allianz;Q1\r\n"
           "2024-01-02;Gebühren;Comdirect;-4,9;0;;;\r\n";
    // The note is written without quotes, so the line has five fields under a header of four. This
    // works only because the note is the last column, where the import puts the surplus back
    // together.
    QTest::newRow("Wertpapiere, Notiz mit Semikolon ergibt ein Feld mehr")
        << CsvArt::Wertpapiere
        << QStringList{"INSERT INTO wertpapiere (name, isin, typ, notiz, watchlist, kurs, zielkurs) "
                       "VALUES ('Bitcoin', 'XF1', 'Krypto', 'a;b', 1, 50000, 40000)"}
        << "Wertpapier;ISIN;Typ;Notiz\r\nBitcoin;XF1;Krypto;a;b\r\n";
    // An empty table is still a valid export and not an error.
    QTest::newRow("leere Tabelle: nur die Kopfzeile")
        << CsvArt::Konten << QStringList{}
        << "Datum;Buchungsart;Kontoname;Betrag;Steuern;ISIN;Wertpapier;Notiz\r\n";
}

void TestCsv::exportDateien() {
    QFETCH(CsvArt, art);
    QFETCH(QStringList, inserts);
    QFETCH(QString, file);
    test::TestDb t;
    for (const QString& sql : inserts)
        t.db->exec(sql);
    // The fixed date makes the file name independent of the day the test runs.
    const QString path = t.dir.filePath(csvDateiname(art, QDate(2024, 2, 7)));
    const ExportErgebnis e = csvExportieren(*t.db, art, path);
    QCOMPARE(e.status, ExportErgebnis::Status::Geschrieben);
    // Success has no message, so an empty text means there is nothing to tell the user.
    QVERIFY(exportMeldung(e).isEmpty());
    QCOMPARE(readFile(path), file);
    QVERIFY(path.endsWith(QStringLiteral("_2024-02-07.csv")));
}

void TestCsv::exportOhneOrdnerSchlaegtFehl() {
    test::TestDb t;
    // The folder fehlt is never created, so the file cannot be opened for writing.
    const QString path = t.dir.filePath(QStringLiteral("fehlt/Depot_2024-02-07.csv"));
    const ExportErgebnis e = csvExportieren(*t.db, CsvArt::Depot, path);
    QCOMPARE(e.status, ExportErgebnis::Status::NichtGeschrieben);
    // The system's error number is handed on, here the one for a path that does not exist.
    QCOMPARE(e.fehlernummer, ENOENT);
    QVERIFY(exportMeldung(e).contains(QStringLiteral("konnte nicht geschrieben werden")));
    QVERIFY(!QFile::exists(path));
}

void TestCsv::exportErsetztVorhandeneDatei() {
    test::TestDb t;
    const QString path = t.dir.filePath(QStringLiteral("Wertpapiere_2024-02-07.csv"));
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // The old content is much longer than the new, so a write over it without truncating would
        // leave x characters at the end.
        old.write(QByteArray(5000, 'x'));
    }
    QCOMPARE(csvExportieren(*t.db, CsvArt::Wertpapiere, path).status, ExportErgebnis::Status::Geschrieben);
    QCOMPARE(readFile(path), QStringLiteral("Wertpapier;ISIN;Typ;Notiz\r\n"));
    // Nothing of the temporary file stays beside it.
    QCOMPARE(QDir(t.dir.path()).entryList({"*.csv*"}, QDir::Files),
             QStringList{"Wertpapiere_2024-02-07.csv"});
}

// The numbers have at most 15 significant digits, the precision the file carries. One that needs
// 16 or 17 would come back slightly changed and fail the exact comparison.
void TestCsv::rundreise_data() {
    QTest::addColumn<CsvArt>("art");
    QTest::addColumn<QStringList>("inserts");
    QTest::newRow("Depot")
        << CsvArt::Depot
        << QStringList{"INSERT INTO depot (isin, wertpapier, typ, stueck, kaufkurs, kaufpreis, broker) "
                       "VALUES ('XF000BTC0017', 'Bitcoin', 'Krypto', 0.00000001, 12345.6789012345, "
                       "0.000123456789012345, 'Trade Republic')",
                       "INSERT INTO depot (isin, wertpapier, typ, stueck, kaufkurs, kaufpreis, broker) "
                       "VALUES ('DE000MUE0001', 'Müller & Söhne ÄÖÜß', 'Aktie', 123456789012345, "
                       "-0.5, -61728394506172.5, 'Comdirect')"};
    // The times are given without seconds because the export drops them; with seconds the rows
    // could not come back equal.
    QTest::newRow("Orders")
        << CsvArt::Orders
        << QStringList{
               "INSERT INTO orderbuch (datum, art, isin, wertpapier, typ, stueck, kurs, gebuehr, steuern, "
               "preis, gv, "
               "gvp, broker) VALUES ('2024-02-07 09:05', 'Verkauf', 'DE000MUE0001', 'Müller & Söhne', "
               "'Aktie', "
               "3, 98765.4321098765, 1.5, 0.01, 296296.296329629, -250.75, -33.3333333333333, 'Comdirect')",
               "INSERT INTO orderbuch (datum, art, isin, wertpapier, typ, stueck, kurs, gebuehr, steuern, "
               "preis, gv, "
               "gvp, broker) VALUES ('2023-01-01 00:00', 'Kauf', 'XF000BTC0017', 'Bitcoin', 'Krypto', "
               "0.00000001, "
               "40000, 0, 0, 0.0004, 0, 0, 'Trade Republic')",
               "INSERT INTO orderbuch (datum, art, isin, wertpapier, typ, stueck, kurs, gebuehr, steuern, "
               "preis, gv, "
               "gvp, broker) VALUES ('2022-06-30 12:00', 'Verkauf', 'DE1', 'X', 'ETF', 1, 1, 0, 0, 1, 0.1, "
               "12.5, 'Comdirect')"};
    // Empty texts are inserted instead of NULL. An empty field is imported as empty text, so a
    // NULL would not survive the round trip.
    QTest::newRow("Konten")
        << CsvArt::Konten
        << QStringList{
               "INSERT INTO konto (datum, buchungsart, kontoname, betrag, steuern, isin, wertpapier, notiz) "
               "VALUES ('2024-03-04', 'Gebühren', 'Comdirect', -1234.56, 0, '', '', 'Depotgebühr; Q1 ÄÖÜ')",
               "INSERT INTO konto (datum, buchungsart, kontoname, betrag, steuern, isin, wertpapier, notiz) "
               "VALUES ('2024-01-02', 'Dividende', 'Trade Republic', 0.01, 123456.789012345, "
               "'DE000MUE0001', 'Müller & Söhne', '')"};
    // Semicolons are harmless to the round trip in the note alone, as it is the last column.
    QTest::newRow("Wertpapiere")
        << CsvArt::Wertpapiere
        << QStringList{
               "INSERT INTO wertpapiere (name, isin, typ, notiz) VALUES ('Ärzte Fonds', 'LU1', 'Fond', "
               "'Notiz; mit; Semikolons')",
               "INSERT INTO wertpapiere (name, isin, typ, notiz) VALUES ('bitcoin', 'XF1', 'Krypto', '')"};
}

// Each export, imported into an empty book, gives back the same rows.
void TestCsv::rundreise() {
    QFETCH(CsvArt, art);
    QFETCH(QStringList, inserts);
    // Source and target are separate books, so the rows found afterwards can only come from the
    // file.
    test::TestDb quelle;
    for (const QString& sql : inserts)
        quelle.db->exec(sql);
    const QString path = quelle.dir.filePath(csvDateiname(art, QDate(2024, 2, 7)));
    QCOMPARE(csvExportieren(*quelle.db, art, path).status, ExportErgebnis::Status::Geschrieben);

    test::TestDb ziel;
    const ImportErgebnis e = csvDateiImportieren(*ziel.db, art, path);
    QCOMPARE(e.status, Status::Fertig);
    // The header line is not counted.
    QCOMPARE(e.zeilen, int(inserts.size()));
    // The export writes newest first (or by name); compare as sets of rows.
    QStringList vorher = importedRows(*quelle.db, art).split(u'\n');
    // Splitting at line breaks gives one piece per row only as long as no inserted text contains
    // one.
    QStringList nachher = importedRows(*ziel.db, art).split(u'\n');
    vorher.sort();
    nachher.sort();
    QCOMPARE(nachher, vorher);
}

void TestCsv::importFaelle_data() {
    QTest::addColumn<CsvArt>("art");
    QTest::addColumn<QByteArray>("body"); // after the header line
    QTest::addColumn<QString>("rows");
    // Einlage and Entnahme are stored as Einzahlung and Auszahlung. The lower-case entnahme stays
    // as written because the renaming compares the exact text.
    QTest::newRow("Einlage und Entnahme umbenannt, nur exakt")
        << CsvArt::Konten
        << QByteArray("2024-01-01;Einlage;K;100;0;;;\r\n2024-01-02;Entnahme;K;-50;0;;;\r\n"
                      "2024-01-03;entnahme;K;-1;0;;;\r\n")
        << "2024-01-01|Einzahlung|K|100|0|||\n2024-01-02|Auszahlung|K|-50|0|||\n2024-01-03|entnahme|K|-1|0||"
           "|";
    // Three empty number fields are stored as 0. The date 2018-01-01 and the single tranche are
    // not in the line and come from the defaults.
    QTest::newRow("leere Zahl ist 0, Vorgaben bleiben")
        << CsvArt::Depot << QByteArray("SAP;Aktie;DE1;;;;Comdirect\r\n")
        << "SAP|Aktie|DE1|0|0|0|Comdirect|2018-01-01|1";
    // Four fields are expected and five found; the last one takes the rest, giving vier;fünf. This
    // is the counterpart of the export, which writes such a note unquoted.
    QTest::newRow("fünf Felder: das letzte behält sein Semikolon")
        << CsvArt::Wertpapiere << QByteArray("BASF;DE2;Aktie;vier;fünf\r\n") << "BASF|DE2|Aktie|vier;fünf|0";
    // The blanks around BASF are kept, those around the note are removed.
    QTest::newRow("nur das letzte Feld wird getrimmt")
        << CsvArt::Wertpapiere << QByteArray(" BASF ;DE2;Aktie;  Notiz  \r\n") << " BASF |DE2|Aktie|Notiz|0";
    // The empty line ends the import successfully. The line kaputt after it has a single field and
    // would be a format error if it were read.
    QTest::newRow("nach einer leeren Zeile wird nichts gelesen")
        << CsvArt::Wertpapiere << QByteArray("A;1;Aktie;\r\nB;2;ETF;\r\n\r\nC;3;Fond;\r\nkaputt\r\n")
        << "A|1|Aktie||0\nB|2|ETF||0";
    QTest::newRow("Zeilenende LF und letzte Zeile ohne Zeilenende")
        << CsvArt::Wertpapiere << QByteArray("A;1;Aktie;x\nB;2;ETF;y") << "A|1|Aktie|x|0\nB|2|ETF|y|0";
    QTest::newRow("Zeilenende CR allein")
        << CsvArt::Wertpapiere << QByteArray("A;1;Aktie;x\rB;2;ETF;y\r") << "A|1|Aktie|x|0\nB|2|ETF|y|0";
    // Were CR CR LF taken as two line ends, an empty line would follow D and the import would stop
    // before E.
    QTest::newRow("Zeilenenden gemischt, CR CR LF ist eines")
        << CsvArt::Wertpapiere << QByteArray("A;1;Aktie;x\r\nB;2;ETF;y\rC;3;Fond;z\nD;4;ETP;w\r\r\nE;5;ETF;v")
        << "A|1|Aktie|x|0\nB|2|ETF|y|0\nC|3|Fond|z|0\nD|4|ETP|w|0\nE|5|ETF|v|0";
    // Without an LF behind them, two CRs do make an empty line, unlike the CR CR LF above, so B is
    // not read.
    QTest::newRow("CR allein: nach einer leeren Zeile wird nichts gelesen")
        << CsvArt::Wertpapiere << QByteArray("A;1;Aktie;x\r\rB;2;ETF;y\r") << "A|1|Aktie|x|0";
    // -0,065 becomes -6.5 percent, the reverse of the division in the export. The German date
    // without a time is stored as 2024-02-07 00:00.
    QTest::newRow("Orders: GV Prozent mal 100, Datum in gespeicherter Form, Texte unverändert")
        << CsvArt::Orders << QByteArray("07.02.2024;Kauf;DE1;SAP;Aktie;1;2;3;4;5;-6,5;-0,065;Comdirect\r\n")
        << "2024-02-07 00:00|Kauf|DE1|SAP|Aktie|1|2|3|4|5|-6.5|-6.5|Comdirect";
}

void TestCsv::importFaelle() {
    QFETCH(CsvArt, art);
    QFETCH(QByteArray, body);
    QFETCH(QString, rows);
    test::TestDb t;
    const ImportErgebnis e = csvImportieren(*t.db, art, header(art) + body);
    QCOMPARE(e.status, Status::Fertig);
    QCOMPARE(importedRows(*t.db, art), rows);
    // The rows are joined by line breaks, so their number is the breaks plus one. This needs at
    // least one expected row in every case.
    QCOMPARE(e.zeilen, int(rows.count(u'\n') + 1));
}

void TestCsv::fehlerLaesstNichtsZurueck_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<Status>("status");
    QTest::addColumn<int>("zeile");
    QTest::addColumn<QString>("meldung");
    QTest::newRow("Dezimalpunkt")
        << QByteArray("A;1;Aktie;1;2;3;K\r\nB;2;ETF;1.5;2;3;K\r\nC;3;ETF;1;2;3;K\r\n") << Status::Fehler << 3
        << "Ein Fehler ist aufgetreten!\r\n\r\nDer Import wird abgebrochen.\r\n\r\n"
           "Zeile 3: Spalte 4: \"1.5\" ist keine Zahl.\r\nEs wurde nichts importiert.";
    QTest::newRow("zu wenige Felder")
        << QByteArray("A;1;Aktie;1;2;3;K\r\nB;2;ETF;1;2;3;K\r\nC;3;ETF;1\r\n") << Status::Format << 4
        << "Die ausgewählte Datei hat nicht das richtige Format!\r\n\r\n"
           "Zeile 4: 7 Felder erwartet, 4 gefunden.\r\nEs wurde nichts importiert.";
    // An unclosed quote takes in everything up to the end of the file, so the error names the line
    // where the field begins and not where reading stopped.
    QTest::newRow("Anführungszeichen nicht geschlossen")
        << QByteArray("A;1;Aktie;1;2;3;K\r\nB;\"2;ETF;1;2;3;K\r\nC;3;ETF;1;2;3;K\r\n") << Status::Format << 3
        << "Die ausgewählte Datei hat nicht das richtige Format!\r\n\r\n"
           "Zeile 3: Spalte 2: Das Anführungszeichen am Anfang des Feldes wird nicht geschlossen.\r\n"
           "Es wurde nichts importiert.";
    QTest::newRow("Zeilen in einem quotierten Feld zählen mit")
        << QByteArray("\"A\r\nB\";1;Aktie;1;2;3;K\r\nC;3;\"ETF\r\n\";1,5;2;3;K\r\nD;4;ETF;1.5;2;3;K\r\n")
        << Status::Fehler << 6
        << "Ein Fehler ist aufgetreten!\r\n\r\nDer Import wird abgebrochen.\r\n\r\n"
           "Zeile 6: Spalte 4: \"1.5\" ist keine Zahl.\r\nEs wurde nichts importiert.";
}

// A faulty line in the middle leaves the book as it was, so that the mended
// file can be imported again without doubling rows.
void TestCsv::fehlerLaesstNichtsZurueck() {
    QFETCH(QByteArray, body);
    QFETCH(Status, status);
    QFETCH(int, zeile);
    QFETCH(QString, meldung);
    test::TestDb t;
    // A row from before the import shows that undoing it removes only what the import added.
    t.db->exec("INSERT INTO depot (isin, wertpapier) VALUES ('DE0', 'Vorher')");
    const QString vorher = importedRows(*t.db, CsvArt::Depot);
    // This setting belongs to the connection, so it has to be read through the same one before and
    // after.
    const int cacheVorher = t.db->value("PRAGMA cache_size").toInt();
    const ImportErgebnis e = csvImportieren(*t.db, CsvArt::Depot, header(CsvArt::Depot) + body);
    QCOMPARE(e.status, status);
    QCOMPARE(e.zeile, zeile);
    // The good line before the faulty one is not counted, because it was not kept.
    QCOMPARE(e.zeilen, 0);
    QCOMPARE(importMeldung(e), meldung);
    QCOMPARE(importedRows(*t.db, CsvArt::Depot), vorher);
    // The larger page cache of the import does not outlast it.
    QCOMPARE(t.db->value("PRAGMA cache_size").toInt(), cacheVorher);
}

void TestCsv::datenbankfehlerMitZeile() {
    test::TestDb t;
    // The trigger makes SQLite reject one particular row, which gives a database error in the
    // middle of a file that is otherwise well formed.
    t.db->exec("CREATE TRIGGER nein BEFORE INSERT ON konto WHEN NEW.isin = 'BOOM' "
               "BEGIN SELECT RAISE(ABORT, 'abgelehnt'); END");
    const ImportErgebnis e =
        csvImportieren(*t.db, CsvArt::Konten,
                       QByteArray(header(CsvArt::Konten)) +
                           "2024-01-01;Zinsen;K;1;0;;;\r\n2024-01-02;Zinsen;K;1;0;BOOM;;\r\n");
    QCOMPARE(e.status, Status::Fehler);
    QCOMPARE(e.zeile, 3);
    QVERIFY(importMeldung(e).contains(QStringLiteral("Zeile 3: ")));
    // The text raised by the trigger has to reach the user-facing detail, not just a general
    // failure.
    QVERIFY(e.detail.contains(QStringLiteral("abgelehnt")));
    QCOMPARE(t.db->value("SELECT COUNT(*) FROM konto").toInt(), 0);
}

// The fixtures differ in encoding, line ends and quoting but must all give the same two rows.
void TestCsv::kodierungen_data() {
    QTest::addColumn<QString>("fixture");
    QTest::newRow("Windows-1252") << "wertpapiere_cp1252.csv";
    QTest::newRow("UTF-8 mit BOM") << "wertpapiere_utf8_bom.csv";
    QTest::newRow("UTF-8 mit einer Zeile Windows-1252") << "wertpapiere_gemischt.csv";
    QTest::newRow("Windows-1252, Zeilenende CR allein") << "wertpapiere_cp1252_cr.csv";
    QTest::newRow("UTF-8, jedes Textfeld quotiert, Zeilenende LF") << "wertpapiere_quotiert.csv";
}

void TestCsv::kodierungen() {
    QFETCH(QString, fixture);
    test::TestDb t;
    const ImportErgebnis e =
        csvDateiImportieren(*t.db, CsvArt::Wertpapiere, QStringLiteral(WW_FIXTURES "/csv/") + fixture);
    QCOMPARE(e.status, Status::Fertig);
    // The euro sign and the German quotation marks tell Windows-1252 from Latin-1, which has
    // neither.
    QCOMPARE(importedRows(*t.db, CsvArt::Wertpapiere),
             QStringLiteral("Müller & Söhne|DE000MUE0001|Aktie|Grüße, 5 € Gebühr|0\n"
                            "Ärzte AG|DE000AER0002|Fond|„Zitat“|0"));
}

// A file that is not UTF-8 throughout is read line by line: each line valid
// UTF-8 as UTF-8, each other line as Windows-1252.
void TestCsv::dekodierenJeZeile_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    // The literal is split before the e because a hex escape takes in every hex digit that
    // follows, and e is one.
    QTest::newRow("eine Zeile Windows-1252 in UTF-8")
        << QByteArray("M\xC3\xBCller\r\n\xC4rzte \x80\r\nGr\xC3\xBC\xC3\x9F"
                      "e\n")
        << "Müller\r\nÄrzte €\r\nGrüße\n";
    QTest::newRow("Zeilenende CR allein") << QByteArray("M\xC3\xBCller\r\xFC\r") << "Müller\rü\r";
    // The mark at the start is dropped even though the last line makes the file as a whole invalid
    // UTF-8.
    QTest::newRow("BOM fällt weg") << QByteArray("\xEF\xBB\xBFM\xC3\xBCller\n\xFC") << "Müller\nü";
    QTest::newRow("nur Windows-1252") << QByteArray("\x84Zitat\x93 \xE4\xF6\xFC\xDF") << "„Zitat“ äöüß";
    // A lone C3 byte at the end is an incomplete sequence, so this line alone is read as
    // Windows-1252 and gives Ã, while the complete pair before it still gives ä.
    QTest::newRow("abgeschnittene UTF-8-Folge am Ende") << QByteArray("\xC3\xA4\n\xC3") << "ä\nÃ";
}

void TestCsv::dekodierenJeZeile() {
    QFETCH(QByteArray, bytes);
    QTEST(csvDekodieren(bytes), "text");
}

void TestCsv::fortschrittUndAbbruch() {
    QByteArray file = header(CsvArt::Wertpapiere);
    // The file needs enough lines for several progress reports, as at least three are expected
    // below.
    for (int i = 0; i < 5000; ++i)
        file += "Name " + QByteArray::number(i) + ";DE" + QByteArray::number(i) + ";Aktie;Notiz\r\n";

    test::TestDb t;
    QList<qint64> gemeldet;
    qint64 gesamt = 0;
    // The callback receives the amount done and the total; returning true lets the import go on.
    const ImportErgebnis e = csvImportieren(*t.db, CsvArt::Wertpapiere, file, [&](qint64 done, qint64 total) {
        gemeldet << done;
        gesamt = total;
        return true;
    });
    QCOMPARE(e.zeilen, 5000);
    QVERIFY(gemeldet.size() >= 3);
    QVERIFY(std::is_sorted(gemeldet.begin(), gemeldet.end()));
    QCOMPARE(gemeldet.last(), gesamt);
    // Progress is measured in bytes of the file, not in rows, and the last report has to reach the
    // full size.
    QCOMPARE(gesamt, qint64(file.size()));

    // A new book, since the first one already holds the 5000 rows and the count below must be 0.
    test::TestDb abgebrochen;
    // Returning false at the first report cancels the import, and nothing read up to then may
    // stay.
    const ImportErgebnis stop =
        csvImportieren(*abgebrochen.db, CsvArt::Wertpapiere, file, [](qint64, qint64) { return false; });
    QCOMPARE(stop.status, Status::Abgebrochen);
    QCOMPARE(abgebrochen.db->value("SELECT COUNT(*) FROM wertpapiere").toInt(), 0);
}

void TestCsv::eineBeschreibungFuerBeide_data() {
    QTest::addColumn<CsvArt>("art");
    QTest::newRow("Depot") << CsvArt::Depot;
    QTest::newRow("Orders") << CsvArt::Orders;
    QTest::newRow("Konten") << CsvArt::Konten;
    QTest::newRow("Wertpapiere") << CsvArt::Wertpapiere;
}

// The export's header, the fields the import expects and the columns the
// explanation lists all come from one layout per kind.
void TestCsv::eineBeschreibungFuerBeide() {
    QFETCH(CsvArt, art);
    test::TestDb t;
    const QString path = t.dir.filePath(QStringLiteral("leer.csv"));
    QCOMPARE(csvExportieren(*t.db, art, path).status, ExportErgebnis::Status::Geschrieben);
    // The hand-written header ends in LF and is brought to the CRLF of the export before
    // comparing.
    const QString kopf = QString::fromLatin1(header(art)).replace(u'\n', QStringLiteral("\r\n"));
    QCOMPARE(readFile(path), kopf);
    QCOMPARE(csvKopfzeile(art) + QStringLiteral("\r\n"), kopf);
    // The number of columns follows from the separators: six semicolons in the depot header mean
    // seven.
    const int n = int(kopf.count(u';')) + 1;

    // One field too few must be refused for each kind, with both counts in the message. This
    // import leaves nothing behind, so the one below starts from an empty table.
    QStringList einsZuWenig(n - 1, QStringLiteral("1"));
    const ImportErgebnis kurz =
        csvImportieren(*t.db, art, (kopf + einsZuWenig.join(u';') + QStringLiteral("\r\n")).toUtf8());
    QCOMPARE(kurz.status, Status::Format);
    QCOMPARE(kurz.detail, QStringLiteral("%1 Felder erwartet, %2 gefunden.").arg(n).arg(n - 1));

    QStringList felder;
    // A 1 is accepted both as a number and as text, so only the date columns need a value of their
    // own form.
    for (const CsvSpalte& s : csvLayout(art).spalten)
        felder << (s.feld == CsvFeld::Datum       ? QStringLiteral("2024-02-07")
                   : s.feld == CsvFeld::DatumZeit ? QStringLiteral("2024-02-07 10:00")
                                                  : QStringLiteral("1"));
    const QString zeile = felder.join(u';');
    const ImportErgebnis voll = csvImportieren(*t.db, art, (kopf + zeile + QStringLiteral("\r\n")).toUtf8());
    QCOMPARE(voll.status, Status::Fertig);
    QCOMPARE(voll.zeilen, 1);
    QCOMPARE(csvExportieren(*t.db, art, path).status, ExportErgebnis::Status::Geschrieben);
    const QStringList zeilen = readFile(path).split(QStringLiteral("\r\n"));
    // Header, one row and the empty piece after the last CRLF make three.
    QCOMPARE(zeilen.size(), 3);
    QCOMPARE(int(zeilen[1].count(u';')) + 1, n);

    // The explanation shown to the user has to name each column once, so a column added to the
    // layout appears there too.
    QCOMPARE(int(csvErklaerung(art).count(QStringLiteral("Spalte:"))), n);
}

// Neither export nor import needs a window, so the tests run with a core application and no
// display. The moc file is included below because the class with Q_OBJECT is defined in this
// source file and not in a header.
QTEST_GUILESS_MAIN(TestCsv)
#include "tst_csv.moc"
