// The value history's sweep against the same figures worked out the plain
// way: every day from scratch, and with the kept prices read in SQL's order.

#include "common/Clock.h"
#include "common/Formats.h"
#include "common/Money.h"
#include "db/Database.h"
#include "historie/HistorieTabellen.h"
#include "historie/KursFolge.h"
#include "historie/Wertverlauf.h"
#include "TestDb.h"

#include <map>
#include <QTest>

using namespace ww;
using namespace ww::test;

namespace {

// "datum|art|isin|broker|stueck|kurs|preis" orders and "isin|datum|kurs" prices.
void buchFuellen(Database& db, const QStringList& orders, const QStringList& kurse) {
    historieAnlegen(db);
    for (const QString& o : orders) {
        const QStringList f = o.split(QLatin1Char('|'));
        db.exec(
            QStringLiteral("INSERT INTO orderbuch (datum, art, isin, wertpapier, typ, broker, stueck, kurs, "
                           "preis) VALUES (:D, :A, :I, 'Test AG', 'Aktie', :B, :S, :K, :P);"),
            {{":D", f[0]},
             {":A", f[1]},
             {":I", f[2]},
             {":B", f[3]},
             {":S", f[4].toDouble()},
             {":K", f[5].toDouble()},
             {":P", f[6].toDouble()}});
    }
    for (const QString& k : kurse) {
        const QStringList f = k.split(QLatin1Char('|'));
        db.exec(QStringLiteral("INSERT INTO kurshistorie (isin, datum, kurs) VALUES (:I, :D, :K);"),
                {{":I", f[0]}, {":D", f[1]}, {":K", f[2].toDouble()}});
    }
}

// The factor of the splits of one ISIN (an "Ausbuchung" and an "Einbuchung"
// of that ISIN at one time and broker) after the day `von` up to the day
// `bis`: old pieces over new ones, each day's split once.
double splitFaktorAm(Database& db, const QString& isin, const QString& von, const QString& bis) {
    double faktor = 1;
    QString letzterTag;
    for (const Row& r :
         db.rows(QStringLiteral("SELECT substr(a.datum, 1, 10), a.stueck, e.stueck FROM orderbuch a "
                                "JOIN orderbuch e ON e.art = 'Einbuchung' AND e.datum = a.datum "
                                "AND e.broker = a.broker AND e.isin = a.isin "
                                "WHERE a.art = 'Ausbuchung' AND a.isin = :I AND "
                                "substr(a.datum, 1, 10) > :V AND substr(a.datum, 1, 10) <= :B "
                                "ORDER BY a.datum, a.id;"),
                 {{":I", isin}, {":V", von}, {":B", bis}})) {
        if (r[0].toString() == letzterTag)
            continue;
        letzterTag = r[0].toString();
        faktor *= r[1].toDouble() / r[2].toDouble();
    }
    return faktor;
}

// The market value of each broker and of all together on one day, from
// scratch: the orders up to that day replayed, each position at its last
// kept price up to that day (in the ratio of the splits since), else at the
// price of its last buy or sale.
std::map<QString, double> marktwertAm(Database& db, const QString& tag) {
    struct Stand {
        double stueck = 0, orderkurs = 0;
        QString isin, broker;
    };
    std::map<QString, Stand> stand;
    for (const Row& r : db.rows(QStringLiteral("SELECT art, isin, broker, stueck, kurs FROM orderbuch "
                                               "WHERE substr(datum, 1, 10) <= :T ORDER BY datum, id;"),
                                {{":T", tag}})) {
        const QString art = r[0].toString();
        const QString schluessel = r[1].toString() + QLatin1Char('|') + r[2].toString();
        if (art == QLatin1String("Kauf") || art == QLatin1String("Einbuchung")) {
            Stand& s = stand[schluessel];
            s.isin = r[1].toString();
            s.broker = r[2].toString();
            s.stueck += r[3].toDouble();
            s.orderkurs = r[4].toDouble();
        } else if (const auto it = stand.find(schluessel); it != stand.end()) {
            it->second.stueck -= r[3].toDouble();
            if (it->second.stueck <= 1e-9)
                stand.erase(it);
            else if (art == QLatin1String("Verkauf"))
                it->second.orderkurs = r[4].toDouble();
        }
    }
    std::map<QString, double> wert;
    for (const auto& [schluessel, s] : stand) {
        const QVector<Row> kurs =
            db.rows(QStringLiteral("SELECT kurs, substr(datum, 1, 10) FROM kurshistorie WHERE isin = :I AND "
                                   "substr(datum, 1, 10) <= :T ORDER BY datum DESC LIMIT 1;"),
                    {{":I", s.isin}, {":T", tag}});
        double preis = s.orderkurs;
        if (!kurs.isEmpty()) {
            const double faktor = splitFaktorAm(db, s.isin, kurs[0][1].toString(), tag);
            preis = faktor == 1 ? kurs[0][0].toDouble() : money4(kurs[0][0].toDouble() * faktor);
        }
        const double mw = money4(preis * s.stueck);
        wert[s.broker] += mw;
        wert[QString()] += mw;
    }
    return wert;
}

// Every worked-out row without its id.
const QString kZeilen = QStringLiteral("SELECT datum, broker, marktwert, cash, einlage FROM depotwert "
                                       "ORDER BY datum, broker;");

} // namespace

class TstWertverlaufKurse : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { Clock::set(QDateTime(QDate(2026, 3, 9), QTime(12, 0))); }
    void cleanup() { Clock::set({}); }
    void wieTagFuerTag_data();
    void wieTagFuerTag();
    void kurseWieNachSqlSortiert_data();
    void kurseWieNachSqlSortiert();
};

void TstWertverlaufKurse::wieTagFuerTag_data() {
    QTest::addColumn<QStringList>("orders");
    QTest::addColumn<QStringList>("kurse");
    const QString a = QStringLiteral("DE000TEST001"), b = QStringLiteral("DE000TEST002");
    QTest::newRow("split") << QStringList{"2026-03-01 10:00|Kauf|" + a + "|Comdirect|10|50|500",
                                          "2026-03-03 10:00|Ausbuchung|" + a + "|Comdirect|10|50|500",
                                          "2026-03-03 10:00|Einbuchung|" + b + "|Comdirect|100|5|500"}
                           << QStringList{a + "|2026-03-02|52", a + "|2026-03-05|99", b + "|2026-03-05|6"};
    // The same ISIN after the split: its price before counts a fifth for each new piece.
    QTest::newRow("split 1:5, price before only")
        << QStringList{"2026-03-01 10:00|Kauf|" + a + "|Comdirect|100|90|9000",
                       "2026-03-03 10:00:00.000|Ausbuchung|" + a + "|Comdirect|100|90|9000",
                       "2026-03-03 10:00:00.000|Einbuchung|" + a + "|Comdirect|500|18|9000"}
        << QStringList{a + "|2026-03-02|91", a + "|2026-03-06|19"};
    QTest::newRow("two splits since the price")
        << QStringList{"2026-03-01 10:00|Kauf|" + a + "|Comdirect|10|100|1000",
                       "2026-03-03 10:00|Ausbuchung|" + a + "|Comdirect|10|100|1000",
                       "2026-03-03 10:00|Einbuchung|" + a + "|Comdirect|20|50|1000",
                       "2026-03-05 10:00|Ausbuchung|" + a + "|Comdirect|20|50|1000",
                       "2026-03-05 10:00|Einbuchung|" + a + "|Comdirect|100|10|1000"}
        << QStringList{a + "|2026-03-01|100.5"};
    QTest::newRow("one split booked at two brokers")
        << QStringList{"2026-03-01 10:00|Kauf|" + a + "|Comdirect|10|30|300",
                       "2026-03-01 11:00|Kauf|" + a + "|Trade Republic|4|30|120",
                       "2026-03-04 09:00|Ausbuchung|" + a + "|Comdirect|10|30|300",
                       "2026-03-04 09:00|Einbuchung|" + a + "|Comdirect|30|10|300",
                       "2026-03-04 09:30|Ausbuchung|" + a + "|Trade Republic|4|30|120",
                       "2026-03-04 09:30|Einbuchung|" + a + "|Trade Republic|12|10|120"}
        << QStringList{a + "|2026-03-02|31.5"};
    QTest::newRow("reverse split 10:1")
        << QStringList{"2026-03-01 10:00|Kauf|" + a + "|Comdirect|100|2|200",
                       "2026-03-03 10:00|Ausbuchung|" + a + "|Comdirect|100|2|200",
                       "2026-03-03 10:00|Einbuchung|" + a + "|Comdirect|10|20|200"}
        << QStringList{a + "|2026-03-02|2.1234", a + "|2026-03-07|22"};
    QTest::newRow("full sale, bought again")
        << QStringList{"2026-03-01 10:00|Kauf|" + a + "|Comdirect|10|50|500",
                       "2026-03-03 11:00|Verkauf|" + a + "|Comdirect|10|55|550",
                       "2026-03-06 09:00|Kauf|" + a + "|Comdirect|3|56|168"}
        << QStringList{a + "|2026-03-02|54", a + "|2026-03-07|57"};
    QTest::newRow("days without prices")
        << QStringList{"2026-03-01 10:00|Kauf|" + a + "|Comdirect|10|50|500",
                       "2026-03-04 10:00|Verkauf|" + a + "|Comdirect|4|48|192"}
        << QStringList{b + "|2026-03-02|7"};
    QTest::newRow("bought and sold the same day")
        << QStringList{"2026-03-01 10:00|Kauf|" + b + "|Trade Republic|2|30|60",
                       "2026-03-03 10:00|Kauf|" + a + "|Comdirect|10|50|500",
                       "2026-03-03 15:00|Verkauf|" + a + "|Comdirect|10|51|510"}
        << QStringList{a + "|2026-03-03|51", b + "|2026-03-02|31"};
    QTest::newRow("add-buy at the kept price")
        << QStringList{"2026-03-01 10:00|Kauf|" + a + "|Comdirect|10|50|500",
                       "2026-03-04 10:00|Kauf|" + a + "|Comdirect|5|50|250"}
        << QStringList{a + "|2026-03-01|50", a + "|2026-03-06|50"};
    QTest::newRow("two brokers, one security")
        << QStringList{"2026-03-01 10:00|Kauf|" + a + "|Comdirect|10|50|500",
                       "2026-03-02 10:00|Kauf|" + a + "|Trade Republic|0.33333|49|16.33",
                       "2026-03-05 10:00|Verkauf|" + a + "|Trade Republic|0.33333|53|17.67"}
        << QStringList{a + "|2026-03-02|49.1234", a + "|2026-03-04|53.3333"};
}

// Every worked-out day and broker holds the market value that a replay of
// that day from scratch gives; and the same rows come out when the kept
// prices must be read in SQL's order (a kept day written as date and time).
void TstWertverlaufKurse::wieTagFuerTag() {
    QFETCH(QStringList, orders);
    QFETCH(QStringList, kurse);
    TestDb t;
    Database& db = *t.db;
    buchFuellen(db, orders, kurse);
    QVERIFY(wertverlaufAufbauen(db, {}).tage > 0);
    const QVector<Row> zeilen =
        db.rows(QStringLiteral("SELECT datum, broker, marktwert FROM depotwert ORDER BY datum, broker;"));
    QCOMPARE(zeilen.size(), db.value(QStringLiteral("SELECT count(*) FROM depotwert;")).toInt());
    QStringList tage;
    for (const Row& r : zeilen) {
        const QString tag = r[0].toString();
        const std::map<QString, double> erwartet = marktwertAm(db, tag);
        const auto it = erwartet.find(r[1].toString());
        const double soll = it == erwartet.end() ? 0.0 : money4(it->second);
        QVERIFY2(
            qAbs(r[2].toDouble() - soll) < 1e-9,
            qPrintable(
                QStringLiteral("%1 %2: %3 / %4").arg(tag, r[1].toString()).arg(r[2].toDouble()).arg(soll)));
        if (!tage.contains(tag))
            tage << tag;
    }
    QCOMPARE(tage.first(), QStringLiteral("2026-03-01"));
    QCOMPARE(tage.last(), QStringLiteral("2026-03-08"));

    const QString zahlen = abfrageText(db, kZeilen);
    db.exec(QStringLiteral(
        "INSERT INTO kurshistorie (isin, datum, kurs) VALUES ('DE000TEST009', '2099-01-01 00:00', 1);"));
    QVERIFY(!KursFolge(db, QStringLiteral("2026-03-01")).alsZahlen());
    wertverlaufAufbauen(db, {});
    QCOMPARE(abfrageText(db, kZeilen), zahlen);
}

void TstWertverlaufKurse::kurseWieNachSqlSortiert_data() {
    QTest::addColumn<QString>("sonderzeile");
    QTest::addColumn<bool>("alsZahlen");
    QTest::addColumn<QString>("erwartet"); // a b c on each day from 1 to 8 March
    const QString ohne = QStringLiteral("10 - -,10 - -,11 19 -,11 19 -,11 20 -,12 20 -,12 20 30,12 20 30");
    QTest::newRow("days only") << QString() << true << ohne;
    QTest::newRow("a day with its time") << "'DE000TEST003', '2026-03-04 12:00', 8" << false
                                         << "10 - -,10 - -,11 19 -,11 19 8,11 20 8,12 20 8,12 20 30,12 20 30";
    // An unreadable date is left out by both readers; before, a number,
    // which sorts before every text, stopped the SQL sweep at its first day.
    QTest::newRow("a day with dots") << "'DE000TEST003', '2026.03.04', 8" << true << ohne;
    QTest::newRow("a day as a number") << "'DE000TEST003', 20260304, 8" << true << ohne;
    QTest::newRow("a day that does not exist") << "'DE000TEST003', '2026-02-30', 8" << true << ohne;
    QTest::newRow("a day outside the years") << "'DE000TEST003', '1979-12-31', 8" << true << ohne;
}

// The kept prices sorted in memory by day as numbers give, day by day, the
// prices that the SQL sort by day text gives; a day with its time takes the
// SQL sort, and an unreadable date is left out by both.
void TstWertverlaufKurse::kurseWieNachSqlSortiert() {
    QFETCH(QString, sonderzeile);
    QFETCH(bool, alsZahlen);
    QFETCH(QString, erwartet);
    TestDb t;
    Database& db = *t.db;
    const QString a = QStringLiteral("DE000TEST001"), b = QStringLiteral("DE000TEST002"),
                  c = QStringLiteral("DE000TEST003");
    // Written out of day order, a day before the first, two securities on one day.
    buchFuellen(db, {},
                {b + "|2026-03-05|20", a + "|2026-03-03|11", a + "|2026-02-27|10", b + "|2026-03-03|19",
                 a + "|2026-03-06|12", c + "|2026-03-07|30"});
    if (!sonderzeile.isEmpty())
        db.exec(QStringLiteral("INSERT INTO kurshistorie (isin, datum, kurs) VALUES (%1);").arg(sonderzeile));
    KursFolge schnell(db, QStringLiteral("2026-03-01"));
    KursFolge sql(db, QStringLiteral("ab 1. März")); // not a day text: the SQL sort
    QCOMPARE(schnell.alsZahlen(), alsZahlen);
    QVERIFY(!sql.alsZahlen());
    QStringList tage;
    for (QDate tag(2026, 3, 1); tag <= QDate(2026, 3, 8); tag = tag.addDays(1)) {
        schnell.bis(storedDate(tag));
        sql.bis(storedDate(tag));
        QStringList stand;
        for (const QString& isin : {a, b, c}) {
            const int p = schnell.platz(isin), q = sql.platz(isin);
            QCOMPARE(schnell.da(p), sql.da(q));
            QCOMPARE(schnell.kurs(p), sql.kurs(q));
            stand << (schnell.da(p) ? QString::number(schnell.kurs(p)) : QStringLiteral("-"));
        }
        tage << stand.join(QLatin1Char(' '));
    }
    QCOMPARE(tage.join(QLatin1Char(',')), erwartet);
}

QTEST_GUILESS_MAIN(TstWertverlaufKurse)
#include "tst_wertverlaufkurse.moc"
