// Files the program writes: backups, dated copies and CSV exports.
#include "common/Clock.h"
#include "common/Schreibziel.h"
#include "csv/CsvExport.h"
#include "db/BackupRotation.h"
#include "db/Sicherung.h"
#include "Schreibsperren.h"
#include "TestDb.h"

#include <cerrno>
#include <filesystem>
#include <QDir>
#include <QFile>
#include <QTest>
#include <sys/stat.h>
#include <system_error>

using namespace ww;
using test::readAll;
using test::writeFile;

namespace {

namespace fs = std::filesystem;

fs::path nativ(const QString& path) {
    return fs::path(QFile::encodeName(path).toStdString());
}

// The permission bits of a file, as "ls" shows them in octal.
int bits(const QString& path) {
    return int(fs::status(nativ(path)).permissions() & fs::perms::all);
}

// Hidden and System are asked for so that dot files and dangling links are listed too, and nothing
// left behind goes unnoticed. Sorting by name lets two listings be compared directly.
QStringList entries(const QString& dir) {
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                               QDir::Name);
}

// One more broker, so that every state of the book differs from the last.
void aendern(Database& db, const QString& name) {
    db.exec(QStringLiteral("INSERT INTO broker (name) VALUES (:N);"), {{":N", name}});
}

QString generation(const QString& backupDir, int n) {
    return QDir(backupDir).filePath(QStringLiteral("test.db.bak%1").arg(n));
}

// Sets the process's umask for as long as it lives.
class Umask final {
public:
    // umask() sets the new mask and returns the old one in the same call, so the old one is kept
    // here for the destructor. The destructor also runs when a failed QVERIFY leaves the test
    // function early; otherwise the mask would stay in force for later tests.
    explicit Umask(mode_t mask) : m_old(umask(mask)) {}
    ~Umask() { umask(m_old); }
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;

private:
    mode_t m_old;
};

} // namespace

// Qt Test runs each slot once per row of the _data slot of the same name, or once if there is
// none. Each test sets up its own TestDb, so no files pass from one to the next.
class TestDateien : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void failedBackupKeepsGenerations_data();
    void failedBackupKeepsGenerations();
    void leftoversOfKilledCopyRemoved();
    void copiesKeepPermissionBits_data();
    void copiesKeepPermissionBits();
    void exportSaysWhyItFailed_data();
    void exportSaysWhyItFailed();
    void onlyRegularFilesReplaced_data();
    void onlyRegularFilesReplaced();
};

void TestDateien::failedBackupKeepsGenerations_data() {
    QTest::addColumn<bool>("diskFull"); // else the folder cannot be written
    QTest::newRow("full disk") << true;
    QTest::newRow("read-only folder") << false;
}

// Five starts on a full disk leave all five generations, and the next start
// with room rotates as usual.
void TestDateien::failedBackupKeepsGenerations() {
    QFETCH(bool, diskFull);
    test::TestDb t;
    const QString backupDir = t.dir.filePath(QStringLiteral("BackupDB"));
    // The broker added before each start makes the five copies differ: bak1 ends up with B1 to B5,
    // bak5 with only B1 of these. A mix-up of generations would otherwise go unseen.
    for (int start = 1; start <= 5; ++start) {
        aendern(*t.db, QStringLiteral("B%1").arg(start));
        QVERIFY(rotateBackups(*t.db, backupDir));
    }
    QList<QByteArray> vorher;
    for (int n = 1; n <= 5; ++n)
        vorher << readAll(generation(backupDir, n));
    // Index 4 is bak5. Were it empty, or the newest two alike, the comparisons after the failed
    // starts would prove little.
    QVERIFY(!vorher[4].isEmpty() && vorher[0] != vorher[1]);
    const QStringList dateien = entries(backupDir);

    // Written before the obstacle goes up, since it has to reach the book. The name sorts after B1
    // to B5, so max(name) finds it below.
    aendern(*t.db, QStringLiteral("Neu"));
    {
        // Both pointers start empty and only one is filled. Leaving the block lifts the obstacle,
        // so the last start below can write again; the return in QSKIP lifts it too.
        std::unique_ptr<test::DiskFull> voll;
        std::unique_ptr<test::Schreibschutz> schutz;
        if (diskFull) {
            voll = std::make_unique<test::DiskFull>(8192);
        } else {
            schutz = std::make_unique<test::Schreibschutz>(backupDir);
            if (!schutz->ok())
                QSKIP("the folder cannot be made read-only here");
        }
        // As many failures as there are generations: if a failed start still shifted the files,
        // each would push out one old copy, and after five none of them would be left.
        for (int start = 1; start <= 5; ++start)
            QVERIFY2(!rotateBackups(*t.db, backupDir), qPrintable(QStringLiteral("start %1").arg(start)));
    }
    for (int n = 1; n <= 5; ++n)
        QVERIFY2(readAll(generation(backupDir, n)) == vorher[n - 1],
                 qPrintable(QStringLiteral("generation %1").arg(n)));
    QCOMPARE(entries(backupDir), dateien); // nothing half-made left behind

    QVERIFY(rotateBackups(*t.db, backupDir));
    // The old bak1 must come out as bak2 byte for byte; the failed starts in between count for
    // nothing.
    QCOMPARE(readAll(generation(backupDir, 2)), vorher[0]);
    QCOMPARE(Database(generation(backupDir, 1)).value("SELECT max(name) FROM broker;").toString(),
             QStringLiteral("Neu"));
    // The same names as before: the new copy has pushed out the oldest instead of adding a bak6.
    QCOMPARE(entries(backupDir), dateien);
}

// What a killed copy left is removed at the next run; other files stay.
void TestDateien::leftoversOfKilledCopyRemoved() {
    test::TestDb t;
    const QString backupDir = t.dir.filePath(QStringLiteral("BackupDB"));
    const QString sicherungDir = t.dir.filePath(QStringLiteral("SicherungDB"));
    QVERIFY(QDir().mkpath(backupDir) && QDir().mkpath(sicherungDir));
    // Each copy's own name, and the one name earlier releases gave every copy.
    const QStringList reste{"BackupDB/test.db.bak1.tmp",
                            "BackupDB/test.db.bak1.tmp-journal",
                            "BackupDB/test.db.bak1.0a1b2c3d.tmp",
                            "BackupDB/test.db.bak1.0a1b2c3d.tmp-journal",
                            "SicherungDB/2001-02-03_test.db.tmp",
                            "SicherungDB/2001-02-03_test.db.tmp-journal",
                            "SicherungDB/2001-02-03_test.db.ffff0000.tmp"};
    // Another book's copy may be under way in the same folder, and the user's files are the user's.
    const QStringList fremde{"BackupDB/anderes.db.bak1.tmp",
                             "BackupDB/anderes.db.bak1.0a1b2c3d.tmp",
                             "BackupDB/notiz.tmp",
                             "BackupDB/test.db.bak1.tmp.txt",
                             "BackupDB/test.db.bak1.notiz.tmp",
                             "SicherungDB/2001-02-03_anderes.db.tmp",
                             "SicherungDB/2001-02-03_xtest.db.tmp",
                             "SicherungDB/2001-02-03_test.db.0a1b.tmp"};
    for (const QString& name : reste + fremde)
        writeFile(t.dir.filePath(name), "halbe Kopie");

    QVERIFY(rotateBackups(*t.db, backupDir));
    QVERIFY(datenbankSichern(*t.db, t.dir.path()));
    for (const QString& name : reste)
        QVERIFY2(!QFileInfo::exists(t.dir.filePath(name)), qPrintable(name));
    // What stays differs from a leftover in small ways: another book's name, an ending after .tmp,
    // or a middle part that is not eight hex digits. So 0a1b2c3d goes, while 0a1b and notiz stay.
    for (const QString& name : fremde)
        QVERIFY2(readAll(t.dir.filePath(name)) == "halbe Kopie", qPrintable(name));
    // The old bak1.tmp and its journal must not have found their way into the new copy; SQLite
    // answers "ok" for a sound database.
    QCOMPARE(Database(generation(backupDir, 1)).value("PRAGMA integrity_check;").toString(),
             QStringLiteral("ok"));
}

// Each row has a mode that plain file creation would miss. With 0666 and umask 022 a new file gets
// 0644, wider than 0600 or 0640; with umask 077 it gets 0600, narrower than 0644.
void TestDateien::copiesKeepPermissionBits_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("mask");
    QTest::newRow("0600, umask 022") << 0600 << 022;
    QTest::newRow("0640, umask 022") << 0640 << 022;
    QTest::newRow("0644, umask 077") << 0644 << 077;
}

void TestDateien::copiesKeepPermissionBits() {
    QFETCH(int, mode);
    QFETCH(int, mask);
    test::TestDb t;
    QCOMPARE(chmod(QFile::encodeName(t.path).constData(), mode_t(mode)), 0);
    const QString backupDir = t.dir.filePath(QStringLiteral("BackupDB"));
    Umask umaske{mode_t(mask)};
    QVERIFY(rotateBackups(*t.db, backupDir));
    QVERIFY(rotateBackups(*t.db, backupDir));
    QVERIFY(datenbankSichern(*t.db, t.dir.path()));
    const QStringList kopien{generation(backupDir, 1), generation(backupDir, 2),
                             sicherungsPfad(t.dir.path(), t.path, Clock::today())};
    for (const QString& kopie : kopien)
        QVERIFY2(bits(kopie) == mode, qPrintable(QStringLiteral("%1: %2").arg(kopie).arg(bits(kopie), 0, 8)));
}

void TestDateien::exportSaysWhyItFailed_data() {
    QTest::addColumn<QString>("fall");
    QTest::addColumn<int>("zeilen"); // bookings in the book; 2000 make more than one block of output
    QTest::addColumn<int>("fehlernummer");
    // The limit shows itself as EFBIG, the error for a file grown past its permitted size, and not
    // as the ENOSPC of a disk that is really full.
    QTest::newRow("full disk, small file") << "voll" << 0 << int(EFBIG);
    QTest::newRow("full disk, large file") << "voll" << 2000 << int(EFBIG);
    // Permission bits do not stop root, so for root the refusal has to come in another way, as
    // EPERM; other users get EACCES.
    QTest::newRow("read-only folder") << "schreibschutz" << 0 << int(geteuid() == 0 ? EPERM : EACCES);
    QTest::newRow("path under a file") << "unter Datei" << 0 << int(ENOTDIR);
}

// A failed export names its cause in German, and leaves nothing behind.
void TestDateien::exportSaysWhyItFailed() {
    QFETCH(QString, fall);
    QFETCH(int, zeilen);
    QFETCH(int, fehlernummer);
    test::TestDb t;
    {
        Transaction tx(*t.db);
        for (int i = 0; i < zeilen; ++i)
            t.db->exec(QStringLiteral("INSERT INTO konto (datum, buchungsart, kontoname, betrag, notiz) "
                                      "VALUES ('2024-01-02', 'Einzahlung', 'Comdirect', 100, :N);"),
                       {{":N", QStringLiteral("Buchung %1 mit etwas Text").arg(i)}});
        tx.commit();
    }
    const QString ziel = t.dir.filePath(QStringLiteral("ziel"));
    QVERIFY(QDir().mkpath(ziel));
    writeFile(t.dir.filePath("datei.txt"), "Text");
    const QString path = fall == "unter Datei" ? t.dir.filePath("datei.txt/Konten.csv")
                                               : QDir(ziel).filePath(QStringLiteral("Konten.csv"));
    const QString erwartet =
        "Die Datei \"" + path + "\" konnte nicht geschrieben werden.\r\n" + schreibfehlerSatz(fehlernummer);
    // Declared outside the branches, so that each obstacle ends with its branch and the checks run
    // with writing possible again.
    ExportErgebnis e;
    if (fall == "voll") {
        test::DiskFull voll(16);
        e = csvExportieren(*t.db, CsvArt::Konten, path);
    } else if (fall == "schreibschutz") {
        test::Schreibschutz schutz(ziel);
        if (!schutz.ok())
            QSKIP("the folder cannot be made read-only here");
        e = csvExportieren(*t.db, CsvArt::Konten, path);
    } else {
        e = csvExportieren(*t.db, CsvArt::Konten, path);
    }
    QCOMPARE(e.status, ExportErgebnis::Status::NichtGeschrieben);
    QCOMPARE(e.fehlernummer, fehlernummer);
    const QString fehler = exportMeldung(e);
    QCOMPARE(fehler, erwartet);
    // erwartet takes its sentence from schreibfehlerSatz, so a fallback text could match on both
    // sides of the comparison. This line rules such a text out.
    QVERIFY(!fehler.contains(QLatin1String("Unbekannt")) && !fehler.contains(QLatin1String("Unknown")));
    QCOMPARE(entries(ziel), QStringList());
    QCOMPARE(readAll(t.dir.filePath("datei.txt")), QByteArray("Text"));
}

void TestDateien::onlyRegularFilesReplaced_data() {
    QTest::addColumn<QString>("art");
    QTest::addColumn<Ziel>("erwartet");
    QTest::newRow("nothing") << "frei" << Ziel::Frei;
    QTest::newRow("regular file") << "datei" << Ziel::Datei;
    QTest::newRow("link to a regular file") << "verweis datei" << Ziel::Datei;
    QTest::newRow("folder") << "ordner" << Ziel::Ordner;
    QTest::newRow("link to a folder") << "verweis ordner" << Ziel::Ordner;
    QTest::newRow("fifo") << "fifo" << Ziel::Sonderdatei;
    QTest::newRow("link to a device") << "verweis gerät" << Ziel::Sonderdatei;
    QTest::newRow("dangling link") << "verweis leer" << Ziel::VerweisInsLeere;
}

// The export replaces a regular file (through a link: the file it names) and
// refuses everything else, leaving it as it was.
void TestDateien::onlyRegularFilesReplaced() {
    QFETCH(QString, art);
    QFETCH(Ziel, erwartet);
    test::TestDb t;
    const QString path = t.dir.filePath(QStringLiteral("Wertpapiere.csv"));
    const QString datei = t.dir.filePath(QStringLiteral("andere.csv"));
    writeFile(datei, "alt");
    // "frei" matches no branch, so nothing is made at path. The link to fehlt/neu.csv points into
    // a folder that does not exist either.
    if (art == "datei")
        writeFile(path, "alt");
    else if (art == "ordner")
        QVERIFY(QDir().mkdir(path));
    else if (art == "fifo")
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (art == "verweis datei")
        QVERIFY(QFile::link(datei, path));
    else if (art == "verweis ordner")
        QVERIFY(QFile::link(t.dir.path(), path));
    else if (art == "verweis gerät")
        QVERIFY(QFile::link(QStringLiteral("/dev/null"), path));
    else if (art == "verweis leer")
        QVERIFY(QFile::link(t.dir.filePath(QStringLiteral("fehlt/neu.csv")), path));
    QCOMPARE(schreibzielPruefen(path), erwartet);
    // symlink_status() looks at the link itself and does not follow it, so a link is remembered as
    // a link.
    const fs::file_type typVorher = fs::symlink_status(nativ(path)).type();

    const ExportErgebnis e = csvExportieren(*t.db, CsvArt::Wertpapiere, path);
    const bool geschrieben = e.status == ExportErgebnis::Status::Geschrieben;
    QCOMPARE(geschrieben, zielErsetzbar(erwartet));
    // Only the free path may change its type. For a link to a regular file this means that the
    // link stays and the file behind it is rewritten.
    QCOMPARE(fs::symlink_status(nativ(path)).type(), art == "frei" ? fs::file_type::regular : typVorher);
    if (!geschrieben) {
        QCOMPARE(e.status, ExportErgebnis::Status::ZielKeineDatei);
        QCOMPARE(e.ziel, erwartet);
        QCOMPARE(exportMeldung(e), meldungZielKeineDatei(path, erwartet));
        // The comparison before would also hold for two empty texts.
        QVERIFY(!exportMeldung(e).isEmpty());
        QCOMPARE(readAll(datei), QByteArray("alt"));
        // Writing through the dangling link would need this folder; it must not have been created.
        QVERIFY(!QFileInfo::exists(t.dir.filePath(QStringLiteral("fehlt"))));
        // A process running as root could replace the device by a plain file, so it is looked at
        // too.
        QVERIFY(fs::is_character_file(fs::status("/dev/null")));
        return;
    }
    const QByteArray csv = readAll(path);
    QVERIFY2(csv.startsWith("Wertpapier;ISIN;Typ;Notiz\r\n"), csv.constData());
    QCOMPARE(readAll(datei), art == "verweis datei" ? csv : QByteArray("alt"));
}

QTEST_GUILESS_MAIN(TestDateien)
#include "tst_dateien.moc"
