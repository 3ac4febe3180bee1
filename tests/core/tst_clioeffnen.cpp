// The command line opens books the one checked way the window does, and the
// lock it takes belongs to the file, whatever name reaches it.
#include "buch/BuchSperre.h"
#include "CliLauf.h"
#include "common/IniFile.h"
#include "db/Database.h"
#include "db/Schema.h"
#include "HttpTestServer.h"
#include "TestDb.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

using namespace ww;
using test::Lauf;
using test::readAll;
using test::writeFile;

namespace {

Lauf cli(const QString& dir, const QStringList& args) {
    return test::cliLaufen(QStringLiteral(WW_CLI), dir, args);
}

QString version(const QString& path) {
    return Database(path).value("SELECT tabellenversion FROM version;").toString();
}

// Price servers on which nothing listens, so "kurse" stays on this machine.
void keinKursServer(const QString& dir) {
    IniFile ini(dir + QStringLiteral("/ww.ini"));
    QVERIFY(ini.createInitial());
    const QString url = QStringLiteral("http://127.0.0.1:%1").arg(test::HttpTestServer::abweisenderPort());
    ini.setValue(QStringLiteral("Internet"), QStringLiteral("TradegateURL"), url);
    ini.setValue(QStringLiteral("Internet"), QStringLiteral("ArivaURL"), url);
}

qulonglong inode(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? qulonglong(st.st_ino) : 0;
}

} // namespace

class TestCliOeffnen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void oldAndForeignBooks_data();
    void oldAndForeignBooks();
    void oldBookWithOwnViewExplained();
    void noMigrationWithoutBackup();
    void protectedBookUntouchedWithoutPassword_data();
    void protectedBookUntouchedWithoutPassword();
    void heldBookRefusedWhateverItsName_data();
    void heldBookRefusedWhateverItsName();
    void heldBookNotReplaced_data();
    void heldBookNotReplaced();
    void twoProgramsAtOnce();
};

void TestCliOeffnen::oldAndForeignBooks_data() {
    QTest::addColumn<QString>("fixture");   // an older layout; empty: a current book
    QTest::addColumn<QString>("aenderung"); // then run on the book
    QTest::addColumn<QStringList>("befehl");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text"); // on stderr; empty: nothing there
    const QList<std::pair<const char*, QStringList>> schreibend{
        {"import", {"import", "wertpapiere", "w.csv"}}, {"bewertung", {"bewertung"}}, {"kurse", {"kurse"}}};
    const QList<std::pair<const char*, QStringList>> lesend{{"export", {"export", "orders", "x.csv"}},
                                                            {"pruefen", {"pruefen"}}};
    for (const char* fixture : {"v0_602.sql", "v0_604.sql"}) {
        // Writing commands migrate, after a backup copy.
        for (const auto& [name, befehl] : schreibend)
            QTest::addRow("%s, %s", fixture, name)
                << fixture << "" << befehl << (QString(name) == "kurse" ? 3 : 0) << "angepasst";
        // Reading commands read a migrated copy and leave the file alone.
        // The 0.604 book holds a position without orders: a finding.
        for (const auto& [name, befehl] : lesend)
            QTest::addRow("%s, %s", fixture, name)
                << fixture << "" << befehl
                << (QString(name) == "pruefen" && QString(fixture) == "v0_604.sql" ? 4 : 0)
                << "ältere Version";
    }
    const QList<std::tuple<const char*, const char*, const char*>> fremde{
        {"0.9", "UPDATE version SET tabellenversion = '0.9';", "Tabellenversion 0.9.\nDieses Programm kennt"},
        {"abc", "UPDATE version SET tabellenversion = 'abc';", "\"abc\" der Datenbank ist keine Zahl"},
        {"nan", "UPDATE version SET tabellenversion = 'nan';", "\"nan\" der Datenbank ist keine Zahl"},
        {"NULL", "UPDATE version SET tabellenversion = NULL;", "keine Tabellenversion"},
        {"no row", "DELETE FROM version;", "keine Tabellenversion"}};
    for (const auto& [name, aenderung, text] : fremde)
        for (const auto& [befehlName, befehl] : schreibend + lesend)
            QTest::addRow("version %s, %s", name, befehlName) << "" << aenderung << befehl << 1 << text;
}

void TestCliOeffnen::oldAndForeignBooks() {
    QFETCH(QString, fixture);
    QFETCH(QString, aenderung);
    QFETCH(QStringList, befehl);
    QFETCH(int, code);
    QFETCH(QString, text);
    QTemporaryDir dir;
    keinKursServer(dir.path());
    const QString path = dir.filePath("b.db");
    if (fixture.isEmpty())
        createDatabaseFile(path);
    else
        test::buchAusSql(path, QStringLiteral(WW_FIXTURES "/db/") + fixture);
    if (!aenderung.isEmpty())
        Database(path).exec(aenderung);
    const QString vorherVersion = fixture.isEmpty() ? QString() : version(path);
    writeFile(dir.filePath("w.csv"), "Kopf\r\nNeu AG;DE000NEU0001;Aktie;\r\n");
    const QByteArray vorher = readAll(path);

    const Lauf lauf = cli(dir.path(), befehl + QStringList{"--db", path});
    QCOMPARE(lauf.code, code);
    QVERIFY2(lauf.err.contains(text), qPrintable(lauf.err));
    // SQLite's own words never stand alone for a book of the wrong version.
    QVERIFY2(!lauf.err.contains("no such"), qPrintable(lauf.err));
    const bool migriert = code != 1 && befehl.first() != "export" && befehl.first() != "pruefen";
    if (!migriert) {
        QCOMPARE(readAll(path), vorher);
        QVERIFY(!QFileInfo::exists(dir.filePath("BackupDB/b.db.bak1")));
        return;
    }
    QCOMPARE(version(path), kSchemaVersion);
    // The backup holds the book as it was before the migration.
    QCOMPARE(version(dir.filePath("BackupDB/b.db.bak1")), vorherVersion);
    // A second run finds a current book: no note and no further copy.
    const Lauf zweiter = cli(dir.path(), befehl + QStringList{"--db", path});
    QVERIFY2(!zweiter.err.contains("angepasst"), qPrintable(zweiter.err));
    QVERIFY(!QFileInfo::exists(dir.filePath("BackupDB/b.db.bak2")));
}

// A view of the user's own reads a column the migration rebuilds: the refusal
// names it in German, and the book keeps every byte.
void TestCliOeffnen::oldBookWithOwnViewExplained() {
    QTemporaryDir dir;
    const QString path = dir.filePath("b.db");
    test::buchAusSql(path, QStringLiteral(WW_FIXTURES "/db/v0_604.sql"));
    Database(path).exec("CREATE VIEW meine_werte AS SELECT wertpapier, stueck FROM depot;");
    writeFile(dir.filePath("w.csv"), "Kopf\r\nNeu AG;DE000NEU0001;Aktie;\r\n");
    const QByteArray vorher = readAll(path);
    for (const QStringList& befehl :
         {QStringList{"import", "wertpapiere", "w.csv"}, QStringList{"pruefen"}}) {
        const Lauf lauf = cli(dir.path(), befehl + QStringList{"--db", path});
        QCOMPARE(lauf.code, 1);
        QVERIFY2(lauf.err.contains("von Hand angelegte Objekte (Sicht \"meine_werte\")"),
                 qPrintable(lauf.err));
        QCOMPARE(readAll(path), vorher);
    }
}

// The command line migrates only with a copy of the book as it was.
void TestCliOeffnen::noMigrationWithoutBackup() {
    QTemporaryDir dir;
    const QString path = dir.filePath("b.db");
    test::buchAusSql(path, QStringLiteral(WW_FIXTURES "/db/v0_604.sql"));
    writeFile(dir.filePath("BackupDB"), "eine Datei, wo der Ordner sein soll");
    writeFile(dir.filePath("w.csv"), "Kopf\r\nNeu AG;DE000NEU0001;Aktie;\r\n");
    const QByteArray vorher = readAll(path);
    const Lauf lauf = cli(dir.path(), {"import", "wertpapiere", "w.csv", "--db", path});
    QCOMPARE(lauf.code, 1);
    QVERIFY2(lauf.err.contains("Sicherungskopie") && lauf.err.contains("nicht angepasst"),
             qPrintable(lauf.err));
    QCOMPARE(readAll(path), vorher);
}

// Nothing reaches a protected book, nor the backup folder, before its password
// was given: neither a migration nor the kept sums an opening would build.
void TestCliOeffnen::protectedBookUntouchedWithoutPassword_data() {
    QTest::addColumn<QString>("buch");
    QTest::addColumn<QStringList>("befehl");
    QTest::addColumn<QString>("passwort"); // the password file's line; none without
    QTest::addColumn<QString>("meldung");
    const QStringList import{"import", "wertpapiere", "w.csv"};
    for (const char* buch : {"aktuell", "0.604"}) {
        for (const QStringList& befehl : {import, QStringList{"kurse"}, QStringList{"bewertung"}}) {
            const QString name = QString(buch) + " " + befehl.first();
            QTest::newRow(qPrintable(name + ", ohne Passwort"))
                << buch << befehl << QString() << "durch ein Passwort geschützt";
            QTest::newRow(qPrintable(name + ", falsches Passwort")) << buch << befehl << "geheim"
                                                                    << "Das eingegebene Passwort ist falsch!";
        }
    }
}

void TestCliOeffnen::protectedBookUntouchedWithoutPassword() {
    QFETCH(QString, buch);
    QFETCH(QStringList, befehl);
    QFETCH(QString, passwort);
    QFETCH(QString, meldung);
    QTemporaryDir dir;
    keinKursServer(dir.path());
    const QString path = dir.filePath("b.db");
    if (buch == "aktuell") {
        createDatabaseFile(path);
        // An opening would build the kept sums anew.
        Database(path).exec("DROP TRIGGER IF EXISTS konto_summe_neu;");
    } else {
        test::buchAusSql(path, QStringLiteral(WW_FIXTURES "/db/v0_604.sql"));
    }
    // SHA-512 of "Geheim".
    Database(path).exec(
        "UPDATE version SET passwort = :P;",
        {{":P", QString::fromLatin1(
                    QCryptographicHash::hash("Geheim", QCryptographicHash::Sha512).toHex().toUpper())}});
    writeFile(dir.filePath("w.csv"), "Kopf\r\nNeu AG;DE000NEU0001;Aktie;\r\n");
    QStringList args = befehl + QStringList{"--db", path};
    if (!passwort.isEmpty()) {
        writeFile(dir.filePath("pw.txt"), passwort.toUtf8() + "\n");
        args << "--passwort-datei" << dir.filePath("pw.txt");
    }
    const QByteArray vorher = readAll(path);
    const Lauf lauf = cli(dir.path(), args);
    QCOMPARE(lauf.code, 1);
    QVERIFY2(lauf.err.contains(meldung), qPrintable(lauf.err));
    QCOMPARE(readAll(path), vorher);
    QVERIFY(QDir(dir.filePath("BackupDB")).isEmpty());

    // The right password: the command runs and the book is brought up to date.
    writeFile(dir.filePath("pw.txt"), "Geheim\n");
    const Lauf richtig =
        cli(dir.path(), befehl + QStringList{"--db", path, "--passwort-datei", dir.filePath("pw.txt")});
    QVERIFY2(richtig.code == 0 || befehl.first() == "kurse", qPrintable(richtig.err));
    QCOMPARE(version(path), test::kBuchVersion);
    QVERIFY(readAll(path) != vorher);
}

void TestCliOeffnen::heldBookRefusedWhateverItsName_data() {
    QTest::addColumn<QString>("art");
    QTest::newRow("same path") << "direkt";
    QTest::newRow("symbolic link") << "symlink";
    QTest::newRow("hard link") << "hardlink";
    QTest::newRow("../ path") << "dotdot";
}

// While the window holds the book, a writing command refuses it by every name.
void TestCliOeffnen::heldBookRefusedWhateverItsName() {
    QFETCH(QString, art);
    QTemporaryDir dir;
    keinKursServer(dir.path());
    const QString path = dir.filePath("b.db");
    createDatabaseFile(path);
    const QString name = test::andererName(path, art);
    writeFile(dir.filePath("w.csv"), "Kopf\r\nNeu AG;DE000NEU0001;Aktie;\r\n");
    BuchSperre fenster;
    QCOMPARE(fenster.sperren(path), BuchSperre::Ergebnis::Gesperrt);
    const QByteArray vorher = readAll(path);
    for (const QStringList& befehl : {QStringList{"import", "wertpapiere", "w.csv"}, QStringList{"kurse"}}) {
        const Lauf lauf = cli(dir.path(), befehl + QStringList{"--db", name});
        QCOMPARE(lauf.code, 1);
        QCOMPARE(lauf.err.trimmed(), "Fehler: " + meldungBuchBelegt());
    }
    QCOMPARE(readAll(path), vorher);
    fenster.freigeben();
    QCOMPARE(cli(dir.path(), {"import", "wertpapiere", "w.csv", "--db", name}).code, 0);
}

void TestCliOeffnen::heldBookNotReplaced_data() {
    QTest::addColumn<QStringList>("befehl");
    QTest::newRow("init") << QStringList{"init", "b", "--force"};
    QTest::newRow("demo") << QStringList{"demo", "b", "--positionen", "2", "--jahre", "1", "--force"};
}

// Replacing a book the window holds would leave the window writing into the
// unlinked old file: every later change would be lost.
void TestCliOeffnen::heldBookNotReplaced() {
    QFETCH(QStringList, befehl);
    QTemporaryDir dir;
    const QString path = dir.filePath("b.db");
    createDatabaseFile(path);
    Database(path).exec("INSERT INTO broker (name) VALUES ('Meiner');");
    const QByteArray vorher = readAll(path);
    const qulonglong knoten = inode(path);
    {
        BuchSperre fenster;
        QCOMPARE(fenster.sperren(path), BuchSperre::Ergebnis::Gesperrt);
        const Lauf lauf = cli(dir.path(), befehl);
        QCOMPARE(lauf.code, 1);
        QVERIFY2(lauf.err.contains(meldungBuchBelegt()), qPrintable(lauf.err));
        QCOMPARE(inode(path), knoten);
        QCOMPARE(readAll(path), vorher);
    }
    // Free, the book is replaced as asked.
    QCOMPARE(cli(dir.path(), befehl).code, 0);
    QVERIFY(inode(path) != knoten);
}

// Two writing programs started together: exactly one gets the book.
void TestCliOeffnen::twoProgramsAtOnce() {
    QTemporaryDir dir;
    QCOMPARE(cli(dir.path(), {"demo", "b", "--positionen", "6", "--jahre", "1"}).code, 0);
    // Every price request waits, so the first program still holds the book
    // when the second asks for it.
    test::HttpTestServer server;
    server.setVerzoegerung(1500);
    IniFile ini(dir.filePath("ww.ini"));
    QVERIFY(ini.createInitial());
    ini.setValue(QStringLiteral("Internet"), QStringLiteral("TradegateURL"), server.url());
    ini.setValue(QStringLiteral("Internet"), QStringLiteral("ArivaURL"), server.url());
    QProcess eins;
    QProcess zwei;
    test::cliVorbereiten(eins, QStringLiteral(WW_CLI), dir.path(), {"kurse", "--db", "b.db"});
    test::cliVorbereiten(zwei, QStringLiteral(WW_CLI), dir.path(), {"kurse", "--db", "./b.db"});
    eins.start();
    zwei.start();
    eins.closeWriteChannel();
    zwei.closeWriteChannel();
    const Lauf a = test::cliAbwarten(eins);
    const Lauf b = test::cliAbwarten(zwei);
    const int abgewiesen = int(a.code == 1) + int(b.code == 1);
    QCOMPARE(abgewiesen, 1);
    const Lauf& verweigert = a.code == 1 ? a : b;
    const Lauf& gelaufen = a.code == 1 ? b : a;
    QCOMPARE(verweigert.err.trimmed(), "Fehler: " + meldungBuchBelegt());
    QCOMPARE(gelaufen.code, 3); // the test server knows none of the pages
}

QTEST_GUILESS_MAIN(TestCliOeffnen)
#include "tst_clioeffnen.moc"
