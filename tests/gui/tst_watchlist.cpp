/*
 * Drives the real main window through its watchlist, price queries, update check and info dialog,
 * with a throwaway data folder and a local HTTP server in place of the real ones. A test first
 * writes its settings and records, then builds the window and waits for gestartet() before it
 * touches a widget. Price tests start a run by button, menu or slot, wait for kurseFertig() and
 * then compare three things: the grid, the stored rows and the messages that Prompts recorded.
 * Modal dialogs are answered by a handler set up before the action that opens them.
 */
#include "db/Database.h"
#include "GuiHelpers.h"
#include "HttpTestServer.h"
#include "KursAbfrage.h"
#include "MainWindow.h"
#include "models/WatchlistModel.h"
#include "pages/DepotPage.h"
#include "pages/WatchlistPage.h"
#include "Prompts.h"
#include "TestDb.h"
#include "widgets/DecimalEdit.h"
#include "widgets/Grid.h"

#include <QAction>
#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>

using namespace ww;

namespace {

// The watchlist brought to the front as a click on its tab does, which enters it.
void watchlistVorn(TForm_main& w) {
    w.findChild<QTabWidget*>("PageControlMain")->setCurrentWidget(w.watchlist());
}

// Read once during static initialisation, before main() runs. A file that can't be opened gives an
// empty array, so the failure shows up later, in the tests that expect the page's price of
// 1.234,56. WW_FIXTURES has to be a string literal, since it is joined to the path by the
// preprocessor.
const QByteArray kAriva = [] {
    QFile f(QStringLiteral(WW_FIXTURES "/kurse/ariva.html"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}();

// Inserts a security with its watchlist flag set and returns the new row's id. The target comes
// before the price; both are doubles, so swapped arguments would still compile. Leaving out zeit
// stands for a price that has no time yet.
qint64 wertpapier(Database& db, const QString& name, const QString& typ, const QString& isin, double ziel,
                  double kurs, const QString& zeit = QString()) {
    db.exec("INSERT INTO wertpapiere (name, isin, typ, notiz, watchlist, kurs, zielkurs, kurszeit) "
            "VALUES (:N, :I, :T, '', 1, :K, :Z, :Zeit);",
            {{":N", name}, {":I", isin}, {":T", typ}, {":K", kurs}, {":Z", ziel}, {":Zeit", zeit}});
    return db.lastInsertId();
}

// Looks the row up by its shown name, because a row number holds only for the current sorting and
// row count. Gives -1 if no row has that name.
int rowOf(const Grid* grid, const QString& name) {
    for (int r = 0; r < grid->gridModel()->rowCount(); ++r)
        if (grid->gridModel()->text(r, WL_Wertpapier) == name)
            return r;
    return -1;
}

// The decoration of the target price cell. A cell without one yields a null icon, which the tests
// read as "no target set".
QIcon icon(const Grid* grid, const QString& name) {
    return grid->gridModel()->index(rowOf(grid, name), WL_Zielkurs).data(Qt::DecorationRole).value<QIcon>();
}

// Sends price queries and the update check to the same server; the path tells them apart, such as
// /DE0000000001/kurs and /downloads/version.txt. Call it before the window is built, as the tests
// here do. A failing QVERIFY leaves just this helper, and the calling test goes on.
void serverEintragen(const test::DataFolder& data, const QString& url) {
    QFile ini(data.dir.filePath("ww.ini"));
    // Append keeps settings that are already in the file.
    QVERIFY(ini.open(QIODevice::Append));
    ini.write(("[Internet]\r\nArivaURL=" + url + "\r\nTradegateURL=" + url + "\r\nUpdateURL=" + url +
               "\r\nWebURL=https://example.org/ww\r\nMail=post@example.org\r\n")
                  .toUtf8());
}

} // namespace

class TestWatchlist : public QObject {
    Q_OBJECT
public Q_SLOTS:
    // Receives the links that versionUndInfo() redirects. It must be a slot, because
    // QDesktopServices calls it by name, and it is public because Qt Test runs private slots as
    // test functions.
    void geoeffnet(const QUrl& url) { m_geoeffnet.append(url); }

private Q_SLOTS:
    // Qt Test calls init() before and cleanup() after each test function, so no test builds on the
    // GUI state of another.
    void init() { test::startGuiTest(); }
    void cleanup() { test::endGuiTest(); }
    void zielkursIconsUndFormate();
    void zielkursDialog();
    void vonWatchlistEntfernen();
    void kurseAbfragenBehaeltBekanntes();
    void depotKurseAbfragen();
    void abbrechenBehaeltAngekommenes();
    void kurseOhneVerschachtelteSchleife();
    void versionUndInfo();

private:
    // Filled by geoeffnet(); versionUndInfo() clears it before it opens links and then reads them
    // in click order.
    QList<QUrl> m_geoeffnet;
};

// Four securities cover the choice of icon: price equal to the target (12.5 and 12.5), just above
// it (12.51), no target (0), and a target of 10 with a price of 0. The rest checks how values,
// times and colours are shown and how header clicks sort.
void TestWatchlist::zielkursIconsUndFormate() {
    test::DataFolder data;
    {
        // The block destroys this Database before the window opens the same file.
        Database db(data.dbPath());
        wertpapier(db, "Erreicht", "Aktie", "DE0000000001", 12.5, 12.5, "2024-02-07 17:35:00.000");
        wertpapier(db, "Verfehlt", "ETF", "DE0000000002", 12.5, 12.51, "2024-02-07 00:00:00.000");
        wertpapier(db, "Ohne Ziel", "Krypto", "DE0000000003", 0, 5);
        wertpapier(db, "Nie geholt", "Fond", "DE0000000004", 10, 0);
        // Has watchlist = 0, so the row count of 4 below shows that the list filters by the flag.
        db.exec(
            "INSERT INTO wertpapiere (name, isin, typ, watchlist) VALUES ('Nicht in WL', 'X', 'Aktie', 0);");
    }
    TForm_main w;
    QVERIFY(test::gestartet(w));
    watchlistVorn(w);
    const Grid* grid = w.watchlist()->grid();
    const GridModel* m = grid->gridModel();
    QCOMPARE(m->rowCount(), 4);
    QCOMPARE(rowOf(grid, "Erreicht"), 0); // name order
    QCOMPARE(grid->ruleHeight(), 100);

    const QIcon tick = icon(grid, "Erreicht");
    QVERIFY(!tick.isNull());
    QVERIFY(!icon(grid, "Verfehlt").isNull());
    // QIcon has no comparison operator; copies of one icon share a cache key, so the key tells the
    // two icons apart.
    QVERIFY(tick.cacheKey() != icon(grid, "Verfehlt").cacheKey());
    QVERIFY(icon(grid, "Ohne Ziel").isNull());
    // A price of 0 is not above the target of 10, so it gets the same icon as a reached target.
    QCOMPARE(icon(grid, "Nie geholt").cacheKey(), tick.cacheKey());

    const int r = rowOf(grid, "Erreicht");
    QCOMPARE(m->text(r, WL_Zielkurs), QStringLiteral("12,5000 €"));
    QCOMPARE(m->text(r, WL_Kurs), QStringLiteral("12,5000 €"));
    QCOMPARE(m->text(r, WL_Kurszeit), QStringLiteral("07.02.2024 17:35:00"));
    // A time of exactly midnight is shown as a date alone.
    QCOMPARE(m->text(rowOf(grid, "Verfehlt"), WL_Kurszeit), QStringLiteral("07.02.2024"));
    QCOMPARE(m->text(rowOf(grid, "Ohne Ziel"), WL_Kurszeit), QString());
    QCOMPARE(m->index(r, WL_Kurs).data(Qt::ForegroundRole).value<QColor>(), QColor(0, 0, 0xFF));
    QCOMPARE(m->index(r, WL_Kurszeit).data(Qt::ForegroundRole).value<QColor>(), QColor(0x80, 0x80, 0x80));
    QCOMPARE(m->headerData(WL_Zielkurs, Qt::Horizontal, Qt::DisplayRole).toString(),
             QStringLiteral("Zielkurs"));
    QVERIFY(!m->headerIcon(WL_Zielkurs).isNull());
    QVERIFY(w.findChild<QWidget*>("ShapeWL")->toolTip().startsWith("Zielkurs für Wertpapier Kauf:\r\n"));

    // Sorting by type, then by name again.
    w.watchlist()->StringGridWLHeaderClick(WL_Typ);
    // The first click sorts upwards, so of Aktie, ETF, Fond and Krypto the first comes out on top.
    // The second click on the same column reverses the order and brings Krypto up.
    QCOMPARE(m->text(0, WL_Typ), QStringLiteral("Aktie"));
    w.watchlist()->StringGridWLHeaderClick(WL_Typ);
    QCOMPARE(m->text(0, WL_Typ), QStringLiteral("Krypto"));
    w.watchlist()->StringGridWLHeaderClick(WL_Kurs); // not sortable
    QCOMPARE(m->text(0, WL_Typ), QStringLiteral("Krypto"));
}

// The target is set through a dialog that opens from the cell's button. The stored value is read
// back with SQL, so the test sees what was saved and not just what the grid shows.
void TestWatchlist::zielkursDialog() {
    test::DataFolder data;
    qint64 id = 0;
    {
        Database db(data.dbPath());
        id = wertpapier(db, "Eins", "Aktie", "DE0000000001", 3, 20);
    }
    TForm_main w;
    QVERIFY(test::gestartet(w));
    watchlistVorn(w);
    Database& db = w.session().db();
    const auto ziel = [&] {
        return db.value("SELECT zielkurs FROM wertpapiere WHERE id = :ID;", {{":ID", id}}).toDouble();
    };

    // The field starts at 0,0000 although a target of 3 is stored. The entry of -5 ends up as 5:
    // the sign is dropped, in the database as in the grid.
    test::ModalDialog negativ([](QDialog* d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("Zielkurs eingeben"));
        auto* field = d->findChild<DecimalEdit*>("FloatSpinEditExWLKurseingabe");
        QCOMPARE(field->text(), QStringLiteral("0,0000"));
        field->setText("-5");
        d->findChild<QPushButton*>("BitBtnWLKurseingabe")->click();
    });
    w.watchlist()->StringGridWLButtonClick(0, WL_Zielkurs);
    QVERIFY(negativ.seen());
    QCOMPARE(ziel(), 5.0);
    QCOMPARE(w.watchlist()->grid()->gridModel()->text(0, WL_Zielkurs), QStringLiteral("5,0000 €"));

    // The window button stores nothing.
    test::ModalDialog zu([](QDialog* d) {
        d->findChild<DecimalEdit*>("FloatSpinEditExWLKurseingabe")->setText("99");
        // Leaves the dialog without its button; 99 in the database afterwards would mean that
        // closing had stored the field.
        d->reject();
    });
    w.watchlist()->StringGridWLButtonClick(0, WL_Zielkurs);
    QVERIFY(zu.seen());
    QCOMPARE(ziel(), 5.0);
    // Other columns open nothing.
    w.watchlist()->StringGridWLButtonClick(0, WL_Kurs);
}

// The question is answered with no first and with yes after that, so one selected row covers both
// outcomes.
void TestWatchlist::vonWatchlistEntfernen() {
    test::DataFolder data;
    {
        Database db(data.dbPath());
        wertpapier(db, "Bleibt", "Aktie", "DE0000000001", 0, 0);
        wertpapier(db, "Geht", "ETF", "DE0000000002", 0, 0);
    }
    TForm_main w;
    QVERIFY(test::gestartet(w));
    watchlistVorn(w);
    Grid* grid = w.watchlist()->grid();
    grid->selectGridRow(rowOf(grid, "Geht"));
    // Answers are queued before the click, since the question is asked and answered inside it.
    Prompts::addAnswers({false});
    w.watchlist()->MenuItemWLloeschenClick();
    QCOMPARE(grid->gridModel()->rowCount(), 2);
    Prompts::addAnswers({true});
    w.watchlist()->MenuItemWLloeschenClick();
    QCOMPARE(Prompts::shown().last().text,
             QStringLiteral("Möchten Sie das Wertpapier wirklich von der WL entfernen?"));
    QCOMPARE(grid->gridModel()->rowCount(), 1);
    // The security itself stays in the table; leaving the list just sets its flag to 0.
    QCOMPARE(test::rowText(w.session().db(), "SELECT name, watchlist FROM wertpapiere WHERE name = 'Geht';"),
             QStringLiteral("Geht|0"));
}

// The server knows the page of "Gut" alone, so the query for "Weg" ends in a 404. One run thus has
// a success and a failure, and the failure must not cost the price and time already known.
void TestWatchlist::kurseAbfragenBehaeltBekanntes() {
    test::DataFolder data;
    test::HttpTestServer server;
    server.setze("/DE0000000001/kurs", {200, kAriva});
    serverEintragen(data, server.url());
    {
        Database db(data.dbPath());
        wertpapier(db, "Gut", "Aktie", "DE0000000001", 2000, 10, "2024-01-01 10:00:00.000");
        wertpapier(db, "Weg", "Aktie", "DE0000000404", 0, 33, "2024-01-01 10:00:00.000");
    }
    TForm_main w;
    QVERIFY(test::gestartet(w));
    watchlistVorn(w);
    auto* button = w.findChild<QPushButton*>("BitBtnWLKurseAbfragen");
    button->click();
    QVERIFY(test::kurseFertig(w));
    const Grid* grid = w.watchlist()->grid();
    QCOMPARE(grid->gridModel()->text(rowOf(grid, "Gut"), WL_Kurs), QStringLiteral("1.234,5600 €"));
    QVERIFY(!icon(grid, "Gut").isNull()); // 1.234,56 is below the target 2.000
    QCOMPARE(grid->gridModel()->text(rowOf(grid, "Weg"), WL_Kurs), QStringLiteral("33,0000 €"));
    QCOMPARE(grid->gridModel()->text(rowOf(grid, "Weg"), WL_Kurszeit), QStringLiteral("01.01.2024 10:00:00"));
    // One message sums up the run and names just the security that failed.
    QCOMPARE(Prompts::shown().size(), 1);
    QCOMPARE(Prompts::shown()[0].kind, QStringLiteral("info"));
    QVERIFY(Prompts::shown()[0].text.contains("Weg (DE0000000404): HTTP 404"));
    QVERIFY(!Prompts::shown()[0].text.contains("Gut"));
    QVERIFY(!w.findChild<QLabel*>("LabelKurseAktualisieren2")->isVisible());

    // One security alone, the other left as it was.
    Prompts::clearShown();
    // The replacement works on a copy, so kAriva keeps its price for the other tests. The new
    // price makes a second fetch of "Gut" distinguishable from the first.
    server.setze("/DE0000000001/kurs", {200, QByteArray(kAriva).replace("1.234,56", "1.111,11")});
    w.watchlist()->grid()->selectGridRow(rowOf(grid, "Weg"));
    w.watchlist()->MenuItemWLKursAbfragenClick();
    QVERIFY(test::kurseFertig(w));
    QCOMPARE(Prompts::shown().size(), 1);
    // "Gut" still shows the old price although the server now offers 1.111,11: the single query
    // for "Weg" did not fetch it.
    QCOMPARE(grid->gridModel()->text(rowOf(grid, "Gut"), WL_Kurs), QStringLiteral("1.234,5600 €"));
    w.watchlist()->grid()->selectGridRow(rowOf(grid, "Gut"));
    w.watchlist()->MenuItemWLKursAbfragenClick();
    QVERIFY(test::kurseFertig(w));
    QCOMPARE(grid->gridModel()->text(rowOf(grid, "Gut"), WL_Kurs), QStringLiteral("1.111,1100 €"));
    // Still the one message about "Weg"; a successful single query adds none.
    QCOMPARE(Prompts::shown().size(), 1);
}

// Three positions, three cases: a page with a price, a page that answers 200 but holds no price,
// and a position excluded from the run by kursabfrage = false.
void TestWatchlist::depotKurseAbfragen() {
    test::DataFolder data;
    test::HttpTestServer server;
    server.setze("/DE0000000001/kurs", {200, kAriva});
    server.setze("/DE0000000002/kurs", {200, "<html>keine Kurse</html>"});
    serverEintragen(data, server.url());
    {
        Database db(data.dbPath());
        test::positionAnlegen(db, {.isin = "DE0000000001",
                                   .wertpapier = "Gut",
                                   .stueck = 2,
                                   .kaufpreis = 100,
                                   .aktuellerkurs = 50});
        test::positionAnlegen(db, {.isin = "DE0000000002",
                                   .wertpapier = "Ohne Marker",
                                   .stueck = 1,
                                   .kaufpreis = 10,
                                   .aktuellerkurs = 12});
        test::positionAnlegen(db, {.isin = "DE0000000003",
                                   .wertpapier = "Nicht abfragen",
                                   .stueck = 1,
                                   .kaufpreis = 10,
                                   .aktuellerkurs = 11,
                                   .kursabfrage = false});
    }
    TForm_main w;
    QVERIFY(test::gestartet(w));
    w.findChild<QPushButton*>("BitBtnKurseAbfragen")->click();
    QVERIFY(test::kurseFertig(w));
    Database& db = w.session().db();
    // Stored and re-valued: 2 × 1.234,56.
    QCOMPARE(test::rowText(db, "SELECT aktuellerkurs, marktwert FROM depot WHERE wertpapier = 'Gut';"),
             QStringLiteral("1234.56|2469.12"));
    // An answer without a price counts as a failure and leaves the stored 12 alone.
    QCOMPARE(db.value("SELECT aktuellerkurs FROM depot WHERE wertpapier = 'Ohne Marker';").toDouble(), 12.0);
    // Two requests for three positions: the excluded one was not asked for.
    QCOMPARE(server.pfade().size(), 2);
    QCOMPARE(Prompts::shown().size(), 1);
    QVERIFY(
        Prompts::shown()[0].text.contains("Ohne Marker (DE0000000002): Kurs nicht auf der Seite gefunden"));

    // The single query ignores the "Abfrage" box.
    Prompts::clearShown();
    server.setze("/DE0000000003/kurs", {200, kAriva});
    Grid* grid = w.depot()->grid();
    // rowOf() reads a watchlist column, so the depot grid is searched here by its own name column,
    // 0.
    for (int r = 0; r < grid->gridModel()->rowCount(); ++r)
        if (grid->gridModel()->text(r, 0) == "Nicht abfragen")
            grid->selectGridRow(r);
    auto* einzeln = w.findChild<QAction*>("MenuItemDepotKursEinzeln");
    QVERIFY(einzeln->isEnabled());
    einzeln->trigger();
    QVERIFY(test::kurseFertig(w));
    QCOMPARE(db.value("SELECT aktuellerkurs FROM depot WHERE wertpapier = 'Nicht abfragen';").toDouble(),
             1234.56);
    QVERIFY(Prompts::shown().isEmpty());
}

// Cancels a run after one of three prices has arrived. That price must be kept, while the two open
// ones keep their old price and are reported as cancelled.
void TestWatchlist::abbrechenBehaeltAngekommenes() {
    test::DataFolder data;
    test::HttpTestServer server;
    server.setze("/DE0000000001/kurs", {200, kAriva});
    // The third value delays the answer, in milliseconds; 30000 keeps this query open until the
    // cancel.
    server.setze("/DE0000000002/kurs", {200, kAriva, 30000});
    server.setze("/DE0000000003/kurs", {200, kAriva, 30000});
    serverEintragen(data, server.url());
    {
        Database db(data.dbPath());
        wertpapier(db, "Schnell", "Aktie", "DE0000000001", 0, 10);
        wertpapier(db, "Langsam", "Aktie", "DE0000000002", 0, 20, "2024-01-01 10:00:00.000");
        wertpapier(db, "Träge", "ETF", "DE0000000003", 0, 30);
    }
    TForm_main w;
    QVERIFY(test::gestartet(w));
    watchlistVorn(w);
    QElapsedTimer uhr;
    uhr.start();
    // The handler runs while the progress dialog is open. It waits for the first price before it
    // cancels, as an earlier cancel could leave "Schnell" without its new price.
    test::ModalDialog fortschritt([](QDialog* d) {
        auto* p = qobject_cast<QProgressDialog*>(d);
        QVERIFY(p);
        QCOMPARE(p->labelText(), QStringLiteral("Kurse werden aktualisiert..."));
        QCOMPARE(p->maximum(), 3);
        // The window keeps working: the first price arrives while the dialog is open.
        QTRY_COMPARE(p->value(), 1);
        auto* abbrechen = d->findChild<QPushButton*>();
        QCOMPARE(abbrechen->text(), QStringLiteral("Abbrechen"));
        abbrechen->click();
    });
    w.findChild<QPushButton*>("BitBtnWLKurseAbfragen")->click();
    QVERIFY(test::kurseFertig(w));
    QVERIFY(fortschritt.seen());
    // Cancelling takes well under a second; the bound allows a loaded machine
    // many times that and stays far below the 30 s of the two slow answers.
    QVERIFY(uhr.elapsed() < 15000);
    const Grid* grid = w.watchlist()->grid();
    QCOMPARE(grid->gridModel()->text(rowOf(grid, "Schnell"), WL_Kurs), QStringLiteral("1.234,5600 €"));
    QCOMPARE(grid->gridModel()->text(rowOf(grid, "Langsam"), WL_Kurs), QStringLiteral("20,0000 €"));
    QCOMPARE(grid->gridModel()->text(rowOf(grid, "Langsam"), WL_Kurszeit),
             QStringLiteral("01.01.2024 10:00:00"));
    // The closing message names the securities whose prices stay old.
    QCOMPARE(Prompts::shown().size(), 1);
    const QString text = Prompts::shown()[0].text;
    QVERIFY2(text.contains("Langsam (DE0000000002): abgebrochen"), qPrintable(text));
    QVERIFY2(text.contains("Träge (DE0000000003): abgebrochen"), qPrintable(text));
    QVERIFY(!text.contains("Schnell"));
}

// The click starts the run and returns: work queued before it runs after the
// handler, not inside it, and the run's end still stores the prices.
void TestWatchlist::kurseOhneVerschachtelteSchleife() {
    test::DataFolder data;
    test::HttpTestServer server;
    // The delay of 300 ms keeps the run going while the checks in the middle of the test are made.
    server.setze("/DE0000000001/kurs", {200, kAriva, 300});
    serverEintragen(data, server.url());
    {
        Database db(data.dbPath());
        test::positionAnlegen(db, {.isin = "DE0000000001",
                                   .wertpapier = "Gut",
                                   .stueck = 2,
                                   .kaufpreis = 100,
                                   .aktuellerkurs = 50});
        // On the watchlist but not in the depot: the depot run must not ask for it, and it is the
        // row that the refused removal aims at.
        wertpapier(db, "Beobachtet", "Aktie", "DE0000000009", 0, 10);
    }
    TForm_main w;
    QVERIFY(test::gestartet(w));
    watchlistVorn(w);
    auto* button = w.findChild<QPushButton*>("BitBtnKurseAbfragen");
    auto* label = w.findChild<QLabel*>("LabelKurseAktualisieren");
    bool gelaufen = false;
    // A timer of 0 ms fires as soon as events are processed. If the click ran an event loop of its
    // own, gelaufen would already be true when click() returns.
    QTimer::singleShot(0, &w, [&] { gelaufen = true; });
    button->click();
    QVERIFY(!gelaufen);
    QVERIFY(w.kursAbfrage()->laeuft());
    // The QPointer turns null if the dialog is deleted at the end of the run, so the check after
    // the run can accept a deleted dialog as well as a hidden one.
    QPointer<QProgressDialog> fortschritt = w.findChild<QProgressDialog*>("ProgressKurse");
    QVERIFY(fortschritt);
    QVERIFY(fortschritt->isVisible());
    QCOMPARE(fortschritt->windowModality(), Qt::WindowModal);
    QCOMPARE(fortschritt->labelText(), QStringLiteral("Kurse werden aktualisiert..."));
    // isHidden() tells the label's own state; isVisible() would also be false for a label on a tab
    // in the background.
    QVERIFY(!label->isHidden());

    // Meanwhile a second run and a change to the watchlist are refused.
    QTRY_VERIFY(gelaufen);
    button->click();
    w.watchlist()->grid()->selectGridRow(0);
    // No answer is queued here: the removal has to be refused before its question is asked, which
    // the empty list of prompts confirms.
    w.watchlist()->MenuItemWLloeschenClick();
    QVERIFY(Prompts::shown().isEmpty());

    QVERIFY(test::kurseFertig(w));
    QCOMPARE(w.session().db().value("SELECT aktuellerkurs FROM depot WHERE wertpapier = 'Gut';").toDouble(),
             1234.56);
    // A single request in the list shows that the second click started no further query and that
    // the watchlist was left out.
    QCOMPARE(server.pfade(), QList<QString>{"/DE0000000001/kurs"});
    QVERIFY(label->isHidden());
    QVERIFY(!fortschritt || !fortschritt->isVisible());
    QVERIFY(Prompts::shown().isEmpty());
    QCOMPARE(w.watchlist()->grid()->gridModel()->rowCount(), 1);
}

void TestWatchlist::versionUndInfo() {
    test::DataFolder data;
    test::HttpTestServer server;
    // The version ends in a line break, which must not reach the message checked below.
    server.setze("/downloads/version.txt", {200, "0.861\n"});
    serverEintragen(data, server.url());
    TForm_main w;
    QVERIFY(test::gestartet(w));
    auto* updates = w.findChild<QAction*>("Menu_Updates");
    QVERIFY(updates->isEnabled());
    updates->trigger();
    // The window goes on while the answer is under way.
    QVERIFY(Prompts::shown().isEmpty());
    QTRY_COMPARE(Prompts::shown().size(), 1);
    QCOMPARE(Prompts::shown()[0].kind, QStringLiteral("info"));
    QCOMPARE(Prompts::shown()[0].text, QStringLiteral("Eine neuere Version: 0.861 ist verfügbar!"));

    // Both handlers catch the links in this object, so the clicks start no browser or mail
    // program.
    QDesktopServices::setUrlHandler("https", this, "geoeffnet");
    QDesktopServices::setUrlHandler("mailto", this, "geoeffnet");
    m_geoeffnet.clear();
    test::ModalDialog info([](QDialog* d) {
        QCOMPARE(d->findChild<QLabel*>("Label2Version")->text(), test::kBuchVersion);
        QVERIFY(QDate::fromString(d->findChild<QLabel*>("Label2Erstellt")->text(), "dd.MM.yyyy").isValid());
        QVERIFY(d->findChild<QLabel*>("Label2OS")->text() != "Win x64");
        // The program's own icon, the one the menu entry shows too.
        QVERIFY(!d->findChild<QLabel*>("Image")->pixmap().isNull());
        auto* url = d->findChild<QLabel*>("StaticTextURL");
        auto* mail = d->findChild<QLabel*>("StaticTextEmail");
        QCOMPARE(url->text(), QStringLiteral("https://example.org/ww"));
        QCOMPARE(mail->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseClick(url, Qt::LeftButton);
        QTest::mouseClick(mail, Qt::LeftButton);
        d->findChild<QPushButton*>("BitBtnOK")->click();
    });
    w.findChild<QAction*>("Menu_Info")->trigger();
    QVERIFY(info.seen());
    // URL handlers hold for the whole process, so they are taken back before this object goes
    // away.
    QDesktopServices::unsetUrlHandler("https");
    QDesktopServices::unsetUrlHandler("mailto");
    QCOMPARE(m_geoeffnet.size(), 2);
    QCOMPARE(m_geoeffnet[0], QUrl("https://example.org/ww"));
    QCOMPARE(m_geoeffnet[1].scheme(), QStringLiteral("mailto"));
    QCOMPARE(m_geoeffnet[1].path(), QStringLiteral("post@example.org"));
    // Fully decoded, so that the escaped blank and brackets of the subject compare as plain text.
    QCOMPARE(QUrlQuery(m_geoeffnet[1]).queryItemValue("subject", QUrl::FullyDecoded),
             QStringLiteral("Wertwacht (Programm)"));
}

QTEST_MAIN(TestWatchlist)
#include "tst_watchlist.moc"
