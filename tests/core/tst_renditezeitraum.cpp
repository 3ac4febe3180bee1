// A return with its period: the IZF's period from its solved log rate, and
// the one text every place shows a return with.

#include "rendite/Izf.h"
#include "rendite/RenditeZeitraum.h"
#include "RenditeVergleich.h"

#include <cmath>
#include <QTest>

using namespace ww;

// QTest::addColumn() and QFETCH move the values through QVariant, so the vector needs a meta type.
// The macro must stand at global scope, which is why the name is written out with its namespace.
Q_DECLARE_METATYPE(std::vector<ww::Zahlung>)

using test::rateVergleichen;
using test::tag;
using test::text;

class TstRenditeZeitraum : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void zinsfussImZeitraum_data();
    void zinsfussImZeitraum();
    void renditeMitZeitraumText_data();
    void renditeMitZeitraumText();
};

// Each row gives payments as date and amount, negative for money paid in, then the days between
// them and both expected rates. proJahr counts only where proJahrBerechenbar is true.
void TstRenditeZeitraum::zinsfussImZeitraum_data() {
    QTest::addColumn<std::vector<Zahlung>>("zahlungen");
    QTest::addColumn<qint64>("tage");
    QTest::addColumn<bool>("proJahrBerechenbar");
    QTest::addColumn<double>("proJahr");
    QTest::addColumn<double>("imZeitraum");
    // 1050 from 1000 in 5 days: 5 %, a year of such 1.05^73 − 1.
    QTest::newRow("5 Tage +5 %") << std::vector<Zahlung>{{tag("2026-03-01"), -1000},
                                                         {tag("2026-03-06"), 1050}}
                                 << qint64(5) << true << std::pow(1.05, 73.0) - 1 << 0.05;
    // 1050 from 2000 in 5 days: a log rate of 73 · ln 0.525 = −47, whose
    // annual rate no double tells from −100 %; the period's −47.5 % is exact.
    QTest::newRow("5 Tage -47,5 %") << std::vector<Zahlung>{{tag("2026-03-01"), -2000},
                                                            {tag("2026-03-06"), 1050}}
                                    << qint64(5) << true << -1.0 << -0.475;
    // Half is left after one day: 0.5^365 is about 10^−110, so the annual rate rounds to exactly
    // −1 in a double and still counts as computable.
    QTest::newRow("1 Tag -50 %") << std::vector<Zahlung>{{tag("2026-03-01"), -1000}, {tag("2026-03-02"), 500}}
                                 << qint64(1) << true << -1.0 << -0.5;
    // Eleven times in a day: 11^365 is beyond a double, the day's +1000 % is not.
    QTest::newRow("1 Tag +1000 %") << std::vector<Zahlung>{{tag("2026-03-01"), -100},
                                                           {tag("2026-03-02"), 1100}}
                                   << qint64(1) << false << 0.0 << 10.0;
    // 2021 and 2022 have no leap day, so the span is 730 days, exactly two years of 365: 1.1² − 1
    // = 0.21.
    QTest::newRow("2 Jahre 10 % p. a.")
        << std::vector<Zahlung>{{tag("2021-01-01"), -1000}, {tag("2023-01-01"), 1210}} << qint64(730) << true
        << 0.1 << 0.21;
    // A last payment of 0 is a valid input: the rate is −100 % both per year and over the period,
    // not an error.
    QTest::newRow("Totalverlust") << std::vector<Zahlung>{{tag("2023-01-01"), -1000}, {tag("2024-01-01"), 0}}
                                  << qint64(365) << true << -1.0 << -1.0;
}

// The IZF with its period: the period's return from the same log rate.
void TstRenditeZeitraum::zinsfussImZeitraum() {
    QFETCH(std::vector<Zahlung>, zahlungen);
    QFETCH(qint64, tage);
    QFETCH(bool, proJahrBerechenbar);
    QFETCH(double, proJahr);
    QFETCH(double, imZeitraum);
    const Zinsfuss z = zinsfuss(zahlungen);
    QCOMPARE(z.tage, tage);
    rateVergleichen(z.proJahr, proJahrBerechenbar, proJahr);
    // The period's rate must be computable in every row, also where the annual one overflows.
    rateVergleichen(z.imZeitraum, true, imZeitraum);
    // izf() must agree with the annual rate of zinsfuss() for the same payments, also in the row
    // where there is none.
    QCOMPARE(text(izf(zahlungen)), text(z.proJahr));
}

void TstRenditeZeitraum::renditeMitZeitraumText_data() {
    QTest::addColumn<bool>("berechenbar");
    QTest::addColumn<double>("imZeitraum");
    QTest::addColumn<qint64>("tage");
    QTest::addColumn<QString>("text");
    QTest::newRow("5 Tage") << true << 0.05 << qint64(5) << "5,00 % in 5 Tagen";
    QTest::newRow("183 Tage") << true << 0.1 << qint64(183) << "10,00 % in 183 Tagen";
    // One day takes the singular "Tag"; the other day counts take "Tagen".
    QTest::newRow("1 Tag") << true << -0.005 << qint64(1) << "-0,50 % in 1 Tag";
    // The last length told in days. From 365 days on the text counts in years and adds the annual
    // rate in brackets.
    QTest::newRow("364 Tage") << true << 0.1 << qint64(364) << "10,00 % in 364 Tagen";
    QTest::newRow("1 Jahr") << true << 0.01 << qint64(365) << "1,00 % in 1 Jahr (1,00 % p. a.)";
    // 730 / 365 = 2 years, shown without a decimal; 1.21^(365/730) = 1.1 gives the 10 % a year.
    QTest::newRow("2 Jahre") << true << 0.21 << qint64(730) << "21,00 % in 2 Jahren (10,00 % p. a.)";
    // 548 / 365 = 1.5 years; 1.5^(365/548) = e^(0.405465 · 0.666058) = e^0.270063 = 1.3100.
    QTest::newRow("1,5 Jahre") << true << 0.5 << qint64(548) << "50,00 % in 1,5 Jahren (31,00 % p. a.)";
    // 400 / 365 = 1.096, shown as 1,1 years. Nothing is left of the money, so the annual rate is
    // −100 % as well.
    QTest::newRow("Totalverlust") << true << -1.0 << qint64(400)
                                  << "-100,00 % in 1,1 Jahren (-100,00 % p. a.)";
    // 2.5^(365/3652) = e^(0.916291 · 0.099945) = e^0.091579 = 1.0959.
    QTest::newRow("10 Jahre") << true << 1.5 << qint64(3652) << "150,00 % in 10 Jahren (9,59 % p. a.)";
    // Without a computable rate the text names neither the value nor the period.
    QTest::newRow("nicht berechenbar") << false << 0.0 << qint64(5) << "nicht berechenbar";
}

void TstRenditeZeitraum::renditeMitZeitraumText() {
    QFETCH(bool, berechenbar);
    QFETCH(double, imZeitraum);
    QFETCH(qint64, tage);
    QFETCH(QString, text);
    QCOMPARE(renditeMitZeitraum({berechenbar, imZeitraum}, tage), text);
}

QTEST_GUILESS_MAIN(TstRenditeZeitraum)
#include "tst_renditezeitraum.moc"
