// Kills the driver with SIGKILL at random moments of an operation: afterwards
// the book must pass integrity_check and hold either the state before or the
// state after the operation, never a mixture. WW_KILLS sets the kills per
// operation (a few in the test run, more in scripts/kill-test).
#include "db/Database.h"
#include "db/Schema.h"
#include "demo/DemoBuch.h"
#include "TestDb.h"

#include <csignal>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace ww;

namespace {

int killsJeOperation() {
    const int n = qEnvironmentVariableIntValue("WW_KILLS");
    return n > 0 ? n : 3;
}

// Starts the driver on path and waits until it says the operation begins.
bool starten(QProcess& p, const QString& op, const QString& path) {
    p.start(QStringLiteral(WW_KILL_DRIVER), {op, path});
    if (!p.waitForStarted(10000))
        return false;
    while (!p.canReadLine())
        if (!p.waitForReadyRead(10000))
            return false;
    return p.readLine().trimmed() == "bereit";
}

void kopieren(const QString& von, const QString& nach) {
    QFile::remove(nach);
    QVERIFY(QFile::copy(von, nach));
}

} // namespace

class TestKill : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void bookIsBeforeOrAfter_data();
    void bookIsBeforeOrAfter();
};

void TestKill::bookIsBeforeOrAfter_data() {
    QTest::addColumn<QString>("op");
    QTest::addColumn<int>("demoPositionen"); // -1: an empty book
    QTest::newRow("Kauf") << "kauf" << 5;
    QTest::newRow("Verkauf") << "verkauf" << 5;
    QTest::newRow("großes Buch in einer Transaktion") << "demo" << -1;
}

void TestKill::bookIsBeforeOrAfter() {
    QFETCH(QString, op);
    QFETCH(int, demoPositionen);
    QTemporaryDir dir;
    const QString vorlage = dir.filePath("vorlage.db");
    createDatabaseFile(vorlage);
    if (demoPositionen >= 0) {
        Database db(vorlage);
        demoBuchAnlegen(db, {demoPositionen, 1, 5});
    }
    QByteArray vorher;
    {
        Database db(vorlage);
        vorher = test::buchInhalt(db);
    }

    // One run to the end gives the state after and the operation's duration.
    const QString buch = dir.filePath("buch.db");
    kopieren(vorlage, buch);
    QProcess ganz;
    QVERIFY(starten(ganz, op, buch));
    QElapsedTimer uhr;
    uhr.start();
    QVERIFY(ganz.waitForFinished(60000));
    const qint64 dauerUs = std::max<qint64>(uhr.nsecsElapsed() / 1000, 1000);
    QCOMPARE(ganz.exitCode(), 0);
    QByteArray nachher;
    {
        Database db(buch);
        nachher = test::buchInhalt(db);
    }
    QVERIFY(nachher != vorher);

    int davor = 0, danach = 0;
    for (int i = 0; i < killsJeOperation(); ++i) {
        kopieren(vorlage, buch);
        QFile::remove(buch + "-journal");
        QProcess p;
        QVERIFY(starten(p, op, buch));
        QThread::usleep(QRandomGenerator::global()->bounded(quint32(dauerUs)));
        ::kill(pid_t(p.processId()), SIGKILL);
        QVERIFY(p.waitForFinished(10000));
        // Opening the book rolls back what the killed run left in its journal.
        Database db(buch);
        QCOMPARE(db.value("PRAGMA integrity_check;").toString(), QStringLiteral("ok"));
        const QByteArray inhalt = test::buchInhalt(db);
        QVERIFY2(inhalt == vorher || inhalt == nachher,
                 qPrintable(QStringLiteral("Mischzustand nach Kill %1").arg(i)));
        (inhalt == vorher ? davor : danach)++;
    }
    qInfo("%s: %d Kills, %d Mal Stand davor, %d Mal danach (Dauer %lld µs)", qPrintable(op), davor + danach,
          davor, danach, dauerUs);
}

QTEST_GUILESS_MAIN(TestKill)
#include "tst_kill.moc"
