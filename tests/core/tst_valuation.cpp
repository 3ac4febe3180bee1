/*
 * Checks the figures worked out for a securities depot against values calculated by hand. A
 * typical test opens its own TestDb, fills the konto, orderbuch and depot tables through the small
 * helpers, and runs depotBewerten. It then looks at two results: the returned DepotUebersicht with
 * the totals, and the columns written back to the depot rows, read with spalte. Bookings and
 * positions have to be in place before the valuation runs, because the stored columns follow only
 * from it or from setAktuellerKurs. The row readers and the setters are tested on the same tables.
 * No database outlives its test; the Clock is the one thing tests share.
 */
#include "common/Clock.h"
#include "common/Formats.h"
#include "common/Money.h"
#include "db/Indexes.h"
#include "depot/DepotRows.h"
#include "depot/Valuation.h"
#include "TestDb.h"

#include <cmath>
#include <limits>
#include <QTest>

using namespace ww;

namespace {

// Passed in as the day of the valuation, so the expected date line does not depend on the day the
// tests run.
const QDate kHeute(2026, 12, 15);

// A share bought on 10.01.2024 at Comdirect, for kaufpreis in all.
test::PositionZeile pos(const QString& isin, const QString& name, double stueck, double kaufpreis,
                        double kurs) {
    // Fields not named here keep the defaults of PositionZeile; a test that needs another broker,
    // date, fee or number of tranches changes the returned copy before it calls positionAnlegen.
    // kaufpreis is the cost of the whole position, not of one piece, so the expected gain is
    // stueck × kurs − kaufpreis.
    return {.isin = isin,
            .wertpapier = name,
            .stueck = stueck,
            .kaufpreis = kaufpreis,
            .aktuellerkurs = kurs,
            .datum = QStringLiteral("2024-01-10")};
}

// The amount is stored with the sign it is given, so withdrawals and account fees must be passed
// as negative numbers. Taxes go into their own column and are not taken off the amount. A dividend
// needs the ISIN, and a konto equal to the position's broker, to count for that position.
void buchung(Database& db, const QString& datum, const QString& art, const QString& konto, double betrag,
             double steuern = 0, const QString& isin = QString()) {
    db.exec(QStringLiteral("INSERT INTO konto (datum, buchungsart, kontoname, betrag, steuern, isin) "
                           "VALUES (:D, :A, :K, :B, :S, :I);"),
            {{":D", datum}, {":A", art}, {":K", konto}, {":B", betrag}, {":S", steuern}, {":I", isin}});
}

// All orders share one date, as these tests depend only on the kind and the three amounts. Unlike
// the fees booked in konto, gebuehr is passed as a positive number.
void order(Database& db, const QString& art, double gebuehr, double steuern, double gv) {
    db.exec(
        QStringLiteral("INSERT INTO orderbuch (datum, art, gebuehr, steuern, gv) VALUES ('2024-01-10 10:00', "
                       ":Art, :Geb, :St, :GV);"),
        {{":Art", art}, {":Geb", gebuehr}, {":St", steuern}, {":GV", gv}});
}

// A column name cannot be bound as an SQL parameter, so it is put into the text; pass only fixed
// names. Everything comes back as a double, flags included: kursabfrage reads as 1.0 or 0.0, and a
// NULL would read as 0.0 too.
double spalte(Database& db, qint64 id, const QString& column) {
    return db.value(QStringLiteral("SELECT %1 FROM depot WHERE id = :ID;").arg(column), {{":ID", id}})
        .toDouble();
}

} // namespace

// Qt Test calls the private slots in the order they are declared. A slot ending in _data runs
// first and supplies the rows for the slot of the same name, which is then called once per row
// with a fresh database each time.
class TestValuation : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this after each test function and each data row, also after a failure, so the
    // time fixed in setters cannot reach a later test.
    void cleanup() { Clock::set({}); }
    void dateLine();
    void emptyDatabase();
    void perPosition_data();
    void perPosition();
    void breakEven_data();
    void breakEven();
    void storedPlainValues();
    void weightAndCashquote();
    void fullBook();
    void negativeFiguresAreRed();
    void oneTransaction();
    void indexKeepsResults();
    void rowsByName();
    void rowsSorted_data();
    void rowsSorted();
    void setters();
};

// The single-digit day checks the leading zero, and the month with an umlaut checks the encoding.
// The last case goes through depotBewerten with a date other than kHeute, which shows that the
// line is built from the date passed in.
void TestValuation::dateLine() {
    QCOMPARE(datumZeile(kHeute), QStringLiteral("Dienstag, 15. Dezember 2026"));
    QCOMPARE(datumZeile(QDate(2024, 3, 5)), QStringLiteral("Dienstag, 05. März 2024"));
    test::TestDb t;
    QCOMPARE(depotBewerten(*t.db, false, QDate(2025, 1, 1)).datumZeile,
             QStringLiteral("Mittwoch, 01. Januar 2025"));
}

// With no rows, every denominator is zero, and the ratios must still come out as 0 and not as NaN,
// which would fail the comparison.
void TestValuation::emptyDatabase() {
    test::TestDb t;
    const DepotUebersicht u = depotBewerten(*t.db, false, kHeute);
    QCOMPARE(u.positionen, 0);
    const double werte[] = {u.kapitaleinlage, u.steuern,        u.gebuehren,       u.zinsen,
                            u.investiert,     u.gewinnVerlust,  u.dividenden,      u.gvGesamt,
                            u.rendite,        u.kontenstand,    u.investiertAktiv, u.marktwert,
                            u.cashquote,      u.depotUndKonten, u.gvAktiv,         u.gvpAktiv};
    // QCOMPARE allows doubles a relative tolerance, but next to 0.0 that tolerance vanishes, so
    // these checks are exact. Zero counts as green: only figures below it are red.
    for (double w : werte) {
        QCOMPARE(w, 0.0);
        QVERIFY(istGruen(w));
    }
    QCOMPARE(betragText(u.kapitaleinlage), QStringLiteral("0,00 €"));
    QCOMPARE(formatEuro(u.depotUndKonten), QStringLiteral("0,00 €"));
    QCOMPARE(formatPercentGrouped(u.rendite), QStringLiteral("0,00 %"));
    QCOMPARE(formatPercentGrouped(u.cashquote), QStringLiteral("0,00 %"));
}

// The first three columns are the input and the last three the expected stored values, which are
// rounded to four decimals.
void TestValuation::perPosition_data() {
    QTest::addColumn<double>("kurs");
    QTest::addColumn<double>("stueck");
    QTest::addColumn<double>("kaufpreis");
    QTest::addColumn<double>("marktwert");
    QTest::addColumn<double>("gv");
    QTest::addColumn<double>("gvp");
    // price 0: nothing is worth anything, gv 0 although the cost is 500
    QTest::newRow("price 0") << 0.0 << 10.0 << 500.0 << 0.0 << 0.0 << 0.0;
    // cost 0: 12.5 × 4 = 50, gv = 50 − 0, gvp stays 0
    QTest::newRow("cost 0") << 12.5 << 4.0 << 0.0 << 50.0 << 50.0 << 0.0;
    // 9.5 × 10 = 95, gv −5, −5 / 100 × 100 = −5 %
    QTest::newRow("loss") << 9.5 << 10.0 << 100.0 << 95.0 << -5.0 << -5.0;
    // 33.33333 × 3 = 99.99999 → 100.0000; gv 49.99999 → 50.0000; gvp 99.99998 → 100.0000
    QTest::newRow("four decimals") << 33.33333 << 3.0 << 50.0 << 100.0 << 50.0 << 100.0;
}

void TestValuation::perPosition() {
    QFETCH(double, kurs);
    QFETCH(double, stueck);
    QFETCH(double, kaufpreis);
    test::TestDb t;
    Database& db = *t.db;
    const qint64 id = test::positionAnlegen(db, pos("DE0001", "Eins", stueck, kaufpreis, kurs));
    // The deposit keeps the total of market value and cash above zero. In the row with price 0
    // that is 0 + (1000 − 500) = 500, so the weight checked below is a real 0 / 500 and not the
    // result of an empty total.
    buchung(db, "2024-01-01", "Einzahlung", "Comdirect", 1000);
    depotBewerten(db, false, kHeute);
    // QTEST compares with the data column named in its second argument, so these names must match
    // those added in perPosition_data.
    QTEST(spalte(db, id, "marktwert"), "marktwert");
    QTEST(spalte(db, id, "gv"), "gv");
    QTEST(spalte(db, id, "gvp"), "gvp");
    if (kurs == 0)
        QCOMPARE(spalte(db, id, "gewichtung"), 0.0);
}

// Both rows run on the same book; only the flag handed to depotBewerten differs.
void TestValuation::breakEven_data() {
    QTest::addColumn<bool>("mitDividenden");
    QTest::addColumn<double>("gschwelle");
    // cost 1000 + fees 10 + sale fee 10 / 2 tranches = 1015; less dividends 30 = 985
    QTest::newRow("without dividends") << false << 1015.0;
    QTest::newRow("with dividends") << true << 985.0;
}

void TestValuation::breakEven() {
    QFETCH(bool, mitDividenden);
    test::TestDb t;
    Database& db = *t.db;
    test::PositionZeile p = pos("DE0002", "Zwei", 10, 1000, 100);
    // Placed on 1 March so that the booking of 29 February, a leap day, lies exactly one day too
    // early.
    p.datum = "2024-03-01";
    p.gebuehren = 10;
    p.tranchen = 2;
    const qint64 id = test::positionAnlegen(db, p);
    // Counted for the position: 20 on its date, 10 later (same ISIN and account) = 30.
    buchung(db, "2024-03-01", "Dividende", "Comdirect", 20, 5, "DE0002");
    buchung(db, "2024-09-01", "Dividende", "Comdirect", 10, 2, "DE0002");
    // Not counted: another account, a day before the position's date, another ISIN.
    buchung(db, "2024-06-01", "Dividende", "Trade Republic", 100, 0, "DE0002");
    buchung(db, "2024-02-29", "Dividende", "Comdirect", 200, 0, "DE0002");
    // The amounts left out (100, 200 and 0.5) all differ, so a wrong sum tells which condition
    // failed: 130 would mean the account was ignored, 230 the date and 30.5 the ISIN.
    buchung(db, "2024-06-01", "Dividende", "Comdirect", 0.5, 0, "DE0003");
    const DepotUebersicht u = depotBewerten(db, mitDividenden, kHeute);
    // The column is filled whatever the flag says; the flag only decides whether the break-even
    // uses it. The taxes of 5 and 2 are not subtracted, otherwise this would be 23.
    QCOMPARE(spalte(db, id, "dividenden"), 30.0);
    QTEST(spalte(db, id, "gschwelle"), "gschwelle");
    // D counts every dividend booking: 20 + 10 + 100 + 200 + 0.5
    QCOMPARE(u.dividenden, 330.5);
}

// Market value, gain and percentage are rounded to four decimals, while the break-even and the
// weight keep full precision. The amounts are chosen so that rounding would show.
void TestValuation::storedPlainValues() {
    test::TestDb t;
    Database& db = *t.db;
    // gschwelle is stored unrounded: 100 + 0.00003 + 0.00003 / 1.
    test::PositionZeile p = pos("DE0004", "Vier", 100, 100, 10);
    // Too small for four decimals: a rounded break-even would be 100.0001 instead of 100.00006,
    // far outside the tolerance of QCOMPARE.
    p.gebuehren = 0.00003;
    const qint64 id = test::positionAnlegen(db, p);
    // weight unrounded: M = 1000, C = 3000 − 100 = 2900 → 1000 / 3900 × 100.
    buchung(db, "2024-01-01", "Einzahlung", "Comdirect", 3000);
    const DepotUebersicht u = depotBewerten(db, false, kHeute);
    QCOMPARE(spalte(db, id, "gschwelle"), 100.0 + 0.00003 + 0.00003);
    QCOMPARE(spalte(db, id, "gewichtung"), 10.0 * 100.0 / 3900.0 * 100);
    // The fee kept with the position does not lower the cash balance. Only fees from orderbuch do,
    // and there are none here, so C stays exactly 2900.
    QCOMPARE(u.cashquote, 2900.0 / 3900.0 * 100);
}

void TestValuation::weightAndCashquote() {
    test::TestDb t;
    Database& db = *t.db;
    // 90 × 100 = 9000 market value; C = K − P + V − A = 10000 − 9000 = 1000.
    const qint64 id = test::positionAnlegen(db, pos("DE0005", "Fünf", 90, 9000, 100));
    buchung(db, "2024-01-01", "Einzahlung", "Comdirect", 10000);
    const DepotUebersicht u = depotBewerten(db, false, kHeute);
    // Weight and cash ratio share the denominator M + C = 10000. With a single position they add
    // up to 100: 9000 / 10000 is 90 % and 1000 / 10000 is 10 %.
    QCOMPARE(spalte(db, id, "gewichtung"), 90.0);
    QCOMPARE(u.kontenstand, 1000.0);
    QCOMPARE(u.cashquote, 10.0);
    QCOMPARE(formatPercentGrouped(u.cashquote), QStringLiteral("10,00 %"));
    QCOMPARE(u.depotUndKonten, 10000.0);
    QCOMPARE(u.positionen, 1);
}

// The book (two accounts "Comdirect" and "TR"):
//   konto: Einzahlung 20000 + 5000, Auszahlung −1500, Gebühren −4.90 and −1,
//          Zinsen 12.34 (Steuern 3.25), Steuerausgleich 45.67,
//          Dividende SAP 110.40 (Steuern 39.60), Dividende Apple 8.50 (Steuern 1.50)
//   orderbuch: Kauf SAP fee 9.90; Kauf Apple fee 1; Kauf BASF fee 9.90;
//              Verkauf BASF fee 9.90, taxes 120.55, gv 480.20; Kauf SAP fee 9.90
//   depot: SAP 60 @ 135.50, cost 7300, fees 19.80 over 2 tranches (Comdirect)
//          Apple 20 @ 142.25, cost 3000, fees 1, 1 tranche (TR)
// By hand:
//   SAP:   mw 8130, gv 830, gvp 830/7300×100 = 11.36986… → 11.3699, div 110.40, gs 7300+19.80+9.90 = 7329.70
//   Apple: mw 2845, gv −155, gvp −5.16666… → −5.1667, div 8.50, gs 3000+1+1 = 3002
//   E 23500; Tk 44.35; To 120.55; S 45.67; A 40.60; Fk −5.90; Z 12.34; P 10300; V 480.20;
//   D 118.90; K 23671.01; M 10975; U 675
//   Steuern 44.35+120.55−45.67 = 119.23; F 40.60+5.90 = 46.50; GV 480.20+45.67 = 525.87
//   G 480.20+45.67+118.90−46.50+12.34 = 610.61; R 610.61/(23671.01−118.90−45.67−12.34 = 23494.10) = 2.5990 %
//   C 23671.01−10300+480.20−40.60 = 13810.61; M+C 24785.61; Cashquote 55.7203 %; GV% aktiv 6.5534 %
//   weights 8130/24785.61 = 32.8013 %, 2845/24785.61 = 11.4784 %
void TestValuation::fullBook() {
    test::TestDb t;
    Database& db = *t.db;
    buchung(db, "2024-01-02", "Einzahlung", "Comdirect", 20000);
    buchung(db, "2024-01-03", "Einzahlung", "TR", 5000);
    buchung(db, "2024-06-01", "Auszahlung", "Comdirect", -1500);
    buchung(db, "2024-02-01", "Gebühren", "Comdirect", -4.90);
    buchung(db, "2024-03-01", "Gebühren", "TR", -1);
    // The three bookings with taxes give Tk = 3.25 + 39.60 + 1.50 = 44.35. That sum appears only
    // in the tax figure; K adds the amounts as booked.
    buchung(db, "2024-12-31", "Zinsen", "TR", 12.34, 3.25);
    buchung(db, "2024-04-15", "Steuerausgleich", "Comdirect", 45.67);
    buchung(db, "2024-05-10", "Dividende", "Comdirect", 110.40, 39.60, "DE0007164600");
    buchung(db, "2024-05-20", "Dividende", "TR", 8.50, 1.50, "US0378331005");
    // The five fees add up to A = 4 × 9.90 + 1 = 40.60. The account fees are stored as −5.90, so
    // the total F takes them with the sign turned: 40.60 + 5.90 = 46.50.
    order(db, "Kauf", 9.90, 0, 0);
    order(db, "Kauf", 1, 0, 0);
    order(db, "Kauf", 9.90, 0, 0);
    order(db, "Verkauf", 9.90, 120.55, 480.20);
    order(db, "Kauf", 9.90, 0, 0);
    test::PositionZeile sap = pos("DE0007164600", "SAP", 60, 7300, 135.50);
    // The two SAP purchases at 9.90 each. Divided by 2 tranches, this gives the 9.90 expected for
    // a sale, which the break-even adds on top.
    sap.gebuehren = 19.80;
    sap.tranchen = 2;
    test::PositionZeile apple = pos("US0378331005", "Apple", 20, 3000, 142.25);
    // Must be the same text as the kontoname of the Apple dividend, otherwise the 8.50 would not
    // be counted for this position.
    apple.broker = "TR";
    apple.datum = "2024-01-15";
    apple.gebuehren = 1;
    const qint64 idSap = test::positionAnlegen(db, sap);
    const qint64 idApple = test::positionAnlegen(db, apple);

    const DepotUebersicht u = depotBewerten(db, false, kHeute);

    QCOMPARE(spalte(db, idSap, "marktwert"), 8130.0);
    QCOMPARE(spalte(db, idSap, "gv"), 830.0);
    QCOMPARE(spalte(db, idSap, "gvp"), 11.3699);
    QCOMPARE(spalte(db, idSap, "dividenden"), 110.4);
    QCOMPARE(spalte(db, idSap, "gschwelle"), 7300 + 19.80 + 19.80 / 2);
    QCOMPARE(spalte(db, idApple, "marktwert"), 2845.0);
    QCOMPARE(spalte(db, idApple, "gv"), -155.0);
    QCOMPARE(spalte(db, idApple, "gvp"), -5.1667);
    QCOMPARE(spalte(db, idApple, "dividenden"), 8.5);
    QCOMPARE(spalte(db, idApple, "gschwelle"), 3002.0);
    // Weights are stored unrounded, so they are compared as the text shown to the user and not as
    // numbers.
    QCOMPARE(formatPercent(spalte(db, idSap, "gewichtung")), QStringLiteral("32,80 %"));
    QCOMPARE(formatPercent(spalte(db, idApple, "gewichtung")), QStringLiteral("11,48 %"));

    QCOMPARE(u.positionen, 2);
    QCOMPARE(u.datumZeile, QStringLiteral("Dienstag, 15. Dezember 2026"));
    // "Depotübersicht"
    QCOMPARE(betragText(u.kapitaleinlage), QStringLiteral("23.500,00 €"));
    QCOMPARE(betragText(u.steuern), QStringLiteral("119,23 €"));
    QCOMPARE(betragText(u.gebuehren), QStringLiteral("46,50 €"));
    QCOMPARE(betragText(u.zinsen), QStringLiteral("12,34 €"));
    QCOMPARE(betragText(u.investiert), QStringLiteral("10.300,00 €"));
    QCOMPARE(betragText(u.gewinnVerlust), QStringLiteral("525,87 €"));
    QCOMPARE(betragText(u.dividenden), QStringLiteral("118,90 €"));
    QCOMPARE(betragText(u.gvGesamt), QStringLiteral("610,61 €"));
    QVERIFY(istGruen(u.gvGesamt));
    QCOMPARE(formatPercentGrouped(u.rendite), QStringLiteral("2,60 %"));
    // The text alone would also accept a return of 2.604; this narrows it to the value worked out
    // above.
    QVERIFY(qAbs(u.rendite - 2.59899) < 1e-5);
    QCOMPARE(betragText(u.kontenstand), QStringLiteral("13.810,61 €"));
    // "Aktives Depot"
    QCOMPARE(betragText(u.investiertAktiv), QStringLiteral("10.300,00 €"));
    QCOMPARE(betragText(u.marktwert), QStringLiteral("10.975,00 €"));
    QCOMPARE(formatPercentGrouped(u.cashquote), QStringLiteral("55,72 %"));
    QCOMPARE(formatEuro(u.depotUndKonten), QStringLiteral("24.785,61 €"));
    QCOMPARE(betragText(u.gvAktiv), QStringLiteral("675,00 €"));
    QCOMPARE(formatPercentGrouped(u.gvpAktiv), QStringLiteral("6,55 %"));
    QVERIFY(istGruen(u.gvAktiv) && istGruen(u.gvpAktiv) && istGruen(u.rendite));

    // The flag only changes the break-even values.
    depotBewerten(db, true, kHeute);
    // SAP falls from 7329.70 to 7219.30 and Apple from 3002 to 2993.50, each by its own dividends.
    // u still holds the first run, which is fine for the comparisons below because it contains no
    // break-even value.
    QCOMPARE(spalte(db, idSap, "gschwelle"), 7300 + 19.80 + 19.80 / 2 - 110.40);
    QCOMPARE(spalte(db, idApple, "gschwelle"), 3000 + 1.0 + 1.0 - 8.50);

    // Read without writing, the stored values give the same figures.
    const int aenderungenVorher = db.value("SELECT total_changes();").toInt();
    const DepotUebersicht gelesen = depotUebersichtLesen(db, kHeute);
    // total_changes() counts the rows this connection has inserted, updated or deleted. An UPDATE
    // that stores the same value again counts as well, so an equal number proves that reading
    // wrote nothing.
    QCOMPARE(db.value("SELECT total_changes();").toInt(), aenderungenVorher);
    // The first element names the pair type, and the braces after it are converted to that type.
    // Keep a full std::pair in front when adding figures.
    for (const auto& [a, b] : {std::pair{gelesen.kapitaleinlage, u.kapitaleinlage},
                               {gelesen.steuern, u.steuern},
                               {gelesen.gebuehren, u.gebuehren},
                               {gelesen.gvGesamt, u.gvGesamt},
                               {gelesen.rendite, u.rendite},
                               {gelesen.kontenstand, u.kontenstand},
                               {gelesen.marktwert, u.marktwert},
                               {gelesen.cashquote, u.cashquote},
                               {gelesen.gvAktiv, u.gvAktiv},
                               {gelesen.gvpAktiv, u.gvpAktiv}})
        QCOMPARE(a, b);
    QCOMPARE(gelesen.positionen, 2);
    QCOMPARE(gelesen.datumZeile, u.datumZeile);
}

void TestValuation::negativeFiguresAreRed() {
    test::TestDb t;
    Database& db = *t.db;
    // U = 5 × 10 − 100 = −50, −50 %; G = V = −20; R = −20 / 1000 × 100 = −2 %.
    test::positionAnlegen(db, pos("DE0006", "Sechs", 10, 100, 5));
    buchung(db, "2024-01-01", "Einzahlung", "Comdirect", 1000);
    order(db, "Verkauf", 0, 0, -20);
    const DepotUebersicht u = depotBewerten(db, false, kHeute);
    QCOMPARE(u.gvAktiv, -50.0);
    QCOMPARE(u.gvpAktiv, -50.0);
    // Only the realised loss of −20 from the sale enters the overall result; the −50 of the open
    // position stays in gvAktiv.
    QCOMPARE(u.gvGesamt, -20.0);
    QCOMPARE(u.rendite, -2.0);
    QVERIFY(!istGruen(u.gvAktiv) && !istGruen(u.gvpAktiv) && !istGruen(u.gvGesamt) && !istGruen(u.rendite));
    QCOMPARE(betragText(u.gvAktiv), QStringLiteral("-50,00 €"));
}

// Makes the valuation fail halfway, then repeats it with success, and finally counts the rows
// written when nothing or just one price has changed.
void TestValuation::oneTransaction() {
    test::TestDb t;
    Database& db = *t.db;
    const qint64 a = test::positionAnlegen(db, pos("DE0007", "A", 10, 100, 20));
    const qint64 b = test::positionAnlegen(db, pos("DE0008", "B", 10, 100, 30));
    // The trigger fires only when the weight of the second position is updated, so the market
    // values are written before it strikes. The id goes into the text because SQLite allows no
    // bound parameters in a trigger.
    db.exec(QStringLiteral("CREATE TRIGGER boom BEFORE UPDATE OF gewichtung ON depot WHEN NEW.id = %1 "
                           "BEGIN SELECT RAISE(ABORT, 'boom'); END;")
                .arg(b));
    // RAISE(ABORT) takes back only the statement that failed. The earlier updates disappear only
    // because depotBewerten rolls back its whole transaction.
    QVERIFY_THROWS_EXCEPTION(DbError, depotBewerten(db, false, kHeute));
    // Step 2 had written both market values; the failure in step 4 undid them.
    QCOMPARE(spalte(db, a, "marktwert"), 0.0);
    QCOMPARE(spalte(db, b, "marktwert"), 0.0);
    db.exec(QStringLiteral("DROP TRIGGER boom;"));
    depotBewerten(db, false, kHeute);
    QCOMPARE(spalte(db, a, "marktwert"), 200.0);
    // A second run finds every value in place and writes no row.
    const qint64 vorher = db.value("SELECT total_changes();").toLongLong();
    depotBewerten(db, false, kHeute);
    QCOMPARE(db.value("SELECT total_changes();").toLongLong(), vorher);
    // A new price rewrites that position and, with M, every weight.
    db.exec("UPDATE depot SET aktuellerkurs = 25 WHERE id = :ID;", {{":ID", a}});
    depotBewerten(db, false, kHeute);
    // The first 1 is the UPDATE made by this test, the second the new market value and gains of a,
    // and the 2 are both weights. The weight of b changes although its price did not, since the
    // total they share has grown.
    QCOMPARE(db.value("SELECT total_changes();").toLongLong(), vorher + 1 + 1 + 2);
    QCOMPARE(spalte(db, a, "marktwert"), 250.0);
}

// The index must change only the speed. It makes SQLite visit the dividends in another order, and
// adding doubles in another order can change the last bits, so the values before and after are
// compared digit by digit.
void TestValuation::indexKeepsResults() {
    test::TestDb t;
    Database& db = *t.db;
    // Many small dividends whose floating-point sums depend on the order of
    // addition; cost 0 makes gschwelle (stored unrounded) = −dividends exactly.
    Transaction tx(db);
    // ISINs repeat every four positions, so some share ISIN and broker but start on different
    // dates. Positions 0 and 4 both hold DE0 at A, from January and from May. The DE0 dividends at
    // A fall in April and August, so the first counts both months and the second only August.
    for (int i = 0; i < 12; ++i) {
        test::PositionZeile p =
            pos(QStringLiteral("DE%1").arg(i % 4), QStringLiteral("P%1").arg(i), 3, 0, 33.3);
        p.broker = i < 6 ? "A" : "B";
        p.datum = QStringLiteral("2024-%1-01").arg(1 + i, 2, 10, QLatin1Char('0'));
        test::positionAnlegen(db, p);
    }
    // Months run backwards from December as i grows, so the order of insertion differs from the
    // order by date. The day never exceeds 28 and is valid in every month.
    for (int i = 0; i < 600; ++i)
        buchung(db,
                QStringLiteral("2024-%1-%2")
                    .arg(12 - i % 12, 2, 10, QLatin1Char('0'))
                    .arg(1 + i % 28, 2, 10, QLatin1Char('0')),
                "Dividende", i % 3 ? "A" : "B", 0.1 * (i % 7) + 0.01 * (i % 13), 0,
                QStringLiteral("DE%1").arg(i % 4));
    tx.commit();
    const QString plan = QStringLiteral("EXPLAIN QUERY PLAN SELECT total(betrag) FROM konto WHERE "
                                        "(buchungsart = 'Dividende') AND (isin = 'x') AND "
                                        "(kontoname = 'y') AND (datum >= 'z');");
    // The last column of the query plan describes the access path. This makes sure that the first
    // valuation really runs without an index; otherwise the comparison would prove nothing.
    QVERIFY(!db.rows(plan).constFirst().last().toString().contains("INDEX"));

    depotBewerten(db, true, kHeute);
    const QVector<Row> ohne = db.rows("SELECT dividenden, gschwelle, gewichtung FROM depot ORDER BY id;");
    // The valuation skips rows whose values are already right. Without this reset the second run
    // could write nothing, and the first results would be compared with themselves.
    db.exec("UPDATE depot SET dividenden = 0, gschwelle = 0, gewichtung = 0;");
    ensureIndexes(db);
    ensureIndexes(db); // harmless when present
    QCOMPARE(db.value("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = "
                      "'konto_dividende_position';")
                 .toInt(),
             1);
    QVERIFY(db.rows(plan).constFirst().last().toString().contains("konto_dividende_position"));
    depotBewerten(db, true, kHeute);
    const QVector<Row> mit = db.rows("SELECT dividenden, gschwelle, gewichtung FROM depot ORDER BY id;");
    QCOMPARE(mit.size(), 12);
    // Both lists were read in order of id, so equal positions belong to the same depot row.
    // Seventeen significant digits are enough to tell any two different doubles apart.
    for (int i = 0; i < mit.size(); ++i)
        for (int c = 0; c < 3; ++c)
            // bit-identical (QCOMPARE would compare doubles fuzzily)
            QCOMPARE(QString::number(mit[i][c].toDouble(), 'g', 17),
                     QString::number(ohne[i][c].toDouble(), 'g', 17));
}

void TestValuation::rowsByName() {
    test::TestDb t;
    Database& db = *t.db;
    test::positionAnlegen(db, pos("DE0009", "beta", 1, 10, 11));
    test::PositionZeile alpha = pos("DE0010", "Alpha", 2.5, 20, 12);
    alpha.broker = "TR";
    alpha.datum = "2023-05-06";
    alpha.gebuehren = 1.5;
    alpha.tranchen = 3;
    const qint64 idAlpha = test::positionAnlegen(db, alpha);
    test::positionAnlegen(db, pos("DE0011", "Gamma", 1, 10, 11));
    // These columns are not computed by the valuation, so they are set directly and must come
    // through it unchanged.
    db.exec(
        "UPDATE depot SET vortagp = -1.25, kurszeit = '2026-12-14 17:30:00.000', sl = 9.5, kursabfrage = 0 "
        "WHERE id = :ID;",
        {{":ID", idAlpha}});
    const DepotUebersicht u = depotBewerten(db, false, kHeute);
    // Reads the stored columns and computes nothing, so the valuation has to come first: a new
    // position still has a market value of 0.
    const QVector<DepotPosition> rows = depotPositionen(db);
    QCOMPARE(rows.size(), u.positionen);
    // Inserted as beta, Alpha, Gamma. A plain comparison of character codes would give Alpha,
    // Gamma, beta, so this order shows that upper and lower case are treated alike.
    QCOMPARE(rows[0].wertpapier, QStringLiteral("Alpha"));
    QCOMPARE(rows[1].wertpapier, QStringLiteral("beta"));
    QCOMPARE(rows[2].wertpapier, QStringLiteral("Gamma"));
    const DepotPosition& a = rows[0];
    QCOMPARE(a.id, idAlpha);
    QCOMPARE(a.isin, QStringLiteral("DE0010"));
    QCOMPARE(a.typ, QStringLiteral("Aktie"));
    QCOMPARE(a.stueck, 2.5);
    QCOMPARE(a.kaufkurs, 8.0);
    QCOMPARE(a.kaufpreis, 20.0);
    QCOMPARE(a.aktuellerkurs, 12.0);
    QCOMPARE(a.kursabfrage, false);
    QCOMPARE(a.marktwert, 30.0);
    QCOMPARE(a.vortagp, -1.25);
    QCOMPARE(a.gv, 10.0);
    QCOMPARE(a.gvp, 50.0);
    QCOMPARE(a.kurszeit, QStringLiteral("2026-12-14 17:30:00.000"));
    QCOMPARE(a.broker, QStringLiteral("TR"));
    QCOMPARE(a.datum, QStringLiteral("2023-05-06"));
    QCOMPARE(a.gebuehren, 1.5);
    QCOMPARE(a.dividenden, 0.0);
    // Cost 20 plus fees 1.5 plus the fee of one tranche, 1.5 / 3 = 0.5, gives 22.
    QCOMPARE(a.gschwelle, 20 + 1.5 + 0.5);
    QCOMPARE(a.tranchen, qint64(3));
    QCOMPARE(a.sl, 9.5);
    QVERIFY(a.gewichtung > 0);
    // beta was not touched by the UPDATE and shows what a new position starts with: price query on
    // and no price time.
    QVERIFY(rows[1].kursabfrage);
    QVERIFY(rows[1].kurszeit.isEmpty());
}

void TestValuation::rowsSorted_data() {
    // The enum travels as an int and is turned back into DepotSortSpalte in the test.
    QTest::addColumn<int>("spalte");
    QTest::addColumn<bool>("absteigend");
    QTest::addColumn<QString>("namen");
    // values per row (gewichtung, marktwert, vortagp, gv, gvp):
    //   X: 3, 10, -1, 5, 0.5   Y: 1, 30, 2, -7, 9   Z: 2, 20, 0, 1, -3
    QTest::newRow("gewichtung asc") << int(DepotSortSpalte::Gewichtung) << false << "Y,Z,X";
    QTest::newRow("gewichtung desc") << int(DepotSortSpalte::Gewichtung) << true << "X,Z,Y";
    QTest::newRow("marktwert asc") << int(DepotSortSpalte::Marktwert) << false << "X,Z,Y";
    QTest::newRow("marktwert desc") << int(DepotSortSpalte::Marktwert) << true << "Y,Z,X";
    QTest::newRow("vortagp asc") << int(DepotSortSpalte::VortagP) << false << "X,Z,Y";
    QTest::newRow("gv asc") << int(DepotSortSpalte::GV) << false << "Y,Z,X";
    QTest::newRow("gv desc") << int(DepotSortSpalte::GV) << true << "X,Z,Y";
    // No other column gives Y,X,Z in either direction, so this row passes only when gvp itself is
    // the sort key.
    QTest::newRow("gvp desc") << int(DepotSortSpalte::GVP) << true << "Y,X,Z";
}

void TestValuation::rowsSorted() {
    QFETCH(int, spalte);
    QFETCH(bool, absteigend);
    QFETCH(QString, namen);
    test::TestDb t;
    Database& db = *t.db;
    const struct {
        const char* name;
        double g, m, v, gv, gvp;
    } daten[] = {{"X", 3, 10, -1, 5, 0.5}, {"Y", 1, 30, 2, -7, 9}, {"Z", 2, 20, 0, 1, -3}};
    // Rows are inserted with finished figures and depotBewerten is not called, because it would
    // replace them with computed ones.
    for (const auto& d : daten)
        db.exec(
            "INSERT INTO depot (wertpapier, gewichtung, marktwert, vortagp, gv, gvp) VALUES (:N, :G, :M, :V, "
            ":GV, :GVP);",
            {{":N", d.name}, {":G", d.g}, {":M", d.m}, {":V", d.v}, {":GV", d.gv}, {":GVP", d.gvp}});
    const QVector<DepotPosition> rows = depotPositionenSortiert(
        db, DepotSortSpalte(spalte), absteigend ? Sortierrichtung::Absteigend : Sortierrichtung::Aufsteigend);
    QStringList got;
    for (const DepotPosition& p : rows)
        got << p.wertpapier;
    QCOMPARE(got.join(','), namen);
}

void TestValuation::setters() {
    test::TestDb t;
    Database& db = *t.db;
    const qint64 id = test::positionAnlegen(db, pos("DE0012", "Zwölf", 8, 80, 9));
    // A position with cost 0, for the percentage that cannot be divided. It also serves as the
    // neighbouring row that a setter for id must leave alone.
    const qint64 gratis = test::positionAnlegen(db, pos("DE0013", "Gratis", 8, 0, 9));

    setKursabfrage(db, id, false);
    QCOMPARE(spalte(db, id, "kursabfrage"), 0.0);
    QCOMPARE(spalte(db, gratis, "kursabfrage"), 1.0);
    setKursabfrage(db, id, true);
    QCOMPARE(spalte(db, id, "kursabfrage"), 1.0);

    // The sign is dropped: a stop loss of −50 is stored as 50.
    setStopLoss(db, id, -50);
    QCOMPARE(spalte(db, id, "sl"), 50.0);
    setStopLoss(db, id, 0);
    QCOMPARE(spalte(db, id, "sl"), 0.0);

    // −12.5 → 12.5; 12.5 × 8 = 100, gv 20, gvp 25 %; price time = now
    setKursabfrage(db, id, false);
    // Fixes the current time down to the millisecond, so the price time written by
    // setAktuellerKurs can be compared as text.
    Clock::set(QDateTime(QDate(2026, 12, 15), QTime(14, 30, 5, 123)));
    setAktuellerKurs(db, id, -12.5);
    QCOMPARE(spalte(db, id, "aktuellerkurs"), 12.5);
    // No valuation runs here: the setter itself updates market value, gain and percentage along
    // with the price.
    QCOMPARE(spalte(db, id, "marktwert"), 100.0);
    QCOMPARE(spalte(db, id, "gv"), 20.0);
    QCOMPARE(spalte(db, id, "gvp"), 25.0);
    QCOMPARE(db.value("SELECT kurszeit FROM depot WHERE id = :ID;", {{":ID", id}}).toString(),
             QStringLiteral("2026-12-15 14:30:05.123"));
    QCOMPARE(spalte(db, id, "kursabfrage"), 0.0); // untouched
    // cost 0: gvp 0; 1.23456 is stored with four decimals
    setAktuellerKurs(db, gratis, 1.23456);
    QCOMPARE(spalte(db, gratis, "aktuellerkurs"), 1.2346);
    // The market value comes from the price as entered, 1.23456 × 8 = 9.87648. Using the price
    // already rounded to 1.2346 would give 9.8768.
    QCOMPARE(spalte(db, gratis, "marktwert"), 9.8765); // 9.87648
    QCOMPARE(spalte(db, gratis, "gv"), 9.8765);
    QCOMPARE(spalte(db, gratis, "gvp"), 0.0);

    // Values no field can hold are refused and leave the row as it was.
    for (const double absurd : {1e308, std::numeric_limits<double>::infinity(), std::nan(""), -2e12}) {
        // A negative price as such is accepted, as −12.5 was above, so −2e12 is refused for its
        // size. Infinity and NaN get the same error.
        QCOMPARE(setAktuellerKurs(db, id, absurd), Eingabefehler::KursAusserhalb);
        QCOMPARE(setStopLoss(db, id, absurd), Eingabefehler::KursAusserhalb);
    }
    // Still the values from the last accepted calls: the price of 12.5 with its market value, and
    // the stop loss set to 0.
    QCOMPARE(spalte(db, id, "aktuellerkurs"), 12.5);
    QCOMPARE(spalte(db, id, "marktwert"), 100.0);
    QCOMPARE(spalte(db, id, "sl"), 0.0);
}

// Provides a main() without a GUI, so the tests need no display. The moc file has to be included
// after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestValuation)
#include "tst_valuation.moc"
