/*
 * Checks how prices enter the table kurshistorie and how the daily totals in depotwert arise from
 * them, from the orders and from the account bookings. Prices come in through purchases, sales,
 * typed prices, savings plans, price updates and the CSV import; the totals come from today's
 * valuation or from the replay of past days. The tests fill a fresh book through the real booking
 * functions or by plain SQL, run the step in question and compare the table contents as text. Many
 * expected days hang on the fixed clock, so the clock has to be set before the call that reads it.
 */
#include "common/Clock.h"
#include "csv/CsvImport.h"
#include "demo/DemoBuch.h"
#include "depot/DepotRows.h"
#include "depot/Kauf.h"
#include "depot/Split.h"
#include "depot/Valuation.h"
#include "depot/Verkauf.h"
#include "DepotVorlagen.h"
#include "historie/Depotwert.h"
#include "historie/HistorieTabellen.h"
#include "historie/Kurshistorie.h"
#include "historie/KurshistorieImport.h"
#include "historie/Wertverlauf.h"
#include "prices/Kursaktualisierung.h"
#include "rendite/DepotRendite.h"
#include "savings/SparplanAusfuehrung.h"
#include "savings/SparplanBefehle.h"
#include "TestDb.h"
#include "undo/Rueckgaengig.h"
#include "undo/Verlauf.h"

#include <QTest>

using namespace ww;
using namespace ww::test;

namespace {

// The expected texts and import rows rely on this day: typed prices land on 2026-03-09, and a file
// date of 10.03.2026 counts as tomorrow. Moving it means changing those rows too.
const QDateTime kJetzt(QDate(2026, 3, 9), QTime(18, 0));
// The last digit is a matching check digit. The import refuses the same ISIN ending in 2, so a
// made-up replacement here would fail as "keine ISIN".
const QString kBasf = QStringLiteral("DE000BASF111");

// A test book with the history tables, as every writable opening makes it.
struct Buch {
    TestDb t;
    // Fixes the clock at kJetzt, so a test that needs another day must call Clock::set after
    // creating its Buch; set earlier, it would be overwritten here. The history tables are a step
    // of their own: a TestDb with buchAnlegen alone has none, which bewertungOhneTabellen uses.
    Buch() {
        Clock::set(kJetzt);
        historieAnlegen(*t.db);
        buchAnlegen(*t.db);
    }
    Database& db() { return *t.db; }
};

// Leaves dialog and positionId at their defaults, which books a new position; a caller adding to
// an existing one must set both. The type is filled in before kaufPreis because that call takes it
// as an argument.
Kauf basfKauf(const QDateTime& datum, double stueck, double kurs) {
    Kauf k;
    k.datum = datum;
    k.broker = QStringLiteral("Comdirect");
    k.wertpapier = QStringLiteral("BASF SE");
    k.isin = kBasf;
    k.typ = QStringLiteral("Aktie");
    k.stueck = stueck;
    k.kurs = kurs;
    k.preis = kaufPreis(stueck, kurs, k.typ);
    return k;
}

// Every kept price as "isin|datum|kurs" lines.
QString kurse(Database& db) {
    // The row's id leads each line, as in "1|DE000BASF111|2026-01-02|1". Comparing these texts
    // therefore also tells a price updated in place, which keeps its id, from one deleted and
    // inserted anew.
    return tabellenText(db, QStringLiteral("kurshistorie"));
}

// Writes past the booking functions, so nothing derives the sign: betrag goes in as given, and a
// withdrawal has to be passed as a negative amount, such as -100.
void buchung(Database& db, const QString& datum, const QString& art, const QString& konto, double betrag) {
    db.exec(
        QStringLiteral("INSERT INTO konto (datum, buchungsart, kontoname, betrag) VALUES (:D, :A, :K, :B);"),
        {{":D", datum}, {":A", art}, {":K", konto}, {":B", betrag}});
}

// Stores the figures as given and computes none of them, so preis, gebuehr and gv must fit each
// other in the caller. Both directions take positive amounts and art tells them apart: a sale of 4
// at 70 with a fee of 2 is passed as preis 280 and gebuehr 2. No depot position is created or
// changed.
void order(Database& db, const QString& datum, const QString& art, double stueck, double kurs, double gebuehr,
           double preis, double gv, const QString& isin = QStringLiteral("DE000TEST001"),
           const QString& broker = QStringLiteral("Comdirect")) {
    db.exec(QStringLiteral("INSERT INTO orderbuch (datum, art, isin, wertpapier, typ, stueck, kurs, gebuehr, "
                           "preis, gv, broker) VALUES (:D, :A, :I, 'Test AG', 'Aktie', :S, :K, :G, :P, :GV, "
                           ":B);"),
            {{":D", datum},
             {":A", art},
             {":I", isin},
             {":S", stueck},
             {":K", kurs},
             {":G", gebuehr},
             {":P", preis},
             {":GV", gv},
             {":B", broker}});
}

// The rows of one broker as "datum marktwert cash einlage nachgerechnet" lines.
QString depotwert(Database& db, const QString& broker) {
    // Rounding to cents in SQL makes the text comparison independent of the last bits of the
    // doubles. An empty broker selects the rows for all brokers together, and a broker without
    // rows gives an empty string. The last column is 0 for a row of the valuation and 1 for one
    // worked out afterwards.
    QStringList zeilen;
    for (const Row& r :
         db.rows(QStringLiteral("SELECT datum, printf('%.2f', marktwert), printf('%.2f', cash), "
                                "printf('%.2f', einlage), nachgerechnet FROM depotwert "
                                "WHERE broker = :B ORDER BY datum;"),
                 {{":B", broker}})) {
        QStringList z;
        for (const QVariant& v : r)
            z << v.toString();
        zeilen << z.join(QLatin1Char(' '));
    }
    return zeilen.join(QLatin1Char('\n'));
}

} // namespace

class TstHistorie : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this after each test function and each data row, also when a check failed, so
    // a day fixed by one test does not carry over into the next.
    void cleanup() { Clock::set({}); }
    void jederGespeicherteKursWirdGemerkt_data();
    void jederGespeicherteKursWirdGemerkt();
    void kursMerkenOhneIsinOderKurs();
    void verlaufWieEinzelnGemerkt();
    void bewertungSchreibtDepotwert();
    void bewertungOhneTabellen();
    void importVonKursen();
    void importFehler_data();
    void importFehler();
    void importQuotiert();
    void importErsteZeile_data();
    void importErsteZeile();
    void importNenntUnbekannteIsins();
    void wertverlaufNachgerechnet();
    void wertverlaufSplit();
    void wertverlaufAbbrechen();
    void wertverlaufNachTotalverlust();
    void demoHatVerlauf();
};

// The key in "art" picks a branch of the test below; "kauf" has no branch and stops after the
// first purchase. All rows begin with 41.5 on 2026-03-02 because the test makes that purchase
// first in every case. A mistyped key would also run just that purchase and then fail on the
// missing second line.
void TstHistorie::jederGespeicherteKursWirdGemerkt_data() {
    QTest::addColumn<QString>("art");
    QTest::addColumn<QString>("erwartet");
    QTest::newRow("kauf") << "kauf"
                          << "DE000BASF111|2026-03-02|41.5";
    QTest::newRow("zukauf") << "zukauf"
                            << "DE000BASF111|2026-03-02|41.5\nDE000BASF111|2026-03-04|43";
    QTest::newRow("verkauf") << "verkauf"
                             << "DE000BASF111|2026-03-02|41.5\nDE000BASF111|2026-03-05|44.25";
    // setAktuellerKurs is given no date, so the day expected here is the clock's, while purchases,
    // sales and plan executions are expected on the day they carry themselves.
    QTest::newRow("kurs manuell") << "manuell"
                                  << "DE000BASF111|2026-03-02|41.5\nDE000BASF111|2026-03-09|45.125";
    QTest::newRow("kurs manuell zweimal am tag")
        << "manuell2"
        << "DE000BASF111|2026-03-02|41.5\nDE000BASF111|2026-03-09|46";
    // A price of 0 by hand is a total loss and kept as such.
    QTest::newRow("kurs manuell 0") << "manuell0"
                                    << "DE000BASF111|2026-03-02|41.5\nDE000BASF111|2026-03-09|0";
    // The execution has a price of 42.12345 and an amount of 42.12; the history must hold the
    // unrounded price.
    QTest::newRow("sparplan") << "sparplan"
                              << "DE000BASF111|2026-03-02|41.5\nDE000BASF111|2026-03-06|42.12345";
    QTest::newRow("kurse depot") << "kurse-depot"
                                 << "DE000BASF111|2026-03-02|41.5\nDE000BASF111|2026-03-09|47.5";
    QTest::newRow("kurse watchlist") << "kurse-watchlist"
                                     << "DE000BASF111|2026-03-02|41.5\nXF000BTC0017|2026-03-09|61000";
}

// Each way a price enters the book also keeps it in the price history, on
// its day, the last price of a day winning.
void TstHistorie::jederGespeicherteKursWirdGemerkt() {
    QFETCH(QString, art);
    QFETCH(QString, erwartet);
    Buch b;
    Database& db = b.db();
    // The purchase comes first because most branches below need its positionId to sell from, add
    // to or reprice.
    const KaufErgebnis kauf =
        DepotKaufBuchen(db, basfKauf(QDateTime(QDate(2026, 3, 2), QTime(10, 0)), 10, 41.5));
    QCOMPARE(kauf.fehler, Eingabefehler::Keiner);
    if (art == QLatin1String("zukauf")) {
        Kauf k = basfKauf(QDateTime(QDate(2026, 3, 4), QTime(11, 0)), 5, 43);
        // Without the dialog kind and the position's id this would be booked as a new purchase
        // instead of an addition to the first one.
        k.dialog = KaufDialog::Zukauf;
        k.positionId = kauf.positionId;
        QCOMPARE(DepotKaufBuchen(db, k).fehler, Eingabefehler::Keiner);
    } else if (art == QLatin1String("verkauf")) {
        const Verkauf v =
            verkaufVorlage(db, kauf.positionId, QDateTime(QDate(2026, 3, 5), QTime(12, 0)), 4, 44.25);
        QCOMPARE(DepotVerkaufBuchen(db, v).fehler, Eingabefehler::Keiner);
    } else if (art == QLatin1String("manuell")) {
        QCOMPARE(setAktuellerKurs(db, kauf.positionId, 45.125), Eingabefehler::Keiner);
    } else if (art == QLatin1String("manuell0")) {
        QCOMPARE(setAktuellerKurs(db, kauf.positionId, 0), Eingabefehler::Keiner);
    } else if (art == QLatin1String("manuell2")) {
        QCOMPARE(setAktuellerKurs(db, kauf.positionId, 45.125), Eingabefehler::Keiner);
        // Both calls fall on the clock's day, so 46 has to replace 45.125 in the same row rather
        // than add a second one.
        QCOMPARE(setAktuellerKurs(db, kauf.positionId, 46), Eingabefehler::Keiner);
    } else if (art == QLatin1String("sparplan")) {
        SparplanEingabe e{.wp = QStringLiteral("BASF SE"),
                          .typ = QStringLiteral("Aktie"),
                          .isin = kBasf,
                          .intervall = QStringLiteral("monatlich"),
                          .tag = QStringLiteral(" 06."),
                          .broker = QStringLiteral("Comdirect"),
                          .betrag = 50,
                          .datumNeu = QDate(2026, 3, 6)};
        // An id of 0 means that the plan was not created. Checking it here keeps a refused plan
        // from showing up later as a puzzling failure of the execution.
        const qint64 plan = sparplanAnlegen(db, e).id;
        QVERIFY(plan != 0);
        const SparAusfuehrung a{.planId = plan,
                                .datum = QDateTime(QDate(2026, 3, 6), QTime(9, 0)),
                                .stueck = 1,
                                .kurs = 42.12345,
                                .preis = 42.12};
        QCOMPARE(sparplanAusfuehren(db, a).fehler, SparFehler::Keiner);
    } else if (art == QLatin1String("kurse-depot")) {
        depotKurseSpeichern(db, {{kauf.positionId, {47.5, 1.25, QStringLiteral("2026-03-09 10:00:00.000")}}});
    } else if (art == QLatin1String("kurse-watchlist")) {
        // The watchlist update is addressed by the security's id, not by a depot position, so the
        // price is kept for an ISIN the test never bought.
        const qint64 btc =
            db.value(QStringLiteral("SELECT id FROM wertpapiere WHERE isin = 'XF000BTC0017';")).toLongLong();
        watchlistKurseSpeichern(db, {{btc, {61000, 0, QStringLiteral("2026-03-09 10:00:00.000")}}});
    }
    QStringList zeilen;
    // Fifteen significant digits print 42.12345 without binary noise, and the 'g' format drops
    // trailing zeros, so 43.0 appears as "43" and 61000 without an exponent.
    for (const Row& r : db.rows(QStringLiteral("SELECT isin, datum, kurs FROM kurshistorie ORDER BY datum;")))
        zeilen << r[0].toString() + QLatin1Char('|') + r[1].toString() + QLatin1Char('|') +
                      QString::number(r[2].toDouble(), 'g', 15);
    QCOMPARE(zeilen.join(QLatin1Char('\n')), erwartet);
    // The reader gives the same points.
    const std::vector<KursPunkt> verlauf = kursVerlauf(db, kBasf);
    // front() needs at least one point. The comparison above ensures it, since QCOMPARE leaves the
    // function on a mismatch and every expected text holds the purchase.
    QCOMPARE(verlauf.front().datum, QDate(2026, 3, 2));
    QCOMPARE(verlauf.front().kurs, 41.5);
}

// Each of the first five calls lacks something: the ISIN is null or blank, or the price is 0,
// negative or not a number. None may leave a row. The 0 refused here differs from a 0 typed
// through setAktuellerKurs, which is kept as a total loss.
void TstHistorie::kursMerkenOhneIsinOderKurs() {
    Buch b;
    kursMerken(b.db(), QString(), QDate(2026, 3, 1), 10);
    kursMerken(b.db(), QStringLiteral("  "), QDate(2026, 3, 1), 10);
    kursMerken(b.db(), kBasf, QDate(2026, 3, 1), 0);
    kursMerken(b.db(), kBasf, QDate(2026, 3, 1), -3);
    // NaN compares false with everything, so a check for kurs <= 0 alone would let it through.
    kursMerken(b.db(), kBasf, QDate(2026, 3, 1), std::numeric_limits<double>::quiet_NaN());
    QCOMPARE(kurse(b.db()), QString());
    // A book without the table: nothing stored, nothing thrown.
    TestDb ohne;
    kursMerken(*ohne.db, kBasf, QDate(2026, 3, 1), 10);
    QVERIFY(kursVerlauf(*ohne.db, kBasf).empty());
    QVERIFY(depotwertVerlauf(*ohne.db, QString(), {}).empty());
}

// A price path stored many points to a statement keeps what storing it point
// by point keeps: the same rows and ids, a day given twice holding its later
// price (within a run of points and across runs), a day kept before updated
// in place, points without a price left out.
void TstHistorie::verlaufWieEinzelnGemerkt() {
    // Point i falls on day i after 2025-01-01 at 10 + i * 0.25, so each price tells which point
    // won. Point 12 would give 13, but once point 20 takes over its day, 15 has to remain.
    std::vector<KursPunkt> punkte;
    for (int i = 0; i < 150; ++i)
        punkte.push_back({QDate(2025, 1, 1).addDays(i), 10 + i * 0.25});
    punkte[20].datum = punkte[12].datum;   // the same run of points
    punkte[90] = {punkte[10].datum, 77.5}; // a later run
    // Three points that must be left out, each for its own reason: no price, a price that is not a
    // number, and an invalid date.
    punkte[3].kurs = 0;
    punkte[140].kurs = std::numeric_limits<double>::quiet_NaN();
    punkte[141].datum = QDate();
    punkte.push_back({QDate(2025, 1, 2), 5}); // the remainder, a day of the first run
    Buch mehrere, einzeln;
    // Both books start with a price of 1 on 2025-01-06, the day of point 5, which gets id 1. The
    // path must update this row and leave its id alone.
    for (Buch* b : {&mehrere, &einzeln})
        kursMerken(b->db(), kBasf, QDate(2025, 1, 6), 1);
    // The two books get the same points in the same order, once as a whole and once singly. Order
    // matters because the later price of a repeated day wins.
    Kursmerker(mehrere.db()).verlaufMerken(kBasf, punkte);
    Kursmerker merker(einzeln.db());
    for (const KursPunkt& p : punkte)
        merker.merken(kBasf, p.datum, p.kurs);
    QCOMPARE(kurse(mehrere.db()), kurse(einzeln.db()));
    // 145 is the 150 days less the three points left out and less the days of points 20 and 90,
    // which moved onto other days. The point appended at the end and the price kept beforehand
    // fall on days already counted.
    QCOMPARE(mehrere.db().value(QStringLiteral("SELECT count(*) FROM kurshistorie;")).toInt(), 145);
    // Row 1 is 2025-01-06, now holding point 5's price: 10 + 5 * 0.25 = 11.25 instead of 1.
    QCOMPARE(mehrere.db().value(QStringLiteral("SELECT kurs FROM kurshistorie WHERE id = 1;")).toDouble(),
             11.25);
    // Without the table: nothing stored, nothing thrown.
    TestDb ohne;
    Kursmerker(*ohne.db).verlaufMerken(kBasf, punkte);
    QVERIFY(kursVerlauf(*ohne.db, kBasf).empty());
}

// Today's rows per broker and for all together, by the valuation's rules;
// valuing again the same day replaces them.
void TstHistorie::bewertungSchreibtDepotwert() {
    Buch b;
    Database& db = b.db();
    // No broker is named, and the expected rows below show this position under Comdirect at 10 *
    // 45 = 450. Bitcoin adds 0.5 * 30000 = 15000 under Trade Republic.
    positionAnlegen(
        db, {.isin = kBasf, .wertpapier = "BASF SE", .stueck = 10, .kaufpreis = 400, .aktuellerkurs = 45});
    positionAnlegen(db, {.isin = "XF000BTC0017",
                         .wertpapier = "Bitcoin",
                         .typ = "Krypto",
                         .broker = "Trade Republic",
                         .stueck = 0.5,
                         .kaufpreis = 10000,
                         .aktuellerkurs = 30000});
    // Deposits and withdrawals count towards both cash and paid-in capital, the dividend just
    // towards cash. Comdirect's capital is therefore 1000 - 100 = 900, without the 12.34.
    buchung(db, "2026-01-02", "Einzahlung", "Comdirect", 1000);
    buchung(db, "2026-01-03", "Auszahlung", "Comdirect", -100);
    buchung(db, "2026-01-04", "Einzahlung", "Trade Republic", 12000);
    buchung(db, "2026-02-01", "Dividende", "Comdirect", 12.34);
    order(db, "2026-01-05 10:00", "Kauf", 10, 40, 1.5, 400, 0, kBasf);
    order(db, "2026-01-06 10:00", "Verkauf", 1, 20000, 2, 10000, 55.55, "XF000BTC0017", "Trade Republic");
    const DepotUebersicht u = depotBewerten(db, false, kJetzt.date());
    // Comdirect: cash 1000 − 100 + 12.34 − 400 − 1.5; Trade Republic: 12000 − 10000 + 55.55 − 2.
    QCOMPARE(depotwert(db, "Comdirect"), QStringLiteral("2026-03-09 450.00 510.84 900.00 0"));
    QCOMPARE(depotwert(db, "Trade Republic"), QStringLiteral("2026-03-09 15000.00 2053.55 12000.00 0"));
    QCOMPARE(depotwert(db, ""), QStringLiteral("2026-03-09 15450.00 2564.39 12900.00 0"));
    // The date is an inclusive lower bound: asking from 9 March finds the row of that day, asking
    // from 10 March finds nothing. A null date, as used at the end of this test, sets no bound.
    const std::vector<DepotwertPunkt> alle = depotwertVerlauf(db, QString(), QDate(2026, 3, 9));
    QCOMPARE(alle.size(), size_t(1));
    QCOMPARE(alle[0].datum, kJetzt.date());
    // Compares the stored doubles with the returned overview directly. QCOMPARE allows just a tiny
    // relative difference, so this is much stricter than the cents shown by depotwert().
    QCOMPARE(alle[0].marktwert, u.marktwert);
    QCOMPARE(alle[0].cash, u.kontenstand);
    QCOMPARE(alle[0].einlage, u.kapitaleinlage);
    QVERIFY(depotwertVerlauf(db, QString(), QDate(2026, 3, 10)).empty());

    // Valued again the same day after a change: replaced, not added.
    db.exec(QStringLiteral("UPDATE depot SET aktuellerkurs = 50 WHERE isin = :I;"), {{":I", kBasf}});
    depotBewerten(db, false, kJetzt.date());
    QCOMPARE(depotwert(db, "Comdirect"), QStringLiteral("2026-03-09 500.00 510.84 900.00 0"));
    QCOMPARE(depotwert(db, ""), QStringLiteral("2026-03-09 15500.00 2564.39 12900.00 0"));
    // A broker with nothing left loses its row of the day.
    db.exec(QStringLiteral("DELETE FROM konto WHERE kontoname = 'Trade Republic';"));
    db.exec(QStringLiteral("DELETE FROM orderbuch WHERE broker = 'Trade Republic';"));
    db.exec(QStringLiteral("DELETE FROM depot WHERE broker = 'Trade Republic';"));
    depotBewerten(db, false, kJetzt.date());
    QCOMPARE(depotwert(db, "Trade Republic"), QString());
    // Another day: a row of its own.
    depotBewerten(db, false, kJetzt.date().addDays(1));
    QCOMPARE(depotwertVerlauf(db, "Comdirect", {}).size(), size_t(2));
}

// The valuation must still work on a book without history tables, giving 1 * 5 = 5, and must not
// create those tables on the way.
void TstHistorie::bewertungOhneTabellen() {
    TestDb t;
    buchAnlegen(*t.db);
    positionAnlegen(
        *t.db, {.isin = kBasf, .wertpapier = "BASF SE", .stueck = 1, .kaufpreis = 4, .aktuellerkurs = 5});
    QCOMPARE(depotBewerten(*t.db, false, kJetzt.date()).marktwert, 5.0);
    QVERIFY(!historieVorhanden(*t.db));
}

void TstHistorie::importVonKursen() {
    Buch b;
    Database& db = b.db();
    // Puts a price on a day the file also contains. It shows three things below: a failed import
    // leaves it at 1, a successful one overwrites it under the same id, and undo brings the 1
    // back.
    kursMerken(db, kBasf, QDate(2026, 1, 2), 1);
    // The second line of this file is valid and comes before the faulty third, so the unchanged
    // table below shows that prices already read are dropped with the rest.
    const ImportErgebnis e = kurshistorieImportierenAlsAenderung(
        db, "ISIN;Datum;Kurs\r\nDE000BASF111;02.01.2026;44,5\r\nDE000BASF111;2026-01-05;1.234,5\r\n"
            " XF000BTC0017 ; 03.01.2026 ;61000\r\n\r\nDE000BASF111;ignoriert;x\r\n");
    QCOMPARE(e.status, ImportErgebnis::Status::Fehler); // "1.234,5" has a thousands separator
    QCOMPARE(e.zeile, 3);
    QVERIFY(importMeldung(e).contains(QStringLiteral("Zeile 3")));
    QCOMPARE(kurse(db), QStringLiteral("1|DE000BASF111|2026-01-02|1")); // all or nothing

    // Mixes German and ISO dates and puts blanks around fields, all of which must be read. The
    // empty line ends the data: the unreadable line after it raises no error, and three prices are
    // counted.
    const ImportErgebnis ok = kurshistorieImportierenAlsAenderung(
        db, "ISIN;Datum;Kurs\r\nDE000BASF111;02.01.2026;44,5\r\nDE000BASF111;2026-01-05;1234,5\r\n"
            " XF000BTC0017 ; 03.01.2026 ;61000\r\n\r\nDE000BASF111;ignoriert;x\r\n");
    QCOMPARE(ok.status, ImportErgebnis::Status::Fertig);
    QCOMPARE(ok.zeilen, 3);
    QCOMPARE(kurse(db), QStringLiteral("1|DE000BASF111|2026-01-02|44.5\n2|DE000BASF111|2026-01-05|1234.5\n"
                                       "3|XF000BTC0017|2026-01-03|61000"));
    // One undoable change, named by what it brought.
    QCOMPARE(rueckgaengigText(db), std::optional<QString>(QStringLiteral("Rückgängig: Import von 3 Kursen")));
    // One undo has to reverse both kinds of change, removing the two inserted prices and setting
    // the overwritten one from 44.5 back to 1.
    QCOMPARE(rueckgaengigMachen(db).status, UndoStatus::Erledigt);
    QCOMPARE(kurse(db), QStringLiteral("1|DE000BASF111|2026-01-02|1"));
    QCOMPARE(kurshistorieImportBeschreibung(1234), QStringLiteral("Import von 1.234 Kursen"));
    QCOMPARE(kurshistorieImportBeschreibung(1), QStringLiteral("Import von 1 Kurs"));
}

// Each row supplies the third line of a small file and a piece of the message it must cause. The
// texts distinguish the reasons, so a line refused by the wrong check fails the test as well.
void TstHistorie::importFehler_data() {
    QTest::addColumn<QByteArray>("zeile");
    QTest::addColumn<QString>("text");
    QTest::newRow("zu wenige felder") << QByteArray("DE000BASF111;02.01.2026") << "3 Felder erwartet";
    QTest::newRow("keine isin") << QByteArray(";02.01.2026;5") << "keine ISIN";
    QTest::newRow("kein datum") << QByteArray("DE000BASF111;31.02.2026;5") << "kein Datum";
    QTest::newRow("datum amerikanisch") << QByteArray("DE000BASF111;01/02/2026;5") << "kein Datum";
    // Prices take a decimal comma; a point is refused rather than read as a separator, which could
    // turn 5.5 into 55.
    QTest::newRow("keine zahl") << QByteArray("DE000BASF111;02.01.2026;5.5") << "keine Zahl";
    QTest::newRow("leerer kurs") << QByteArray("DE000BASF111;02.01.2026;") << "keine Zahl";
    // A 0 in a file is an error, although a 0 typed by hand is kept as a total loss.
    QTest::newRow("kurs null") << QByteArray("DE000BASF111;02.01.2026;0") << "größer als 0";
    QTest::newRow("kurs negativ") << QByteArray("DE000BASF111;02.01.2026;-1,5") << "größer als 0";
    QTest::newRow("anführungszeichen offen") << QByteArray("DE000BASF111;\"02.01.2026;5")
                                             << "Spalte 2: Das Anführungszeichen am Anfang des Feldes";
    // The bound of a typed price: beyond it a day's value is infinite.
    QTest::newRow("kurs 1,7E308") << QByteArray("DE000BASF111;02.01.2026;1,7E308") << "liegt über";
    QTest::newRow("kurs über 10^12") << QByteArray("DE000BASF111;02.01.2026;1000000000000,5") << "liegt über";
    // One day after kJetzt, which Buch sets as the current time. The next row is a real calendar
    // day too but is expected to fail as no date at all, not as a future one.
    QTest::newRow("datum morgen") << QByteArray("DE000BASF111;10.03.2026;5") << "nach dem heutigen Tag";
    QTest::newRow("datum 9999") << QByteArray("DE000BASF111;31.12.9999;5") << "kein Datum";
    QTest::newRow("datum vor 1980") << QByteArray("DE000BASF111;1979-12-31;5") << "kein Datum";
    // The explicit length of 25 is needed because a QByteArray made from a plain literal ends at
    // the first NUL and would hold just "DE000".
    QTest::newRow("isin mit NUL") << QByteArray("DE000\0ASF111;02.01.2026;5", 25) << "keine ISIN";
    QTest::newRow("isin klein") << QByteArray("de000basf111;02.01.2026;5") << "keine ISIN";
    // 0xC4 is "Ä" in Windows-1252 but not valid UTF-8 when an "S" follows. That "S" also ends the
    // hex escape in the literal, as it is not a hex digit.
    QTest::newRow("isin Windows-1252") << QByteArray("DE000B\xC4SF111;02.01.2026;5") << "keine ISIN";
    QTest::newRow("isin 1 MB") << QByteArray(1 << 20, 'D') + ";02.01.2026;5"
                               << "keine ISIN";
    QTest::newRow("isin prüfziffer") << QByteArray("DE000BASF112;02.01.2026;5") << "keine ISIN";
}

void TstHistorie::importFehler() {
    QFETCH(QByteArray, zeile);
    QFETCH(QString, text);
    Buch b;
    const ImportErgebnis e =
        kurshistorieImportieren(b.db(), "ISIN;Datum;Kurs\nDE000BASF111;01.01.2026;3\n" + zeile + "\n");
    QVERIFY(e.status != ImportErgebnis::Status::Fertig);
    QCOMPARE(e.zeile, 3);
    QVERIFY2(importMeldung(e).contains(text), qPrintable(importMeldung(e)));
    // What the file held is shown cut to a line.
    QVERIFY2(importMeldung(e).size() < 400 && !importMeldung(e).contains(QChar(0)),
             qPrintable(importMeldung(e)));
    QCOMPARE(kurse(b.db()), QString());
}

// Prices saved back by a spreadsheet program with its text cells quoted
// read as the plain file.
void TstHistorie::importQuotiert() {
    Buch b;
    // The first price line leaves its number unquoted and the second quotes all fields, so both
    // forms have to work within one file.
    const ImportErgebnis e = kurshistorieImportieren(b.db(), "\"ISIN\";\"Datum\";\"Kurs\"\n"
                                                             "\"DE000BASF111\";\"02.01.2026\";44,5\n"
                                                             "\"XF000BTC0017\";\"2026-01-03\";\"61000\"\n");
    QCOMPARE(importMeldung(e), QString());
    QCOMPARE(kurse(b.db()),
             QStringLiteral("1|DE000BASF111|2026-01-02|44.5\n2|XF000BTC0017|2026-01-03|61000"));
}

void TstHistorie::importErsteZeile_data() {
    QTest::addColumn<QByteArray>("datei");
    QTest::addColumn<int>("zeilen"); // -1: refused in line 1
    const QByteArray kurse = "DE000BASF111;02.01.2026;44,5\r\nDE000BASF111;05.01.2026;45\r\n";
    QTest::newRow("Kopfzeile") << "ISIN;Datum;Kurs\r\n" + kurse << 2;
    QTest::newRow("Kopfzeile anders geschrieben") << " isin ; DATUM ;Kurs\r\n" + kurse << 2;
    QTest::newRow("ohne Kopfzeile") << kurse << 2;
    // The byte order mark must be skipped before the first line is judged; otherwise it would
    // stick to the ISIN and this price would be refused.
    QTest::newRow("BOM, ohne Kopfzeile") << "\xEF\xBB\xBF" + kurse << 2;
    // The header can follow the escape directly because "I" is no hex digit. A text starting with
    // "D" would be drawn into \xBF, so the row above joins its data with + instead.
    QTest::newRow("BOM und Kopfzeile") << "\xEF\xBB\xBFISIN;Datum;Kurs\r\n" + kurse << 2;
    QTest::newRow("fremde Kopfzeile") << "foo;bar;baz\r\n" + kurse << -1;
    // ISIN and date are right and just the price is not, so the line must not be mistaken for a
    // header and skipped.
    QTest::newRow("erste Zeile ein falscher Kurs") << "DE000BASF111;02.01.2026;x\r\n" + kurse << -1;
    // An empty line ends the data even at the very start: the import succeeds with 0 prices,
    // although valid ones follow.
    QTest::newRow("leere erste Zeile") << "\r\n" + kurse << 0;
}

// The first line is the header "ISIN;Datum;Kurs" or already a price; a
// line that is neither is refused, never dropped unread.
void TstHistorie::importErsteZeile() {
    QFETCH(QByteArray, datei);
    QFETCH(int, zeilen);
    Buch b;
    const ImportErgebnis e = kurshistorieImportieren(b.db(), datei);
    // A refused first line must also keep the two valid prices below it out of the table.
    if (zeilen < 0) {
        QCOMPARE(e.status, ImportErgebnis::Status::Fehler);
        QCOMPARE(e.zeile, 1);
        QVERIFY2(importMeldung(e).contains(QStringLiteral("Zeile 1: Weder die Kopfzeile")),
                 qPrintable(importMeldung(e)));
        QCOMPARE(kurse(b.db()), QString());
        return;
    }
    QCOMPARE(e.status, ImportErgebnis::Status::Fertig);
    QCOMPARE(e.zeilen, zeilen);
    QCOMPARE(kurse(b.db()), zeilen == 0 ? QString()
                                        : QStringLiteral("1|DE000BASF111|2026-01-02|44.5\n"
                                                         "2|DE000BASF111|2026-01-05|45"));
}

// ISINs the book holds no security, position or order of are imported and
// named, each once, so that a typing error shows.
void TstHistorie::importNenntUnbekannteIsins() {
    Buch b;
    Database& db = b.db();
    // SAP becomes known through a position and LU0274208692 through nothing but an order, so both
    // sources are covered. DE000BASF111 is known to the fresh book already.
    positionAnlegen(db, {.isin = "DE0007164600", .wertpapier = "SAP SE", .stueck = 1, .kaufpreis = 100});
    order(db, "2026-01-02 10:00", "Kauf", 1, 50, 0, 50, 0, QStringLiteral("LU0274208692"));
    const KurshistorieErgebnis e = kurshistorieImportieren(
        db, "ISIN;Datum;Kurs\nDE000BASF111;02.01.2026;44,5\nUS0378331005;02.01.2026;150\n"
            "DE0007164600;02.01.2026;120\nIE00B4L5Y983;02.01.2026;80\n"
            "US0378331005;05.01.2026;151\nLU0274208692;02.01.2026;60\n");
    QCOMPARE(e.status, ImportErgebnis::Status::Fertig);
    QCOMPARE(e.zeilen, 6);
    // US0378331005 occurs twice in the file but once here, and the names follow their first
    // appearance. Being unknown does not keep a price out: all six are stored.
    QCOMPARE(e.unbekannt, QStringList({"US0378331005", "IE00B4L5Y983"}));
    QVERIFY(kurshistorieUnbekanntText(e.unbekannt).contains(QStringLiteral("US0378331005, IE00B4L5Y983")));
    QCOMPARE(db.value("SELECT count(*) FROM kurshistorie;").toInt(), 6);
    QVERIFY(kurshistorieUnbekanntText({}).isEmpty());
}

// A small book worked out by hand: a deposit and a buy on day 1 (no kept
// price: the order's price counts), a kept price on day 3, a sale on day 5
// (the kept price still counts), a deposit on day 6; a second broker's
// deposit on day 2; the valuation's row of day 4 stays untouched.
void TstHistorie::wertverlaufNachgerechnet() {
    Buch b;
    Database& db = b.db();
    // The replay ends with the day before the clock's, so 7 March yields the days 1 to 6. This has
    // to come after Buch, which sets its own time.
    Clock::set(QDateTime(QDate(2026, 3, 7), QTime(12, 0)));
    buchung(db, "2026-03-01", "Einzahlung", "Comdirect", 1000);
    order(db, "2026-03-01 10:00", "Kauf", 10, 50, 5, 500, 0);
    buchung(db, "2026-03-02", "Einzahlung", "Trade Republic", 100);
    db.exec(QStringLiteral(
        "INSERT INTO kurshistorie (isin, datum, kurs) VALUES ('DE000TEST001', '2026-03-03', 60);"));
    // Carries seconds and milliseconds, unlike the buy above; both spellings must be assigned to
    // their calendar day.
    order(db, "2026-03-05 15:30:00.000", "Verkauf", 4, 70, 2, 280, 80);
    buchung(db, "2026-03-06", "Einzahlung", "Comdirect", 200);
    // nachgerechnet is not given, and the row reads back as 0, which marks it as the valuation's
    // own. The odd figures 1, 2 and 3 would give away any overwriting.
    db.exec(QStringLiteral("INSERT INTO depotwert (datum, broker, marktwert, cash, einlage) VALUES "
                           "('2026-03-04', '', 1, 2, 3);"));
    // Rows of an earlier run are replaced.
    db.exec(QStringLiteral("INSERT INTO depotwert (datum, broker, marktwert, cash, einlage, nachgerechnet) "
                           "VALUES ('2026-03-02', '', 9, 9, 9, 1), ('2020-01-01', '', 9, 9, 9, 1);"));

    QList<std::pair<int, int>> fortschritt;
    const WertverlaufErgebnis e = wertverlaufAufbauen(db, [&](int fertig, int gesamt) {
        fortschritt.append({fertig, gesamt});
        return true;
    });
    QVERIFY(!e.abgebrochen);
    // Five days are written out of six, as 4 March already has its valuation. Progress still
    // counts that day, hence six calls ending in 6 of 6.
    QCOMPARE(e.tage, 5);
    QCOMPARE(fortschritt.size(), 6);
    QCOMPARE(fortschritt.last(), std::make_pair(6, 6));
    // Day 1: 10 * 50 = 500, cash 1000 - 500 - 5 = 495. Day 3: 10 * 60 = 600. Day 5: 6 pieces left
    // at the kept 60 give 360, not at the sale's 70, and cash becomes 595 + 280 - 2 = 873. Day 6
    // adds 200 to both cash and capital.
    QCOMPARE(depotwert(db, ""), QStringLiteral("2026-03-01 500.00 495.00 1000.00 1\n"
                                               "2026-03-02 500.00 595.00 1100.00 1\n"
                                               "2026-03-03 600.00 595.00 1100.00 1\n"
                                               "2026-03-04 1.00 2.00 3.00 0\n"
                                               "2026-03-05 360.00 873.00 1100.00 1\n"
                                               "2026-03-06 360.00 1073.00 1300.00 1"));
    // Day 4 is missing for the single brokers as well: the valuation's row for all brokers
    // together makes the replay leave out the whole day.
    QCOMPARE(depotwert(db, "Comdirect"), QStringLiteral("2026-03-01 500.00 495.00 1000.00 1\n"
                                                        "2026-03-02 500.00 495.00 1000.00 1\n"
                                                        "2026-03-03 600.00 495.00 1000.00 1\n"
                                                        "2026-03-05 360.00 773.00 1000.00 1\n"
                                                        "2026-03-06 360.00 973.00 1200.00 1"));
    // Starts on day 2 with the broker's first booking; no zero row is written for the day before.
    QCOMPARE(depotwert(db, "Trade Republic"), QStringLiteral("2026-03-02 0.00 100.00 100.00 1\n"
                                                             "2026-03-03 0.00 100.00 100.00 1\n"
                                                             "2026-03-05 0.00 100.00 100.00 1\n"
                                                             "2026-03-06 0.00 100.00 100.00 1"));
    // Run again: the same rows, none twice.
    const QString alle = depotwert(db, "");
    wertverlaufAufbauen(db, {});
    QCOMPARE(depotwert(db, ""), alle);
    // 6 rows for all together, 5 for Comdirect and 4 for Trade Republic. Rows added twice would
    // raise the count even if the text above looked right.
    QCOMPARE(db.value(QStringLiteral("SELECT count(*) FROM depotwert;")).toInt(), 15);
}

// A split takes the old ISIN out and books the new one in, with its own price.
void TstHistorie::wertverlaufSplit() {
    Buch b;
    Database& db = b.db();
    Clock::set(QDateTime(QDate(2026, 3, 4), QTime(12, 0)));
    order(db, "2026-03-01 10:00", "Kauf", 10, 50, 0, 500, 0);
    order(db, "2026-03-02 10:00:00.000", "Ausbuchung", 10, 50, 0, 500, 0);
    // Taking out and booking in cancel at 500 each, so just the fee of 1 moves cash, from -500 to
    // -501. The value stays at 500, now as 100 * 5.
    order(db, "2026-03-02 10:00:00.000", "Einbuchung", 100, 5, 1, 500, 0, QStringLiteral("DE000TEST002"));
    // The old ISIN gets a price after the split to show that it no longer counts: day 3 is 100 * 6
    // = 600 with nothing added for 99.
    db.exec(QStringLiteral(
        "INSERT INTO kurshistorie (isin, datum, kurs) VALUES ('DE000TEST001', '2026-03-03', 99), "
        "('DE000TEST002', '2026-03-03', 6);"));
    wertverlaufAufbauen(db, {});
    QCOMPARE(depotwert(db, ""), QStringLiteral("2026-03-01 500.00 -500.00 0.00 1\n"
                                               "2026-03-02 500.00 -501.00 0.00 1\n"
                                               "2026-03-03 600.00 -501.00 0.00 1"));
}

// Cancelled: nothing of the run is kept, not even the removal of earlier rows.
void TstHistorie::wertverlaufAbbrechen() {
    Buch b;
    Database& db = b.db();
    Clock::set(QDateTime(QDate(2026, 3, 7), QTime(12, 0)));
    buchung(db, "2026-03-01", "Einzahlung", "Comdirect", 1000);
    db.exec(QStringLiteral("INSERT INTO depotwert (datum, broker, marktwert, cash, einlage, nachgerechnet) "
                           "VALUES ('2026-03-02', '', 9, 9, 9, 1);"));
    const QString vorher = tabellenText(db, QStringLiteral("depotwert"));
    // The callback's return value decides whether to go on. It agrees to the first steps and
    // refuses from 3, so the run stops after work has been done that must be taken back.
    const WertverlaufErgebnis e = wertverlaufAufbauen(db, [](int fertig, int) { return fertig < 3; });
    QVERIFY(e.abgebrochen);
    QCOMPARE(tabellenText(db, QStringLiteral("depotwert")), vorher);
}

// A price of 0 typed on day 4 holds for the days worked out after it: the
// depot is worth nothing from then on, a time-weighted loss of 100 %, not a
// value that comes back from nothing.
void TstHistorie::wertverlaufNachTotalverlust() {
    Buch b;
    Database& db = b.db();
    Clock::set(QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
    buchung(db, "2026-03-01", "Einzahlung", "Comdirect", 1000);
    // 10 * 100 spends the whole deposit, leaving 0 cash. The later price of 0 therefore takes the
    // total to nothing, which makes the return exactly -100 %.
    const KaufErgebnis k = DepotKaufBuchen(db, basfKauf(QDateTime(QDate(2026, 3, 1), QTime(10, 0)), 10, 100));
    QCOMPARE(k.fehler, Eingabefehler::Keiner);
    // The clock must stand on day 4 before the price is typed, since setAktuellerKurs keeps it on
    // the clock's day. It then moves to day 7 so that the replay reaches days 5 and 6.
    Clock::set(QDateTime(QDate(2026, 3, 4), QTime(12, 0)));
    QCOMPARE(setAktuellerKurs(db, k.positionId, 0), Eingabefehler::Keiner);
    depotBewerten(db, false, QDate(2026, 3, 4));
    Clock::set(QDateTime(QDate(2026, 3, 7), QTime(12, 0)));
    wertverlaufAufbauen(db, {});
    // Days 1 to 3 use the purchase price of 100. Day 4 is the valuation's own row. If the replay
    // took the kept 0 for a missing price, days 5 and 6 would show 1000 again.
    QCOMPARE(depotwert(db, ""), QStringLiteral("2026-03-01 1000.00 0.00 1000.00 1\n"
                                               "2026-03-02 1000.00 0.00 1000.00 1\n"
                                               "2026-03-03 1000.00 0.00 1000.00 1\n"
                                               "2026-03-04 0.00 0.00 1000.00 0\n"
                                               "2026-03-05 0.00 0.00 1000.00 1\n"
                                               "2026-03-06 0.00 0.00 1000.00 1"));
    const TtwrorErgebnis e = depotTtwror(db, QString());
    QVERIFY(e.gesamt.berechenbar);
    QCOMPARE(e.gesamt.wert, -1.0);
}

// A new demo book shows its value over every past day and a price history.
void TstHistorie::demoHatVerlauf() {
    // There is no Buch here, so the clock must be set by hand before the demo book is made; its
    // last day is checked against kJetzt below. The history tables have to come from
    // demoBuchAnlegen itself.
    Clock::set(kJetzt);
    TestDb t;
    demoBuchAnlegen(*t.db, {.positionen = 4, .jahre = 1, .seed = 7});
    Database& db = *t.db;
    QVERIFY(db.value(QStringLiteral("SELECT count(DISTINCT isin) FROM kurshistorie;")).toInt() >= 11);
    // A price a week at least for every security.
    QVERIFY(
        db.value(QStringLiteral("SELECT min(n) FROM (SELECT count(*) AS n FROM kurshistorie GROUP BY isin);"))
            .toInt() >= 52);
    const std::vector<DepotwertPunkt> verlauf = depotwertVerlauf(db, QString(), {});
    QVERIFY(!verlauf.empty());
    QCOMPARE(verlauf.back().datum, kJetzt.date().addDays(-1));
    // The day count must match the span from first to last, both included: three days from the 1st
    // to the 3rd, where daysTo gives 2. A missing day would make the history shorter than that.
    QCOMPARE(qint64(verlauf.size()), verlauf.front().datum.daysTo(verlauf.back().datum) + 1);
    QVERIFY(verlauf.back().marktwert > 0);
    // Nothing happens in the demo on its last day: yesterday's worked-out
    // cash and capital are what the valuation finds today, to the cent. The
    // replay of the orders and bookings follows the valuation's rules.
    const DepotUebersicht u = depotBewerten(db, false, kJetzt.date());
    QVERIFY(u.kapitaleinlage > 0);
    // Half a cent of tolerance, because the replay and the valuation add up the same amounts in
    // different ways and may differ in the last bits.
    QVERIFY2(qAbs(verlauf.back().einlage - u.kapitaleinlage) < 0.005,
             qPrintable(QStringLiteral("%1 / %2").arg(verlauf.back().einlage).arg(u.kapitaleinlage)));
    QVERIFY2(qAbs(verlauf.back().cash - u.kontenstand) < 0.005,
             qPrintable(QStringLiteral("%1 / %2").arg(verlauf.back().cash).arg(u.kontenstand)));
}

QTEST_GUILESS_MAIN(TstHistorie)
#include "tst_historie.moc"
