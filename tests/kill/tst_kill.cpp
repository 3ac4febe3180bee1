// Kills the driver with SIGKILL at random moments of an operation: afterwards
// the book must pass integrity_check and hold either the state before or the
// state after the operation, never a mixture (the migration, which commits
// step by step, may also stand at a complete step and must then finish). WW_KILLS sets the kills per
// operation (a few in the test run, more in scripts/kill-test).
// Undo and redo start from a book on which the driver has already run the
// recorded import (and for redo its undo) to the end.
// The backup rotation is killed after each of its renames and at random
// moments; the next start must leave five generations and keep every
// finished copy. The opening of a book with the wide indexes of an earlier
// version is killed at random moments; the next opening must finish its
// compaction.
#include "buch/BuchOeffnen.h"
#include "csv/CsvArt.h"
#include "csv/CsvExport.h"
#include "db/Database.h"
#include "db/Migration.h"
#include "db/Schema.h"
#include "demo/DemoBuch.h"
#include "TestDb.h"

#include <csignal>
#include <QDir>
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

// The step after which the driver kills itself: the K-th rename
// ("UMBENENNUNG") or commit ("COMMIT") it makes; none for K = 0.
struct Schritt {
    QString art;
    int k = 0;
};

// Starts the driver on path and waits until it says the operation begins.
bool starten(QProcess& p, const QString& op, const QString& path, const Schritt& killNach = {}) {
    if (killNach.k > 0) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("WW_KILL_NACH_") + killNach.art, QString::number(killNach.k));
        p.setProcessEnvironment(env);
    }
    p.start(QStringLiteral(WW_KILL_DRIVER), {op, path});
    if (!p.waitForStarted(10000))
        return false;
    while (!p.canReadLine())
        if (!p.waitForReadyRead(10000))
            return false;
    return p.readLine().trimmed() == "bereit";
}

// The book each operation starts from.
enum class Vorlage { Demo, Leer, Alt, AlteIndizes };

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
    if (art == Vorlage::Demo || art == Vorlage::AlteIndizes) {
        Database db(path);
        demoBuchAnlegen(db, {5, 1, 5});
    }
    if (art == Vorlage::AlteIndizes) {
        // Enough bookings that the drop of the wide indexes and the compaction
        // take a while; of a kind no index of this version holds apart.
        Database db(path);
        Transaction tx(db);
        db.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60000) "
                "INSERT INTO konto (datum, buchungsart, kontoname, betrag, wertpapier, notiz) "
                "SELECT date('2015-01-01', '+' || (i % 3000) || ' days'), 'Zinsen', 'Comdirect', i, "
                "'Anlage ' || i, 'Sparrate ' || i FROM n;");
        test::alteListenIndizes(db);
        tx.commit();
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

// Runs the driver's operation op on path to its end; dauerUs, when given,
// takes its duration from the start of the operation, and commits the number
// of write transactions it committed.
void durchlaufen(const QString& op, const QString& path, qint64* dauerUs = nullptr, int* commits = nullptr) {
    QProcess p;
    QVERIFY(starten(p, op, path));
    QElapsedTimer uhr;
    uhr.start();
    QVERIFY(p.waitForFinished(120000));
    if (dauerUs)
        *dauerUs = std::max<qint64>(uhr.nsecsElapsed() / 1000, 1000);
    if (commits) {
        const QList<QByteArray> schritte = p.readAllStandardOutput().trimmed().split(' ');
        QVERIFY(schritte.size() == 3 && schritte[0] == "schritte");
        *commits = schritte[2].toInt();
    }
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
    void rotationKeepsEveryFinishedCopy_data();
    void rotationKeepsEveryFinishedCopy();
    void compactionFinishedAfterKill();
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

void TestKill::rotationKeepsEveryFinishedCopy_data() {
    QTest::addColumn<int>("umbenennung"); // the kill follows this rename; 0: a random moment
    for (int k = 1; k <= 6; ++k)
        QTest::newRow(qPrintable(QStringLiteral("nach Umbenennung %1").arg(k))) << k;
    for (int i = 1; i <= killsJeOperation(); ++i)
        QTest::newRow(qPrintable(QStringLiteral("zufällig %1").arg(i))) << 0;
}

// A rotation of a book with five generations is killed; the next start
// rotates again. Then there are five generations, the newest the next
// start's copy, followed by the killed rotation's copy whenever that was
// finished, and nothing else lies in the folder.
void TestKill::rotationKeepsEveryFinishedCopy() {
    QFETCH(int, umbenennung);
    QTemporaryDir dir;
    const QString buch = dir.filePath("buch.db");
    const QString backupDir = dir.filePath("BackupDB");
    vorlageAnlegen(buch, Vorlage::Demo);
    qint64 dauerUs = 0;
    for (int n = 1; n <= 5; ++n) {
        {
            Database db(buch);
            test::standSetzen(db, n);
        }
        durchlaufen("rotation", buch, &dauerUs);
    }
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(test::generationen(backupDir, "buch.db"), (QStringList{"5", "4", "3", "2", "1"}));
    {
        Database db(buch);
        test::standSetzen(db, 6);
    }
    QProcess p;
    QVERIFY(starten(p, "rotation", buch, {QStringLiteral("UMBENENNUNG"), umbenennung}));
    if (umbenennung == 0) {
        QThread::usleep(QRandomGenerator::global()->bounded(quint32(dauerUs)));
        ::kill(pid_t(p.processId()), SIGKILL);
    }
    QVERIFY(p.waitForFinished(10000));
    // Renames 1 to 5 come before the rotation's end: the kill falls between two of them.
    if (umbenennung >= 1 && umbenennung <= 5)
        QCOMPARE(p.exitStatus(), QProcess::CrashExit);
    const bool kopieFertig = umbenennung > 0 || test::generationen(backupDir, "buch.db").first() == "6" ||
                             QFile::exists(QDir(backupDir).filePath("buch.db.bak0"));

    {
        Database db(buch);
        test::standSetzen(db, 7);
    }
    durchlaufen("rotation", buch);
    const QStringList erwartet =
        kopieFertig ? QStringList{"7", "6", "5", "4", "3"} : QStringList{"7", "5", "4", "3", "2"};
    QCOMPARE(test::generationen(backupDir, "buch.db"), erwartet);
    QCOMPARE(QDir(backupDir).entryList(QDir::Files, QDir::Name),
             (QStringList{"buch.db.bak1", "buch.db.bak2", "buch.db.bak3", "buch.db.bak4", "buch.db.bak5"}));
    qInfo("Rotation, Kill %s: %s",
          umbenennung > 0 ? qPrintable(QStringLiteral("nach Umbenennung %1").arg(umbenennung)) : "zufällig",
          kopieFertig ? "Kopie war fertig, als zweite Generation behalten" : "Kopie war nicht fertig");
}

// The opening of a book with the wide indexes of an earlier version drops
// them, compacts the file and builds the new ones. Killed right after each of
// its commits and at random moments, the next opening finishes all of it: the
// same rows as an uninterrupted opening, and a file as small as that one leaves.
void TestKill::compactionFinishedAfterKill() {
    QTemporaryDir dir;
    const QString vorlage = dir.filePath("vorlage.db");
    vorlageAnlegen(vorlage, Vorlage::AlteIndizes);
    const QString buch = dir.filePath("buch.db");
    kopieren(vorlage, buch);
    qint64 dauerUs = 0;
    int commits = 0;
    durchlaufen("oeffnen", buch, &dauerUs, &commits);
    if (QTest::currentTestFailed())
        return;
    QByteArray nachher;
    qint64 seitenNachher = 0;
    {
        Database db(buch);
        nachher = test::buchInhalt(db);
        seitenNachher = db.value("PRAGMA page_count;").toLongLong();
    }
    const qint64 seitenVorher = Database(vorlage).value("PRAGMA page_count;").toLongLong();
    QVERIFY2(seitenNachher < seitenVorher * 3 / 4,
             qPrintable(QStringLiteral("%1 → %2 Seiten").arg(seitenVorher).arg(seitenNachher)));

    const QString alte =
        "SELECT count(*) FROM sqlite_schema WHERE name IN ('konto_liste', 'orderbuch_liste');";
    int davor = 0, offen = 0, danach = 0;
    const int laeufe = commits + killsJeOperation();
    for (int i = 0; i < laeufe; ++i) {
        const Schritt killNach{QStringLiteral("COMMIT"), i < commits ? i + 1 : 0};
        kopieren(vorlage, buch);
        QFile::remove(buch + "-journal");
        QProcess p;
        QVERIFY(starten(p, "oeffnen", buch, killNach));
        if (killNach.k == 0) {
            QThread::usleep(QRandomGenerator::global()->bounded(quint32(dauerUs)));
            ::kill(pid_t(p.processId()), SIGKILL);
        }
        QVERIFY(p.waitForFinished(10000));
        if (killNach.k > 0)
            QCOMPARE(p.exitStatus(), QProcess::CrashExit);
        const QString lauf = killNach.k > 0 ? QStringLiteral("nach Commit %1").arg(killNach.k)
                                            : QStringLiteral("zufällig %1").arg(i - commits + 1);
        Database db(buch);
        QCOMPARE(db.value("PRAGMA integrity_check;").toString(), QStringLiteral("ok"));
        // Where the kill left it: indexes still there, dropped with the compaction owed, or all done.
        if (db.value(alte).toInt() > 0)
            ++davor;
        else if (db.value("PRAGMA freelist_count;").toInt() > 1)
            ++offen;
        else
            ++danach;
        QCOMPARE(schreibbarMachen(db).schreiben, 0);
        QCOMPARE(db.value(alte).toInt(), 0);
        QVERIFY2(test::buchInhalt(db) == nachher, qPrintable(QStringLiteral("Inhalt weicht ab, ") + lauf));
        const qint64 seiten = db.value("PRAGMA page_count;").toLongLong();
        QVERIFY2(db.value("PRAGMA freelist_count;").toInt() <= 1 && seiten <= seitenNachher + 2,
                 qPrintable(QStringLiteral("%1: %2 Seiten statt %3, davon %4 frei")
                                .arg(lauf)
                                .arg(seiten)
                                .arg(seitenNachher)
                                .arg(db.value("PRAGMA freelist_count;").toInt())));
    }
    qInfo("oeffnen: %d Kills (nach jedem der %d Commits und %d zufällig), %d Mal vor dem Entfernen der "
          "Indizes, "
          "%d Mal mit ausstehender Komprimierung, %d Mal danach; jedes Mal beim nächsten Öffnen fertig "
          "komprimiert (Dauer %lld µs, %lld → %lld Seiten)",
          laeufe, commits, laeufe - commits, davor, offen, danach, dauerUs, seitenVorher, seitenNachher);
}

QTEST_GUILESS_MAIN(TestKill)
#include "tst_kill.moc"
