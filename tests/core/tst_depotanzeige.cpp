/*
 * Tests how a depot position is turned into what the table shows: the stop-loss and break-even
 * marks, the cell texts and the raw values behind them. The functions take plain numbers or a
 * DepotPosition filled by hand, so no database is needed. The marks follow the figures as
 * displayed, not their hidden decimals.
 */
#include "depot/DepotAnzeige.h"

#include <QTest>

using namespace ww;

// The two marks are tested by rows around their limits, the cells on one sample position.
class TestDepotAnzeige : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void stopLoss_data();
    void stopLoss();
    void breakEven_data();
    void breakEven();
    void rowTexts();
};

void TestDepotAnzeige::stopLoss_data() {
    QTest::addColumn<double>("sl");
    QTest::addColumn<double>("kurs");
    QTest::addColumn<bool>("reached");
    QTest::newRow("at level") << 50.0 << 50.0 << true;
    QTest::newRow("below") << 50.0 << 49.9999 << true;
    QTest::newRow("above") << 50.0 << 50.0001 << false;
    // Compared at the four decimals shown: 50.00004 appears as 50,0000 and so counts as reached,
    // while 50.0001 above does not.
    QTest::newRow("shown equal") << 50.0 << 50.00004 << true;
    // A price of 0 means there is none. Without this case it would lie below every level and set
    // off the mark.
    QTest::newRow("no price") << 50.0 << 0.0 << false;
    QTest::newRow("no level") << 0.0 << 10.0 << false;
}

void TestDepotAnzeige::stopLoss() {
    QFETCH(double, sl);
    QFETCH(double, kurs);
    QFETCH(bool, reached);
    QCOMPARE(stopLossErreicht(sl, kurs), reached);
}

void TestDepotAnzeige::breakEven_data() {
    QTest::addColumn<QString>("datum");
    QTest::addColumn<double>("marktwert");
    QTest::addColumn<double>("gschwelle");
    QTest::addColumn<int>("mark");
    QTest::newRow("equal reaches") << "2021-05-03" << 1015.0 << 1015.0 << int(Gewinnschwelle::Erreicht);
    QTest::newRow("below") << "2021-05-03" << 1014.99 << 1015.0 << int(Gewinnschwelle::NichtErreicht);
    // This date acts as the placeholder for a missing one, so no mark is given although 2000 lies
    // well above 1015.
    QTest::newRow("default date") << "2018-01-01" << 2000.0 << 1015.0 << int(Gewinnschwelle::Keine);
    // 0.004 is displayed as 0,00, and a position that shows no value gets no mark, not even the
    // one for falling short.
    QTest::newRow("shows zero") << "2021-05-03" << 0.004 << 1015.0 << int(Gewinnschwelle::Keine);
}

void TestDepotAnzeige::breakEven() {
    QFETCH(QString, datum);
    QFETCH(double, marktwert);
    QFETCH(double, gschwelle);
    QFETCH(int, mark);
    DepotPosition p;
    p.datum = datum;
    p.marktwert = marktwert;
    p.gschwelle = gschwelle;
    QCOMPARE(int(gewinnschwelle(p)), mark);
}

void TestDepotAnzeige::rowTexts() {
    DepotPosition p;
    p.id = 42;
    p.wertpapier = "Muster AG";
    p.typ = "Aktie";
    p.gewichtung = 12.345;
    p.stueck = 20;
    p.kaufkurs = 17.5;
    p.kaufpreis = 350;
    p.aktuellerkurs = 18.25;
    p.marktwert = 365;
    p.vortagp = -1.5;
    p.gv = 15;
    p.gvp = 4.2857;
    p.kurszeit = "2026-12-14 17:35:12.000";
    p.broker = "Bank";
    QStringList cells;
    // Walks the column numbers in order, so a cell's place in the list is its distance from
    // DS_Wertpapier.
    for (int c = DS_Wertpapier; c <= DS_ID; ++c)
        cells << depotZelle(p, c);
    // Compares twelve cells from the fourth on. The empty text and the "1" belong to figures that
    // this test does not set. The price time loses its seconds and milliseconds.
    QCOMPARE(cells.mid(3, 12),
             (QStringList{"12,35 %", "20", "17,5000 €", "350,00 €", "", "18,2500 €", "1", "365,00 €",
                          "-1,50 %", "15,00 €", "4,29 %", "14.12.2026 | 17:35"}));
    QCOMPARE(cells.last(), QStringLiteral("42"));
    // The figures behind the cells, for colours and sorting without the texts.
    QCOMPARE(depotWert(p, DS_VortagProzent).toDouble(), -1.5);
    QCOMPARE(depotWert(p, DS_ID).toLongLong(), 42);
    // A position without a price time shows an empty cell, not a bare separator.
    p.kurszeit.clear();
    QCOMPARE(depotZelle(p, DS_Kurszeit), QString());
}

QTEST_GUILESS_MAIN(TestDepotAnzeige)
#include "tst_depotanzeige.moc"
