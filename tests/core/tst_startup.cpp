/*
 * Runs the start of a session against real files in temporary folders. A test typically creates a
 * book, writes a ww.ini that names it, brings the folder into one particular state and calls
 * startSession, which gives an empty string on success and otherwise the text for the user. It
 * then looks at the disk as well as at that text, because a refused start must leave the book,
 * ww.ini and the copies in BackupDB as they were. Two tests call buchOeffnen directly to tell its
 * kinds of check apart, and one works on IniFile alone.
 */
#include "buch/BuchOeffnen.h"
#include "buch/Session.h"
#include "buch/Startup.h"
#include "common/IniFile.h"
#include "db/BackupRotation.h"
#include "db/DbMeldung.h"
#include "db/Schema.h"
#include "Schreibsperren.h"
#include "TestDb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <sqlite3.h>

// Lets the enum travel through a test data column, which keeps its values by meta type. The macro
// specialises a Qt template, so it stands outside the namespaces.
Q_DECLARE_METATYPE(ww::Dateipruefung)

using namespace ww;
using test::readAll;
using test::seiteBeschaedigen;
using test::writeFile;

namespace {

// Writes the whole file with the section, key order and CRLF ends that a first start produces, so
// a later comparison of bytes shows a rewrite. Values go in as they are, without quoting or
// escaping.
void writeIni(const QString& dir, const QString& active, const QString& v1 = {}, const QString& v2 = {}) {
    writeFile(QDir(dir).filePath("ww.ini"), ("[Datenbank]\r\nDB_aktiv=" + active + "\r\nDB_Verlauf1=" + v1 +
                                             "\r\nDB_Verlauf2=" + v2 + "\r\n\r\n")
                                                .toUtf8());
}

using test::Schreibschutz;

// The rows that tell the states of the tests apart.
QString brokerNamen(const QString& path) {
    // The inner SELECT fixes the order by id before group_concat joins the names, for example
    // "B1,B2,B3". An empty table gives NULL and so an empty string. The connection lasts for this
    // call only, so the file is not kept open for the steps that follow.
    Database db(path);
    return db
        .value(QStringLiteral("SELECT group_concat(name, ',') FROM (SELECT name FROM broker ORDER BY id);"))
        .toString();
}

// The reason must bring its own line end: the closing part starts with another CRLF, and the two
// together make the empty line before the last sentence. A backup path adds a paragraph between
// them.
QString connectFailed(const QString& reason, const QString& backup = {}) {
    QString text =
        "Ein Fehler ist aufgetreten.\r\nEs konnte keine Verbindung zur Datenbank hergestellt werden!\r\n" +
        reason;
    if (!backup.isEmpty())
        text += "\r\nSicherungskopien der Datenbank liegen im Ordner \"BackupDB\", die neueste ist:\r\n\"" +
                backup + "\"\r\n";
    return text + "\r\nDas Programm wird beendet!\r\n";
}

} // namespace

// QTest runs the private slots in the order of their declaration and feeds a test from the slot of
// the same name with "_data" added. The tests build their own temporary folders, so none depends
// on what an earlier one left behind.
class TestStartup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstStartCreatesIniOnly();
    void checkedFileSkipsQuickCheck();
    void damagedIncompleteBookNamedDamaged_data();
    void damagedIncompleteBookNamedDamaged();
    void missingDatabase_data();
    void missingDatabase();
    void notWritable();
    void writeTestLeavesUserFiles();
    void unusableDatabase_data();
    void unusableDatabase();
    void damagedBookKeepsBackups_data();
    void damagedBookKeepsBackups();
    void backupWithHotJournal();
    void readOnlyBookOpensForReading();
    void lockedBookSaysInUse();
    void sixStartsRotateFiveBackups();
    void missingBackupIsTold();
    void historyFollowsActiveDatabase();
    void relativeNameMeansOneFile();
    void iniValuesKeptVerbatim();
};

// Without a ww.ini the start writes one with empty values and ends. The folder listing shows that
// the file is the sole trace: no BackupDB and nothing left over from probing the folder.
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

// A reading opening checks the file itself unless its caller has just run the
// whole check (pruefen): damage only a check finds tells which one ran.
void TestStartup::checkedFileSkipsQuickCheck() {
    QTemporaryDir dir;
    const QString path = dir.filePath("buch.db");
    createDatabaseFile(path);
    // Damage is done after the creating call has returned, straight in the file, so SQLite has no
    // part in it and the opening has to find it.
    seiteBeschaedigen(path);
    // The check stops at the damaged page (SQLite reports it as an error).
    QCOMPARE_NE(buchOeffnen(path, {.zugriff = Zugriff::Lesen}).status, Oeffnung::Status::Offen);
    // The file has not changed since the first try. With the check declared done the same damage
    // passes unnoticed and the book opens, so a caller may pass Erledigt only right after a check
    // of its own.
    QCOMPARE(buchOeffnen(path, {.zugriff = Zugriff::Lesen, .pruefung = Dateipruefung::Erledigt}).status,
             Oeffnung::Status::Offen);
}

// A damaged file is named damaged whenever the opening runs the whole-file
// check, also when the damage first shows as a missing column; a caller that
// has just checked the file itself is told what the tables lack.
void TestStartup::damagedIncompleteBookNamedDamaged_data() {
    QTest::addColumn<Dateipruefung>("pruefung");
    QTest::addColumn<bool>("beschaedigt");
    QTest::newRow("sofort") << Dateipruefung::Sofort << true;
    QTest::newRow("nach dem Fenster") << Dateipruefung::NachDemFenster << true;
    // No check runs for this row, so the missing column is the first thing to be noticed and the
    // damage stays out of the message.
    QTest::newRow("erledigt") << Dateipruefung::Erledigt << false;
}

void TestStartup::damagedIncompleteBookNamedDamaged() {
    QFETCH(Dateipruefung, pruefung);
    QFETCH(bool, beschaedigt);
    QTemporaryDir dir;
    const QString path = dir.filePath("buch.db");
    createDatabaseFile(path);
    // The column has to go while the file is still sound, as SQLite must read and rewrite the
    // table for it. The temporary Database ends with this statement, before the page is
    // overwritten.
    Database(path).exec("ALTER TABLE wp_typ DROP COLUMN typ_farbe;");
    seiteBeschaedigen(path);
    const QByteArray before = readAll(path);
    const Oeffnung o = buchOeffnen(path, {.backupDir = dir.filePath("BackupDB"), .pruefung = pruefung});
    QVERIFY(!o.db);
    // Also holds for NachDemFenster: a failed opening hands no postponed check to its caller, as
    // there is no connection left to run it on.
    QVERIFY(!o.pruefungAusstehend);
    // The check stops at the damaged page: SQLite reports it as an error.
    const bool alsBeschaedigt = o.status == Oeffnung::Status::Beschaedigt ||
                                (o.status == Oeffnung::Status::Datenbankfehler && o.fehler &&
                                 (o.fehler->code() & 0xff) == SQLITE_CORRUPT);
    // The mask in alsBeschaedigt keeps the primary result code, which SQLite stores in the low
    // byte. SQLITE_CORRUPT is 11, and an extended code such as 779 (11 + 3 * 256) still gives 11.
    QVERIFY2(alsBeschaedigt == beschaedigt, qPrintable(oeffnungMeldung(o)));
    if (!beschaedigt) {
        QCOMPARE(o.status, Oeffnung::Status::Unvollstaendig);
        QCOMPARE(o.detail, QStringLiteral("wp_typ.typ_farbe"));
    }
    // A refused opening neither changes the book nor copies it, although a backup folder was
    // passed in.
    QCOMPARE(readAll(path), before);
    QVERIFY(!QFileInfo::exists(dir.filePath("BackupDB/buch.db.bak1")));
}

void TestStartup::missingDatabase_data() {
    QTest::addColumn<QString>("active");
    QTest::newRow("empty") << "";
    QTest::newRow("no such file") << "/nirgends/depot.db";
}

// An unusable DB_aktiv ends the start with the name quoted as it stands in ww.ini. The history
// entry "alt.db" is there to show two things: it is not opened in place of the active book, and it
// is not overwritten.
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
    // Declared after dir, the guard is destroyed before it and thus ahead of the folder's removal.
    // Where the protection takes no hold the start would succeed, so the test is skipped instead
    // of failing.
    Schreibschutz schutz(dir.path());
    if (!schutz.ok())
        QSKIP("the folder cannot be made read-only here");
    Session s(dir.path());
    QCOMPARE(startSession(s), QStringLiteral("Keine Schreibberechtigung im Programmverzeichnis "
                                             "vorhanden!\r\n\r\nDas Programm wird beendet!\r\n"));
    QVERIFY(!QFileInfo::exists(dir.filePath("BackupDB")));
    QVERIFY(!s.connected());
}

// The probe for write permission must cope with a name the user has already taken, once by a file
// with content and once by a folder.
void TestStartup::writeTestLeavesUserFiles() {
    QTemporaryDir dir;
    const QString db = dir.filePath("depot.db");
    createDatabaseFile(db);
    writeIni(dir.path(), db);
    // The user's own "temp" survives, and a folder of that name is no sign of a
    // missing permission.
    writeFile(dir.filePath("temp"), "Notizen des Anwenders");
    QVERIFY(QDir(dir.path()).mkdir("Temp"));
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    Session s(dir.path());
    QCOMPARE(startSession(s), QString());
    QCOMPARE(readAll(dir.filePath("temp")), QByteArray("Notizen des Anwenders"));
    // Nothing of the write test is left behind; the lock is on the book itself.
    QStringList after = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    QStringList expected = before + QStringList{"BackupDB"};
    // Both lists are sorted because BackupDB was appended at the end of the expected one, while
    // entryList returns it in its sorted place.
    after.sort();
    expected.sort();
    QCOMPARE(after, expected);

    // The second folder has its own ww.ini but names the same book, and s is still in scope. The
    // start therefore must not ask for the book to itself.
    QTemporaryDir other;
    writeIni(other.path(), db);
    QVERIFY(QDir(other.path()).mkdir("temp"));
    Session t(other.path());
    QCOMPARE(startSession(t), QString());
}

void TestStartup::unusableDatabase_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("reason");
    const QString notOurs =
        QStringLiteral("Die Datei ist keine Datenbank dieses Programms oder stammt aus einer "
                       "Version, die nicht gelesen werden kann.\r\n");
    QTest::newRow("text file") << QByteArray("Das ist keine Datenbank, nur Text.\n")
                               << notOurs + "Meldung der Datenbank: file is not a database\r\n";
    // The explicit length of 16 keeps the closing NUL, which belongs to the SQLite signature. The
    // signature is right and the 4000 bytes behind it are not, so recognising the first 16 bytes
    // is not enough to accept a file.
    QTest::newRow("damaged header") << QByteArray("SQLite format 3\0", 16) + QByteArray(4000, '\x7f')
                                    << notOurs + "Meldung der Datenbank: file is not a database\r\n";
    // SQLite takes a file of zero length for a valid, empty database. Opening succeeds, and the
    // first query for a table fails, hence the different message.
    QTest::newRow("empty file") << QByteArray()
                                << notOurs + "Meldung der Datenbank: no such table: buchungsart\r\n";
}

void TestStartup::unusableDatabase() {
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString db = dir.filePath("kaputt.db");
    writeFile(db, content);
    writeIni(dir.path(), db);
    Session s(dir.path());
    QCOMPARE(startSession(s), connectFailed(reason));
    QVERIFY(!s.connected());
    // A book that cannot be opened is not rotated into the backups.
    QVERIFY(!QFileInfo::exists(dir.filePath("BackupDB")));
    // Matters above all for the empty file, which SQLite would readily fill: a failed start must
    // not turn it into a new book.
    QCOMPARE(readAll(db), content);
}

void TestStartup::damagedBookKeepsBackups_data() {
    QTest::addColumn<bool>("opens"); // the connection test passes, the check does not
    QTest::newRow("table page overwritten") << true;
    QTest::newRow("header overwritten") << false;
}

// Five good starts fill the five backup places, then five starts fail on the damaged book. Five is
// the number that counts: if a failed start rotated the copies, the last good one would be pushed
// out by the fifth.
void TestStartup::damagedBookKeepsBackups() {
    QFETCH(bool, opens);
    QTemporaryDir dir;
    const QString db = dir.filePath("depot.db");
    createDatabaseFile(db);
    writeIni(dir.path(), db);
    for (int start = 1; start <= 5; ++start) {
        // A new row before each start makes the five copies differ: bak1 ends up with B1 to B5 and
        // bak5 with B1 alone. A swapped or repeated generation would show.
        Database(db).exec("INSERT INTO broker (name) VALUES (:N);",
                          {{":N", QStringLiteral("B%1").arg(start)}});
        Session s(dir.path());
        QCOMPARE(startSession(s), QString());
    }
    QList<QByteArray> backups;
    for (int gen = 1; gen <= 5; ++gen)
        backups << readAll(dir.filePath(QStringLiteral("BackupDB/depot.db.bak%1").arg(gen)));

    // Damage the book: a page only the whole-file check reads, or the header.
    if (opens) {
        seiteBeschaedigen(db);
    } else {
        // ReadWrite keeps the rest of the file, where WriteOnly alone would truncate it. The 100
        // bytes written from position 0 cover exactly the SQLite file header, and f is closed at
        // the end of this block, before the next start reads the book.
        QFile f(db);
        QVERIFY(f.open(QIODevice::ReadWrite));
        f.write(QByteArray(100, '\x5a'));
    }

    const QString newest = QDir::toNativeSeparators(dir.filePath("BackupDB/depot.db.bak1"));
    for (int start = 1; start <= 5; ++start) {
        Session s(dir.path());
        const QString message = startSession(s);
        QVERIFY(!s.connected());
        QVERIFY2(
            message.startsWith(QLatin1String("Ein Fehler ist aufgetreten.\r\nEs konnte keine Verbindung")),
            qPrintable(message));
        QVERIFY2(
            message.endsWith("\r\nSicherungskopien der Datenbank liegen im Ordner \"BackupDB\", die neueste "
                             "ist:\r\n\"" +
                             newest + "\"\r\n\r\nDas Programm wird beendet!\r\n"),
            qPrintable(message));
        // The wording is fixed for the overwritten page only. Without its header the file is no
        // longer recognised as a database, so another reason stands in the message.
        if (opens)
            QVERIFY(message.contains("Die Datenbank ist beschädigt und kann nicht verwendet werden.\r\n"));
    }
    for (int gen = 1; gen <= 5; ++gen)
        QVERIFY2(readAll(dir.filePath(QStringLiteral("BackupDB/depot.db.bak%1").arg(gen))) ==
                     backups[gen - 1],
                 qPrintable(QStringLiteral("generation %1").arg(gen)));
    // Equal bytes would also be found in five useless files; reading the newest copy shows that it
    // is a book with the latest state.
    QCOMPARE(brokerNamen(dir.filePath("BackupDB/depot.db.bak1")), QStringLiteral("B1,B2,B3,B4,B5"));
}

// A crash leaves a book with half a transaction in it and a journal that can undo it. The start
// has to bring the book back to its last committed state before copying it, or the backup would
// hold pages that make no sense without the journal.
void TestStartup::backupWithHotJournal() {
    QTemporaryDir dir;
    QTemporaryDir crashed;
    const QString db = dir.filePath("depot.db");
    createDatabaseFile(db);
    Database(db).exec("INSERT INTO broker (name) VALUES ('Vorher');");
    {
        // A booking in progress whose changed pages have already reached the
        // file; copying book and journal now gives the state after a crash.
        Database w(db);
        // With room for two pages in the cache, SQLite must write changed pages to the file before
        // the commit. The 2000 rows below are far more than that; with a large cache the file
        // would still be untouched when copied.
        w.exec("PRAGMA cache_size = 2;");
        w.exec("BEGIN;");
        w.exec("INSERT INTO broker (name) VALUES ('Halb');");
        for (int i = 0; i < 2000; ++i)
            w.exec("INSERT INTO konto (notiz, buchungsart) VALUES (:N, 'Einzahlung');",
                   {{":N", QString(40, QLatin1Char('x')) + QString::number(i)}});
        QVERIFY(QFileInfo::exists(db + "-journal"));
        // Book and journal are copied while the transaction is open, as ROLLBACK removes the
        // journal. The pair keeps matching names, since SQLite looks for a journal under the name
        // of the book plus "-journal".
        QVERIFY(QFile::copy(db, crashed.filePath("depot.db")));
        QVERIFY(QFile::copy(db + "-journal", crashed.filePath("depot.db-journal")));
        w.exec("ROLLBACK;");
    }
    writeIni(crashed.path(), crashed.filePath("depot.db"));
    Session s(crashed.path());
    QCOMPARE(startSession(s), QString());
    const QString bak = crashed.filePath("BackupDB/depot.db.bak1");
    // The copy must be complete in itself. The checks below then find none of the 2000 rows and no
    // 'Halb', just the broker committed before.
    QVERIFY(!QFileInfo::exists(bak + "-journal"));
    Database copy(bak);
    QCOMPARE(copy.value("PRAGMA integrity_check;").toString(), QStringLiteral("ok"));
    QCOMPARE(copy.value("SELECT count(*) FROM konto;").toInt(), 0);
    QCOMPARE(brokerNamen(bak), QStringLiteral("Vorher"));
}

// A write-protected book is no reason to refuse the start: it opens for reading, and the refusal
// comes with the first change.
void TestStartup::readOnlyBookOpensForReading() {
    QTemporaryDir dir;
    const QString db = dir.filePath("depot.db");
    createDatabaseFile(db);
    Database(db).exec("INSERT INTO broker (name, standard) VALUES ('Comdirect', 1);");
    writeIni(dir.path(), db);
    // The protection goes on after the broker has been stored and ww.ini written. It covers the
    // book alone, so the folder can still take the backup checked at the end.
    Schreibschutz schutz(db);
    if (!schutz.ok())
        QSKIP("the book cannot be made read-only here");
    Session s(dir.path());
    QCOMPARE(startSession(s), QString());
    QVERIFY(s.connected());
    QVERIFY(s.db().readOnly());
    s.refreshStandardBroker();
    QCOMPARE(s.standardBroker, QStringLiteral("Comdirect"));
    // The index is left out, and a change is refused with a sentence that says why.
    QCOMPARE(s.db().value("SELECT count(*) FROM sqlite_schema WHERE type = 'index';").toInt(), 0);
    // QFAIL is reached only if exec does not throw; it then records the failure and leaves the
    // test.
    try {
        s.db().exec("DELETE FROM broker;");
        QFAIL("a read-only book was written");
    } catch (const DbError& e) {
        QCOMPARE(
            dbFehlerMeldung(e),
            QStringLiteral("Die Datenbank ist schreibgeschützt, Änderungen können nicht gespeichert werden. "
                           "Bitte prüfen Sie die Schreibrechte der Datei und ihres Ordners.\r\n\r\n"
                           "Meldung der Datenbank: attempt to write a readonly database"));
    }
    QCOMPARE(readAll(dir.filePath("BackupDB/depot.db.bak1")).isEmpty(), false);
}

// The same Session is started twice, so a start that failed on a lock must leave the object fit
// for another try.
void TestStartup::lockedBookSaysInUse() {
    QTemporaryDir dir;
    const QString db = dir.filePath("depot.db");
    createDatabaseFile(db);
    writeIni(dir.path(), db);
    Database other(db);
    // An exclusive transaction keeps other connections from reading too, so the start already
    // fails on its first look into the book.
    other.exec("BEGIN EXCLUSIVE;");
    Session s(dir.path());
    QCOMPARE(startSession(s),
             connectFailed(
                 "Die Datenbank wird gerade von einem anderen Programm verwendet. Bitte versuchen Sie es "
                 "in einem Moment erneut.\r\nMeldung der Datenbank: database is locked\r\n"));
    QVERIFY(!QFileInfo::exists(dir.filePath("BackupDB")));
    // Ends the transaction and with it the lock. The connection itself stays open, which must not
    // disturb the second start.
    other.exec("COMMIT;");
    QCOMPARE(startSession(s), QString());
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
        // Newest first, to match the numbering of the copies: after six starts states[0] belongs
        // to bak1 and states[4], with "Start 1" and "Start 2", to bak5. states[5] has no copy any
        // more.
        states.prepend(brokerNamen(db).toUtf8());
        Session s(dir.path());
        QCOMPARE(startSession(s), QString());
        QVERIFY(s.connected());
    }
    for (int gen = 1; gen <= 5; ++gen)
        QCOMPARE(brokerNamen(dir.filePath(QStringLiteral("BackupDB/depot.db.bak%1").arg(gen))).toUtf8(),
                 states[gen - 1]);
    QVERIFY(!QFileInfo::exists(dir.filePath("BackupDB/depot.db.bak6")));
    // The copy carries the book's time of change and not the time of copying. Whole seconds are
    // compared, as finer parts may be lost when a time is set on a file.
    QCOMPARE(QFileInfo(dir.filePath("BackupDB/depot.db.bak1")).lastModified().toSecsSinceEpoch(),
             QFileInfo(db).lastModified().toSecsSinceEpoch());
}

// The book opens without its copy, and the window is told so it can say it.
void TestStartup::missingBackupIsTold() {
    QTemporaryDir dir;
    const QString db = dir.filePath("depot.db");
    createDatabaseFile(db);
    writeIni(dir.path(), db);
    // A plain file in the folder's place makes creating the folder fail whatever rights the user
    // has, so no write protection is needed here.
    writeFile(dir.filePath("BackupDB"), "eine Datei, wo der Ordner sein soll");
    Session s(dir.path());
    QCOMPARE(startSession(s), QString());
    QVERIFY(s.connected());
    QVERIFY(s.sicherungFehlt);
    s.disconnect();
    QVERIFY(QFile::remove(dir.filePath("BackupDB")));
    Session wieder(dir.path());
    QCOMPARE(startSession(wieder), QString());
    QVERIFY(!wieder.sicherungFehlt);
    QVERIFY(QFileInfo::exists(dir.filePath("BackupDB/depot.db.bak1")));
}

void TestStartup::historyFollowsActiveDatabase() {
    QTemporaryDir dir;
    const QString db = dir.filePath("depot.db");
    createDatabaseFile(db);
    writeIni(dir.path(), db, "/alt/anderes.db", "/alt/zweites.db");
    Session s(dir.path());
    QCOMPARE(startSession(s), QString());
    // The active book takes the first place, and nothing moves down: "/alt/anderes.db" is dropped
    // and "/alt/zweites.db" stays second.
    QCOMPARE(s.history1, db);
    QCOMPARE(s.history2, QStringLiteral("/alt/zweites.db"));
    QCOMPARE(readAll(dir.filePath("ww.ini")), ("[Datenbank]\r\nDB_aktiv=" + db + "\r\nDB_Verlauf1=" + db +
                                               "\r\nDB_Verlauf2=/alt/zweites.db\r\n\r\n")
                                                  .toUtf8());
}

void TestStartup::relativeNameMeansOneFile() {
    // ww.ini names the book relative to the data folder while the process
    // runs elsewhere: the file checked, backed up and connected is the same.
    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    createDatabaseFile(dir.filePath("depot.db"));
    {
        Database db(dir.filePath("depot.db"));
        db.exec("INSERT INTO broker (name) VALUES ('Hier');");
    }
    writeIni(dir.path(), "depot.db");
    const QString before = QDir::currentPath();
    // The current folder belongs to the whole process. It is set back before the first comparison,
    // because a failing QCOMPARE returns at once and would leave later tests in a folder that is
    // about to be removed.
    QDir::setCurrent(elsewhere.path());
    Session s(dir.path());
    const QString result = startSession(s);
    QDir::setCurrent(before);
    QCOMPARE(result, QString());
    QCOMPARE(s.db().value("SELECT name FROM broker;").toString(), QStringLiteral("Hier"));
    QVERIFY(QFile::exists(dir.filePath("BackupDB/depot.db.bak1")));
    // SQLite can create a missing file on opening, so a name resolved against the current folder
    // could leave an empty book here.
    QVERIFY(!QFile::exists(elsewhere.filePath("depot.db")));
}

void TestStartup::iniValuesKeptVerbatim() {
    QTemporaryDir dir;
    const QString ini = dir.filePath("ww.ini");
    // The key stands in two sections, so a search by key alone would find "falsch". Backslash,
    // comma and semicolon have a meaning in other INI readers, such as QSettings, and must come
    // back as plain characters.
    writeFile(ini, "[Andere]\r\nDB_aktiv=falsch\r\n[Datenbank]\r\nDB_aktiv=C:\\Daten\\Depot, alt;2.db\r\n");
    IniFile f(ini);
    QCOMPARE(f.value("Datenbank", "DB_aktiv"), QStringLiteral("C:\\Daten\\Depot, alt;2.db"));
    // One key is new and goes behind the last line of its section; the next call replaces a value
    // in its place. The other section keeps its key of the same name unchanged.
    QVERIFY(f.setValue("Datenbank", "DB_Verlauf2", "zwei.db"));
    QVERIFY(f.setValue("Datenbank", "DB_aktiv", "neu.db"));
    QCOMPARE(readAll(ini),
             QByteArray(
                 "[Andere]\r\nDB_aktiv=falsch\r\n[Datenbank]\r\nDB_aktiv=neu.db\r\nDB_Verlauf2=zwei.db\r\n"));
}

// Runs the tests without a graphical application, so no display is needed. The moc file is
// included because the class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
