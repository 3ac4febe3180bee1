// The splits read from the order book: the price a split keeps on its day,
// and the prices before it read in its ratio by the value history and the
// price chart.

#include "common/Clock.h"
#include "depot/Split.h"
#include "DepotVorlagen.h"
#include "historie/HistorieTabellen.h"
#include "historie/KursSplits.h"
#include "historie/Wertverlauf.h"
#include "rendite/DepotRendite.h"
#include "TestDb.h"
#include "undo/Rueckgaengig.h"

#include <QTest>

using namespace ww;
using namespace ww::test;

namespace {

const QString kBasf = QStringLiteral("DE000BASF111");

// A test book with the history tables on 2026-03-09.
struct Buch {
    TestDb t;
    Buch() {
        Clock::set(QDateTime(QDate(2026, 3, 9), QTime(18, 0)));
        historieAnlegen(*t.db);
        buchAnlegen(*t.db);
    }
    Database& db() { return *t.db; }
};

void buchung(Database& db, const QString& datum, const QString& art, const QString& konto, double betrag) {
    db.exec(
        QStringLiteral("INSERT INTO konto (datum, buchungsart, kontoname, betrag) VALUES (:D, :A, :K, :B);"),
        {{":D", datum}, {":A", art}, {":K", konto}, {":B", betrag}});
}

// An order of BASF SE at Comdirect, written as an older release wrote it.
void order(Database& db, const QString& datum, const QString& art, double stueck, double kurs, double preis) {
    db.exec(QStringLiteral("INSERT INTO orderbuch (datum, art, isin, wertpapier, typ, stueck, kurs, gebuehr, "
                           "preis, gv, broker) VALUES (:D, :A, :I, 'BASF SE', 'Aktie', :S, :K, 0, :P, 0, "
                           "'Comdirect');"),
            {{":D", datum}, {":A", art}, {":I", kBasf}, {":S", stueck}, {":K", kurs}, {":P", preis}});
}

// The rows of all brokers together as "datum marktwert cash einlage nachgerechnet" lines.
QString depotwert(Database& db) {
    return abfrageText(
        db, QStringLiteral("SELECT printf('%s %.2f %.2f %.2f %d', datum, marktwert, cash, einlage, "
                           "nachgerechnet) FROM depotwert WHERE broker = '' ORDER BY datum;"));
}

} // namespace

class TstKursSplits : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { Clock::set({}); }
    void splitMerktKurs_data();
    void splitMerktKurs();
    void splitOhneKursAmTag();
};

void TstKursSplits::splitMerktKurs_data() {
    QTest::addColumn<QStringList>("kurse"); // kept before: "isin|datum|kurs"
    QTest::addColumn<QString>("kurszeit");  // of the position's current price 90
    QTest::addColumn<bool>("neueIsin");     // the split moves it to DE000BASF222
    QTest::addColumn<bool>("frueherSplit"); // a 1:2 split on 03-03 booked by an older release
    QTest::addColumn<QString>("erwartet");  // the kept prices after the 1:5 split of 03-05
    const QString alt = QStringLiteral("DE000BASF111"), neu = QStringLiteral("DE000BASF222");
    QTest::newRow("Kurs davor") << QStringList{alt + "|2026-03-02|90"} << QString() << false << false
                                << alt + "|2026-03-02|90\n" + alt + "|2026-03-05|18";
    // A price of the split's day is one of the new pieces.
    QTest::newRow("Kurs am Tag") << QStringList{alt + "|2026-03-02|90", alt + "|2026-03-05|17.5"} << QString()
                                 << false << false << alt + "|2026-03-02|90\n" + alt + "|2026-03-05|17.5";
    QTest::newRow("Kurs nur danach") << QStringList{alt + "|2026-03-06|19"} << QString() << false << false
                                     << alt + "|2026-03-06|19";
    // A book from before the history: the current price of its time.
    QTest::newRow("aktueller Kurs davor")
        << QStringList{} << "2026-03-04 17:30:00.000" << false << false << alt + "|2026-03-05|18";
    QTest::newRow("aktueller Kurs vom Tag")
        << QStringList{} << "2026-03-05 09:00:00.000" << false << false << alt + "|2026-03-05|90";
    QTest::newRow("aktueller Kurs danach")
        << QStringList{} << "2026-03-06 09:00:00.000" << false << false << QString();
    QTest::newRow("aktueller Kurs ohne Zeit") << QStringList{} << QString() << false << false << QString();
    QTest::newRow("neue ISIN") << QStringList{alt + "|2026-03-02|90"} << QString() << true << false
                               << alt + "|2026-03-02|90\n" + neu + "|2026-03-05|18";
    QTest::newRow("neue ISIN mit Kurs am Tag")
        << QStringList{alt + "|2026-03-02|90", neu + "|2026-03-05|17"} << QString() << true << false
        << alt + "|2026-03-02|90\n" + neu + "|2026-03-05|17";
    // 180 from before both splits: 180 / 2 / 5.
    QTest::newRow("zwei Splits seit dem Kurs") << QStringList{alt + "|2026-03-01|180"} << QString() << false
                                               << true << alt + "|2026-03-01|180\n" + alt + "|2026-03-05|18";
}

// The split keeps the price of its day in the new ratio; undone, it is gone.
void TstKursSplits::splitMerktKurs() {
    QFETCH(QStringList, kurse);
    QFETCH(QString, kurszeit);
    QFETCH(bool, neueIsin);
    QFETCH(bool, frueherSplit);
    QFETCH(QString, erwartet);
    Buch b;
    Database& db = b.db();
    const qint64 id = positionAnlegen(
        db, {.isin = kBasf, .wertpapier = "BASF SE", .stueck = 100, .kaufpreis = 9000, .aktuellerkurs = 90});
    db.exec(QStringLiteral("UPDATE depot SET kurszeit = :Z;"), {{":Z", kurszeit}});
    for (const QString& k : kurse) {
        const QStringList f = k.split(QLatin1Char('|'));
        db.exec(QStringLiteral("INSERT INTO kurshistorie (isin, datum, kurs) VALUES (:I, :D, :K);"),
                {{":I", f[0]}, {":D", f[1]}, {":K", f[2].toDouble()}});
    }
    if (frueherSplit) {
        order(db, "2026-03-03 08:00:00.000", "Ausbuchung", 50, 180, 9000);
        order(db, "2026-03-03 08:00:00.000", "Einbuchung", 100, 90, 9000);
    }
    const QString kurseVorher = tabellenText(db, QStringLiteral("kurshistorie"));
    Split s = splitVorlage(db, id, QDateTime(QDate(2026, 3, 5), QTime(9, 30)), 500);
    s.neueIsin = neueIsin;
    s.isinNeu = QStringLiteral("DE000BASF222");
    QCOMPARE(positionSplitten(db, s).fehler, Eingabefehler::Keiner);
    QCOMPARE(
        abfrageText(db, QStringLiteral("SELECT isin, datum, kurs FROM kurshistorie ORDER BY isin, datum;")),
        erwartet);
    // The current price stays, as the split always left it.
    QCOMPARE(db.value(QStringLiteral("SELECT aktuellerkurs FROM depot;")).toDouble(), 90.0);
    QCOMPARE(rueckgaengigMachen(db).status, UndoStatus::Erledigt);
    QCOMPARE(tabellenText(db, QStringLiteral("kurshistorie")), kurseVorher);
}

// A book whose split of 03-03 (100 to 500 pieces) kept no price of its day,
// as an older release booked it, with 1000 paid in while no new price came:
// the days after it value each new piece at a fifth of the price before,
// and the time-weighted return is that of the same book with the day's
// price kept. The chart of the prices reads them the same way.
void TstKursSplits::splitOhneKursAmTag() {
    Buch b;
    Database& db = b.db();
    Clock::set(QDateTime(QDate(2026, 3, 8), QTime(12, 0)));
    buchung(db, "2026-03-01", "Einzahlung", "Comdirect", 7000);
    order(db, "2026-03-01 10:00", "Kauf", 100, 68, 6800);
    order(db, "2026-03-03 10:00:00.000", "Ausbuchung", 100, 68, 6800);
    order(db, "2026-03-03 10:00:00.000", "Einbuchung", 500, 13.6, 6800);
    buchung(db, "2026-03-04", "Einzahlung", "Comdirect", 1000);
    db.exec(
        QStringLiteral("INSERT INTO kurshistorie (isin, datum, kurs) VALUES ('DE000BASF111', '2026-03-01', "
                       "68), ('DE000BASF111', '2026-03-02', 66), ('DE000BASF111', '2026-03-06', 14);"));
    wertverlaufAufbauen(db, {});
    QCOMPARE(depotwert(db), QStringLiteral("2026-03-01 6800.00 200.00 7000.00 1\n"
                                           "2026-03-02 6600.00 200.00 7000.00 1\n"
                                           "2026-03-03 6600.00 200.00 7000.00 1\n"
                                           "2026-03-04 6600.00 1200.00 8000.00 1\n"
                                           "2026-03-05 6600.00 1200.00 8000.00 1\n"
                                           "2026-03-06 7000.00 1200.00 8000.00 1\n"
                                           "2026-03-07 7000.00 1200.00 8000.00 1"));
    // 7000 from 7000, 6800 from 7000, 7800 from 6800 + 1000, 8200 from 7800.
    const TtwrorErgebnis ohne = depotTtwror(db, QString());
    QVERIFY(ohne.gesamt.berechenbar);
    QVERIFY(qAbs(ohne.gesamt.wert - (6800.0 / 7000 * 8200 / 7800 - 1)) < 1e-12);

    db.exec(QStringLiteral(
        "INSERT INTO kurshistorie (isin, datum, kurs) VALUES ('DE000BASF111', '2026-03-03', 13.2);"));
    const QString zeilen = depotwert(db);
    wertverlaufAufbauen(db, {});
    QCOMPARE(depotwert(db), zeilen);
    QCOMPARE(depotTtwror(db, QString()).gesamt.wert, ohne.gesamt.wert);

    QStringList punkte;
    for (const KursPunkt& p : splitbereinigterKursVerlauf(db, kBasf))
        punkte << p.datum.toString(Qt::ISODate) + QLatin1Char('=') + QString::number(p.kurs);
    QCOMPARE(punkte.join(QLatin1Char(' ')),
             QStringLiteral("2026-03-01=13.6 2026-03-02=13.2 2026-03-03=13.2 2026-03-06=14"));
    QCOMPARE(kursVerlauf(db, kBasf).front().kurs, 68.0); // the kept prices themselves stay
}

QTEST_GUILESS_MAIN(TstKursSplits)
#include "tst_kurssplits.moc"
