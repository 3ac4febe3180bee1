/*
 * Checks that the generated demo book is repeatable, complete and consistent, and that the
 * consistency check names what is wrong once the book is damaged. Each test creates an empty
 * database file, has demoBuchAnlegen fill it from three numbers and then reads the tables with
 * SQL. The clock stands still for every test, because the generated dates are measured from today;
 * with a moving day neither the date limits nor the pinned sums would hold.
 */
#include "common/Clock.h"
#include "db/Database.h"
#include "db/Konsistenz.h"
#include "db/Schema.h"
#include "demo/DemoBuch.h"
#include "depot/Valuation.h"
#include "TestDb.h"

#include <QTemporaryDir>
#include <QTest>

using namespace ww;

// Apart from the clock, the tests share nothing: each works on files in its own temporary folder.
class TestDemo : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt calls this before each test function and each data row, so no test can start with the
    // real time.
    void init() { Clock::set(QDateTime(QDate(2026, 6, 15), QTime(12, 0))); }
    // Runs after a failed test too, so the fixed time does not leak out of it.
    void cleanup() { Clock::set({}); }
    void isinCheckDigit_data();
    void isinCheckDigit();
    void demoBookIsSoundAndRepeatable();
    void demoBookKeepsItsFigures();
    void findingsNamePositionAndName();
};

void TestDemo::isinCheckDigit_data() {
    QTest::addColumn<QString>("isin");
    QTest::newRow("DE") << "DE0007164600";
    QTest::newRow("US") << "US0378331005";
    QTest::newRow("LU") << "LU0290358497";
    // This one has letters inside the number as well, not just in the country code.
    QTest::newRow("IE") << "IE00B4L5Y983";
}

void TestDemo::isinCheckDigit() {
    QFETCH(QString, isin);
    // An ISIN has twelve characters and the last is the check digit: from "US037833100" the
    // function must find 5.
    QCOMPARE(isinPruefziffer(isin.left(11)), isin.at(11));
}

void TestDemo::demoBookIsSoundAndRepeatable() {
    QTemporaryDir dir;
    createDatabaseFile(dir.filePath("a.db"));
    createDatabaseFile(dir.filePath("b.db"));
    createDatabaseFile(dir.filePath("c.db"));
    Database a(dir.filePath("a.db")), b(dir.filePath("b.db")), c(dir.filePath("c.db"));
    // The numbers are the positions, the years back from today and the seed. The returned counts
    // are compared with the tables below.
    const DemoUmfang u = demoBuchAnlegen(a, {12, 4, 7});
    demoBuchAnlegen(b, {12, 4, 7});
    demoBuchAnlegen(c, {12, 4, 8});
    QCOMPARE(test::buchInhalt(a), test::buchInhalt(b));
    // Book c differs just in its seed, 8 instead of 7, which shows that the seed really steers the
    // content.
    QVERIFY(test::buchInhalt(a) != test::buchInhalt(c));

    QCOMPARE(u.positionen, 12);
    QCOMPARE(a.value("SELECT count(*) FROM depot;").toInt(), 12);
    QCOMPARE(a.value("SELECT count(*) FROM orderbuch;").toInt(), u.orders);
    QCOMPARE(a.value("SELECT count(*) FROM konto;").toInt(), u.buchungen);
    // Every type, sales with results, dividends, plans in each state, a watchlist.
    QCOMPARE(a.value("SELECT count(DISTINCT typ) FROM wertpapiere;").toInt(), securityTypes().size());
    QVERIFY(a.value("SELECT count(*) FROM orderbuch WHERE art = 'Verkauf' AND gv <> 0;").toInt() > 0);
    QVERIFY(a.value("SELECT count(*) FROM konto WHERE buchungsart = 'Dividende';").toInt() > 0);
    QCOMPARE(a.value("SELECT count(DISTINCT status) FROM sparplan;").toInt(), 3);
    QVERIFY(a.value("SELECT count(*) FROM wertpapiere WHERE watchlist = 1 AND zielkurs > 0;").toInt() > 0);
    // Dates are stored as year-month-day text, so comparing texts compares days. The limit lies
    // four years before the fixed day. An empty table would give NULL, which reads as 0 and fails.
    QCOMPARE(a.value("SELECT min(datum) >= '2022-06-15' FROM orderbuch;").toInt(), 1);
    // Order dates carry a time after the day. "2026-06-15 09:05" sorts after the bare day but
    // before "2026-06-15 99", so the suffix admits every time of the last day. The bookings in
    // konto are compared with the bare day.
    QCOMPARE(a.value("SELECT max(datum) <= '2026-06-15 99' FROM orderbuch;").toInt(), 1);
    QCOMPARE(a.value("SELECT max(datum) <= '2026-06-15' FROM konto;").toInt(), 1);

    // The books balance: orders and positions agree, and the deposits cover the buys.
    const Pruefbericht bericht = buchPruefen(a);
    // Both lists of findings are joined into the failure text, so a broken book says at once what
    // is wrong with it.
    QVERIFY2(bericht.ok(), qPrintable((bericht.dateifehler + bericht.befunde).join('\n')));
    QVERIFY(depotBewerten(a, false, Clock::today()).kontenstand > 0);
}

// Counts and sums of every table the demo fills, taken from the book this seed
// gave before the buy's lookup and the demo's writes were made faster: the same
// seed must keep giving the same book. The id-weighted sums also catch rows
// written in another order.
void TestDemo::demoBookKeepsItsFigures() {
    QTemporaryDir dir;
    createDatabaseFile(dir.filePath("a.db"));
    Database db(dir.filePath("a.db"));
    demoBuchAnlegen(db, {12, 4, 7});
    // Each query returns its table as one line of text that begins with the table's name, so a
    // mismatch can be read directly. total() gives 0.0 for no rows where sum() would give NULL,
    // and the fixed decimals hide tiny differences in floating-point sums. Weighting by id catches
    // a swap: prices 10 and 20 at ids 1 and 2 give 50, swapped they give 40, while the plain sum
    // stays 30.
    const char* const abfragen[] = {
        "SELECT printf('depot %d %.8f %.4f %.4f %.4f %.4f %.4f %d %.4f', count(*), total(stueck), "
        "total(kaufpreis), total(gebuehren), total(aktuellerkurs), total(vortagp), total(sl), "
        "total(tranchen), total(id * kaufkurs)) FROM depot;",
        "SELECT printf('orderbuch %d %.8f %.4f %.4f %.4f %.4f %.4f %.4f', count(*), total(stueck), "
        "total(preis), total(gebuehr), total(steuern), total(gv), total(id * kurs), "
        "total(id * length(datum || broker || art))) FROM orderbuch;",
        "SELECT printf('konto %d %.4f %.4f %.4f %d', count(*), total(betrag), total(steuern), "
        "total(id * betrag), total(id * length(datum || buchungsart || kontoname))) FROM konto;",
        "SELECT printf('kurshistorie %d %.4f %.4f', count(*), total(kurs), total(id * kurs)) "
        "FROM kurshistorie;",
        "SELECT printf('depotwert %d %.4f %.4f %.4f %.4f', count(*), total(marktwert), total(cash), "
        "total(einlage), total(id * marktwert)) FROM depotwert;",
        "SELECT printf('wertpapiere %d %.4f %.4f %d', count(*), total(kurs), total(zielkurs), "
        "total(id * length(name || isin || typ))) FROM wertpapiere;",
        "SELECT printf('sparplan %d %.4f %d', count(*), total(betrag), "
        "total(id * length(datum_neu || datum_erste || broker))) FROM sparplan;",
    };
    QStringList zahlen;
    for (const char* sql : abfragen)
        zahlen << db.value(QString::fromUtf8(sql)).toString();
    // Has to stay in the order of the queries, because the lists are compared entry by entry.
    const QStringList vorher = {
        "depot 12 4328.54698063 203633.1389 685.7000 21768.4810 -1.0200 353.3300 168 130394.7742",
        "orderbuch 294 11260.49288715 649742.7100 1250.3100 10321.1500 23197.4400 153507012.0974 "
        "1451267.0000",
        "konto 235 394732.0290 1968.6100 50856625.7534 889143",
        "kurshistorie 5087 13967830.8034 35084267163.2892",
        "depotwert 5900 478888364.3568 151066633.5475 572289400.0000 1938766277332.9590",
        "wertpapiere 23 9617.2041 9552.0400 9690",
        "sparplan 4 400.0000 321",
    };
    QCOMPARE(zahlen, vorher);
}

void TestDemo::findingsNamePositionAndName() {
    QTemporaryDir dir;
    createDatabaseFile(dir.filePath("a.db"));
    Database db(dir.filePath("a.db"));
    demoBuchAnlegen(db, {4, 1, 3});
    // Points one plan at a broker that the book does not know.
    db.exec("UPDATE sparplan SET broker = 'Weg' WHERE id = 1;");
    // Takes away the last purchase but leaves the depot as it is, so the quantity of one position
    // no longer agrees with its orders.
    db.exec("DELETE FROM orderbuch WHERE id = (SELECT max(id) FROM orderbuch WHERE art = 'Kauf');");
    const Pruefbericht b = buchPruefen(db);
    // Both changes are valid SQL, so the file itself stays sound and the findings have to appear
    // in the other list.
    QVERIFY(b.dateifehler.isEmpty());
    // Filtering by text counts just this kind of finding, so other consequences of the deleted
    // order would not disturb the test.
    QCOMPARE(b.befunde.filter("Stückzahl weicht ab").size(), 1);
    QCOMPARE(b.befunde.filter("Unbekannter Broker \"Weg\" in den Sparplänen").size(), 1);
}

QTEST_GUILESS_MAIN(TestDemo)
#include "tst_demo.moc"
