// Kills the driver with SIGKILL at random moments of an operation: afterwards
// the book must pass integrity_check and hold either the state before or the
// state after the operation, never a mixture (the migration, which commits
// step by step, may also stand at a complete step and must then finish). WW_KILLS sets the kills per
// operation (a few in the test run, more in scripts/kill-test).
// Undo and redo start from a book on which the driver has already run the
// recorded import (and for redo its undo) to the end.
#include "csv/CsvArt.h"
#include "csv/CsvExport.h"
#include "db/Database.h"
#include "db/Migration.h"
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

// The book each operation starts from.
enum class Vorlage { Demo, Leer, Alt };

void vorlageAnlegen(const QString& path, Vorlage art) {
    if (art == Vorlage::Alt) {
        // A book of release 0.604 with enough rows that the migration takes a while.
        QFile sql(QStringLiteral(WW_FIXTURES "/db/v0_604.sql"));
        QVERIFY(sql.open(QIODevice::ReadOnly));
        Database db(path, Database::OpenMode::CreateIfMissing);
        db.execScript(QString::fromUtf8(sql.readAll()));
        db.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
                "INSERT INTO konto (datum, buchungsart, kontoname, betrag, wertpapier) "
                "SELECT date('2019-01-01', '+' || (i % 2000) || ' days'), 'Einzahlung', 'Comdirect', i, "
                "'Anlage ' || i "
                "FROM n;");
        db.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
                "INSERT INTO orderbuch (datum, art, isin, wertpapier, typ, stueck, kurs, preis, broker) "
                "SELECT '2020-04-01 10:00', 'Kauf', 'DE0007164600', 'SAP SE', 'Aktie', 1, i, i, 'Comdirect' "
                "FROM n;");
        return;
    }
    createDatabaseFile(path);
    if (art == Vorlage::Demo) {
        Database db(path);
        demoBuchAnlegen(db, {5, 1, 5});
    }
}

// "import.csv" beside the book: 100,000 order lines in the export's layout,
// made from the orders of a demo book.
void importDateiAnlegen(const QTemporaryDir& dir) {
    const QString quelle = dir.filePath("quelle.db");
    createDatabaseFile(quelle);
    Database db(quelle);
    demoBuchAnlegen(db, {30, 4, 9});
    const QString export_ = dir.filePath("orders.csv");
    QCOMPARE(csvExportieren(db, CsvArt::Orders, export_).status, ExportErgebnis::Status::Geschrieben);
    QFile f(export_);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QList<QByteArray> zeilen = f.readAll().split('\n');
    const QByteArray kopf = zeilen.takeFirst();
    zeilen.removeAll(QByteArray());
    zeilen.removeAll(QByteArray("\r"));
    QVERIFY(!zeilen.isEmpty());
    QFile ziel(dir.filePath("import.csv"));
    QVERIFY(ziel.open(QIODevice::WriteOnly));
    ziel.write(kopf + '\n');
    for (int i = 0; i < 100000; ++i)
        ziel.write(zeilen[i % zeilen.size()] + '\n');
}

// Runs the driver's operation op on path to its end.
void durchlaufen(const QString& op, const QString& path) {
    QProcess p;
    QVERIFY(starten(p, op, path));
    QVERIFY(p.waitForFinished(120000));
    QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0,
             qPrintable(op + QStringLiteral(": ") + QString::fromUtf8(p.readAllStandardError())));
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
    QTest::addColumn<int>("art");
    QTest::addColumn<QStringList>("vorbereitung"); // driver operations run to their end first
    const QStringList keine;
    const QString importiert = QStringLiteral("import-aufgezeichnet");
    QTest::newRow("Kauf") << "kauf" << int(Vorlage::Demo) << keine;
    QTest::newRow("Verkauf") << "verkauf" << int(Vorlage::Demo) << keine;
    QTest::newRow("Sparplan-Ausführung") << "sparplan" << int(Vorlage::Demo) << keine;
    QTest::newRow("Import von 100.000 Orders") << "import" << int(Vorlage::Demo) << keine;
    QTest::newRow("Rückgängig: Import von 100.000 Orders")
        << "rueckgaengig" << int(Vorlage::Demo) << QStringList{importiert};
    QTest::newRow("Wiederholen: Import von 100.000 Orders")
        << "wiederholen" << int(Vorlage::Demo) << QStringList{importiert, QStringLiteral("rueckgaengig")};
    QTest::newRow("Migration") << "migration" << int(Vorlage::Alt) << keine;
}

void TestKill::bookIsBeforeOrAfter() {
    QFETCH(QString, op);
    QFETCH(int, art);
    QFETCH(QStringList, vorbereitung);
    QTemporaryDir dir;
    const QString vorlage = dir.filePath("vorlage.db");
    vorlageAnlegen(vorlage, Vorlage(art));
    if (op == QLatin1String("import") || !vorbereitung.isEmpty())
        importDateiAnlegen(dir);
    for (const QString& schritt : vorbereitung)
        durchlaufen(schritt, vorlage);
    if (QTest::currentTestFailed())
        return;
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

    int davor = 0, danach = 0, zwischen = 0;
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
        QByteArray inhalt = test::buchInhalt(db);
        if (op == QLatin1String("migration") && inhalt != vorher && inhalt != nachher) {
            // The migration commits step by step: a kill between two steps
            // leaves a complete earlier version, and the next opening goes on
            // from there to exactly the state of an uninterrupted run.
            QVERIFY(versionBekannt(gespeicherteVersion(db).value_or(QString())));
            migrateSchema(db);
            inhalt = test::buchInhalt(db);
            QVERIFY2(inhalt == nachher,
                     qPrintable(QStringLiteral("Fortsetzung weicht ab nach Kill %1").arg(i)));
            ++zwischen;
            continue;
        }
        QVERIFY2(inhalt == vorher || inhalt == nachher,
                 qPrintable(QStringLiteral("Mischzustand nach Kill %1").arg(i)));
        (inhalt == vorher ? davor : danach)++;
    }
    qInfo("%s: %d Kills, %d Mal Stand davor, %d Mal danach, %d Mal Zwischenstufe fortgesetzt (Dauer %lld µs)",
          qPrintable(op), davor + danach + zwischen, davor, danach, zwischen, dauerUs);
}

QTEST_GUILESS_MAIN(TestKill)
#include "tst_kill.moc"
