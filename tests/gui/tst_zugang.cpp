/*
 * Checks that the program can be used by screen reader and keyboard. The first tests ask Qt's
 * accessibility interfaces for the names, values and relations of grids, fields and labels, on the
 * pages as well as in the dialogs; the later ones press shortcuts and look at the page, menu or
 * session that results. Most tests share Fenster, which fills a book and then opens the main
 * window on it, so that editing dialogs have a row to work on. Dialogs are opened through
 * ausloesen while a test::ModalDialog, set up beforehand, inspects them.
 */
#include "db/Database.h"
#include "dialogs/TForm_PWaendern.h"
#include "German.h"
#include "GuiHelpers.h"
#include "HttpTestServer.h"
#include "MainWindow.h"
#include "pages/DepotPage.h"
#include "Prompts.h"
#include "TestDb.h"
#include "widgets/Grid.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QTest>

#include <memory>

using namespace ww;

namespace {

// An object without an interface yields a placeholder, so a comparison fails with a readable text
// instead of a null access.
QString name(QObject* o) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(o);
    return a ? a->text(QAccessible::Name) : QStringLiteral("<keine Schnittstelle>");
}

// Every name in the accessibility tree below a, as a screen reader walks it.
void namenSammeln(QAccessibleInterface* a, QStringList& namen) {
    if (!a)
        return;
    namen << a->text(QAccessible::Name);
    for (int i = 0; i < a->childCount(); ++i)
        namenSammeln(a->child(i), namen);
}

// A book with a row on every page, and the window on it past its gate.
struct Fenster {
    Fenster() {
        {
            // Closed at the end of the block, before the window opens the same file.
            Database db(data.dbPath());
            test::buchAnlegen(db);
            test::positionAnlegen(db, {.isin = "DE000BASF111",
                                       .wertpapier = "BASF SE",
                                       .stueck = 12.5,
                                       .kaufpreis = 500,
                                       .aktuellerkurs = 36});
            db.exec("INSERT INTO orderbuch (datum, art, isin, wertpapier, typ, stueck, kurs, preis, broker) "
                    "VALUES ('2023-01-10 10:00', 'Kauf', 'DE000BASF111', 'BASF SE', 'Aktie', 12.5, 40, 500, "
                    "'Comdirect');");
            db.exec(
                "INSERT INTO konto (datum, buchungsart, kontoname, betrag) VALUES ('2023-01-02', 'Einlage', "
                "'Comdirect', 1000);");
            db.exec("INSERT INTO sparplan (wp, typ, isin, intervall, tag, betrag, datum_neu, datum_alt, "
                    "betrag_gesamt, datum_erste, status, broker) VALUES ('BASF SE', 'Aktie', 'DE000BASF111', "
                    "'monatlich', ' 01.', 50, '2099-01-01', '', 0, '', 0, 'Comdirect');");
        }
        // Built here and not as a plain member, because members are constructed before this body
        // runs and the window would then start on an unfilled book.
        w = std::make_unique<TForm_main>();
        w->show();
        // Key events and shortcuts need an active window, so being exposed is not enough.
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QVERIFY(test::gestartet(*w));
    }
    QTabWidget* seiten() const { return w->findChild<QTabWidget*>("PageControlMain"); }
    // Declared before w, so the window is destroyed first and its folder after it.
    test::DataFolder data;
    std::unique_ptr<TForm_main> w;
};

// Takes a button or, failing that, an action of that name, so one data column can name either.
// Both calls do nothing on a disabled target; the tests notice that through dialog.seen(). A modal
// dialog runs inside the call, which returns only once it is closed.
void ausloesen(QWidget* w, const QString& wer) {
    if (auto* b = w->findChild<QAbstractButton*>(wer))
        b->click();
    else if (auto* a = w->findChild<QAction*>(wer))
        a->trigger();
    else
        QFAIL(qPrintable("nichts namens " + wer));
}

} // namespace

class TestZugang : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { test::startGuiTest(); }
    void cleanup() { test::endGuiTest(); }
    void gitterBenannt_data();
    void gitterBenannt();
    void seitenOhneUnbenannteFelder();
    void dialogeOhneUnbenannteFelder_data();
    void dialogeOhneUnbenannteFelder();
    void zweizeiligeBeschriftung();
    void gewinnVerlustVorlesbar();
    void wertLabelBehaeltSeinenText();
    void seitenPerTastatur_data();
    void seitenPerTastatur();
    void kurseMitF5();
    void beendenMitStrgQ();
};

// Grids are found by object name anywhere in the window, whichever page is in front. The names
// must match exactly: "StringGridGV" has to announce "Monatsübersicht", not the name of its page.
void TestZugang::gitterBenannt_data() {
    QTest::addColumn<QString>("gitter");
    QTest::addColumn<QString>("erwartet");
    QTest::newRow("Depot") << "StringGridDepot"
                           << "Depot";
    QTest::newRow("Orderbuch") << "StringGridOB"
                               << "Orderbuch";
    QTest::newRow("Watchlist") << "StringGridWL"
                               << "Watchlist";
    QTest::newRow("Monate") << "StringGridGV"
                            << "Monatsübersicht";
    QTest::newRow("Dividenden") << "StringGridGVDividenden"
                                << "Dividenden-Rangliste";
    QTest::newRow("Sparpläne") << "StringGridSpar"
                               << "Sparpläne";
    QTest::newRow("Buchungen") << "StringGridVK"
                               << "Buchungen";
    QTest::newRow("Wertpapiere") << "StringGridWP"
                                 << "Wertpapiere";
    QTest::newRow("Broker") << "StringGridBroker"
                            << "Broker";
}

void TestZugang::gitterBenannt() {
    QFETCH(QString, gitter);
    QFETCH(QString, erwartet);
    Fenster f;
    auto* g = f.w->findChild<Grid*>(gitter);
    QVERIFY(g);
    QCOMPARE(name(g), erwartet);
}

// Each page in turn, as a screen-reader user tabs through it.
void TestZugang::seitenOhneUnbenannteFelder() {
    Fenster f;
    for (int i = 0; i < f.seiten()->count(); ++i) {
        // The page is brought to the front before it is examined, so its fields are in the state a
        // user meets.
        f.seiten()->setCurrentIndex(i);
        const QStringList fehlt = test::unbenannteBedienelemente(f.seiten()->currentWidget());
        QVERIFY2(fehlt.isEmpty(), qPrintable(f.seiten()->tabText(i) + ": " + fehlt.join(", ")));
    }
}

// "seite" is the zero-based tab index, set before the trigger: 0 is the depot, 1 the order book, 5
// the savings plans, 6 the bookings and 7 the settings. The rows that edit something rely on the
// entries Fenster has written.
void TestZugang::dialogeOhneUnbenannteFelder_data() {
    QTest::addColumn<int>("seite");
    QTest::addColumn<QString>("ausloeser");
    QTest::newRow("Kauf") << 0 << "BitBtnDepotKauf";
    QTest::newRow("Kauf (opt.)") << 0 << "BitBtnDepotKaufOpt";
    QTest::newRow("Verkauf") << 0 << "BitBtnDepotVerkauf";
    QTest::newRow("Zukauf") << 0 << "MenuItemDepotZukauf";
    QTest::newRow("Split") << 0 << "MenuItemDepotSplit";
    QTest::newRow("Position bearbeiten") << 0 << "MenuItemDepotBearbeiten";
    QTest::newRow("Dividende") << 0 << "MenuItemDepotDiv";
    QTest::newRow("Order bearbeiten") << 1 << "BitBtnOBbearbeiten";
    QTest::newRow("Sparplan neu") << 5 << "BitBtnSparNeu";
    QTest::newRow("Sparplan bearbeiten") << 5 << "BitBtnSparEdit";
    QTest::newRow("Buchung neu") << 6 << "MenuItemVKneu";
    QTest::newRow("Buchung bearbeiten") << 6 << "MenuItemVKbearbeiten";
    QTest::newRow("Wertpapier neu") << 7 << "BitBtnWPneu";
    QTest::newRow("Broker neu") << 7 << "BitBtnBrokerNeu";
    QTest::newRow("Passwort") << 0 << "Menu_DBpwAendern";
    QTest::newRow("Änderungsverlauf") << 0 << "Menu_Aenderungsverlauf";
}

void TestZugang::dialogeOhneUnbenannteFelder() {
    QFETCH(int, seite);
    QFETCH(QString, ausloeser);
    Fenster f;
    f.seiten()->setCurrentIndex(seite);
    QStringList fehlt;
    // Must exist before ausloesen, which blocks while the dialog is open; the callback fills fehlt
    // during that time.
    test::ModalDialog dialog([&](QDialog* d) { fehlt = test::unbenannteBedienelemente(d); });
    ausloesen(f.w.get(), ausloeser);
    // Without this check the test would pass when no dialog opened at all, since fehlt would
    // simply stay empty.
    QVERIFY(dialog.seen());
    QVERIFY2(fehlt.isEmpty(), qPrintable(fehlt.join(", ")));
}

// "Stück\nverfügbar:" is one caption to a screen reader, with the amount beside it.
void TestZugang::zweizeiligeBeschriftung() {
    Fenster f;
    // The texts are copied out of the callback and compared afterwards, because the dialog's
    // widgets need not exist any longer once ausloesen returns.
    QString beschriftung, feldName, feldWert, gezeigt;
    test::ModalDialog dialog([&](QDialog* d) {
        auto* feld = d->findChild<QLineEdit*>("FloatSpinEditExDepotVerkaufStueckVerfuegbar");
        QVERIFY(feld);
        // The caption is found through its buddy link and not by its text, so the link between
        // label and field is tested as well.
        for (QLabel* l : d->findChildren<QLabel*>())
            if (l->buddy() == feld)
                beschriftung = name(l);
        feldName = name(feld);
        feldWert = QAccessible::queryAccessibleInterface(feld)->text(QAccessible::Value);
        gezeigt = feld->text();
    });
    ausloesen(f.w.get(), "BitBtnDepotVerkauf");
    QVERIFY(dialog.seen());
    // The line break of the caption must be spoken as a space, both in the label's own name and in
    // the name the field takes from it.
    QCOMPARE(beschriftung, QStringLiteral("Stück verfügbar:"));
    QCOMPARE(feldName, QStringLiteral("Stück verfügbar:"));
    // 12.5 is the holding Fenster has written. Only the beginning is compared, leaving the number
    // of decimals open; the spoken value must then equal the shown text in full.
    QVERIFY2(gezeigt.startsWith("12,5"), qPrintable(gezeigt));
    QCOMPARE(feldWert, gezeigt);
}

// The two amounts under "Aktives Depot" → "Gewinn/Verlust" have no caption
// beside them; the accessibility tree carries the panel's title with each.
void TestZugang::gewinnVerlustVorlesbar() {
    Fenster f;
    // The figures follow from the position in Fenster: 12.5 pieces at 36 are worth 450, against
    // 500 paid, which is a loss of 50 or 10 percent.
    const QString euro = f.w->findChild<QLabel*>("LabelDepotGVaktiv")->text();
    const QString prozent = f.w->findChild<QLabel*>("LabelDepotGVPaktiv")->text();
    QCOMPARE(euro, QStringLiteral("-50,00 €"));
    QCOMPARE(prozent, QStringLiteral("-10,00 %"));
    QStringList namen;
    // Starts at the window itself, so the names have to be reachable in the tree and not merely
    // set on the two labels.
    namenSammeln(QAccessible::queryAccessibleInterface(f.w.get()), namen);
    QVERIFY(namen.contains("Gewinn/Verlust in Euro: -50,00 €"));
    QVERIFY(namen.contains("Gewinn/Verlust in Prozent: -10,00 %"));
}

// The book's file name is announced as itself, tied to its caption
// "Datenbank:"; the password fields keep their captions as names.
void TestZugang::wertLabelBehaeltSeinenText() {
    test::DataFolder data;
    // Declared before the dialog, which works on it and must be destroyed first. No main window is
    // needed here.
    Database db(data.dbPath());
    TForm_PWaendern d(db, data.dbPath(), nullptr);
    test::zeigen(&d);
    auto* wert = d.findChild<QLabel*>("StaticTextDB");
    QVERIFY(wert);
    // The label's own text must stay its name; taking over the caption would hide which book is
    // meant.
    QCOMPARE(name(wert), QStringLiteral("aktiv.db"));
    QStringList beschriftungen;
    // Each entry pairs a related interface with the kind of relation. All labelling names are
    // gathered, as there can be more than one, and the check asks only that the caption is among
    // them.
    for (const auto& [andere, art] :
         QAccessible::queryAccessibleInterface(wert)->relations(QAccessible::Label))
        beschriftungen << andere->text(QAccessible::Name);
    // The panel's title labels it as well.
    QVERIFY2(beschriftungen.contains("Datenbank:"), qPrintable(beschriftungen.join(", ")));
    QCOMPARE(name(d.findChild<QLineEdit*>("EditPWneu1")), QStringLiteral("Neues Passwort:"));
    QCOMPARE(name(d.findChild<QLineEdit*>("EditPWneu2")), QStringLiteral("Passwort wiederholen:"));
}

// The list is in tab order, and the digit is the index plus one: "TabSheetAnalyse" at index 4
// belongs to Ctrl+5.
void TestZugang::seitenPerTastatur_data() {
    QTest::addColumn<int>("ziffer");
    QTest::addColumn<QString>("seite");
    const QStringList seiten{"TabSheetDepot",   "TabSheetOB",   "TabSheetWL", "TabSheetGV",
                             "TabSheetAnalyse", "TabSheetSpar", "TabSheetVK", "TabSheetEinstellungen"};
    for (int i = 0; i < seiten.size(); ++i)
        QTest::newRow(qPrintable(seiten[i])) << i + 1 << seiten[i];
}

// Ctrl+1 … Ctrl+8 bring the pages to the front in the order of the tabs, and
// the menu "Ansicht" shows each with its tab's caption and its keys.
void TestZugang::seitenPerTastatur() {
    QFETCH(int, ziffer);
    QFETCH(QString, seite);
    Fenster f;
    // From a page other than the target.
    f.seiten()->setCurrentIndex(ziffer == 2 ? 2 : 1);
    // The digit keys have consecutive codes in Qt, so Key_0 + 3 is Key_3.
    const QKeySequence tasten(Qt::CTRL | Qt::Key(Qt::Key_0 + ziffer));
    QTest::keySequence(f.w.get(), tasten);
    QCOMPARE(f.seiten()->currentWidget()->objectName(), seite);
    auto* ansicht = f.w->findChild<QMenu*>("MenuAnsicht");
    QVERIFY(ansicht);
    // Taken by position, so an entry or separator placed before the pages in this menu would shift
    // every comparison.
    QAction* eintrag = ansicht->actions().at(ziffer - 1);
    QCOMPARE(eintrag->text(), f.seiten()->tabText(ziffer - 1));
    QCOMPARE(eintrag->shortcut(), tasten);
}

// F5 is the depot's "Kurse abfragen", from whatever page.
void TestZugang::kurseMitF5() {
    test::DataFolder data;
    test::HttpTestServer server;
    QFile seite(QStringLiteral(WW_FIXTURES "/kurse/ariva.html"));
    QVERIFY(seite.open(QIODevice::ReadOnly));
    // The server answers the path built from the position's ISIN with a stored page, so the rate
    // does not depend on the network.
    server.setze("/DE0000000001/kurs", {200, seite.readAll()});
    {
        // Appending keeps what ww.ini already holds. The block closes the file and the database
        // before the window is built, so both are complete when it starts.
        QFile ini(data.dir.filePath("ww.ini"));
        QVERIFY(ini.open(QIODevice::Append));
        ini.write(("[Internet]\r\nArivaURL=" + server.url() + "\r\nTradegateURL=" + server.url() +
                   "\r\nUpdateURL=" + server.url() + "\r\n")
                      .toUtf8());
        Database db(data.dbPath());
        test::positionAnlegen(db,
                              {.isin = "DE0000000001", .wertpapier = "Gut", .stueck = 2, .kaufpreis = 100});
    }
    TForm_main w;
    QVERIFY(test::gestartet(w));
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTRY_VERIFY(w.session().passwordPassed);
    auto* seiten = w.findChild<QTabWidget*>("PageControlMain");
    // Starts away from the depot, so the page change expected below can only come from F5.
    seiten->setCurrentIndex(2);
    auto* menu = w.findChild<QAction*>("Menu_KurseAbfragen");
    QVERIFY(menu);
    QCOMPARE(menu->shortcut(), QKeySequence(Qt::Key_F5));
    QTest::keyClick(&w, Qt::Key_F5);
    QCOMPARE(seiten->currentWidget()->objectName(), QStringLiteral("TabSheetDepot"));
    QVERIFY(test::kurseFertig(w));
    // 1234.56 is the rate in the stored page. It is read from the database, so the query must have
    // been saved and not just displayed, and kurseFertig has to come first.
    QCOMPARE(w.session().db().value("SELECT aktuellerkurs FROM depot;").toDouble(), 1234.56);
    // One position means one request. The other two addresses point to the same server, so a
    // request to them would be counted here too.
    QCOMPARE(server.pfade().size(), 1);
}

void TestZugang::beendenMitStrgQ() {
    test::DataFolder data;
    TForm_main w;
    QVERIFY(test::gestartet(w));
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTRY_VERIFY(w.session().passwordPassed);
    QCOMPARE(w.findChild<QAction*>("Menu_Beenden")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    QTest::keySequence(&w, QKeySequence(Qt::CTRL | Qt::Key_Q));
    // The window object lives until the end of the test, so it can still be asked after closing:
    // it must be hidden and its session must have let go of the book.
    QVERIFY(!w.isVisible());
    QVERIFY(!w.session().connected());
}

// The German setup precedes the tests because they compare spoken names and captions with German
// texts.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    installGerman(app);
    TestZugang t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_zugang.moc"
