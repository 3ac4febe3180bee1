#include "common/Clock.h"
#include "depot/DepotRows.h"
#include "depot/Kauf.h"
#include "depot/Split.h"
#include "depot/Valuation.h"
#include "depot/Verkauf.h"
#include "DepotVorlagen.h"
#include "historie/HistorieTabellen.h"
#include "historie/Wertverlauf.h"
#include "rendite/DepotRendite.h"
#include "rendite/Izf.h"
#include "rendite/PositionsRendite.h"
#include "rendite/Ttwror.h"
#include "RenditeVergleich.h"
#include "TestDb.h"

#include <algorithm>
#include <cmath>
#include <QTest>

using namespace ww;

// QTest keeps table cells as QVariant, so the vector types must be known to the meta type system
// before addColumn and QFETCH use them. The macro has to stand outside every namespace, hence the
// full ww:: names.
Q_DECLARE_METATYPE(std::vector<ww::Zahlung>)
Q_DECLARE_METATYPE(std::vector<ww::Tageswert>)

namespace {

// Two ISINs for one security: the split test moves the position from the first to the second.
const QString kBasf = QStringLiteral("DE000BASF111");
const QString kBasfNeu = QStringLiteral("DE000BASF222");
const QString kComdirect = QStringLiteral("Comdirect");
const QString kTr = QStringLiteral("Trade Republic");

using test::rateVergleichen;
using test::tag;
using test::text;

// Payments compared to the cent, in the order of day and amount.
QString zahlungenText(std::vector<Zahlung> z) {
    // The list came in by value, so sorting leaves the caller's copy alone. Expected texts
    // therefore do not depend on the order in which the payments were read.
    std::sort(z.begin(), z.end(), [](const Zahlung& a, const Zahlung& b) {
        return a.datum != b.datum ? a.datum < b.datum : a.betrag < b.betrag;
    });
    QStringList teile;
    for (const Zahlung& x : z)
        teile << x.datum.toString(Qt::ISODate) + QLatin1Char('=') + QString::number(x.betrag, 'f', 2);
    return teile.join(QLatin1Char(' '));
}

// Books a buy through DepotKaufBuchen, so that the position and whatever the payment queries need
// come from the real booking. A refused buy ends the whole test program, because the steps after
// it would work on a position that is not there.
KaufErgebnis kaufen(Database& db, const QString& isin, const QDateTime& wann, double stueck, double kurs,
                    double gebuehr, const QString& broker = kComdirect) {
    Kauf k;
    k.datum = wann;
    k.broker = broker;
    k.wertpapier = QStringLiteral("BASF SE");
    k.isin = isin;
    k.typ = QStringLiteral("Aktie");
    k.stueck = stueck;
    k.kurs = kurs;
    // The price depends on the type, so typ must be set before. 10 shares at 50 give 500; the fee
    // stays in its own field and is added only in the payment, −505.
    k.preis = kaufPreis(stueck, kurs, k.typ);
    k.gebuehr = gebuehr;
    const KaufErgebnis r = DepotKaufBuchen(db, k);
    if (r.fehler != Eingabefehler::Keiner)
        qFatal("Kauf abgelehnt");
    return r;
}

// Sells pieces of the position with this id. Mind the last two arguments: tax first, then fee,
// while kaufen takes a fee in the tax's place.
void verkaufen(Database& db, qint64 id, const QDateTime& wann, double stueck, double kurs, double steuern,
               double gebuehr) {
    const VerkaufErgebnis r =
        DepotVerkaufBuchen(db, test::verkaufVorlage(db, id, wann, stueck, kurs, steuern, gebuehr));
    if (r.fehler != Eingabefehler::Keiner)
        qFatal("Verkauf abgelehnt");
}

// Writes straight into konto without any booking logic, so the amount is stored with the sign
// given: a withdrawal has to be passed as a negative number. The tax goes into its own column and
// is not taken off betrag.
void buchen(Database& db, const char* datum, const QString& art, const QString& konto, double betrag,
            double steuern = 0, const QString& isin = QString()) {
    db.exec(QStringLiteral("INSERT INTO konto (datum, buchungsart, kontoname, betrag, steuern, isin) "
                           "VALUES (:D, :A, :K, :B, :S, :I);"),
            {{":D", QString::fromLatin1(datum)},
             {":A", art},
             {":K", konto},
             {":B", betrag},
             {":S", steuern},
             {":I", isin}});
}

// Needs a book with exactly one position, since the query has neither a filter nor an order.
qint64 einzigePosition(Database& db) {
    return db.value(QStringLiteral("SELECT id FROM depot;")).toLongLong();
}

} // namespace

class TestRendite : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void izfTabelle_data();
    void izfTabelle();
    void renditeTextFormen();
    void ttwrorTabelle_data();
    void ttwrorTabelle();
    void ttwrorUnberechenbareTage();
    void kaufZukaufDividendeTeilverkauf();
    void verkauftUndNeuGekauft();
    void split_data();
    void split();
    void positionOhneOrders();
    void totalverlust_data();
    void totalverlust();
    void depotZahlungenJeBroker();
    void depotTtwrorAusHistorie();
    void depotTtwrorErsterTag_data();
    void depotTtwrorErsterTag();
    void eineEinzahlungIzfWieTtwror();
};

// Rates are per year of 365 days, so a payment d days after the first is discounted with the
// exponent d/365. Some rows list their payments out of date order, so izf may not rely on sorted
// input.
void TestRendite::izfTabelle_data() {
    QTest::addColumn<std::vector<Zahlung>>("zahlungen");
    QTest::addColumn<bool>("berechenbar");
    // A fraction, 0.1 for 10 %. In rows without a rate the 0.0 is only a filler that
    // rateVergleichen does not look at.
    QTest::addColumn<double>("soll");

    // 2021-01-01 → 2023-01-01 is 730 days = 2 years: 1000 · 1.1² = 1210, r = 10 %.
    QTest::newRow("Kauf und Wert heute")
        << std::vector<Zahlung>{{tag("2021-01-01"), -1000}, {tag("2023-01-01"), 1210}} << true << 0.1;
    // Closed form (V/P)^(365/d) − 1 with d = 517 (2023-01-01 → 2024-06-01).
    QTest::newRow("Kauf und Wert, krumme Tage")
        << std::vector<Zahlung>{{tag("2023-01-01"), -1000}, {tag("2024-06-01"), 1100}} << true
        << std::pow(1.1, 365.0 / 517.0) - 1;
    // Sold within the year after 182 days: 1.05^(365/182) − 1.
    QTest::newRow("Kauf und Verkauf im Jahr")
        << std::vector<Zahlung>{{tag("2023-01-01"), -1000}, {tag("2023-07-02"), 1050}} << true
        << std::pow(1.05, 365.0 / 182.0) - 1;
    // Nothing back, the end value 0: the limit of the rate, −100 %.
    QTest::newRow("Totalverlust") << std::vector<Zahlung>{{tag("2023-01-01"), -1000}, {tag("2024-01-01"), 0}}
                                  << true << -1.0;
    // 600 + 400 on one day are one payment of 1000: the 10 % of the first row.
    QTest::newRow("gleicher Tag") << std::vector<Zahlung>{{tag("2021-01-01"), -600},
                                                          {tag("2023-01-01"), 1210},
                                                          {tag("2021-01-01"), -400}}
                                  << true << 0.1;
    // Bought, sold after 365 days for 1100, end value 0 later: 10 %, the 0 adds nothing.
    QTest::newRow("gekauft und ganz verkauft")
        << std::vector<Zahlung>{{tag("2021-01-01"), -1000}, {tag("2022-01-01"), 1100}, {tag("2022-06-01"), 0}}
        << true << 0.1;
    // 2024-01-01 → 2025-01-01 are 366 days: 1.1^(365/366) − 1.
    QTest::newRow("Schaltjahr") << std::vector<Zahlung>{{tag("2024-01-01"), -1000}, {tag("2025-01-01"), 1100}}
                                << true << std::pow(1.1, 365.0 / 366.0) - 1;
    // One day: 0.1 % a day, 1.001^365 − 1.
    QTest::newRow("ein Tag") << std::vector<Zahlung>{{tag("2023-03-01"), -1000}, {tag("2023-03-02"), 1001}}
                             << true << std::pow(1.001, 365.0) - 1;
    // A bond: 1000 in, 100 after a year, 1100 after two: 10 % (1000 = 100/1.1 + 1100/1.21).
    QTest::newRow("Kupon") << std::vector<Zahlung>{{tag("2021-01-01"), -1000},
                                                   {tag("2022-01-01"), 100},
                                                   {tag("2023-01-01"), 1100}}
                           << true << 0.1;
    // −100 + 230/(1+r) − 132/(1+r)² = 0 has x = 1/(1+r) = (230 ± 10)/264: 10 % and 20 %; the nearer to 0 %
    // counts.
    QTest::newRow("zwei Lösungen") << std::vector<Zahlung>{{tag("2021-01-01"), -100},
                                                           {tag("2022-01-01"), 230},
                                                           {tag("2023-01-01"), -132}}
                                   << true << 0.1;
    // −100 + 300x − 250x² = 0 has no real x (300² < 4 · 100 · 250): signs change, yet no rate.
    QTest::newRow("Vorzeichenwechsel ohne Lösung") << std::vector<Zahlung>{{tag("2021-01-01"), -100},
                                                                           {tag("2022-01-01"), 300},
                                                                           {tag("2023-01-01"), -250}}
                                                   << false << 0.0;
    // Money put in, nothing back yet: no rate.
    QTest::newRow("nur Einzahlungen")
        << std::vector<Zahlung>{{tag("2023-01-01"), -100}, {tag("2023-06-01"), -50}} << false << 0.0;
    // The mirror case: with only positive amounts the discounted sum stays above 0 at every rate,
    // so there is nothing to solve for.
    QTest::newRow("nur Rückflüsse") << std::vector<Zahlung>{{tag("2023-01-01"), 100}, {tag("2023-06-01"), 50}}
                                    << false << 0.0;
    // No payments means no rate, which is not the same as a rate of 0 %.
    QTest::newRow("leer") << std::vector<Zahlung>{} << false << 0.0;
    // With no time between the payments every discount factor is 1. The sum stays at 1210 − 1000 =
    // 210 whatever the rate, so none can bring it to 0.
    QTest::newRow("alles an einem Tag")
        << std::vector<Zahlung>{{tag("2023-01-01"), -1000}, {tag("2023-01-01"), 1210}} << false << 0.0;
}

void TestRendite::izfTabelle() {
    QFETCH(std::vector<Zahlung>, zahlungen);
    QFETCH(bool, berechenbar);
    QFETCH(double, soll);
    const Rendite r = izf(zahlungen);
    rateVergleichen(r, berechenbar, soll);
    // Comparisons with NaN are false, so rateVergleichen alone would not notice one. The value
    // must be finite even in rows without a rate.
    QVERIFY(std::isfinite(r.wert));
}

// Rates are fractions until they are shown; the text multiplies by 100 and uses two decimals with
// German separators.
void TestRendite::renditeTextFormen() {
    QCOMPARE(renditeText({true, 0.05}), QStringLiteral("5,00 %"));
    QCOMPARE(renditeText({true, -1.0}), QStringLiteral("-100,00 %"));
    // 12.345678 is 1234.5678 %, rounded to 1234,57 and grouped with a dot.
    QCOMPARE(renditeText({true, 12.345678}), QStringLiteral("1.234,57 %"));
    // The flag decides alone: the 0.05 stored beside it must not be shown.
    QCOMPARE(renditeText({false, 0.05}), QStringLiteral("nicht berechenbar"));
}

void TestRendite::ttwrorTabelle_data() {
    QTest::addColumn<std::vector<Tageswert>>("tage");
    QTest::addColumn<bool>("mitErstemTag");
    QTest::addColumn<double>("gesamt");
    QTest::addColumn<double>("annualisiert");
    QTest::addColumn<QString>("jahre"); // "jahr:rate" of each year

    // A history that begins later: the first row is only the starting value.
    // 12-30: 100. 12-31: 110 → +10 %. 01-02: 100 paid in at the day's start,
    // base 210, value 231 → +10 %. 01-03: 131 taken out, base 100, value 90 → −10 %.
    // Whole: 1.1 · 1.1 · 0.9 = 1.089 over 4 days; 2023: +10 %; 2024 (from 110): 1.1 · 0.9 − 1 = −1 %.
    QTest::newRow("Ein- und Auszahlung über den Jahreswechsel")
        << std::vector<Tageswert>{{tag("2024-01-02"), 231, 100},
                                  {tag("2023-12-30"), 100, 0},
                                  {tag("2023-12-31"), 110, 0},
                                  {tag("2024-01-03"), 90, -131}}
        << false << 0.089 << std::pow(1.089, 365.0 / 4.0) - 1 << QStringLiteral("2023:0.1 2024:-0.01");
    // The same with the 100 paid in at the start of the first day: that day
    // gains nothing (100 from 100), so every figure stays.
    QTest::newRow("Jahreswechsel, Einzahlung am ersten Tag")
        << std::vector<Tageswert>{{tag("2024-01-02"), 231, 100},
                                  {tag("2023-12-30"), 100, 100},
                                  {tag("2023-12-31"), 110, 0},
                                  {tag("2024-01-03"), 90, -131}}
        << true << 0.089 << std::pow(1.089, 365.0 / 4.0) - 1 << QStringLiteral("2023:0.1 2024:-0.01");
    // A year of 365 days without flows: 100 → 120, annualised the same 20 %.
    QTest::newRow("ein Jahr ohne Zufluss") << std::vector<Tageswert>{{tag("2023-01-01"), 100, 0},
                                                                     {tag("2023-07-01"), 150, 0},
                                                                     {tag("2024-01-01"), 120, 0}}
                                           << false << 0.2 << 0.2 << QStringLiteral("2023:0.5 2024:-0.2");
    // Without the first day its flow is already in its value: only 1000 → 1050 counts.
    QTest::newRow("Zufluss im Startwert")
        << std::vector<Tageswert>{{tag("2023-01-01"), 1000, 1000}, {tag("2023-01-02"), 1050, 0}} << false
        << 0.05 << std::pow(1.05, 365.0) - 1 << QStringLiteral("2023:0.05");
    // The first day linked: 1000 paid in at its start end it at 1000, then 1050.
    QTest::newRow("Zufluss am ersten Tag")
        << std::vector<Tageswert>{{tag("2023-01-01"), 1000, 1000}, {tag("2023-01-02"), 1050, 0}} << true
        << 0.05 << std::pow(1.05, 365.0) - 1 << QStringLiteral("2023:0.05");
    // One deposit of 1000 and 10 interest on its day, nothing after for 365
    // days: 1010 / 1000, 1 % over exactly a year, as the IZF of the same payments.
    QTest::newRow("Einzahlung und Zinsen am ersten Tag")
        << std::vector<Tageswert>{{tag("2025-12-31"), 1010, 1000}, {tag("2026-12-31"), 1010, 0}} << true
        << 0.01 << 0.01 << QStringLiteral("2025:0.01 2026:0");
    // 1000 paid in, bought and sold the same day for 98 more: 1098 / 1000.
    QTest::newRow("Einzahlung, Kauf und Verkauf am ersten Tag")
        << std::vector<Tageswert>{{tag("2025-12-31"), 1098, 1000}, {tag("2026-12-31"), 1098, 0}} << true
        << 0.098 << 0.098 << QStringLiteral("2025:0.098 2026:0");
    // 1000 paid in, 990 bought for a fee of 10: the day ends at 990 (−1 %);
    // 179 days later 1155: 0.99 · 1155 / 990 = 1.155.
    QTest::newRow("Gebühr am ersten Tag")
        << std::vector<Tageswert>{{tag("2026-01-02"), 990, 1000}, {tag("2026-06-30"), 1155, 0}} << true
        << 0.155 << std::pow(1.155, 365.0 / 179.0) - 1 << QStringLiteral("2026:0.155");
    // Empty, stays empty (no link), then 1000 paid in ends the day at 1050: +5 %.
    QTest::newRow("leeres Depot bleibt leer")
        << std::vector<Tageswert>{{tag("2023-01-01"), 0, 0},
                                  {tag("2023-01-02"), 0, 0},
                                  {tag("2023-01-03"), 1050, 1000}}
        << true << 0.05 << std::pow(1.05, 365.0 / 2.0) - 1 << QStringLiteral("2023:0.05");
    // Everything lost: −100 %, annualised too; the empty depot after it gains nothing.
    QTest::newRow("Totalverlust") << std::vector<Tageswert>{{tag("2023-01-01"), 100, 100},
                                                            {tag("2023-03-01"), 0, 0},
                                                            {tag("2023-03-02"), 0, 0}}
                                  << true << -1.0 << -1.0 << QStringLiteral("2023:-1");
}

void TestRendite::ttwrorTabelle() {
    QFETCH(std::vector<Tageswert>, tage);
    QFETCH(bool, mitErstemTag);
    QFETCH(double, gesamt);
    QFETCH(double, annualisiert);
    QFETCH(QString, jahre);
    const TtwrorErgebnis e = ttwror(tage, mitErstemTag);
    QVERIFY(e.datenVorhanden);
    rateVergleichen(e.gesamt, true, gesamt);
    rateVergleichen(e.annualisiert, true, annualisiert);
    const QStringList soll = jahre.split(QLatin1Char(' '));
    QCOMPARE(qsizetype(e.jahre.size()), soll.size());
    for (size_t i = 0; i < e.jahre.size(); ++i) {
        QCOMPARE(QString::number(e.jahre[i].jahr), soll[i].section(QLatin1Char(':'), 0, 0));
        rateVergleichen(e.jahre[i].rendite, true, soll[i].section(QLatin1Char(':'), 1).toDouble());
    }
}

// Keeps two answers apart: "keine Daten" when there is no span to measure, and "nicht berechenbar"
// when there are days but no valid rate. ttwrorText needs the whole result as well as the rate to
// tell them apart.
void TestRendite::ttwrorUnberechenbareTage() {
    // Fewer than two days: no data, not 0 %.
    QVERIFY(!ttwror({}).datenVorhanden);
    // One day has a value but no day before it, so not a single link can be formed.
    const TtwrorErgebnis einer = ttwror({{tag("2023-01-01"), 100, 0}});
    QVERIFY(!einer.datenVorhanden);
    QVERIFY(!einer.gesamt.berechenbar);
    QVERIFY(!einer.annualisiert.berechenbar);
    QCOMPARE(ttwrorText(einer, einer.gesamt), QStringLiteral("keine Daten"));

    // 100 appear in an empty depot without a flow: 2023 and the whole period
    // have no rate; 2024 (110 from 100) still has its 10 %.
    const TtwrorErgebnis ausNichts =
        ttwror({{tag("2023-01-01"), 0, 0}, {tag("2023-01-02"), 100, 0}, {tag("2024-01-02"), 110, 0}});
    // The link for 2023-01-02 would divide 100 by 0 + 0. It spoils every span that contains it,
    // while 2024 starts from the 100 at the end of 2023 and is unaffected.
    QVERIFY(ausNichts.datenVorhanden);
    QVERIFY(!ausNichts.gesamt.berechenbar);
    QVERIFY(!ausNichts.annualisiert.berechenbar);
    QCOMPARE(ausNichts.jahre.size(), size_t(2));
    QVERIFY(!ausNichts.jahre[0].rendite.berechenbar);
    rateVergleichen(ausNichts.jahre[1].rendite, true, 0.1);
    QCOMPARE(ttwrorText(ausNichts, ausNichts.gesamt), QStringLiteral("nicht berechenbar"));
    QCOMPARE(ttwrorText(ausNichts, ausNichts.jahre[1].rendite), QStringLiteral("10,00 %"));

    // Negative cash (no deposits booked): the value below 0 gives no rate.
    const TtwrorErgebnis negativ = ttwror({{tag("2023-01-01"), -50, 0}, {tag("2023-01-02"), -40, 0}});
    // The sign of the base matters, not just the quotient: −40 / −50 = 0.8 would pass for a
    // plausible loss of 20 %.
    QVERIFY(!negativ.gesamt.berechenbar);
    QVERIFY(!negativ.jahre[0].rendite.berechenbar);
    // Here the base is sound but the end is below 0: −40 / 50 would mean a loss of 180 %, more
    // than there was to lose.
    const TtwrorErgebnis unterNull = ttwror({{tag("2023-01-01"), 50, 0}, {tag("2023-01-02"), -40, 0}});
    QVERIFY(!unterNull.gesamt.berechenbar);
}

// Follows one position through buy, add-buy, dividend and part sale. The book also holds rows that
// must not count: the same ISIN at another broker, a dividend from before the first buy and a
// deposit.
void TestRendite::kaufZukaufDividendeTeilverkauf() {
    test::TestDb t;
    Database& db = *t.db;
    test::buchAnlegen(db);
    kaufen(db, kBasf, QDateTime(tag("2023-01-10"), QTime(10, 0)), 10, 50, 5);    // −505
    kaufen(db, kBasf, QDateTime(tag("2023-06-01"), QTime(9, 30)), 10, 40, 4);    // −404
    kaufen(db, kBasf, QDateTime(tag("2023-02-01"), QTime(9, 0)), 3, 10, 1, kTr); // another broker's position
    // By now two positions share the ISIN, so the broker has to pick the right one and
    // einzigePosition would not do.
    const qint64 id =
        db.value(QStringLiteral("SELECT id FROM depot WHERE broker = :B;"), {{":B", kComdirect}})
            .toLongLong();
    verkaufen(db, id, QDateTime(tag("2024-02-01"), QTime(11, 0)), 5, 60, 10, 2); // 300 − 2 − 10 = +288
    buchen(db, "2023-05-05", QStringLiteral("Dividende"), kComdirect, 30, 7.5, kBasf); // net 30 counts
    buchen(db, "2023-05-05", QStringLiteral("Dividende"), kTr, 99, 0, kBasf);          // other account
    buchen(db, "2023-01-09", QStringLiteral("Dividende"), kComdirect, 77, 0, kBasf);   // before the first buy
    // A deposit belongs to the account and not to a position, so it must be missing from the list
    // below.
    buchen(db, "2023-05-06", QStringLiteral("Einzahlung"), kComdirect, 500);

    const QDate heute = tag("2024-12-31");
    // The caller supplies the end value, which is added as a last positive payment on heute: (10 +
    // 10 − 5) pieces × 66 = 990.
    QCOMPARE(zahlungenText(positionsZahlungen(db, id, heute, 990)),
             QStringLiteral("2023-01-10=-505.00 2023-05-05=30.00 2023-06-01=-404.00 2024-02-01=288.00 "
                            "2024-12-31=990.00"));
    // An unknown position gives an empty list, without even the end value of 1 that was passed in.
    QVERIFY(positionsZahlungen(db, 999999, heute, 1).empty());

    // All positions at once read the same payments; the end value is price × quantity.
    db.exec(QStringLiteral("UPDATE depot SET aktuellerkurs = 66;"));
    const std::vector<PositionsRendite> alle = positionsRenditen(db, heute);
    // One entry for each broker's position, although both hold the same ISIN.
    QCOMPARE(alle.size(), size_t(2));
    // The order of the entries is not assumed, so the position is looked up by its id.
    const auto it =
        std::find_if(alle.begin(), alle.end(), [&](const PositionsRendite& r) { return r.depotId == id; });
    QVERIFY(it != alle.end());
    QCOMPARE(it->broker, kComdirect);
    QCOMPARE(it->isin, kBasf);
    QCOMPARE(it->ersterKauf, tag("2023-01-10"));
    QCOMPARE(it->haltedauerTage, 721); // 2023-01-10 → 2024-12-31: 356 + 366 − 1
    QCOMPARE(it->marktwert, 15 * 66.0);
    // 15 × 66 is the 990 passed here by hand, so the single and the collective way have to reach
    // the same rate.
    const Rendite einzeln = izf(positionsZahlungen(db, id, heute, 990));
    QVERIFY(it->izf.berechenbar);
    QCOMPARE(text(it->izf), text(einzeln));

    // Without a price the value 0 is unknown, not a total loss.
    db.exec(QStringLiteral("UPDATE depot SET aktuellerkurs = 0;"));
    // izf itself accepts an end value of 0 and answers −100 %, as its row "Totalverlust" shows. It
    // is therefore positionsRenditen that has to withhold the rate when the price is missing.
    for (const PositionsRendite& r : positionsRenditen(db, heute))
        QVERIFY(!r.izf.berechenbar);
}

// The same ISIN at the same broker is held twice with a full sale in between. Only the second
// holding may count: the first one's −101, +5 and +119 have to stay out.
void TestRendite::verkauftUndNeuGekauft() {
    test::TestDb t;
    Database& db = *t.db;
    test::buchAnlegen(db);
    const qint64 alt = kaufen(db, kBasf, QDateTime(tag("2022-01-03"), QTime(10, 0)), 10, 10, 1).positionId;
    buchen(db, "2022-03-01", QStringLiteral("Dividende"), kComdirect, 5, 0, kBasf); // the old life's
    verkaufen(db, alt, QDateTime(tag("2022-06-01"), QTime(10, 0)), 10, 12, 0, 1);
    // Selling the last piece removes the row from depot, so the next buy opens a new position and
    // does not add to the old one.
    QCOMPARE(db.value(QStringLiteral("SELECT count(*) FROM depot;")).toInt(), 0);
    kaufen(db, kBasf, QDateTime(tag("2023-01-02"), QTime(10, 0)), 5, 20, 2); // −102
    // The amount counts as booked: 4, not 4 − 1, because betrag is already net of tax.
    buchen(db, "2023-03-01", QStringLiteral("Dividende"), kComdirect, 4, 1, kBasf);
    const qint64 id = einzigePosition(db);
    QCOMPARE(zahlungenText(positionsZahlungen(db, id, tag("2024-01-02"), 110)),
             QStringLiteral("2023-01-02=-102.00 2023-03-01=4.00 2024-01-02=110.00"));
    db.exec(QStringLiteral("UPDATE depot SET aktuellerkurs = 22;"));
    // The earlier buy of 2022-01-03 must not be taken for the start of the present holding.
    QCOMPARE(positionsRenditen(db, tag("2024-01-02")).front().ersterKauf, tag("2023-01-02"));
}

// Both rows share the first five payments and the end value; only the 7 of 2023-11-01 tells them
// apart. The end value is 25 pieces (20 after the split plus 5 bought) × 60 = 1500.
void TestRendite::split_data() {
    QTest::addColumn<bool>("neueIsin");
    QTest::addColumn<QString>("soll");
    // 10 × 100 + 10 fee; dividend 20 on the old ISIN before the split; split to
    // 20 pieces with fee 3; add-buy 5 × 55 + 1; dividend 15 on the current ISIN.
    // A dividend of 7 on the old ISIN after the split counts only when the ISIN stayed.
    QTest::newRow("neue ISIN") << true
                               << QStringLiteral("2023-01-10=-1010.00 2023-03-01=20.00 2023-06-01=-3.00 "
                                                 "2023-09-01=-276.00 2023-10-01=15.00 2024-01-10=1500.00");
    QTest::newRow("gleiche ISIN") << false
                                  << QStringLiteral("2023-01-10=-1010.00 2023-03-01=20.00 2023-06-01=-3.00 "
                                                    "2023-09-01=-276.00 2023-10-01=15.00 2023-11-01=7.00 "
                                                    "2024-01-10=1500.00");
}

// Runs the same history twice, with and without a change of ISIN. The position must keep its id,
// its first buy and its earlier payments either way.
void TestRendite::split() {
    QFETCH(bool, neueIsin);
    QFETCH(QString, soll);
    test::TestDb t;
    Database& db = *t.db;
    test::buchAnlegen(db);
    const qint64 id = kaufen(db, kBasf, QDateTime(tag("2023-01-10"), QTime(10, 0)), 10, 100, 10).positionId;
    buchen(db, "2023-03-01", QStringLiteral("Dividende"), kComdirect, 20, 0, kBasf);
    Split s = test::splitVorlage(db, id, QDateTime(tag("2023-06-01"), QTime(8, 0)), 20);
    s.gebuehr = 3;
    // isinNeu is filled in both runs, and the flag alone decides whether it is used. With false
    // the position has to stay on the old ISIN.
    s.neueIsin = neueIsin;
    s.isinNeu = kBasfNeu;
    QCOMPARE(positionSplitten(db, s).fehler, Eingabefehler::Keiner);
    // The add-buy and the next dividend use the ISIN that is valid after the split.
    const QString isinJetzt = neueIsin ? kBasfNeu : kBasf;
    kaufen(db, isinJetzt, QDateTime(tag("2023-09-01"), QTime(10, 0)), 5, 55, 1);
    // The add-buy has to join the position that was split, under its old id, and not open another.
    QCOMPARE(einzigePosition(db), id);
    buchen(db, "2023-10-01", QStringLiteral("Dividende"), kComdirect, 15, 0, isinJetzt);
    // Booked on the old ISIN after the split. If the ISIN changed, this row no longer belongs to
    // the position, although the dividend of 2023-03-01 on that same ISIN still does.
    buchen(db, "2023-11-01", QStringLiteral("Dividende"), kComdirect, 7, 0, kBasf);
    QCOMPARE(zahlungenText(positionsZahlungen(db, id, tag("2024-01-10"), 1500)), soll);
    db.exec(QStringLiteral("UPDATE depot SET aktuellerkurs = 60;"));
    // Neither the split nor the later add-buy moves the date of the first buy.
    QCOMPARE(positionsRenditen(db, tag("2024-01-10")).front().ersterKauf, tag("2023-01-10"));
}

// The position is written directly and no buy is booked for it. Its own row then has to supply the
// first payment: kaufpreis 1000 + gebuehren 10 on its datum give −1010.
void TestRendite::positionOhneOrders() {
    test::TestDb t;
    Database& db = *t.db;
    test::buchAnlegen(db);
    const qint64 id = test::positionAnlegen(db, {.isin = kBasf,
                                                 .wertpapier = QStringLiteral("BASF SE"),
                                                 .stueck = 10,
                                                 .kaufpreis = 1000,
                                                 .gebuehren = 10,
                                                 .aktuellerkurs = 110,
                                                 .datum = QStringLiteral("2023-01-10")});
    buchen(db, "2023-01-09", QStringLiteral("Dividende"), kComdirect, 50, 0, kBasf); // before its date
    buchen(db, "2023-02-01", QStringLiteral("Dividende"), kComdirect, 12.34, 0, kBasf);
    QCOMPARE(zahlungenText(positionsZahlungen(db, id, tag("2024-01-10"), 1100)),
             QStringLiteral("2023-01-10=-1010.00 2023-02-01=12.34 2024-01-10=1100.00"));
    // With no order to read, the position's own date serves as the first buy.
    QCOMPARE(positionsRenditen(db, tag("2024-01-10")).front().ersterKauf, tag("2023-01-10"));
}

void TestRendite::totalverlust_data() {
    QTest::addColumn<QString>("kurs");  // how the price came to be 0
    QTest::addColumn<bool>("verkauft"); // 5 of the 10 sold for 550 after a year
    QTest::addColumn<bool>("berechenbar");
    QTest::addColumn<double>("soll");
    // 1000 for 10 pieces, nothing back: −100 %.
    QTest::newRow("Kurs 0 von Hand") << "hand" << false << true << -1.0;
    // −1000 + 550 / (1 + r) = 0 a year later: r = −45 %; the worthless rest adds nothing.
    QTest::newRow("Kurs 0 von Hand nach Teilverkauf") << "hand" << true << true << -0.45;
    // A failed fetch stores 0 with an empty time: no price, no rate.
    QTest::newRow("Abfrage gescheitert") << "abfrage" << false << false << 0.0;
    QTest::newRow("nie ein Kurs") << "nie" << false << false << 0.0;
}

// A price of 0 stored as a price is a total loss, not a missing price.
void TestRendite::totalverlust() {
    QFETCH(QString, kurs);
    QFETCH(bool, verkauft);
    QFETCH(bool, berechenbar);
    QFETCH(double, soll);
    test::TestDb t;
    Database& db = *t.db;
    test::buchAnlegen(db);
    historieAnlegen(db);
    const qint64 id = kaufen(db, kBasf, QDateTime(tag("2023-01-01"), QTime(10, 0)), 10, 100, 0).positionId;
    if (verkauft)
        verkaufen(db, id, QDateTime(tag("2024-01-01"), QTime(10, 0)), 5, 110, 0, 0);
    const QDate heute = tag("2025-01-01");
    Clock::set(QDateTime(heute, QTime(9, 0)));
    if (kurs == QLatin1String("hand"))
        QCOMPARE(setAktuellerKurs(db, id, 0), Eingabefehler::Keiner);
    else if (kurs == QLatin1String("abfrage"))
        db.exec(QStringLiteral("UPDATE depot SET aktuellerkurs = 0, kurszeit = '';"));
    Clock::set({});
    const std::vector<PositionsRendite> r = positionsRenditen(db, heute);
    QCOMPARE(r.size(), size_t(1));
    QCOMPARE(r[0].marktwert, 0.0);
    rateVergleichen(r[0].izf, berechenbar, soll);
    // The price by hand is kept as the day's point, so that the value
    // history holds the loss from that day on.
    QCOMPARE(test::abfrageText(db, QStringLiteral("SELECT datum, kurs FROM kurshistorie WHERE datum = "
                                                  "'2025-01-01';")),
             kurs == QLatin1String("hand") ? QStringLiteral("2025-01-01|0") : QString());
}

// Seen from the owner, a deposit is money paid out of the pocket, so +1000 in the account becomes
// −1000 and the withdrawal of −200 becomes +200. Dividends and interest stay inside the depot and
// are no payments. Unlike positionsZahlungen, depotZahlungen adds no end value.
void TestRendite::depotZahlungenJeBroker() {
    test::TestDb t;
    Database& db = *t.db;
    test::buchAnlegen(db);
    buchen(db, "2023-01-01", QStringLiteral("Einzahlung"), kComdirect, 1000);
    buchen(db, "2023-05-01", QStringLiteral("Auszahlung"), kComdirect, -200);
    buchen(db, "2023-02-01", QStringLiteral("Einzahlung"), kTr, 500.55);
    buchen(db, "2023-03-01", QStringLiteral("Dividende"), kComdirect, 30, 0, kBasf);
    buchen(db, "2023-03-02", QStringLiteral("Zinsen"), kComdirect, 3);
    // No broker named means all accounts together; the next two calls divide the same three
    // payments between the brokers.
    QCOMPARE(zahlungenText(depotZahlungen(db, QString())),
             QStringLiteral("2023-01-01=-1000.00 2023-02-01=-500.55 2023-05-01=200.00"));
    QCOMPARE(zahlungenText(depotZahlungen(db, kComdirect)),
             QStringLiteral("2023-01-01=-1000.00 2023-05-01=200.00"));
    QCOMPARE(zahlungenText(depotZahlungen(db, kTr)), QStringLiteral("2023-02-01=-500.55"));
}

void TestRendite::depotTtwrorAusHistorie() {
    test::TestDb t;
    Database& db = *t.db;
    test::buchAnlegen(db);
    // Asked before historieAnlegen has run, so depotTtwror must answer "no data" for a book
    // without any history and must not throw.
    QVERIFY(!historieVorhanden(db));
    const TtwrorErgebnis ohne = depotTtwror(db, QString());
    QVERIFY(!ohne.datenVorhanden);
    QVERIFY(!ohne.gesamt.berechenbar);
    QCOMPARE(ttwrorText(ohne, ohne.annualisiert), QStringLiteral("keine Daten"));

    historieAnlegen(db);
    // Adds one day of history. einlage is the running total paid in, so the flow of a day is the
    // difference from the day before: 1500 − 1000 = 500 on 2023-01-03. The day's value is
    // marktwert + cash, which gives 1050/1000 = 1.05 and then 1550/(1050 + 500) = 1.
    const auto zeile = [&db](const char* datum, const QString& broker, double m, double c, double e) {
        db.exec(QStringLiteral("INSERT INTO depotwert (datum, broker, marktwert, cash, einlage) "
                               "VALUES (:D, :B, :M, :C, :E);"),
                {{":D", QString::fromLatin1(datum)}, {":B", broker}, {":M", m}, {":C", c}, {":E", e}});
    };
    // 1000 paid in and held as cash; bought, worth 1050 (+5 %); 500 more paid in, no gain (0 %).
    zeile("2023-01-03", QString(), 1050, 500, 1500);
    // Written after the row for 2023-01-03, so the result cannot depend on the order of insertion.
    zeile("2023-01-01", QString(), 0, 1000, 1000);
    zeile("2023-01-02", QString(), 1050, 0, 1000);
    // A broker's row for a day that also has a row for the whole depot. Adding the two would
    // double the first day's value to 2000 and spoil the 5 % below.
    zeile("2023-01-01", kComdirect, 0, 1000, 1000);
    const TtwrorErgebnis alle = depotTtwror(db, QString());
    QVERIFY(alle.datenVorhanden);
    QCOMPARE(alle.von, tag("2023-01-01"));
    QCOMPARE(alle.bis, tag("2023-01-03"));
    rateVergleichen(alle.gesamt, true, 0.05);
    // Three rows span two days, hence the exponent 365/2.
    rateVergleichen(alle.annualisiert, true, std::pow(1.05, 365.0 / 2.0) - 1);
    QVERIFY(!depotTtwror(db, kComdirect).datenVorhanden); // one row only
}

void TestRendite::depotTtwrorErsterTag_data() {
    QTest::addColumn<QString>("broker"); // whose rows
    QTest::addColumn<QString>("davor");  // "" or "konto|datum|konto" or "orderbuch|datum|broker"
    QTest::addColumn<double>("gesamt");
    // 1000 paid in and 10 interest on 2023-01-01 (1010 from 1000: +1 %), then
    // 1060.50 (+5 %). Linked from the first day: 1.01 · 1.05 − 1; with money
    // before the history the first day is the start: 5 %.
    const double ab = 1.01 * 1.05 - 1;
    QTest::newRow("nichts davor") << QString() << QString() << ab;
    QTest::newRow("Buchung davor") << QString() << "konto|2022-12-31|Comdirect" << 0.05;
    QTest::newRow("Order davor") << QString() << "orderbuch|2022-12-30 10:00|Comdirect" << 0.05;
    QTest::newRow("Order mit T davor") << QString() << "orderbuch|2022-12-31T23:59|Comdirect" << 0.05;
    QTest::newRow("unlesbares Datum davor") << QString() << "konto|15.12.2022|Comdirect" << ab;
    QTest::newRow("Buchung am ersten Tag") << QString() << "konto|2023-01-01|Comdirect" << ab;
    QTest::newRow("Order am ersten Tag") << QString() << "orderbuch|2023-01-01 09:00|Comdirect" << ab;
    QTest::newRow("Broker, eigene Buchung davor") << kComdirect << "konto|2022-12-31|Comdirect" << 0.05;
    QTest::newRow("Broker, eigene Order davor")
        << kComdirect << "orderbuch|2022-12-31 10:00|Comdirect" << 0.05;
    QTest::newRow("Broker, fremde Buchung davor") << kComdirect << "konto|2022-12-31|Trade Republic" << ab;
    QTest::newRow("Broker, fremde Order davor")
        << kComdirect << "orderbuch|2022-12-31 10:00|Trade Republic" << ab;
}

// The first recorded day is linked from 0 when the history begins with the
// book: no order or booking of the broker with a readable date before it.
void TestRendite::depotTtwrorErsterTag() {
    QFETCH(QString, broker);
    QFETCH(QString, davor);
    QFETCH(double, gesamt);
    test::TestDb t;
    Database& db = *t.db;
    test::buchAnlegen(db);
    historieAnlegen(db);
    db.exec(QStringLiteral("INSERT INTO depotwert (datum, broker, marktwert, cash, einlage) VALUES "
                           "('2023-01-01', :B, 0, 1010, 1000), ('2023-01-02', :B, 1060.5, 0, 1000);"),
            {{":B", broker}});
    const QStringList f = davor.split(QLatin1Char('|'));
    if (f.size() == 3 && f[0] == QLatin1String("konto"))
        buchen(db, qPrintable(f[1]), QStringLiteral("Einzahlung"), f[2], 500);
    else if (f.size() == 3)
        db.exec(
            QStringLiteral("INSERT INTO orderbuch (datum, art, isin, wertpapier, typ, stueck, kurs, preis, "
                           "broker) VALUES (:D, 'Kauf', :I, 'BASF SE', 'Aktie', 1, 10, 10, :B);"),
            {{":D", f[1]}, {":I", kBasf}, {":B", f[2]}});
    const TtwrorErgebnis e = depotTtwror(db, broker);
    QVERIFY(e.datenVorhanden);
    QCOMPARE(e.von, tag("2023-01-01"));
    QCOMPARE(e.tage, qint64(1));
    rateVergleichen(e.gesamt, true, gesamt);
}

// One deposit with its interest on the first day and nothing after: the
// value history worked out and today's valuation give the IZF's 1 % as the
// time-weighted return too.
void TestRendite::eineEinzahlungIzfWieTtwror() {
    test::TestDb t;
    Database& db = *t.db;
    test::buchAnlegen(db);
    historieAnlegen(db);
    buchen(db, "2025-12-31", QStringLiteral("Einzahlung"), kComdirect, 1000);
    buchen(db, "2025-12-31", QStringLiteral("Zinsen"), kComdirect, 10);
    const QDate heute = tag("2026-12-31");
    Clock::set(QDateTime(heute, QTime(12, 0)));
    QCOMPARE(wertverlaufAufbauen(db, {}).tage, 365);
    const DepotUebersicht u = depotBewerten(db, false, heute);
    Clock::set({});
    QCOMPARE(u.depotUndKonten, 1010.0);
    rateVergleichen(depotIzf(db, heute, u.depotUndKonten, ohneTagImCash(db)), true, 0.01);
    const TtwrorErgebnis e = depotTtwror(db, QString());
    QCOMPARE(e.tage, qint64(365));
    rateVergleichen(e.gesamt, true, 0.01);
    rateVergleichen(e.annualisiert, true, 0.01);
    for (const QString& broker : {QString(), kComdirect})
        rateVergleichen(depotTtwror(db, broker).gesamt, true, 0.01);
}

// Runs the tests with a QCoreApplication, so no display is needed. The .moc file has to be
// included because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestRendite)
#include "tst_rendite.moc"
