/*
 * Runs the value history job on a small book and looks at it from outside, through its signals and
 * the text of the depotwert table. One test lets the job finish and compares its rows with those
 * of wertverlaufAufbauen; the other stops it in four ways and expects the table untouched. The job
 * works from the event loop, so spies and handlers are connected before starten and the tests then
 * wait for fertig. The clock is global state: Buch fixes it, and cleanup hands it back after each
 * run.
 */
#include "common/Clock.h"
#include "db/Database.h"
#include "historie/HistorieTabellen.h"
#include "historie/Wertverlauf.h"
#include "historie/WertverlaufAuftrag.h"
#include "TestDb.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <sqlite3.h>

using namespace ww;
using namespace ww::test;

namespace {

// 39 days to work out: a deposit and a buy on the first, a kept price on
// the tenth, and a row of an earlier run that a finished run replaces.
struct Buch {
    TestDb t;
    Buch() {
        // The clock's day itself is not worked out: 31 January to 10 March is 1 + 28 + 10 = 39
        // days. Moving this date changes the step counts expected below.
        Clock::set(QDateTime(QDate(2026, 3, 11), QTime(12, 0)));
        Database& db = *t.db;
        historieAnlegen(db);
        db.exec("INSERT INTO konto (datum, buchungsart, kontoname, betrag) VALUES "
                "('2026-01-31', 'Einzahlung', 'Comdirect', 1000);");
        db.exec("INSERT INTO orderbuch (datum, art, isin, wertpapier, typ, stueck, kurs, gebuehr, preis, gv, "
                "broker) VALUES ('2026-01-31 10:00', 'Kauf', 'DE000TEST001', 'Test AG', 'Aktie', 10, 50, 5, "
                "500, 0, 'Comdirect');");
        db.exec("INSERT INTO kurshistorie (isin, datum, kurs) VALUES ('DE000TEST001', '2026-02-09', 60);");
        // Its date lies far before the first booking, so the row shows whether a run replaced the
        // table or left it alone.
        db.exec("INSERT INTO depotwert (datum, broker, marktwert, cash, einlage, nachgerechnet) VALUES "
                "('2020-01-01', '', 9, 9, 9, 1);");
    }
    Database& db() { return *t.db; }
    QString depotwert() { return tabellenText(db(), "depotwert"); }
};

// Call it only after fertig has arrived, since at(0) needs an entry in the list.
WertverlaufLauf lauf(const QSignalSpy& fertig) {
    return fertig.at(0).at(0).value<WertverlaufLauf>();
}

} // namespace

class TstWertverlaufAuftrag : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { Clock::set({}); }
    void inSchrittenOhneOffeneTransaktion();
    void endeOhneAenderung_data();
    void endeOhneAenderung();
};

// The job's shape: starten returns before anything is read, steps follow
// from the event loop, and a timer that fires at every turn never finds a
// transaction open. The rows are those of the run in one go.
void TstWertverlaufAuftrag::inSchrittenOhneOffeneTransaktion() {
    Buch b;
    Database& db = b.db();
    WertverlaufAuftrag auftrag;
    // 39 days divide evenly by 3, so the last step is a full one and 13 progress signals are due.
    auftrag.setTageJeSchritt(3);
    QSignalSpy fortschritt(&auftrag, &WertverlaufAuftrag::fortschritt);
    QSignalSpy fertig(&auftrag, &WertverlaufAuftrag::fertig);
    int runden = 0, inTransaktion = 0;
    QTimer wache;
    wache.setInterval(0);
    connect(&wache, &QTimer::timeout, [&] {
        ++runden;
        // SQLite returns 0 here while a transaction is open, so the counter goes up if a step
        // leaves one open when it returns to the event loop.
        if (!sqlite3_get_autocommit(db.handle()))
            ++inTransaktion;
    });
    wache.start();
    const QString vorher = b.depotwert();
    auftrag.starten(db);
    QVERIFY(auftrag.laeuft());
    QCOMPARE(fortschritt.size(), 0);
    auftrag.starten(db); // ignored while under way
    QVERIFY(fertig.wait(10000));
    // The second starten must not queue another run: the event loop goes on for 100 ms, and a
    // second fertig in that time fails the test.
    QVERIFY(!QTest::qWaitFor([&] { return fertig.size() > 1; }, 100));
    wache.stop();

    QCOMPARE(inTransaktion, 0);
    // The timer has to get at least as many turns as there were steps; a job that did all its
    // steps in one turn would starve it.
    QVERIFY2(runden >= fortschritt.size(), qPrintable(QString::number(runden)));
    QCOMPARE(fortschritt.size(), 13); // 39 days, 3 a step
    QCOMPARE(fortschritt.at(0), (QVariantList{3, 39}));
    QCOMPARE(fortschritt.last(), (QVariantList{39, 39}));
    const WertverlaufLauf l = lauf(fertig);
    QVERIFY(!l.fehler);
    QCOMPARE(l.ergebnis.tage, 39);
    QVERIFY(!auftrag.laeuft());
    const QString nachher = b.depotwert();
    QVERIFY(nachher != vorher);
    QVERIFY(!nachher.contains("2020-01-01"));

    // Emptied first, so that the rows compared next can only come from the run in one go.
    db.exec("DELETE FROM depotwert;");
    QCOMPARE(wertverlaufAufbauen(db, {}).tage, 39);
    QCOMPARE(b.depotwert(), nachher);
}

void TstWertverlaufAuftrag::endeOhneAenderung_data() {
    QTest::addColumn<QString>("fall");
    QTest::addColumn<QString>("erwartet");
    QTest::newRow("abgebrochen") << "abbrechen"
                                 << "abgebrochen";
    QTest::newRow("vor dem Lesen abgebrochen") << "sofort"
                                               << "abgebrochen";
    QTest::newRow("Buch geändert") << "aendern"
                                   << "Das Buch wurde während der Rechnung geändert";
    QTest::newRow("Datenbankfehler") << "sperren"
                                     << "gesperrt";
}

// A run cancelled, a book changed between the steps, a write the book
// refuses: one fertig says so, and the value history stays as it was.
void TstWertverlaufAuftrag::endeOhneAenderung() {
    QFETCH(QString, fall);
    QFETCH(QString, erwartet);
    Buch b;
    Database& db = b.db();
    // The trigger refuses inserts but not deletes. The unchanged table at the end therefore also
    // shows that old rows are not lost when writing the new ones fails.
    if (fall == "sperren")
        db.exec(
            "CREATE TRIGGER sperre BEFORE INSERT ON depotwert BEGIN SELECT RAISE(ABORT, 'gesperrt'); END;");
    WertverlaufAuftrag auftrag;
    auftrag.setTageJeSchritt(5);
    QSignalSpy fertig(&auftrag, &WertverlaufAuftrag::fertig);
    connect(&auftrag, &WertverlaufAuftrag::fortschritt, [&](int erledigt, int) {
        // With 5 days a step, 10 is reached once, after the second step, with 29 days still to do.
        // The step size must divide 10: with 3 the count goes from 9 to 12 and nothing would be
        // triggered.
        if (erledigt != 10)
            return;
        if (fall == "abbrechen")
            auftrag.abbrechen();
        else if (fall == "aendern")
            db.exec("INSERT INTO konto (datum, buchungsart, kontoname, betrag) VALUES "
                    "('2026-02-20', 'Einzahlung', 'Comdirect', 50);");
    });
    QString vorher = b.depotwert();
    auftrag.starten(db);
    // No event has been processed since starten, so the cancel comes before the first step. fertig
    // must still follow, and from the event loop, or the wait below fails.
    if (fall == "sofort")
        auftrag.abbrechen();
    QVERIFY(fertig.wait(10000));
    const WertverlaufLauf l = lauf(fertig);
    QCOMPARE(fertig.size(), 1);
    QCOMPARE(b.depotwert(), vorher);
    QCOMPARE(l.ergebnis.tage, 0);
    if (fall == "sperren") {
        QVERIFY(l.fehler);
        QVERIFY2(l.fehler->message().contains(erwartet), qPrintable(l.fehler->message()));
    } else if (fall == "aendern") {
        // A changed book is a result and not an error: fehler stays empty, and the reason comes
        // from the geaendert flag and its message.
        QVERIFY(!l.fehler);
        QVERIFY(l.ergebnis.geaendert);
        QVERIFY2(wertverlaufMeldung(l.ergebnis).contains(erwartet),
                 qPrintable(wertverlaufMeldung(l.ergebnis)));
    } else {
        QVERIFY(!l.fehler);
        QVERIFY(l.ergebnis.abgebrochen);
        // Whoever cancels needs no message, so the text is empty although the result is marked as
        // cancelled.
        QCOMPARE(wertverlaufMeldung(l.ergebnis), QString());
    }
}

QTEST_GUILESS_MAIN(TstWertverlaufAuftrag)
#include "tst_wertverlaufauftrag.moc"
