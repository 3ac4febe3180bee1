#include "app/Session.h"
#include "app/Startup.h"
#include "common/IniFile.h"
#include "db/BackupRotation.h"
#include "db/Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace ww;

namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& content) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

void writeIni(const QString& dir, const QString& active, const QString& v1 = {}, const QString& v2 = {}) {
    writeFile(QDir(dir).filePath("ww.ini"), ("[Datenbank]\r\nDB_aktiv=" + active + "\r\nDB_Verlauf1=" + v1 +
                                             "\r\nDB_Verlauf2=" + v2 + "\r\n\r\n")
                                                .toUtf8());
}

} // namespace

class TestStartup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstStartCreatesIniOnly();
    void missingDatabase_data();
    void missingDatabase();
    void notWritable();
    void unusableDatabase_data();
    void unusableDatabase();
    void sixStartsRotateFiveBackups();
    void historyFollowsActiveDatabase();
    void iniValuesKeptVerbatim();
};

void TestStartup::firstStartCreatesIniOnly() {
    QTemporaryDir dir;
    Session s(dir.path());
    QCOMPARE(startSession(s), QStringLiteral("Konfigurationsdatei \"ww.ini\" nicht vorhanden!\r\n"
                                             "Eine neue Datei wurde erstellt.\r\n\r\n"
                                             "Das Programm wird beendet!\r\n"));
    QCOMPARE(readAll(dir.filePath("ww.ini")),
             QByteArray("[Datenbank]\r\nDB_aktiv=\r\nDB_Verlauf1=\r\nDB_Verlauf2=\r\n\r\n"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"ww.ini"});
    QVERIFY(!s.connected());
}

void TestStartup::missingDatabase_data() {
    QTest::addColumn<QString>("active");
    QTest::newRow("empty") << "";
    QTest::newRow("no such file") << "/nirgends/depot.db";
}

void TestStartup::missingDatabase() {
    QFETCH(QString, active);
    QTemporaryDir dir;
    writeIni(dir.path(), active, "alt.db");
    const QByteArray before = readAll(dir.filePath("ww.ini"));
    Session s(dir.path());
    QCOMPARE(startSession(s),
             "Datenbank: \"" + active +
                 "\" aus \"ww.ini\" nicht vorhanden oder ungültig!\r\n\r\nDas Programm wird beendet!\r\n");
    QCOMPARE(readAll(dir.filePath("ww.ini")), before);
    QVERIFY(!QFileInfo::exists(dir.filePath("BackupDB")));
}

void TestStartup::notWritable() {
    QTemporaryDir dir;
    const QString db = dir.filePath("depot.db");
    createDatabaseFile(db);
    writeIni(dir.path(), db);
    QVERIFY(QDir(dir.path()).mkdir("temp")); // "temp" cannot be created as a file
    Session s(dir.path());
    QCOMPARE(startSession(s), QStringLiteral("Keine Schreibberechtigung im Programmverzeichnis "
                                             "vorhanden!\r\n\r\nDas Programm wird beendet!\r\n"));
    QVERIFY(!QFileInfo::exists(dir.filePath("BackupDB")));
    QVERIFY(!s.connected());
}

void TestStartup::unusableDatabase_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("text file") << QByteArray("Das ist keine Datenbank, nur Text.\n");
    QTest::newRow("damaged header") << QByteArray("SQLite format 3\0", 16) + QByteArray(4000, '\x7f');
    QTest::newRow("empty file") << QByteArray();
}

void TestStartup::unusableDatabase() {
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    const QString db = dir.filePath("kaputt.db");
    writeFile(db, content);
    writeIni(dir.path(), db);
    Session s(dir.path());
    QCOMPARE(startSession(s),
             QStringLiteral("Ein Fehler ist aufgetreten.\r\n"
                            "Es konnte keine Verbindung zur Datenbank hergestellt werden!\r\n\r\n"
                            "Das Programm wird beendet!\r\n"));
    QVERIFY(!s.connected());
    // The backup is made before the connection test.
    QCOMPARE(readAll(dir.filePath("BackupDB/kaputt.db.bak1")), content);
}

void TestStartup::sixStartsRotateFiveBackups() {
    QTemporaryDir dir;
    const QString db = dir.filePath("depot.db");
    createDatabaseFile(db);
    writeIni(dir.path(), db);
    QList<QByteArray> states;
    for (int start = 1; start <= 6; ++start) {
        {
            Database d(db);
            d.exec(QStringLiteral("INSERT INTO broker (name) VALUES (:N);"),
                   {{":N", QStringLiteral("Start %1").arg(start)}});
        }
        states.prepend(readAll(db));
        Session s(dir.path());
        QCOMPARE(startSession(s), QString());
        QVERIFY(s.connected());
    }
    for (int gen = 1; gen <= 5; ++gen)
        QVERIFY2(readAll(dir.filePath(QStringLiteral("BackupDB/depot.db.bak%1").arg(gen))) == states[gen - 1],
                 qPrintable(QStringLiteral("generation %1").arg(gen)));
    QVERIFY(!QFileInfo::exists(dir.filePath("BackupDB/depot.db.bak6")));
    QCOMPARE(QFileInfo(dir.filePath("BackupDB/depot.db.bak1")).lastModified().toSecsSinceEpoch(),
             QFileInfo(db).lastModified().toSecsSinceEpoch());
}

void TestStartup::historyFollowsActiveDatabase() {
    QTemporaryDir dir;
    const QString db = dir.filePath("depot.db");
    createDatabaseFile(db);
    writeIni(dir.path(), db, "/alt/anderes.db", "/alt/zweites.db");
    Session s(dir.path());
    QCOMPARE(startSession(s), QString());
    QCOMPARE(s.history1, db);
    QCOMPARE(s.history2, QStringLiteral("/alt/zweites.db"));
    QCOMPARE(readAll(dir.filePath("ww.ini")), ("[Datenbank]\r\nDB_aktiv=" + db + "\r\nDB_Verlauf1=" + db +
                                               "\r\nDB_Verlauf2=/alt/zweites.db\r\n\r\n")
                                                  .toUtf8());
}

void TestStartup::iniValuesKeptVerbatim() {
    QTemporaryDir dir;
    const QString ini = dir.filePath("ww.ini");
    writeFile(ini, "[Andere]\r\nDB_aktiv=falsch\r\n[Datenbank]\r\nDB_aktiv=C:\\Daten\\Depot, alt;2.db\r\n");
    IniFile f(ini);
    QCOMPARE(f.value("Datenbank", "DB_aktiv"), QStringLiteral("C:\\Daten\\Depot, alt;2.db"));
    QVERIFY(f.setValue("Datenbank", "DB_Verlauf2", "zwei.db"));
    QVERIFY(f.setValue("Datenbank", "DB_aktiv", "neu.db"));
    QCOMPARE(readAll(ini),
             QByteArray(
                 "[Andere]\r\nDB_aktiv=falsch\r\n[Datenbank]\r\nDB_aktiv=neu.db\r\nDB_Verlauf2=zwei.db\r\n"));
}

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
