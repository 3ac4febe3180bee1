/*
 * Runs the CSV import and export items of the main menu end to end. Each test opens a TForm_main
 * on its own DataFolder, passes the book's gate and triggers an action by object name. Dialogs are
 * answered from a queue in Prompts, which also records what was shown, so the answers must be
 * queued before the action is triggered. Afterwards the record is compared with the expected
 * texts, and the files, grids or table counts with the expected result.
 */
#include "common/Clock.h"
#include "csv/CsvArt.h"
#include "db/Database.h"
#include "GuiHelpers.h"
#include "MainWindow.h"
#include "Prompts.h"
#include "TestDb.h"
#include "widgets/Grid.h"

#include <QAction>
#include <QFile>
#include <QProgressDialog>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

using namespace ww;
using test::writeFile;

// Lets a CsvArt travel in a QVariant, which addColumn and QFETCH need. Qt wants this macro outside
// any namespace, hence the qualified name.
Q_DECLARE_METATYPE(ww::CsvArt)

namespace {

using test::DataFolder;

// A missing file yields a marker instead of an empty string, so it cannot pass for a file that
// exists but is empty.
QString readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<fehlt>");
}

// QAction::trigger does nothing on a disabled action, so a locked item must fail here and not show
// up later as a missing prompt. A failing QVERIFY leaves only this helper; the calling test runs
// on, already marked as failed.
void trigger(TForm_main& w, const char* action) {
    auto* a = w.findChild<QAction*>(QString::fromLatin1(action));
    QVERIFY(a);
    QVERIFY(a->isEnabled());
    a->trigger();
}

// Counts through a connection of its own, so it sees what was committed to the file and not what
// the window holds. The table name is concatenated because SQL cannot bind identifiers; pass
// literals only.
int count(const DataFolder& data, const char* table) {
    Database db(data.dbPath());
    return db.value(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)).toInt();
}

} // namespace

class TestCsvMenu : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        test::startGuiTest();
        // The export puts the day into its file name: this date gives Wertpapiere_2024-02-07.csv.
        Clock::set(QDateTime(QDate(2024, 2, 7), QTime(10, 0)));
    }
    void cleanup() { test::endGuiTest(); }
    void exportFragtVorDemUeberschreiben();
    void importZeigtSeite_data();
    void importZeigtSeite();
    void importAbgelehnt();
    void fehlerhafteZeileNenntZeileUndLaesstNichts();
    void grosseDateiMitFortschrittAbbrechbar();
};

// Exports three times to the same path: first with no file there, then over a file with the answer
// no, then with yes.
void TestCsvMenu::exportFragtVorDemUeberschreiben() {
    DataFolder data;
    TForm_main w;
    QVERIFY(!w.startFailed());
    QVERIFY(test::gestartet(w)); // the book's menu items work once its gate is passed
    const QString path = data.dir.filePath("Wertpapiere_2024-02-07.csv");
    trigger(w, "Menu_WPexp");
    QCOMPARE(Prompts::shown().size(), 1);
    QCOMPARE(Prompts::shown()[0].kind, QStringLiteral("info"));
    QCOMPARE(Prompts::shown()[0].caption, QStringLiteral("Wertpapiere exportieren"));
    QCOMPARE(Prompts::shown()[0].text,
             QStringLiteral("Die Datei: \"Wertpapiere_2024-02-07.csv\" wurde erstellt.\r\n"));
    // The book has no securities, so the heading line is the whole file.
    QCOMPARE(readFile(path), QStringLiteral("Wertpapier;ISIN;Typ;Notiz\r\n"));

    // "Nein" keeps the file as it is.
    writeFile(path, "alt");
    // The record grows with every prompt; without clearing it, the size and index below would
    // still count the first export.
    Prompts::clearShown();
    Prompts::addAnswers({false});
    trigger(w, "Menu_WPexp");
    QCOMPARE(Prompts::shown().size(), 1);
    QCOMPARE(Prompts::shown()[0].kind, QStringLiteral("ask"));
    QCOMPARE(Prompts::shown()[0].text,
             QStringLiteral("Die Datei: \"Wertpapiere_2024-02-07.csv\" ist bereits vorhanden.\r\n"
                            "Möchten Sie die Datei überschreiben?\r\n"));
    QCOMPARE(readFile(path), QStringLiteral("alt"));

    Prompts::clearShown();
    Prompts::addAnswers({true});
    trigger(w, "Menu_WPexp");
    // The question comes first, then the message that a new file gets without a question.
    QCOMPARE(Prompts::shown().size(), 2);
    QCOMPARE(Prompts::shown()[1].kind, QStringLiteral("info"));
    QCOMPARE(readFile(path), QStringLiteral("Wertpapier;ISIN;Typ;Notiz\r\n"));
}

// Every file has one heading line and two valid rows, and importZeigtSeite relies on exactly two.
// Fields are split by semicolons, so a decimal comma as in 0,09 needs no quotes.
void TestCsvMenu::importZeigtSeite_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<CsvArt>("art");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("grid");
    QTest::newRow("Depot") << "Menu_DepotImp" << CsvArt::Depot
                           << QByteArray("Kopf\r\nSAP;Aktie;DE1;2;100;200;Comdirect\r\n"
                                         "BASF;Aktie;DE2;1;40;40;Comdirect\r\n")
                           << "TabSheetDepot"
                           << "StringGridDepot";
    QTest::newRow("Orders") << "Menu_OBImportieren" << CsvArt::Orders
                            << QByteArray(
                                   "Kopf\r\n2024-01-01 10:00;Kauf;DE1;SAP;Aktie;2;100;1;0;201;0;0;C\r\n"
                                   "2024-01-02 10:00;Verkauf;DE1;SAP;Aktie;2;110;1;0;219;18;0,09;C\r\n")
                            << "TabSheetOB"
                            << "StringGridOB";
    QTest::newRow("Konten") << "Menu_VKimp" << CsvArt::Konten
                            << QByteArray("Kopf\r\n2024-01-01;Einlage;C;1000;0;;;\r\n"
                                          "2024-01-05;Dividende;C;5;1;DE1;SAP;\r\n")
                            << "TabSheetVK"
                            << "StringGridVK";
    QTest::newRow("Wertpapiere") << "Menu_WPimportieren" << CsvArt::Wertpapiere
                                 << QByteArray("Kopf\r\nSAP;DE1;Aktie;\r\nBASF;DE2;Aktie;x\r\n")
                                 << "TabSheetEinstellungen"
                                 << "StringGridWP";
}

// The explanation, the file dialog, the page brought to the front and
// refilled with the two imported rows.
void TestCsvMenu::importZeigtSeite() {
    QFETCH(QString, action);
    QFETCH(CsvArt, art);
    QFETCH(QByteArray, file);
    QFETCH(QString, page);
    QFETCH(QString, grid);
    DataFolder data;
    const QString path = data.dir.filePath("import.csv");
    writeFile(path, file);
    TForm_main w;
    QVERIFY(!w.startFailed());
    QVERIFY(test::gestartet(w));
    auto* g = w.findChild<Grid*>(grid);
    QVERIFY(g);
    // The test measures growth, so rows the grid shows before the import do not matter.
    const int vorher = g->model()->rowCount();

    // Answers are used up in order: true accepts the explanation, the path answers the file
    // dialog.
    Prompts::addAnswers({true, path});
    trigger(w, action.toLatin1().constData());
    QCOMPARE(Prompts::shown().size(), 2);
    QCOMPARE(Prompts::shown()[0].kind, QStringLiteral("confirm"));
    QCOMPARE(Prompts::shown()[0].caption, csvImportTitel(art));
    QCOMPARE(Prompts::shown()[0].text, csvErklaerung(art));
    QCOMPARE(Prompts::shown()[1].kind, QStringLiteral("openFile"));
    QCOMPARE(Prompts::shown()[1].caption, QStringLiteral("Bitte wählen Sie eine CSV Datei aus"));
    QCOMPARE(w.findChild<QTabWidget*>("PageControlMain")->currentWidget()->objectName(), page);
    QCOMPARE(g->model()->rowCount(), vorher + 2);
}

// Steps back at both points where the user can. The size of the record tells how far the import
// got: 1 is the explanation, 2 the file dialog as well.
void TestCsvMenu::importAbgelehnt() {
    DataFolder data;
    TForm_main w;
    QVERIFY(!w.startFailed());
    QVERIFY(test::gestartet(w)); // the book's menu items work once its gate is passed
    Prompts::addAnswers({false});
    trigger(w, "Menu_OBImportieren");
    QCOMPARE(Prompts::shown().size(), 1); // no file dialog after "Abbrechen"
    Prompts::clearShown();
    // An invalid QVariant stands for a file dialog closed without a choice.
    Prompts::addAnswers({true, QVariant()});
    trigger(w, "Menu_OBImportieren");
    QCOMPARE(Prompts::shown().size(), 2); // no file chosen: nothing more
    QCOMPARE(count(data, "orderbuch"), 0);
}

void TestCsvMenu::fehlerhafteZeileNenntZeileUndLaesstNichts() {
    DataFolder data;
    const QString path = data.dir.filePath("konten.csv");
    writeFile(path, "Kopf\r\n2024-01-01;Einlage;C;1000;0;;;\r\n2024-01-02;Einlage;C;1.000;0;;;\r\n");
    TForm_main w;
    QVERIFY(!w.startFailed());
    QVERIFY(test::gestartet(w)); // the book's menu items work once its gate is passed
    Prompts::addAnswers({true, path});
    trigger(w, "Menu_VKimp");
    QCOMPARE(Prompts::shown().size(), 3);
    QCOMPARE(Prompts::shown()[2].kind, QStringLiteral("error"));
    QCOMPARE(Prompts::shown()[2].caption, QStringLiteral("Konten importieren"));
    QVERIFY(Prompts::shown()[2].text.startsWith(
        "Ein Fehler ist aufgetreten!\r\n\r\nDer Import wird abgebrochen."));
    QVERIFY(Prompts::shown()[2].text.contains("Zeile 3"));
    QCOMPARE(count(data, "konto"), 0);
}

// A large file shows a progress dialog whose "Abbrechen" leaves nothing behind.
void TestCsvMenu::grosseDateiMitFortschrittAbbrechbar() {
    DataFolder data;
    QByteArray file = "Kopf\r\n";
    // The modulo gives ten ISINs, DE0000000000 to DE0000000009, so each line occurs 1200 times.
    // Equal orders are kept and not merged, as the count of 12000 at the end shows.
    for (int i = 0; i < 12000; ++i)
        file += "2024-01-01 10:00;Kauf;DE000000000" + QByteArray::number(i % 10) +
                ";Wertpapier mit langem Namen;Aktie;2;100,25;1,5;0;202;0;0;Comdirect\r\n";
    const QString path = data.dir.filePath("gross.csv");
    writeFile(path, file);
    TForm_main w;
    QVERIFY(!w.startFailed());
    QVERIFY(test::gestartet(w)); // the book's menu items work once its gate is passed
    bool gesehen = false;
    // Queued before the import starts, this fires when events are first processed, which has to
    // happen while the progress dialog exists; otherwise gesehen stays false. It fires once, so
    // the second import runs through.
    QTimer::singleShot(0, &w, [&] {
        if (auto* dialog = w.findChild<QProgressDialog*>("ProgressDialogImport")) {
            gesehen = dialog->windowTitle() == QStringLiteral("Orders importieren");
            dialog->cancel();
        }
    });
    Prompts::addAnswers({true, path});
    trigger(w, "Menu_OBImportieren");
    QVERIFY(gesehen);
    // Cancelling adds no error message: only the explanation and the file dialog were shown.
    QCOMPARE(Prompts::shown().size(), 2);
    QCOMPARE(count(data, "orderbuch"), 0);

    // Without cancelling, all of it arrives.
    Prompts::addAnswers({true, path});
    trigger(w, "Menu_OBImportieren");
    // An exact count also proves that the cancelled run left no rows behind.
    QCOMPARE(count(data, "orderbuch"), 12000);
}

QTEST_MAIN(TestCsvMenu)
#include "tst_csvmenu.moc"
