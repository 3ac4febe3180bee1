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

class TestDemo : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { Clock::set(QDateTime(QDate(2026, 6, 15), QTime(12, 0))); }
    void cleanup() { Clock::set({}); }
    void isinCheckDigit_data();
    void isinCheckDigit();
    void demoBookIsSoundAndRepeatable();
    void findingsNamePositionAndName();
};

void TestDemo::isinCheckDigit_data() {
    QTest::addColumn<QString>("isin");
    QTest::newRow("DE") << "DE0007164600";
    QTest::newRow("US") << "US0378331005";
    QTest::newRow("LU") << "LU0290358497";
    QTest::newRow("IE") << "IE00B4L5Y983";
}

void TestDemo::isinCheckDigit() {
    QFETCH(QString, isin);
    QCOMPARE(isinPruefziffer(isin.left(11)), isin.at(11));
}

void TestDemo::demoBookIsSoundAndRepeatable() {
    QTemporaryDir dir;
    createDatabaseFile(dir.filePath("a.db"));
    createDatabaseFile(dir.filePath("b.db"));
    createDatabaseFile(dir.filePath("c.db"));
    Database a(dir.filePath("a.db")), b(dir.filePath("b.db")), c(dir.filePath("c.db"));
    const DemoUmfang u = demoBuchAnlegen(a, {12, 4, 7});
    demoBuchAnlegen(b, {12, 4, 7});
    demoBuchAnlegen(c, {12, 4, 8});
    QCOMPARE(test::buchInhalt(a), test::buchInhalt(b));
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
    QCOMPARE(a.value("SELECT min(datum) >= '2022-06-15' FROM orderbuch;").toInt(), 1);
    QCOMPARE(a.value("SELECT max(datum) <= '2026-06-15 99' FROM orderbuch;").toInt(), 1);
    QCOMPARE(a.value("SELECT max(datum) <= '2026-06-15' FROM konto;").toInt(), 1);

    // The books balance: orders and positions agree, and the deposits cover the buys.
    const Pruefbericht bericht = buchPruefen(a);
    QVERIFY2(bericht.ok(), qPrintable((bericht.dateifehler + bericht.befunde).join('\n')));
    QVERIFY(depotBewerten(a, false, Clock::today()).kontenstand > 0);
}

void TestDemo::findingsNamePositionAndName() {
    QTemporaryDir dir;
    createDatabaseFile(dir.filePath("a.db"));
    Database db(dir.filePath("a.db"));
    demoBuchAnlegen(db, {4, 1, 3});
    db.exec("UPDATE sparplan SET broker = 'Weg' WHERE id = 1;");
    db.exec("DELETE FROM orderbuch WHERE id = (SELECT max(id) FROM orderbuch WHERE art = 'Kauf');");
    const Pruefbericht b = buchPruefen(db);
    QVERIFY(b.dateifehler.isEmpty());
    QCOMPARE(b.befunde.filter("Stückzahl weicht ab").size(), 1);
    QCOMPARE(b.befunde.filter("Unbekannter Broker \"Weg\" in den Sparplänen").size(), 1);
}

QTEST_GUILESS_MAIN(TestDemo)
#include "tst_demo.moc"
