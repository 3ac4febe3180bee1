/*
 * Exercises switching between database files, the dated backup, the compaction and the password
 * functions on real files in temporary folders. The switching tests start a session from ww.ini,
 * ask for another book and then compare the session's fields, the bytes on disk and the returned
 * text, where an empty text means success. The backup, compaction and password tests work on a
 * single TestDb instead. Each test builds its own files, so none relies on what an earlier one
 * left behind; the clock set by the backup test is static and has to be put back.
 */
#include "buch/DbWechsel.h"
#include "buch/Session.h"
#include "buch/Startup.h"
#include "common/Clock.h"
#include "db/Database.h"
#include "db/Passwort.h"
#include "db/Schema.h"
#include "db/Sicherung.h"
#include "TestDb.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace ww;
using test::readAll;
using test::seiteBeschaedigen;
using test::writeFile;

namespace {

// A working folder with the books A and B and a ww.ini naming A, started up.
struct Ordner {
    // The session is given the folder's path, so dir has to exist first. Each Database here is a
    // temporary that ends with its statement, so the setup holds no connection when the session
    // opens the book. The different broker names show later which book is really open.
    Ordner() : session(dir.path()) {
        createDatabaseFile(a());
        createDatabaseFile(b());
        Database(a()).exec("INSERT INTO broker (name, standard) VALUES ('BankA', 1);");
        Database(b()).exec("INSERT INTO broker (name, standard) VALUES ('BankB', 1);");
        // Line ends, key order and the closing blank line match what the history test expects byte
        // for byte after a switch.
        writeFile(dir.filePath("ww.ini"),
                  ("[Datenbank]\r\nDB_aktiv=" + a() + "\r\nDB_Verlauf1=\r\nDB_Verlauf2=\r\n\r\n").toUtf8());
    }
    QString a() const { return dir.filePath("A.db"); }
    QString b() const { return dir.filePath("B.db"); }
    QString ini() const { return dir.filePath("ww.ini"); }
    // Must stay declared before session: members are built in this order and destroyed in reverse,
    // so the folder exists before the session and outlives it.
    QTemporaryDir dir;
    Session session;
};

// The one text expected for a target that is missing or damaged, whatever the damage. A newer book
// gives its own reason but ends with the same last sentence.
const QString kFallback =
    QStringLiteral("Ein Fehler ist aufgetreten. Datei ungültig!\r\n"
                   "Es konnte keine Verbindung zur Datenbank hergestellt werden!\r\n\r\n"
                   "Die vorherige DB wird wieder geöffnet!\r\n");

} // namespace

// Slots ending in _data supply the rows for the slot of the same name, which then runs once per
// row with a fresh fixture.
class TestDbWechsel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startupMigratesOrRefuses();
    void historySwap();
    void targetCheck();
    void fallback_data();
    void fallback();
    void datedBackup();
    void compaction();
    void digest_data();
    void digest();
    void passwordChange_data();
    void passwordChange();
    void gateCheck();
};

void TestDbWechsel::startupMigratesOrRefuses() {
    Ordner o;
    // An older book is brought up to date at start-up.
    Database(o.a()).exec("UPDATE version SET tabellenversion = '0.7';");
    // Dropping a column as well as lowering the number gives the file an older shape, so the start
    // has a real difference to deal with.
    Database(o.a()).exec("ALTER TABLE sparplan DROP COLUMN status;");
    QCOMPARE(startSession(o.session), QString());
    QCOMPARE(o.session.db().value("SELECT tabellenversion FROM version;").toString(), test::kBuchVersion);
    // Let go of the file before another connection changes it and its bytes are compared.
    o.session.disconnect();
    // A newer one ends the start with the reason; nothing is written to it.
    Database(o.a()).exec("UPDATE version SET tabellenversion = '0.900';");
    // Read after the version was raised, so the comparison below covers just the refused start.
    const QByteArray before = readAll(o.a());
    // A second session on the same folder reads the same ww.ini and so comes to book A again.
    Session again(o.dir.path());
    const QString message = startSession(again);
    // Only the two ends are pinned: the path with the version found, and the closing sentence. The
    // wording between them is free to change.
    QVERIFY2(message.startsWith("Die Datenbank \"" + o.a() + "\" hat die Tabellenversion 0.900.\r\n") &&
                 message.endsWith("\r\n\r\nDas Programm wird beendet!\r\n"),
             qPrintable(message));
    QVERIFY(!again.connected());
    QCOMPARE(readAll(o.a()), before);
}

void TestDbWechsel::historySwap() {
    Ordner o;
    QCOMPARE(startSession(o.session), QString());
    // Set by hand so that the later check proves the switch clears it: a password passed for A
    // must not count for B.
    o.session.passwordPassed = true;
    QCOMPARE(datenbankWechseln(o.session, o.b()), QString());
    QCOMPARE(o.session.db().path(), o.b());
    // The open book is the first entry and the one before it the second, so going from A to B
    // gives B, A.
    QCOMPARE(o.session.history1, o.b());
    QCOMPARE(o.session.history2, o.a());
    QCOMPARE(o.session.standardBroker, QStringLiteral("BankB"));
    QVERIFY(!o.session.passwordPassed);
    QCOMPARE(readAll(o.ini()), ("[Datenbank]\r\nDB_aktiv=" + o.b() + "\r\nDB_Verlauf1=" + o.b() +
                                "\r\nDB_Verlauf2=" + o.a() + "\r\n\r\n")
                                   .toUtf8());
    // The target went into the backup rotation.
    QVERIFY(QFileInfo::exists(o.dir.filePath("BackupDB/B.db.bak1")));

    // "2:" opens A again and swaps the entries.
    QCOMPARE(zielPruefen(o.session, o.session.history2), Zielpruefung::Oeffnen);
    // The argument is the session's own history2, which the switch itself rewrites from A to B.
    // The target path has to survive that, or the wrong book would be opened or recorded.
    QCOMPARE(datenbankWechseln(o.session, o.session.history2), QString());
    QCOMPARE(o.session.activePath, o.a());
    QCOMPARE(o.session.history1, o.a());
    QCOMPARE(o.session.history2, o.b());
    QCOMPARE(o.session.standardBroker, QStringLiteral("BankA"));
    QCOMPARE(readAll(o.ini()), ("[Datenbank]\r\nDB_aktiv=" + o.a() + "\r\nDB_Verlauf1=" + o.a() +
                                "\r\nDB_Verlauf2=" + o.b() + "\r\n\r\n")
                                   .toUtf8());
}

void TestDbWechsel::targetCheck() {
    Ordner o;
    QCOMPARE(startSession(o.session), QString());
    QCOMPARE(zielPruefen(o.session, QString()), Zielpruefung::Nichts);
    // After a start the first history entry is the open book itself, so choosing it must not
    // reopen anything.
    QCOMPARE(zielPruefen(o.session, o.session.history1), Zielpruefung::BereitsOffen);
    // The same file by another spelling of its path.
    QCOMPARE(zielPruefen(o.session, o.dir.filePath("sub/../A.db")), Zielpruefung::BereitsOffen);
    // A bare name has to be matched against the session's folder, since the test does not make
    // that folder the current directory. In the spelling before it, the folder sub does not exist,
    // so that path cannot be resolved by walking through it.
    QCOMPARE(zielPruefen(o.session, "A.db"), Zielpruefung::BereitsOffen);
    QCOMPARE(zielPruefen(o.session, o.b()), Zielpruefung::Oeffnen);
    QCOMPARE(meldungBereitsGeoeffnet(o.a()), "Die ausgewählte DB \"" + o.a() + "\" ist bereits geöffnet!");
}

void TestDbWechsel::fallback_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("text file named .db") << "text";
    QTest::newRow("truncated database") << "truncated";
    QTest::newRow("fails quick_check") << "quick_check";
    // No branch of the test creates a file for this row; the target simply is not there.
    QTest::newRow("missing file") << "missing";
    QTest::newRow("newer version") << "newer";
}

// Each row prepares a target that must be turned down, then checks that the failed switch left the
// session and the disk as they were.
void TestDbWechsel::fallback() {
    QFETCH(QString, kind);
    Ordner o;
    QCOMPARE(startSession(o.session), QString());
    o.session.passwordPassed = true;
    const QString target = o.dir.filePath("X.db");
    if (kind == "text") {
        writeFile(target, "Das ist keine Datenbank, nur Text.\n");
    } else if (kind == "truncated") {
        createDatabaseFile(target);
        const QByteArray whole = readAll(target);
        // The first third keeps the start of a valid database, so the file looks right at its head
        // but lacks most of its pages.
        writeFile(target, whole.left(whole.size() / 3));
    } else if (kind == "quick_check") {
        createDatabaseFile(target);
        seiteBeschaedigen(target);
    } else if (kind == "newer") {
        createDatabaseFile(target);
        // The file itself is intact here; just the version number is higher than this program
        // accepts, hence the separate message.
        Database(target).exec("UPDATE version SET tabellenversion = '0.900';");
    }
    // Both snapshots are taken after the target is prepared and before the attempt, so any
    // difference comes from the switch.
    const QByteArray targetBefore = readAll(target);
    const QByteArray iniBefore = readAll(o.ini());

    const QString message = datenbankWechseln(o.session, target);
    if (kind == "newer")
        QVERIFY2(message.startsWith("Die Datenbank \"" + target + "\" hat die Tabellenversion 0.900.\r\n") &&
                     message.endsWith("\r\n\r\nDie vorherige DB wird wieder geöffnet!\r\n"),
                 qPrintable(message));
    else
        QCOMPARE(message, kFallback);
    // The previous book is still the session's, unlocked, with its history.
    QCOMPARE(o.session.db().path(), o.a());
    QCOMPARE(o.session.activePath, o.a());
    QCOMPARE(o.session.history1, o.a());
    QCOMPARE(o.session.history2, QString());
    // A successful switch clears this flag; a failed one must leave it, or the user would be
    // locked out of the book still open.
    QVERIFY(o.session.passwordPassed);
    QCOMPARE(o.session.db().value("SELECT name FROM broker;").toString(), QStringLiteral("BankA"));
    // No file changed: not the target, not ww.ini, no backup of the target.
    QCOMPARE(readAll(target), targetBefore);
    QCOMPARE(readAll(o.ini()), iniBefore);
    // A switch that succeeds puts its target into the rotation, so the target has to be rejected
    // before that step.
    QVERIFY(!QFileInfo::exists(o.dir.filePath("BackupDB/X.db.bak1")));
    // SQLite creates an absent file by default when opening it, so a missing target must not have
    // come into being through the attempt.
    QCOMPARE(QFileInfo::exists(target), kind != "missing");
}

void TestDbWechsel::datedBackup() {
    test::TestDb t;
    // The day goes into the copy's file name, so it has to be fixed for the path below to be
    // predictable.
    Clock::set(QDateTime(QDate(2025, 3, 5), QTime(9, 0)));
    const QString work = t.dir.path();
    const QString copy = QDir(work).filePath("SicherungDB/2025-03-05_test.db");
    // The name is made of the day, an underscore and the book's own file name, here test.db,
    // inside SicherungDB under the working folder.
    QCOMPARE(sicherungsPfad(work, t.path, Clock::today()), copy);
    t.db->exec("INSERT INTO broker (name) VALUES ('Erste');");
    QVERIFY(datenbankSichern(*t.db, work));
    // Changes the book between the two copies, so the content tells which of them was kept.
    t.db->exec("UPDATE broker SET name = 'Zweite';");
    // A second copy of the day replaces the first.
    Clock::set(QDateTime(QDate(2025, 3, 5), QTime(18, 0)));
    QVERIFY(datenbankSichern(*t.db, work));
    // Comparing the whole list also shows that no second or temporary file was left beside the
    // copy.
    QCOMPARE(QDir(QDir(work).filePath("SicherungDB")).entryList(QDir::Files),
             QStringList{"2025-03-05_test.db"});
    Database saved(copy);
    // All names are joined into one text, so a surplus row would show up as well: two rows would
    // read "Zweite,Zweite".
    QCOMPARE(test::rowText(saved, "SELECT group_concat(name) FROM broker;"), QStringLiteral("Zweite"));
    QCOMPARE(saved.value("PRAGMA quick_check;").toString(), QStringLiteral("ok"));
    // The clock outlives this test, so the set time is taken back before another test reads it.
    Clock::set({});

    QCOMPARE(meldungSichern("/x/privat.db"),
             QStringLiteral("Die aktuell geöffnete DB:\r\n/x/privat.db\r\nwird im Unterverzeichnis "
                            "\"..\\SicherungDB\" gespeichert."));
}

void TestDbWechsel::compaction() {
    test::TestDb t;
    t.db->exec("CREATE TABLE ballast (x BLOB);");
    // Writes 50 times 20000 bytes, about 1 MB, which outweighs the rest of the book so that the
    // halving check below has a wide margin.
    for (int i = 0; i < 50; ++i)
        t.db->exec("INSERT INTO ballast VALUES (zeroblob(20000));");
    // Dropping the table only marks its pages as free; SQLite normally keeps the file at its size
    // until a vacuum rewrites it.
    t.db->exec("DROP TABLE ballast;");
    const qint64 before = QFileInfo(t.path).size();
    datenbankKomprimieren(*t.db);
    QVERIFY2(QFileInfo(t.path).size() < before / 2, qPrintable(QString::number(QFileInfo(t.path).size())));
    QCOMPARE(meldungKomprimiert("a.db"),
             QStringLiteral("Die Datenbank \"a.db\" wurde erfolgreich komprimiert (Vacuum)!"));
}

void TestDbWechsel::digest_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("abc") << "abc" << QByteArray("abc");
    QTest::newRow("upper case is another password") << "ABC" << QByteArray("ABC");
    // The e after ß is written as \x65 because a hex escape takes every hex digit that follows, so
    // "\x9fe" would be read as one longer number.
    QTest::newRow("umlaut as UTF-8") << "Grüße€" << QByteArray("Gr\xc3\xbc\xc3\x9f\x65\xe2\x82\xac");
}

void TestDbWechsel::digest() {
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    const QString d = passwortDigest(text);
    // SHA-512 yields 64 bytes, and two hex digits for each make 128.
    QCOMPARE(d.size(), 128);
    QCOMPARE(d, d.toUpper());
    QCOMPARE(d.toLatin1(), QCryptographicHash::hash(bytes, QCryptographicHash::Sha512).toHex().toUpper());
    // A fixed literal pins the digest without leaning on QCryptographicHash, which the comparison
    // above uses.
    if (text == "abc")
        QCOMPARE(d, QStringLiteral("DDAF35A193617ABACC417349AE20413112E6FA4E89A97EA20A9EEEE64B55D39A"
                                   "2192992A274FC1A836BA3C23A3FEEBBD454D4423643CE80E2A9AC94FA54CA49F"));
    // The second half lets the row pass whose text is lower case already, "abc"; for the other two
    // the digests have to differ.
    QVERIFY(passwortDigest(text) != passwortDigest(text.toLower()) || text == text.toLower());
    // An empty password stays empty instead of becoming the hash of zero bytes, so an empty stored
    // value can stand for no password.
    QCOMPARE(passwortDigest(QString()), QString());
}

void TestDbWechsel::passwordChange_data() {
    QTest::addColumn<QString>("old");
    QTest::addColumn<QString>("neu1");
    QTest::addColumn<QString>("neu2");
    // The enum travels as an int, which a test column can hold without registering a type.
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("stored");
    QTest::newRow("differ") << ""
                            << "abc"
                            << "abd" << int(PasswortAenderung::NichtGleich) << "";
    QTest::newRow("created") << ""
                             << "abc"
                             << "abc" << int(PasswortAenderung::Erstellt) << passwortDigest("abc");
    QTest::newRow("changed") << "alt"
                             << "abc"
                             << "abc" << int(PasswortAenderung::Geaendert) << passwortDigest("abc");
    // Two empty entries remove a stored password and count as a change. With nothing stored, the
    // same entries give KeinPasswort, so the result depends on what the book held before.
    QTest::newRow("removed") << "alt"
                             << ""
                             << "" << int(PasswortAenderung::Geaendert) << "";
    QTest::newRow("none and none") << ""
                                   << ""
                                   << "" << int(PasswortAenderung::KeinPasswort) << "";
    // The comparison of the two entries comes before any write, so the old digest must survive.
    QTest::newRow("differ keeps old") << "alt"
                                      << "x"
                                      << "y" << int(PasswortAenderung::NichtGleich) << passwortDigest("alt");
}

void TestDbWechsel::passwordChange() {
    QFETCH(QString, old);
    QFETCH(QString, neu1);
    QFETCH(QString, neu2);
    QFETCH(int, result);
    QFETCH(QString, stored);
    test::TestDb t;
    // The starting password is set through the function under test itself. With an empty old value
    // the call is skipped, which leaves the new book's column NULL.
    if (!old.isEmpty())
        passwortAendern(*t.db, old, old);
    QCOMPARE(int(passwortAendern(*t.db, neu1, neu2)), result);
    QCOMPARE(gespeichertesPasswort(*t.db), stored);
    // The book's single version row has to be updated; an inserted second row would make later
    // reads of it ambiguous.
    QCOMPARE(t.db->value("SELECT count(*) FROM version;").toInt(), 1);
}

void TestDbWechsel::gateCheck() {
    test::TestDb t;
    // A new book has no password: anything passes.
    QVERIFY(t.db->value("SELECT passwort FROM version;").isNull());
    QVERIFY(passwortRichtig(*t.db, QString()));
    passwortAendern(*t.db, "Geheim", "Geheim");
    // The column holds the digest and not the typed text.
    QCOMPARE(t.db->value("SELECT passwort FROM version;").toString(), passwortDigest("Geheim"));
    QVERIFY(passwortRichtig(*t.db, "Geheim"));
    QVERIFY(!passwortRichtig(*t.db, "geheim"));
    // An empty entry passed while no password was set and must fail now that there is one.
    QVERIFY(!passwortRichtig(*t.db, QString()));
}

// The test needs no window system. The moc output is included below because the Q_OBJECT class is
// defined in this .cpp.
QTEST_GUILESS_MAIN(TestDbWechsel)
#include "tst_dbwechsel.moc"
