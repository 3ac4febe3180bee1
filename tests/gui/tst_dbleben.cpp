/*
 * Follows a book through its life in the main window: opening, password gate, switching,
 * replacement on disk, password change, backup, compaction, and the menu items enabled in each
 * state. Tests fill books through direct Database connections, open TForm_main and enter the depot
 * page, where the gate normally appears. That dialog is modal and blocks the call that opens it,
 * so a ModalDialog with its callback must exist beforehand, and checks of the locked state run
 * inside the callback. File dialogs and messages are scripted through Prompts. Results are read
 * from the BuchLeben state, the session, the widgets and the bytes on disk.
 */
#include "BuchLeben.h"
#include "DatenbankMenu.h"
#include "db/Database.h"
#include "db/Passwort.h"
#include "db/Schema.h"
#include "German.h"
#include "Guard.h"
#include "GuiHelpers.h"
#include "MainWindow.h"
#include "pages/DepotPage.h"
#include "pages/VKPage.h"
#include "Prompts.h"
#include "TestDb.h"
#include "widgets/Grid.h"
#include "widgets/GridModel.h"

#include <cstdio>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

using namespace ww;
using test::DataFolder;
using test::ModalDialog;
using test::readAll;

namespace {

// A book with one position of 1,000 € and, when given, a password.
void buchFuellen(const QString& path, const QString& broker, const QString& passwort = {}) {
    // This connection closes when the function returns, so a window opened afterwards does not
    // share the file with it.
    Database db(path);
    db.exec("INSERT INTO broker (name, standard) VALUES (:B, 1);", {{":B", broker}});
    // The price is that of the whole position, not of one piece: 10 pieces with kaufpreis 1000
    // show as 1.000,00 € in the depot's sum.
    test::positionAnlegen(db, {.isin = "DE0007164600",
                               .wertpapier = "SAP SE",
                               .broker = broker,
                               .stueck = 10,
                               .kaufpreis = 1000,
                               .datum = "2018-01-01"});
    // Without a password the book has no gate, and tests with such a book expect no dialog.
    if (!passwort.isEmpty())
        passwortAendern(db, passwort, passwort);
}

int depotZeilen(TForm_main& w) {
    return w.depot()->grid()->gridModel()->rowCount();
}

QString invest(TForm_main& w) {
    return w.findChild<QLabel*>("LabelDepotInvest")->text();
}

// Nothing of the book may be seen while its gate is shut.
void nichtsGeladen(TForm_main& w) {
    QCOMPARE(w.windowOpacity(), 0.0);
    QVERIFY(w.findChild<QTabWidget*>("PageControlMain")->isHidden());
    QCOMPARE(depotZeilen(w), 0);
    // This only excludes the sum of a book filled by buchFuellen, so the check says something only
    // for such a book.
    QVERIFY(invest(w) != QStringLiteral("1.000,00 €"));
}

// Every file below a folder with its bytes: what a menu item may have written.
QMap<QString, QByteArray> ordnerInhalt(const QString& dir) {
    // QMap sorts by key, so the keys of two snapshots can be compared whatever order the file
    // system lists them in.
    QMap<QString, QByteArray> inhalt;
    // Hidden and system files are left out unless asked for, and a stray helper file should be
    // noticed too. Empty folders do not appear in the result.
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        inhalt.insert(QDir(dir).relativeFilePath(path), readAll(path));
    }
    return inhalt;
}

// Types into the gate and presses "&OK".
void eingeben(QDialog* d, const QString& passwort) {
    auto* edit = d->findChild<QLineEdit*>("EditPW");
    QVERIFY(edit);
    // What is typed must not be readable on the screen.
    QCOMPARE(edit->echoMode(), QLineEdit::Password);
    QTest::keyClicks(edit, passwort);
    // click() runs the connected slots before it returns, so the caller can check the outcome on
    // its next line.
    d->findChild<QPushButton*>("BitBtnOK")->click();
}

// The gate refuses every close but these two; a check failing inside the
// dialog must still let the test go on.
void beendenFallsOffen(QDialog* d) {
    // Does nothing once the gate has closed, so it can run at the end of a callback that succeeded
    // as well as one that failed.
    if (d->isVisible())
        d->findChild<QPushButton*>("BitBtnCancel")->click();
}

} // namespace

class TestDbLeben : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { test::startGuiTest(); }
    void cleanup() { test::endGuiTest(); }
    void noPasswordNoDialog();
    void gateAtStart();
    void gateBeenden();
    void nothingWrittenBeforeGate_data();
    void nothingWrittenBeforeGate();
    void olderProtectedBookAsksBeforeMigration();
    void replacedFileNoticed();
    void switchHistoryAndGate();
    void fallbackKeepsPreviousBook();
    void choosingTheOpenBook();
    void changePasswordDialog();
    void backupAndCompaction();
    void bookMenuOnlyAfterGate();
    void datenbankMenuJeZustand_data();
    void datenbankMenuJeZustand();
};

void TestDbLeben::noPasswordNoDialog() {
    DataFolder data;
    buchFuellen(data.dbPath(), "Bank");
    TForm_main w;
    QVERIFY(!w.startFailed());
    // With an empty callback the object is a mere witness: the test wants it to have seen no
    // dialog.
    ModalDialog dialog([](QDialog*) {}, 500);
    QVERIFY(test::gestartet(w));
    QVERIFY(!dialog.seen());
    QCOMPARE(w.windowOpacity(), 1.0);
    QCOMPARE(depotZeilen(w), 1);
}

void TestDbLeben::gateAtStart() {
    DataFolder data;
    buchFuellen(data.dbPath(), "Bank", "Geheim");
    TForm_main w;
    QVERIFY(!w.startFailed());
    ModalDialog dialog([&](QDialog* d) {
        // A failing QCOMPARE or QVERIFY returns from the callback at once. The destructor then
        // still presses the cancel button; otherwise the modal dialog would stay open and the test
        // would hang. The same guard stands in the other callbacks that make checks or type a
        // password.
        struct Zu {
            QDialog* d;
            ~Zu() { beendenFallsOffen(d); }
        } zu{d};
        QCOMPARE(d->objectName(), QStringLiteral("Form_PWeingabe"));
        QCOMPARE(d->windowTitle(), QStringLiteral("Wertwacht - Passwort"));
        // The title bar offers no close button, so the two buttons are the visible ways out.
        QVERIFY(!(d->windowFlags() & Qt::WindowCloseButtonHint));
        QCOMPARE(d->findChild<QLabel*>("StaticTextDB")->text(), QStringLiteral("aktiv.db"));
        nichtsGeladen(w);
        // Setting WW_SHOT_PW to a file name saves a picture of the gate there; without it nothing
        // is written.
        if (const QString shot = qEnvironmentVariable("WW_SHOT_PW"); !shot.isEmpty())
            d->grab().save(shot);
        // A wrong password (here only its case differs) keeps the gate shut.
        eingeben(d, "geheim");
        QCOMPARE(Prompts::shown().size(), 1);
        QCOMPARE(Prompts::shown()[0].kind, QStringLiteral("warning"));
        QCOMPARE(Prompts::shown()[0].caption, QStringLiteral("Passwort Eingabe"));
        QCOMPARE(Prompts::shown()[0].text, QStringLiteral("Das eingegebene Passwort ist falsch!"));
        QVERIFY(d->isVisible());
        // The field must be empty again, or the next entry would be appended to the wrong one and
        // give "geheimGeheim".
        QCOMPARE(d->findChild<QLineEdit*>("EditPW")->text(), QString());
        // Neither Escape nor closing the window opens it.
        QTest::keyClick(d, Qt::Key_Escape);
        d->close();
        QVERIFY(d->isVisible());
        nichtsGeladen(w);
        eingeben(d, "Geheim");
        QVERIFY(!d->isVisible());
    });
    // The constructor has opened the book but shows no gate yet. The callback above runs only
    // inside gestartet, so this line is reached before it.
    QCOMPARE(w.buch()->zustand(), BuchZustand::WartetAufPasswort);
    QVERIFY(test::gestartet(w));
    QVERIFY(dialog.seen());
    QVERIFY(w.session().passwordPassed);
    QCOMPARE(w.buch()->zustand(), BuchZustand::Offen);
    QCOMPARE(w.windowOpacity(), 1.0);
    QVERIFY(!w.findChild<QTabWidget*>("PageControlMain")->isHidden());
    QCOMPARE(depotZeilen(w), 1);
    QCOMPARE(invest(w), QStringLiteral("1.000,00 €"));
}

void TestDbLeben::gateBeenden() {
    DataFolder data;
    buchFuellen(data.dbPath(), "Bank", "Geheim");
    TForm_main w;
    ModalDialog dialog([](QDialog* d) { d->findChild<QPushButton*>("BitBtnCancel")->click(); });
    // Entering the page opens the gate, and the call returns once the callback has closed it.
    w.TabSheetDepotEnter();
    QVERIFY(dialog.seen());
    QVERIFY(!w.session().passwordPassed);
    // "Beenden" does not lead back to waiting: the connection is gone and the state is
    // Geschlossen.
    QVERIFY(!w.session().connected());
    QCOMPARE(w.buch()->zustand(), BuchZustand::Geschlossen);
    nichtsGeladen(w);
    // Other pages stay empty too: their entry needs the gate.
    w.findChild<QTabWidget*>("PageControlMain")->setCurrentIndex(5);
    QCOMPARE(w.vk()->grid()->gridModel()->rowCount(), 0);
}

// A protected book is not written before its gate, however the start checks
// it: the kept sums the opening would build wait, and so does what follows the
// check behind the window. "Beenden" leaves the book byte for byte; the
// password lets the writes happen.
void TestDbLeben::nothingWrittenBeforeGate_data() {
    QTest::addColumn<bool>("nachDemFenster");
    QTest::newRow("check before the window") << false;
    QTest::newRow("check behind the window") << true;
}

void TestDbLeben::nothingWrittenBeforeGate() {
    QFETCH(bool, nachDemFenster);
    DataFolder data;
    buchFuellen(data.dbPath(), "Bank", "Geheim");
    // Gives the opening something to write: it creates this missing trigger again, so the
    // trigger's presence later tells whether writing has begun. The temporary connection closes at
    // the end of the statement, before the bytes are read below.
    Database(data.dbPath()).exec("DROP TRIGGER IF EXISTS konto_summe_neu;");
    const QByteArray vorher = readAll(data.dbPath());
    const auto pruefung = nachDemFenster ? Startpruefung::NachDemFenster : Startpruefung::VorDemFenster;
    const auto gesichert = [&] { return QFileInfo::exists(data.dir.filePath("BackupDB/aktiv.db.bak1")); };
    // sqlite_master lists triggers as well as tables. The lambda opens a new connection on every
    // call and so reads the file's current state.
    const auto triggerDa = [&] {
        return Database(data.dbPath())
                   .value("SELECT count(*) FROM sqlite_master WHERE name = 'konto_summe_neu';")
                   .toInt() == 1;
    };
    {
        TForm_main w(nullptr, pruefung);
        QVERIFY(!w.startFailed());
        // The copy is the sign that the check has run. With NachDemFenster it may come after the
        // constructor, so the macro keeps processing events until the file is there.
        QTRY_VERIFY(gesichert());
        // What the check's end would do has had its chance.
        QTest::qWait(200);
        QCOMPARE(readAll(data.dbPath()), vorher);
        if (!nachDemFenster)
            QCOMPARE(w.findChild<QLabel*>("StatusPanelDB")->text(),
                     "Aktive DB:  " + data.dbPath() +
                         "  (wartet auf das Passwort, bis dahin schreibgeschützt)");
        ModalDialog dialog([](QDialog* d) { d->findChild<QPushButton*>("BitBtnCancel")->click(); });
        w.TabSheetDepotEnter();
        QVERIFY(dialog.seen());
    }
    // Compared once more after the window is gone, because closing it must not write to the book
    // either.
    QCOMPARE(readAll(data.dbPath()), vorher);

    TForm_main w(nullptr, pruefung);
    QTRY_VERIFY(gesichert());
    QTest::qWait(200);
    // A second window on the same book has not written either, as long as no password was given.
    QVERIFY(!triggerDa());
    ModalDialog gate([](QDialog* d) {
        struct Zu {
            QDialog* d;
            ~Zu() { beendenFallsOffen(d); }
        } zu{d};
        eingeben(d, "Geheim");
    });
    w.TabSheetDepotEnter();
    QVERIFY(gate.seen());
    // The book may become writable only after the gate call has returned, so this polls. Checked
    // too early, the trigger would still be missing.
    QTRY_VERIFY(!w.session().db().readOnly());
    QVERIFY(triggerDa());
    QCOMPARE(depotZeilen(w), 1);
    QTRY_COMPARE(w.findChild<QLabel*>("StatusPanelDB")->text(), "Aktive DB:  " + data.dbPath());
}

// An older book is migrated as it opens: its password is asked before, and
// "Beenden" there ends the start with the book and the backups untouched.
void TestDbLeben::olderProtectedBookAsksBeforeMigration() {
    DataFolder data;
    // DataFolder brings a book of its own at this path; it makes room for the old one built from
    // SQL.
    QFile::remove(data.dbPath());
    test::buchAusSql(data.dbPath(), QStringLiteral(WW_FIXTURES "/db/v0_604.sql"));
    // The version table holds the digest of the password, so the digest is stored here directly.
    Database(data.dbPath()).exec("UPDATE version SET passwort = :P;", {{":P", passwortDigest("Geheim")}});
    const QByteArray vorher = readAll(data.dbPath());
    {
        // Here the dialog object must exist before the window: the gate appears inside the
        // constructor, which would otherwise block with nobody to answer.
        ModalDialog dialog([](QDialog* d) { d->findChild<QPushButton*>("BitBtnCancel")->click(); });
        TForm_main w;
        QVERIFY(dialog.seen());
        // The start counts as failed, yet no message follows, since the user ended it himself.
        QVERIFY(w.startFailed());
        QVERIFY(Prompts::shown().isEmpty());
    }
    QCOMPARE(readAll(data.dbPath()), vorher);
    QVERIFY(QDir(data.dir.filePath("BackupDB")).isEmpty());

    ModalDialog dialog([](QDialog* d) {
        struct Zu {
            QDialog* d;
            ~Zu() { beendenFallsOffen(d); }
        } zu{d};
        QCOMPARE(d->findChild<QLabel*>("StaticTextDB")->text(), QStringLiteral("aktiv.db"));
        eingeben(d, "Geheim");
    });
    TForm_main w;
    QVERIFY(dialog.seen());
    QVERIFY(!w.startFailed());
    // The right password let the migration run through to the current schema.
    QCOMPARE(w.session().db().value("SELECT tabellenversion FROM version;").toString(), kSchemaVersion);
    // The gate was passed in the opening: entering the depot asks no second time.
    ModalDialog none([](QDialog*) {}, 500);
    QVERIFY(test::gestartet(w));
    QVERIFY(!none.seen());
    QCOMPARE(w.windowOpacity(), 1.0);
}

// Another file moved over the open book: a write says so in its own words,
// the window asks once, and "Ja" opens the file now at the path; ww.ini stays.
void TestDbLeben::replacedFileNoticed() {
    DataFolder data;
    buchFuellen(data.dbPath(), "Bank");
    TForm_main w;
    QVERIFY(test::gestartet(w));
    QCOMPARE(depotZeilen(w), 1);
    const QByteArray ini = readAll(data.dir.filePath("ww.ini"));
    const QString anderes = data.dir.filePath("anderes.db");
    // The other book gets SAP from buchFuellen and Allianz from the block below. Its two rows tell
    // it apart from the open book with one.
    createDatabaseFile(anderes);
    buchFuellen(anderes, "Bank2");
    {
        Database db(anderes);
        test::positionAnlegen(db, {.isin = "DE0008404005",
                                   .wertpapier = "Allianz SE",
                                   .broker = "Bank2",
                                   .stueck = 5,
                                   .kaufpreis = 1000,
                                   .datum = "2019-01-01"});
    }
    // std::rename replaces an existing target on POSIX systems, while QFile::rename refuses one.
    // The window's connection still belongs to the old file, although the path now leads to the
    // new one.
    QCOMPARE(
        std::rename(QFile::encodeName(anderes).constData(), QFile::encodeName(data.dbPath()).constData()), 0);
    QVERIFY(w.session().dateiErsetzt());

    // The single answer is for the question that follows; the error message before it needs none.
    Prompts::startScript({true});
    // The write throws, guarded turns the exception into an error prompt and returns false, so the
    // update reaches neither book.
    QVERIFY(!guarded(&w, [&] { w.session().db().exec("UPDATE depot SET stueck = 11;"); }));
    QCOMPARE(Prompts::shown()[0].kind, QStringLiteral("error"));
    QVERIFY2(
        Prompts::shown()[0].text.startsWith("Die Datenbankdatei wurde, während das Programm sie geöffnet "
                                            "hatte, verschoben oder durch eine andere Datei ersetzt"),
        qPrintable(Prompts::shown()[0].text));
    // The question is not asked inside the failing write but from the event loop afterwards, hence
    // the polling.
    QTRY_COMPARE(Prompts::shown().size(), 2);
    QCOMPARE(Prompts::shown()[1].kind, QStringLiteral("ask"));
    QVERIFY2(Prompts::shown()[1].text.contains("verschoben oder durch eine andere Datei ersetzt"),
             qPrintable(Prompts::shown()[1].text));
    QTRY_COMPARE(depotZeilen(w), 2);
    QVERIFY(!w.session().dateiErsetzt());
    QCOMPARE(w.findChild<QLabel*>("StatusPanelDB")->text(), "Aktive DB:  " + data.dbPath());
    QCOMPARE(readAll(data.dir.filePath("ww.ini")), ini);
    // Still two prompts after the reopening: the question was not repeated.
    QCOMPARE(Prompts::shown().size(), 2);
}

void TestDbLeben::switchHistoryAndGate() {
    DataFolder data;
    const QString a = data.dbPath();
    const QString b = data.dir.filePath("B.db");
    buchFuellen(a, "BankA");
    Database(a).exec("INSERT INTO konto (datum, buchungsart, kontoname, betrag) "
                     "VALUES ('2024-01-02', 'Einzahlung', 'BankA', 100);");
    createDatabaseFile(b);
    buchFuellen(b, "BankB", "Geheim");
    // Doubling the amount makes the sum label show which book is on screen: 1.000,00 € for A,
    // 2.000,00 € for B.
    Database(b).exec("UPDATE depot SET stueck = 20, kaufpreis = 2000;");
    TForm_main w;
    QVERIFY(test::gestartet(w));
    // Both filters of the accounts page are set on A.
    w.TabSheetVKEnter();
    auto* konten = w.findChild<QComboBox*>("DBLookupComboBoxVKkonten");
    konten->setCurrentIndex(konten->findText("BankA"));
    // Setting the index in code does not emit the combo box's activated signal, which Qt keeps for
    // a choice by the user, so the handler is called directly.
    w.vk()->DBLookupComboBoxVKkontenSelect();
    w.vk()->setJahrFilter("2024");
    QCOMPARE(w.vk()->kontoFilter(), QStringLiteral("BankA"));

    // A switch shows what is shown of every opened book, once.
    QSignalSpy geoeffnet(w.buch(), &BuchLeben::geoeffnet);
    Prompts::startScript({b});
    ModalDialog gate([&](QDialog* d) {
        struct Zu {
            QDialog* d;
            ~Zu() { beendenFallsOffen(d); }
        } zu{d};
        QCOMPARE(d->findChild<QLabel*>("StaticTextDB")->text(), QStringLiteral("B.db"));
        QCOMPARE(w.windowOpacity(), 0.0);
        // The signal comes before the gate, while the book still waits for its password. Whatever
        // listens to it must not take it as leave to show the book's contents.
        QCOMPARE(geoeffnet.count(), 1);
        QCOMPARE(w.buch()->zustand(), BuchZustand::WartetAufPasswort);
        // The pages still hold A's rows: they are out of sight.
        QVERIFY(w.findChild<QTabWidget*>("PageControlMain")->isHidden());
        eingeben(d, "Geheim");
    });
    w.findChild<QAction*>("Menu_DBauswaehlen")->trigger();
    QVERIFY(gate.seen());
    // Still one: passing the gate does not emit the signal a second time.
    QCOMPARE(geoeffnet.count(), 1);
    QCOMPARE(w.buch()->zustand(), BuchZustand::Offen);
    QCOMPARE(Prompts::shown()[0].kind, QStringLiteral("openFile"));
    QCOMPARE(Prompts::shown()[0].caption, QStringLiteral("Bitte wählen Sie eine Datenbank aus"));
    QCOMPARE(w.windowOpacity(), 1.0);
    // The history runs from newest to oldest, so B moves to the first place and pushes A to the
    // second.
    QCOMPARE(w.findChild<QAction*>("Menu_DBverlauf1")->text(), "1:  " + b);
    QCOMPARE(w.findChild<QAction*>("Menu_DBverlauf2")->text(), "2:  " + a);
    QCOMPARE(w.findChild<QLabel*>("StatusPanelDB")->text(), "Aktive DB:  " + b);
    // The whole file is compared, including its CRLF line ends and the closing blank line.
    QCOMPARE(readAll(data.dir.filePath("ww.ini")),
             ("[Datenbank]\r\nDB_aktiv=" + b + "\r\nDB_Verlauf1=" + b + "\r\nDB_Verlauf2=" + a + "\r\n\r\n")
                 .toUtf8());
    QCOMPARE(invest(w), QStringLiteral("2.000,00 €"));
    QCOMPARE(w.session().standardBroker, QStringLiteral("BankB"));
    // The account filter is dropped, since BankA is no account of B and would leave the page
    // empty. The year means the same in both books and stays.
    QCOMPARE(w.vk()->kontoFilter(), QString());
    QCOMPARE(w.vk()->jahrFilter(), QStringLiteral("2024"));

    // "2:" takes A back, which has no password: no dialog.
    Prompts::clearShown();
    ModalDialog none([](QDialog*) {}, 500);
    w.findChild<QAction*>("Menu_DBverlauf2")->trigger();
    QVERIFY(!none.seen());
    // Going back only swaps the two entries; A is not listed twice.
    QCOMPARE(w.findChild<QAction*>("Menu_DBverlauf1")->text(), "1:  " + a);
    QCOMPARE(w.findChild<QAction*>("Menu_DBverlauf2")->text(), "2:  " + b);
    QCOMPARE(invest(w), QStringLiteral("1.000,00 €"));
    QVERIFY(Prompts::shown().isEmpty());

    // "1:" is the open book.
    w.findChild<QAction*>("Menu_DBverlauf1")->trigger();
    QCOMPARE(Prompts::shown().size(), 1);
    QCOMPARE(Prompts::shown()[0].caption, QStringLiteral("DB auswählen"));
    QCOMPARE(Prompts::shown()[0].text, "Die ausgewählte DB \"" + a + "\" ist bereits geöffnet!");
}

void TestDbLeben::fallbackKeepsPreviousBook() {
    DataFolder data;
    buchFuellen(data.dbPath(), "BankA");
    const QString text = data.dir.filePath("notiz.db");
    QFile f(text);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The name ends in .db but the content is plain text, so the choice looks valid and fails only
    // when the file is opened as a database.
    f.write("Kein SQLite, nur Text.\n");
    f.close();
    TForm_main w;
    QVERIFY(test::gestartet(w));
    const QByteArray ini = readAll(data.dir.filePath("ww.ini"));
    // The previous book stays: nothing was opened, so nothing new is shown of it.
    QSignalSpy geoeffnet(w.buch(), &BuchLeben::geoeffnet);
    Prompts::startScript({text});
    // The handler gets the action it was called for; here it is called directly instead of through
    // a trigger.
    w.datenbankMenu()->Menu_DBauswaehlenClick(w.findChild<QAction*>("Menu_DBauswaehlen"));
    QCOMPARE(geoeffnet.count(), 0);
    QCOMPARE(Prompts::shown().size(), 2);
    QCOMPARE(Prompts::shown()[1].kind, QStringLiteral("error"));
    QCOMPARE(Prompts::shown()[1].caption, QStringLiteral("Wertwacht"));
    QCOMPARE(Prompts::shown()[1].text,
             QStringLiteral("Ein Fehler ist aufgetreten. Datei ungültig!\r\n"
                            "Es konnte keine Verbindung zur Datenbank hergestellt "
                            "werden!\r\n\r\nDie vorherige DB wird wieder geöffnet!\r\n"));
    // A book that could not be opened enters neither the active entry nor the history.
    QCOMPARE(readAll(data.dir.filePath("ww.ini")), ini);
    QCOMPARE(w.findChild<QLabel*>("StatusPanelDB")->text(), "Aktive DB:  " + data.dbPath());
    QCOMPARE(w.windowOpacity(), 1.0);
    // The previous book comes back without a new gate, and its rows are on screen again.
    QVERIFY(w.session().passwordPassed);
    QCOMPARE(depotZeilen(w), 1);
}

void TestDbLeben::choosingTheOpenBook() {
    DataFolder data;
    TForm_main w;
    QVERIFY(test::gestartet(w));
    const QByteArray ini = readAll(data.dir.filePath("ww.ini"));
    Prompts::startScript({data.dbPath()});
    w.findChild<QAction*>("Menu_DBauswaehlen")->trigger();
    QCOMPARE(Prompts::shown().size(), 2);
    QCOMPARE(Prompts::shown()[1].kind, QStringLiteral("info"));
    QCOMPARE(Prompts::shown()[1].text, "Die ausgewählte DB \"" + data.dbPath() + "\" ist bereits geöffnet!");
    // No second backup generation, no change of ww.ini, no new gate.
    QVERIFY(QFileInfo::exists(data.dir.filePath("BackupDB/aktiv.db.bak1")));
    QVERIFY(!QFileInfo::exists(data.dir.filePath("BackupDB/aktiv.db.bak2")));
    QCOMPARE(readAll(data.dir.filePath("ww.ini")), ini);
    QVERIFY(w.session().passwordPassed);

    // A cancelled file dialog does nothing at all.
    Prompts::startScript({QVariant()});
    w.findChild<QAction*>("Menu_DBauswaehlen")->trigger();
    // Only the file dialog itself: startScript has also emptied the record of the part above.
    QCOMPARE(Prompts::shown().size(), 1);
    QCOMPARE(readAll(data.dir.filePath("ww.ini")), ini);
}

void TestDbLeben::changePasswordDialog() {
    DataFolder data;
    TForm_main w;
    QVERIFY(test::gestartet(w));
    ModalDialog dialog([&](QDialog* d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("Wertwacht"));
        QCOMPARE(d->findChild<QLabel*>("StaticTextDB")->text(), QStringLiteral("aktiv.db"));
        auto* neu1 = d->findChild<QLineEdit*>("EditPWneu1");
        auto* neu2 = d->findChild<QLineEdit*>("EditPWneu2");
        // Pressing Enter without care must cancel and not change the password.
        QVERIFY(d->findChild<QPushButton*>("BitBtnAbbrechen")->isDefault());
        // Key clicks carry ASCII only; the umlauts go in as typed text.
        neu1->insert("Grüße");
        // The two spellings differ only in ß and ss, and must not be taken for equal.
        neu2->insert("Grüsse");
        d->findChild<QPushButton*>("BitBtnSpeichern")->click();
        QCOMPARE(Prompts::shown().last().text,
                 QStringLiteral("Die eingebenen Passwörter stimmen nicht überein!"));
        QVERIFY(d->isVisible());
        // Both fields are emptied after a mismatch. Otherwise the inserts below would add to the
        // old text and the entries would differ again.
        QCOMPARE(neu1->text(), QString());
        QCOMPARE(neu2->text(), QString());
        neu1->insert("Grüße");
        neu2->insert("Grüße");
        d->findChild<QPushButton*>("BitBtnSpeichern")->click();
        QCOMPARE(Prompts::shown().last().caption, QStringLiteral("Passwort erstellen / ändern"));
        QCOMPARE(Prompts::shown().last().text, QStringLiteral("Das Passwort wurde erfolgreich erstellt!"));
        QVERIFY(!d->isVisible());
    });
    w.datenbankMenu()->Menu_DBpwAendernClick();
    QVERIFY(dialog.seen());
    // Read through a second connection, so the digest is known to be in the file. It is made from
    // the text with its umlauts intact.
    QCOMPARE(Database(data.dbPath()).value("SELECT passwort FROM version;").toString(),
             passwortDigest("Grüße"));
    // The open book stays unlocked until it is opened again.
    QVERIFY(w.session().passwordPassed);
}

void TestDbLeben::backupAndCompaction() {
    DataFolder data;
    buchFuellen(data.dbPath(), "Bank", "Geheim");
    TForm_main w;
    // Marks the gate as passed by hand. Otherwise gestartet would open the dialog, and no
    // ModalDialog stands ready to answer it.
    w.session().passwortBestanden();
    QVERIFY(test::gestartet(w));
    w.datenbankMenu()->MenuItemDBsichernClick();
    QCOMPARE(Prompts::shown().size(), 1);
    QCOMPARE(Prompts::shown()[0].caption, QStringLiteral("Aktuelle DB sichern"));
    // The copy is named after the day and the book, for example 2024-02-07_aktiv.db.
    const QString copy =
        data.dir.filePath("SicherungDB/" + QDate::currentDate().toString("yyyy-MM-dd") + "_aktiv.db");
    QVERIFY(QFileInfo::exists(copy));
    // Opening the copy and counting its one position shows that it is a working book and not
    // merely a file of that name.
    QCOMPARE(Database(copy).value("SELECT count(*) FROM depot;").toInt(), 1);
    // The grids still show their rows.
    QCOMPARE(depotZeilen(w), 1);

    // Compaction asks for no password again.
    ModalDialog none([](QDialog*) {}, 500);
    w.datenbankMenu()->Menu_DBkomprimierenClick();
    QVERIFY(!none.seen());
    // The record still holds the backup's message, so the last entry is the one to look at.
    QCOMPARE(Prompts::shown().last().text,
             "Die Datenbank \"" + data.dbPath() + "\" wurde erfolgreich komprimiert (Vacuum)!");
    QCOMPARE(depotZeilen(w), 1);
}

// Until its gate is passed nothing reaches the book through the main menu,
// not even a trigger through the accessibility interface; the items that do
// not touch the book stay. A newly chosen book locks them again.
void TestDbLeben::bookMenuOnlyAfterGate() {
    DataFolder data;
    const QString a = data.dbPath();
    const QString b = data.dir.filePath("B.db");
    const QString c = data.dir.filePath("C.db");
    buchFuellen(a, "BankA", "Geheim");
    createDatabaseFile(b);
    buchFuellen(b, "BankB");
    createDatabaseFile(c);
    buchFuellen(c, "BankC", "Anders");
    QFile ini(data.dir.filePath("ww.ini"));
    QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The history is written before the window reads it. Its second entry is B, which has no
    // password: if that item worked while locked, B would open without any question and activePath
    // would change.
    ini.write(("[Datenbank]\r\nDB_aktiv=" + a + "\r\nDB_Verlauf1=" + a + "\r\nDB_Verlauf2=" + b + "\r\n\r\n")
                  .toUtf8());
    ini.close();
    // freigegeben reports names in the order of this list, so comparing its result with the list
    // itself means that all of these items are enabled. A new menu item that touches the book
    // belongs in here.
    const QStringList buch{"Menu_DBverlauf1",     "Menu_DBverlauf2",    "Menu_DBauswaehlen",
                           "Menu_DBerstellen",    "MenuItemDBsichern",  "Menu_DBpwAendern",
                           "Menu_DBkomprimieren", "Menu_DepotImp",      "Menu_OBImportieren",
                           "Menu_VKimp",          "Menu_WPimportieren", "Menu_DepotExport",
                           "Menu_OBexp",          "Menu_VKexp",         "Menu_WPexp"};
    const QStringList immer{"Menu_Beenden", "Menu_Updates", "Menu_Info"};
    TForm_main w;
    QVERIFY(!w.startFailed());
    const auto aktion = [&w](const QString& name) {
        auto* action = w.findChild<QAction*>(name);
        // A lambda that returns a value cannot use QVERIFY, which returns nothing. Aborting also
        // keeps a misspelt name from counting as a disabled item.
        if (!action)
            qFatal("no menu item %s", qPrintable(name));
        return action;
    };
    const auto freigegeben = [&] {
        QStringList frei;
        for (const QString& name : buch)
            if (aktion(name)->isEnabled())
                frei << name;
        return frei;
    };

    QCOMPARE(freigegeben(), QStringList());
    for (const QString& name : immer)
        QVERIFY2(aktion(name)->isEnabled(), qPrintable(name));
    // The check behind the window reads and copies the book before its gate,
    // as the program starts; its copy is the one file it leaves.
    QTRY_VERIFY(!w.buch()->pruefungLaeuft());
    QVERIFY(QFileInfo::exists(data.dir.filePath("BackupDB/aktiv.db.bak1")));
    // Taken only after the check has ended, since its backup copy would otherwise look like
    // something the menu wrote.
    const QMap<QString, QByteArray> vorher = ordnerInhalt(data.dir.path());
    {
        // The block ends this witness before the real gate opens below, which it must not meet.
        ModalDialog keiner([](QDialog*) {}, 3000);
        for (const QString& name : buch)
            aktion(name)->trigger();
        QVERIFY(!keiner.seen());
    }
    QCOMPARE(Prompts::shown().size(), 0);
    const QMap<QString, QByteArray> nachher = ordnerInhalt(data.dir.path());
    // Comparing the names first finds files that were added or removed; the loop then finds
    // changed contents.
    QCOMPARE(nachher.keys(), vorher.keys());
    for (const QString& datei : vorher.keys())
        QVERIFY2(nachher[datei] == vorher[datei], qPrintable(datei + " was written"));
    QCOMPARE(w.session().activePath, a);
    QVERIFY(!w.session().passwordPassed);

    ModalDialog tor([&](QDialog* d) {
        struct Zu {
            QDialog* d;
            ~Zu() { beendenFallsOffen(d); }
        } zu{d};
        // The items stay locked while the gate is on screen, not just before it.
        QCOMPARE(freigegeben(), QStringList());
        QVERIFY(!w.findChild<QTabWidget*>("PageControlMain")->isEnabled());
        eingeben(d, "Geheim");
    });
    QVERIFY(test::gestartet(w));
    QVERIFY(tor.seen());
    QCOMPARE(freigegeben(), buch);
    QVERIFY(w.findChild<QTabWidget*>("PageControlMain")->isEnabled());

    // Another book with a password: locked again while its gate waits.
    Prompts::startScript({c});
    ModalDialog torC([&](QDialog* d) {
        struct Zu {
            QDialog* d;
            ~Zu() { beendenFallsOffen(d); }
        } zu{d};
        QCOMPARE(d->findChild<QLabel*>("StaticTextDB")->text(), QStringLiteral("C.db"));
        // All items were enabled a moment ago under A, so the switch itself must have locked them
        // before the gate of C appeared.
        QCOMPARE(freigegeben(), QStringList());
        eingeben(d, "Anders");
    });
    aktion("Menu_DBauswaehlen")->trigger();
    QVERIFY(torC.seen());
    QCOMPARE(w.session().activePath, c);
    // The password of C frees the same items again.
    QCOMPARE(freigegeben(), buch);
}

void TestDbLeben::datenbankMenuJeZustand_data() {
    // The state is passed as an int, which Qt's meta types know already, and is cast back in the
    // test.
    QTest::addColumn<int>("zustand");
    QTest::addColumn<bool>("buch");
    QTest::addColumn<bool>("wechseln");
    // The first flag covers creating, backup, password and compaction; the second covers the items
    // that lead to another book. Only the state under check sets them apart.
    QTest::newRow("Geschlossen") << int(BuchZustand::Geschlossen) << false << false;
    QTest::newRow("WartetAufPasswort") << int(BuchZustand::WartetAufPasswort) << false << false;
    // The check behind the window copies the book: no other book opens meanwhile.
    QTest::newRow("WirdGeprueft") << int(BuchZustand::WirdGeprueft) << true << false;
    QTest::newRow("NurLesen") << int(BuchZustand::NurLesen) << true << true;
    QTest::newRow("Offen") << int(BuchZustand::Offen) << true << true;
}

// The menu's items follow the book's state alone, whatever they showed before.
void TestDbLeben::datenbankMenuJeZustand() {
    QFETCH(int, zustand);
    QFETCH(bool, buch);
    QFETCH(bool, wechseln);
    DataFolder data;
    TForm_main w;
    // Every state is reached once from Offen, where all these items are enabled, and once from
    // Geschlossen, where none is. An update that only switched items on, or only off, would fail
    // in one of the two passes.
    for (const BuchZustand vorher : {BuchZustand::Offen, BuchZustand::Geschlossen}) {
        w.datenbankMenu()->aktualisieren(vorher);
        w.datenbankMenu()->aktualisieren(BuchZustand(zustand));
        for (const char* name :
             {"Menu_DBerstellen", "MenuItemDBsichern", "Menu_DBpwAendern", "Menu_DBkomprimieren"})
            QVERIFY2(w.findChild<QAction*>(name)->isEnabled() == buch, name);
        for (const char* name : {"Menu_DBverlauf1", "Menu_DBverlauf2", "Menu_DBauswaehlen"})
            QVERIFY2(w.findChild<QAction*>(name)->isEnabled() == wechseln, name);
    }
}

// Written out instead of QTEST_MAIN because installGerman needs the application object and has to
// run before the first window is built.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    installGerman(app);
    TestDbLeben t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_dbleben.moc"
