/*
 * Books buys and sales against a test database and checks what they leave in the depot, orderbuch
 * and wertpapiere tables, along with the rounding and input rules those bookings rest on. A
 * database test opens its own TestDb, stores positions with position(), builds an order with
 * kauf() or verkauf(), hands it to DepotKaufBuchen or DepotVerkaufBuchen and compares rows as
 * text. The remaining tests call the calculation and checking functions directly. A refused
 * booking reports its reason in the result's fehler, while a database failure throws DbError;
 * after either one the tests demand unchanged tables. The tests share no data but the order time,
 * so they don't depend on their order.
 */
#include "depot/Kauf.h"
#include "depot/Verkauf.h"
#include "DepotVorlagen.h"
#include "TestDb.h"

#include <cmath>
#include <limits>
#include <QTest>

using namespace ww;

namespace {

// The 42 seconds are there to be dropped: orders are expected to store "2024-03-15 09:05", while a
// new position keeps the date alone.
const QDateTime kOrderZeit(QDate(2024, 3, 15), QTime(9, 5, 42));

// A position as the depot page would hold it: its price not queried, a
// stop-loss and a current rate set, which no booking may touch.
qint64 position(Database& db, const QString& isin, const QString& name, const QString& broker, double stueck,
                double kaufpreis, double gebuehren = 0, int tranchen = 1, const QString& typ = "Aktie") {
    // kaufpreis is the cost of the whole holding, not a rate: 10 units with 150.0 were bought at
    // 15 each. No purchase date is passed, so the 2023-01-10 in later expectations rests on
    // positionAnlegen. Designated initialisers must follow the declaration order of the struct, so
    // a new field has to go in at its proper place.
    return test::positionAnlegen(db, {.isin = isin,
                                      .wertpapier = name,
                                      .typ = typ,
                                      .broker = broker,
                                      .stueck = stueck,
                                      .kaufpreis = kaufpreis,
                                      .gebuehren = gebuehren,
                                      .aktuellerkurs = 19.0,
                                      .sl = 12.5,
                                      .tranchen = tranchen,
                                      .kursabfrage = false});
}

// Fills a buy the way a dialog would, with the price derived from quantity and rate. The position
// id and the securities list tick are not set here; a test that needs them sets them afterwards.
Kauf kauf(const QString& isin, const QString& name, const QString& broker, double s, double k, double g = 0,
          KaufDialog dialog = KaufDialog::Kauf) {
    Kauf b;
    b.datum = kOrderZeit;
    b.broker = broker;
    b.wertpapier = name;
    b.isin = isin;
    b.typ = QStringLiteral("Aktie");
    b.stueck = s;
    b.kurs = k;
    // typ has to be set before this call, because it decides to how many decimals the quantity is
    // rounded. A test that changes typ, stueck or kurs later keeps the price worked out here.
    b.preis = kaufPreis(s, k, b.typ);
    b.gebuehr = g;
    b.dialog = dialog;
    return b;
}

// The template is built from the database passed in, so the moment of this call decides which
// state of the position the sale knows. Mind the order of the last two arguments: taxes come
// before the fee, and both are plain doubles.
Verkauf verkauf(Database& db, qint64 id, double s, double k, double steuern = 0, double gebuehr = 0) {
    return test::verkaufVorlage(db, id, kOrderZeit, s, k, steuern, gebuehr);
}

} // namespace

// QTest runs the private slots and takes the rows for a test from the slot of the same name with
// _data added, so the two must be renamed together. The class has no data members, so nothing
// carries over from one test or row to the next.
class TestKaufVerkauf : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Buys: which position is extended or created, what is written beside it, and which input is
    // turned down.
    void zukaufErweitertPosition();
    void neuePosition_data();
    void neuePosition();
    void positionsZuordnung_data();
    void positionsZuordnung();
    void zweiPassendePositionen_data();
    void zweiPassendePositionen();
    void kaufOptWertpapierListe_data();
    void kaufOptWertpapierListe();
    void fehlerLaesstNichtsHalbes_data();
    void fehlerLaesstNichtsHalbes();
    void preisRegel_data();
    void preisRegel();
    void kaufPruefung_data();
    void kaufPruefung();

    // Sales: partial and full, their figures, refusals, and two connections working on the same
    // database.
    void teilverkauf();
    void vollverkauf_data();
    void vollverkauf();
    void verkaufZahlen_data();
    void verkaufZahlen();
    void verkaufStueckPruefung_data();
    void verkaufStueckPruefung();
    void unzulaessigerVerkaufSchreibtNichts_data();
    void unzulaessigerVerkaufSchreibtNichts();
    void zweiFensterVerkauf();
    void zweiFensterZukauf();
    void unmoeglicheWerte_data();
    void unmoeglicheWerte();
};

void TestKaufVerkauf::zukaufErweitertPosition() {
    test::TestDb t;
    Database& db = *t.db;
    // 10 units for 150.00 in all, with 2.00 in fees and one tranche; the sums below start from
    // these.
    const qint64 id = position(db, "DE0007164600", "SAP SE", "Comdirect", 10, 150.0, 2.0, 1);
    // From "Kauf (opt.)" on purpose: an extension keeps the position's own query flag.
    const KaufErgebnis r =
        DepotKaufBuchen(db, kauf("DE0007164600", "SAP SE", "Comdirect", 10, 20.0, 1.0, KaufDialog::KaufOpt));
    // kauf() names no position, so this one was found by ISIN and broker.
    QCOMPARE(r.positionId, id);
    QVERIFY(!r.neuePosition);

    // Quantities, costs and fees add up: 10 + 10 = 20 units, 150 + 200 = 350, 2 + 1 = 3. The
    // average rate is worked out anew as 350 / 20 = 17.5, and the tranche count goes from 1 to 2.
    // The first purchase date stays, as do query flag, stop-loss and current rate. The window
    // count at the end proves in the same query that no second row appeared.
    QCOMPARE(test::rowText(db,
                           "SELECT stueck, kaufpreis, kaufkurs, gebuehren, tranchen, datum, kursabfrage, sl, "
                           "aktuellerkurs, typ, count(*) OVER () FROM depot;"),
             QStringLiteral("20|350|17.5|3|2|2023-01-10|0|12.5|19|Aktie|1"));

    // The order carries this one purchase only.
    QCOMPARE(db.value("SELECT count(*) FROM orderbuch;").toInt(), 1);
    // The fee is kept beside the price and not added to it: 10 × 20 stays 200 with a fee of 1.
    // Taxes and both gain columns are 0 for a buy.
    QCOMPARE(test::rowText(db, "SELECT id, datum, art, isin, wertpapier, typ, stueck, kurs, preis, gebuehr, "
                               "steuern, gv, gvp, broker FROM orderbuch;"),
             QStringLiteral("%1|2024-03-15 09:05|Kauf|DE0007164600|SAP SE|Aktie|10|20|200|1|0|0|0|Comdirect")
                 .arg(r.orderId));
}

// The dialog decides only the query flag here: Kauf (opt.) stores 0, the other two store 1. The
// Zukauf row names no position, so it may open a new one.
void TestKaufVerkauf::neuePosition_data() {
    QTest::addColumn<int>("dialog");
    QTest::addColumn<QString>("broker");
    QTest::addColumn<int>("kursabfrage");
    QTest::newRow("Kauf") << int(KaufDialog::Kauf) << "Comdirect" << 1;
    QTest::newRow("Zukauf at a broker without the position") << int(KaufDialog::Zukauf) << "Comdirect" << 1;
    QTest::newRow("Kauf (opt.) starts unqueried") << int(KaufDialog::KaufOpt) << "Comdirect" << 0;
    QTest::newRow("no broker chosen") << int(KaufDialog::Kauf) << "" << 1;
}

void TestKaufVerkauf::neuePosition() {
    QFETCH(int, dialog);
    QFETCH(QString, broker);
    QFETCH(int, kursabfrage);
    test::TestDb t;
    Database& db = *t.db;
    // The same ISIN elsewhere must not be taken.
    const qint64 other = position(db, "IE00B4L5Y983", "iShares Core MSCI World", "Trade Republic", 5, 300.0);
    // The table holds just the other position at this point, so this text is that one row.
    const QString before = test::tabellenText(db, "depot");

    // The price is computed while typ is still the default "Aktie"; 3.5 units need no rounding, so
    // the switch to ETF below does not alter it.
    Kauf b = kauf("IE00B4L5Y983", "iShares Core MSCI World", broker, 3.5, 81.2345, 0.99, KaufDialog(dialog));
    b.typ = QStringLiteral("ETF");
    const KaufErgebnis r = DepotKaufBuchen(db, b);
    QVERIFY(r.neuePosition);
    QVERIFY(r.positionId != other);

    // kaufkurs is the rate itself, not P / S; kaufpreis 3,5 × 81,2345 = 284,32075 as the price field shows
    // it.
    QCOMPARE(test::rowText(
                 db,
                 "SELECT isin, wertpapier, typ, stueck, kaufkurs, kaufpreis, kursabfrage, broker, datum, "
                 "gebuehren, tranchen, sl, aktuellerkurs, dividenden FROM depot WHERE id = :ID;",
                 {{":ID", r.positionId}}),
             QStringLiteral(
                 "IE00B4L5Y983|iShares Core MSCI World|ETF|3.5|81.2345|284.32|%1|%2|2024-03-15|0.99|1|0|0|0")
                 .arg(kursabfrage)
                 .arg(broker));
    // The older position is the first line of the dump. Comparing that whole line shows that none
    // of its columns changed, not merely its quantity.
    QCOMPARE(test::tabellenText(db, "depot").section(QLatin1Char('\n'), 0, 0), before);
    // The order has to carry the same price rounded to the cent as the position, not the unrounded
    // 284.32075.
    QCOMPARE(
        db.value("SELECT count(*) FROM orderbuch WHERE broker = :B AND preis = 284.32;", {{":B", broker}})
            .toInt(),
        1);
}

// Each row gives a held position, then a buy, and says whether the buy joins it. ISIN and broker
// must match exactly, upper and lower case included. The name counts only when the buy has no
// ISIN, since otherwise all unlisted securities at one broker would fall into one position. The
// word NULL is a marker that the test turns into a real NULL.
void TestKaufVerkauf::positionsZuordnung_data() {
    QTest::addColumn<QString>("heldIsin");
    QTest::addColumn<QString>("heldName");
    QTest::addColumn<QString>("heldBroker");
    QTest::addColumn<QString>("isin");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("broker");
    QTest::addColumn<bool>("merged");
    QTest::newRow("same ISIN and broker, other name") << "DE0005140008"
                                                      << "Deutsche Bank"
                                                      << "Comdirect"
                                                      << "DE0005140008"
                                                      << "Deutsche Bank AG"
                                                      << "Comdirect" << true;
    QTest::newRow("same ISIN at another broker") << "DE0005140008"
                                                 << "Deutsche Bank"
                                                 << "Comdirect"
                                                 << "DE0005140008"
                                                 << "Deutsche Bank"
                                                 << "Consors" << false;
    QTest::newRow("broker differs in case") << "DE0005140008"
                                            << "Deutsche Bank"
                                            << "Comdirect"
                                            << "DE0005140008"
                                            << "Deutsche Bank"
                                            << "comdirect" << false;
    QTest::newRow("ISIN differs in case") << "DE0005140008"
                                          << "Deutsche Bank"
                                          << "Comdirect"
                                          << "de0005140008"
                                          << "Deutsche Bank"
                                          << "Comdirect" << false;
    QTest::newRow("two unlisted securities") << ""
                                             << "Privatdarlehen Müller"
                                             << "Comdirect"
                                             << ""
                                             << "Gold 100 g"
                                             << "Comdirect" << false;
    QTest::newRow("unlisted, same name") << ""
                                         << "Gold 100 g"
                                         << "Comdirect"
                                         << ""
                                         << "Gold 100 g"
                                         << "Comdirect" << true;
    // Written by other paths without an ISIN at all.
    QTest::newRow("unlisted stored as NULL, same name") << "NULL"
                                                        << "Gold 100 g"
                                                        << "Comdirect"
                                                        << ""
                                                        << "Gold 100 g"
                                                        << "Comdirect" << true;
    // An empty ISIN or broker finds a position stored with NULL as well as with '';
    // NULL never stands for a given ISIN or broker.
    QTest::newRow("broker stored as NULL, empty broker") << "DE0005140008"
                                                         << "Deutsche Bank"
                                                         << "NULL"
                                                         << "DE0005140008"
                                                         << "Deutsche Bank"
                                                         << "" << true;
    QTest::newRow("broker stored as '', empty broker") << "DE0005140008"
                                                       << "Deutsche Bank"
                                                       << ""
                                                       << "DE0005140008"
                                                       << "Deutsche Bank"
                                                       << "" << true;
    QTest::newRow("ISIN and broker NULL, both empty") << "NULL"
                                                      << "Gold 100 g"
                                                      << "NULL"
                                                      << ""
                                                      << "Gold 100 g"
                                                      << "" << true;
    QTest::newRow("ISIN stored as NULL, buy with an ISIN") << "NULL"
                                                           << "Gold 100 g"
                                                           << "Comdirect"
                                                           << "DE000A0S9GB0"
                                                           << "Gold 100 g"
                                                           << "Comdirect" << false;
    QTest::newRow("broker stored as NULL, buy at a broker") << "DE0005140008"
                                                            << "Deutsche Bank"
                                                            << "NULL"
                                                            << "DE0005140008"
                                                            << "Deutsche Bank"
                                                            << "Comdirect" << false;
    QTest::newRow("unlisted vs listed") << "DE000A0S9GB0"
                                        << "Gold 100 g"
                                        << "Comdirect"
                                        << ""
                                        << "Gold 100 g"
                                        << "Comdirect" << false;
}

void TestKaufVerkauf::positionsZuordnung() {
    QFETCH(QString, heldIsin);
    QFETCH(QString, heldName);
    QFETCH(QString, heldBroker);
    QFETCH(QString, isin);
    QFETCH(QString, name);
    QFETCH(QString, broker);
    QFETCH(bool, merged);
    test::TestDb t;
    Database& db = *t.db;
    // position() takes strings, so the marker is first stored as the text "NULL" and replaced by
    // the updates below. They need no WHERE because this is the only row so far.
    const qint64 held = position(db, heldIsin, heldName, heldBroker, 10, 150.0);
    if (heldIsin == "NULL")
        db.exec("UPDATE depot SET isin = NULL;");
    if (heldBroker == "NULL")
        db.exec("UPDATE depot SET broker = NULL;");
    const KaufErgebnis r = DepotKaufBuchen(db, kauf(isin, name, broker, 2, 20.0, 0, KaufDialog::KaufOpt));
    // The three checks belong together: the returned id, the flag and the row count must all tell
    // the same story, so a merge that is reported but not carried out is caught, and so is the
    // reverse.
    QCOMPARE(r.positionId == held, merged);
    QCOMPARE(r.neuePosition, !merged);
    QCOMPARE(db.value("SELECT count(*) FROM depot;").toInt(), merged ? 1 : 2);
    // The held position goes to 10 + 2 = 12 units when merged and must stay at 10 otherwise.
    QCOMPARE(db.value("SELECT stueck FROM depot WHERE id = :ID;", {{":ID", held}}).toDouble(),
             merged ? 12.0 : 10.0);
    // A second buy of the same goes to the same place again.
    const KaufErgebnis again = DepotKaufBuchen(db, kauf(isin, name, broker, 1, 20.0, 0, KaufDialog::KaufOpt));
    // Repeating the buy matters most for the rows that opened a position: the lookup must find
    // what the first buy has just stored, or every purchase would open another position.
    QCOMPARE(again.positionId, r.positionId);
    // A merged position started with one tranche and took two buys, which makes 3. A new one got
    // its first tranche when created and its second here, which makes 2.
    QCOMPARE(db.value("SELECT tranchen FROM depot WHERE id = :ID;", {{":ID", r.positionId}}).toInt(),
             merged ? 3 : 2);
}

void TestKaufVerkauf::zweiPassendePositionen_data() {
    QTest::addColumn<QString>("ersterName");
    QTest::addColumn<QString>("zweiterName");
    QTest::addColumn<int>("erweitert"); // 1 or 2: the position written first or second
    // Capitals sort before small letters in a plain byte comparison, so "Zeta Gold" would win
    // there. With case ignored, "alpha Gold" comes first although it was written second.
    QTest::newRow("first by name") << "Zeta Gold"
                                   << "alpha Gold" << 2;
    // A byte comparison would pick "GOLD". With case ignored the names tie, and the position
    // written first is taken.
    QTest::newRow("names equal but for case: the older") << "gold"
                                                         << "GOLD" << 1;
}

// Two positions of one ISIN at one broker (an import can leave them): a buy
// extends the first by name, case ignored, then by age, whichever the depot
// holds first.
void TestKaufVerkauf::zweiPassendePositionen() {
    QFETCH(QString, ersterName);
    QFETCH(QString, zweiterName);
    QFETCH(int, erweitert);
    test::TestDb t;
    Database& db = *t.db;
    // The elements of a braced list are evaluated from left to right, so ids[0] is certain to be
    // the older position.
    const qint64 ids[] = {position(db, "DE000A0S9GB0", ersterName, "Comdirect", 10, 150.0),
                          position(db, "DE000A0S9GB0", zweiterName, "Comdirect", 10, 150.0)};
    const KaufErgebnis r =
        DepotKaufBuchen(db, kauf("DE000A0S9GB0", "Gold", "Comdirect", 2, 20.0, 0, KaufDialog::Kauf));
    // erweitert counts from 1, so ids[erweitert - 1] is the position that should grow and ids[2 -
    // erweitert] is the other one: 2 gives indexes 1 and 0, 1 gives 0 and 1.
    QCOMPARE(r.positionId, ids[erweitert - 1]);
    QVERIFY(!r.neuePosition);
    QCOMPARE(db.value("SELECT stueck FROM depot WHERE id = :ID;", {{":ID", ids[erweitert - 1]}}).toDouble(),
             12.0);
    // The position not chosen must keep its 10 units; the buy is neither split nor booked twice.
    QCOMPARE(db.value("SELECT stueck FROM depot WHERE id = :ID;", {{":ID", ids[2 - erweitert]}}).toDouble(),
             10.0);
}

// added is the number of entries the buy puts into wertpapiere. A tick coming from a dialog other
// than Kauf (opt.) must be ignored, which the last row covers.
void TestKaufVerkauf::kaufOptWertpapierListe_data() {
    QTest::addColumn<int>("dialog");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<int>("added");
    QTest::newRow("Kauf (opt.) ticked") << int(KaufDialog::KaufOpt) << true << 1;
    QTest::newRow("Kauf (opt.) not ticked") << int(KaufDialog::KaufOpt) << false << 0;
    QTest::newRow("other dialogs have no box") << int(KaufDialog::Kauf) << true << 0;
}

void TestKaufVerkauf::kaufOptWertpapierListe() {
    QFETCH(int, dialog);
    QFETCH(bool, ticked);
    QFETCH(int, added);
    test::TestDb t;
    Database& db = *t.db;
    // Already listed: no duplicate test, a second entry is made.
    db.exec("INSERT INTO wertpapiere (name, isin, typ) VALUES ('Weinfonds', '', 'Fond');");
    // The buy repeats name, ISIN and type of the entry just inserted, so the count below matches
    // the old entry and a new one alike.
    Kauf b = kauf("", "Weinfonds", "Comdirect", 1, 1000.0, 0, KaufDialog(dialog));
    b.typ = QStringLiteral("Fond");
    b.inWertpapierListe = ticked;
    DepotKaufBuchen(db, b);
    // One entry was there before the buy, hence 1 + added: 2 with the tick in Kauf (opt.), 1 in
    // the other cases.
    QCOMPARE(
        db.value("SELECT count(*) FROM wertpapiere WHERE name = 'Weinfonds' AND isin = '' AND typ = 'Fond';")
            .toInt(),
        1 + added);
}

// Each row makes a different write of one booking fail. The position is written before the order
// and the securities list comes last, so the later the failure, the more has to be undone. The
// ISIN chooses between extending the held SAP position and creating a new one.
void TestKaufVerkauf::fehlerLaesstNichtsHalbes_data() {
    QTest::addColumn<QString>("broken");
    QTest::addColumn<QString>("isin");
    QTest::newRow("order insert fails after an extension") << "orderbuch"
                                                           << "DE0007164600";
    QTest::newRow("order insert fails after a new position") << "orderbuch"
                                                             << "US0378331005";
    QTest::newRow("master data insert fails last") << "wertpapiere"
                                                   << "DE0007164600";
}

void TestKaufVerkauf::fehlerLaesstNichtsHalbes() {
    QFETCH(QString, broken);
    QFETCH(QString, isin);
    test::TestDb t;
    Database& db = *t.db;
    position(db, "DE0007164600", "SAP SE", "Comdirect", 10, 150.0, 2.0);
    // Both tables get a row beforehand, so the comparison at the end would also notice existing
    // rows being lost, not just new ones left behind.
    db.exec("INSERT INTO orderbuch (datum, art) VALUES ('2023-01-10 10:00', 'Kauf');");
    db.exec("INSERT INTO wertpapiere (name) VALUES ('SAP SE');");
    const QString depot = test::tabellenText(db, "depot");
    const QString orders = test::tabellenText(db, "orderbuch");
    const QString papers = test::tabellenText(db, "wertpapiere");

    // Renaming the table makes the insert into it fail inside the booking, after the earlier
    // writes have already succeeded. That is the situation in which only a rollback keeps the
    // tables consistent.
    db.exec(QStringLiteral("ALTER TABLE %1 RENAME TO weg;").arg(broken));
    Kauf b = kauf(isin, "SAP SE", "Comdirect", 10, 20.0, 1.0, KaufDialog::KaufOpt);
    // With the tick set, the booking writes to all three tables, which the last row needs in order
    // to reach wertpapiere at all.
    b.inWertpapierListe = true;
    QVERIFY_THROWS_EXCEPTION(DbError, DepotKaufBuchen(db, b));
    // The name has to be restored before the comparisons, because they read the table under its
    // usual name, and before the second booking, which writes to it.
    db.exec(QStringLiteral("ALTER TABLE weg RENAME TO %1;").arg(broken));

    QCOMPARE(test::tabellenText(db, "depot"), depot);
    QCOMPARE(test::tabellenText(db, "orderbuch"), orders);
    QCOMPARE(test::tabellenText(db, "wertpapiere"), papers);
    // The connection is usable afterwards: no transaction left open.
    DepotKaufBuchen(db, b);
    // The same order now goes through once: 10 held + 10 bought = 20 for the held ISIN, or 10 in a
    // new position for the other. A larger figure would mean that part of the failed attempt had
    // survived.
    QCOMPARE(db.value("SELECT stueck FROM depot WHERE isin = :I;", {{":I", isin}}).toDouble(),
             isin == "DE0007164600" ? 20.0 : 10.0);
}

// kursShown is the rate after kursNachEingabe, and preis is what kaufPreis makes of the quantity
// and that rate.
void TestKaufVerkauf::preisRegel_data() {
    QTest::addColumn<double>("stueck");
    QTest::addColumn<double>("kurs");
    QTest::addColumn<QString>("typ");
    QTest::addColumn<double>("kursShown");
    QTest::addColumn<double>("preis");
    QTest::newRow("add-buy") << 10.0 << 20.0 << "Aktie" << 20.0 << 200.0;
    QTest::newRow("negative rate turned positive") << 4.0 << -12.5 << "Aktie" << 12.5 << 50.0;
    QTest::newRow("price rounded to the cent") << 3.0 << 3.3333 << "ETF" << 3.3333 << 10.0;
    // The price follows from the rounded rate: 2 × 1.2346 = 2.4692, which gives 2.47.
    QTest::newRow("rate to 4 decimals, halves up") << 2.0 << 1.23455 << "Aktie" << 1.2346 << 2.47;
    QTest::newRow("quantity to 5 decimals") << 1.234567 << 10.0 << "Aktie" << 10.0 << 12.35;
    // The eight decimals matter here: 0.12345679 × 50000 = 6172.8395 gives 6172.84, whereas five
    // decimals would give 0.12346 × 50000 = 6173.00.
    QTest::newRow("Krypto quantity to 8 decimals")
        << 0.123456789 << 50000.0 << "Krypto" << 50000.0 << 6172.84;
    // Only the rate loses its sign. A negative quantity passes through to the price; turning it
    // down is the task of kaufPruefen.
    QTest::newRow("negative quantity keeps its sign") << -2.0 << 10.0 << "Aktie" << 10.0 << -20.0;
}

void TestKaufVerkauf::preisRegel() {
    QFETCH(double, stueck);
    QFETCH(double, kurs);
    QFETCH(QString, typ);
    QFETCH(double, kursShown);
    QFETCH(double, preis);
    // The same two steps in the same order as for typed input: first the rate is normalised, then
    // the price is computed from the result. Passing the raw rate on would give -50 instead of 50
    // in the row with the negative rate.
    const double k = kursNachEingabe(kurs);
    QCOMPARE(k, kursShown);
    QCOMPARE(kaufPreis(stueck, k, typ), preis);
}

// Several rows break more than one rule at once to pin down which message comes first. Name comes
// before quantity in Kauf, and in Kauf (opt.) the order is name, type, quantity. Zukauf insists on
// a broker, while the other two dialogs accept a buy without one.
void TestKaufVerkauf::kaufPruefung_data() {
    QTest::addColumn<int>("dialog");
    QTest::addColumn<QString>("broker");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("typ");
    QTest::addColumn<double>("stueck");
    QTest::addColumn<QString>("message");
    const QString choose = QStringLiteral("Bitte wählen Sie ein Wertpapier aus!");
    const QString qty = QStringLiteral("Bitte geben Sie eine Stückzahl > 0 ein!");
    // These integers hide the helper function kauf() within this method, so it can't be called
    // here.
    const int kauf = int(KaufDialog::Kauf), zukauf = int(KaufDialog::Zukauf), opt = int(KaufDialog::KaufOpt);
    QTest::newRow("Kauf ok without broker") << kauf << ""
                                            << "SAP SE"
                                            << "Aktie" << 1.0 << "";
    QTest::newRow("Kauf no security first") << kauf << "X"
                                            << ""
                                            << "Aktie" << 0.0 << choose;
    QTest::newRow("Kauf quantity 0") << kauf << "X"
                                     << "SAP SE"
                                     << "Aktie" << 0.0 << qty;
    // Rounded to five decimals, 0.000004 becomes 0 and is refused. The Krypto row below passes
    // with the same number, because eight decimals keep it as 0.00000400.
    QTest::newRow("Kauf quantity below display") << kauf << "X"
                                                 << "SAP SE"
                                                 << "Aktie" << 0.000004 << qty;
    QTest::newRow("Kauf Krypto small quantity") << kauf << "X"
                                                << "Bitcoin"
                                                << "Krypto" << 0.000004 << "";
    QTest::newRow("Zukauf no broker") << zukauf << ""
                                      << "SAP SE"
                                      << "Aktie" << 1.0 << choose;
    QTest::newRow("Zukauf negative quantity") << zukauf << "X"
                                              << "SAP SE"
                                              << "Aktie" << -1.0 << qty;
    QTest::newRow("opt no name") << opt << "X"
                                 << ""
                                 << "" << 0.0 << "Bitte geben Sie eine Bezeichnung für das Wertpapier ein!";
    QTest::newRow("opt no type") << opt << "X"
                                 << "Gold"
                                 << "" << 0.0 << "Bitte wählen Sie einen Wertpapiertyp aus!";
    QTest::newRow("opt quantity 0") << opt << ""
                                    << "Gold"
                                    << "ETP" << 0.0 << qty;
    QTest::newRow("opt ok") << opt << ""
                            << "Gold"
                            << "ETP" << 1.0 << "";
}

void TestKaufVerkauf::kaufPruefung() {
    QFETCH(int, dialog);
    QFETCH(QString, broker);
    QFETCH(QString, name);
    QFETCH(QString, typ);
    QFETCH(double, stueck);
    QFETCH(QString, message);
    QCOMPARE(eingabefehlerText(kaufPruefen(KaufDialog(dialog), broker, name, typ, stueck)), message);
}

void TestKaufVerkauf::teilverkauf() {
    test::TestDb t;
    Database& db = *t.db;
    // 10 units at an average 17,50 €, from two tranches with 3,00 € fees.
    const qint64 id = position(db, "DE0007164600", "SAP SE", "Comdirect", 10, 175.0, 3.0, 2);

    // The price is 4 × 20 = 80. The gain is 4 × (20 - 17.5) - 2.5 taxes = 7.5, and as a share of
    // the cost of the units sold, 4 × 17.5 = 70, that is 10.71 per cent.
    const VerkaufZahlen z = verkaufRechnen(4, 20.0, 17.5, 2.5, "Aktie");
    QCOMPARE(z.preis, 80.0);
    QCOMPARE(z.gv, 7.5);
    QVERIFY(z.gvp.has_value());
    QCOMPARE(*z.gvp, 10.71);

    // This sale also has a fee of 1.0. It goes into the order's own column and leaves the gain at
    // 7.5.
    const VerkaufErgebnis r = DepotVerkaufBuchen(db, verkauf(db, id, 4, 20.0, 2.5, 1.0));
    QVERIFY(!r.vollverkauf);
    // The cost falls by the average cost of the units sold, 175 - 4 × 17.5 = 105, and not by the
    // proceeds of 80. The average rate therefore stays at 17.5. Fees, tranches and purchase date
    // are not reduced in proportion.
    QCOMPARE(test::rowText(
                 db,
                 "SELECT stueck, kaufpreis, kaufkurs, gebuehren, tranchen, datum FROM depot WHERE id = :ID;",
                 {{":ID", id}}),
             QStringLiteral("6|105|17.5|3|2|2023-01-10"));
    QCOMPARE(test::rowText(
                 db,
                 "SELECT datum, art, isin, wertpapier, typ, stueck, kurs, gebuehr, steuern, preis, gv, gvp, "
                 "broker FROM orderbuch WHERE id = :ID;",
                 {{":ID", r.orderId}}),
             QStringLiteral(
                 "2024-03-15 09:05|Verkauf|DE0007164600|SAP SE|Aktie|4|20|1|2.5|80|7.5|10.71|Comdirect"));
}

void TestKaufVerkauf::vollverkauf_data() {
    QTest::addColumn<double>("held"); // as stored, possibly with binary noise
    QTest::addColumn<double>("sold"); // as typed or set by "Alle"
    QTest::addColumn<QString>("typ");
    QTest::newRow("Alle") << 10.0 << 10.0 << "Aktie";
    // 0.1 + 0.2 is stored as slightly more than 0.3. Without rounding before the comparison,
    // selling 0.3 would leave a position with a tiny remainder instead of closing it.
    QTest::newRow("sum with binary noise, typed by hand") << 0.1 + 0.2 << 0.3 << "ETF";
    QTest::newRow("Krypto") << 0.12345678 << 0.12345678 << "Krypto";
}

void TestKaufVerkauf::vollverkauf() {
    QFETCH(double, held);
    QFETCH(double, sold);
    QFETCH(QString, typ);
    test::TestDb t;
    Database& db = *t.db;
    // Same ISIN at another broker, listed first by name: only the sold position goes.
    const qint64 other = position(db, "DE0007164600", "A SAP", "Consors", 5, 100.0, 0, 1, typ);
    const qint64 id = position(db, "DE0007164600", "SAP SE", "Comdirect", held, 150.0, 0, 1, typ);
    // The position at the other broker is the first line of the dump, taken before the sale.
    const QString otherBefore = test::tabellenText(db, "depot").section(QLatin1Char('\n'), 0, 0);

    const VerkaufErgebnis r = DepotVerkaufBuchen(db, verkauf(db, id, sold, 20.0));
    QVERIFY(r.vollverkauf);
    QCOMPARE(db.value("SELECT count(*) FROM depot WHERE id = :ID;", {{":ID", id}}).toInt(), 0);
    // After the sale the whole table must equal that one line, so the sold row is gone and the
    // other is unchanged in every column.
    QCOMPARE(test::tabellenText(db, "depot"), otherBefore);
    QCOMPARE(db.value("SELECT id FROM depot;").toLongLong(), other);
    // A full sale deletes the position, but its order has to stay in the book.
    QCOMPARE(
        db.value("SELECT count(*) FROM orderbuch WHERE art = 'Verkauf' AND id = :ID;", {{":ID", r.orderId}})
            .toInt(),
        1);
}

// gvp is the gain as a percentage of the purchase cost, and hasGvp says whether there is one at
// all. With a purchase rate or a quantity of 0 that cost is 0, so there is nothing to divide by
// and the value stays empty.
void TestKaufVerkauf::verkaufZahlen_data() {
    QTest::addColumn<double>("stueck");
    QTest::addColumn<double>("kurs");
    QTest::addColumn<double>("kaufkurs");
    QTest::addColumn<double>("steuern");
    QTest::addColumn<double>("preis");
    QTest::addColumn<double>("gv");
    QTest::addColumn<bool>("hasGvp");
    QTest::addColumn<double>("gvp");
    QTest::newRow("gain after taxes") << 4.0 << 20.0 << 17.5 << 2.5 << 80.0 << 7.5 << true << 10.71;
    // 4 × (15 - 17.5) = -10, and -10 / 70 gives -14.29 per cent.
    QTest::newRow("loss") << 4.0 << 15.0 << 17.5 << 0.0 << 60.0 << -10.0 << true << -14.29;
    // The rates are equal, so the whole gain is the refund: 0 - (-3) = 3, and 3 / 70 gives 4.29
    // per cent.
    QTest::newRow("tax refund raises the gain") << 4.0 << 17.5 << 17.5 << -3.0 << 70.0 << 3.0 << true << 4.29;
    QTest::newRow("purchase rate 0: no per cent")
        << 4.0 << 20.0 << 0.0 << 0.0 << 80.0 << 80.0 << false << 0.0;
    QTest::newRow("no quantity yet") << 0.0 << 20.0 << 17.5 << 0.0 << 0.0 << 0.0 << false << 0.0;
    // Each input is rounded first: 1000 units, both rates 10.0000, taxes 0.00, which gives a price
    // of 10000 and a gain of 0. Computing with the raw numbers would show a gain of about 0.09
    // that the displayed fields can't explain.
    QTest::newRow("fields read as displayed")
        << 1000.000004 << 10.00004 << 9.99995 << 0.004 << 10000.0 << 0.0 << true << 0.0;
}

void TestKaufVerkauf::verkaufZahlen() {
    QFETCH(double, stueck);
    QFETCH(double, kurs);
    QFETCH(double, kaufkurs);
    QFETCH(double, steuern);
    QFETCH(double, preis);
    QFETCH(double, gv);
    QFETCH(bool, hasGvp);
    QFETCH(double, gvp);
    const VerkaufZahlen z = verkaufRechnen(stueck, kurs, kaufkurs, steuern, "Aktie");
    QCOMPARE(z.preis, preis);
    QCOMPARE(z.gv, gv);
    QCOMPARE(z.gvp.has_value(), hasGvp);
    // An empty optional must not be dereferenced, so the percentage is compared only in rows that
    // expect one.
    if (hasGvp)
        QCOMPARE(*z.gvp, gvp);
}

// Quantity and stock are compared at the precision of the type. 10.000001 counts as 10.00000 and
// still fits into 10, but Krypto keeps 0.10000001 apart from 0.1 and refuses it.
void TestKaufVerkauf::verkaufStueckPruefung_data() {
    QTest::addColumn<double>("stueck");
    QTest::addColumn<double>("verfuegbar");
    QTest::addColumn<QString>("typ");
    QTest::addColumn<bool>("tooMany");
    QTest::newRow("all") << 10.0 << 10.0 << "Aktie" << false;
    QTest::newRow("one too many") << 11.0 << 10.0 << "Aktie" << true;
    QTest::newRow("beyond the shown decimals") << 10.000001 << 10.0 << "Aktie" << false;
    QTest::newRow("Krypto sees 8 decimals") << 0.10000001 << 0.1 << "Krypto" << true;
}

void TestKaufVerkauf::verkaufStueckPruefung() {
    QFETCH(double, stueck);
    QFETCH(double, verfuegbar);
    QFETCH(QString, typ);
    QFETCH(bool, tooMany);
    QCOMPARE(eingabefehlerText(verkaufStueckPruefen(stueck, verfuegbar, typ)),
             tooMany ? QStringLiteral("Eingegebene Stückzahl > als die verfügbare Stückzahl!") : QString());
    QCOMPARE(eingabefehlerText(verkaufPruefen(0.0, typ)),
             QStringLiteral("Bitte geben Sie eine Stückzahl > 0 ein!"));
    // verkaufPruefen looks at the quantity alone and knows nothing of the stock, so it accepts the
    // rows with too many units as well. A caller needs both checks.
    QCOMPARE(verkaufPruefen(stueck, typ), Eingabefehler::Keiner);
}

// The first four rows are refusals reported in fehler; the last two let the order insert fail.
// There the position has already been reduced or deleted, depending on the quantity, and that must
// be undone.
void TestKaufVerkauf::unzulaessigerVerkaufSchreibtNichts_data() {
    QTest::addColumn<double>("sold");
    QTest::addColumn<bool>("dropOrders");
    QTest::addColumn<bool>("positionGone");
    QTest::addColumn<int>("fehler"); // -1: a database failure (DbError)
    QTest::newRow("more than held") << 11.0 << false << false << int(Eingabefehler::StueckUeberBestand);
    QTest::newRow("nothing sold") << 0.0 << false << false << int(Eingabefehler::StueckNichtPositiv);
    QTest::newRow("position no longer there") << 4.0 << false << true << int(Eingabefehler::PositionFehlt);
    // Infinity is also more than the stock, so this row fixes that the range check comes before
    // the comparison with the holding.
    QTest::newRow("infinite quantity")
        << std::numeric_limits<double>::infinity() << false << false << int(Eingabefehler::StueckAusserhalb);
    QTest::newRow("order insert fails, partial") << 4.0 << true << false << -1;
    QTest::newRow("order insert fails, full") << 10.0 << true << false << -1;
}

void TestKaufVerkauf::unzulaessigerVerkaufSchreibtNichts() {
    QFETCH(double, sold);
    QFETCH(bool, dropOrders);
    QFETCH(bool, positionGone);
    QFETCH(int, fehler);
    test::TestDb t;
    Database& db = *t.db;
    const qint64 id = position(db, "DE0007164600", "SAP SE", "Comdirect", 10, 175.0);
    // The sale is built while the position still exists, as with a dialog that was opened before
    // the position disappeared.
    const Verkauf v = verkauf(db, id, sold, 20.0, 2.5);
    if (positionGone)
        db.exec("DELETE FROM depot WHERE id = :ID;", {{":ID", id}});
    // Taken after the possible deletion, so that the comparison below sees only what the booking
    // itself did.
    const QString depot = test::tabellenText(db, "depot");
    if (dropOrders)
        db.exec("ALTER TABLE orderbuch RENAME TO weg;");
    if (fehler < 0)
        QVERIFY_THROWS_EXCEPTION(DbError, DepotVerkaufBuchen(db, v));
    else
        QCOMPARE(DepotVerkaufBuchen(db, v).fehler, Eingabefehler(fehler));
    // orderbuch must have its name back before the count below can read it.
    if (dropOrders)
        db.exec("ALTER TABLE weg RENAME TO orderbuch;");
    QCOMPARE(test::tabellenText(db, "depot"), depot);
    QCOMPARE(db.value("SELECT count(*) FROM orderbuch;").toInt(), 0);
}

void TestKaufVerkauf::zweiFensterVerkauf() {
    test::TestDb t;
    const qint64 id = position(*t.db, "DE0007164600", "SAP SE", "Comdirect", 10, 175.0);
    // Two windows on one book: two connections, each dialog opened on 10 units.
    Database fensterA(t.path);
    Database fensterB(t.path);
    // Both sales are built before either is booked, so both start from 10 units. Building the
    // second one later would let it see the reduced stock and the conflict would not arise.
    const Verkauf dialogA = verkauf(fensterA, id, 3, 20.0);
    Verkauf dialogB = verkauf(fensterB, id, 4, 20.0);
    QCOMPARE(DepotVerkaufBuchen(fensterA, dialogA).fehler, Eingabefehler::Keiner);

    // The second dialog still shows 10: it must not write 10 − 4.
    VerkaufErgebnis r = DepotVerkaufBuchen(fensterB, dialogB);
    // 4 units would fit into the 7 that are left, yet the sale is refused because the stock
    // differs from what its dialog showed. The result carries the current stock, so the dialog can
    // update itself.
    QCOMPARE(r.fehler, Eingabefehler::BestandGeaendert);
    QCOMPARE(r.verfuegbar, 7.0);
    QCOMPARE(t.db->value("SELECT stueck FROM depot WHERE id = :ID;", {{":ID", id}}).toDouble(), 7.0);
    Verkauf alle = dialogB;
    alle.stueck = 10; // "Alle" as the stale dialog saw it
    // If the quantity exceeds the real stock, that error takes precedence over the changed stock:
    // 10 against 7.
    QCOMPARE(DepotVerkaufBuchen(fensterB, alle).fehler, Eingabefehler::StueckUeberBestand);
    QCOMPARE(t.db->value("SELECT count(*) FROM orderbuch;").toInt(), 1);

    // Once the dialog shows what the position holds now, the sale goes through.
    dialogB.verfuegbar = r.verfuegbar;
    // With 7 shown and 7 held the sale of 4 is booked, leaving 3. Together with the first sale, 7
    // units have been sold.
    QCOMPARE(DepotVerkaufBuchen(fensterB, dialogB).fehler, Eingabefehler::Keiner);
    QCOMPARE(t.db->value("SELECT stueck FROM depot WHERE id = :ID;", {{":ID", id}}).toDouble(), 3.0);
    QCOMPARE(t.db->value("SELECT total(stueck) FROM orderbuch WHERE art = 'Verkauf';").toDouble(), 7.0);

    // The other window sells the rest; a new position takes over the freed id.
    QCOMPARE(DepotVerkaufBuchen(fensterA, verkauf(fensterA, id, 3, 20.0)).fehler, Eingabefehler::Keiner);
    const Verkauf veraltet = verkauf(fensterB, id, 1, 20.0);
    QCOMPARE(DepotVerkaufBuchen(fensterB, dialogB).fehler, Eingabefehler::PositionFehlt);
    // The freed id really is given out again, and the next check depends on that.
    QCOMPARE(position(fensterA, "US0378331005", "Apple", "Comdirect", 10, 1500.0), id);
    // An id alone does not identify a position: this sale carries the id that now belongs to Apple
    // and must be refused, otherwise it would take units from the wrong security.
    QCOMPARE(DepotVerkaufBuchen(fensterB, veraltet).fehler, Eingabefehler::PositionFehlt);
    QCOMPARE(t.db->value("SELECT stueck FROM depot WHERE id = :ID;", {{":ID", id}}).toDouble(), 10.0);
    // Three sales were booked, 3 + 4 + 3 units; the four refused attempts left no order.
    QCOMPARE(t.db->value("SELECT count(*) FROM orderbuch;").toInt(), 3);
}

void TestKaufVerkauf::zweiFensterZukauf() {
    test::TestDb t;
    const qint64 id = position(*t.db, "DE0007164600", "SAP SE", "Comdirect", 10, 150.0, 2.0);
    Database fensterA(t.path);
    Database fensterB(t.path);
    Kauf zukauf = kauf("DE0007164600", "SAP SE", "Comdirect", 5, 20.0, 1.0, KaufDialog::Zukauf);
    // With an id set, the buy is tied to that position and fails if it is gone. With 0, the
    // position is looked up by ISIN and broker, and a new one is created if none is found.
    zukauf.positionId = id;
    // Both windows add to the position as it is when each booking runs.
    QCOMPARE(DepotKaufBuchen(fensterA, zukauf).fehler, Eingabefehler::Keiner);
    QCOMPARE(DepotKaufBuchen(fensterB, zukauf).fehler, Eingabefehler::Keiner);
    // Both buys of 5 for 100 count: 10 + 5 + 5 = 20 units, 150 + 100 + 100 = 350, fees 2 + 1 + 1 =
    // 4, tranches 3. Had the second window worked from the values it started with, the result
    // would be 15|250|3|2.
    QCOMPARE(test::rowText(*t.db, "SELECT stueck, kaufpreis, gebuehren, tranchen FROM depot;"),
             QStringLiteral("20|350|4|3"));

    // Sold meanwhile in the other window: the add-buy does not make a new position.
    QCOMPARE(DepotVerkaufBuchen(fensterA, verkauf(fensterA, id, 20, 20.0)).fehler, Eingabefehler::Keiner);
    const QString depot = test::tabellenText(*t.db, "depot");
    QCOMPARE(DepotKaufBuchen(fensterB, zukauf).fehler, Eingabefehler::PositionFehlt);
    QCOMPARE(test::tabellenText(*t.db, "depot"), depot);
    // The two earlier buys stay in the order book, and the refused third one adds nothing.
    QCOMPARE(t.db->value("SELECT count(*) FROM orderbuch WHERE art = 'Kauf';").toInt(), 2);
    // Bought at another broker, it is a buy of its own.
    zukauf.positionId = 0;
    zukauf.broker = QStringLiteral("Consors");
    QCOMPARE(DepotKaufBuchen(fensterB, zukauf).fehler, Eingabefehler::Keiner);
}

// Each row puts one impossible number into one field and names the error expected for exactly that
// field. NaN needs rows of its own, because every ordered comparison with it is false and a simple
// "greater than limit" test would let it through.
void TestKaufVerkauf::unmoeglicheWerte_data() {
    QTest::addColumn<QString>("feld");
    QTest::addColumn<double>("wert");
    QTest::addColumn<int>("fehler");
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("quantity 1e200") << "stueck" << 1e200 << int(Eingabefehler::StueckAusserhalb);
    QTest::newRow("quantity NaN") << "stueck" << std::nan("") << int(Eingabefehler::StueckAusserhalb);
    QTest::newRow("rate infinite") << "kurs" << inf << int(Eingabefehler::KursAusserhalb);
    // Only the rate is changed here; the buy's price was computed beforehand and stays at 40, so
    // the error must come from checking the rate itself.
    QTest::newRow("rate above 10^12") << "kurs" << 1.5e12 << int(Eingabefehler::KursAusserhalb);
    QTest::newRow("price above 10^13") << "preis" << 1.5e13 << int(Eingabefehler::PreisAusserhalb);
    QTest::newRow("fee -inf") << "gebuehr" << -inf << int(Eingabefehler::GebuehrAusserhalb);
    QTest::newRow("taxes NaN") << "steuern" << std::nan("") << int(Eingabefehler::SteuernAusserhalb);
    QTest::newRow("gain infinite") << "gv" << inf << int(Eingabefehler::GewinnAusserhalb);
}

void TestKaufVerkauf::unmoeglicheWerte() {
    QFETCH(QString, feld);
    QFETCH(double, wert);
    QFETCH(int, fehler);
    test::TestDb t;
    Database& db = *t.db;
    const qint64 id = position(db, "DE0007164600", "SAP SE", "Comdirect", 10, 175.0);
    const QString depot = test::tabellenText(db, "depot");
    // Both orders are valid as built, so the one field overwritten below is the sole reason for a
    // refusal.
    Kauf k = kauf("DE0007164600", "SAP SE", "Comdirect", 2, 20.0);
    Verkauf v = verkauf(db, id, 2, 20.0);
    // Points straight into the order, so a single assignment spoils the chosen field without the
    // price being recalculated.
    double* kaufFeld = feld == "stueck"    ? &k.stueck
                       : feld == "kurs"    ? &k.kurs
                       : feld == "preis"   ? &k.preis
                       : feld == "gebuehr" ? &k.gebuehr
                                           : nullptr; // a buy has no taxes and no gain
    // gv is the last case and catches every other name, so a misspelt feld in a data row would
    // silently change the gain.
    double* verkaufFeld = feld == "stueck"    ? &v.stueck
                          : feld == "kurs"    ? &v.kurs
                          : feld == "preis"   ? &v.preis
                          : feld == "gebuehr" ? &v.gebuehr
                          : feld == "steuern" ? &v.steuern
                                              : &v.gv;
    *verkaufFeld = wert;
    // Rows for taxes and gain have no counterpart in a buy and go straight to the sale.
    if (kaufFeld) {
        *kaufFeld = wert;
        QCOMPARE(DepotKaufBuchen(db, k).fehler, Eingabefehler(fehler));
    }
    // The sale has to report the same error as the buy. For 1e200 units this also shows that the
    // range check comes before the comparison with the 10 units held.
    QCOMPARE(DepotVerkaufBuchen(db, v).fehler, Eingabefehler(fehler));
    // Checked once after both attempts, so a booking that reported an error but still wrote
    // something would show up here.
    QCOMPARE(test::tabellenText(db, "depot"), depot);
    QCOMPARE(db.value("SELECT count(*) FROM orderbuch;").toInt(), 0);
}

// Starts the tests with a core application only, so no display is needed. The moc file is included
// below because the Q_OBJECT class is declared in a source file and its generated code must see
// that declaration.
QTEST_GUILESS_MAIN(TestKaufVerkauf)
#include "tst_kaufverkauf.moc"
