/*
 * Checks the figures computed from the account bookings (konto) and the orders (orderbuch): yearly
 * results, month tables, the stored performance history with its chart points, and the dividend
 * ranking. The small tests insert a few rows with buchung and order and compare with sums worked
 * by hand. The large ones fill a book with buchGenerieren and compare with a slower month-by-month
 * calculation of the same rows. Dates are stored and compared as text, which decides the results
 * at the ends of months and years. The last test counts the steps SQLite takes instead of checking
 * amounts.
 */
#include "common/Clock.h"
#include "common/Money.h"
#include "db/Indexes.h"
#include "db/KeptSums.h"
#include "MonatsSchleife.h"
#include "stats/DividendenRanking.h"
#include "stats/Jahresergebnis.h"
#include "stats/Monatssummen.h"
#include "stats/Performance.h"
#include "TestDb.h"

#include <QRandomGenerator>
#include <QTest>
#include <sqlite3.h>

using namespace ww;

namespace {

// A fixed today keeps the expected months independent of the day the tests run. It makes
// 2026-12-01 the last month to be filled, with rows for later months still behind it.
const QDate kHeute(2026, 12, 15);

// The date goes in as text without a check, which lets tests store days that do not exist. The
// sign of the amount is up to the caller: withdrawals and fees are passed as negative numbers.
void buchung(Database& db, const QString& datum, const QString& art, double betrag, double steuern = 0,
             const QString& wp = {}, const QString& isin = {}) {
    db.exec(
        QStringLiteral("INSERT INTO konto (datum, buchungsart, kontoname, betrag, steuern, wertpapier, isin) "
                       "VALUES (:D, :A, 'Comdirect', :B, :S, :W, :I);"),
        {{":D", datum}, {":A", art}, {":B", betrag}, {":S", steuern}, {":W", wp}, {":I", isin}});
}

// gv is the gain or loss of the order and may be negative. Order fees are passed as positive
// numbers, unlike the fee bookings in konto.
void order(Database& db, const QString& datum, double gv, double gebuehr = 0, double steuern = 0) {
    db.exec(QStringLiteral("INSERT INTO orderbuch (datum, art, gv, gebuehr, steuern) "
                           "VALUES (:D, 'Verkauf', :G, :F, :S);"),
            {{":D", datum}, {":G", gv}, {":F", gebuehr}, {":S", steuern}});
}

struct Gespeichert {
    double einlage, div, gvg;
};
Gespeichert gespeichert(Database& db, const QString& datum) {
    const Row r = db.rows(QStringLiteral("SELECT einlage, div, gvg FROM performance WHERE datum = :D;"),
                          {{":D", datum}})
                      .value(0);
    return {r.value(0).toDouble(), r.value(1).toDouble(), r.value(2).toDouble()};
}

// Compared to the 1/10000, finer than the cent the page shows.
qint64 vierStellen(double x) {
    // Whole numbers can be compared with ==, where sums added up in a different order may differ
    // in their last binary digits. For example 1.23456 becomes 12346.
    return qRound64(x * 10000);
}

// Several years of every kind of booking and order, with the dates that test
// the month bounds: the 31st with and without a time of day, days that do not
// exist, both stored date-time forms, dates before 2018, after today and
// texts that are no date at all.
void buchGenerieren(Database& db, int anzahl, quint32 seed) {
    // The seed fixes the sequence of random numbers. C++ leaves open in which order the arguments
    // of a call are evaluated, so the rows may still differ between compilers. Tests on such a
    // book therefore compare two calculations of the same rows and do not fix its totals.
    QRandomGenerator rnd(seed);
    const QStringList arten = {"Einzahlung",      "Auszahlung", "Dividende", "Gebühren",
                               "Steuerausgleich", "Zinsen",     "Gutschrift"};
    const auto datum = [&rnd]() -> QString {
        const int jahr = 2017 + int(rnd.bounded(11)); // 2017 .. 2027
        const int monat = 1 + int(rnd.bounded(12));
        // Days up to 31 are drawn for every month, so texts like 2023-02-31 occur. They are no
        // real dates but sort correctly among the texts.
        const int tag = 1 + int(rnd.bounded(31));
        const QString d = QStringLiteral("%1-%2-%3")
                              .arg(jahr)
                              .arg(monat, 2, 10, QLatin1Char('0'))
                              .arg(tag, 2, 10, QLatin1Char('0'));
        // Cases 0 to 4 come up once in twelve draws each; the remaining seven in twelve give a
        // plain date.
        switch (rnd.bounded(12)) {
        case 0:
            return d + QStringLiteral(" 10:15");
        case 1:
            return d + QStringLiteral(" 09:30:00.000");
        case 2:
            // Takes the drawn year and month but sets the day to 31, so the one day on which the
            // time decides about the month occurs often enough.
            return QStringLiteral("%1-%2-31 12:00").arg(jahr).arg(monat, 2, 10, QLatin1Char('0'));
        case 3:
            return QStringLiteral("%1-%2-31").arg(jahr).arg(monat, 2, 10, QLatin1Char('0'));
        case 4:
            return rnd.bounded(2) ? QStringLiteral("") : QStringLiteral("%1-13-05").arg(jahr);
        default:
            return d;
        }
    };
    // Gives -600 to just under 1400, in thousandths plus up to 0.0006. The fourth decimal is there
    // so that a calculation rounding too early or too coarsely shows up.
    const auto betrag = [&rnd] { return (rnd.bounded(2000000) - 600000) / 1000.0 + rnd.bounded(7) * 0.0001; };
    // One transaction for the whole book: 4000 bookings and as many orders would otherwise be 8000
    // commits.
    Transaction tx(db);
    for (int i = 0; i < anzahl; ++i) {
        buchung(db, datum(), arten[int(rnd.bounded(arten.size()))], betrag(), rnd.bounded(100) / 10.0);
        order(db, datum(), betrag(), rnd.bounded(3000) / 100.0, rnd.bounded(500) / 10.0);
    }
    tx.commit();
}

} // namespace

// The tests open a TestDb of their own where they need a book, so rows from one test do not reach
// another. They can be run alone or in a different order.
class TestStats : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QTest calls this after every test function and data row, also after a failed one. It takes
    // back the time that nach2030 sets, even if a comparison there returned early.
    void cleanup() { Clock::set({}); }

    void leeresBuch() {
        test::TestDb t;
        const Jahreszahlen z = jahresergebnis(*t.db, 2023);
        for (double x :
             {z.kapital, z.steuern, z.gebuehren, z.gewinnVerlust, z.dividenden, z.zinsen, z.gesamt})
            QCOMPARE(x, 0.0);
        // The return has no value at all here, which is different from a return of 0: there is no
        // capital to divide by.
        QVERIFY(!z.rendite);
        const QVector<Monatszeile> monate = monatstabelle(*t.db, 2023);
        QCOMPARE(monate.size(), 12);
        for (const Monatszeile& m : monate)
            QVERIFY(m.gewinnVerlust == 0 && m.dividenden == 0 && m.gesamt == 0);
        performanceAktualisieren(*t.db, kHeute);
        QCOMPARE(t.db->value("SELECT count(*) FROM performance WHERE einlage <> 0 OR div <> 0 OR gvg <> 0;")
                     .toInt(),
                 0);
        QVERIFY(chartPunkte(*t.db, kHeute).isEmpty());
    }

    void kapitalBisJahresende_data() {
        QTest::addColumn<bool>("gefuehrt");
        QTest::newRow("aus den Zeilen") << false;
        QTest::newRow("aus den geführten Summen") << true;
    }
    // From the kept sums by year or from the rows: the same capital, each
    // year taken as the year's own figures take it.
    void kapitalBisJahresende() {
        QFETCH(bool, gefuehrt);
        test::TestDb t;
        if (gefuehrt)
            ensureKeptSums(*t.db);
        // Makes sure the row takes the path it is named after. Without this both rows might read
        // the same source and the comparison of the two would prove nothing.
        QCOMPARE(kontoQuelle(*t.db).gefuehrt, gefuehrt);
        buchung(*t.db, "2022-05-02", "Einzahlung", 10000);
        buchung(*t.db, "2023-02-01", "Einzahlung", 5000);
        buchung(*t.db, "2017-12-31", "Einzahlung", 999); // before the book's start
        // As text "2023-13-01" lies after "2023-12-31" and before "2024-01-01". It falls between
        // the two years, so its 7 is missing from the capital of 2023 and from that of 2024 as
        // well.
        buchung(*t.db, "2023-13-01", "Einzahlung", 7);   // no day of any year
        QCOMPARE(jahresergebnis(*t.db, 2022).kapital, 10000.0);
        QCOMPARE(jahresergebnis(*t.db, 2023).kapital, 15000.0);
        // Booked after the sums have been set up and read once, so kept sums must follow a later
        // insert: 15000 - 2500 = 12500. The year after has no bookings and carries the same
        // capital on.
        buchung(*t.db, "2023-12-31", "Auszahlung", -2500);
        QCOMPARE(jahresergebnis(*t.db, 2023).kapital, 12500.0);
        QCOMPARE(jahresergebnis(*t.db, 2024).kapital, 12500.0);
    }

    void verlustUndDividenden() {
        test::TestDb t;
        buchung(*t.db, "2023-01-02", "Einzahlung", 10000);
        order(*t.db, "2023-04-03 10:00", -500, 0, 0);
        buchung(*t.db, "2023-06-15", "Dividende", 200, 30, "BASF", "DE000BASF111");
        const Jahreszahlen z = jahresergebnis(*t.db, 2023);
        // -500 from the order plus 200 dividend. The return is this total over the capital, -300 /
        // 10000 = -0.03, a fraction and not a percentage.
        QCOMPARE(z.gesamt, -300.0);
        QVERIFY(z.rendite);
        QCOMPARE(*z.rendite, -0.03);
        QCOMPARE(z.steuern, 30.0); // shown, but not in the total
        const QVector<Monatszeile> m = monatstabelle(*t.db, 2023);
        // The table starts with January at index 0, so m[3] is April and m[5] is June.
        QCOMPARE(m[3].gewinnVerlust, -500.0);
        QCOMPARE(m[3].gesamt, -500.0);
        QCOMPARE(m[5].dividenden, 200.0);
        QCOMPARE(m[5].gesamt, 200.0);
    }

    // Account fees are negative amounts and add to the order fees; taxes
    // come from orders and all bookings, less the adjustments, which in turn
    // raise the total like interest does.
    void formeln() {
        test::TestDb t;
        // The fee booking of -10 and the order fee of 5 have opposite signs, so the fees are 5 -
        // (-10) = 15. The order's tax of 12 stays out of the total.
        buchung(*t.db, "2023-03-10", "Gebühren", -10);
        order(*t.db, "2023-03-11 09:00", 0, 5, 12);
        const Jahreszahlen ohne = jahresergebnis(*t.db, 2023);
        QCOMPARE(ohne.gebuehren, 15.0);
        QCOMPARE(ohne.gesamt, -15.0);
        QCOMPARE(monatstabelle(*t.db, 2023)[2].gesamt, -15.0);
        // This booking acts in two ways: its amount of 4 lowers the taxes and raises the total,
        // while its own tax of 1 is added to the taxes. They come to 12 + 1 - 4 = 9, and with the
        // interest the total is -15 + 4 + 2.5 = -8.5.
        buchung(*t.db, "2023-03-12", "Steuerausgleich", 4, 1);
        buchung(*t.db, "2023-03-13", "Zinsen", 2.5);
        const Jahreszahlen z = jahresergebnis(*t.db, 2023);
        QCOMPARE(z.steuern, 12.0 + 1 - 4);
        QCOMPARE(z.zinsen, 2.5);
        QCOMPARE(z.gesamt, -15.0 + 4 + 2.5);
        QVERIFY(!z.rendite); // no capital: no return
        const Monatszeile maerz = monatstabelle(*t.db, 2023)[2];
        QCOMPARE(maerz.gewinnVerlust, 0.0);
        QCOMPARE(maerz.gesamt, -15.0 + 4 + 2.5);
    }

    // The two ways of counting the fees, worked by hand: the performance
    // history subtracts the order fees only, the yearly result also the fee
    // bookings (negative amounts). Capital and taxes never count.
    void ergebnisVarianten_data() {
        QTest::addColumn<double>("gv");
        QTest::addColumn<double>("gebuehrOrder");
        QTest::addColumn<double>("gebuehrKonto");
        QTest::addColumn<double>("nurOrder");
        QTest::addColumn<double>("netto");
        // div 3, ausgleich 4, zinsen 2.5, kapital 1000 in every row
        QTest::newRow("ohne Gebühren") << 100.0 << 0.0 << 0.0 << 109.5 << 109.5;
        QTest::newRow("Ordergebühren") << 100.0 << 5.0 << 0.0 << 104.5 << 104.5;
        // The fixed parts give 3 + 4 + 2.5 = 9.5, so the first variant is 100 + 9.5 - 5 = 104.5.
        // The second also adds the booking of -10 and comes to 94.5.
        QTest::newRow("Kontogebühren") << 100.0 << 5.0 << -10.0 << 104.5 << 94.5;
        // Unrounded, the results are -20.00004 + 9.5 - 0.00005 = -10.50009 and, with the fee
        // booking, -10.50019. The expected values have four decimals, so the functions must return
        // rounded amounts.
        QTest::newRow("Verlust, gerundet") << -20.00004 << 0.00005 << -0.0001 << -10.5001 << -10.5002;
    }
    void ergebnisVarianten() {
        QFETCH(double, gv);
        QFETCH(double, gebuehrOrder);
        QFETCH(double, gebuehrKonto);
        QFETCH(double, nurOrder);
        QFETCH(double, netto);
        Monatssummen s;
        // Set although it must not count: a formula that took the capital in would be off by 1000
        // in each row.
        s.kapital = 1000;
        s.div = 3;
        s.ausgleich = 4;
        s.zinsen = 2.5;
        s.gebuehrKonto = gebuehrKonto;
        s.gv = gv;
        s.gebuehrOrder = gebuehrOrder;
        QCOMPARE(ergebnisOrdergebuehren(s), nurOrder);
        QCOMPARE(ergebnisNettogebuehren(s), netto);
    }

    // The month's upper bound is the text "yyyy-mm-31".
    void monatsgrenze_data() {
        QTest::addColumn<QString>("datum");
        QTest::addColumn<int>("monat"); // 0: in no month
        QTest::addColumn<bool>("imJahr");
        QTest::newRow("31st, date alone") << "2023-03-31" << 3 << true;
        // The longer text "2023-03-31 10:00" sorts after the bound "2023-03-31" and before
        // "2023-04-01", so it belongs to no month. The year runs to "2023-12-31" and still
        // includes it, which is why the twelve months need not add up to the year.
        QTest::newRow("31st with a time") << "2023-03-31 10:00" << 0 << true;
        // April is bounded by "2023-04-31" too, a day that does not exist but sorts after the 30th
        // with any time of day.
        QTest::newRow("30th with a time") << "2023-04-30 10:00" << 4 << true;
        // The same rule at the end of the year: the bound is "2023-12-31", so with a time of day
        // the order drops out of the year as well as the month.
        QTest::newRow("31 December with a time") << "2023-12-31 23:59" << 0 << false;
        QTest::newRow("31 December, long form") << "2023-12-31 00:00:00.000" << 0 << false;
        QTest::newRow("1 January") << "2023-01-01" << 1 << true;
    }
    void monatsgrenze() {
        QFETCH(QString, datum);
        QFETCH(int, monat);
        QFETCH(bool, imJahr);
        test::TestDb t;
        order(*t.db, datum, 100);
        QCOMPARE(jahresergebnis(*t.db, 2023).gewinnVerlust, imJahr ? 100.0 : 0.0);
        const QVector<Monatszeile> m = monatstabelle(*t.db, 2023);
        // Goes through the twelve months, so an order counted twice or in a neighbouring month is
        // found too. Month 0 matches none of them.
        for (int i = 1; i <= 12; ++i)
            QCOMPARE(m[i - 1].gewinnVerlust, i == monat ? 100.0 : 0.0);
    }

    void dividendeImMaerz() {
        test::TestDb t;
        buchung(*t.db, "2023-03-20", "Dividende", 100, 0, "BASF", "DE000BASF111");
        // Marks the months after today with a value no calculation would give. If the update wrote
        // beyond the current month, the 7 would be gone.
        t.db->exec("UPDATE performance SET gvg = 7 WHERE datum > '2026-12-01';");
        performanceAktualisieren(*t.db, kHeute);
        QCOMPARE(gespeichert(*t.db, "2023-02-01").gvg, 0.0);
        QCOMPARE(gespeichert(*t.db, "2023-02-01").div, 0.0);
        // The history holds running totals: a single dividend in March 2023 stands in each later
        // month up to today, not just in its own.
        for (const QString d : {"2023-03-01", "2024-07-01", "2026-12-01"}) {
            QCOMPARE(gespeichert(*t.db, d).div, 100.0);
            QCOMPARE(gespeichert(*t.db, d).gvg, 100.0);
        }
        QCOMPARE(gespeichert(*t.db, "2027-01-01").gvg, 7.0); // later months untouched

        // Rows that hold other values are rewritten on the next entry, and a
        // new booking reaches every later month up to today.
        t.db->exec("UPDATE performance SET gvg = 5 WHERE datum = '2024-07-01';");
        // A NULL compares as neither equal nor unequal in SQL, so an update that looks only for
        // changed values with <> would pass over this row.
        t.db->exec("UPDATE performance SET div = NULL WHERE datum = '2025-01-01';");
        buchung(*t.db, "2025-06-30", "Zinsen", 1.5);
        performanceAktualisieren(*t.db, kHeute);
        QCOMPARE(gespeichert(*t.db, "2024-07-01").gvg, 100.0);
        QCOMPARE(t.db->value("SELECT typeof(div) FROM performance WHERE datum = '2025-01-01';").toString(),
                 QStringLiteral("real"));
        QCOMPARE(gespeichert(*t.db, "2025-01-01").div, 100.0);
        QCOMPARE(gespeichert(*t.db, "2025-05-01").gvg, 100.0);
        // The interest of 1.5 enters from June on, 100 + 1.5 = 101.5, while May keeps its 100. It
        // counts in gvg and not in div.
        QCOMPARE(gespeichert(*t.db, "2025-06-01").gvg, 101.5);
        QCOMPARE(gespeichert(*t.db, "2026-12-01").gvg, 101.5);
        const QVector<ChartPunkt> punkte = chartPunkte(*t.db, kHeute);
        // 10 months of 2023 and 36 of the three years after it. The chart starts with the first
        // month that has something to show, not with the start of the history.
        QCOMPARE(punkte.size(), 46); // March 2023 to December 2026
        QCOMPARE(punkte.first().datum, QDate(2023, 3, 1));
        QCOMPARE(punkte.last().datum, QDate(2026, 12, 1));
    }

    // The history leaves fee bookings out, so gvg stays 0 while the deposit does appear in
    // einlage. The yearly result counts the same booking as 10 of fees.
    void gebuehrenNichtImChart() {
        test::TestDb t;
        buchung(*t.db, "2023-03-20", "Gebühren", -10);
        buchung(*t.db, "2023-03-21", "Einzahlung", 1000);
        performanceAktualisieren(*t.db, kHeute);
        QCOMPARE(gespeichert(*t.db, "2026-12-01").gvg, 0.0);
        QCOMPARE(gespeichert(*t.db, "2026-12-01").einlage, 1000.0);
        // A deposit alone makes no chart point, although einlage is 1000 in these months.
        QVERIFY(chartPunkte(*t.db, kHeute).isEmpty());
        QCOMPARE(jahresergebnis(*t.db, 2023).gebuehren, 10.0);
    }

    // The grouped build against the plain month loop, to the cent in every
    // month and column, on a book with every awkward date.
    void historieWieMonatsschleife_data() {
        QTest::addColumn<QDate>("heute");
        QTest::addColumn<bool>("indexe"); // as a user's book has them, or none
        QTest::newRow("mid-month") << kHeute << true;
        // Indexes may change the order in which SQLite reads and adds the rows but not the result,
        // so the same day is tested with and without them.
        QTest::newRow("mid-month, no index") << kHeute << false;
        QTest::newRow("first of a month") << QDate(2024, 3, 1) << true;
        // January 2018 is the first month of the history, so there is no earlier month whose
        // totals could be carried on.
        QTest::newRow("first month") << QDate(2018, 1, 20) << true;
    }
    void historieWieMonatsschleife() {
        QFETCH(QDate, heute);
        QFETCH(bool, indexe);
        test::TestDb t;
        buchGenerieren(*t.db, 4000, 4711);
        if (indexe)
            ensureIndexes(*t.db);
        performanceAktualisieren(*t.db, heute);
        const QVector<test::HistorieZeile> soll = test::historieMonatsweise(*t.db, heute);
        // Without expected rows the loop below would run zero times and the test would pass
        // without a comparison.
        QVERIFY(!soll.isEmpty());
        QCOMPARE(soll.last().datum,
                 QStringLiteral("%1-%2-01").arg(heute.year()).arg(heute.month(), 2, 10, QLatin1Char('0')));
        for (const test::HistorieZeile& z : soll) {
            const Gespeichert ist = gespeichert(*t.db, z.datum);
            QVERIFY2(vierStellen(ist.einlage) == vierStellen(z.einlage) &&
                         vierStellen(ist.div) == vierStellen(z.div) &&
                         vierStellen(ist.gvg) == vierStellen(z.gvg),
                     qPrintable(QStringLiteral("%1: %2/%3 %4/%5 %6/%7")
                                    .arg(z.datum)
                                    .arg(ist.einlage, 0, 'f', 6)
                                    .arg(z.einlage, 0, 'f', 6)
                                    .arg(ist.div, 0, 'f', 6)
                                    .arg(z.div, 0, 'f', 6)
                                    .arg(ist.gvg, 0, 'f', 6)
                                    .arg(z.gvg, 0, 'f', 6)));
        }
        // Shows that the generated book has led to real amounts. If both calculations gave 0
        // throughout, they would agree as well.
        QVERIFY(soll.last().gvg != 0 && soll.last().einlage != 0);
        // Nothing after the current month was written.
        QCOMPARE(t.db->value("SELECT count(*) FROM performance WHERE datum > :T AND "
                             "(einlage <> 0 OR div <> 0 OR gvg <> 0);",
                             {{":T", soll.last().datum}})
                     .toInt(),
                 0);
    }

    void monatstabelleWieMonatsweise() {
        test::TestDb t;
        buchGenerieren(*t.db, 3000, 42);
        for (int jahr : {2019, 2023}) {
            const QVector<Monatszeile> zeilen = monatstabelle(*t.db, jahr);
            for (int m = 1; m <= 12; ++m) {
                // Day 31 serves as upper bound in each month, also in February, because the bound
                // is a text and not a date. These are the same bounds that monatsgrenze tests with
                // single orders.
                const Params p = {
                    {":First", QStringLiteral("%1-%2-01").arg(jahr).arg(m, 2, 10, QLatin1Char('0'))},
                    {":Last", QStringLiteral("%1-%2-31").arg(jahr).arg(m, 2, 10, QLatin1Char('0'))}};
                // total gives 0.0 for a month without rows, where sum would give NULL. Each kind
                // of booking is rounded by itself before the parts are added.
                const auto summe = [&](const QString& art) {
                    return money4(t.db->value("SELECT total(betrag) FROM konto WHERE buchungsart = :A AND "
                                              "datum BETWEEN :First AND :Last;",
                                              {p[0], p[1], {":A", art}})
                                      .toDouble());
                };
                const Row o = t.db->rows("SELECT total(gv), total(gebuehr) FROM orderbuch WHERE datum "
                                         "BETWEEN :First AND :Last;",
                                         p)
                                  .value(0);
                const double g = money4(o[0].toDouble());
                // The account fees are stored as negative amounts, so subtracting them adds to the
                // order fees.
                const double geb = money4(o[1].toDouble()) - summe("Gebühren");
                const double d = summe("Dividende");
                QCOMPARE(vierStellen(zeilen[m - 1].gewinnVerlust), vierStellen(g));
                QCOMPARE(vierStellen(zeilen[m - 1].dividenden), vierStellen(d));
                QCOMPARE(vierStellen(zeilen[m - 1].gesamt),
                         vierStellen(g + d + summe("Steuerausgleich") - geb + summe("Zinsen")));
            }
        }
    }

    // A new book has rows up to the end of 2030. When today lies later, the update has to add the
    // missing years and then fill the months up to today.
    void nach2030() {
        test::TestDb t;
        buchGenerieren(*t.db, 1000, 7);
        buchung(*t.db, "2032-05-05", "Dividende", 50, 0, "BASF", "DE000BASF111");
        const QDate heute(2032, 6, 10);
        // The calls without a date below take today from the clock, so performanceAktualisieren
        // and chartPunkte work with the same day. cleanup resets it.
        Clock::set(QDateTime(heute, QTime(12, 0)));
        performanceAktualisieren(*t.db);
        performanceAktualisieren(*t.db); // a second entry adds no rows
        // 156 rows are the 13 years from 2018 to 2030 and 24 are the years 2031 and 2032. Whole
        // years are added: December 2032 has a row although today is in June.
        QCOMPARE(t.db->value("SELECT count(*) FROM performance;").toInt(), 156 + 24);
        QCOMPARE(t.db->value("SELECT max(datum) FROM performance;").toString(), QStringLiteral("2032-12-01"));
        const QVector<test::HistorieZeile> soll = test::historieMonatsweise(*t.db, heute, 2032);
        QCOMPARE(soll.last().datum, QStringLiteral("2032-06-01"));
        for (const test::HistorieZeile& z : soll) {
            const Gespeichert ist = gespeichert(*t.db, z.datum);
            QVERIFY2(vierStellen(ist.div) == vierStellen(z.div) && vierStellen(ist.gvg) == vierStellen(z.gvg),
                     qPrintable(z.datum));
        }
        // July has a row, but it lies after today and so has not been given the running total.
        QCOMPARE(gespeichert(*t.db, "2032-07-01").gvg, 0.0);
        const QVector<ChartPunkt> punkte = chartPunkte(*t.db);
        QCOMPARE(punkte.last().datum, QDate(2032, 6, 1));
        // Generated dates end with 2027, so between April and June 2032 the dividend of 5 May is
        // the one thing that can raise div.
        QCOMPARE(punkte.last().div - gespeichert(*t.db, "2032-04-01").div, 50.0);
    }

    // The choice starts with 2018 and goes to 2030 or, once that has passed, to the current year:
    // 13 entries up to 2030 and 16 up to 2033.
    void jahre() {
        QCOMPARE(jahreAuswahl(kHeute).first(), QStringLiteral("2018"));
        QCOMPARE(jahreAuswahl(kHeute).last(), QStringLiteral("2030"));
        QCOMPARE(jahreAuswahl(kHeute).size(), 13);
        QCOMPARE(jahreAuswahl(QDate(2033, 1, 1)).last(), QStringLiteral("2033"));
        QCOMPARE(jahreAuswahl(QDate(2033, 1, 1)).size(), 16);
    }

    void ranking() {
        test::TestDb t;
        buchung(*t.db, "2023-03-01", "Dividende", 30, 0, "BASF SE", "DE000BASF111");
        buchung(*t.db, "2023-09-01", "Dividende", 40, 0, "BASF", "DE000BASF111");
        buchung(*t.db, "2023-05-01", "Dividende", 50, 0, "Allianz", "DE0008404005");
        buchung(*t.db, "2024-05-01", "Dividende", 100, 0, "Allianz", "DE0008404005");
        // Bears the name and ISIN of Allianz but is no dividend. If it counted, Allianz would lead
        // the ranking of 2023 with 550.
        buchung(*t.db, "2023-05-02", "Zinsen", 500, 0, "Allianz", "DE0008404005");
        const QVector<RankingZeile> jahr = dividendenRanking(*t.db, 2023);
        QCOMPARE(jahr.size(), 2);
        QCOMPARE(jahr[0].isin, QStringLiteral("DE000BASF111"));
        // The two bookings differ in name and share the ISIN, so they are one security: 30 + 40 =
        // 70, ahead of the 50 of Allianz. Grouped by name, BASF would appear twice and Allianz
        // come first.
        QCOMPARE(jahr[0].betrag, 70.0);
        // Either name may be shown for the group; the test fixes only that it is one of the two
        // stored.
        QVERIFY(jahr[0].wertpapier == "BASF SE" || jahr[0].wertpapier == "BASF");
        QCOMPARE(jahr[1].betrag, 50.0);
        // No year means all years. Allianz then has 50 + 100 = 150 and overtakes BASF, so the
        // order has to be worked out anew for the whole period.
        const QVector<RankingZeile> gesamt = dividendenRanking(*t.db, std::nullopt);
        QCOMPARE(gesamt.size(), 2);
        QCOMPARE(gesamt[0].wertpapier, QStringLiteral("Allianz"));
        QCOMPARE(gesamt[0].betrag, 150.0);
        QVERIFY(dividendenRanking(*t.db, 2022).isEmpty());
        QCOMPARE(rankingTitel(2022), QStringLiteral("Dividenden Ranking  2022"));
        QCOMPARE(rankingTitel(std::nullopt), QStringLiteral("Dividenden Ranking gesamt"));
    }

    // The year's figures and its months read the year's rows and the kept
    // sums, not every booking of the book: ten times the bookings in earlier
    // years cost the same steps of SQLite.
    void jahresfigurenLesenNurDasJahr() {
        // Builds a new book for each call, with the same 200 bookings in 2024 and a chosen number
        // before it, and returns the steps taken and the capital. The difference between two calls
        // thus comes from the earlier years alone.
        const auto schritte = [](int fruehere) {
            test::TestDb t;
            Database& db = *t.db;
            ensureIndexes(db);
            {
                Transaction tx(db);
                for (int i = 0; i < 200; ++i)
                    buchung(db, QStringLiteral("2024-%1-10").arg(1 + i % 12, 2, 10, QLatin1Char('0')),
                            i % 2 ? "Einzahlung" : "Dividende", 10 + i);
                // Spreads the earlier bookings over 2019 to 2022 with an amount of 1 each. Odd
                // numbers are deposits, so half of them count as capital.
                for (int i = 0; i < fruehere; ++i)
                    buchung(
                        db,
                        QStringLiteral("20%1-%2-10").arg(19 + i % 4).arg(1 + i % 12, 2, 10, QLatin1Char('0')),
                        i % 2 ? "Einzahlung" : "Zinsen", 1);
                tx.commit();
            }
            qint64 steps = 0;
            // SQLite reports a finished statement here and passes &steps back as the second
            // argument. The lambda captures nothing, because only then does it convert to the C
            // function pointer that is expected.
            const auto zaehlen = [](unsigned, void* p, void* stmt, void*) {
                *static_cast<qint64*>(p) +=
                    sqlite3_stmt_status(static_cast<sqlite3_stmt*>(stmt), SQLITE_STMTSTATUS_VM_STEP, 0);
                return 0;
            };
            // Switched on after the book has been filled, so the inserts are not counted. It is
            // switched off again before steps goes out of scope, as SQLite holds a pointer to it.
            sqlite3_trace_v2(db.handle(), SQLITE_TRACE_PROFILE, zaehlen, &steps);
            const Jahreszahlen z = jahresergebnis(db, 2024);
            monatstabelle(db, 2024);
            sqlite3_trace_v2(db.handle(), 0, nullptr, nullptr);
            return std::pair{steps, z.kapital};
        };
        const auto [wenig, kapitalWenig] = schritte(2000);
        const auto [viel, kapitalViel] = schritte(20000);
        // Half of 20000 less half of 2000 gives 10000 - 1000 = 9000. Few steps would mean nothing
        // if the earlier deposits had simply been left out.
        QCOMPARE(kapitalViel - kapitalWenig, 9000.0); // the earlier deposits count
        // Allows a fifth more steps for ten times the bookings: with 1000 steps for the small
        // book, the large one must stay below 1200. Whole numbers avoid a division.
        QVERIFY2(viel * 10 < wenig * 12, qPrintable(QStringLiteral("%1 / %2").arg(viel).arg(wenig)));
    }
};

// No test here needs a window, so the program runs with a plain core application.
QTEST_GUILESS_MAIN(TestStats)
#include "tst_stats.moc"
