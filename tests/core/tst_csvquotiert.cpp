// CSV files whose fields are quoted, as spreadsheet programs save them: the
// import reads them as the same rows as the unquoted files of the export.
#include "csv/CsvExport.h"
#include "csv/CsvImport.h"
#include "csv/CsvLayout.h"
#include "demo/DemoBuch.h"
#include "TestDb.h"

#include <QRegularExpression>
#include <QTest>

using namespace ww;

Q_DECLARE_METATYPE(ww::CsvArt)

namespace {

using Status = ImportErgebnis::Status;

QByteArray kopf(CsvArt art) {
    return (csvKopfzeile(art) + QStringLiteral("\r\n")).toUtf8();
}

// The imported rows of a kind, the columns of its file, in the order imported.
QString zeilen(Database& db, CsvArt art) {
    QStringList spalten;
    for (const CsvSpalte& s : csvLayout(art).spalten)
        spalten << QString::fromLatin1(s.spalte);
    return test::abfrageText(
        db, QStringLiteral("SELECT %1 FROM %2 ORDER BY id")
                .arg(spalten.join(QStringLiteral(", ")), QString::fromLatin1(csvLayout(art).tabelle)));
}

// Our export as a spreadsheet program saves it back with "quote all text
// cells": each text cell in double quotes with a quote inside doubled;
// numbers (German decimal comma) and empty cells as they are; LF line ends.
QByteArray wieTabellenprogramm(const QByteArray& exportiert) {
    static const QRegularExpression zahl(QStringLiteral("^-?\\d+(,\\d+)?$"));
    QStringList ausgabe;
    for (const QString& zeile :
         QString::fromUtf8(exportiert).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        QStringList zellen = zeile.split(u';');
        for (QString& z : zellen)
            if (!z.isEmpty() && !zahl.match(z).hasMatch())
                z = u'"' + z.replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
        ausgabe << zellen.join(u';');
    }
    return (ausgabe.join(u'\n') + u'\n').toUtf8();
}

} // namespace

class TestCsvQuotiert : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void quotierteFelder_data();
    void quotierteFelder();
    void kopfzeileQuotiert();
    void tabellenprogrammWieExport_data();
    void tabellenprogrammWieExport();
};

void TestCsvQuotiert::quotierteFelder_data() {
    QTest::addColumn<CsvArt>("art");
    QTest::addColumn<QByteArray>("body"); // after the header line
    QTest::addColumn<QString>("rows");
    QTest::newRow("Orders: Art und Broker ohne ihre Anführungszeichen")
        << CsvArt::Orders
        << QByteArray("\"2024-02-07 "
                      "09:05\";\"Kauf\";\"DE1\";\"SAP\";\"Aktie\";1;2;3;4;5;-6,5;-0,065;\"Comdirect\"\r\n")
        << "2024-02-07 09:05|Kauf|DE1|SAP|Aktie|1|2|3|4|5|-6.5|-6.5|Comdirect";
    QTest::newRow("Konten: quotiertes Einlage wird Einzahlung")
        << CsvArt::Konten << QByteArray("\"2024-01-01\";\"Einlage\";\"K\";100;0;;;\r\n")
        << "2024-01-01|Einzahlung|K|100|0|||";
    QTest::newRow("Depot: quotierte Zahl")
        << CsvArt::Depot << QByteArray("\"SAP\";\"Aktie\";\"DE1\";\"1,5\";2;\"3\";\"Comdirect\"\r\n")
        << "SAP|Aktie|DE1|1.5|2|3|Comdirect";
    QTest::newRow("Semikolon im Feld")
        << CsvArt::Wertpapiere << QByteArray("\"Müller; Söhne\";\"DE1\";\"Aktie\";\"a;b\"\r\n")
        << "Müller; Söhne|DE1|Aktie|a;b";
    QTest::newRow("verdoppeltes Anführungszeichen ist eines")
        << CsvArt::Wertpapiere << QByteArray("\"Der \"\"Beste\"\" Fonds\";DE2;Fond;\"\"\"\"\r\n")
        << "Der \"Beste\" Fonds|DE2|Fond|\"";
    QTest::newRow("Zeilenumbruch im Feld")
        << CsvArt::Wertpapiere << QByteArray("A;1;\"Ak\r\ntie\";\"x\ny\"\r\nB;2;ETF;z\r\n")
        << "A|1|Ak\r\ntie|x\ny\nB|2|ETF|z";
    QTest::newRow("leere quotierte Felder")
        << CsvArt::Wertpapiere << QByteArray("\"\";DE3;\"\";\"\"\r\n") << "|DE3||";
    QTest::newRow("letztes Feld: weitere Felder mit ihrem Semikolon, getrimmt")
        << CsvArt::Wertpapiere << QByteArray("\"BASF\";\"DE2\";\"Aktie\";\" vier \";\"fünf \"\r\n")
        << "BASF|DE2|Aktie|vier ;fünf";
    QTest::newRow("Anführungszeichen im Feld bleiben")
        << CsvArt::Wertpapiere << QByteArray("5\" Rohr AG;DE4;Aktie;sagt \"hallo\"\r\n")
        << "5\" Rohr AG|DE4|Aktie|sagt \"hallo\"";
    QTest::newRow("Text nach dem schließenden Anführungszeichen: das Feld, wie es steht")
        << CsvArt::Wertpapiere << QByteArray("\"Zitat\" AG;DE5;Aktie;\"a\"b\r\n")
        << "\"Zitat\" AG|DE5|Aktie|\"a\"b";
    QTest::newRow("nach einer leeren Zeile wird nichts gelesen, auch nach mehrzeiligem Feld")
        << CsvArt::Wertpapiere << QByteArray("A;1;Aktie;\"x\r\n\r\ny\"\r\n\r\nB;2;ETF;\"offen\r\n")
        << "A|1|Aktie|x\r\n\r\ny";
}

void TestCsvQuotiert::quotierteFelder() {
    QFETCH(CsvArt, art);
    QFETCH(QByteArray, body);
    QFETCH(QString, rows);
    test::TestDb t;
    const ImportErgebnis e = csvImportieren(*t.db, art, kopf(art) + body);
    QCOMPARE(importMeldung(e), QString());
    QCOMPARE(zeilen(*t.db, art), rows);
}

// The header is a record as well: a quoted title with a line break is one
// header, and its lines count; a quote there that never closes is refused.
void TestCsvQuotiert::kopfzeileQuotiert() {
    test::TestDb t;
    const ImportErgebnis e =
        csvImportieren(*t.db, CsvArt::Wertpapiere,
                       "\"Wert\r\npapier\";\"ISIN\";\"Typ\";\"Notiz\"\r\nA;1;Aktie;x\r\nB;2;ETF\r\n");
    QCOMPARE(e.status, Status::Format);
    QCOMPARE(importMeldung(e), QStringLiteral("Die ausgewählte Datei hat nicht das richtige Format!\r\n\r\n"
                                              "Zeile 4: 4 Felder erwartet, 3 gefunden.\r\n"
                                              "Es wurde nichts importiert."));
    const ImportErgebnis offen =
        csvImportieren(*t.db, CsvArt::Wertpapiere, "Wertpapier;\"ISIN;Typ;Notiz\r\nA;1;Aktie;x\r\n");
    QCOMPARE(offen.status, Status::Format);
    QCOMPARE(offen.zeile, 1);
    QCOMPARE(offen.detail, QStringLiteral("Spalte 2: Das Anführungszeichen am Anfang des Feldes wird nicht "
                                          "geschlossen."));
    QCOMPARE(t.db->value("SELECT COUNT(*) FROM wertpapiere").toInt(), 0);
}

void TestCsvQuotiert::tabellenprogrammWieExport_data() {
    QTest::addColumn<CsvArt>("art");
    QTest::addColumn<QString>("quotiert"); // a text cell the spreadsheet quotes
    QTest::newRow("Depot") << CsvArt::Depot << "\"Der \"\"Beste\"\" Fonds\"";
    QTest::newRow("Orders") << CsvArt::Orders << "\"Kauf\"";
    QTest::newRow("Konten") << CsvArt::Konten << "\"Einzahlung\"";
    QTest::newRow("Wertpapiere") << CsvArt::Wertpapiere << "\"Der \"\"Beste\"\" Fonds\"";
}

// A demo book exported, saved back by a spreadsheet program with every text
// cell quoted, imports into the same rows as the export itself.
void TestCsvQuotiert::tabellenprogrammWieExport() {
    QFETCH(CsvArt, art);
    QFETCH(QString, quotiert);
    test::TestDb quelle;
    demoBuchAnlegen(*quelle.db, {8, 2, 5});
    // A quote inside a name, which the spreadsheet doubles.
    quelle.db->exec("INSERT INTO wertpapiere (name, isin, typ, notiz) VALUES "
                    "('Der \"Beste\" Fonds', 'DE000BEST001', 'Fond', 'sagt \"gut\"')");
    quelle.db->exec("INSERT INTO depot (isin, wertpapier, typ, stueck, kaufkurs, kaufpreis, broker) VALUES "
                    "('DE000BEST001', 'Der \"Beste\" Fonds', 'Fond', 1.5, 10, 15, 'Comdirect')");
    const QString path = quelle.dir.filePath(QStringLiteral("export.csv"));
    QCOMPARE(csvExportieren(*quelle.db, art, path).status, ExportErgebnis::Status::Geschrieben);
    const QByteArray exportiert = test::readAll(path);
    const QByteArray tabelle = wieTabellenprogramm(exportiert);
    QVERIFY(tabelle.contains(quotiert.toUtf8()));

    test::TestDb unquotiert;
    test::TestDb ausTabelle;
    const ImportErgebnis a = csvImportieren(*unquotiert.db, art, exportiert);
    const ImportErgebnis b = csvImportieren(*ausTabelle.db, art, tabelle);
    QCOMPARE(importMeldung(b), QString());
    QCOMPARE(a.status, Status::Fertig);
    QVERIFY(a.zeilen > 5);
    QCOMPARE(b.zeilen, a.zeilen);
    QCOMPARE(zeilen(*ausTabelle.db, art), zeilen(*unquotiert.db, art));
}

QTEST_GUILESS_MAIN(TestCsvQuotiert)
#include "tst_csvquotiert.moc"
