/*
 * Checks the greeting on the depot page: when it is shown and where its three buttons lead. Each
 * test works in its own test::DataFolder. Rows a test needs beforehand are written through a
 * short-lived Database, and only then is TForm_main built on the folder. The test then waits for
 * session().passwordPassed before it reads the page or clicks a button. Results are read back from
 * the widgets, the session's database, ww.ini and the prompts recorded by Prompts.
 */
#include "common/IniFile.h"
#include "csv/CsvArt.h"
#include "db/Database.h"
#include "demo/ErsterStart.h"
#include "German.h"
#include "GuiHelpers.h"
#include "MainWindow.h"
#include "pages/BrokerPanel.h"
#include "pages/DepotPage.h"
#include "pages/DepotWillkommen.h"
#include "pages/EinstellungenPage.h"
#include "Prompts.h"
#include "TestDb.h"
#include "widgets/Grid.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace ww;

namespace {

// The search starts at the greeting, so a button of the same name elsewhere in the window is not
// found. qFatal ends the whole run on a wrong name, which is why callers use the result without a
// null check.
QPushButton* knopf(TForm_main& w, const char* name) {
    auto* b = w.depot()->willkommen()->findChild<QPushButton*>(QString::fromLatin1(name));
    if (!b)
        qFatal("no button %s", name);
    return b;
}

// Compares by object name, so the checks do not depend on the translated tab captions.
QString aktuelleSeite(TForm_main& w) {
    return w.findChild<QTabWidget*>("PageControlMain")->currentWidget()->objectName();
}

} // namespace

// The depot page of a new book greets the user with three ways to begin.
class TestWillkommen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { test::startGuiTest(); }
    void cleanup() { test::endGuiTest(); }
    void nurImLeerenBuch_data();
    void nurImLeerenBuch();
    void brokerAnlegen();
    void beispieldepotOeffnen();
    void vorhandenesBeispielBleibt();
    void depotImportieren();
};

// "inhalt" steers the setup in the test: an empty string leaves the new book untouched, any other
// value runs buchAnlegen, and "position" or "order" adds one row on top. "broker" therefore needs
// no branch of its own.
void TestWillkommen::nurImLeerenBuch_data() {
    QTest::addColumn<QString>("inhalt");
    QTest::addColumn<bool>("sichtbar");
    QTest::newRow("neues Buch") << "" << true;
    // Brokers and securities alone are no holding yet.
    QTest::newRow("nur Broker") << "broker" << true;
    QTest::newRow("eine Position") << "position" << false;
    // Everything sold: the book is in use, the page needs no greeting.
    QTest::newRow("nur Orders") << "order" << false;
}

void TestWillkommen::nurImLeerenBuch() {
    QFETCH(QString, inhalt);
    QFETCH(bool, sichtbar);
    test::DataFolder data;
    {
        // The enclosing block ends this connection before the window opens the same book.
        Database db(data.dbPath());
        if (!inhalt.isEmpty())
            test::buchAnlegen(db);
        if (inhalt == "position")
            test::positionAnlegen(db, {.isin = "DE000BASF111", .wertpapier = "BASF SE", .stueck = 3});
        // Only orderbuch gets a row and depot stays empty, so this case tells "no position" apart
        // from "never used".
        if (inhalt == "order")
            db.exec(
                "INSERT INTO orderbuch (datum, art, isin, wertpapier, stueck) VALUES ('2023-01-10 10:00', "
                "'Verkauf', 'DE000BASF111', 'BASF SE', 3);");
    }
    TForm_main w;
    QVERIFY(!w.startFailed());
    QVERIFY(test::gestartet(w));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Runs the event loop until the gate is passed; the visibility read next would mean nothing
    // before that.
    QTRY_VERIFY(w.session().passwordPassed);
    DepotWillkommen* willkommen = w.depot()->willkommen();
    // isVisible() is true only when every parent is visible too, so the window must be shown and
    // the depot page be in front.
    QCOMPARE(willkommen->isVisible(), sichtbar);
    if (!sichtbar)
        return;
    QCOMPARE(knopf(w, "BitBtnBrokerAnlegen")->text(), QStringLiteral("Broker anlegen"));
    QCOMPARE(knopf(w, "BitBtnBeispieldepot")->text(), QStringLiteral("Beispieldepot öffnen"));
    QCOMPARE(knopf(w, "BitBtnDepotImport")->text(), QStringLiteral("Depot aus CSV importieren"));
    // Nothing of the greeting is written into the book.
    QByteArray vorher = test::buchInhalt(w.session().db());
    // Leaving the depot tab and coming back shows the page anew. The greeting must survive that,
    // and the dump of the book must be the same before and after.
    w.findChild<QTabWidget*>("PageControlMain")->setCurrentIndex(1);
    w.findChild<QTabWidget*>("PageControlMain")->setCurrentIndex(0);
    QVERIFY(willkommen->isVisible());
    QCOMPARE(test::buchInhalt(w.session().db()), vorher);
}

void TestWillkommen::brokerAnlegen() {
    test::DataFolder data;
    TForm_main w;
    QVERIFY(test::gestartet(w));
    w.show();
    // Waits for the active window, not just an exposed one, because QApplication::focusWidget()
    // needs an active window.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTRY_VERIFY(w.session().passwordPassed);
    knopf(w, "BitBtnBrokerAnlegen")->click();
    QCOMPARE(aktuelleSeite(w), QStringLiteral("TabSheetEinstellungen"));
    // The broker part, ready for "Neu".
    QWidget* neu = w.einstellungen()->broker()->findChild<QPushButton*>("BitBtnBrokerNeu");
    QVERIFY(neu);
    // Retries, since the focus may settle only after further events have run.
    QTRY_COMPARE(QApplication::focusWidget(), neu);
}

// The example is made beside the user's book and opened as a visit: it shows
// its positions, the title says so, ww.ini still names the user's book (the
// next start opens it) and one action leads back; the user's book stays as it was.
void TestWillkommen::beispieldepotOeffnen() {
    test::DataFolder data;
    TForm_main w;
    QVERIFY(test::gestartet(w));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTRY_VERIFY(w.session().passwordPassed);
    // Taken after the window has started, so anything the start itself writes is already included
    // and a later difference can come only from the visit. The lambda closes its read-only
    // connection on return and hands out just the bytes.
    const QByteArray leer = [&] {
        Database db(data.dbPath(), Database::OpenMode::ReadOnly);
        return test::buchInhalt(db);
    }();

    knopf(w, "BitBtnBeispieldepot")->click();
    const QString beispiel = QDir(data.dir.path()).filePath(kBeispielbuch);
    QVERIFY(QFileInfo::exists(beispiel));
    // canonicalFilePath() is empty for a file that does not exist, so two missing files would
    // compare equal; the existence check above rules that out.
    QCOMPARE(QFileInfo(w.session().activePath).canonicalFilePath(), QFileInfo(beispiel).canonicalFilePath());
    // Kept for the end of the test, where the file must still be byte for byte the same after the
    // way back.
    const QByteArray ini = test::readAll(data.dir.filePath("ww.ini"));
    QCOMPARE(
        QFileInfo(IniFile(data.dir.filePath("ww.ini")).value("Datenbank", "DB_aktiv")).canonicalFilePath(),
        QFileInfo(data.dbPath()).canonicalFilePath());
    QVERIFY2(w.windowTitle().endsWith("  –  Beispieldepot"), qPrintable(w.windowTitle()));
    auto* zurueck = w.findChild<QPushButton*>("BitBtnBesuchEnde");
    QVERIFY(zurueck);
    QVERIFY(zurueck->isVisible());
    QCOMPARE(zurueck->text(), QStringLiteral("Zurück zu meinem Depot „aktiv.db“"));
    QVERIFY(w.findChild<QAction*>("Menu_BesuchEnde")->isVisible());
    // The session now holds another book, so the gate is awaited again before page and rows are
    // read.
    QTRY_VERIFY(w.session().passwordPassed);
    QCOMPARE(aktuelleSeite(w), QStringLiteral("TabSheetDepot"));
    QVERIFY(w.depot()->grid()->gridModel()->rowCount() > 0);
    QVERIFY(w.session().db().value("SELECT COUNT(*) FROM depot;").toInt() > 0);
    QVERIFY(!w.depot()->willkommen()->isVisible());
    QVERIFY(Prompts::shown().isEmpty());
    // No half-made file is left beside it.
    QCOMPARE(QDir(data.dir.path()).entryList({"Beispiel*"}, QDir::Files), QStringList{kBeispielbuch});
    {
        Database db(data.dbPath(), Database::OpenMode::ReadOnly);
        QCOMPARE(test::buchInhalt(db), leer);
    }

    // The pointer is used again after the click, so the button has to be hidden on the way back
    // and not deleted.
    zurueck->click();
    QCOMPARE(QFileInfo(w.session().activePath).canonicalFilePath(),
             QFileInfo(data.dbPath()).canonicalFilePath());
    QVERIFY(!w.windowTitle().contains("Beispieldepot"));
    QVERIFY(!zurueck->isVisible());
    QVERIFY(!w.findChild<QAction*>("Menu_BesuchEnde")->isVisible());
    QCOMPARE(test::readAll(data.dir.filePath("ww.ini")), ini);
    QVERIFY(Prompts::shown().isEmpty());
}

// An example book the user has worked in is opened as it is, never made anew.
void TestWillkommen::vorhandenesBeispielBleibt() {
    test::DataFolder data;
    const QString beispiel = QDir(data.dir.path()).filePath(kBeispielbuch);
    // The file must exist before the button is clicked. Its single position, "Eigene Position", is
    // the mark that shows whether the book was replaced.
    createDatabaseFile(beispiel);
    {
        Database db(beispiel);
        test::buchAnlegen(db);
        test::positionAnlegen(db, {.isin = "DE000BASF111", .wertpapier = "Eigene Position", .stueck = 7});
    }
    TForm_main w;
    QVERIFY(test::gestartet(w));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTRY_VERIFY(w.session().passwordPassed);
    knopf(w, "BitBtnBeispieldepot")->click();
    QTRY_VERIFY(w.session().passwordPassed);
    QCOMPARE(QFileInfo(w.session().activePath).fileName(), kBeispielbuch);
    // With one row, MAX(wertpapier) is simply its name, so count and name fit in one comparison:
    // "1|Eigene Position".
    QCOMPARE(test::rowText(w.session().db(), "SELECT COUNT(*), MAX(wertpapier) FROM depot;"),
             QStringLiteral("1|Eigene Position"));
    QCOMPARE(w.depot()->grid()->gridModel()->rowCount(), 1);
}

void TestWillkommen::depotImportieren() {
    test::DataFolder data;
    const QString path = data.dir.filePath("import.csv");
    // One header line and one record, hence the single grid row expected at the end.
    test::writeFile(path, "Kopf\r\nSAP;Aktie;DE1;2;100;200;Comdirect\r\n");
    TForm_main w;
    QVERIFY(test::gestartet(w));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTRY_VERIFY(w.session().passwordPassed);
    // The answers are queued before the click because the import runs inside it: true goes to the
    // first prompt, the path to the file dialog that follows.
    Prompts::addAnswers({true, path});
    knopf(w, "BitBtnDepotImport")->click();
    QCOMPARE(Prompts::shown().size(), 2);
    QCOMPARE(Prompts::shown()[0].caption, csvImportTitel(CsvArt::Depot));
    QCOMPARE(Prompts::shown()[1].kind, QStringLiteral("openFile"));
    QCOMPARE(w.depot()->grid()->gridModel()->rowCount(), 1);
    QVERIFY(!w.depot()->willkommen()->isVisible());
}

// The German texts are installed before any window is built, since the tests compare captions
// literally. qExec returns the number of failures, which becomes the exit code.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    installGerman(app);
    TestWillkommen t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_willkommen.moc"
