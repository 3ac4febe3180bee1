#include "buch/Nachpruefung.h"
#include "BuchLeben.h"
#include "common/IniFile.h"
#include "db/Database.h"
#include "demo/ErsterStart.h"
#include "depot/DepotAnzeige.h"
#include "German.h"
#include "GuiHelpers.h"
#include "KnapperPlatz.h"
#include "MainWindow.h"
#include "pages/DepotPage.h"
#include "pages/DepotWillkommen.h"
#include "pages/OrderbuchPage.h"
#include "pages/VKPage.h"
#include "Prompts.h"
#include "TestDb.h"
#include "widgets/Grid.h"
#include "widgets/GridModel.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>

using namespace ww;

namespace {

using test::DataFolder;

// One position whose price query is ticked: a change a click makes and the grid shows.
void positionMitHaken(const QString& path) {
    Database db(path);
    test::einePosition(db);
}

int haken(const QString& path) {
    return Database(path, Database::OpenMode::ReadOnly).value("SELECT kursabfrage FROM depot;").toInt();
}

} // namespace

class TestStartpruefung : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { test::startGuiTest(); }
    void cleanup() { test::endGuiTest(); }
    void schreibenErstNachPruefungUndKopie();
    void indexaufbauZeigtFortschritt();
    void verborgeneListenKennenIhreZeilen();
    void keinAnderesBuchWaehrendDerPruefung();
    void fastVollerDatentraegerOeffnetLesend();
    // Last: ending the program leaves the application quitting.
    void beschaedigtesBuchWirdNichtBeschrieben();
};

void TestStartpruefung::schreibenErstNachPruefungUndKopie() {
    DataFolder data;
    positionMitHaken(data.dbPath());
    const QString bak1 = data.dir.filePath("BackupDB/aktiv.db.bak1");
    TForm_main w(nullptr, Startpruefung::NachDemFenster);
    QVERIFY(!w.startFailed());
    QVERIFY(w.session().pruefungAusstehend);
    auto* status = w.findChild<QLabel*>("StatusPanelDB");
    QVERIFY2(status->text().contains("wird geprüft und gesichert"), qPrintable(status->text()));
    const auto verlauf1 = [&] {
        return IniFile(data.dir.filePath("ww.ini")).value("Datenbank", "DB_Verlauf1");
    };
    QCOMPARE(verlauf1(), QString());

    QCOMPARE(w.buch()->zustand(), BuchZustand::WartetAufPasswort);
    // The depot shows the stored figures while the check runs ...
    w.TabSheetDepotEnter();
    QCOMPARE(w.buch()->zustand(), BuchZustand::WirdGeprueft);
    QCOMPARE(w.windowOpacity(), 1.0);
    GridModel* m = w.depot()->grid()->gridModel();
    QCOMPARE(m->rowCount(), 1);
    QCOMPARE(w.findChild<QLabel*>("LabelDepotInvest")->text(), QStringLiteral("150,00 €"));
    // ... but takes no change, and undo is off.
    QVERIFY(!w.findChild<QAction*>("Menu_Rueckgaengig")->isEnabled());
    m->setData(m->index(0, DS_Abfrage), Qt::Unchecked, Qt::CheckStateRole);
    QCOMPARE(m->index(0, DS_Abfrage).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QCOMPARE(Prompts::shown().size(), 1);
    // Its own sentence: the file's permissions are fine, the check is not done yet.
    QVERIFY2(Prompts::shown()[0].text.startsWith("Die Datenbank wird nach dem Start noch geprüft und "
                                                 "gesichert; erst danach können Änderungen gespeichert "
                                                 "werden."),
             qPrintable(Prompts::shown()[0].text));
    QCOMPARE(haken(data.dbPath()), 1);

    // Once check and copy passed, the copy is there, holding the book as opened, and changes go in.
    QTRY_VERIFY(!w.session().pruefungAusstehend);
    QVERIFY(!w.startFailed());
    QVERIFY(!w.session().db().readOnly());
    QCOMPARE(w.buch()->zustand(), BuchZustand::Offen);
    QCOMPARE(status->text(), "Aktive DB:  " + data.dbPath());
    // The book passed: now it is entered in the history.
    QCOMPARE(verlauf1(), data.dbPath());
    QVERIFY(QFile::exists(bak1));
    QCOMPARE(haken(bak1), 1);
    m = w.depot()->grid()->gridModel();
    m->setData(m->index(0, DS_Abfrage), Qt::Unchecked, Qt::CheckStateRole);
    QCOMPARE(Prompts::shown().size(), 1);
    QCOMPARE(haken(data.dbPath()), 0);
    QCOMPARE(haken(bak1), 1);
    QVERIFY(w.findChild<QAction*>("Menu_Rueckgaengig")->isEnabled());
}

void TestStartpruefung::beschaedigtesBuchWirdNichtBeschrieben() {
    DataFolder data;
    positionMitHaken(data.dbPath());
    test::seiteBeschaedigen(data.dbPath());
    const QByteArray vorher = test::readAll(data.dbPath());
    const QByteArray ini = test::readAll(data.dir.filePath("ww.ini"));

    TForm_main w(nullptr, Startpruefung::NachDemFenster);
    QVERIFY(!w.startFailed());
    w.show();
    QTRY_VERIFY(w.startFailed());
    QCOMPARE(Prompts::shown().size(), 1);
    QCOMPARE(Prompts::shown()[0].kind, QStringLiteral("error"));
    const QString text = Prompts::shown()[0].text;
    QVERIFY2(text.startsWith("Ein Fehler ist aufgetreten.\r\nEs konnte keine Verbindung zur Datenbank "
                             "hergestellt werden!\r\nDie Datenbank ist beschädigt und kann nicht verwendet "
                             "werden.\r\n"),
             qPrintable(text));
    QVERIFY2(text.endsWith("Das Programm wird beendet!\r\n"), qPrintable(text));
    QVERIFY(!w.isVisible());
    QVERIFY(!w.session().connected());
    // Not a byte written, not even the history of ww.ini, and the damaged
    // book joined no backup rotation.
    QCOMPARE(test::readAll(data.dbPath()), vorher);
    QCOMPARE(test::readAll(data.dir.filePath("ww.ini")), ini);
    QVERIFY(!QFile::exists(data.dir.filePath("BackupDB/aktiv.db.bak1")));
}

void TestStartpruefung::indexaufbauZeigtFortschritt() {
    DataFolder data;
    {
        // A book from before the indexes: enough bookings that building them takes SQLite some steps.
        Database db(data.dbPath());
        Transaction tx(db);
        for (int i = 0; i < 3000; ++i)
            db.exec("INSERT INTO konto (datum, buchungsart, kontoname, betrag, isin, wertpapier, notiz) "
                    "VALUES (:D, 'Einzahlung', 'Bank', :B, '', '', 'Notiz');",
                    {{":D", QStringLiteral("2020-%1-15").arg(1 + i % 12, 2, 10, QChar('0'))}, {":B", i}});
        tx.commit();
        QCOMPARE(db.value("SELECT count(*) FROM sqlite_schema WHERE name = 'konto_fenster';").toInt(), 0);
    }
    TForm_main w(nullptr, Startpruefung::NachDemFenster);
    QStringList meldungen;
    connect(w.statusBar(), &QStatusBar::messageChanged, this, [&](const QString& t) { meldungen << t; });
    QTRY_VERIFY(!w.session().pruefungAusstehend);
    QVERIFY(!w.startFailed());
    QVERIFY2(!meldungen.isEmpty() &&
                 meldungen.first().startsWith(
                     "Die Datenbank wird für schnelle Listen vorbereitet (Indizes werden angelegt) … "),
             qPrintable(meldungen.join(" | ")));
    // The message goes once the indexes are there.
    QCOMPARE(w.statusBar()->currentMessage(), QString());
    Database& db = w.session().db();
    QCOMPARE(db.value("SELECT count(*) FROM sqlite_schema WHERE name = 'konto_fenster';").toInt(), 1);
    // A book that has every index tells nothing.
    int gemeldet = 0;
    indizesAnlegen(db, [&](int) { ++gemeldet; });
    QCOMPARE(gemeldet, 0);
}

void TestStartpruefung::verborgeneListenKennenIhreZeilen() {
    DataFolder data;
    {
        Database db(data.dbPath());
        Transaction tx(db);
        for (int i = 0; i < 250; ++i) {
            db.exec("INSERT INTO konto (datum, buchungsart, kontoname, betrag) "
                    "VALUES ('2024-03-01', 'Einzahlung', 'Bank', 1);");
            if (i % 5 == 0)
                db.exec("INSERT INTO orderbuch (datum, art, isin, wertpapier, broker) "
                        "VALUES ('2024-03-01 10:00', 'Kauf', 'DE1', 'X', 'Bank');");
        }
        tx.commit();
    }
    TForm_main w(nullptr, Startpruefung::NachDemFenster);
    w.show();
    // Past the gate, with the depot shown, the hidden grids of the order book
    // and the bookings learn their rows.
    QTRY_COMPARE(w.vk()->grid()->gridModel()->rowCount(), 250);
    QTRY_COMPARE(w.orderbuch()->grid()->gridModel()->rowCount(), 50);
    QCOMPARE(w.findChild<QTabWidget*>("PageControlMain")->currentIndex(), 0);
    QVERIFY(!w.vk()->isVisible());
}

// While the check behind the window reads and copies the book, no other book
// opens: "DB auswählen" and the history entries are off until it has ended,
// and the greeting's example book waits for it, so no second rotation of the
// book's backups runs beside the check's.
void TestStartpruefung::keinAnderesBuchWaehrendDerPruefung() {
    DataFolder data;
    const QStringList wechsel{"Menu_DBauswaehlen", "Menu_DBverlauf1", "Menu_DBverlauf2"};
    {
        TForm_main w(nullptr, Startpruefung::NachDemFenster);
        QVERIFY(w.session().pruefungAusstehend);
        w.TabSheetDepotEnter();
        QVERIFY(w.session().passwordPassed);
        for (const QString& name : wechsel)
            QVERIFY2(!w.findChild<QAction*>(name)->isEnabled(), qPrintable(name));
        QVERIFY(w.findChild<QAction*>("MenuItemDBsichern")->isEnabled());
        QTRY_VERIFY(!w.session().pruefungAusstehend);
        for (const QString& name : wechsel)
            QVERIFY2(w.findChild<QAction*>(name)->isEnabled(), qPrintable(name));
    }

    // Once more, now through the greeting of the empty book while the check runs.
    TForm_main zweites(nullptr, Startpruefung::NachDemFenster);
    QVERIFY(zweites.session().pruefungAusstehend);
    zweites.TabSheetDepotEnter();
    zweites.depot()->willkommen()->findChild<QPushButton*>("BitBtnBeispieldepot")->click();
    QCOMPARE(QFileInfo(zweites.session().activePath).fileName(), kBeispielbuch);
    // The check of the first book had ended and made its copy before the example book opened.
    QCOMPARE(QDir(data.dir.filePath("BackupDB")).entryList({"aktiv.db.bak*"}, QDir::Files),
             (QStringList{"aktiv.db.bak1", "aktiv.db.bak2"}));
    QVERIFY2(Prompts::shown().isEmpty(), qPrintable(Prompts::shown().value(0).text));
}

// A book with the wide indexes of an earlier version on a disk with hardly
// any room: the window keeps it open for reading and says how much room its
// opening needs, where it used to end the program.
void TestStartpruefung::fastVollerDatentraegerOeffnetLesend() {
    DataFolder data;
    {
        Database db(data.dbPath());
        Transaction tx(db);
        for (int i = 0; i < 3000; ++i)
            db.exec("INSERT INTO konto (datum, buchungsart, kontoname, betrag, notiz) "
                    "VALUES ('2020-01-15', 'Einzahlung', 'Bank', :B, 'Notiz');",
                    {{":B", i}});
        test::alteListenIndizes(db);
        tx.commit();
    }
    test::KnapperPlatz platz(16 * 1024);
    TForm_main w(nullptr, Startpruefung::NachDemFenster);
    QVERIFY(!w.startFailed());
    w.TabSheetDepotEnter();
    QTRY_VERIFY(!w.session().pruefungAusstehend);
    QVERIFY(!w.startFailed());
    QVERIFY(w.session().connected());
    QVERIFY(w.session().db().readOnly());
    QCOMPARE(w.findChild<QLabel*>("StatusPanelDB")->text(),
             "Aktive DB:  " + data.dbPath() + "  (schreibgeschützt)");
    QStringList warnungen;
    for (const auto& p : Prompts::shown()) {
        QCOMPARE(p.kind, QStringLiteral("warning"));
        warnungen << p.text;
    }
    // The copy did not fit either; each is said once.
    QCOMPARE(warnungen.size(), 2);
    QVERIFY2(warnungen[0].startsWith("Die Sicherungskopie der Datenbank im Ordner"),
             qPrintable(warnungen[0]));
    QVERIFY2(warnungen[1].startsWith("Auf dem Datenträger ist zu wenig Platz, um die Datenbank für diese "
                                     "Programmversion einzurichten") &&
                 warnungen[1].contains(" MB freier Platz benötigt.") &&
                 warnungen[1].contains("Die Datenbank wurde schreibgeschützt geöffnet."),
             qPrintable(warnungen[1]));
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    installGerman(app);
    TestStartpruefung t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_startpruefung.moc"
