/*
 * Runs the real main window on temporary data folders and checks its start, its menus and tabs,
 * the making of new databases, and its behaviour when the book cannot be written or backed up. The
 * folder has to be ready before TForm_main is built, because the constructor already reads the
 * configuration and opens the book. test::gestartet() then waits for the start to finish, which
 * must happen before anything is written, since the book is read-only until then. Dialogs take
 * their answers in order from Prompts::startScript(), and Prompts::shown() tells what the user
 * would have seen.
 */
#include "BuchLeben.h"
#include "DatenbankMenu.h"
#include "db/Database.h"
#include "db/Schema.h"
#include "depot/DepotAnzeige.h"
#include "German.h"
#include "GuiHelpers.h"
#include "MainWindow.h"
#include "pages/DepotPage.h"
#include "pages/Seite.h"
#include "Prompts.h"
#include "TestDb.h"
#include "widgets/Grid.h"
#include "widgets/GridModel.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QProcess>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <unistd.h>

using namespace ww;

namespace {

using test::DataFolder;

// Separators come back as a dash, so comparing the list checks the grouping of a menu along with
// its texts and their order.
QStringList actionTexts(QMenu* menu) {
    QStringList texts;
    // What the menu shows: an item hidden for now is not part of it.
    for (QAction* a : menu->actions())
        if (a->isVisible())
            texts << (a->isSeparator() ? QStringLiteral("—") : a->text());
    return texts;
}

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before each slot and, for newDatabase(), before each of its data rows.
    void init() { test::startGuiTest(); }
    void cleanup() { test::endGuiTest(); }
    void startFailureEndsWithMessage();
    void shell();
    void everyTabIsASeite();
    void newDatabase_data();
    void newDatabase();
    void newDatabaseOverwrite();
    void activeDatabaseIsNeverOverwritten();
    void failedOverwriteKeepsOldBook();
    void readOnlyBookStarts();
    void missingBackupIsShown();
};

void TestMainWindow::startFailureEndsWithMessage() {
    QTemporaryDir dir;
    // The window looks for ww.ini in the current directory, which is an empty folder here.
    QDir::setCurrent(dir.path());
    TForm_main w;
    // A failed start does not throw. The window object exists, stays hidden and reports the
    // failure here, so whoever builds one has to ask before using it.
    QVERIFY(w.startFailed());
    QCOMPARE(w.buch()->zustand(), BuchZustand::Geschlossen);
    QCOMPARE(Prompts::shown().size(), 1);
    QCOMPARE(Prompts::shown()[0].kind, QStringLiteral("error"));
    QCOMPARE(Prompts::shown()[0].caption, QStringLiteral("Wertwacht"));
    QVERIFY(Prompts::shown()[0].text.startsWith("Konfigurationsdatei \"ww.ini\" nicht vorhanden!\r\n"));
    QVERIFY(!w.isVisible());
    // The message says that the file is missing, yet it is there afterwards: the failed start
    // leaves a ww.ini behind.
    QVERIFY(QFile::exists(dir.filePath("ww.ini")));
}

void TestMainWindow::shell() {
    DataFolder data;
    TForm_main w;
    QVERIFY(!w.startFailed());
    QVERIFY(Prompts::shown().isEmpty());
    QCOMPARE(w.windowTitle(), QStringLiteral("Wertwacht  v") + test::kBuchVersion);
    // The window is built fully transparent and becomes opaque by the time the start has finished,
    // as the end of this test checks.
    QCOMPARE(w.windowOpacity(), 0.0);

    auto* tabs = w.findChild<QTabWidget*>("PageControlMain");
    QVERIFY(tabs);
    QStringList captions, names;
    for (int i = 0; i < tabs->count(); ++i) {
        captions << tabs->tabText(i);
        names << tabs->widget(i)->objectName();
    }
    // Captions are what the user reads, while the object names are what findChild() looks up, so
    // renaming either one breaks something different.
    QCOMPARE(captions, (QStringList{"Depot", "Orderbuch", "Watchlist", "Gewinn/Verlust", "Analyse",
                                    "Sparpläne", "Verrechnungskonten", "Einstellungen"}));
    QCOMPARE(names, (QStringList{"TabSheetDepot", "TabSheetOB", "TabSheetWL", "TabSheetGV", "TabSheetAnalyse",
                                 "TabSheetSpar", "TabSheetVK", "TabSheetEinstellungen"}));
    QCOMPARE(tabs->currentIndex(), 0);

    QStringList menus;
    for (QAction* a : w.menuBar()->actions())
        menus << a->text();
    QCOMPARE(menus,
             (QStringList{"Programm", "Datenbank", "Bearbeiten", "Ansicht", "Im- und Export", "Info"}));
    // The menu's first history entry is the active book; the second has its number but no path
    // yet.
    const QString active = data.dir.filePath("aktiv.db");
    QCOMPARE(
        actionTexts(w.findChild<QMenu*>("MenuDatenbank")),
        (QStringList{"1:  " + active, "2:  ", "—", "DB auswählen", "Neue DB erstellen", "Aktuelle DB sichern",
                     "—", "Passwort für DB erstellen / ändern", "—", "DB komprimieren (Wartung)"}));
    QCOMPARE(actionTexts(w.findChild<QMenu*>("MenuImport")),
             (QStringList{"Depot", "—", "Orders", "—", "Konten", "—", "Wertpapiere"}));
    QCOMPARE(actionTexts(w.findChild<QMenu*>("MenuImExport")),
             (QStringList{"Import  [CSV Datei]", "—", "Export  [CSV Datei]"}));
    QCOMPARE(actionTexts(w.findChild<QMenu*>("MenuInfo")),
             (QStringList{"Auf neue Version prüfen", "—", "Über..."}));
    // shortcuts() is an ordered list whose first entry is the primary one, so swapping the two
    // keys would fail as well.
    auto* beenden = w.findChild<QAction*>("Menu_Beenden");
    QCOMPARE(beenden->shortcuts(),
             (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Q), QKeySequence(Qt::ALT | Qt::Key_F4)}));
    QCOMPARE(actionTexts(w.findChild<QMenu*>("MenuAnsicht")),
             (QStringList{"Depot", "Orderbuch", "Watchlist", "Gewinn/Verlust", "Analyse", "Sparpläne",
                          "Verrechnungskonten", "Einstellungen", "—", "Kurse abfragen"}));

    // The book shows read-only while its check and copy run behind the window.
    QCOMPARE(w.findChild<QLabel*>("StatusPanelDB")->text(),
             "Aktive DB:  " + active + "  (wird geprüft und gesichert, bis dahin schreibgeschützt)");
    // Only the start of the text is compared, because the rest depends on the SQLite library in
    // use.
    QVERIFY(w.findChild<QLabel*>("StatusPanelSQLite")->text().startsWith("SQLite3 Version:  3."));

    // Everything above describes the window during the start. From here on the check and copy are
    // done and the note about write protection is gone from the status bar.
    QVERIFY(test::gestartet(w));
    QCOMPARE(w.findChild<QLabel*>("StatusPanelDB")->text(), "Aktive DB:  " + active);
    QCOMPARE(w.windowOpacity(), 1.0);
    QVERIFY(w.session().passwordPassed);
}

void TestMainWindow::everyTabIsASeite() {
    // The window enters the page in front through one function, so a tab that
    // is no Seite would never be entered.
    DataFolder data;
    TForm_main w;
    QVERIFY(test::gestartet(w));
    auto* tabs = w.findChild<QTabWidget*>("PageControlMain");
    QCOMPARE(tabs->count(), 8);
    for (int i = 0; i < tabs->count(); ++i)
        QVERIFY2(dynamic_cast<Seite*>(tabs->widget(i)), qPrintable(tabs->widget(i)->objectName()));
}

// An invalid QVariant stands for a cancelled dialog. Blanks are trimmed before the suffix is
// added, so "  depot2  " gives depot2.db, while "   " leaves no name and ends like a cancel. The
// suffix is added without looking for one already typed.
void TestMainWindow::newDatabase_data() {
    QTest::addColumn<QVariant>("answer");
    QTest::addColumn<QString>("file"); // empty: nothing is created
    QTest::newRow("blanks trimmed") << QVariant("  depot2  ") << "depot2.db";
    QTest::newRow("suffix appended again") << QVariant("depot2.db") << "depot2.db.db";
    QTest::newRow("cancel") << QVariant() << "";
    QTest::newRow("only blanks") << QVariant("   ") << "";
}

void TestMainWindow::newDatabase() {
    QFETCH(QVariant, answer);
    QFETCH(QString, file);
    DataFolder data;
    // Read before the window exists, because starting it already changes ww.ini.
    const QByteArray iniBefore = [&] {
        QFile f(data.dir.filePath("ww.ini"));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    TForm_main w;
    QVERIFY(!w.startFailed());
    QVERIFY(test::gestartet(w));
    Prompts::startScript({answer});
    w.datenbankMenu()->Menu_DBerstellenClick();
    const QList<Prompts::Shown> shown = Prompts::shown();
    QCOMPARE(shown[0].kind, QStringLiteral("text"));
    QCOMPARE(shown[0].caption, QStringLiteral("Neue DB erstellen"));
    QCOMPARE(shown[0].text, QStringLiteral("Bitte geben Sie den Namen der neuen DB ein:\r\n"
                                           "(Die Dateiendung *.db wird automatisch angehangen.)"));
    const QStringList dbs = QDir(data.dir.path()).entryList({"*.db"}, QDir::Files);
    if (file.isEmpty()) {
        // Only the question for the name was shown: neither a cancel nor an empty name brings up a
        // message.
        QCOMPARE(shown.size(), 1);
        QCOMPARE(dbs, QStringList{"aktiv.db"});
        return;
    }
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[1].kind, QStringLiteral("info"));
    QCOMPARE(shown[1].text, "Die DB mit dem Namen \"" + file + "\" wurde erfolgreich erstellt!");
    Database created(data.dir.filePath(file));
    // The new book comes with its monthly rows already filled in: 156 is thirteen years of twelve
    // months.
    QCOMPARE(created.value("SELECT count(*) FROM performance;").toInt(), 156);
    // The program stays on the active database; history and ww.ini unchanged.
    QCOMPARE(w.session().db().path(), data.dir.filePath("aktiv.db"));
    QCOMPARE(w.findChild<QLabel*>("StatusPanelDB")->text(), "Aktive DB:  " + data.dir.filePath("aktiv.db"));
    QFile ini(data.dir.filePath("ww.ini"));
    QVERIFY(ini.open(QIODevice::ReadOnly));
    // The one expected change comes from the start, which enters the active book as the first
    // history path. The new database is not entered. The copy is needed because replace() works in
    // place and iniBefore is const.
    QCOMPARE(ini.readAll(), QByteArray(iniBefore).replace(
                                "DB_Verlauf1=", ("DB_Verlauf1=" + data.dir.filePath("aktiv.db")).toUtf8()));
}

void TestMainWindow::newDatabaseOverwrite() {
    DataFolder data;
    TForm_main w;
    QVERIFY(test::gestartet(w));
    QFile old(data.dir.filePath("alt.db"));
    QVERIFY(old.open(QIODevice::WriteOnly));
    // Plain text, not a database, so a refused overwrite can be checked byte for byte and an
    // accepted one is easy to tell apart.
    old.write("alte Daten");
    old.close();

    // The first answer is the name, the second a no to the question about overwriting.
    Prompts::startScript({"alt", false});
    w.datenbankMenu()->Menu_DBerstellenClick();
    QCOMPARE(Prompts::shown().size(), 2);
    QCOMPARE(Prompts::shown()[1].kind, QStringLiteral("ask"));
    QCOMPARE(Prompts::shown()[1].text,
             QStringLiteral("Datenbank \"alt.db\" bereits vorhanden. Möchten Sie diese überschreiben?"));
    // Closed again after reading, so that no open handle is left on the file when the second
    // attempt replaces it.
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("alte Daten"));
    old.close();

    Prompts::startScript({"alt", true});
    w.datenbankMenu()->Menu_DBerstellenClick();
    QCOMPARE(Prompts::shown().last().kind, QStringLiteral("info"));
    Database created(data.dir.filePath("alt.db"));
    // The text file had no version table, so reading one proves that a complete book took its
    // place.
    QCOMPARE(created.value("SELECT tabellenversion FROM version;").toString(), test::kBuchVersion);
}

void TestMainWindow::activeDatabaseIsNeverOverwritten() {
    DataFolder data;
    TForm_main w;
    QVERIFY(test::gestartet(w));
    // A marker row: a freshly made book would not contain it.
    w.session().db().exec("INSERT INTO broker (name, standard) VALUES ('Bank', 1);");
    // The name is a full path without suffix, which becomes the path of the active book once .db
    // is added. The yes stands ready for a question about overwriting, so the book cannot owe its
    // survival to a missing consent.
    Prompts::startScript({data.dir.filePath("aktiv"), true});
    w.datenbankMenu()->Menu_DBerstellenClick();
    QCOMPARE(Prompts::shown().last().kind, QStringLiteral("error"));
    QCOMPARE(Prompts::shown().last().text, "Die DB \"" + data.dir.filePath("aktiv.db") +
                                               "\" konnte nicht gelöscht und neu erstellt werden!\r\n"
                                               "Bitte überprüfen Sie, ob ein Schreibschutz besteht.");
    QCOMPARE(w.session().db().value("SELECT name FROM broker;").toString(), QStringLiteral("Bank"));
}

void TestMainWindow::failedOverwriteKeepsOldBook() {
    DataFolder data;
    TForm_main w;
    QVERIFY(test::gestartet(w));
    const QString path = data.dir.filePath("alt.db");
    // A real book with a row of its own, so the end of the test can tell the old file from a
    // half-made new one.
    createDatabaseFile(path);
    Database(path).exec("INSERT INTO broker (name) VALUES ('Alt');");
    // The active book's valuation of the day (and its row of the book's value
    // over time) is stored before the disk fills.
    QVERIFY(test::gestartet(w));
    // The disk fills up while the new book is made.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    // Only the soft limit is lowered. The hard limit stays as it was, because a process without
    // privileges could not raise it again.
    rlimit full = old;
    full.rlim_cur = 8192;
    setrlimit(RLIMIT_FSIZE, &full);
    Prompts::startScript({"alt", true});
    w.datenbankMenu()->Menu_DBerstellenClick();
    // Put back before the first check, since a failing QCOMPARE returns at once and the limit
    // applies to the whole process.
    setrlimit(RLIMIT_FSIZE, &old);
    QCOMPARE(Prompts::shown().last().kind, QStringLiteral("error"));
    QCOMPARE(Prompts::shown().last().text,
             QStringLiteral("Die DB \"alt.db\" konnte nicht gelöscht und neu "
                            "erstellt werden!\r\n"
                            "Bitte überprüfen Sie, ob ein Schreibschutz besteht."));
    QCOMPARE(Database(path).value("SELECT name FROM broker;").toString(), QStringLiteral("Alt"));
    // The pattern also matches names that continue after .db, so a journal or temporary file left
    // beside the book would show up.
    QCOMPARE(QDir(data.dir.path()).entryList({"alt.db*"}, QDir::Files), QStringList{"alt.db"});
}

void TestMainWindow::missingBackupIsShown() {
    DataFolder data;
    // A plain file holding the name of the backup folder keeps that folder from being created.
    QFile blocker(data.dir.filePath("BackupDB"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    TForm_main w;
    QVERIFY(!w.startFailed());
    // The start still finishes: a backup that could not be made costs one warning, not the use of
    // the book.
    QVERIFY(test::gestartet(w));
    QCOMPARE(Prompts::shown().size(), 1);
    QCOMPARE(Prompts::shown()[0].kind, QStringLiteral("warning"));
    QVERIFY2(Prompts::shown()[0].text.startsWith("Die Sicherungskopie der Datenbank im Ordner"),
             qPrintable(Prompts::shown()[0].text));
}

void TestMainWindow::readOnlyBookStarts() {
    DataFolder data;
    {
        // Filled and closed inside this scope, because nothing can be written once the protection
        // is on.
        Database db(data.dbPath());
        test::einePosition(db);
    }
    // Root ignores permission bits; the immutable flag holds for it as well.
    const bool root = geteuid() == 0;
    // Returns whether the protection could be changed. chattr may be absent or the file system may
    // not support the flag, and the test is then skipped.
    const auto schutz = [&](bool an) {
        if (root)
            return QProcess::execute("chattr", {an ? "+i" : "-i", data.dbPath()}) == 0;
        return QFile::setPermissions(data.dbPath(), an ? QFileDevice::ReadOwner
                                                       : QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    };
    if (!schutz(true))
        QSKIP("the book cannot be made read-only here");
    // Lifts the protection on any way out, including the early return of a failed check. The data
    // folder is declared earlier and therefore destroyed later, so its book is writable again when
    // the folder is removed.
    struct Aufheben {
        std::function<void()> f;
        ~Aufheben() { f(); }
    } aufheben{[&] { schutz(false); }};
    {
        // The scope destroys the window before the protection is lifted, so the book stays
        // read-only for the window's whole life.
        TForm_main w;
        QVERIFY(!w.startFailed());
        QVERIFY(test::gestartet(w));
        QCOMPARE(w.session().standardBroker, QStringLiteral("Bank"));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTRY_VERIFY(w.session().passwordPassed); // showing the window enters the depot page
        QCOMPARE(w.buch()->zustand(), BuchZustand::NurLesen);
        // The depot page shows what the book holds and stores nothing, so no
        // message interrupts the reading.
        QVERIFY(Prompts::shown().isEmpty());
        QCOMPARE(w.findChild<QLabel*>("LabelDepotInvest")->text(), QStringLiteral("150,00 €"));
        QCOMPARE(w.depot()->grid()->gridModel()->rowCount(), 1);
        // A change is refused with the German sentence for a read-only book,
        // and the tick shows what the book still holds.
        GridModel* m = w.depot()->grid()->gridModel();
        // Unticks the box as a click in the grid would. The value is read back through the model
        // afterwards, so a tick changed only on screen would be noticed.
        m->setData(m->index(0, DS_Abfrage), Qt::Unchecked, Qt::CheckStateRole);
        QCOMPARE(m->index(0, DS_Abfrage).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(Prompts::shown().size(), 1);
        QVERIFY2(Prompts::shown()[0].text.startsWith("Die Datenbank ist schreibgeschützt"),
                 qPrintable(Prompts::shown()[0].text));
    }
}

// installGerman() needs the application object and has to run before the first window is built, a
// step for which QTEST_MAIN leaves no room. The result of qExec() becomes the exit code, so a
// failed check makes the program return nonzero.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    installGerman(app);
    TestMainWindow t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_mainwindow.moc"
