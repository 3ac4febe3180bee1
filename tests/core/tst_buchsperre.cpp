#include "app/BuchSperre.h"
#include "app/DbWechsel.h"
#include "app/Session.h"
#include "app/Startup.h"
#include "common/IniFile.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Schema.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace ww;

class TestBuchSperre : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void secondHolderFindsBookTaken();
    void lockOfVanishedProcessTakenOver();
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
    const QString a = dir.filePath("a.db");
    const QString b = dir.filePath("b.db");
    BuchSperre erste, zweite;
    QCOMPARE(erste.sperren(a), BuchSperre::Ergebnis::Gesperrt);
    QVERIFY(QFile::exists(BuchSperre::sperrDatei(a)));
    QCOMPARE(zweite.sperren(a), BuchSperre::Ergebnis::Belegt);
    QVERIFY(zweite.buch().isEmpty());
    // Another book is free; switching the first holder to it frees the first book.
    QCOMPARE(zweite.sperren(b), BuchSperre::Ergebnis::Gesperrt);
    QCOMPARE(erste.sperren(b), BuchSperre::Ergebnis::Belegt);
    zweite.freigeben();
    QVERIFY(!QFile::exists(BuchSperre::sperrDatei(b)));
    QCOMPARE(erste.sperren(b), BuchSperre::Ergebnis::Gesperrt);
    QCOMPARE(zweite.sperren(a), BuchSperre::Ergebnis::Gesperrt);
}

void TestBuchSperre::lockOfVanishedProcessTakenOver() {
    QTemporaryDir dir;
    const QString a = dir.filePath("a.db");
    // A process that has ended leaves its lock behind, as after a crash.
    QProcess p;
    p.start("true");
    QVERIFY(p.waitForFinished());
    const qint64 totePid = p.processId() > 0 ? p.processId() : 999999;
    QFile f(BuchSperre::sperrDatei(a));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::number(totePid) + "\nwertwacht\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    f.close();
    BuchSperre s;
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
