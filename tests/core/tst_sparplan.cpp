/*
 * Checks savings plans from the date arithmetic up to their stored rows. Most tests write a plan
 * row straight into a fresh test database, call one of the plan functions and compare the rows as
 * joined text. An execution touches three tables: it moves the plan's dates and total, adds an
 * order row and extends or creates a depot position. Tests of refusals and failures therefore
 * compare all three tables before and after. The life of a plan runs from active to paused and
 * back, and ends for good in the ended state, after which it can only be deleted.
 */
#include "depot/DepotAnzeige.h"
#include "savings/NaechsteAusfuehrung.h"
#include "savings/Sparplan.h"
#include "savings/SparplanAusfuehrung.h"
#include "savings/SparplanBefehle.h"
#include "TestDb.h"

#include <QTest>
#include <sqlite3.h>

// The test tables hold these enums as columns, which QTest stores in QVariant. The declarations
// stand at global scope, before the using directive, so the names are qualified.
Q_DECLARE_METATYPE(ww::SparFehler)
Q_DECLARE_METATYPE(ww::SparStatus)
Q_DECLARE_METATYPE(ww::Eingabefehler)

using namespace ww;

namespace {

// A plan row written directly, so a test can hold any state and any stored text.
qint64 plan(Database& db, const QString& wp, int status, const QString& datumNeu,
            const QString& intervall = QStringLiteral("monatlich"),
            const QString& tag = QStringLiteral(" 01."), const QString& datumErste = QString(),
            double gesamt = 0) {
    // The ISIN comes from the name, "msci" giving IE00MSCI, so a test can create a depot position
    // that matches the plan. Amount 50, type ETF and broker Comdirect are the same for each plan,
    // and datum_alt starts as empty text, not NULL.
    db.exec(
        "INSERT INTO sparplan (wp, typ, isin, intervall, tag, betrag, datum_neu, datum_alt, betrag_gesamt, "
        "datum_erste, status, broker) VALUES (:WP, 'ETF', :ISIN, :Intervall, :Tag, 50, :Neu, '', :Gesamt, "
        ":Erste, :Status, 'Comdirect');",
        {{":WP", wp},
         {":ISIN", "IE00" + wp.toUpper()},
         {":Intervall", intervall},
         {":Tag", tag},
         {":Neu", datumNeu},
         {":Gesamt", gesamt},
         {":Erste", datumErste},
         {":Status", status}});
    // Must be read before any other insert on this connection, as it names the last inserted row.
    return db.lastInsertId();
}

// The price comes from sparPreis() for an ETF, as pieces times rate: 2 pieces at 25 make 50. The
// fee stays a field of its own and is not part of the price.
SparAusfuehrung ausfuehrung(qint64 id, const QDateTime& wann, double s, double k, double g = 0) {
    return {
        .planId = id, .datum = wann, .stueck = s, .kurs = k, .preis = sparPreis(s, k, "ETF"), .gebuehr = g};
}

// The plan columns an execution or a status change moves, joined by "|" in this order: total, next
// date, last date, first date, status. Empty text shows as nothing between the bars, so a freshly
// paused plan reads "0||||1".
QString planDaten(Database& db, qint64 id) {
    return test::rowText(db,
                         "SELECT betrag_gesamt, datum_neu, datum_alt, datum_erste, status FROM sparplan "
                         "WHERE id = :ID;",
                         {{":ID", id}});
}

// Everything an execution may write, to show that a refused one wrote nothing.
QString alles(Database& db) {
    QString s;
    for (const char* t : {"sparplan", "orderbuch", "depot"})
        s += test::tabellenText(db, QLatin1String(t)) + '\n';
    return s;
}

} // namespace

// Each test that needs a database builds its own TestDb, so no test depends on rows left by
// another. A slot with a _data partner runs once per row of that table.
class TestSparplan : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void naechstesDatum_data();
    void naechstesDatum();
    void tagUndIntervallLesen();
    void listeNachStatusDatumName();
    void zeileLesen_data();
    void zeileLesen();
    void ersteUndZweiteAusfuehrung();
    void ersteAusfuehrungNachKeinDatum();
    void gesamtWaechstNurUmPreis();
    void positionVerlaengernOderAnlegen();
    void ausfuehrungAbgelehnt_data();
    void ausfuehrungAbgelehnt();
    void kaufAbgelehntOhneSchreiben_data();
    void kaufAbgelehntOhneSchreiben();
    void fehlerMittenInDerAusfuehrung_data();
    void fehlerMittenInDerAusfuehrung();
    void lebenslauf();
    void aendernUndAnlegen();
};

// The expected date is the planned day in the month of execution plus the interval, moved from a
// weekend towards Monday but not past the 28th. An invalid QDate stands for input that gives no
// next date.
void TestSparplan::naechstesDatum_data() {
    QTest::addColumn<QString>("intervall");
    QTest::addColumn<int>("tag");
    QTest::addColumn<QDate>("ausgefuehrt");
    QTest::addColumn<QDate>("naechste");
    // 1 June 2024 is a Saturday.
    QTest::newRow("monatlich, Wochenende") << "monatlich" << 1 << QDate(2024, 5, 10) << QDate(2024, 6, 3);
    // 15 February 2025 is a Saturday; the year rolls over.
    QTest::newRow("zweimonatlich, Jahreswechsel")
        << "zweimonatlich" << 15 << QDate(2024, 12, 16) << QDate(2025, 2, 17);
    // 25 January 2025 is a Saturday: the shift goes past the last day of the list.
    QTest::newRow("monatlich, Tag 25") << "monatlich" << 25 << QDate(2024, 12, 27) << QDate(2025, 1, 27);
    // 1 March 2025 is a Saturday.
    QTest::newRow("jährlich") << "jährlich" << 1 << QDate(2024, 3, 4) << QDate(2025, 3, 3);
    // August plus six months falls in the next year; 10 February 2025 is a Monday, so nothing is
    // shifted.
    QTest::newRow("halbjährlich, August") << "halbjährlich" << 10 << QDate(2024, 8, 20) << QDate(2025, 2, 10);
    // Scheduled for March, executed in April: the month of execution counts.
    QTest::newRow("spät ausgeführt") << "monatlich" << 1 << QDate(2024, 4, 2) << QDate(2024, 5, 1);
    // 5 January 2025 is a Sunday.
    QTest::newRow("vierteljährlich, Oktober")
        << "vierteljährlich" << 5 << QDate(2024, 10, 31) << QDate(2025, 1, 6);
    // Executed on the 1st, before the planned 3rd: the next date is still six months on, in June,
    // and not the 3rd of the same December.
    QTest::newRow("halbjährlich, Dezember") << "halbjährlich" << 3 << QDate(2024, 12, 1) << QDate(2025, 6, 3);
    // The shift stops at the 28th, even on a Saturday (28 September 2024).
    QTest::newRow("Tag 28 bleibt") << "monatlich" << 28 << QDate(2024, 8, 5) << QDate(2024, 9, 28);
    // 27 July 2024 is a Saturday, the 28th a Sunday: the shift ends there all the same.
    QTest::newRow("Tag 27 bis Sonntag 28") << "monatlich" << 27 << QDate(2024, 6, 30) << QDate(2024, 7, 28);
    // The 28th is the last day each month has, so a higher day gives no date.
    QTest::newRow("Tag 29") << "monatlich" << 29 << QDate(2024, 8, 5) << QDate();
    // 0 is also what sparTagZahl() returns for text it can't read, so an unreadable day ends in no
    // date too.
    QTest::newRow("Tag 0") << "monatlich" << 0 << QDate(2024, 8, 5) << QDate();
    QTest::newRow("Intervall unbekannt") << "wöchentlich" << 1 << QDate(2024, 8, 5) << QDate();
}

void TestSparplan::naechstesDatum() {
    QFETCH(QString, intervall);
    QFETCH(int, tag);
    QFETCH(QDate, ausgefuehrt);
    QFETCH(QDate, naechste);
    // The interval goes in as its stored text, so intervallMonate() is tested along with the date
    // arithmetic.
    QCOMPARE(naechsteAusfuehrung(ausgefuehrt, tag, intervallMonate(intervall)), naechste);
}

void TestSparplan::tagUndIntervallLesen() {
    // The days on offer end at 25, fewer than the 28 the date arithmetic takes. Their text is the
    // stored form: a space, two digits and a dot.
    QCOMPARE(sparTage().size(), 25);
    QCOMPARE(sparTage().first(), QStringLiteral(" 01."));
    QCOMPARE(sparTage().last(), QStringLiteral(" 25."));
    QCOMPARE(sparTagZahl(" 05."), 5);
    // Reading doesn't check the range: 31 comes back as a number, and the functions that use it
    // must refuse it.
    QCOMPARE(sparTagZahl("31."), 31);
    // One digit without a dot is not the stored form, so it reads as 0, like empty text.
    QCOMPARE(sparTagZahl(" 5"), 0);
    QCOMPARE(sparTagZahl(""), 0);
    QCOMPARE(intervallMonate("jährlich"), 12);
    // The interval names are case-sensitive; 0 months means unknown.
    QCOMPARE(intervallMonate("Monatlich"), 0);
    // 1980-01-01 is the stored form of "no date" and must read as invalid, just like empty text.
    QVERIFY(!sparDatum("1980-01-01").isValid());
    QVERIFY(!sparDatum("").isValid());
    // The long form with a time of day is accepted too, and only its date counts.
    QCOMPARE(sparDatum("2024-03-01 00:00:00.000"), QDate(2024, 3, 1));
}

void TestSparplan::listeNachStatusDatumName() {
    test::TestDb t;
    Database& db = *t.db;
    // The rows go in out of order, so a list in order of insertion would fail.
    plan(db, "ende", 2, "");
    plan(db, "pause", 1, "");
    plan(db, "beta", 0, "2024-05-01");
    plan(db, "Alpha", 0, "2024-05-01");
    plan(db, "zeta", 0, "2024-04-01");
    plan(db, "aaa ende", 2, "");
    QStringList namen;
    for (const Sparplan& p : sparplanListe(db))
        namen << p.wp;
    // Active plans come first, by next date: zeta in April, then Alpha and beta, which share 1 May
    // and are ordered by name. The paused plan follows, then the ended ones by name.
    QCOMPARE(namen, QStringList({"zeta", "Alpha", "beta", "pause", "aaa ende", "ende"}));
}

// Each row pairs a stored status number and date text with what loading must make of them, and
// with the answer to an attempt to execute the plan.
void TestSparplan::zeileLesen_data() {
    QTest::addColumn<int>("gespeichert");
    QTest::addColumn<QString>("datum");
    QTest::addColumn<SparStatus>("status");
    QTest::addColumn<QDate>("gelesen");
    QTest::addColumn<SparFehler>("ausfuehren");
    QTest::newRow("aktiv") << 0 << "2024-03-01" << SparStatus::Aktiv << QDate(2024, 3, 1)
                           << SparFehler::Keiner;
    QTest::newRow("pausiert, langes Datum") << 1 << "2024-03-01 00:00:00.000" << SparStatus::Pausiert
                                            << QDate(2024, 3, 1) << SparFehler::PausiertAusfuehren;
    QTest::newRow("beendet, leer") << 2 << "" << SparStatus::Beendet << QDate()
                                   << SparFehler::BeendetAusfuehren;
    // A missing next date doesn't block an execution; only the status decides in this check.
    QTest::newRow("1980-01-01 ist kein Datum")
        << 0 << "1980-01-01" << SparStatus::Aktiv << QDate() << SparFehler::Keiner;
    // A number none of the three keeps its value and counts as ended.
    QTest::newRow("unbekannt") << 7 << "2024-03-01" << sparStatusAusZahl(7) << QDate(2024, 3, 1)
                               << SparFehler::BeendetAusfuehren;
}

void TestSparplan::zeileLesen() {
    QFETCH(int, gespeichert);
    QFETCH(QString, datum);
    QFETCH(SparStatus, status);
    QFETCH(QDate, gelesen);
    QFETCH(SparFehler, ausfuehren);
    test::TestDb t;
    Database& db = *t.db;
    // The same text goes into the next and the first date here, and the update below copies it to
    // datum_alt, which plan() leaves empty. All three columns are thus read from one input.
    const qint64 id = plan(db, "msci", gespeichert, datum, "monatlich", " 01.", datum);
    db.exec("UPDATE sparplan SET datum_alt = datum_neu;");
    const std::optional<Sparplan> p = sparplanLaden(db, id);
    QVERIFY(p);
    QCOMPARE(p->status, status);
    // The status must survive the way back to its number: an unknown 7 stays 7, so loading and
    // saving a plan doesn't rewrite it.
    QCOMPARE(sparStatusZahl(p->status), gespeichert);
    QCOMPARE(p->datumNeu, gelesen);
    QCOMPARE(p->datumAlt, gelesen);
    QCOMPARE(p->datumErste, gelesen);
    QCOMPARE(sparBefehlPruefen(SparBefehl::Ausfuehren, p->status), ausfuehren);
}

void TestSparplan::ersteUndZweiteAusfuehrung() {
    test::TestDb t;
    Database& db = *t.db;
    const qint64 id = plan(db, "msci", 0, "2024-03-01");
    // First execution, 2 × 25 = 50. It happens in March, so the next date is 1 April, a Monday.
    // Last and first date both become the day of execution.
    SparAusfuehrungErgebnis e =
        sparplanAusfuehren(db, ausfuehrung(id, QDateTime(QDate(2024, 3, 15), QTime(9, 30, 45)), 2, 25));
    QCOMPARE(e.fehler, SparFehler::Keiner);
    QCOMPARE(e.naechste, QDate(2024, 4, 1));
    QCOMPARE(planDaten(db, id), "50|2024-04-01|2024-03-15|2024-03-15|0");
    // The order row carries the long date-time form, seconds dropped.
    QCOMPARE(test::rowText(db, "SELECT datum, art FROM orderbuch;"), "2024-03-15 09:30:00.000|Kauf");

    // Adds 2 × 30 = 60 to the 50. The next date counts from the execution on 2 April, giving 1
    // May, and the first date keeps its value from March.
    e = sparplanAusfuehren(db, ausfuehrung(id, QDateTime(QDate(2024, 4, 2), QTime(10, 0)), 2, 30));
    QCOMPARE(e.fehler, SparFehler::Keiner);
    QCOMPARE(planDaten(db, id), "110|2024-05-01|2024-04-02|2024-03-15|0");
    QCOMPARE(db.value("SELECT count(*) FROM orderbuch;").toInt(), 2);
}

void TestSparplan::ersteAusfuehrungNachKeinDatum() {
    test::TestDb t;
    Database& db = *t.db;
    // Saved through the change dialog before the first execution: "no date".
    const qint64 id = plan(db, "msci", 0, "2024-03-01", "monatlich", " 01.", "1980-01-01");
    // The stored 1980-01-01 must count as empty here. Taken as a real date, it would stay as the
    // day of the first execution.
    sparplanAusfuehren(db, ausfuehrung(id, QDateTime(QDate(2024, 3, 4), QTime(8, 0)), 1, 10));
    QCOMPARE(planDaten(db, id), "10|2024-04-01|2024-03-04|2024-03-04|0");
}

void TestSparplan::gesamtWaechstNurUmPreis() {
    test::TestDb t;
    Database& db = *t.db;
    // Starts with a total of 1000 and a first date, as a plan that has already run.
    const qint64 id = plan(db, "msci", 0, "2024-03-01", "monatlich", " 01.", "2024-01-02", 1000);
    const SparAusfuehrungErgebnis e =
        sparplanAusfuehren(db, ausfuehrung(id, QDateTime(QDate(2024, 3, 15), QTime(9, 30)), 10, 20, 1.5));
    QCOMPARE(e.fehler, SparFehler::Keiner);
    // 1000 + 10 × 20 = 1200: the fee of 1.5 is left out of the plan's total, and the earlier first
    // date stays.
    QCOMPARE(planDaten(db, id), "1200|2024-04-01|2024-03-15|2024-01-02|0");
    // The order row takes name, ISIN, type and broker from the plan, and keeps fee and price in
    // separate columns.
    QCOMPARE(test::rowText(db, "SELECT art, isin, wertpapier, typ, stueck, kurs, gebuehr, preis, broker "
                               "FROM orderbuch;"),
             "Kauf|IE00MSCI|msci|ETF|10|20|1.5|200|Comdirect");
}

void TestSparplan::positionVerlaengernOderAnlegen() {
    test::TestDb t;
    Database& db = *t.db;
    // Same ISIN and broker as the plan, so the purchase must extend this position. The price query
    // is switched off to show that extending leaves that choice alone.
    const qint64 bestand = test::positionAnlegen(db, {.isin = "IE00MSCI",
                                                      .wertpapier = "msci",
                                                      .typ = "ETF",
                                                      .broker = "Comdirect",
                                                      .stueck = 10,
                                                      .kaufpreis = 150,
                                                      .gebuehren = 2,
                                                      .kursabfrage = false});
    const qint64 id = plan(db, "msci", 0, "2024-03-01");
    SparAusfuehrungErgebnis e =
        sparplanAusfuehren(db, ausfuehrung(id, QDateTime(QDate(2024, 3, 15), QTime(9, 30)), 10, 20, 1));
    QCOMPARE(e.positionId, bestand);
    QVERIFY(!e.neuePosition);
    // 10 + 10 pieces, and 150 + 200 = 350 paid, so the average rate is 350 / 20 = 17.5. Fees add
    // up to 3 and the tranches to 2, while the purchase date stays that of the existing position.
    QCOMPARE(test::rowText(db,
                           "SELECT stueck, kaufpreis, kaufkurs, gebuehren, tranchen, kursabfrage, datum "
                           "FROM depot WHERE id = :ID;",
                           {{":ID", bestand}}),
             "20|350|17.5|3|2|0|2023-01-10");

    // The same ISIN at another broker is another position.
    db.exec("UPDATE sparplan SET broker = 'Trade Republic' WHERE id = :ID;", {{":ID", id}});
    e = sparplanAusfuehren(db, ausfuehrung(id, QDateTime(QDate(2024, 4, 2), QTime(9, 30)), 4, 12.5, 0.5));
    QVERIFY(e.neuePosition);
    // A new position starts from this purchase alone: 4 × 12.5 = 50, one tranche, the day of
    // execution as its date, and the price query switched on.
    QCOMPARE(test::rowText(db,
                           "SELECT isin, wertpapier, typ, stueck, kaufkurs, kaufpreis, kursabfrage, broker, "
                           "datum, gebuehren, tranchen FROM depot WHERE id = :ID;",
                           {{":ID", e.positionId}}),
             "IE00MSCI|msci|ETF|4|12.5|50|1|Trade Republic|2024-04-02|0.5|1");
    QCOMPARE(db.value("SELECT count(*) FROM depot;").toInt(), 2);
}

// Each row spoils one thing about the plan or the input, except the first, which fixes the order
// of two checks.
void TestSparplan::ausfuehrungAbgelehnt_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("intervall");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<double>("stueck");
    QTest::addColumn<double>("kurs");
    QTest::addColumn<SparFehler>("fehler");
    // Rate and pieces are both 0 here, and the rate is the one reported.
    QTest::newRow("Kurs vor Stück") << 0 << "monatlich"
                                    << " 01." << 0.0 << 0.0 << SparFehler::KursNichtPositiv;
    QTest::newRow("Kurs negativ") << 0 << "monatlich"
                                  << " 01." << 1.0 << -2.0 << SparFehler::KursNichtPositiv;
    QTest::newRow("Stück 0") << 0 << "monatlich"
                             << " 01." << 0.0 << 2.0 << SparFehler::StueckNichtPositiv;
    QTest::newRow("pausiert") << 1 << "monatlich"
                              << " 01." << 1.0 << 2.0 << SparFehler::PausiertAusfuehren;
    QTest::newRow("beendet") << 2 << "monatlich"
                             << " 01." << 1.0 << 2.0 << SparFehler::BeendetAusfuehren;
    // Without a valid day there is no next date to store, so the execution is refused instead of
    // leaving the plan without one.
    QTest::newRow("Tag 29") << 0 << "monatlich"
                            << " 29." << 1.0 << 2.0 << SparFehler::TagUngueltig;
    QTest::newRow("Tag unlesbar") << 0 << "monatlich"
                                  << "erster" << 1.0 << 2.0 << SparFehler::TagUngueltig;
    QTest::newRow("Intervall") << 0 << "wöchentlich"
                               << " 01." << 1.0 << 2.0 << SparFehler::IntervallUnbekannt;
}

void TestSparplan::ausfuehrungAbgelehnt() {
    QFETCH(int, status);
    QFETCH(QString, intervall);
    QFETCH(QString, tag);
    QFETCH(double, stueck);
    QFETCH(double, kurs);
    QFETCH(SparFehler, fehler);
    test::TestDb t;
    Database& db = *t.db;
    const qint64 id = plan(db, "msci", status, "2024-03-01", intervall, tag);
    // Taken after the plan is inserted, so any later difference comes from the execution.
    const QString vorher = alles(db);
    const SparAusfuehrungErgebnis e =
        sparplanAusfuehren(db, ausfuehrung(id, QDateTime(QDate(2024, 3, 15), QTime(9, 30)), stueck, kurs));
    QCOMPARE(e.fehler, fehler);
    QCOMPARE(alles(db), vorher);
    // Each refusal needs a text to show to the user.
    QVERIFY(!sparFehlerText(fehler).isEmpty());
}

// Each row puts one value out of range and leaves the other two valid, so the error can be told
// apart.
void TestSparplan::kaufAbgelehntOhneSchreiben_data() {
    QTest::addColumn<double>("stueck");
    QTest::addColumn<double>("preis");
    QTest::addColumn<double>("gebuehr");
    QTest::addColumn<Eingabefehler>("fehler");
    QTest::newRow("Stück") << 2e12 << 10.0 << 0.0 << Eingabefehler::StueckAusserhalb;
    QTest::newRow("Preis") << 1.0 << 2e13 << 0.0 << Eingabefehler::PreisAusserhalb;
    QTest::newRow("Gebühr") << 1.0 << 10.0 << -2e13 << Eingabefehler::GebuehrAusserhalb;
}

void TestSparplan::kaufAbgelehntOhneSchreiben() {
    QFETCH(double, stueck);
    QFETCH(double, preis);
    QFETCH(double, gebuehr);
    QFETCH(Eingabefehler, fehler);
    test::TestDb t;
    Database& db = *t.db;
    const qint64 id = plan(db, "msci", 0, "2024-03-01");
    const QString vorher = alles(db);
    // Counts every row a statement wrote, also one rolled back afterwards.
    const int geschrieben = sqlite3_total_changes(db.handle());
    SparAusfuehrung a = ausfuehrung(id, QDateTime(QDate(2024, 3, 15), QTime(9, 30)), stueck, 10, gebuehr);
    // Replaces the computed price, so that only the intended value is out of range. In the first
    // row 2e12 pieces at 10 would give 2e13, which is too high as a price as well.
    a.preis = preis;
    const SparAusfuehrungErgebnis e = sparplanAusfuehren(db, a);
    // The refusal of the purchase comes in a field of its own while fehler stays Keiner, so a
    // caller has to look at both.
    QCOMPARE(e.fehler, SparFehler::Keiner);
    QCOMPARE(e.kaufFehler, fehler);
    // Equal counters mean that no row was written at all: the purchase is checked before the first
    // write, not undone after it.
    QCOMPARE(sqlite3_total_changes(db.handle()), geschrieben);
    QCOMPARE(alles(db), vorher);
}

// Each row names the statement that is made to fail, put into the trigger after BEFORE. The update
// of a depot row only happens if a position is already there to extend, hence mitPosition.
void TestSparplan::fehlerMittenInDerAusfuehrung_data() {
    QTest::addColumn<QString>("ausloeser");
    QTest::addColumn<bool>("mitPosition");
    QTest::newRow("Orderzeile") << "INSERT ON orderbuch" << false;
    QTest::newRow("neue Position") << "INSERT ON depot" << false;
    QTest::newRow("verlängerte Position") << "UPDATE ON depot" << true;
}

void TestSparplan::fehlerMittenInDerAusfuehrung() {
    QFETCH(QString, ausloeser);
    QFETCH(bool, mitPosition);
    test::TestDb t;
    Database& db = *t.db;
    if (mitPosition)
        test::positionAnlegen(db, {.isin = "IE00MSCI", .wertpapier = "msci", .stueck = 1, .kaufpreis = 10});
    const qint64 id = plan(db, "msci", 0, "2024-03-01");
    // ABORT undoes only the failing statement and leaves earlier ones of the transaction in place.
    // The plan update can therefore only vanish if sparplanAusfuehren() rolls back the whole
    // transaction.
    db.exec(QStringLiteral("CREATE TRIGGER boom BEFORE %1 BEGIN SELECT RAISE(ABORT, 'boom'); END;")
                .arg(ausloeser));
    const QString vorher = alles(db);
    QVERIFY_THROWS_EXCEPTION(
        DbError, sparplanAusfuehren(db, ausfuehrung(id, QDateTime(QDate(2024, 3, 15), QTime(9, 30)), 1, 10)));
    // The plan update ran before the failing statement; it is undone with it.
    QCOMPARE(alles(db), vorher);
    db.exec("DROP TRIGGER boom;");
    // The same execution succeeds once the trigger is gone, so the failure left nothing behind
    // that blocks a retry. The total is 10 and not 20, since the failed attempt doesn't count.
    QCOMPARE(
        sparplanAusfuehren(db, ausfuehrung(id, QDateTime(QDate(2024, 3, 15), QTime(9, 30)), 1, 10)).fehler,
        SparFehler::Keiner);
    QCOMPARE(planDaten(db, id), "10|2024-04-01|2024-03-15|2024-03-15|0");
}

void TestSparplan::lebenslauf() {
    test::TestDb t;
    Database& db = *t.db;
    // The day is passed in, so the result doesn't depend on the clock.
    const QDate heute(2024, 6, 10);
    const qint64 id = plan(db, "msci", 0, "2024-06-03");
    QVERIFY(faelligeSparplaene(db, heute));

    QCOMPARE(sparplanAktivieren(db, id, 50, "monatlich", " 01.", heute), SparFehler::BereitsAktiv);
    QCOMPARE(sparplanPausieren(db, id), SparFehler::Keiner);
    // Pausing clears the next date along with setting the status, so the plan can't be due until
    // it is resumed with a new one.
    QCOMPARE(planDaten(db, id), "0||||1");
    QVERIFY(!faelligeSparplaene(db, heute));
    QCOMPARE(sparplanPausieren(db, id), SparFehler::BereitsPausiert);

    // Resuming with a date in the past makes the plan due at once; 0 is refused first.
    QCOMPARE(sparplanAktivieren(db, id, 0, "jährlich", " 15.", QDate(2024, 6, 1)),
             SparFehler::BetragNichtPositiv);
    // The refused resumption left the status and the empty date as they were.
    QCOMPARE(planDaten(db, id), "0||||1");
    QCOMPARE(sparplanAktivieren(db, id, 75, "jährlich", " 15.", QDate(2024, 6, 1)), SparFehler::Keiner);
    // Resuming stores the amount, interval, day and next date it is given. The date is taken as
    // passed, not computed from the day: 1 June although the day is the 15th.
    QCOMPARE(test::rowText(db, "SELECT betrag, intervall, tag, datum_neu, status FROM sparplan;"),
             "75|jährlich| 15.|2024-06-01|0");
    QVERIFY(faelligeSparplaene(db, heute));

    QCOMPARE(sparplanPausieren(db, id), SparFehler::Keiner);
    QCOMPARE(sparplanBeenden(db, id), SparFehler::Keiner); // from paused
    QCOMPARE(planDaten(db, id), "0||||2");
    // Ended is final: ending again, pausing, resuming and changing are each refused with an error
    // of their own, and the row stays as it is.
    QCOMPARE(sparplanBeenden(db, id), SparFehler::BereitsBeendet);
    QCOMPARE(sparplanPausieren(db, id), SparFehler::BeendetPausieren);
    QCOMPARE(sparplanAktivieren(db, id, 5, "monatlich", " 01.", heute), SparFehler::BeendetAktivieren);
    QCOMPARE(sparplanAendern(db, id, {.wp = "x", .intervall = "monatlich", .tag = " 01."}),
             SparFehler::BeendetAendern);
    QCOMPARE(planDaten(db, id), "0||||2");

    const qint64 aktiv = plan(db, "aktiv", 0, "2024-06-03");
    QCOMPARE(sparplanBeenden(db, aktiv), SparFehler::Keiner); // from active
    QCOMPARE(planDaten(db, aktiv), "0||||2");

    // Deleting is still possible after the end. From then on the id is unknown, and each command
    // on it reports PlanFehlt.
    QCOMPARE(sparplanLoeschen(db, id), SparFehler::Keiner);
    QCOMPARE(sparplanLoeschen(db, id), SparFehler::PlanFehlt);
    QCOMPARE(sparplanPausieren(db, id), SparFehler::PlanFehlt);
    // Only the plan named "aktiv" is left, so the deletion took just its own row.
    QCOMPARE(db.value("SELECT count(*) FROM sparplan;").toInt(), 1);
}

void TestSparplan::aendernUndAnlegen() {
    test::TestDb t;
    Database& db = *t.db;
    // An amount of 0 is accepted when a plan is created, unlike on resuming, which asks for a
    // positive one.
    SparplanEingabe e{.wp = "msci",
                      .typ = "ETF",
                      .isin = "IE00MSCI",
                      .intervall = "monatlich",
                      .tag = " 01.",
                      .broker = "Comdirect",
                      .betrag = 0,
                      .datumNeu = QDate(2024, 6, 10)};
    SparplanAnlegenErgebnis neu = sparplanAnlegen(db, e);
    QCOMPARE(neu.fehler, SparFehler::Keiner);
    // A new plan is active with a total of 0. Its last and first date are NULL here, not the empty
    // text that plan() writes.
    QCOMPARE(test::rowText(db,
                           "SELECT wp, typ, isin, betrag, intervall, datum_neu, tag, broker, betrag_gesamt, "
                           "status, datum_alt, datum_erste FROM sparplan;"),
             "msci|ETF|IE00MSCI|0|monatlich|2024-06-10| 01.|Comdirect|0|0|NULL|NULL");

    // A paused plan stays paused; "kein Datum" is stored as 1980-01-01.
    db.exec("UPDATE sparplan SET status = 1, datum_neu = '';");
    e.betragGesamt = 321.5;
    e.tag = " 25.";
    e.datumNeu = QDate(1980, 1, 1);
    // The change writes all fields of the input, also the total. Last and first date were never
    // set in it, so they are stored as 1980-01-01 too.
    QCOMPARE(sparplanAendern(db, neu.id, e), SparFehler::Keiner);
    QCOMPARE(test::rowText(db, "SELECT betrag_gesamt, tag, datum_neu, datum_alt, datum_erste, status "
                               "FROM sparplan;"),
             "321.5| 25.|1980-01-01|1980-01-01|1980-01-01|1");

    const QString vorher = test::rowText(db, "SELECT * FROM sparplan;");
    // A missing name is refused on changing and on creating alike.
    e.wp.clear();
    QCOMPARE(sparplanAendern(db, neu.id, e), SparFehler::KeinWertpapier);
    QCOMPARE(sparplanAnlegen(db, e).fehler, SparFehler::KeinWertpapier);
    e.wp = "msci";
    // sparTagZahl() can read a 31, but saving such a day must fail, as no next date could be
    // computed from it.
    e.tag = " 31.";
    QCOMPARE(sparplanAendern(db, neu.id, e), SparFehler::TagUngueltig);
    e.tag = " 01.";
    e.intervall = "täglich";
    QCOMPARE(sparplanAnlegen(db, e).fehler, SparFehler::IntervallUnbekannt);
    // None of the refused calls changed the stored plan, and the count below shows that none added
    // a second one.
    QCOMPARE(test::rowText(db, "SELECT * FROM sparplan;"), vorher);
    QCOMPARE(db.value("SELECT count(*) FROM sparplan;").toInt(), 1);
}

QTEST_GUILESS_MAIN(TestSparplan)
#include "tst_sparplan.moc"
