/*
 * Checks the conversions between stored values and what the user sees or types: amounts, rates,
 * quantities and dates in German notation, and the scale of the display. Most tests take their
 * values from a table, one row per run, and compare the result with a text or number written out
 * there. Two tests also use a second way as the measure: the rounding is held against the text of
 * fixedText, the stored date texts against Qt's own formatter. The tests share no state and can
 * run in any order.
 */
#include "common/DisplayScale.h"
#include "common/Formats.h"
#include "common/Money.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <QTest>

using namespace ww;

// Qt Test calls a _data slot first and then the slot of the same name once per row; QFETCH finds a
// column by its name, so both sides must agree on name and type.
class TestFormats : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void numbers_data();
    void numbers();
    void quantities_data();
    void quantities();
    void money4Rounding_data();
    void money4Rounding();
    void roundDecimalsReadsItsText_data();
    void roundDecimalsReadsItsText();
    void storedTextsAsTheFormatterWritesThem_data();
    void storedTextsAsTheFormatterWritesThem();
    void parsing_data();
    void parsing();
    void readingStates_data();
    void readingStates();
    void dates();
    void dateTexts_data();
    void dateTexts();
    void displayScale_data();
    void displayScale();
    void gridHeights();
};

// kind picks the formatter in numbers(); euro and percent texts have two decimals, rates four.
// Halves are rounded away from zero: -0.125 gives -0,13.
void TestFormats::numbers_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("euro thousands") << "euro" << 1234567.891 << "1.234.567,89 €";
    QTest::newRow("euro negative") << "euro" << -1234.5 << "-1.234,50 €";
    // The double for 2.675 lies slightly below it, so rounding the binary value would give 2,67.
    // The half is judged on the decimal digits.
    QTest::newRow("euro half up") << "euro" << 2.675 << "2,68 €";
    QTest::newRow("euro negative half") << "euro" << -0.125 << "-0,13 €";
    // Rounds to zero and must lose its sign; the text must not read "-0,00 €".
    QTest::newRow("euro tiny negative is zero") << "euro" << -0.001 << "0,00 €";
    // The carry runs through every nine and adds a digit, so the need for a grouping dot shows
    // only after rounding.
    QTest::newRow("euro carry") << "euro" << 999.995 << "1.000,00 €";
    QTest::newRow("euro zero") << "euro" << 0.0 << "0,00 €";
    QTest::newRow("rate") << "rate" << 17.5 << "17,5000 €";
    QTest::newRow("rate thousands") << "rate" << 12345.67895 << "12.345,6790 €";
    QTest::newRow("rate negative") << "rate" << -0.00005 << "-0,0001 €";
    QTest::newRow("percent no grouping") << "percent" << 1234.5 << "1234,50 %";
    QTest::newRow("percent negative") << "percent" << -10.714 << "-10,71 %";
    QTest::newRow("percent grouped") << "percentGrouped" << 1234.5 << "1.234,50 %";
    QTest::newRow("percent grouped negative") << "percentGrouped" << -12345.678 << "-12.345,68 %";
}

void TestFormats::numbers() {
    QFETCH(QString, kind);
    QFETCH(double, value);
    QFETCH(QString, text);
    QString actual;
    if (kind == QLatin1String("euro"))
        actual = formatEuro(value);
    else if (kind == QLatin1String("rate"))
        actual = formatRate(value);
    else if (kind == QLatin1String("percent"))
        actual = formatPercent(value);
    else
        actual = formatPercentGrouped(value);
    QCOMPARE(actual, text);
}

// Whole quantities show no decimals, whatever the type. A fraction shows eight for Krypto and five
// for Aktie and ETF, filled up with zeros: 10.5 becomes 10,50000.
void TestFormats::quantities_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("typ");
    QTest::addColumn<QString>("text");
    QTest::newRow("krypto fraction") << 0.5 << "Krypto"
                                     << "0,50000000";
    QTest::newRow("aktie whole") << 10.0 << "Aktie"
                                 << "10";
    QTest::newRow("aktie fraction") << 10.5 << "Aktie"
                                    << "10,50000";
    QTest::newRow("aktie thousands") << 1234.0 << "Aktie"
                                     << "1.234";
    QTest::newRow("etf fraction thousands") << 1234.123456 << "ETF"
                                            << "1.234,12346";
    QTest::newRow("krypto whole") << 3.0 << "Krypto"
                                  << "3";
    QTest::newRow("negative whole") << -1234.0 << "Aktie"
                                    << "-1.234";
}

void TestFormats::quantities() {
    QFETCH(double, value);
    QFETCH(QString, typ);
    QFETCH(QString, text);
    QCOMPARE(formatQuantity(value, typ), text);
}

void TestFormats::money4Rounding_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("rounded");
    QTest::newRow("plain") << 17.49999 << 17.5;
    QTest::newRow("up") << 1.23456789 << 1.2346;
    // Rounded once from the full value: the fifth decimal is 4, so the result is 1234567.1234.
    // Going through five decimals first would give .12345 and then .1235.
    QTest::newRow("large") << 1234567.123449 << 1234567.1234;
    QTest::newRow("negative") << -2.12344 << -2.1234;
    // As a double, 0.1 + 0.2 is 0.30000000000000004; rounding brings such a sum back to the plain
    // amount.
    QTest::newRow("sum of tenths") << 0.1 + 0.2 << 0.3;
}

void TestFormats::money4Rounding() {
    QFETCH(double, value);
    QFETCH(double, rounded);
    QCOMPARE(money4(value), rounded);
}

void TestFormats::roundDecimalsReadsItsText_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("rounded");
    QTest::newRow("half up on the text") << 2.675 << 2 << 2.68;
    QTest::newRow("negative half") << -0.125 << 2 << -0.13;
    QTest::newRow("carry into a new digit") << 999.995 << 2 << 1000.0;
    QTest::newRow("below one to a whole") << 0.5 << 0 << 1.0;
    QTest::newRow("below one to zero") << 0.49999 << 0 << 0.0;
    QTest::newRow("tiny negative is plus zero") << -0.004 << 2 << 0.0;
    QTest::newRow("quantity 8 decimals") << 0.1 + 0.2 << 8 << 0.3;
    QTest::newRow("quantity 5 decimals") << 1234.567891 << 5 << 1234.56789;
    // At 15 significant digits this reads 0.125, which then rounds up to 0.13. Rounding the double
    // directly would give 0.12.
    QTest::newRow("as read at 15 digits") << 0.1249999999999999 << 2 << 0.13;
    QTest::newRow("small value") << 0.00012345 << 6 << 0.000123;
    // The two decimals have no part here: the value has 18 digits before the point and only 15 are
    // kept, so ...345678 becomes ...346000.
    QTest::newRow("large value") << 123456789012345678.0 << 2 << 123456789012346000.0;
    QTest::newRow("not finite") << std::numeric_limits<double>::infinity() << 2 << 0.0;
    // At 15 digits the largest double becomes 1.79769313486232e308, a little above the range, and
    // reading that gives infinity.
    QTest::newRow("largest double rounds past it")
        << std::numeric_limits<double>::max() << 2 << std::numeric_limits<double>::infinity();
}

// The rounding works on the value's 15-digit text without building it; what
// it gives must be what reading fixedText's text gives, bit for bit.
void TestFormats::roundDecimalsReadsItsText() {
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(double, rounded);
    const double gerundet = roundDecimals(value, decimals);
    QCOMPARE(gerundet, rounded);
    // QCOMPARE treats 0.0 and -0.0 as equal, so the sign is compared on its own.
    QCOMPARE(std::signbit(gerundet), std::signbit(rounded));
    const double ausText = fixedText(value, decimals).toDouble();
    // QCOMPARE allows doubles a small relative difference; comparing the bytes does not, and this
    // is what holds both ways to the same last bit.
    QCOMPARE(std::memcmp(&gerundet, &ausText, sizeof gerundet), 0);
}

// No expected texts stand here, as the test asks Qt's formatter for them. The rows lie on both
// sides of the years 1000 and 9999, where a year stops having exactly four digits.
void TestFormats::storedTextsAsTheFormatterWritesThem_data() {
    QTest::addColumn<QDateTime>("wann");
    QTest::newRow("ordinary") << QDateTime(QDate(2026, 3, 7), QTime(9, 5, 4, 12));
    QTest::newRow("end of year, last millisecond") << QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59, 999));
    QTest::newRow("first four-digit year") << QDateTime(QDate(1000, 1, 1), QTime(0, 0));
    QTest::newRow("three-digit year") << QDateTime(QDate(999, 12, 31), QTime(1, 2, 3, 4));
    QTest::newRow("last four-digit year") << QDateTime(QDate(9999, 12, 31), QTime(12, 0));
    QTest::newRow("five-digit year") << QDateTime(QDate(10000, 1, 1), QTime(12, 0));
    QTest::newRow("before year one") << QDateTime(QDate(-5, 6, 1), QTime(12, 0));
    // On this night clocks in Central Europe go back and 02:30 comes twice. The text must show the
    // time as it stands in UTC, without converting it to local time.
    QTest::newRow("utc") << QDateTime(QDate(2026, 10, 25), QTime(2, 30), Qt::UTC);
    QTest::newRow("invalid") << QDateTime();
}

// The stored texts are written digit by digit; they must be the formatter's.
void TestFormats::storedTextsAsTheFormatterWritesThem() {
    QFETCH(QDateTime, wann);
    QCOMPARE(storedDate(wann.date()), wann.date().toString(QStringLiteral("yyyy-MM-dd")));
    QCOMPARE(storedDateTimeShort(wann), wann.toString(QStringLiteral("yyyy-MM-dd hh:mm")));
    QCOMPARE(storedDateTimeLong(wann), wann.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")));
}

void TestFormats::parsing_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("ok");
    QTest::newRow("grouped") << "1.234,56" << 1234.56 << true;
    QTest::newRow("negative") << "-12,5" << -12.5 << true;
    QTest::newRow("euro sign") << "350,00 €" << 350.0 << true;
    QTest::newRow("percent") << "10,71 %" << 10.71 << true;
    QTest::newRow("garbage") << "zwölf" << 0.0 << false;
    // A dot that cannot be grouping is the decimal point.
    QTest::newRow("decimal point") << "12.5" << 12.5 << true;
    QTest::newRow("decimal point, two digits") << "12.50" << 12.5 << true;
    QTest::newRow("decimal point, four digits") << "1.2345" << 1.2345 << true;
    QTest::newRow("decimal point after a zero") << "0.125" << 0.125 << true;
    // Four digits before the dot cannot be the first group, which has at most three, so the three
    // digits after it are decimals.
    QTest::newRow("decimal point after four digits") << "1234.567" << 1234.567 << true;
    QTest::newRow("decimal point first") << ".5" << 0.5 << true;
    QTest::newRow("negative with decimal point") << "-100.5" << -100.5 << true;
    // Three digits after a lone dot: German grouping.
    QTest::newRow("lone dot before three digits") << "1.234" << 1234.0 << true;
    QTest::newRow("grouped twice") << "1.234.567" << 1234567.0 << true;
    QTest::newRow("grouped with euro sign") << "-1.234,56 €" << -1234.56 << true;
    QTest::newRow("euro sign without blank") << "1234,56€" << 1234.56 << true;
    QTest::newRow("blanks around") << "  12,5  € " << 12.5 << true;
    QTest::newRow("non-breaking blank") << QString::fromUtf8("1.234,56\u00A0€") << 1234.56 << true;
    QTest::newRow("grid cell") << "120,0000 €" << 120.0 << true;
    QTest::newRow("empty") << "" << 0.0 << false;
    // The comma is taken as the decimal comma, after which no dot may follow. The text is refused
    // rather than read as 1.23456.
    QTest::newRow("English grouping") << "1,234.56" << 0.0 << false;
    // The comma already marks the decimals, so the dot could only be grouping, and two digits make
    // no group.
    QTest::newRow("group of two") << "1.23,4" << 0.0 << false;
    QTest::newRow("decimal point, then group") << "12.34.567" << 0.0 << false;
    QTest::newRow("group after a zero") << "0.123.456" << 0.0 << false;
    QTest::newRow("two commas") << "1,2,3" << 0.0 << false;
    QTest::newRow("euro sign first") << "€ 12" << 0.0 << false;
    QTest::newRow("exponent") << "1e5" << 0.0 << false;
    // 400 nines are about 1e400, while a double ends near 1.8e308; the text is refused instead of
    // giving infinity.
    QTest::newRow("beyond the double range") << QString(400, u'9') << 0.0 << false;
}

void TestFormats::parsing() {
    QFETCH(QString, text);
    QFETCH(double, value);
    QFETCH(bool, ok);
    bool parsed = false;
    QCOMPARE(parseGermanNumber(text, &parsed), value);
    QCOMPARE(parsed, ok);
}

void TestFormats::readingStates_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("guessed");
    QTest::addColumn<QString>("unit");
    const int number = int(NumberReading::State::Number);
    const int partial = int(NumberReading::State::Partial);
    const int invalid = int(NumberReading::State::Invalid);
    // One dot and three digits: read as 1234, but the user may have meant 1,234, so the reading is
    // marked as guessed. A comma or a second dot settles it.
    QTest::newRow("1.234 could be 1,234") << "1.234" << number << true << "";
    QTest::newRow("-1.234 €") << "-1.234 €" << number << true << "€";
    QTest::newRow("grouped with comma is certain") << "1.234,00" << number << false << "";
    QTest::newRow("grouped twice is certain") << "1.234.567" << number << false << "";
    QTest::newRow("decimal point is certain") << "12.50" << number << false << "";
    QTest::newRow("0.125 is no group") << "0.125" << number << false << "";
    QTest::newRow("percent") << "10,71 %" << number << false << "%";
    // Partial covers a text that more typing can still complete: "1.234.5" lacks two digits of its
    // last group. Invalid is beyond that: nothing added to "1.5,3" makes it a number.
    QTest::newRow("nothing yet") << "" << partial << false << "";
    QTest::newRow("a sign") << "-" << partial << false << "";
    QTest::newRow("a second group begun") << "1.234." << partial << false << "";
    QTest::newRow("a second group half typed") << "1.234.5" << partial << false << "";
    QTest::newRow("comma after a decimal point") << "1.5,3" << invalid << false << "";
    QTest::newRow("letters") << "12a" << invalid << false << "";
}

// The reading tells a certain number from a guess and from a beginning.
void TestFormats::readingStates() {
    QFETCH(QString, text);
    QFETCH(int, state);
    QFETCH(bool, guessed);
    QFETCH(QString, unit);
    const NumberReading r = readGermanNumber(text);
    QCOMPARE(int(r.state), state);
    QCOMPARE(r.groupingGuessed, guessed);
    // A null character made into a string would have length one and differ from the empty text in
    // the table.
    QCOMPARE(r.unit.isNull() ? QString() : QString(r.unit), unit);
}

void TestFormats::dates() {
    const QDateTime dt(QDate(2026, 3, 7), QTime(9, 5, 4, 12));
    QCOMPARE(formatDate(dt.date()), QStringLiteral("07.03.2026"));
    QCOMPARE(formatOrderDateTime(dt), QStringLiteral("07.03.2026 09:05"));
    QCOMPARE(formatPriceTime(dt), QStringLiteral("07.03.2026 | 09:05"));
    QCOMPARE(storedDate(dt.date()), QStringLiteral("2026-03-07"));
    QCOMPARE(storedDateTimeShort(dt), QStringLiteral("2026-03-07 09:05"));
    QCOMPARE(storedDateTimeLong(dt), QStringLiteral("2026-03-07 09:05:04.012"));
    for (const QString& stored :
         {QStringLiteral("2026-03-07 09:05:04.012"), QStringLiteral("2026-03-07T09:05:04.012")})
        QCOMPARE(parseStoredDateTime(stored), dt);
    QCOMPARE(parseStoredDateTime(QStringLiteral("2026-03-07 09:05")),
             QDateTime(QDate(2026, 3, 7), QTime(9, 5)));
    QCOMPARE(parseStoredDate(QStringLiteral("2018-01-01")), QDate(2018, 1, 1));
    QVERIFY(!parseStoredDateTime(QString()).isValid());
    QVERIFY(!parseStoredDateTime(QStringLiteral("gestern")).isValid());
    QCOMPARE(parseStoredDateTime(QStringLiteral(" 2026-03-07 09:05:04 ")),
             QDateTime(QDate(2026, 3, 7), QTime(9, 5, 4)));
    // Nothing is repaired: 30 February does not move into March, hour 25 does not roll into the
    // next day, and milliseconds need three digits, the month two.
    for (const char* bad : {"2026-02-30", "2026-03-07 25:00", "2026-03-07 09:05:04.1", "2026-3-7"})
        QVERIFY2(!parseStoredDateTime(QString::fromLatin1(bad)).isValid(), bad);
}

// All three texts are made from the stored text. Only dayTime leaves out the time when it is
// midnight or absent; the other two then show 00:00.
void TestFormats::dateTexts_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("order");
    QTest::addColumn<QString>("priceTime");
    QTest::addColumn<QString>("dayTime");
    QTest::newRow("day") << "2024-03-15"
                         << "15.03.2024 00:00"
                         << "15.03.2024 | 00:00"
                         << "15.03.2024";
    QTest::newRow("short") << "2024-03-15 09:05"
                           << "15.03.2024 09:05"
                           << "15.03.2024 | 09:05"
                           << "15.03.2024 09:05:00";
    QTest::newRow("long") << "2024-12-31 23:59:58.250"
                          << "31.12.2024 23:59"
                          << "31.12.2024 | 23:59"
                          << "31.12.2024 23:59:58";
    QTest::newRow("long at midnight") << "2024-03-15 00:00:00.000"
                                      << "15.03.2024 00:00"
                                      << "15.03.2024 | 00:00"
                                      << "15.03.2024";
    QTest::newRow("with T") << "2024-03-15T09:05:04"
                            << "15.03.2024 09:05"
                            << "15.03.2024 | 09:05"
                            << "15.03.2024 09:05:04";
    // A local time that a clock change skips is shown as stored, not moved.
    QTest::newRow("clock change") << "2024-03-31 02:30"
                                  << "31.03.2024 02:30"
                                  << "31.03.2024 | 02:30"
                                  << "31.03.2024 02:30:00";
    for (const char* bad :
         {"", "gestern", "2026-02-30", "2026-03-07 25:00", "2026-3-7", "2026-03-07 09:05:04.1"})
        QTest::newRow(bad) << QString::fromLatin1(bad) << QString() << QString() << QString();
}

void TestFormats::dateTexts() {
    QFETCH(QString, stored);
    QFETCH(QString, order);
    QFETCH(QString, priceTime);
    QFETCH(QString, dayTime);
    QCOMPARE(orderDateTimeText(stored), order);
    QCOMPARE(priceTimeText(stored), priceTime);
    QCOMPARE(dayTimeText(stored), dayTime);
}

// The factor is the class divided by 96, as in 168 / 96 = 1.75. Pairs such as 109 and 110, 132 and
// 133, 180 and 181 mark where the next class begins; 72 still gets class 96.
void TestFormats::displayScale_data() {
    QTest::addColumn<int>("ppi");
    QTest::addColumn<int>("densityClass");
    QTest::addColumn<double>("factor");
    QTest::newRow("72") << 72 << 96 << 1.0;
    QTest::newRow("96") << 96 << 96 << 1.0;
    QTest::newRow("109") << 109 << 96 << 1.0;
    QTest::newRow("110") << 110 << 120 << 1.25;
    QTest::newRow("120") << 120 << 120 << 1.25;
    QTest::newRow("132") << 132 << 120 << 1.25;
    QTest::newRow("133") << 133 << 144 << 1.5;
    QTest::newRow("144") << 144 << 144 << 1.5;
    QTest::newRow("168") << 168 << 168 << 1.75;
    QTest::newRow("180") << 180 << 168 << 1.75;
    QTest::newRow("181") << 181 << 192 << 2.0;
    QTest::newRow("192") << 192 << 192 << 2.0;
}

void TestFormats::displayScale() {
    QFETCH(int, ppi);
    QFETCH(int, densityClass);
    QFETCH(double, factor);
    const DisplayScale s = displayScaleForPpi(ppi);
    QCOMPARE(s.densityClass, densityClass);
    QCOMPARE(s.factor, factor);
    QCOMPARE(s.iconSize(), densityClass / 6);
}

void TestFormats::gridHeights() {
    // These values fit a height of 20 per row times the scale, up to a limit that is scaled too:
    // 31 rows would need 620 and get 520; 10 rows at 1.25 would need 250 and get 144 * 1.25 = 180.
    QCOMPARE(gridHeight(6, 520, 1.0), 120);
    QCOMPARE(gridHeight(31, 520, 1.0), 520);
    QCOMPARE(gridHeight(26, 520, 1.0), 520);
    QCOMPARE(gridHeight(3, 144, 1.25), 75);
    QCOMPARE(gridHeight(10, 144, 1.25), 180);
}

QTEST_GUILESS_MAIN(TestFormats)
#include "tst_formats.moc"
