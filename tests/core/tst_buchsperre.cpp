#include "app/BuchSperre.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Schema.h"

#include <QFile>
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
};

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

QTEST_GUILESS_MAIN(TestBuchSperre)
#include "tst_buchsperre.moc"
