#include "analyse/AnalyseDaten.h"
#include "buch/BuchOeffnen.h"
#include "common/Clock.h"
#include "db/Database.h"
#include "depot/Bewertungsregel.h"
#include "depot/Kauf.h"
#include "depot/Valuation.h"
#include "historie/HistorieTabellen.h"
#include "rendite/PositionsRendite.h"
#include "TestDb.h"
#include "undo/Rueckgaengig.h"

#include <QTest>
#include <sqlite3.h>

using namespace ww;

namespace {

// Every announcement a connection made, as its listener heard it.
struct Mitschrift {
    explicit Mitschrift(Database& db) {
        db.beobachten([this](Buchaenderung& a) { gehoert.append(a); });
    }
    QList<Buchaenderung> gehoert;
};

Kauf basfKauf() {
    Kauf k;
    k.datum = QDateTime(QDate(2024, 3, 1), QTime(10, 0));
    k.broker = QStringLiteral("Comdirect");
    k.wertpapier = QStringLiteral("BASF SE");
    k.isin = QStringLiteral("DE000BASF111");
    k.typ = QStringLiteral("Aktie");
    k.stueck = 10;
    k.kurs = 40;
    k.preis = 400;
    return k;
}

} // namespace

class TestBuchaenderung : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { Clock::set(QDateTime(QDate(2026, 12, 15), QTime(12, 0))); }
    void cleanup() { Clock::set({}); }
    void eineMeldungJeAenderung();
    void nichtsGeschriebenNichtsGemeldet();
    void bewertungFolgtJederAenderungEinmal();
    void aufruferSiehtSeineAnweisung();
    void gemerktesGiltBisZumNaechstenCommit();
    void ordersGelesenBisSieSichAendern();
};

// A committed change is announced once, after its commit, with the tables it
// wrote; a table emptied whole (which SQLite names no table for) says "alles".
void TestBuchaenderung::eineMeldungJeAenderung() {
    test::TestDb t;
    Database& db = *t.db;
    test::buchAnlegen(db);
    historieAnlegen(db);
    Mitschrift m(db);
    bool imCommit = true;
    db.beobachten([&](Buchaenderung&) { imCommit = !sqlite3_get_autocommit(db.handle()); });

    QCOMPARE(DepotKaufBuchen(db, basfKauf()).fehler, Eingabefehler::Keiner);
    QCOMPARE(m.gehoert.size(), 1);
    QVERIFY(!imCommit);
    const Buchaenderung& kauf = m.gehoert.first();
    for (const char* t : {"depot", "orderbuch", "aenderung"})
        QVERIFY2(kauf.betrifft(t), t);
    QVERIFY(!kauf.betrifft("konto"));
    QVERIFY(!kauf.alles);

    // One statement outside a transaction is a change of its own.
    db.exec(QStringLiteral("UPDATE broker SET standard = standard;"));
    QCOMPARE(m.gehoert.size(), 2);
    QCOMPARE(m.gehoert.last().tabellen, QList<QByteArray>{"broker"});

    db.exec(QStringLiteral("DELETE FROM kurshistorie;"));
    db.exec(QStringLiteral("INSERT INTO kurshistorie (isin, datum, kurs) VALUES ('DE000BASF111', "
                           "'2024-03-01', 40);"));
    db.exec(QStringLiteral("DELETE FROM kurshistorie;"));
    QVERIFY(m.gehoert.last().alles);
    QVERIFY(m.gehoert.last().betrifft("konto"));
}

// Rolled back, refused or only read: no one hears of it. Rows of a savepoint
// rolled back inside a committed change are not named by it.
void TestBuchaenderung::nichtsGeschriebenNichtsGemeldet() {
    test::TestDb t;
    Database& db = *t.db;
    test::buchAnlegen(db);
    historieAnlegen(db);
    Mitschrift m(db);

    {
        Transaction tx(db);
        db.exec(QStringLiteral("UPDATE broker SET standard = standard;"));
    } // rolled back
    Kauf leer = basfKauf();
    leer.stueck = 0;
    QVERIFY(DepotKaufBuchen(db, leer).fehler != Eingabefehler::Keiner);
    db.value(QStringLiteral("SELECT count(*) FROM depot;"));
    {
        const Ungemeldet fixture(db);
        db.exec(QStringLiteral("UPDATE broker SET standard = standard;"));
    }
    QCOMPARE(m.gehoert.size(), 0);

    {
        Transaction tx(db);
        db.exec(QStringLiteral("UPDATE broker SET standard = standard;"));
        {
            Transaction innen(db);
            db.exec(QStringLiteral("UPDATE depot SET sl = 1;"));
            db.exec(QStringLiteral("INSERT INTO kurshistorie (isin, datum, kurs) VALUES ('DE000BASF111', "
                                   "'2024-03-01', 40);"));
        } // the savepoint is rolled back, the outer work is kept
        tx.commit();
    }
    QCOMPARE(m.gehoert.size(), 1);
    QCOMPARE(m.gehoert.last().tabellen, QList<QByteArray>{"broker"});
}

// Every opening registers the valuation: an operation and its undo are each
// valued exactly once, before anyone else hears of them, and the valuation's
// own writes belong to the same change. Nothing the valuation reads, or a
// book that cannot be written: no valuation.
void TestBuchaenderung::bewertungFolgtJederAenderungEinmal() {
    QString path;
    QTemporaryDir dir;
    {
        test::TestDb t;
        test::buchAnlegen(*t.db);
        path = dir.filePath(QStringLiteral("buch.db"));
        QVERIFY(QFile::copy(t.path, path));
    }
    OeffnenOptionen o;
    o.sicherung = Sicherung::VorAnpassung;
    Oeffnung offen = buchOeffnen(path, o);
    QCOMPARE(offen.status, Oeffnung::Status::Offen);
    Database& db = *offen.db;
    Mitschrift m(db);
    int bewertungen = 0;
    db.beobachten([&](Buchaenderung& a) { bewertungen += a.bewertet; });
    const auto marktwert = [&] {
        return db.value(QStringLiteral("SELECT total(marktwert) FROM depot;")).toDouble();
    };

    Kauf k = basfKauf();
    DepotKaufBuchen(db, k);
    QCOMPARE(m.gehoert.size(), 1);
    QCOMPARE(bewertungen, 1);
    QVERIFY(m.gehoert.last().betrifft("depotwert"));
    QCOMPARE(marktwert(), 0.0); // no price yet

    QCOMPARE(rueckgaengigMachen(db).status, UndoStatus::Erledigt);
    QCOMPARE(m.gehoert.size(), 2);
    QCOMPARE(bewertungen, 2);
    QCOMPARE(db.value(QStringLiteral("SELECT count(*) FROM depot;")).toInt(), 0);
    QCOMPARE(wiederholen(db).status, UndoStatus::Erledigt);
    QCOMPARE(bewertungen, 3);

    db.exec(QStringLiteral("UPDATE depot SET aktuellerkurs = 45;"));
    QCOMPARE(m.gehoert.size(), 4);
    QCOMPARE(bewertungen, 4);
    QCOMPARE(marktwert(), 450.0);

    db.exec(QStringLiteral("UPDATE broker SET standard = standard;"));
    QCOMPARE(m.gehoert.size(), 5);
    QCOMPARE(bewertungen, 4);
    QVERIFY(!bewertungBetroffen(m.gehoert.last()));
}

// What the caller reads of its own statement is not changed by what the
// listeners wrote after it: the new row's id and the count of its rows.
void TestBuchaenderung::aufruferSiehtSeineAnweisung() {
    test::TestDb t;
    Database& db = *t.db;
    test::buchAnlegen(db);
    historieAnlegen(db);
    bewertungFolgen(db);
    db.beobachten([&](Buchaenderung&) {
        db.exec(QStringLiteral("INSERT INTO kurshistorie (isin, datum, kurs) VALUES ('DE000BASF111', "
                               "'2024-03-02', 41), ('DE000BASF111', '2024-03-03', 42);"));
    });
    db.exec(QStringLiteral("INSERT INTO konto (datum, buchungsart, kontoname, betrag) VALUES ('2024-03-01', "
                           "'Einzahlung', 'Comdirect', 100);"));
    const qint64 id = db.lastInsertId();
    QCOMPARE(id, db.value(QStringLiteral("SELECT max(id) FROM konto;")).toLongLong());
    QCOMPARE(db.value(QStringLiteral("SELECT count(*) FROM kurshistorie;")).toInt(), 2); // the listener ran
    db.exec(QStringLiteral("UPDATE konto SET notiz = 'n' WHERE id = :I;"), {{QStringLiteral(":I"), id}});
    QCOMPARE(db.changes(), 1);
    QCOMPARE(db.lastInsertId(), id);
    db.exec(QStringLiteral("UPDATE konto SET notiz = 'n' WHERE id = -1;"));
    QCOMPARE(db.changes(), 0);
}

// The valuation's figures and the page "Analyse" are read once per state of
// the file: any commit
// after them, one that nobody hears of or one of another connection, makes
// the next reader read again.
void TestBuchaenderung::gemerktesGiltBisZumNaechstenCommit() {
    test::TestDb t;
    Database& db = *t.db;
    test::buchAnlegen(db);
    historieAnlegen(db);
    const QDate heute(2026, 12, 15);
    const auto einlage = [&] { return depotUebersichtLesen(db, heute).kapitaleinlage; };
    QCOMPARE(depotBewerten(db, false, heute).kapitaleinlage, 0.0);
    QCOMPARE(einlage(), 0.0);
    for (int i = 0; i < 2; ++i) // read, then taken as read
        QVERIFY(!analyseLesen(db, heute).einzahlungen);
    {
        const Ungemeldet still(db);
        db.exec(
            QStringLiteral("INSERT INTO konto (datum, buchungsart, kontoname, betrag) VALUES ('2024-03-01', "
                           "'Einzahlung', 'Comdirect', 100);"));
    }
    QCOMPARE(einlage(), 100.0);
    QVERIFY(analyseLesen(db, heute).einzahlungen);
    depotBewerten(db, false, heute);
    Database(t.path).exec(QStringLiteral("INSERT INTO konto (datum, buchungsart, kontoname, betrag) VALUES "
                                         "('2024-03-02', 'Einzahlung', 'Comdirect', 50), "
                                         "('2024-02-30', 'Zinsen', 'Comdirect', 3);"));
    QCOMPARE(einlage(), 150.0);
    // Inside a transaction its own writes count.
    depotBewerten(db, false, heute);
    Transaction tx(db);
    db.exec(QStringLiteral("INSERT INTO konto (datum, buchungsart, kontoname, betrag) VALUES ('2024-03-03', "
                           "'Einzahlung', 'Comdirect', 25);"));
    QCOMPARE(einlage(), 175.0);
}

// The rates read the positions' lives from the orders again only when the
// orders changed: by this connection, heard or not, or by another one.
void TestBuchaenderung::ordersGelesenBisSieSichAendern() {
    test::TestDb t;
    Database& db = *t.db;
    test::buchAnlegen(db);
    historieAnlegen(db);
    QCOMPARE(DepotKaufBuchen(db, basfKauf()).fehler, Eingabefehler::Keiner);
    const auto start = [&] { return positionsRenditen(db, QDate(2026, 12, 15)).at(0).ersterKauf; };
    QCOMPARE(start(), QDate(2024, 3, 1));
    db.exec(QStringLiteral("UPDATE broker SET standard = standard;"));
    QCOMPARE(start(), QDate(2024, 3, 1));
    {
        const Ungemeldet still(db);
        db.exec(QStringLiteral("UPDATE orderbuch SET datum = '2024-02-01 10:00';"));
    }
    QCOMPARE(start(), QDate(2024, 2, 1));
    Database(t.path).exec(QStringLiteral("UPDATE orderbuch SET datum = '2024-01-15 10:00';"));
    QCOMPARE(start(), QDate(2024, 1, 15));
}

QTEST_GUILESS_MAIN(TestBuchaenderung)
#include "tst_buchaenderung.moc"
