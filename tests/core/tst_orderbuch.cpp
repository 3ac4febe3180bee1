/*
 * Exercises the order book's read, sort, edit, delete, recalculate and validate functions against
 * a small SQLite database. Most database tests build an OrderFixture with five known orders, call
 * one function and compare row ids or fields with values fixed in advance. Changes are judged by
 * reading the order back and, for a valid edit and a delete, by comparing a text snapshot of the
 * depot taken beforehand. orderNeuRechnen and orderPruefen are called with plain numbers and need
 * no database. The last test asks SQLite for its query plan, which holds only after ensureIndexes
 * has run.
 */
#include "db/Indexes.h"
#include "orders/Orderbuch.h"
#include "TestDb.h"

#include <cmath>
#include <limits>
#include <QTest>

using namespace ww;

namespace {

// Each instance owns its own database, so a test may edit or delete orders without affecting the
// next one. t must stay declared before db: members are initialised in declaration order, and db
// refers to the database that t holds.
struct OrderFixture {
    test::TestDb t;
    Database& db = *t.db;
    // Ids 1..5; dates in both stored forms, gains and per cents in mixed order.
    OrderFixture() {
        add("2024-03-15 09:05", "Kauf", 0, 0);
        // The one sale whose figures fit together: cost is 80 − 7.5 − 2.5 = 70, and 7.5 / 70 gives
        // 10.71 per cent. The other gains only serve sorting and reading and cannot be derived
        // from the price.
        add("2024-05-02 17:30", "Verkauf", 7.5, 10.71);
        add("2023-11-20 08:00:00.000", "Einbuchung", 0, 0);
        add("2024-05-02 17:31:00.000", "Verkauf", -12.0, -4.2);
        add("2024-01-08 12:00", "Verkauf", 150.0, 3.5);
    }
    void add(const QString& datum, const QString& art, double gv, double gvp) {
        // Quantity, rate, fee, taxes and price are the same for each order, so only date, kind and
        // gain tell the rows apart. Ids follow the order of the calls, and the expected id lists
        // depend on that.
        db.exec("INSERT INTO orderbuch (datum, art, isin, wertpapier, typ, stueck, kurs, gebuehr, steuern, "
                "preis, "
                "gv, gvp, broker) VALUES (:D, :A, 'DE0007164600', 'SAP SE', 'Aktie', 4, 20, 1, 2.5, 80, :GV, "
                ":GVP, "
                "'Comdirect');",
                {{":D", datum}, {":A", art}, {":GV", gv}, {":GVP", gvp}});
    }
    // A position the orders must leave alone; only the columns that tell it apart are set.
    void sapImDepot() {
        db.exec("INSERT INTO depot (isin, wertpapier, stueck, kaufpreis, broker) "
                "VALUES ('DE0007164600', 'SAP SE', 6, 105, 'Comdirect');");
    }
    // Joins every column of every position into one string, so a change to any column or a lost or
    // added row shows up when two snapshots are compared. Ordering by id keeps the text stable
    // between calls.
    QString depot() {
        QStringList out;
        for (const Row& r : db.rows("SELECT * FROM depot ORDER BY id;"))
            for (const QVariant& v : r)
                out << v.toString();
        return out.join(QLatin1Char('|'));
    }
};

// The orders as the page reads them in a sort the database performs: the ids
// in that order, then the rows.
QVector<Order> sortiert(Database& db, OrderSortierung spalte, Sortierrichtung folge) {
    // Two steps: the database sorts ids only, then the rows for those ids are loaded. The second
    // call has to keep the order of the ids it is given, otherwise the sort tests fail.
    return ordersMitIds(db, orderIdsSortiert(db, spalte, folge));
}

// The page's rows: by date, newest first.
QVector<Order> orderbuchZeilen(Database& db) {
    return sortiert(db, OrderSortierung::Datum, Sortierrichtung::Absteigend);
}

// Reduces a result to its ids, such as "4,2,1,5,3", so that one comparison checks both which
// orders came back and in which order.
QString ids(const QVector<Order>& orders) {
    QStringList out;
    for (const Order& o : orders)
        out << QString::number(o.id);
    return out.join(QLatin1Char(','));
}

} // namespace

// Qt Test runs a slot once for each row that its namesake ending in _data provides, and the others
// once. No test relies on an earlier one, because each one that needs a database creates it.
class TestOrderbuch : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void leeresOrderbuch();
    void standardReihenfolge();
    void sortierung_data();
    void sortierung();
    void zeileMitAllenSpalten();
    void bearbeiten();
    void loeschen();
    void neuRechnen_data();
    void neuRechnen();
    void pruefen_data();
    void pruefen();
    void unmoeglicheWerteNichtGespeichert_data();
    void unmoeglicheWerteNichtGespeichert();
    void seitenSortierenUeberIndex_data();
    void seitenSortierenUeberIndex();
};

void TestOrderbuch::leeresOrderbuch() {
    test::TestDb t;
    QCOMPARE(orderAnzahl(*t.db), 0);
    QVERIFY(orderbuchZeilen(*t.db).isEmpty());
    // An unknown id gives an empty optional, not an order with default values.
    QVERIFY(!orderLesen(*t.db, 1).has_value());
}

void TestOrderbuch::standardReihenfolge() {
    OrderFixture f;
    QCOMPARE(orderAnzahl(f.db), 5);
    // Newest first; the long form of 17:31 sorts after the short form of 17:30.
    QCOMPARE(ids(orderbuchZeilen(f.db)), QStringLiteral("4,2,1,5,3"));
}

void TestOrderbuch::sortierung_data() {
    QTest::addColumn<int>("spalte");
    QTest::addColumn<int>("folge");
    QTest::addColumn<QString>("expected");
    // The columns carry the enums as plain int; sortierung() casts them back.
    const int auf = int(Sortierrichtung::Aufsteigend), ab = int(Sortierrichtung::Absteigend);
    QTest::newRow("Datum ascending") << int(OrderSortierung::Datum) << auf << "3,5,1,2,4";
    QTest::newRow("Datum descending") << int(OrderSortierung::Datum) << ab << "4,2,1,5,3";
    // Equal values keep the order of their ids in the same direction.
    QTest::newRow("Gewinn ascending") << int(OrderSortierung::Gewinn) << auf << "4,1,3,2,5";
    // Orders 1 and 3 both have gain 0. Ascending they come as 1,3 and descending as 3,1, so the
    // descending list is the exact reverse of the ascending one.
    QTest::newRow("Gewinn descending") << int(OrderSortierung::Gewinn) << ab << "5,2,3,1,4";
    QTest::newRow("Prozent ascending") << int(OrderSortierung::Prozent) << auf << "4,1,3,5,2";
    QTest::newRow("Prozent descending") << int(OrderSortierung::Prozent) << ab << "2,5,3,1,4";
}

void TestOrderbuch::sortierung() {
    QFETCH(int, spalte);
    QFETCH(int, folge);
    QFETCH(QString, expected);
    OrderFixture f;
    QCOMPARE(ids(sortiert(f.db, OrderSortierung(spalte), Sortierrichtung(folge))), expected);
}

void TestOrderbuch::zeileMitAllenSpalten() {
    OrderFixture f;
    // Order 4 has the long date form and a negative gain and per cent, so reading it covers the
    // less usual values.
    const std::optional<Order> o = orderLesen(f.db, 4);
    QVERIFY(o.has_value());
    QCOMPARE(o->id, 4);
    QCOMPARE(o->datum, QStringLiteral("2024-05-02 17:31:00.000"));
    // The stored text keeps its seconds and milliseconds, while datumZeit() parses it to the same
    // moment that a short form without seconds would mean.
    QCOMPARE(o->datumZeit(), QDateTime(QDate(2024, 5, 2), QTime(17, 31)));
    QCOMPARE(o->art, QStringLiteral("Verkauf"));
    QCOMPARE(o->isin, QStringLiteral("DE0007164600"));
    QCOMPARE(o->wertpapier, QStringLiteral("SAP SE"));
    QCOMPARE(o->typ, QStringLiteral("Aktie"));
    QCOMPARE(o->stueck, 4.0);
    QCOMPARE(o->kurs, 20.0);
    QCOMPARE(o->gebuehr, 1.0);
    QCOMPARE(o->steuern, 2.5);
    QCOMPARE(o->preis, 80.0);
    QCOMPARE(o->gv, -12.0);
    QCOMPARE(o->gvp, -4.2);
    QCOMPARE(o->broker, QStringLiteral("Comdirect"));
    // The kind alone decides whether a gain is shown: entries that bring stock in have none,
    // entries that take it out do.
    QVERIFY(!orderZeigtGewinn("Kauf"));
    QVERIFY(!orderZeigtGewinn("Einbuchung"));
    QVERIFY(orderZeigtGewinn("Verkauf"));
    QVERIFY(orderZeigtGewinn("Ausbuchung"));
}

void TestOrderbuch::bearbeiten() {
    OrderFixture f;
    f.sapImDepot();
    const QString depot = f.depot();
    const Order untouched = *orderLesen(f.db, 1);

    // Starts from the stored order and changes each field except the id, so a column left out of
    // the UPDATE would come back with its old value.
    Order o = *orderLesen(f.db, 2);
    o.datum = QStringLiteral("2024-05-03 10:15");
    o.art = QStringLiteral("Ausbuchung");
    o.wertpapier = QStringLiteral("SAP'); DROP TABLE depot; --"); // stored as text, nothing runs
    o.isin = QStringLiteral("");
    o.typ = QStringLiteral("Krypto");
    // The figures already have no more decimals than their fields hold, 8 for a Krypto quantity, 4
    // for the rate and 2 for amounts, so rounding would not alter them.
    o.stueck = 0.12345678;
    o.kurs = 21.1234;
    // A negative fee is accepted; only values outside the allowed range are refused.
    o.gebuehr = -0.5;
    o.steuern = 3.0;
    o.preis = 2.61;
    o.gv = -1.25;
    o.gvp = -2.5;
    o.broker = QStringLiteral("Consors");
    QCOMPARE(orderAendern(f.db, o), Eingabefehler::Keiner);

    const Order back = *orderLesen(f.db, 2);
    QCOMPARE(back.datum, o.datum);
    QCOMPARE(back.art, o.art);
    QCOMPARE(back.wertpapier, o.wertpapier);
    QCOMPARE(back.isin, QStringLiteral(""));
    QCOMPARE(back.typ, o.typ);
    QCOMPARE(back.stueck, o.stueck);
    QCOMPARE(back.kurs, o.kurs);
    QCOMPARE(back.gebuehr, o.gebuehr);
    QCOMPARE(back.steuern, o.steuern);
    QCOMPARE(back.preis, o.preis);
    QCOMPARE(back.gv, o.gv);
    QCOMPARE(back.gvp, o.gvp);
    QCOMPARE(back.broker, o.broker);
    // The neighbouring order and the depot must stay as they were: editing an order corrects the
    // record only and does not rebook the position.
    QCOMPARE(orderLesen(f.db, 1)->datum, untouched.datum);
    QCOMPARE(orderLesen(f.db, 1)->gv, untouched.gv);
    QCOMPARE(f.depot(), depot);
    QCOMPARE(orderAnzahl(f.db), 5);

    // An id without an order is reported as an error, and the unchanged count shows that no new
    // row is inserted in its place.
    o.id = 99;
    QCOMPARE(orderAendern(f.db, o), Eingabefehler::OrderFehlt);
    QCOMPARE(orderAnzahl(f.db), 5);
}

void TestOrderbuch::unmoeglicheWerteNichtGespeichert_data() {
    QTest::addColumn<QString>("feld");
    QTest::addColumn<double>("wert");
    QTest::addColumn<int>("fehler");
    const double inf = std::numeric_limits<double>::infinity();
    // Each row puts one bad value into an otherwise valid order and expects the error for that
    // very field. The rate limit of 10^12 is inclusive: 1e12 is stored, 1.000001e12 is refused.
    QTest::newRow("rate 1e200") << "kurs" << 1e200 << int(Eingabefehler::KursAusserhalb);
    QTest::newRow("rate above 10^12") << "kurs" << 1.000001e12 << int(Eingabefehler::KursAusserhalb);
    QTest::newRow("quantity NaN") << "stueck" << std::nan("") << int(Eingabefehler::StueckAusserhalb);
    QTest::newRow("fee -inf") << "gebuehr" << -inf << int(Eingabefehler::GebuehrAusserhalb);
    QTest::newRow("price above 10^13") << "preis" << 2e13 << int(Eingabefehler::PreisAusserhalb);
    QTest::newRow("gain infinite") << "gv" << inf << int(Eingabefehler::GewinnAusserhalb);
    QTest::newRow("rate at 10^12 is fine") << "kurs" << 1e12 << int(Eingabefehler::Keiner);
}

void TestOrderbuch::unmoeglicheWerteNichtGespeichert() {
    QFETCH(QString, feld);
    QFETCH(double, wert);
    QFETCH(int, fehler);
    OrderFixture f;
    Order o = *orderLesen(f.db, 2);
    const Order vorher = o;
    if (feld == "kurs")
        o.kurs = wert;
    else if (feld == "stueck")
        o.stueck = wert;
    else if (feld == "gebuehr")
        o.gebuehr = wert;
    else if (feld == "preis")
        o.preis = wert;
    else
        o.gv = wert;
    QCOMPARE(orderAendern(f.db, o), Eingabefehler(fehler));
    const Order danach = *orderLesen(f.db, 2);
    // After a refusal the stored order must equal the old one in these fields, after success the
    // edited one. Checking them all also catches an edit that writes some values before it finds
    // the bad one.
    const Order& erwartet = Eingabefehler(fehler) == Eingabefehler::Keiner ? o : vorher;
    QCOMPARE(danach.kurs, erwartet.kurs);
    QCOMPARE(danach.stueck, erwartet.stueck);
    QCOMPARE(danach.gebuehr, erwartet.gebuehr);
    QCOMPARE(danach.preis, erwartet.preis);
    QCOMPARE(danach.gv, erwartet.gv);
}

void TestOrderbuch::loeschen() {
    OrderFixture f;
    f.sapImDepot();
    const QString depot = f.depot();
    QVERIFY(orderLoeschen(f.db, 2));
    QCOMPARE(ids(orderbuchZeilen(f.db)), QStringLiteral("4,1,5,3"));
    QCOMPARE(orderAnzahl(f.db), 4);
    QCOMPARE(f.depot(), depot);
    // Deleting the same id again returns false and removes nothing else.
    QVERIFY(!orderLoeschen(f.db, 2));
    QCOMPARE(orderAnzahl(f.db), 4);
}

void TestOrderbuch::neuRechnen_data() {
    QTest::addColumn<QString>("art");
    QTest::addColumn<double>("stueck");
    QTest::addColumn<double>("kurs");
    QTest::addColumn<double>("steuern");
    QTest::addColumn<double>("p0");
    QTest::addColumn<double>("g0");
    QTest::addColumn<double>("t0");
    QTest::addColumn<double>("preis");
    QTest::addColumn<bool>("gewinnNeu");
    QTest::addColumn<double>("gv");
    QTest::addColumn<bool>("hasGvp");
    QTest::addColumn<double>("gvp");
    // Cost at opening: 80 − 7,5 − 2,5 = 70.
    QTest::newRow("sale left unchanged")
        << "Verkauf" << 4.0 << 20.0 << 2.5 << 80.0 << 7.5 << 2.5 << 80.0 << true << 7.5 << true << 10.71;
    // The cost of 70 stays fixed while the new price is 4 × 16 = 64. The gain is 64 − 2.5 − 70 =
    // −8.5, and −8.5 / 70 gives −12.14 per cent.
    QTest::newRow("sale at a new rate")
        << "Verkauf" << 4.0 << 16.0 << 2.5 << 80.0 << 7.5 << 2.5 << 64.0 << true << -8.5 << true << -12.14;
    // Taxes reduce the gain: without them it is 80 − 0 − 70 = 10, which is 14.29 per cent of 70.
    QTest::newRow("sale with changed taxes")
        << "Verkauf" << 4.0 << 20.0 << 0.0 << 80.0 << 7.5 << 2.5 << 80.0 << true << 10.0 << true << 14.29;
    // A buy turned into a sale: its stored gain 0 makes the whole price the cost.
    QTest::newRow("kind changed to sale")
        << "Verkauf" << 10.0 << 22.0 << 0.0 << 200.0 << 0.0 << 0.0 << 220.0 << true << 20.0 << true << 10.0;
    // The cost is 10 − 10 − 0 = 0. The gain is still the full 80, but a per cent of nothing would
    // divide by zero, so gvp stays empty.
    QTest::newRow("cost 0: no per cent")
        << "Verkauf" << 4.0 << 20.0 << 0.0 << 10.0 << 10.0 << 0.0 << 80.0 << true << 80.0 << false << 0.0;
    QTest::newRow("buy keeps its gain fields")
        << "Kauf" << 4.0 << 20.0 << 2.5 << 80.0 << 7.5 << 2.5 << 80.0 << false << 0.0 << false << 0.0;
    // The quantity is rounded to 0.12345679 before it is multiplied, giving 1234.57. With the 5
    // decimals of other types it would be 0.12346 and the price 1234.60.
    QTest::newRow("Krypto quantity 8 decimals") << "Einbuchung" << 0.123456789 << 10000.0 << 0.0 << 0.0 << 0.0
                                                << 0.0 << 1234.57 << false << 0.0 << false << 0.0;
}

void TestOrderbuch::neuRechnen() {
    QFETCH(QString, art);
    QFETCH(double, stueck);
    QFETCH(double, kurs);
    QFETCH(double, steuern);
    QFETCH(double, p0);
    QFETCH(double, g0);
    QFETCH(double, t0);
    QFETCH(double, preis);
    QFETCH(bool, gewinnNeu);
    QFETCH(double, gv);
    QFETCH(bool, hasGvp);
    QFETCH(double, gvp);
    const QString typ = art == "Einbuchung" ? QStringLiteral("Krypto") : QStringLiteral("Aktie");
    const OrderEditZahlen z = orderNeuRechnen(art, stueck, kurs, steuern, typ, OrderEditStart{p0, g0, t0});
    QCOMPARE(z.preis, preis);
    QCOMPARE(z.gewinnNeu, gewinnNeu);
    // For a kind without a recalculated gain, gv has no meaning, and the 0.0 in the data row is
    // only a filler that must not be compared.
    if (gewinnNeu)
        QCOMPARE(z.gv, gv);
    QCOMPARE(z.gvp.has_value(), hasGvp);
    if (hasGvp)
        QCOMPARE(*z.gvp, gvp);
}

void TestOrderbuch::pruefen_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("stueck");
    QTest::addColumn<QString>("message");
    QTest::newRow("ok") << "SAP SE" << 1.0 << "";
    // Both inputs are wrong here, and the missing security is the one reported.
    QTest::newRow("no security first") << "" << 0.0 << "Bitte wählen Sie ein Wertpapier aus!";
    QTest::newRow("quantity 0") << "SAP SE" << 0.0 << "Bitte geben Sie eine Stückzahl > 0 ein!";
    // An Aktie quantity is judged after rounding to 5 decimals, so 0.000001 counts as 0 although
    // it is positive.
    QTest::newRow("quantity below display")
        << "SAP SE" << 0.000001 << "Bitte geben Sie eine Stückzahl > 0 ein!";
    QTest::newRow("negative quantity") << "SAP SE" << -3.0 << "Bitte geben Sie eine Stückzahl > 0 ein!";
    QTest::newRow("infinite quantity")
        << "SAP SE" << std::numeric_limits<double>::infinity()
        << "Der Wert im Feld \"Stück\" liegt außerhalb des zulässigen Bereichs!";
}

void TestOrderbuch::pruefen() {
    QFETCH(QString, name);
    QFETCH(double, stueck);
    QFETCH(QString, message);
    QCOMPARE(eingabefehlerText(orderPruefen(name, stueck, "Aktie")), message);
}

void TestOrderbuch::seitenSortierenUeberIndex_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("index");
    // arg() replaces each %2, so the date and the id run in the same direction. That lets a single
    // index on (datum, id) serve both, forwards for ASC and backwards for DESC.
    const QString order =
        QStringLiteral("SELECT id, datum, art, isin, wertpapier, typ, stueck, kurs, gebuehr, "
                       "steuern, preis, gv, gvp, broker FROM orderbuch ORDER BY %1 %2, id %2 LIMIT 200;");
    for (const char* folge : {"DESC", "ASC"})
        QTest::addRow("orderbuch datum %s", folge)
            << order.arg(QStringLiteral("datum"), QString::fromLatin1(folge)) << "orderbuch_fenster";
    const QString konto =
        QStringLiteral("SELECT id, datum, buchungsart, kontoname, betrag, steuern, isin, "
                       "wertpapier, notiz FROM konto %1 ORDER BY datum %2, id %2 LIMIT 200;");
    // The account filter is not part of the index key, yet the plan must still walk by date and
    // test the account row by row instead of sorting.
    for (const char* filter :
         {"", "WHERE (datum BETWEEN '2024-01-01' AND '2024-12-31')", "WHERE (kontoname = 'A')",
          "WHERE (kontoname = 'A') AND (datum BETWEEN '2024-01-01' AND '2024-12-31')"})
        for (const char* folge : {"DESC", "ASC"})
            QTest::addRow("konto %s %s", filter, folge)
                << konto.arg(QString::fromLatin1(filter), QString::fromLatin1(folge)) << "konto_fenster";
}

// The pages read a window of a large book by date in a walk of the narrow
// (datum, id) index: no sorting of all rows, and no index that repeats whole
// rows.
void TestOrderbuch::seitenSortierenUeberIndex() {
    QFETCH(QString, sql);
    QFETCH(QString, index);
    OrderFixture f;
    ensureIndexes(f.db);
    QStringList plan;
    // The last column of EXPLAIN QUERY PLAN holds the readable step. The statement itself is not
    // run, so the number of stored rows does not matter here.
    for (const Row& r : f.db.rows(QStringLiteral("EXPLAIN QUERY PLAN ") + sql))
        plan << r.last().toString();
    // SQLite names a temporary B-tree in the plan when it has to sort rows itself, which would
    // mean reading all matches before the first 200 are known.
    QVERIFY2(!plan.join(' ').contains(QLatin1String("TEMP B-TREE")), qPrintable(plan.join(" / ")));
    // A covering index would appear as "USING COVERING INDEX" and not match this text.
    QVERIFY2(plan.join(' ').contains(QStringLiteral("USING INDEX ") + index), qPrintable(plan.join(" / ")));
    // Looks in the schema because a wide index that exists but was not chosen would not appear in
    // the plan.
    QCOMPARE(f.db.value("SELECT count(*) FROM sqlite_schema WHERE name IN ('konto_liste', "
                        "'orderbuch_liste');")
                 .toInt(),
             0);
}

// Runs without a GUI. The .moc include that follows is needed because the Q_OBJECT class is
// defined in this .cpp.
QTEST_GUILESS_MAIN(TestOrderbuch)
#include "tst_orderbuch.moc"
