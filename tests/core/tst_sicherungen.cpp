// The rotation of five backup generations: two rotations of one book at
// once, and a gap a killed rotation left in the generations.
#include "db/BackupRotation.h"
#include "db/Database.h"
#include "TestDb.h"

#include <latch>
#include <QDir>
#include <QFile>
#include <QTest>
#include <thread>

using namespace ww;

namespace {

QString generation(const QString& backupDir, int n) {
    return QDir(backupDir).filePath(QStringLiteral("test.db.bak%1").arg(n));
}

QStringList generationen(const QString& backupDir) {
    return test::generationen(backupDir, QStringLiteral("test.db"));
}

// The files of the folder a user sees: generations and anything left beside them.
QStringList dateien(const QString& backupDir) {
    return QDir(backupDir).entryList(QDir::Files, QDir::Name);
}

} // namespace

class TestSicherungen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void twoRotationsAtOnceKeepEveryGeneration();
    void gapClosedBeforeShift_data();
    void gapClosedBeforeShift();
};

// The start-up check behind the window rotates while an opening of the same
// book rotates too: each rotation waits for the other, neither loses or
// damages a generation, and no copy is taken from under the other.
void TestSicherungen::twoRotationsAtOnceKeepEveryGeneration() {
    test::TestDb t;
    {
        // Some megabytes, so that each copy takes a while.
        Transaction tx(*t.db);
        for (int i = 0; i < 20000; ++i)
            t.db->exec("INSERT INTO konto (datum, buchungsart, kontoname, betrag, notiz) VALUES "
                       "('2024-01-02', 'Einzahlung', 'Bank', :B, 'eine Notiz, die Platz braucht');",
                       {{":B", i}});
        tx.commit();
    }
    const QString backupDir = t.dir.filePath(QStringLiteral("BackupDB"));
    for (int runde = 1; runde <= 8; ++runde) {
        test::standSetzen(*t.db, runde);
        std::latch start(2);
        bool ok[2] = {false, false};
        const auto rotieren = [&](int i) {
            Database db(t.path, Database::OpenMode::ReadOnly);
            start.arrive_and_wait();
            ok[i] = rotateBackups(db, backupDir);
        };
        std::thread a(rotieren, 0);
        std::thread b(rotieren, 1);
        a.join();
        b.join();
        QVERIFY2(ok[0] && ok[1], qPrintable(QStringLiteral("Runde %1").arg(runde)));
        // Two copies of this round, two of the last, one of the round before.
        QStringList erwartet;
        for (int n = 0; n < 5; ++n)
            erwartet << (runde - n / 2 >= 1 ? QString::number(runde - n / 2) : QStringLiteral("-"));
        QCOMPARE(generationen(backupDir), erwartet);
        QStringList namen;
        for (int n = 1; n <= std::min(2 * runde, 5); ++n)
            namen << QStringLiteral("test.db.bak%1").arg(n);
        QCOMPARE(dateien(backupDir), namen);
    }
}

void TestSicherungen::gapClosedBeforeShift_data() {
    QTest::addColumn<QList<int>>("fehlend");   // generations gone before the rotation
    QTest::addColumn<QStringList>("erwartet"); // generations 1 … 5 after it
    QTest::newRow("third") << QList<int>{3} << QStringList{"6", "5", "4", "2", "1"};
    QTest::newRow("newest") << QList<int>{1} << QStringList{"6", "4", "3", "2", "1"};
    QTest::newRow("second and fourth") << QList<int>{2, 4} << QStringList{"6", "5", "3", "1", "-"};
    QTest::newRow("oldest") << QList<int>{5} << QStringList{"6", "5", "4", "3", "2"};
    QTest::newRow("none") << QList<int>{} << QStringList{"6", "5", "4", "3", "2"};
}

// A rotation killed between its renames leaves a gap in the generations;
// the next rotation closes it before it shifts them, so only the oldest of
// five goes.
void TestSicherungen::gapClosedBeforeShift() {
    QFETCH(QList<int>, fehlend);
    QFETCH(QStringList, erwartet);
    test::TestDb t;
    const QString backupDir = t.dir.filePath(QStringLiteral("BackupDB"));
    for (int n = 1; n <= 5; ++n) {
        test::standSetzen(*t.db, n);
        QVERIFY(rotateBackups(*t.db, backupDir));
    }
    QCOMPARE(generationen(backupDir), (QStringList{"5", "4", "3", "2", "1"}));
    for (int n : fehlend)
        QVERIFY(QFile::remove(generation(backupDir, n)));
    test::standSetzen(*t.db, 6);
    QVERIFY(rotateBackups(*t.db, backupDir));
    QCOMPARE(generationen(backupDir), erwartet);
}

QTEST_GUILESS_MAIN(TestSicherungen)
#include "tst_sicherungen.moc"
