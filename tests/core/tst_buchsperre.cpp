#include "buch/BuchSperre.h"
#include "buch/DbWechsel.h"
#include "buch/Session.h"
#include "buch/Startup.h"
#include "common/IniFile.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Schema.h"
#include "TestDb.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

using namespace ww;

class TestBuchSperre : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void secondHolderFindsBookTaken();
    void lockFollowsTheFile_data();
    void lockFollowsTheFile();
    void leftoverLockFilesDoNotBlock_data();
    void leftoverLockFilesDoNotBlock();
    void lockEndsWithItsProcess();
    void readOnlyOpeningWritesNothing();
    void secondStartOpensReadOnlyOrEnds();
    void switchToHeldBookRefused();
};

namespace {

// A data folder whose ww.ini names a.db as the active book; b.db lies beside it.
void ordnerAnlegen(const QTemporaryDir& dir) {
    createDatabaseFile(dir.filePath("a.db"));
    createDatabaseFile(dir.filePath("b.db"));
    IniFile ini(dir.filePath("ww.ini"));
    QVERIFY(ini.createInitial());
    QVERIFY(ini.setValue("Datenbank", "DB_aktiv", "a.db"));
}

} // namespace

void TestBuchSperre::secondHolderFindsBookTaken() {
    QTemporaryDir dir;
    ordnerAnlegen(dir);
    const QString a = dir.filePath("a.db");
    const QString b = dir.filePath("b.db");
    BuchSperre erste, zweite;
    QCOMPARE(erste.sperren(a), BuchSperre::Ergebnis::Gesperrt);
    QCOMPARE(zweite.sperren(a), BuchSperre::Ergebnis::Belegt);
    QVERIFY(zweite.buch().isEmpty());
    // Another book is free; switching the first holder to it frees the first book.
    QCOMPARE(zweite.sperren(b), BuchSperre::Ergebnis::Gesperrt);
    QCOMPARE(erste.sperren(b), BuchSperre::Ergebnis::Belegt);
    zweite.freigeben();
    QCOMPARE(erste.sperren(b), BuchSperre::Ergebnis::Gesperrt);
    QCOMPARE(zweite.sperren(a), BuchSperre::Ergebnis::Gesperrt);
    // A lock moves with its holder.
    BuchSperre dritte = std::move(zweite);
    QCOMPARE(erste.sperren(a), BuchSperre::Ergebnis::Belegt);
    dritte = BuchSperre();
    QCOMPARE(erste.sperren(a), BuchSperre::Ergebnis::Gesperrt);
}

void TestBuchSperre::lockFollowsTheFile_data() {
    QTest::addColumn<QString>("art");
    QTest::newRow("symbolic link") << "symlink";
    QTest::newRow("hard link") << "hardlink";
    QTest::newRow("../ path") << "dotdot";
    QTest::newRow("folder given twice") << "slashes";
}

// Whatever name reaches the book, a second program finds it held: at start it
// is asked (read-only or end), and a switch to it is refused.
void TestBuchSperre::lockFollowsTheFile() {
    QFETCH(QString, art);
    QTemporaryDir dir;
    ordnerAnlegen(dir);
    const QString a = dir.filePath("a.db");
    const QString name = test::andererName(a, art);
    Session erste(dir.path());
    QCOMPARE(startSession(erste), QString());
    QVERIFY(!erste.db().readOnly());

    IniFile(dir.filePath("ww.ini")).setValue("Datenbank", "DB_aktiv", name);
    Session zweite(dir.path());
    int gefragt = 0;
    zweite.beiBelegtemBuch = [&gefragt] { return ++gefragt, true; };
    QCOMPARE(startSession(zweite), QString());
    QCOMPARE(gefragt, 1);
    QVERIFY(zweite.db().readOnly());

    // The open book by another name is the open book.
    QCOMPARE(zielPruefen(erste, name), Zielpruefung::BereitsOffen);
    Session dritte(dir.path());
    IniFile(dir.filePath("ww.ini")).setValue("Datenbank", "DB_aktiv", "b.db");
    QCOMPARE(startSession(dritte), QString());
    const QString meldung = datenbankWechseln(dritte, name);
    QVERIFY2(meldung.startsWith(meldungBuchBelegt()), qPrintable(meldung));
    QCOMPARE(dritte.activePath, QStringLiteral("b.db"));
}

void TestBuchSperre::leftoverLockFilesDoNotBlock_data() {
    QTest::addColumn<QString>("art");
    QTest::newRow("empty") << "leer";
    QTest::newRow("garbage") << "muell";
    QTest::newRow("pid -1") << "minuseins";
    QTest::newRow("own running pid") << "eigene";
    QTest::newRow("directory") << "ordner";
    QTest::newRow("unreadable") << "unlesbar";
}

// What an earlier release or a crash left beside the book is no lock: the
// lock is the system's and ends with its process.
void TestBuchSperre::leftoverLockFilesDoNotBlock() {
    QFETCH(QString, art);
    QTemporaryDir dir;
    ordnerAnlegen(dir);
    const QString rest = dir.filePath("a.db.lock");
    if (art == "ordner") {
        QVERIFY(QDir(dir.path()).mkdir("a.db.lock"));
    } else {
        QFile f(rest);
        QVERIFY(f.open(QIODevice::WriteOnly));
        if (art == "muell")
            f.write("\xff\xfe kein Inhalt \x01\n");
        else if (art == "minuseins")
            f.write("-1\nwertwacht\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        else if (art == "eigene")
            f.write(QByteArray::number(QCoreApplication::applicationPid()) + "\nwertwacht\n" +
                    QSysInfo::machineHostName().toUtf8() + "\n");
        f.close();
        if (art == "unlesbar")
            QVERIFY(f.setPermissions({}));
    }
    Session s(dir.path());
    // No question may come: the book is free.
    QCOMPARE(startSession(s), QString());
    QVERIFY(!s.startAbgebrochen);
    QVERIFY(!s.db().readOnly());
    QCOMPARE(s.sperre().buch(), QFileInfo(dir.filePath("a.db")).absoluteFilePath());
}

// A holder that is killed lets go of the book at once.
void TestBuchSperre::lockEndsWithItsProcess() {
    QTemporaryDir dir;
    ordnerAnlegen(dir);
    const QString a = dir.filePath("a.db");
    // flock(1) takes the same system lock as the program does.
    QProcess halter;
    halter.start("flock", {"--nonblock", "--close", a, "sh", "-c", "echo bereit; exec sleep 20"});
    QVERIFY(halter.waitForReadyRead(5000));
    BuchSperre s;
    QCOMPARE(s.sperren(a), BuchSperre::Ergebnis::Belegt);
    halter.kill();
    QVERIFY(halter.waitForFinished());
    QCOMPARE(s.sperren(a), BuchSperre::Ergebnis::Gesperrt);
}

void TestBuchSperre::readOnlyOpeningWritesNothing() {
    QTemporaryDir dir;
    const QString a = dir.filePath("a.db");
    createDatabaseFile(a);
    Database db(a, Database::OpenMode::ReadOnly);
    QVERIFY(db.readOnly());
    QCOMPARE(db.value("SELECT count(*) FROM buchungsart;").toInt(), 7);
    QVERIFY_THROWS_EXCEPTION(DbError, db.exec("INSERT INTO broker (name) VALUES ('X');"));
}

void TestBuchSperre::secondStartOpensReadOnlyOrEnds() {
    QTemporaryDir dir;
    ordnerAnlegen(dir);
    Session erste(dir.path());
    QCOMPARE(startSession(erste), QString());
    QVERIFY(!erste.db().readOnly());

    // "Nein": the second start ends without touching the book.
    Session zweite(dir.path());
    int gefragt = 0;
    zweite.beiBelegtemBuch = [&gefragt] { return ++gefragt, false; };
    QCOMPARE(startSession(zweite), QString());
    QVERIFY(zweite.startAbgebrochen);
    QVERIFY(!zweite.connected());
    QCOMPARE(gefragt, 1);

    // "Ja": reading works, writing is refused, the first keeps writing.
    zweite.beiBelegtemBuch = [] { return true; };
    QCOMPARE(startSession(zweite), QString());
    QVERIFY(!zweite.startAbgebrochen);
    QVERIFY(zweite.db().readOnly());
    QCOMPARE(zweite.db().value("SELECT count(*) FROM buchungsart;").toInt(), 7);
    QVERIFY_THROWS_EXCEPTION(DbError, zweite.db().exec("INSERT INTO broker (name) VALUES ('Zweite');"));
    erste.db().exec("INSERT INTO broker (name) VALUES ('Erste');");
    QCOMPARE(zweite.db().value("SELECT name FROM broker;").toString(), QStringLiteral("Erste"));

    // Once the first has ended, a start writes again without asking.
    zweite.disconnect();
    erste.disconnect();
    Session dritte(dir.path());
    QCOMPARE(startSession(dritte), QString());
    QVERIFY(!dritte.db().readOnly());
}

void TestBuchSperre::switchToHeldBookRefused() {
    QTemporaryDir dir;
    ordnerAnlegen(dir);
    BuchSperre andere;
    QCOMPARE(andere.sperren(dir.filePath("b.db")), BuchSperre::Ergebnis::Gesperrt);
    Session s(dir.path());
    QCOMPARE(startSession(s), QString());
    const QString meldung = datenbankWechseln(s, "b.db");
    QVERIFY2(meldung.startsWith(meldungBuchBelegt()), qPrintable(meldung));
    QCOMPARE(s.activePath, QStringLiteral("a.db"));
    QVERIFY(s.connected());

    // Free again: the switch takes the new book's lock and lets go of the old one.
    andere.freigeben();
    QCOMPARE(datenbankWechseln(s, "b.db"), QString());
    QCOMPARE(s.sperre().buch(), QFileInfo(dir.filePath("b.db")).absoluteFilePath());
    QCOMPARE(andere.sperren(dir.filePath("a.db")), BuchSperre::Ergebnis::Gesperrt);
}

QTEST_GUILESS_MAIN(TestBuchSperre)
#include "tst_buchsperre.moc"
