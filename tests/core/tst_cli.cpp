/*
 * Drives the command-line program from outside: a test lets it work in a temporary folder, then
 * checks exit code, both output streams, the files left behind and the book itself, which it reads
 * through its own Database connection. The helpers at the top run the program, make a demo book
 * that ww.ini names as the active one, point the price lookups at a local server and take
 * snapshots to compare before and after a command. A demo book has to exist before a command can
 * be called without --db. The codes expected are 0 for success, 1 for a failure, 2 for a wrong
 * call, 3 for prices that could not be fetched and 4 for findings in the book.
 */
#include "buch/BuchSperre.h"
#include "CliLauf.h"
#include "common/Formats.h"
#include "common/IniFile.h"
#include "common/Schreibziel.h"
#include "db/Database.h"
#include "db/Passwort.h"
#include "db/Schema.h"
#include "HttpTestServer.h"
#include "prices/Kursaktualisierung.h"
#include "TestDb.h"
#include "undo/Rueckgaengig.h"
#include "undo/Verlauf.h"

#include <filesystem>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace ww;
using test::readAll;
using test::writeFile;

namespace {

using test::Lauf;

// With ausgabe, the tool's standard output goes to that file.
Lauf cli(const QString& dir, const QStringList& args, rlim_t fileLimit = 0, const QString& ausgabe = {}) {
    // A fileLimit of 0 means no limit rather than a limit of no bytes, since calls that leave it
    // at 0 create whole books. A caller that wants ausgabe alone still has to pass the 0 before
    // it.
    return test::cliLaufen(QStringLiteral(WW_CLI), dir, args, fileLimit, ausgabe);
}

// A small demo book in dir, the active one of its ww.ini.
QString demoBuch(const QString& dir) {
    // --ini enters the new book in ww.ini, so later calls in this folder reach it without --db. A
    // failed QCOMPARE would only return from this helper and let the test run on without a book;
    // qFatal ends the whole test program instead.
    if (cli(dir, {"demo", "Demo", "--positionen", "6", "--jahre", "1", "--ini"}).code != 0)
        qFatal("demo book not created");
    return dir + QStringLiteral("/Demo.db");
}

// Both price servers of ww.ini in dir.
void kursServer(const QString& dir, const QString& url) {
    // Call this after demoBuch, whose --ini run has entered the book in the same ww.ini. Both
    // addresses get the same server, so whichever source a security is looked up at, the request
    // stays on this machine.
    IniFile ini(dir + QStringLiteral("/ww.ini"));
    ini.setValue(QStringLiteral("Internet"), QStringLiteral("TradegateURL"), url);
    ini.setValue(QStringLiteral("Internet"), QStringLiteral("ArivaURL"), url);
}

// Every stored price of the depot and the watchlist, one line per security.
QStringList gespeicherteKurse(const QString& path) {
    // The price time is read along with the price, so a command that stored the same price with a
    // new time would also count as a change. Ordering by id makes two snapshots comparable line by
    // line, and a null value becomes an empty field between two bars.
    Database db(path);
    QStringList zeilen;
    for (const QString& sql :
         {QStringLiteral("SELECT id, aktuellerkurs, vortagp, kurszeit FROM depot ORDER BY id;"),
          QStringLiteral("SELECT id, kurs, kurszeit FROM wertpapiere ORDER BY id;")})
        for (const Row& r : db.rows(sql)) {
            QStringList felder;
            for (const QVariant& v : r)
                felder << v.toString();
            zeilen << felder.join('|');
        }
    return zeilen;
}

// The connection lives only for this call, so a snapshot taken before a command is closed again
// when the command starts.
QByteArray inhalt(const QString& path) {
    Database db(path);
    return test::buchInhalt(db);
}

// Sorting drops the row order from the comparison, as two books may hand out the same rows in a
// different order. The header is sorted in among the data and counts as a line; the empty piece
// after the last CR LF is skipped. Six rows therefore give seven entries.
QStringList sortierteZeilen(const QString& path) {
    QStringList zeilen = QString::fromUtf8(readAll(path)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    zeilen.sort();
    return zeilen;
}

} // namespace

// Qt Test calls a slot ending in _data first and then runs the slot of the same name once for each
// row it added. Each test makes its own temporary folder, so no test depends on what another left
// behind or on their order.
class TestCli : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initMakesBook();
    void failedForceKeepsOldBook();
    void controlCharactersRefused_data();
    void controlCharactersRefused();
    void commandsWorkOnDemoBook();
    void bewertungMitRendite();
    void bewertungKurzerZeitraum();
    void pruefenReportsFindingsAndDamage();
    void failuresExplained_data();
    void failuresExplained();
    void sharedSetUpEveryCommand_data();
    void sharedSetUpEveryCommand();
    void helpListsEveryCommand();
    void passwordGate_data();
    void passwordGate();
    void kurseUnreachableServerKeepsPrices();
    void kurseFromServer();
    void exportImportRoundTrip_data();
    void exportImportRoundTrip();
    void importFailureLeavesBookUnchanged_data();
    void importFailureLeavesBookUnchanged();
    void lockedBookRefusesWriting();
    void kurshistorieUndWertverlauf();
    void unlesbaresDatum();
    void exportReplacesOnlyRegularFiles_data();
    void exportReplacesOnlyRegularFiles();
    void exportToStandardOutput();
    void unwritableOutputFails();
};

// The bare name "depot" becomes depot.db in the working folder, while ww.ini receives the full
// path in a line ended by CR LF. The second init shows that the file of the first is not
// overwritten silently.
void TestCli::initMakesBook() {
    QTemporaryDir dir;
    QCOMPARE(cli(dir.path(), {"init", "depot", "--ini"}).code, 0);
    Database db(dir.filePath("depot.db"));
    QCOMPARE(db.value("SELECT count(*) FROM performance;").toInt(), 156);
    QVERIFY(
        readAll(dir.filePath("ww.ini")).contains("DB_aktiv=" + dir.filePath("depot.db").toUtf8() + "\r\n"));
    // Without --force an existing book is refused.
    QCOMPARE(cli(dir.path(), {"init", "depot"}).code, 1);
}

// A new book that cannot be finished must not cost the old one. The file is compared byte for
// byte, so even a partly overwritten old book would fail the test.
void TestCli::failedForceKeepsOldBook() {
    QTemporaryDir dir;
    const QString path = dir.filePath("depot.db");
    createDatabaseFile(path);
    // The temporary Database closes at the end of this statement, so the bytes read next are those
    // of a file no connection is still writing to. The broker 'Alt' marks the old book.
    Database(path).exec("INSERT INTO broker (name) VALUES ('Alt');");
    const QByteArray old = readAll(path);

    // 8192 bytes are two SQLite pages of 4096, and each table needs at least a page of its own, so
    // the new book cannot be completed within the limit.
    const Lauf lauf = cli(dir.path(), {"init", "depot", "--force"}, 8192);
    QCOMPARE(lauf.code, 1);
    QVERIFY2(lauf.err.startsWith("Fehler: "), qPrintable(lauf.err));
    QCOMPARE(readAll(path), old);
    // The folder must hold the old book and nothing else: a half-written file or a journal left
    // beside it would appear in this list.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList{"depot.db"});

    // The same call without the limit succeeds, which shows that the limit caused the failure
    // above. The broker count of 0 proves that this time the old book, with its 'Alt', was really
    // replaced.
    QCOMPARE(cli(dir.path(), {"init", "depot", "--force"}).code, 0);
    QCOMPARE(Database(path).value("SELECT count(*) FROM broker;").toInt(), 0);
}

// The first row shows what is at stake: written to ww.ini as it stands, the name would end its
// line early and its second half would be read as a DB_aktiv entry of its own. The escape row
// would clear a terminal that printed the name.
void TestCli::controlCharactersRefused_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("line feed") << "depot\nDB_aktiv=/etc/passwd";
    QTest::newRow("carriage return") << "de\rpot";
    QTest::newRow("tab") << "dep\tot";
    QTest::newRow("escape") << "depot\x1b[2J";
}

void TestCli::controlCharactersRefused() {
    QFETCH(QString, name);
    QTemporaryDir dir;
    const Lauf lauf = cli(dir.path(), {"init", name, "--ini"});
    QCOMPARE(lauf.code, 1);
    QVERIFY2(lauf.err.contains("Steuerzeichen"), qPrintable(lauf.err));
    // The name has to be refused before anything is written: the list covers folders as well as
    // files, so neither a book nor a ww.ini may be there.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

void TestCli::commandsWorkOnDemoBook() {
    QTemporaryDir dir;
    QCOMPARE(cli(dir.path(), {"demo", "Demo", "--positionen", "8", "--jahre", "2", "--ini"}).code, 0);
    // This connection stays open across the commands below; its later queries read what they have
    // written to the file.
    Database db(dir.filePath("Demo.db"));
    QCOMPARE(db.value("SELECT count(*) FROM depot;").toInt(), 8);

    const Lauf tabelle = cli(dir.path(), {"bewertung"});
    QCOMPARE(tabelle.code, 0);
    QVERIFY2(tabelle.out.contains(QRegularExpression("Positionsanzahl:\\s+8\n")), qPrintable(tabelle.out));
    for (const Row& r : db.rows("SELECT isin FROM depot;"))
        QVERIFY2(tabelle.out.contains(r[0].toString()), qPrintable(r[0].toString()));

    // The valuation was written, and the CSV lines carry the same market values to the cent.
    const Lauf csv = cli(dir.path(), {"bewertung", "--csv"});
    QCOMPARE(csv.code, 0);
    // Nine lines are the header and the eight positions.
    const QStringList zeilen = csv.out.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(zeilen.size(), 9);
    // The column is found by its heading, so further columns do not disturb the test. indexOf
    // returns -1 for a missing heading, which the check below catches before it is used as an
    // index.
    const int spalte = zeilen[0].split(';').indexOf("Marktwert");
    QVERIFY(spalte > 0);
    // Each value is turned into whole cents before adding, so no binary fractions pile up: "12,34"
    // becomes 12.34 and then 1234. The query rounds each row before the sum for the same reason:
    // five values of 1.004 add up to 5.02, but the five printed amounts only to 5.00.
    qint64 cent = 0;
    for (const QString& z : zeilen.mid(1))
        cent += qRound64(z.split(';')[spalte].replace(',', '.').toDouble() * 100);
    QCOMPARE(cent, qRound64(db.value("SELECT total(round(marktwert, 2)) FROM depot;").toDouble() * 100));
    // Without this, a valuation that wrote nothing would pass as 0 equal to 0.
    QVERIFY(cent > 0);

    const Lauf pruefen = cli(dir.path(), {"pruefen"});
    QCOMPARE(pruefen.code, 0);
    QVERIFY(pruefen.out.contains("Keine Befunde"));
}

void TestCli::bewertungMitRendite() {
    QTemporaryDir dir;
    QCOMPARE(cli(dir.path(), {"init", "depot", "--ini"}).code, 0);
    {
        // 730 days ago (two years of 365 days) 1000 paid in and spent on a buy
        // of 990 + 10 fee; today the position is worth 1210: 10 % a year, for
        // the position and, with no cash left, for the depot.
        Database db(dir.filePath("depot.db"));
        // The days are counted instead of going back two calendar years, which may hold a leap day
        // and then last 731 days. With 730 days the period is exactly 2 years of 365, and 1000 *
        // 1.1 * 1.1 = 1210 comes out at a round 10 %.
        const QString damals = QDate::currentDate().addDays(-730).toString(Qt::ISODate);
        db.exec("INSERT INTO broker (name, standard) VALUES ('Comdirect', 1);");
        db.exec("INSERT INTO konto (datum, buchungsart, kontoname, betrag) VALUES (:D, 'Einzahlung', "
                "'Comdirect', 1000);",
                {{":D", damals}});
        db.exec(
            "INSERT INTO orderbuch (datum, art, isin, wertpapier, typ, stueck, kurs, gebuehr, preis, broker) "
            "VALUES (:D, 'Kauf', 'DE000BASF111', 'BASF SE', 'Aktie', 10, 99, 10, 990, 'Comdirect');",
            {{":D", damals + " 10:00"}});
        // The fee stands apart from the purchase price: 990 + 10 uses up the deposit of 1000, and
        // 10 pieces at 121 give the 1210. A rate worked out from the 990 alone would not be 10 %.
        db.exec(
            "INSERT INTO depot (isin, wertpapier, typ, stueck, kaufkurs, kaufpreis, aktuellerkurs, broker, "
            "datum, gebuehren) VALUES ('DE000BASF111', 'BASF SE', 'Aktie', 10, 99, 990, 121, 'Comdirect', "
            ":D, 10);",
            {{":D", damals}});
    }
    // Run first without the option, both to see that no rates appear unasked and to have a text to
    // compare with.
    const Lauf ohne = cli(dir.path(), {"bewertung"});
    QCOMPARE(ohne.code, 0);
    QVERIFY2(!ohne.out.contains("IZF") && !ohne.out.contains("TTWROR"), qPrintable(ohne.out));

    const Lauf mit = cli(dir.path(), {"bewertung", "--rendite"});
    QCOMPARE(mit.code, 0);
    // The overview and the table are the same, with the rate as the last column, and the depot's rates below.
    const qsizetype tabelle = ohne.out.indexOf("\nWertpapier ");
    // The text is compared only up to the table's header line, because in the table each line
    // gains a column with --rendite. A position of -1 or 0 would make the comparison below
    // meaningless.
    QVERIFY(tabelle > 0);
    QCOMPARE(mit.out.left(tabelle), ohne.out.left(tabelle));
    const QStringList zeilen = mit.out.split('\n');
    const qsizetype kopf = zeilen.indexOf(QRegularExpression("^Wertpapier .*IZF$"));
    QVERIFY2(kopf >= 0, qPrintable(mit.out));
    // Each rate with its period: 21 % in the two years, 10 % a year.
    QVERIFY2(zeilen[kopf + 1].startsWith("BASF SE") &&
                 zeilen[kopf + 1].endsWith("  21,00 % in 2 Jahren (10,00 % p. a.)"),
             qPrintable(zeilen[kopf + 1]));
    QVERIFY2(
        mit.out.contains(QRegularExpression("\nIZF Depot:\\s+21,00 % in 2 Jahren \\(10,00 % p\\. a\\.\\)\n")),
        qPrintable(mit.out));
    // The line is printed even when there is nothing to work the figure out from, with words in
    // place of a number.
    QVERIFY2(mit.out.contains(QRegularExpression("\nTTWROR:\\s+keine Daten\n")), qPrintable(mit.out));

    const Lauf csv = cli(dir.path(), {"bewertung", "--csv", "--rendite"});
    QCOMPARE(csv.code, 0);
    const QStringList csvZeilen = csv.out.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(csvZeilen.size(), 2);
    // The period's return and the days follow the annual rate: 1210 / 1000 - 1 is 21 % over 730
    // days, or 10 % a year. The percent signs stand in the headings, so the fields hold bare
    // numbers.
    QVERIFY2(csvZeilen[0].endsWith(";IZF %;IZF Zeitraum %;IZF Tage") &&
                 csvZeilen[1].endsWith(";10,00;21,00;730"),
             qPrintable(csv.out));
}

// Five days after the first deposit: the return of the five days, not an
// annual rate of thousands of percent; a price set to 0 is a total loss.
void TestCli::bewertungKurzerZeitraum() {
    // Over so few days the table and the depot line show only the period's return, without the "p.
    // a." part that the two-year test expects.
    QTemporaryDir dir;
    QCOMPARE(cli(dir.path(), {"init", "depot", "--ini"}).code, 0);
    {
        // 2000 paid in, two buys of 1000; BASF worth 1050 (+5 %), SAP priced
        // at 0 by hand: the depot 1050 from 2000, −47.5 %.
        Database db(dir.filePath("depot.db"));
        const QString damals = QDate::currentDate().addDays(-5).toString(Qt::ISODate);
        const QString gestern = QDate::currentDate().addDays(-1).toString(Qt::ISODate);
        db.exec("INSERT INTO broker (name, standard) VALUES ('Comdirect', 1);");
        db.exec("INSERT INTO konto (datum, buchungsart, kontoname, betrag) VALUES (:D, 'Einzahlung', "
                "'Comdirect', 2000);",
                {{":D", damals}});
        // No fee is given here, so each buy costs exactly 1000 and the two use up the whole
        // deposit of 2000.
        db.exec(
            "INSERT INTO orderbuch (datum, art, isin, wertpapier, typ, stueck, kurs, preis, broker) VALUES "
            "(:D, 'Kauf', 'DE000BASF111', 'BASF SE', 'Aktie', 10, 100, 1000, 'Comdirect'), "
            "(:D, 'Kauf', 'DE0007164600', 'SAP SE', 'Aktie', 10, 100, 1000, 'Comdirect');",
            {{":D", damals + " 10:00"}});
        // SAP has a price of 0 with a price time, BASF a price of 105 without one. The 0 has to
        // count as a real price and not as a missing one: 10 * 105 + 10 * 0 = 1050, and 1050 /
        // 2000 - 1 is -47.5 %.
        db.exec(
            "INSERT INTO depot (isin, wertpapier, typ, stueck, kaufkurs, kaufpreis, aktuellerkurs, kurszeit, "
            "broker, datum) VALUES ('DE000BASF111', 'BASF SE', 'Aktie', 10, 100, 1000, 105, NULL, "
            "'Comdirect', :D), ('DE0007164600', 'SAP SE', 'Aktie', 10, 100, 1000, 0, :Z, 'Comdirect', :D);",
            {{":D", damals}, {":Z", gestern + " 18:00:00.000"}});
    }
    const Lauf mit = cli(dir.path(), {"bewertung", "--rendite"});
    QCOMPARE(mit.code, 0);
    const QStringList zeilen = mit.out.split('\n');
    // Returns the first line with this beginning. If there is none, the empty string fails the
    // endsWith checks below, and the message then shows the whole output.
    const auto zeile = [&zeilen](const char* anfang) {
        for (const QString& z : zeilen)
            if (z.startsWith(QLatin1String(anfang)))
                return z;
        return QString();
    };
    // The two blanks before the number belong to the check: without them "15,00 %" or "-5,00 %"
    // would match as well.
    QVERIFY2(zeile("BASF SE").endsWith("  5,00 % in 5 Tagen"), qPrintable(mit.out));
    QVERIFY2(zeile("SAP SE").endsWith("  -100,00 % in 5 Tagen"), qPrintable(mit.out));
    QVERIFY2(mit.out.contains(QRegularExpression("\nIZF Depot:\\s+-47,50 % in 5 Tagen\n")),
             qPrintable(mit.out));

    // The CSV keeps the annual rate (1.05^73 − 1) beside the period's return and days.
    const Lauf csv = cli(dir.path(), {"bewertung", "--csv", "--rendite"});
    QCOMPARE(csv.code, 0);
    // A year holds 365 / 5 = 73 such periods, and 1.05 to the power of 73 is about 35.2224, hence
    // 3422,24 %. For SAP the factor is 0, which stays 0 at any power, so its annual rate is also
    // -100 %. [^\n]* keeps each match within one line.
    QVERIFY2(csv.out.contains(QRegularExpression("\nBASF SE;[^\n]*;3422,24;5,00;5\n")), qPrintable(csv.out));
    QVERIFY2(csv.out.contains(QRegularExpression("\nSAP SE;[^\n]*;-100,00;-100,00;5\n")),
             qPrintable(csv.out));
}

// Two kinds of trouble are told apart: data that contradict each other are findings with code 4,
// while a damaged file is a failure with code 1.
void TestCli::pruefenReportsFindingsAndDamage() {
    QTemporaryDir dir;
    QCOMPARE(cli(dir.path(), {"demo", "Demo", "--positionen", "3", "--jahre", "1"}).code, 0);
    const QString path = dir.filePath("Demo.db");
    {
        Database db(path);
        // One piece more than the orders account for, on the position with the lowest id. The
        // query for the ISIN below picks the same position by its order and limit.
        db.exec("UPDATE depot SET stueck = stueck + 1 WHERE id = (SELECT min(id) FROM depot);");
        db.exec("UPDATE konto SET kontoname = 'Gibtsnicht' WHERE id = 1;");
    }
    const QString isin = Database(path).value("SELECT isin FROM depot ORDER BY id LIMIT 1;").toString();
    const Lauf befunde = cli(dir.path(), {"pruefen", "--db", path});
    QCOMPARE(befunde.code, 4);
    QVERIFY2(befunde.out.contains("Stückzahl weicht ab") && befunde.out.contains(isin),
             qPrintable(befunde.out));
    QVERIFY2(befunde.out.contains("Unbekannter Broker \"Gibtsnicht\""), qPrintable(befunde.out));

    // Overwrite the page that holds the positions: the file check reports it.
    const int seite =
        Database(path).value("SELECT rootpage FROM sqlite_schema WHERE name = 'depot';").toInt();
    // Pages are counted from 1, so page n fills the bytes from (n - 1) * 4096 up to n * 4096 - 1;
    // page 5, for example, is 16384 to 20479. Page 1 is ruled out because it holds the file header
    // and the schema: with it destroyed the file would not even open as a database. The size check
    // keeps the loop inside the array.
    QByteArray bytes = readAll(path);
    QVERIFY(seite > 1 && bytes.size() >= seite * 4096);
    for (int i = (seite - 1) * 4096; i < seite * 4096; ++i)
        bytes[i] = char(0xA5);
    // WriteOnly truncates the file, so the whole content is written back and not just the changed
    // page.
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    const Lauf kaputt = cli(dir.path(), {"pruefen", "--db", path});
    QCOMPARE(kaputt.code, 1);
    QVERIFY2(kaputt.err.contains("beschädigt"), qPrintable(kaputt.err));
    // The name of the file is already on standard output when the check fails, so the user can
    // tell which book is meant.
    QVERIFY2(kaputt.out.startsWith("Datei: "), qPrintable(kaputt.out));
}

// Code 2 marks a call that is wrong in itself, code 1 a proper call that could not be carried out.
// The values of --db are tested three ways: left out, empty, and followed by another option, which
// must not be taken for a file name.
void TestCli::failuresExplained_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("missing book") << QStringList{"bewertung", "--db", "fehlt.db"} << 1 << "nicht vorhanden";
    QTest::newRow("no ww.ini") << QStringList{"pruefen"} << 1 << "ww.ini";
    QTest::newRow("not a database") << QStringList{"bewertung", "--db", "text.db"} << 1 << "Fehler: ";
    QTest::newRow("--db without file") << QStringList{"bewertung", "--db"} << 2 << "Nach --db fehlt";
    QTest::newRow("--db empty") << QStringList{"bewertung", "--db", ""} << 2 << "Nach --db fehlt";
    QTest::newRow("--db before an option")
        << QStringList{"bewertung", "--db", "--csv"} << 2 << "Nach --db fehlt";
    QTest::newRow("unknown command") << QStringList{"zaubern"} << 2 << "Unbekannter Befehl \"zaubern\"";
    QTest::newRow("unknown option") << QStringList{"bewertung", "--db", "leer.db", "--schnell"} << 2
                                    << "Falscher Aufruf von \"bewertung\"";
    QTest::newRow("stray word") << QStringList{"pruefen", "--db", "leer.db", "mehr"} << 2 << "Aufruf:";
    QTest::newRow("bad number") << QStringList{"demo", "X", "--jahre", "viele"} << 2 << "--jahre";
    QTest::newRow("unknown kind") << QStringList{"export", "aktien", "a.csv", "--db", "leer.db"} << 2
                                  << "Unbekannte Art \"aktien\"";
    QTest::newRow("import without file")
        << QStringList{"import", "depot", "--db", "leer.db"} << 2 << "Aufruf:";
    QTest::newRow("import of a missing file")
        << QStringList{"import", "orders", "fehlt.csv", "--db", "leer.db"} << 1 << "nicht vorhanden";
    QTest::newRow("--passwort-datei without file")
        << QStringList{"kurse", "--db", "leer.db", "--passwort-datei"} << 2 << "Nach --passwort-datei fehlt";
    // There is no option that takes the password itself as a word of the call; it is refused like
    // any other wrong call.
    QTest::newRow("password on the command line")
        << QStringList{"kurse", "--db", "leer.db", "--passwort", "x"} << 2 << "Aufruf:";
}

void TestCli::failuresExplained() {
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, text);
    QTemporaryDir dir;
    QFile t(dir.filePath("text.db"));
    QVERIFY(t.open(QIODevice::WriteOnly));
    t.write("Kein SQLite, nur Text.\n");
    t.close();
    // Rows that name leer.db need a real book, so that the mistake they are about is the only
    // thing wrong with the call.
    createDatabaseFile(dir.filePath("leer.db"));
    const Lauf lauf = cli(dir.path(), args);
    QCOMPARE(lauf.code, code);
    QVERIFY2(lauf.err.contains(text), qPrintable(lauf.err));
    // Matters for the "bad number" row, which asks for a demo book X: the numbers have to be
    // checked before the book is created.
    QVERIFY(!QFile::exists(dir.filePath("X.db")));
}

// The eight commands with six rows each give 48 cases; init and demo add three each, as they
// create a book instead of opening one, and the two unknown kinds bring the total to 56. A new
// command that opens a book belongs in the list below.
void TestCli::sharedSetUpEveryCommand_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    // Each command that works on a book, with the words it needs of its own.
    const QList<QStringList> befehle = {{"bewertung"},
                                        {"pruefen"},
                                        {"kurse"},
                                        {"wertverlauf"},
                                        {"aenderungen"},
                                        {"rueckgaengig"},
                                        {"export", "depot", "neu.csv"},
                                        {"import", "depot", "d.csv"}};
    for (const QStringList& b : befehle) {
        // Kept for the whole loop body: qPrintable of a temporary dangles after its statement.
        const QByteArray name = b.join(QLatin1Char(' ')).toUtf8();
        const char* n = name.constData();
        QTest::addRow("%s: --db without file", n) << b + QStringList{"--db"} << 2 << "Nach --db fehlt";
        QTest::addRow("%s: --passwort-datei without file", n)
            << b + QStringList{"--db", "leer.db", "--passwort-datei"} << 2 << "Nach --passwort-datei fehlt";
        QTest::addRow("%s: stray word", n)
            << b + QStringList{"--db", "leer.db", "mehr", "noch"} << 2 << "Aufruf:";
        QTest::addRow("%s: no ww.ini", n) << b << 1 << "Keine Datenbank angegeben";
        QTest::addRow("%s: missing book", n)
            << b + QStringList{"--db", "fehlt.db"} << 1 << "Datenbank \"fehlt.db\" nicht vorhanden.";
        QTest::addRow("%s: newer book", n)
            << b + QStringList{"--db", "neuer.db"} << 1 << "hat die Tabellenversion 9.9.";
    }
    for (const char* b : {"init", "demo"}) {
        QTest::addRow("%s: no name", b) << QStringList{b} << 2 << "Aufruf:";
        QTest::addRow("%s: two names", b) << QStringList{b, "a", "b"} << 2 << "Aufruf:";
        // "leer" becomes leer.db, which the test has already created, so the call must stop and
        // point to --force.
        QTest::addRow("%s: book there", b)
            << QStringList{b, "leer"} << 1 << "Datenbank \"leer.db\" bereits vorhanden (--force";
    }
    // The price history can be imported but not exported, so the two commands list different kinds
    // in their messages.
    QTest::newRow("export: unknown kind") << QStringList{"export", "kurshistorie", "a.csv", "--db", "leer.db"}
                                          << 2 << "depot, orders, konten oder wertpapiere.";
    QTest::newRow("import: unknown kind") << QStringList{"import", "aktien", "d.csv", "--db", "leer.db"} << 2
                                          << "depot, orders, konten, wertpapiere oder kurshistorie.";
}

// The set-up the commands share refuses the same call the same way in each.
void TestCli::sharedSetUpEveryCommand() {
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, text);
    QTemporaryDir dir;
    createDatabaseFile(dir.filePath("leer.db"));
    createDatabaseFile(dir.filePath("neuer.db"));
    // A version far above the program's own, written straight into the table, stands for a book
    // made by a newer program.
    Database(dir.filePath("neuer.db")).exec("UPDATE version SET tabellenversion = '9.9';");
    // The file exists and has a proper header, so an import row cannot fail merely because its
    // file is missing.
    writeFile(dir.filePath("d.csv"), "Wertpapier;Typ;ISIN;Stueck;Kaufkurs;Kaufpreis;Broker\r\n");
    const QByteArray leer = readAll(dir.filePath("leer.db"));
    const Lauf lauf = cli(dir.path(), args);
    QCOMPARE(lauf.code, code);
    QVERIFY2(lauf.err.contains(text), qPrintable(lauf.err));
    // Reads as "if the code is 1, the message starts with Fehler": wrong calls with code 2 may be
    // worded differently, for example as a usage line.
    QVERIFY2(code != 1 || lauf.err.startsWith("Fehler: "), qPrintable(lauf.err));
    // Even a call that names a good book and goes wrong in another word must leave that book's
    // bytes alone, and an export must not have created its file.
    QCOMPARE(readAll(dir.filePath("leer.db")), leer);
    QVERIFY(!QFile::exists(dir.filePath("neu.csv")));
}

void TestCli::helpListsEveryCommand() {
    QTemporaryDir dir;
    const Lauf hilfe = cli(dir.path(), {"--help"});
    QCOMPARE(hilfe.code, 0);
    for (const char* befehl :
         {"init", "demo", "bewertung", "pruefen", "kurse", "export", "import", "wertverlauf"}) {
        // The two blanks are the indent of the command list, so a command that is merely mentioned
        // in running text does not count.
        QVERIFY2(hilfe.out.contains(QStringLiteral("  %1").arg(befehl)), befehl);
        // --help wins over the check of the other words: "init --help" succeeds although init on
        // its own is a wrong call for want of a name.
        const Lauf einzeln = cli(dir.path(), {befehl, "--help"});
        QCOMPARE(einzeln.code, 0);
        QVERIFY2(einzeln.out.startsWith(QStringLiteral("Aufruf: wertwacht-cli %1").arg(befehl)),
                 qPrintable(einzeln.out));
    }
    QVERIFY(cli(dir.path(), {"demo", "--help"}).out.contains("--positionen"));
    QVERIFY(cli(dir.path(), {"import", "--help"}).out.contains("depot, orders, konten oder wertpapiere"));
    QVERIFY(hilfe.out.contains("--passwort-datei"));
}

// The rows fix how the file is read: its first line counts, the line end (LF, CR LF or none) is
// dropped, and a blank at the end of the line remains part of the password.
void TestCli::passwordGate_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("datei"); // the password file; null: none given
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text"); // on stderr
    const QStringList bewertung{"bewertung", "--csv"};
    QTest::newRow("right, CR LF") << bewertung << QByteArray("geheim Wort\r\n") << 0 << "";
    QTest::newRow("right, second line ignored")
        << bewertung << QByteArray("geheim Wort\nanderes\n") << 0 << "";
    QTest::newRow("right, last line without end") << bewertung << QByteArray("geheim Wort") << 0 << "";
    QTest::newRow("wrong") << bewertung << QByteArray("falsch\n") << 1 << "Passwort ist falsch";
    QTest::newRow("blank kept") << bewertung << QByteArray("geheim Wort \n") << 1 << "Passwort ist falsch";
    // QByteArray("") is empty but not null, so this row writes an empty file and passes it on.
    // QByteArray() in the next row is null: no file is written and no option is added.
    QTest::newRow("empty file") << bewertung << QByteArray("") << 1 << "Passwort ist falsch";
    QTest::newRow("none, no terminal") << bewertung << QByteArray() << 1 << "--passwort-datei DATEI";
    // This row brings the option itself, because the file it names must not exist; its null datei
    // keeps the test from adding the option a second time.
    QTest::newRow("unreadable file") << (bewertung + QStringList{"--passwort-datei", "fehlt.txt"})
                                     << QByteArray() << 1 << "Passwortdatei \"fehlt.txt\"";
    // Every command that opens a book asks.
    QTest::newRow("kurse, wrong") << QStringList{"kurse"} << QByteArray("falsch") << 1
                                  << "Passwort ist falsch";
    QTest::newRow("export, none") << QStringList{"export", "orders", "x.csv"} << QByteArray() << 1
                                  << "Passwort geschützt";
    QTest::newRow("import, wrong") << QStringList{"import", "orders", "o.csv"} << QByteArray("x") << 1
                                   << "Passwort ist falsch";
    QTest::newRow("pruefen, wrong") << QStringList{"pruefen"} << QByteArray("x") << 1
                                    << "Passwort ist falsch";
}

void TestCli::passwordGate() {
    QFETCH(QStringList, args);
    QFETCH(QByteArray, datei);
    QFETCH(int, code);
    QFETCH(QString, text);
    QTemporaryDir dir;
    const QString path = demoBuch(dir.path());
    {
        Database db(path);
        QCOMPARE(passwortAendern(db, "geheim Wort", "geheim Wort"), PasswortAenderung::Erstellt);
    }
    // A price server that cannot answer, should the gate fail to hold.
    kursServer(dir.path(),
               QStringLiteral("http://127.0.0.1:%1").arg(test::HttpTestServer::abweisenderPort()));
    // The import gets a file with an order in it, so the refusal expected there has to come from
    // the password and not from a missing file.
    writeFile(dir.filePath("o.csv"),
              "Datum;Art\r\n2024-01-02 10:00;Kauf;DE1;X;Aktie;1;1;0;0;1;0;0;Comdirect\r\n");
    if (!datei.isNull()) {
        writeFile(dir.filePath("pw.txt"), datei);
        args << "--passwort-datei" << dir.filePath("pw.txt");
    }
    // Taken after the password was set, so the password itself is part of the state that must not
    // change.
    const QByteArray vorher = inhalt(path);

    const Lauf lauf = cli(dir.path(), args);
    QCOMPARE(lauf.code, code);
    if (code == 0) {
        QVERIFY2(lauf.err.isEmpty(), qPrintable(lauf.err));
        QCOMPARE(lauf.out.count('\n'), 7); // the header and six positions
        // The book is not compared after a success, since a valuation stores its market values and
        // so changes the book.
        return;
    }
    QVERIFY2(lauf.err.startsWith("Fehler: ") && lauf.err.contains(text), qPrintable(lauf.err));
    // A refused command may show nothing of the book, not even a header or a part of the table.
    QVERIFY2(lauf.out.isEmpty(), qPrintable(lauf.out));
    QCOMPARE(inhalt(path), vorher);
    QVERIFY(!QFile::exists(dir.filePath("x.csv")));
}

void TestCli::kurseUnreachableServerKeepsPrices() {
    QTemporaryDir dir;
    const QString path = demoBuch(dir.path());
    kursServer(dir.path(),
               QStringLiteral("http://127.0.0.1:%1").arg(test::HttpTestServer::abweisenderPort()));
    QVector<KursZiel> ziele;
    {
        Database db(path);
        // The expected securities are gathered by the program's own selection. At least two are
        // required, so the loop at the end shows that the report goes on after the first failure.
        ziele = kursZiele(db, KursBestand::Depot) + kursZiele(db, KursBestand::Watchlist);
    }
    QVERIFY(ziele.size() > 1);
    const QStringList vorher = gespeicherteKurse(path);

    const Lauf lauf = cli(dir.path(), {"kurse"});
    // A code of its own separates "no prices came" from a failure with code 1, so a script can
    // tell them apart.
    QCOMPARE(lauf.code, 3);
    QCOMPARE(gespeicherteKurse(path), vorher);
    // The total must start with a digit from 1 to 9: "0 von 0" would mean that nothing had been
    // asked for at all.
    QVERIFY2(lauf.out.contains(QRegularExpression("Depot: 0 von [1-9]")), qPrintable(lauf.out));
    QVERIFY2(lauf.err.startsWith("Folgende Kurse konnten nicht aktualisiert werden:"), qPrintable(lauf.err));
    for (const KursZiel& z : ziele)
        QVERIFY2(lauf.err.contains(QStringLiteral("\n%1 (%2): ").arg(z.name, z.isin)), qPrintable(z.name));
    // These lines end in a bare line feed, unlike the CSV files with their CR LF.
    QVERIFY(!lauf.err.contains('\r'));
}

void TestCli::kurseFromServer() {
    QTemporaryDir dir;
    const QString path = demoBuch(dir.path());
    test::HttpTestServer server;
    kursServer(dir.path(), server.url());
    QVector<KursZiel> depot;
    QVector<KursZiel> watchlist;
    {
        Database db(path);
        // One position is left out of the query; its price must stay.
        db.exec("UPDATE depot SET kursabfrage = 0 WHERE id = (SELECT min(id) FROM depot);");
        // Marks each price, that of the left-out position included, with a value the pages do not
        // supply: a 1 found afterwards means that this price was not fetched. The targets are
        // gathered after these updates, so the left-out position is not among them.
        db.exec("UPDATE depot SET aktuellerkurs = 1, marktwert = 0;");
        db.exec("UPDATE wertpapiere SET kurs = 1;");
        depot = kursZiele(db, KursBestand::Depot);
        watchlist = kursZiele(db, KursBestand::Watchlist);
    }
    QVERIFY(!depot.isEmpty() && !watchlist.isEmpty());
    // Each security gets an answer under the path its source would be asked at. All securities of
    // one source share the same page, which is why one expected price is enough for them below.
    for (const KursZiel& z : depot + watchlist) {
        const Kursquelle quelle = kursquelle(z.isin);
        QFile seite(QStringLiteral(WW_FIXTURES "/kurse/") +
                    (quelle == Kursquelle::Tradegate ? "tradegate.html" : "ariva.html"));
        QVERIFY(seite.open(QIODevice::ReadOnly));
        server.setze(kursPfad(quelle, z.isin), {200, seite.readAll()});
    }

    const Lauf lauf = cli(dir.path(), {"kurse"});
    QCOMPARE(lauf.code, 0);
    QVERIFY2(lauf.err.isEmpty(), qPrintable(lauf.err));
    QVERIFY2(lauf.out.contains(QStringLiteral("Depot: %1 von %1 ").arg(depot.size())), qPrintable(lauf.out));
    QVERIFY2(lauf.out.contains(QStringLiteral("Watchlist: %1 von %1 ").arg(watchlist.size())),
             qPrintable(lauf.out));
    // One request for each target and no more: nothing was asked twice and the left-out position
    // not at all.
    QCOMPARE(server.pfade().size(), depot.size() + watchlist.size());

    Database db(path);
    QCOMPARE(db.value("SELECT count(*) FROM depot WHERE kursabfrage = 1 AND aktuellerkurs = 1;").toInt(), 0);
    QCOMPARE(db.value("SELECT count(*) FROM wertpapiere WHERE watchlist = 1 AND kurs = 1;").toInt(), 0);
    // Securities traded on Tradegate read that row of the page.
    QCOMPARE(db.value("SELECT count(*) FROM depot WHERE kursabfrage = 1 AND aktuellerkurs <> 1234.56 "
                      "AND typ IN ('Aktie', 'ETF', 'ETP', 'Fond');")
                 .toInt(),
             0);
    // Exactly one position is left out, so the query yields one row, and it still holds the 1 set
    // above.
    QCOMPARE(db.value("SELECT aktuellerkurs FROM depot WHERE kursabfrage = 0;").toDouble(), 1.0);
    // The stored valuation follows the new prices.
    QVERIFY(db.value("SELECT total(marktwert) FROM depot;").toDouble() > 0);
    // Each list's stored prices are one change; undo brings the old depot prices back.
    QStringList namen;
    // The updates made above through db.exec do not appear in this list; only the two price runs
    // do, with the later one, the watchlist, first.
    for (const AenderungsEintrag& e : aenderungen(db))
        namen << e.beschreibung;
    QCOMPARE(namen, QStringList({"Kurse abfragen (Watchlist)", "Kurse abfragen (Depot)"}));
    // Two changes need two undos. After both, the depot prices are back at the 1 from before the
    // command.
    QCOMPARE(rueckgaengigMachen(db).status, UndoStatus::Erledigt);
    QCOMPARE(rueckgaengigMachen(db).status, UndoStatus::Erledigt);
    QCOMPARE(db.value("SELECT count(*) FROM depot WHERE aktuellerkurs <> 1;").toInt(), 0);
}

void TestCli::exportImportRoundTrip_data() {
    QTest::addColumn<QString>("art");
    QTest::addColumn<QString>("tabelle");
    // The kind on the command line and the table differ for orders and konten; the table name
    // serves only to count the rows. Spelling out the first pair fixes the element type, which the
    // bare braces after it then take on.
    for (const auto& [art, tabelle] : {std::pair{"depot", "depot"},
                                       {"orders", "orderbuch"},
                                       {"konten", "konto"},
                                       {"wertpapiere", "wertpapiere"}})
        QTest::newRow(art) << QString(art) << QString(tabelle);
}

// What a demo book exports, imported into an empty book, exports the same again.
void TestCli::exportImportRoundTrip() {
    QFETCH(QString, art);
    QFETCH(QString, tabelle);
    QTemporaryDir dir;
    const QString quelle = demoBuch(dir.path());
    // Created without --ini, so Demo remains the active book: the first export needs no --db,
    // while calls meant for the empty book must name it.
    QCOMPARE(cli(dir.path(), {"init", "leer"}).code, 0);
    const QString ziel = dir.filePath("leer.db");

    const Lauf aus = cli(dir.path(), {"export", art, "eins.csv"});
    QCOMPARE(aus.code, 0);
    QVERIFY2(aus.out.contains("eins.csv"), qPrintable(aus.out));
    const int zeilen =
        Database(quelle).value(QStringLiteral("SELECT count(*) FROM %1;").arg(tabelle)).toInt();
    QVERIFY(zeilen > 0);
    // One line more than the table has rows, for the header.
    QCOMPARE(sortierteZeilen(dir.filePath("eins.csv")).size(), zeilen + 1);

    const Lauf ein = cli(dir.path(), {"import", art, "eins.csv", "--db", ziel});
    QCOMPARE(ein.code, 0);
    QVERIFY2(ein.out.startsWith(QStringLiteral("%1 Zeile(n)").arg(zeilen)), qPrintable(ein.out));
    {
        // The import is one change of the book, named by what it brought.
        Database zielBuch(ziel);
        // A fresh book has no changes, so the import must be the only entry, however many rows it
        // brought. Its count is compared in the form formatNumber gives it, whereas the message on
        // standard output uses the plain number.
        const auto verlauf = aenderungen(zielBuch);
        QCOMPARE(verlauf.size(), 1);
        QVERIFY2(
            verlauf[0].beschreibung.startsWith(QStringLiteral("Import von %1 ").arg(formatNumber(zeilen, 0))),
            qPrintable(verlauf[0].beschreibung));
    }
    QCOMPARE(cli(dir.path(), {"export", art, "zwei.csv", "--db", ziel}).code, 0);
    QCOMPARE(sortierteZeilen(dir.filePath("zwei.csv")), sortierteZeilen(dir.filePath("eins.csv")));

    // An existing file is replaced only with --force.
    const QByteArray alt = readAll(dir.filePath("zwei.csv"));
    // A short foreign text takes the place of the export, so the checks can tell a file left alone
    // from one written anew. With --force the earlier bytes must come back exactly, this time in
    // the same order, as the book is the same.
    writeFile(dir.filePath("zwei.csv"), "alt");
    const Lauf verweigert = cli(dir.path(), {"export", art, "zwei.csv", "--db", ziel});
    QCOMPARE(verweigert.code, 1);
    QVERIFY2(verweigert.err.contains("--force"), qPrintable(verweigert.err));
    QCOMPARE(readAll(dir.filePath("zwei.csv")), QByteArray("alt"));
    QCOMPARE(cli(dir.path(), {"export", art, "zwei.csv", "--db", ziel, "--force"}).code, 0);
    QCOMPARE(readAll(dir.filePath("zwei.csv")), alt);
}

void TestCli::importFailureLeavesBookUnchanged_data() {
    QTest::addColumn<QString>("art");
    QTest::addColumn<QByteArray>("datei");
    QTest::addColumn<QString>("text");
    QTest::newRow("bad number in line 4")
        << "orders"
        << QByteArray("Kopf\r\n2024-01-02 10:00;Kauf;DE1;X;Aktie;1;1;0;0;1;0;0;Comdirect\r\n"
                      "2024-01-03 10:00;Kauf;DE2;Y;Aktie;2;1;0;0;2;0;0;Comdirect\r\n"
                      "2024-01-04 10:00;Kauf;DE3;Z;Aktie;zwei;1;0;0;2;0;0;Comdirect\r\n"
                      "2024-01-05 10:00;Kauf;DE4;W;Aktie;1;1;0;0;1;0;0;Comdirect\r\n")
        << "Zeile 4: ";
    QTest::newRow("too few fields in line 3")
        << "konten" << QByteArray("Kopf\r\n2024-01-01;Einlage;Comdirect;100;0;;;\r\n2024-01-02;Einlage\r\n")
        << "Zeile 3: ";
    QTest::newRow("price history, no date in line 3")
        << "kurshistorie"
        << QByteArray("ISIN;Datum;Kurs\r\nDE0005190003;02.01.2024;5,5\r\nDE0005190003;2024-13-01;6\r\n")
        << "Zeile 3: ";
}

void TestCli::importFailureLeavesBookUnchanged() {
    QFETCH(QString, art);
    QFETCH(QByteArray, datei);
    QFETCH(QString, text);
    QTemporaryDir dir;
    const QString path = demoBuch(dir.path());
    writeFile(dir.filePath("f.csv"), datei);
    const QByteArray vorher = inhalt(path);
    const Lauf lauf = cli(dir.path(), {"import", art, "f.csv"});
    QCOMPARE(lauf.code, 1);
    QVERIFY2(lauf.err.contains(text) && lauf.err.contains("Es wurde nichts importiert."),
             qPrintable(lauf.err));
    QVERIFY(!lauf.err.contains('\r'));
    // The whole book is compared, not just the table the import was aimed at.
    QCOMPARE(inhalt(path), vorher);
}

// Prices from elsewhere enter the history as one change; the value of the
// past days is worked out again from them, with a progress line on stderr.
void TestCli::kurshistorieUndWertverlauf() {
    QTemporaryDir dir;
    const QString path = demoBuch(dir.path());
    QString isin;
    QDate gestern;
    {
        Database db(path);
        isin = db.value("SELECT isin FROM depot ORDER BY id LIMIT 1;").toString();
        // The last day in the value history is used instead of the calendar's yesterday, so the
        // price is sure to meet a day the demo book has a value for.
        gestern = QDate::fromString(db.value("SELECT max(datum) FROM depotwert;").toString(), Qt::ISODate);
        QVERIFY(gestern.isValid());
        // The demo book's own rows, to be replaced.
        QVERIFY(db.value("SELECT count(*) FROM depotwert WHERE nachgerechnet = 1;").toInt() > 300);
    }
    // Two prices for the same day: an absurdly high one for a position of the depot, and one for
    // an ISIN the demo book does not contain.
    writeFile(dir.filePath("k.csv"),
              QStringLiteral("ISIN;Datum;Kurs\n%1;%2;12345678,5\nUS0378331005;%2;150\n")
                  .arg(isin, gestern.toString("dd.MM.yyyy"))
                  .toUtf8());
    const Lauf ein = cli(dir.path(), {"import", "kurshistorie", "k.csv"});
    QCOMPARE(ein.code, 0);
    QVERIFY2(ein.out.contains("2 Zeile(n)"), qPrintable(ein.out));
    // A price of a security the book does not know is kept and named.
    QVERIFY2(ein.out.contains("Nicht im Buch (kein Wertpapier, keine Position, keine Order): US0378331005;"),
             qPrintable(ein.out));
    QVERIFY(cli(dir.path(), {"aenderungen"}).out.contains("Import von 2 Kursen"));
    // Opens the book anew on each call, so that it reads what the last command has stored.
    const auto marktwert = [&] {
        Database db(path);
        return db
            .value("SELECT marktwert FROM depotwert WHERE broker = '' AND datum = :D;",
                   {{":D", gestern.toString(Qt::ISODate)}})
            .toDouble();
    };
    // Taken after the import and before the recalculation, so the difference is the work of
    // wertverlauf alone. The margin of 100000 is met even by a hundredth of a piece, which at
    // 12345678.5 is worth about 123457.
    const double vorher = marktwert();
    const Lauf lauf = cli(dir.path(), {"wertverlauf"});
    QCOMPARE(lauf.code, 0);
    QVERIFY2(lauf.err.contains("Wertverlauf: ") && lauf.err.contains("(100 %)"), qPrintable(lauf.err));
    QVERIFY2(lauf.out.contains("Tag(e) nachgerechnet."), qPrintable(lauf.out));
    // The imported price, far above the demo's, lifts yesterday's value.
    QVERIFY2(marktwert() > vorher + 100000, qPrintable(QString::number(marktwert())));
    QCOMPARE(cli(dir.path(), {"wertverlauf", "zuviel"}).code, 2);
    QCOMPARE(cli(dir.path(), {"import", "kurse", "k.csv"}).code, 2);
}

// A booking whose date another tool wrote as "15.03.2024": the value history
// is worked out without it and names it, and so does pruefen. With no
// readable date left, the rebuild keeps what it has and fails.
void TestCli::unlesbaresDatum() {
    QTemporaryDir dir;
    const QString path = demoBuch(dir.path());
    qint64 id = 0;
    {
        Database db(path);
        // Written straight into the table, past the program's own input. The id is kept because
        // the messages name the row by it.
        db.exec(
            "INSERT INTO konto (datum, buchungsart, kontoname, betrag) VALUES ('15.03.2024', 'Einzahlung', "
            "(SELECT name FROM broker LIMIT 1), 500);");
        id = db.lastInsertId();
    }
    const QString zeile = QStringLiteral("(konto, id %1)").arg(id);
    const Lauf lauf = cli(dir.path(), {"wertverlauf"});
    QCOMPARE(lauf.code, 0);
    QVERIFY2(lauf.err.contains("Ohne lesbares Datum ausgelassen: 1 Zeile(n) in den Buchungen " + zeile),
             qPrintable(lauf.err));
    // The bad row may cost only itself: the rest of the demo year, more than 300 days, is still
    // worked out.
    const QRegularExpressionMatch tage =
        QRegularExpression("^(\\d+) Tag\\(e\\) nachgerechnet").match(lauf.out);
    QVERIFY2(tage.hasMatch() && tage.captured(1).toInt() > 300, qPrintable(lauf.out));

    const Lauf pruefen = cli(dir.path(), {"pruefen"});
    QCOMPARE(pruefen.code, 4);
    QVERIFY2(pruefen.out.contains("Datum nicht lesbar: 1 Zeile(n) in den Buchungen " + zeile),
             qPrintable(pruefen.out));

    {
        // Both tables are changed, because one readable date in either of them would still give
        // the history a day to begin with.
        Database db(path);
        db.exec("UPDATE konto SET datum = '01.01.2024';");
        db.exec("UPDATE orderbuch SET datum = '01.01.2024 10:00';");
    }
    // Dereferencing the pointer hands tabellenText an lvalue, which a plain temporary would not
    // be. The temporary pointer closes the connection at the end of the statement, before the
    // command starts.
    const QString vorher = test::tabellenText(*std::make_unique<Database>(path), "depotwert");
    const Lauf nichts = cli(dir.path(), {"wertverlauf"});
    QCOMPARE(nichts.code, 1);
    QVERIFY2(nichts.err.contains("Keine Order und keine Buchung hat ein lesbares Datum"),
             qPrintable(nichts.err));
    QVERIFY2(!nichts.out.contains("nachgerechnet"), qPrintable(nichts.out));
    Database db(path);
    // The old values must still be there: a rebuild that emptied the table before it looked for a
    // first day would lose them.
    QCOMPARE(test::tabellenText(db, "depotwert"), vorher);
}

// While another program holds the book, writing commands refuse it and the
// valuation is only shown.
void TestCli::lockedBookRefusesWriting() {
    QTemporaryDir dir;
    const QString path = demoBuch(dir.path());
    kursServer(dir.path(),
               QStringLiteral("http://127.0.0.1:%1").arg(test::HttpTestServer::abweisenderPort()));
    writeFile(dir.filePath("w.csv"), "Kopf\r\nNeu AG;DE000NEU0001;Aktie;\r\n");
    // A stored valuation that a new one would overwrite.
    Database(path).exec("UPDATE depot SET marktwert = 0;");
    // Includes the market values just set to 0, so a valuation stored despite the lock would show
    // up as a difference.
    const QByteArray vorher = inhalt(path);
    BuchSperre sperre;
    QCOMPARE(sperre.sperren(path), BuchSperre::Ergebnis::Gesperrt);

    // With the book free, the refusing server would lead kurse to code 3. Code 1 with exactly this
    // message shows that the lock is checked first.
    for (const QStringList& args : {QStringList{"import", "wertpapiere", "w.csv"}, QStringList{"kurse"}}) {
        const Lauf lauf = cli(dir.path(), args);
        QCOMPARE(lauf.code, 1);
        QCOMPARE(lauf.err.trimmed(), "Fehler: " + meldungBuchBelegt());
    }
    // Reading is still allowed: the table is printed and the code is 0, with the notice about the
    // held book on stderr.
    const Lauf lesen = cli(dir.path(), {"bewertung"});
    QCOMPARE(lesen.code, 0);
    QVERIFY2(lesen.err.contains(meldungBuchBelegt()), qPrintable(lesen.err));
    QVERIFY2(lesen.out.contains(QRegularExpression("Positionsanzahl:\\s+6\n")), qPrintable(lesen.out));
    QCOMPARE(inhalt(path), vorher);

    // The same commands work once the lock is gone. The total above 0 shows that the valuation is
    // now stored, where it was only shown before.
    sperre.freigeben();
    QCOMPARE(cli(dir.path(), {"import", "wertpapiere", "w.csv"}).code, 0);
    QCOMPARE(cli(dir.path(), {"bewertung"}).code, 0);
    QVERIFY(Database(path).value("SELECT total(marktwert) FROM depot;").toDouble() > 0);
}

void TestCli::exportReplacesOnlyRegularFiles_data() {
    QTest::addColumn<QString>("art");
    QTest::addColumn<Ziel>("ziel");
    QTest::newRow("fifo") << "fifo" << Ziel::Sonderdatei;
    QTest::newRow("link to a device") << "verweis gerät" << Ziel::Sonderdatei;
    QTest::newRow("folder") << "ordner" << Ziel::Ordner;
    QTest::newRow("dangling link") << "verweis leer" << Ziel::VerweisInsLeere;
    QTest::newRow("link to a regular file") << "verweis datei" << Ziel::Datei;
}

// --force replaces a regular file (through a link: the file it names), and
// refuses whatever else lies at the path, leaving it as it was.
void TestCli::exportReplacesOnlyRegularFiles() {
    QFETCH(QString, art);
    QFETCH(Ziel, ziel);
    QTemporaryDir dir;
    createDatabaseFile(dir.filePath("leer.db"));
    const QString path = dir.filePath("ziel.csv");
    const QString datei = dir.filePath("andere.csv");
    writeFile(datei, "alt");
    // A fifo is the row where a late check would hurt most: opening one for writing waits until
    // somebody reads from it, so the command would hang instead of failing.
    if (art == "fifo")
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (art == "verweis gerät")
        QVERIFY(QFile::link("/dev/null", path));
    else if (art == "ordner")
        QVERIFY(QDir().mkdir(path));
    else if (art == "verweis leer")
        QVERIFY(QFile::link(dir.filePath("fehlt/neu.csv"), path));
    else
        QVERIFY(QFile::link(datei, path));
    // Never let a command loose on the system's /dev/null unless the check sees it.
    QCOMPARE(schreibzielPruefen(path), ziel);
    // symlink_status looks at the link itself and does not follow it. If the export had put a new
    // file in the link's place, the type would change from link to regular file.
    const auto typ = [&path] {
        return std::filesystem::symlink_status(QFile::encodeName(path).toStdString()).type();
    };
    const std::filesystem::file_type vorher = typ();

    const Lauf lauf = cli(dir.path(), {"export", "wertpapiere", "ziel.csv", "--db", "leer.db", "--force"});
    QCOMPARE(typ(), vorher);
    QVERIFY(std::filesystem::is_character_file("/dev/null"));
    // Through the link, the export lands in andere.csv while ziel.csv remains a link. An empty
    // book still yields the header line, which is enough to see that "alt" has been replaced.
    if (ziel == Ziel::Datei) {
        QCOMPARE(lauf.code, 0);
        QVERIFY(readAll(datei).startsWith("Wertpapier;ISIN;Typ;Notiz\r\n"));
        return;
    }
    QCOMPARE(lauf.code, 1);
    QCOMPARE(lauf.err.trimmed(), "Fehler: " + meldungZielKeineDatei("ziel.csv", ziel));
    QCOMPARE(readAll(datei), QByteArray("alt"));
    // The dangling link points into a folder that does not exist, and the refused export must not
    // create it.
    QVERIFY(!QFileInfo::exists(dir.filePath("fehlt")));
}

// "-" writes the same bytes to standard output that the file would hold.
void TestCli::exportToStandardOutput() {
    QTemporaryDir dir;
    demoBuch(dir.path());
    QCOMPARE(cli(dir.path(), {"export", "orders", "datei.csv"}).code, 0);
    const QByteArray datei = readAll(dir.filePath("datei.csv"));
    // More than two line ends mean a header and at least two orders, so the comparison is not one
    // of two empty exports.
    QVERIFY(datei.count("\r\n") > 2);

    const Lauf lauf = cli(dir.path(), {"export", "orders", "-"});
    QCOMPARE(lauf.code, 0);
    QVERIFY2(lauf.err.isEmpty(), qPrintable(lauf.err));
    // Compares the bytes with their CR LF line ends, and an empty stderr shows that no message is
    // mixed into the output. The last check makes sure "-" was not taken for a file name.
    QCOMPARE(lauf.out.toUtf8(), datei);
    QVERIFY(!QFileInfo::exists(dir.filePath("-")));
}

// A command whose result cannot be written fails, whatever it did.
void TestCli::unwritableOutputFails() {
    QTemporaryDir dir;
    demoBuch(dir.path());
    for (const QStringList& args : {QStringList{"bewertung"}, QStringList{"bewertung", "--csv"},
                                    QStringList{"pruefen"}, QStringList{"export", "orders", "-"}}) {
        // The first run, with its output intact, proves that the command works on this book, so
        // the failure that follows can only come from the output.
        const Lauf gut = cli(dir.path(), args);
        QVERIFY2(gut.code == 0 && !gut.out.isEmpty(), qPrintable(args.join(' ')));
        // On Linux /dev/full can be opened like a file, but each write to it fails as on a full
        // disk. Buffered output may reach it only when it is flushed at the end, so the program
        // has to check that step too before it reports success.
        const Lauf lauf = cli(dir.path(), args, 0, "/dev/full");
        QVERIFY2(lauf.code == 1, qPrintable(args.join(' ')));
        QVERIFY2(lauf.err.startsWith("Fehler: Die Ausgabe konnte nicht geschrieben werden."),
                 qPrintable(lauf.err));
    }
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included below
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
