/*
 * Checks that recorded changes to the book can be undone and redone without loss. A case builds a
 * fresh book whose own setup is not recorded, takes the content as text, runs an operation by its
 * name and compares the content after undo and redo with the texts taken before. Other cases edit
 * the file by hand, install triggers, damage the stored record or reopen the book, and expect a
 * refusal that leaves the file's bytes as they were. The rest compares the changeset reader and
 * writer with SQLite's session functions, and checks the limits of the history and its clearing by
 * a migration.
 */
#include "accounts/Buchungen.h"
#include "common/Clock.h"
#include "csv/CsvImport.h"
#include "db/Migration.h"
#include "db/Passwort.h"
#include "depot/DepotRows.h"
#include "depot/Kauf.h"
#include "depot/PositionBearbeiten.h"
#include "depot/PositionLoeschen.h"
#include "depot/Split.h"
#include "depot/Valuation.h"
#include "depot/Verkauf.h"
#include "DepotVorlagen.h"
#include "orders/Orderbuch.h"
#include "prices/Kursaktualisierung.h"
#include "prices/Watchlist.h"
#include "savings/SparplanAusfuehrung.h"
#include "savings/SparplanBefehle.h"
#include "settings/Broker.h"
#include "settings/Farben.h"
#include "settings/Optionen.h"
#include "settings/Wertpapiere.h"
#include "TestDb.h"
#include "undo/Aenderung.h"
#include "undo/Aufzeichnung.h"
#include "undo/ChangesetLeser.h"
#include "undo/ChangesetSchreiber.h"
#include "undo/Rueckgaengig.h"
#include "undo/Verdichtung.h"
#include "undo/Verlauf.h"

#include "historie/HistorieTabellen.h"
#include "historie/KurshistorieImport.h"
#include "undo/SqliteSitzung.h"
#include <QTemporaryDir>
#include <QtEndian>
#include <QTest>

using namespace ww;
using namespace ww::test;

namespace {

// The clock is set to this moment by the book, so the time stored with a change can be compared
// exactly and the valuations run for the same day.
const QDateTime kZeit(QDate(2024, 3, 5), QTime(10, 30));
const QString kBasf = QStringLiteral("DE000BASF111");

// The small book every case starts from: two brokers, two securities (BASF
// on the watchlist), a BASF position, its order, a savings plan, a deposit
// and a dividend, valued.
struct Buch {
    // Owns the database and its path. The cases that reopen the book reset and replace t.db, so a
    // reference taken from db() before that is dead afterwards.
    TestDb t;
    qint64 basf = 0;
    qint64 einzahlung = 0;
    // The row in wertpapiere, not the position in depot: basf and basfWp are ids of different
    // tables. The target price, the watchlist and the edits of a security take this one; sales,
    // splits and the manual price take basf.
    qint64 basfWp = 0;
    qint64 order = 0;
    qint64 plan = 0;
    // The clock is set first because the steps below may depend on the time. The guard lives until
    // the end of the constructor, so even sparplanAnlegen, which records a change when a case
    // calls it, leaves none here. The cases rely on that: they expect a history of exactly one
    // entry after one operation.
    Buch() {
        Clock::set(kZeit);
        const Unaufgezeichnet fixture(*t.db);
        // The history tables as every writable opening makes them: their
        // rows are part of what undo must restore.
        historieAnlegen(*t.db);
        buchAnlegen(*t.db);
        basf = positionAnlegen(*t.db, {.isin = kBasf,
                                       .wertpapier = QStringLiteral("BASF SE"),
                                       .stueck = 10,
                                       .kaufpreis = 400,
                                       .aktuellerkurs = 45});
        einzahlung = buchungEinfuegen(*t.db, buchung(QStringLiteral("Einzahlung"), 1000));
        buchungEinfuegen(*t.db, buchung(QStringLiteral("Dividende"), 12.5, kBasf));
        // Creating the position returns the position's id, so the id of the security is looked up
        // by ISIN before the watchlist mark can be set.
        basfWp = t.db->value(QStringLiteral("SELECT id FROM wertpapiere WHERE isin = :I;"), {{":I", kBasf}})
                     .toLongLong();
        watchlistSetzen(*t.db, basfWp, true);
        // The order agrees with the position: 10 shares at 40 make the purchase price of 400. Its
        // id has to be read directly after the insert, before another insert replaces it.
        t.db->exec(QStringLiteral("INSERT INTO orderbuch (datum, art, isin, wertpapier, typ, stueck, kurs, "
                                  "gebuehr, steuern, preis, gv, gvp, broker) VALUES ('2023-01-10 09:00', "
                                  "'Kauf', :I, 'BASF SE', 'Aktie', 10, 40, 1, 0, 400, 0, 0, 'Comdirect');"),
                   {{":I", kBasf}});
        order = t.db->lastInsertId();
        plan = sparplanAnlegen(*t.db, sparplan(50)).id;
        // Valued last, when the position and all records around it are in place.
        depotBewerten(*t.db, false, kZeit.date());
    }
    Database& db() { return *t.db; }

    // A booking with fixed date, account and note, so that cases differ only in what they pass.
    // The note matters: bisHierherInEinemSchritt puts exactly this text back to make a changed row
    // fit its record again. The name of the security stays unset; the dividend case fills it in
    // itself.
    static Buchung buchung(const QString& art, double betrag, const QString& isin = {}) {
        Buchung b;
        b.setzeDatum(QDate(2024, 2, 1));
        b.buchungsart = art;
        b.kontoname = QStringLiteral("Comdirect");
        b.betrag = betrag;
        b.isin = isin;
        b.notiz = QStringLiteral("Notiz");
        return b;
    }

    // Plans built here differ only in their amount: 50 in the starting book, 75 after an edit, 25
    // for a second plan. The edit thus changes the plan through its amount while the schedule, the
    // broker and the security stay the same.
    static SparplanEingabe sparplan(double betrag) {
        return {.wp = QStringLiteral("BASF SE"),
                .typ = QStringLiteral("Aktie"),
                .isin = kBasf,
                .intervall = QStringLiteral("monatlich"),
                .tag = QStringLiteral(" 01."),
                .broker = QStringLiteral("Comdirect"),
                .betrag = betrag,
                .datumNeu = QDate(2024, 4, 1)};
    }
};

// Every table but the history itself, after the valuation has run: the
// user's records, and the derived columns as the valuation makes them from
// those records. Undo restores the records and leaves the derived columns to
// the valuation, so this is what must match, readably when it does not.
QString inhalt(Database& db) {
    // Reading the content runs the valuation and so can write to the book. A case that compares
    // the file's bytes has to do so before it calls this again.
    depotBewerten(db, false, kZeit.date());
    QString text;
    for (const Row& r : db.rows(QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'table' AND "
                                               "name <> 'aenderung' ORDER BY name;")))
        text +=
            r[0].toString() + QStringLiteral(":\n") + tabellenText(db, r[0].toString()) + QLatin1Char('\n');
    return text;
}

// The price is computed from quantity and rate, and the fee is kept beside it. Nothing is checked
// here, so a case can pass a quantity of 0 to get a purchase that the booking refuses.
Kauf kauf(const QString& isin, const QString& name, double stueck, double kurs) {
    Kauf k;
    k.datum = kZeit;
    k.broker = QStringLiteral("Comdirect");
    k.wertpapier = name;
    k.isin = isin;
    k.typ = QStringLiteral("Aktie");
    k.stueck = stueck;
    k.kurs = kurs;
    k.preis = kaufPreis(stueck, kurs, k.typ);
    k.gebuehr = 1.5;
    return k;
}

Verkauf verkauf(Database& db, qint64 id, double stueck, double kurs) {
    return test::verkaufVorlage(db, id, kZeit, stueck, kurs);
}

// stueckNeu is the holding after the split, not the ratio. From the 10 shares of the starting
// book, 100 is a split of 1:10, and 4 is a reverse split named "2,5:1" in the history.
Split split(Database& db, qint64 id, double stueckNeu) {
    return test::splitVorlage(db, id, kZeit, stueckNeu);
}

// What a case needs before the state it starts from is taken.
void vorbereiten(Buch& b, const QString& art) {
    // A plan can be resumed only when it is not active, so it is paused beforehand. The pause is
    // unrecorded; otherwise the history would hold two entries and the undo under test would not
    // start from a paused plan.
    const Unaufgezeichnet fixture(b.db());
    if (art == QLatin1String("sparplan-fortsetzen"))
        QCOMPARE(sparplanPausieren(b.db(), b.plan), SparFehler::Keiner);
}

// The user operations of the table below, each the recorded core operation
// the pages, dialogs and the command line call.
void ausfuehren(Buch& b, const QString& art) {
    // The names are those of the rows in rueckgaengigUndWiederholen_data, and other cases reuse
    // some of them. A failed check here returns from this function only: the calling test goes on,
    // though Qt Test has already marked it as failed.
    Database& db = b.db();
    if (art == QLatin1String("kauf-neu")) {
        QCOMPARE(
            DepotKaufBuchen(db, kauf(QStringLiteral("DE0008404005"), QStringLiteral("Allianz SE"), 3, 250))
                .fehler,
            Eingabefehler::Keiner);
    } else if (art == QLatin1String("zukauf")) {
        // Unlike a first purchase this one names its dialog and the position it adds to.
        Kauf k = kauf(kBasf, QStringLiteral("BASF SE"), 5, 44);
        k.dialog = KaufDialog::Zukauf;
        k.positionId = b.basf;
        QCOMPARE(DepotKaufBuchen(db, k).fehler, Eingabefehler::Keiner);
    } else if (art == QLatin1String("kauf-opt")) {
        // A holding without ISIN: the name alone identifies the gold, and the purchase asks for an
        // entry in the list of securities as well.
        Kauf k = kauf(QString(), QStringLiteral("Gold"), 2, 1900);
        k.dialog = KaufDialog::KaufOpt;
        k.inWertpapierListe = true;
        QCOMPARE(DepotKaufBuchen(db, k).fehler, Eingabefehler::Keiner);
    } else if (art == QLatin1String("verkauf-teil")) {
        QCOMPARE(DepotVerkaufBuchen(db, verkauf(db, b.basf, 4, 50)).fehler, Eingabefehler::Keiner);
    } else if (art == QLatin1String("verkauf-voll")) {
        // All 10 shares are sold, so the result must report a full sale; the case above sells 4
        // and leaves 6.
        const VerkaufErgebnis e = DepotVerkaufBuchen(db, verkauf(db, b.basf, 10, 50));
        QCOMPARE(e.fehler, Eingabefehler::Keiner);
        QVERIFY(e.vollverkauf);
    } else if (art == QLatin1String("split")) {
        QCOMPARE(positionSplitten(db, split(db, b.basf, 100)).fehler, Eingabefehler::Keiner);
    } else if (art == QLatin1String("split-rueck")) {
        QCOMPARE(positionSplitten(db, split(db, b.basf, 4)).fehler, Eingabefehler::Keiner);
    } else if (art == QLatin1String("position-bearbeiten")) {
        // The old ISIN and broker go along with the id to say which position is meant, while
        // broker names the new one. The new figures agree with each other: 12 shares at 40 make
        // 480. The edit moves the position to another broker and changes its quantity in one go.
        PositionAenderung p;
        p.positionId = b.basf;
        p.isinAlt = kBasf;
        p.brokerAlt = QStringLiteral("Comdirect");
        p.broker = QStringLiteral("Trade Republic");
        p.wertpapier = QStringLiteral("BASF SE");
        p.isin = kBasf;
        p.typ = QStringLiteral("Aktie");
        p.stueck = 12;
        p.kaufkurs = 40;
        p.kaufpreis = 480;
        QCOMPARE(positionBearbeiten(db, p), Eingabefehler::Keiner);
    } else if (art == QLatin1String("position-loeschen")) {
        QCOMPARE(positionLoeschen(db, b.basf, kBasf, QStringLiteral("Comdirect")), Eingabefehler::Keiner);
    } else if (art == QLatin1String("dividende")) {
        Buchung d = Buch::buchung(QString(), 20, kBasf);
        d.wertpapier = QStringLiteral("BASF SE");
        QVERIFY(dividendeBuchen(db, d) > 0);
    } else if (art == QLatin1String("kurs-manuell")) {
        QCOMPARE(setAktuellerKurs(db, b.basf, 51.25), Eingabefehler::Keiner);
    } else if (art == QLatin1String("stop-loss")) {
        QCOMPARE(setStopLoss(db, b.basf, 38), Eingabefehler::Keiner);
    } else if (art == QLatin1String("kursabfrage")) {
        setKursabfrage(db, b.basf, false);
    } else if (art == QLatin1String("buchung-neu")) {
        QVERIFY(buchungNeuErfassen(db, Buch::buchung(QStringLiteral("Zinsen"), 3.2)) > 0);
    } else if (art == QLatin1String("buchung-aendern")) {
        // The id ties the new content to the deposit already booked. Amount and note both change,
        // the note with an umlaut, so text beyond ASCII passes through the record too.
        Buchung x = Buch::buchung(QStringLiteral("Einzahlung"), 1500);
        x.id = b.einzahlung;
        x.notiz = QStringLiteral("geändert");
        QVERIFY(buchungBearbeiten(db, x));
    } else if (art == QLatin1String("buchung-loeschen")) {
        QVERIFY(buchungEntfernen(db, b.einzahlung));
    } else if (art == QLatin1String("notiz")) {
        QVERIFY(notizAendern(db, b.einzahlung, QStringLiteral("neu")));
    } else if (art == QLatin1String("order-bearbeiten")) {
        // The order is read first and changed in two fields, so the rest is written back as it
        // was.
        Order o = orderLesen(db, b.order).value();
        o.stueck = 12;
        o.preis = 480;
        QCOMPARE(orderAendern(db, o), Eingabefehler::Keiner);
    } else if (art == QLatin1String("order-loeschen")) {
        QVERIFY(orderLoeschen(db, b.order));
    } else if (art == QLatin1String("sparplan-anlegen")) {
        QCOMPARE(sparplanAnlegen(db, Buch::sparplan(25)).fehler, SparFehler::Keiner);
    } else if (art == QLatin1String("sparplan-bearbeiten")) {
        QCOMPARE(sparplanAendern(db, b.plan, Buch::sparplan(75)), SparFehler::Keiner);
    } else if (art == QLatin1String("sparplan-pausieren")) {
        QCOMPARE(sparplanPausieren(db, b.plan), SparFehler::Keiner);
    } else if (art == QLatin1String("sparplan-fortsetzen")) {
        // Resuming passes its own amount and next date, 60 and 1 May, where the plan had 50 and 1
        // April. Undo therefore has to bring back more than the paused state.
        QCOMPARE(sparplanAktivieren(db, b.plan, 60, QStringLiteral("monatlich"), QStringLiteral(" 01."),
                                    QDate(2024, 5, 1)),
                 SparFehler::Keiner);
    } else if (art == QLatin1String("sparplan-beenden")) {
        QCOMPARE(sparplanBeenden(db, b.plan), SparFehler::Keiner);
    } else if (art == QLatin1String("sparplan-ausfuehren")) {
        // Quantity, rate and price are passed ready made, the price from the same helper the
        // savings code offers, so the execution gets figures that agree.
        const SparAusfuehrung a{.planId = b.plan,
                                .datum = kZeit,
                                .stueck = 1,
                                .kurs = 45,
                                .preis = sparPreis(1, 45, QStringLiteral("Aktie")),
                                .gebuehr = 1};
        QCOMPARE(sparplanAusfuehren(db, a).fehler, SparFehler::Keiner);
    } else if (art == QLatin1String("sparplan-loeschen")) {
        QCOMPARE(sparplanLoeschen(db, b.plan), SparFehler::Keiner);
    } else if (art == QLatin1String("zielkurs")) {
        zielkursSetzen(db, b.basfWp, 60);
    } else if (art == QLatin1String("kurse-depot")) {
        // The prices are keyed by position id for the depot and by security id for the watchlist
        // below; the two calls are otherwise the same.
        kurseSpeichernAlsAenderung(db, KursBestand::Depot,
                                   {{b.basf, {47.5, 1.25, QStringLiteral("2024-03-05 10:00:00.000")}}});
    } else if (art == QLatin1String("kurse-watchlist")) {
        kurseSpeichernAlsAenderung(db, KursBestand::Watchlist,
                                   {{b.basfWp, {47.5, 1.25, QStringLiteral("2024-03-05 10:00:00.000")}}});
    } else if (art == QLatin1String("csv-import")) {
        // Three bookings with amounts in German notation, one of them negative and one with tax.
        // The notes a, b and c mark the rows: the conflict and trigger cases pick out the last one
        // by its note 'c' to make undo stumble there.
        const ImportErgebnis e =
            csvImportierenAlsAenderung(db, CsvArt::Konten,
                                       "Datum;Buchungsart;Kontoname;Betrag;Steuern;ISIN;Wertpapier;Notiz\n"
                                       "2024-01-02;Einzahlung;Comdirect;500,00;0;;;a\n"
                                       "2024-01-03;Gebühren;Comdirect;-4,90;0;;;b\n"
                                       "2024-01-04;Dividende;Comdirect;7,10;1,20;DE000BASF111;BASF SE;c\n");
        QCOMPARE(e.status, ImportErgebnis::Status::Fertig);
        QCOMPARE(e.zeilen, 3);
    } else if (art == QLatin1String("kurs-import")) {
        // One row carries a German date and the other an ISO date. Both must be read, since the
        // expected description counts 2 prices.
        const ImportErgebnis e = kurshistorieImportierenAlsAenderung(
            db, "ISIN;Datum;Kurs\nDE000BASF111;01.03.2024;44,5\nDE000BASF111;2024-03-04;46\n");
        QCOMPARE(e.status, ImportErgebnis::Status::Fertig);
    } else if (art == QLatin1String("csv-import-orders")) {
        QByteArray csv =
            "Datum;Art;ISIN;Wertpapier;Typ;Stueck;Kurs;Gebuehren;Steuern;Preis;Gewinn/Verlust;GV "
            "Prozent;Broker\n";
        // As many rows as it takes for two things: the description shows a number with a thousands
        // separator, "1.234 Orders", and grosseAenderungGepackt gets a record that is large and
        // repetitive enough to shrink well. The rate runs through 40 to 46 and starts again.
        for (int i = 0; i < 1234; ++i)
            csv += "2024-01-02 09:00;Kauf;DE000BASF111;BASF SE;Aktie;1;" + QByteArray::number(40 + i % 7) +
                   ";1;0;40;0;0;Comdirect\n";
        const ImportErgebnis e = csvImportierenAlsAenderung(db, CsvArt::Orders, csv);
        QCOMPARE(e.status, ImportErgebnis::Status::Fertig);
        QCOMPARE(e.zeilen, 1234);
    } else if (art == QLatin1String("broker-anlegen")) {
        QVERIFY(brokerAnlegen(db, QStringLiteral("Scalable"), true) > 0); // moves the standard mark too
    } else if (art == QLatin1String("broker-standard")) {
        // The book keeps no broker ids, so the row is found by name. The broker chosen must not be
        // the standard one already, or nothing would change and the case would fail.
        brokerStandardSetzen(
            db, db.value(QStringLiteral("SELECT id FROM broker WHERE name = 'Trade Republic';")).toLongLong(),
            true);
    } else if (art == QLatin1String("broker-loeschen")) {
        brokerLoeschen(
            db,
            db.value(QStringLiteral("SELECT id FROM broker WHERE name = 'Trade Republic';")).toLongLong());
    } else if (art == QLatin1String("wertpapier-anlegen")) {
        QVERIFY(wertpapierAnlegen(db, QStringLiteral("Allianz SE"), QStringLiteral("DE0008404005"),
                                  QStringLiteral("Aktie"), QStringLiteral("Versicherer")) > 0);
    } else if (art == QLatin1String("wertpapier-bearbeiten")) {
        wertpapierAendern(db, {.id = b.basfWp,
                               .name = QStringLiteral("BASF"),
                               .isin = kBasf,
                               .typ = QStringLiteral("Aktie"),
                               .notiz = QStringLiteral("Chemie")});
    } else if (art == QLatin1String("wertpapier-loeschen")) {
        wertpapierLoeschen(db, b.basfWp);
    } else if (art == QLatin1String("watchlist")) {
        watchlistSetzen(db, b.basfWp, false);
    } else if (art == QLatin1String("farbschema")) {
        // The last scheme of the list has to differ from the stored one, because the case demands
        // that the content changes.
        farbschemaSpeichern(db, farbschemata().last().name);
    } else if (art == QLatin1String("typfarbe")) {
        typFarbeSpeichern(db, QStringLiteral("Aktie"), 0x00FF00);
    } else if (art == QLatin1String("gschwelle")) {
        // Flipping the stored value makes a real change whichever way the setting starts out.
        setGschwelleMitDividenden(db, !gschwelleMitDividenden(db));
    } else {
        // A misspelt name fails loudly here instead of passing as an operation that did nothing.
        QFAIL(qPrintable(art));
    }
}

// A booking recorded as one change, with the given description.
qint64 buchungAlsAenderung(Database& db, const QString& beschreibung, double betrag = 7) {
    // The commit is what keeps the booking: a change that goes out of scope without it is rolled
    // back. The id returned is that of the booking in konto, not that of the entry in the history.
    Aenderung a(db, beschreibung);
    const qint64 id = buchungEinfuegen(db, Buch::buchung(QStringLiteral("Zinsen"), betrag));
    a.commit();
    return id;
}

// A changeset of rows inserted, updated and deleted in two tables, with
// values of every kind and lengths that need one, two and three length bytes.
QByteArray gemischtesChangeset(Database& db) {
    // The statements touch 5 rows: one inserted, one updated and one deleted in konto, and the two
    // securities updated. The tests of the filter and the reader count on that number. The text of
    // 200 bytes needs two length bytes and the blob of 20000 needs three, as one byte reaches to
    // 127 and two to 16383.
    sqlite3_session* s = nullptr;
    // The tables are attached before the first statement because a session records only what
    // happens afterwards. Errors end the program: the checks of Qt Test return without a value and
    // cannot stand in a function that returns one.
    if (sqlite3session_create(db.handle(), "main", &s) != SQLITE_OK ||
        sqlite3session_attach(s, "konto") != SQLITE_OK ||
        sqlite3session_attach(s, "wertpapiere") != SQLITE_OK)
        qFatal("session");
    db.exec(QStringLiteral("INSERT INTO konto (datum, buchungsart, betrag, steuern, isin, notiz) VALUES "
                           "('2024-01-01', NULL, -1.25, 3, :Lang, :Blob);"),
            {{":Lang", QString(200, QLatin1Char('x'))}, {":Blob", QByteArray(20000, '\x7f')}});
    // 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold exactly. The note
    // becomes a single character of two bytes, which tells byte lengths from character counts.
    db.exec(QStringLiteral("UPDATE konto SET betrag = 9007199254740993, notiz = 'ä' WHERE buchungsart = "
                           "'Einzahlung';"));
    db.exec(QStringLiteral("DELETE FROM konto WHERE buchungsart = 'Dividende';"));
    db.exec(QStringLiteral("UPDATE wertpapiere SET kurs = 1e300, zielkurs = -0.0;"));
    int n = 0;
    void* p = nullptr;
    if (sqlite3session_changeset(s, &n, &p) != SQLITE_OK)
        qFatal("changeset");
    // The bytes are copied before SQLite's buffer is freed. The session goes last and has to be
    // deleted before its database closes.
    const QByteArray roh(static_cast<const char*>(p), n);
    sqlite3_free(p);
    sqlite3session_delete(s);
    return roh;
}

// Counts undone changes too: they stay in the list, marked, until a new change discards them or
// the limit removes them.
int verlaufLaenge(Database& db) {
    return int(aenderungen(db).size());
}

} // namespace

// The cases build their own books and share no state but the clock, so they can run alone and in
// any order. A slot ending in _data supplies the rows for the slot of the same name, which then
// runs once per row.
class TstAenderungen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs after a test function or one of its rows, failed or not, so the time fixed by the book
    // does not reach the next case.
    void cleanup() { Clock::set({}); }

    void rueckgaengigUndWiederholen_data();
    void rueckgaengigUndWiederholen();
    void nachNeuemOeffnen();
    void konfliktAendertNichts_data();
    void konfliktAendertNichts();
    void fehlschlagendeAnwendungAendertNichts_data();
    void fehlschlagendeAnwendungAendertNichts();
    void neueAenderungVerwirftWiederholen();
    void verschachtelteAenderungIstEine();
    void abgebrocheneAenderungZeichnetNichtsAuf();
    void bewertungUndPasswortWerdenNichtAufgezeichnet();
    void verlaufBegrenzt();
    void bisHierherInEinemSchritt();
    void nurLesenVerweigert();
    void filterLaesstChangesetOhneAusgelasseneUnveraendert();
    void inhaltGelesenWieVonSqlite();
    void schreiberSchreibtWieSqlite_data();
    void schreiberSchreibtWieSqlite();
    void grosseAenderungGepackt_data();
    void grosseAenderungGepackt();
    void buchungenDerKontenseite();
    void abgelehnteOperationZeichnetNichtsAuf();
    void anpassungLeertVerlauf();
};

void TstAenderungen::rueckgaengigUndWiederholen_data() {
    QTest::addColumn<QString>("art");
    QTest::addColumn<QString>("beschreibung");
    // The first text selects the operation in ausfuehren, the second is the description the
    // history must show for it. The split rows are worked out from the 10 shares held: 10 to 100
    // is 1:10, and 10 to 4 is 2,5:1, with a German decimal comma. The import rows name how many
    // records were read.
    const QList<std::pair<const char*, const char*>> faelle = {
        {"kauf-neu", "Kauf Allianz SE"},
        {"zukauf", "Zukauf BASF SE"},
        {"kauf-opt", "Kauf Gold"},
        {"verkauf-teil", "Verkauf BASF SE"},
        {"verkauf-voll", "Verkauf BASF SE"},
        {"split", "Split BASF SE 1:10"},
        {"split-rueck", "Split BASF SE 2,5:1"},
        {"position-bearbeiten", "Position bearbeiten"},
        {"position-loeschen", "Position löschen"},
        {"dividende", "Dividende BASF SE"},
        {"kurs-manuell", "Kurs BASF SE"},
        {"stop-loss", "Stop-Loss BASF SE"},
        {"kursabfrage", "Kursabfrage BASF SE"},
        {"buchung-neu", "Neue Buchung"},
        {"buchung-aendern", "Buchung bearbeiten"},
        {"buchung-loeschen", "Buchung löschen"},
        {"notiz", "Notiz bearbeiten"},
        {"order-bearbeiten", "Order bearbeiten"},
        {"order-loeschen", "Order löschen"},
        {"sparplan-anlegen", "Sparplan anlegen BASF SE"},
        {"sparplan-bearbeiten", "Sparplan bearbeiten BASF SE"},
        {"sparplan-pausieren", "Sparplan pausieren BASF SE"},
        {"sparplan-fortsetzen", "Sparplan fortsetzen BASF SE"},
        {"sparplan-beenden", "Sparplan beenden BASF SE"},
        {"sparplan-ausfuehren", "Sparplan ausführen BASF SE"},
        {"sparplan-loeschen", "Sparplan löschen BASF SE"},
        {"zielkurs", "Zielkurs BASF SE"},
        {"kurse-depot", "Kurse abfragen (Depot)"},
        {"kurse-watchlist", "Kurse abfragen (Watchlist)"},
        {"csv-import", "Import von 3 Buchungen"},
        {"csv-import-orders", "Import von 1.234 Orders"},
        {"kurs-import", "Import von 2 Kursen"},
        {"broker-anlegen", "Broker anlegen"},
        {"broker-standard", "Standardbroker"},
        {"broker-loeschen", "Broker löschen"},
        {"wertpapier-anlegen", "Wertpapier anlegen"},
        {"wertpapier-bearbeiten", "Wertpapier bearbeiten"},
        {"wertpapier-loeschen", "Wertpapier löschen"},
        {"watchlist", "Watchlist BASF SE"},
        {"farbschema", "Farbschema"},
        {"typfarbe", "Typfarbe Aktie"},
        {"gschwelle", "Gewinnschwelle mit Dividenden"},
    };
    // The names of the operations are ASCII, while the descriptions contain umlauts and have to be
    // decoded as UTF-8.
    for (const auto& [art, beschreibung] : faelle)
        QTest::newRow(art) << QString::fromLatin1(art) << QString::fromUtf8(beschreibung);
}

void TstAenderungen::rueckgaengigUndWiederholen() {
    QFETCH(QString, art);
    QFETCH(QString, beschreibung);
    Buch b;
    vorbereiten(b, art);
    // Taken after the preparation, since this is the state undo has to return to.
    const QString vorher = inhalt(b.db());
    ausfuehren(b, art);
    const QString nachher = inhalt(b.db());
    // An operation that changed nothing would let the comparisons below succeed without showing
    // anything.
    QVERIFY(nachher != vorher);
    const auto liste = aenderungen(b.db());
    // However many tables an operation writes, it must leave a single entry, so that one undo
    // takes back the whole of it.
    QCOMPARE(liste.size(), 1);
    QCOMPARE(liste[0].beschreibung, beschreibung);
    QVERIFY(liste[0].zeilen > 0);
    QCOMPARE(liste[0].zeit, kZeit);
    QCOMPARE(rueckgaengigText(b.db()), std::optional<QString>(QStringLiteral("Rückgängig: ") + beschreibung));
    QCOMPARE(wiederholenText(b.db()), std::nullopt);

    // Undo restores the content and marks the entry instead of removing it; the same entry then
    // offers itself for redo. With nothing else recorded, a second undo has to report that there
    // is nothing left.
    const UndoErgebnis u = rueckgaengigMachen(b.db());
    QCOMPARE(u.status, UndoStatus::Erledigt);
    QCOMPARE(u.beschreibung, beschreibung);
    QCOMPARE(inhalt(b.db()), vorher);
    QVERIFY(aenderungen(b.db())[0].rueckgaengig);
    QCOMPARE(rueckgaengigText(b.db()), std::nullopt);
    QCOMPARE(wiederholenText(b.db()), std::optional<QString>(QStringLiteral("Wiederholen: ") + beschreibung));
    QCOMPARE(rueckgaengigMachen(b.db()).status, UndoStatus::NichtsRueckgaengig);

    // Redo must reach the state the operation left, including the ids of inserted rows, since
    // these are part of the compared text.
    const UndoErgebnis w = wiederholen(b.db());
    QCOMPARE(w.status, UndoStatus::Erledigt);
    QCOMPARE(inhalt(b.db()), nachher);
    QCOMPARE(wiederholen(b.db()).status, UndoStatus::NichtsWiederholen);
    // Neither undo nor redo is recorded as a change of its own.
    QCOMPARE(verlaufLaenge(b.db()), 1);

    // And back once more: the record stays usable after a round trip.
    QCOMPARE(rueckgaengigMachen(b.db()).status, UndoStatus::Erledigt);
    QCOMPARE(inhalt(b.db()), vorher);
}

// The history lives in the book's file, so a change can be undone in one session and redone in
// another.
void TstAenderungen::nachNeuemOeffnen() {
    Buch b;
    const QString vorher = inhalt(b.db());
    {
        // The import opens a change of its own inside this one. The outer description wins: the
        // text offered after reopening is "Import", not the "Import von 3 Buchungen" of the import
        // alone.
        Aenderung a(b.db(), QStringLiteral("Import"));
        ausfuehren(b, QStringLiteral("csv-import"));
        a.commit();
    }
    const QString nachher = inhalt(b.db());
    // The old connection is closed before the new one opens. With the assignment alone, the new
    // database would be opened while the old one still stood.
    b.t.db.reset();
    b.t.db = std::make_unique<Database>(b.t.path);
    QCOMPARE(rueckgaengigText(b.db()), std::optional<QString>(QStringLiteral("Rückgängig: Import")));
    QCOMPARE(rueckgaengigMachen(b.db()).status, UndoStatus::Erledigt);
    QCOMPARE(inhalt(b.db()), vorher);
    b.t.db.reset();
    b.t.db = std::make_unique<Database>(b.t.path);
    QCOMPARE(wiederholen(b.db()).status, UndoStatus::Erledigt);
    QCOMPARE(inhalt(b.db()), nachher);
}

void TstAenderungen::konfliktAendertNichts_data() {
    // vonHand is SQL run after the recorded operation. It leaves the rows in a state the record
    // does not expect, each row of the table in a different way.
    QTest::addColumn<QString>("art");
    QTest::addColumn<QString>("vonHand");
    // The import's last row changed: the first two must not be taken back alone.
    QTest::newRow("zeile geändert") << "csv-import"
                                    << "UPDATE konto SET betrag = 999 WHERE notiz = 'c';";
    // Undoing a new booking deletes it, but the row is already gone.
    QTest::newRow("zeile fehlt") << "buchung-neu"
                                 << "DELETE FROM konto WHERE buchungsart = 'Zinsen';";
    // Undoing a deletion puts the booking back under its old id, which another booking holds by
    // now. %E stands for that id and is filled in when the case runs.
    QTest::newRow("id neu vergeben") << "buchung-loeschen"
                                     << "INSERT INTO konto (id, datum, buchungsart, betrag) "
                                        "VALUES (%E, '2024-01-01', 'Zinsen', 1);";
    // The record says the price became 51.25; finding 47 means someone else has set it since.
    QTest::newRow("position geändert") << "kurs-manuell"
                                       << "UPDATE depot SET aktuellerkurs = 47;";
    // The purchase was 3 shares. Undo would remove the position, and must not do so when it holds
    // 4.
    QTest::newRow("gekaufte position geändert") << "kauf-neu"
                                                << "UPDATE depot SET stueck = 4 WHERE isin = 'DE0008404005';";
}

void TstAenderungen::konfliktAendertNichts() {
    QFETCH(QString, art);
    QFETCH(QString, vonHand);
    Buch b;
    {
        // The outer change takes the name of the operation as its description, so the expected
        // message can be built from art.
        Aenderung a(b.db(), art);
        ausfuehren(b, art);
        a.commit();
    }
    // e.g. an older release, which records nothing
    b.db().exec(QString(vonHand).replace(QStringLiteral("%E"), QString::number(b.einzahlung)));
    // The valuation runs before the bytes are read, so the columns that follow from the hand edit
    // are already in the file and the conflict comes from the edit itself.
    depotBewerten(b.db(), false, kZeit.date());
    // Comparing the whole file is stricter than comparing the content: a refused undo must not
    // even touch the history table, which inhalt leaves out.
    const QByteArray datei = readAll(b.t.path);
    const UndoErgebnis e = rueckgaengigMachen(b.db());
    QCOMPARE(e.status, UndoStatus::Konflikt);
    QCOMPARE(undoMeldung(e),
             QStringLiteral("„%1“ kann nicht rückgängig gemacht werden: Die betroffenen Daten "
                            "wurden inzwischen anders geändert (etwa von einer älteren "
                            "Programmversion oder von Hand). Das Buch bleibt unverändert.")
                 .arg(art));
    QCOMPARE(readAll(b.t.path), datei);
    QVERIFY(!aenderungen(b.db())[0].rueckgaengig);
}

void TstAenderungen::fehlschlagendeAnwendungAendertNichts_data() {
    // Here the rows still match the record, but the database refuses the write. That has to be
    // told apart from a conflict, so these cases expect another status and another message.
    QTest::addColumn<QString>("art");
    QTest::addColumn<QString>("trigger");
    QTest::newRow("löschen verboten") << "buchung-neu"
                                      << "CREATE TRIGGER nein BEFORE DELETE ON konto "
                                         "BEGIN SELECT RAISE(ABORT, 'gesperrt'); END;";
    QTest::newRow("letzte zeile gesperrt")
        << "csv-import"
        << "CREATE TRIGGER nein BEFORE DELETE ON konto WHEN old.notiz = 'c' "
           "BEGIN SELECT RAISE(ABORT, 'gesperrt'); END;";
    // Undoing a deletion inserts, so the trigger stands on the insert.
    QTest::newRow("einfügen verboten") << "buchung-loeschen"
                                       << "CREATE TRIGGER nein BEFORE INSERT ON konto "
                                          "BEGIN SELECT RAISE(ABORT, 'gesperrt'); END;";
    // This trigger fires only when an update names the column stueck, which taking back a split
    // has to do.
    QTest::newRow("position ändern verboten") << "split"
                                              << "CREATE TRIGGER nein BEFORE UPDATE OF stueck ON depot "
                                                 "BEGIN SELECT RAISE(ABORT, 'gesperrt'); END;";
}

void TstAenderungen::fehlschlagendeAnwendungAendertNichts() {
    QFETCH(QString, art);
    QFETCH(QString, trigger);
    Buch b;
    {
        Aenderung a(b.db(), art);
        ausfuehren(b, art);
        a.commit();
    }
    // The trigger comes after the operation, so it meets the undo and not the change being
    // recorded. In the case that blocks only the row with note 'c', other rows can be deleted
    // before the error; equal bytes show that such a partial undo was rolled back.
    b.db().exec(trigger);
    const QByteArray datei = readAll(b.t.path);
    const UndoErgebnis e = rueckgaengigMachen(b.db());
    QCOMPARE(e.status, UndoStatus::Fehlgeschlagen);
    QCOMPARE(undoMeldung(e),
             QStringLiteral("„%1“ konnte nicht rückgängig gemacht werden. Eine Regel der Datenbank "
                            "(etwa ein Trigger) lässt die Änderung nicht zu. Das Buch bleibt "
                            "unverändert.")
                 .arg(art));
    QCOMPARE(readAll(b.t.path), datei);
    QVERIFY(!aenderungen(b.db())[0].rueckgaengig);
}

void TstAenderungen::neueAenderungVerwirftWiederholen() {
    Buch b;
    // Two changes, the later one undone: the history now holds A as done and B as open to redo,
    // and the steps below test what makes B go.
    buchungAlsAenderung(b.db(), QStringLiteral("A"));
    buchungAlsAenderung(b.db(), QStringLiteral("B"));
    QCOMPARE(rueckgaengigMachen(b.db()).status, UndoStatus::Erledigt);
    QCOMPARE(wiederholenText(b.db()), std::optional<QString>(QStringLiteral("Wiederholen: B")));
    // A change that writes nothing recorded keeps the way back.
    {
        Aenderung leer(b.db(), QStringLiteral("nichts"));
        leer.commit();
    }
    QCOMPARE(wiederholenText(b.db()), std::optional<QString>(QStringLiteral("Wiederholen: B")));
    // A new change that writes something cuts off the way forward. B was undone and is dropped
    // from the history, not merely hidden, so the list, newest first, is C and A.
    buchungAlsAenderung(b.db(), QStringLiteral("C"));
    QCOMPARE(wiederholenText(b.db()), std::nullopt);
    QCOMPARE(wiederholen(b.db()).status, UndoStatus::NichtsWiederholen);
    QStringList namen;
    for (const AenderungsEintrag& e : aenderungen(b.db()))
        namen << e.beschreibung;
    QCOMPARE(namen, QStringList({QStringLiteral("C"), QStringLiteral("A")}));
}

void TstAenderungen::verschachtelteAenderungIstEine() {
    Buch b;
    const QString vorher = inhalt(b.db());
    {
        Aenderung aussen(b.db(), QStringLiteral("Außen"));
        {
            // An inner commit keeps its rows for the outer change but makes no entry, and its
            // description does not show up anywhere.
            Aenderung innen(b.db(), QStringLiteral("Innen"));
            buchungEinfuegen(b.db(), Buch::buchung(QStringLiteral("Zinsen"), 1));
            innen.commit();
        }
        {
            Aenderung verworfen(b.db(), QStringLiteral("Verworfen"));
            buchungEinfuegen(b.db(), Buch::buchung(QStringLiteral("Zinsen"), 2));
        } // no commit: rolls back to its savepoint only
        // The purchase opens and commits a change as well, so a core operation can be made part of
        // a larger one without being altered.
        ausfuehren(b, QStringLiteral("kauf-neu"));
        // Only this commit stores the entry. It covers what the inner changes kept, without the
        // booking of amount 2 that was rolled back.
        aussen.commit();
    }
    const auto liste = aenderungen(b.db());
    QCOMPARE(liste.size(), 1);
    QCOMPARE(liste[0].beschreibung, QStringLiteral("Außen"));
    QCOMPARE(liste[0].zeilen, 4); // booking 1, the position, its order, its price in the history
    QCOMPARE(b.db().value(QStringLiteral("SELECT count(*) FROM konto WHERE betrag = 2;")).toInt(), 0);
    QCOMPARE(rueckgaengigMachen(b.db()).status, UndoStatus::Erledigt);
    QCOMPARE(inhalt(b.db()), vorher);
}

void TstAenderungen::abgebrocheneAenderungZeichnetNichtsAuf() {
    Buch b;
    const QString vorher = inhalt(b.db());
    {
        // The import commits its own change, yet leaving this block without a commit takes it
        // back, since the inner commit lies within the outer change. Afterwards no change may be
        // left open, or the next one would count as nested.
        Aenderung a(b.db(), QStringLiteral("abgebrochen"));
        ausfuehren(b, QStringLiteral("csv-import"));
    }
    QCOMPARE(inhalt(b.db()), vorher);
    QCOMPARE(verlaufLaenge(b.db()), 0);
    QVERIFY(!Aenderung::offen(b.db()));
}

void TstAenderungen::bewertungUndPasswortWerdenNichtAufgezeichnet() {
    Buch b;
    // The valuation alone rewrites derived columns only: no change.
    b.db().exec(QStringLiteral("UPDATE depot SET aktuellerkurs = 47;"));
    {
        // The price was set to 47 outside a change, which leaves the valuation something to
        // rewrite. The first password is created in the same change. Both write to the book, and
        // still no entry may appear.
        Aenderung a(b.db(), QStringLiteral("Bewertung"));
        depotBewerten(b.db(), false, kZeit.date());
        QCOMPARE(passwortAendern(b.db(), QStringLiteral("geheim"), QStringLiteral("geheim")),
                 PasswortAenderung::Erstellt);
        a.commit();
    }
    QCOMPARE(verlaufLaenge(b.db()), 0);

    // Colours and a password changed together: undo brings the colours back
    // and keeps the password the user set last.
    const QString schemaVorher = gespeichertesFarbschema(b.db());
    {
        Aenderung a(b.db(), QStringLiteral("Einstellungen"));
        farbschemaSpeichern(b.db(), farbschemata().last().name);
        QCOMPARE(passwortAendern(b.db(), QStringLiteral("neu"), QStringLiteral("neu")),
                 PasswortAenderung::Geaendert);
        a.commit();
    }
    // Makes sure the scheme had really changed before undo is asked to bring it back.
    QVERIFY(gespeichertesFarbschema(b.db()) != schemaVorher);
    QCOMPARE(rueckgaengigMachen(b.db()).status, UndoStatus::Erledigt);
    QCOMPARE(gespeichertesFarbschema(b.db()), schemaVorher);
    QVERIFY(passwortRichtig(b.db(), QStringLiteral("neu")));

    // A manual price records the price, not the market value it writes along:
    // a valuation run since does not stand in the way of its undo.
    {
        Aenderung a(b.db(), QStringLiteral("Kurs"));
        ausfuehren(b, QStringLiteral("kurs-manuell"));
        a.commit();
    }
    QCOMPARE(aenderungen(b.db())[0].zeilen, 2); // the price and its point in the price history
    // Nonsense in the derived columns stands for a later valuation. Had the record included them,
    // undo would find other values than expected and report a conflict.
    b.db().exec(QStringLiteral("UPDATE depot SET marktwert = 1, gv = 2, gvp = 3, gewichtung = 4;"));
    QCOMPARE(rueckgaengigMachen(b.db()).status, UndoStatus::Erledigt);
    // The price goes back to the 47 set by hand at the start, and the point that the manual price
    // had added to the history is gone.
    QCOMPARE(b.db().value(QStringLiteral("SELECT aktuellerkurs FROM depot;")).toDouble(), 47.0);
    QCOMPARE(b.db().value(QStringLiteral("SELECT count(*) FROM kurshistorie;")).toInt(), 0);
}

void TstAenderungen::verlaufBegrenzt() {
    Buch b;
    // The loop below commits once per change, and waiting for the disk at each commit would make
    // the case slow. The setting affects only this connection.
    b.db().exec(QStringLiteral("PRAGMA synchronous = OFF;"));
    // Returns the id of the entry in the history, which the check of the oldest remaining entry is
    // based on.
    const qint64 erste = [&] {
        buchungAlsAenderung(b.db(), QStringLiteral("0"));
        return aenderungen(b.db())[0].id;
    }();
    // Together with "0" this makes one change more than the limit. The oldest is dropped, so the
    // list begins at the id after erste.
    for (int i = 1; i <= kVerlaufMaxAnzahl; ++i)
        buchungAlsAenderung(b.db(), QString::number(i));
    auto liste = aenderungen(b.db());
    QCOMPARE(liste.size(), kVerlaufMaxAnzahl);
    QCOMPARE(liste.last().id, erste + 1);
    QCOMPARE(liste.first().beschreibung, QString::number(kVerlaufMaxAnzahl));

    // By size: the oldest go until the rest fits, the newest stays even alone.
    const qint64 groesse =
        b.db()
            .value(QStringLiteral("SELECT length(changeset) FROM aenderung ORDER BY id DESC LIMIT 1;"))
            .toLongLong();
    // The bookings differ only in their ids, so their records are taken to be equally long, and
    // room for three times the newest leaves three entries. A limit of 1 byte is smaller than the
    // record itself, and even then the newest stays and can be undone.
    verlaufBegrenzen(b.db(), kVerlaufMaxAnzahl, 3 * groesse);
    liste = aenderungen(b.db());
    QCOMPARE(liste.size(), 3);
    QCOMPARE(liste.first().beschreibung, QString::number(kVerlaufMaxAnzahl));
    verlaufBegrenzen(b.db(), kVerlaufMaxAnzahl, 1);
    QCOMPARE(verlaufLaenge(b.db()), 1);
    QCOMPARE(rueckgaengigMachen(b.db()).status, UndoStatus::Erledigt);
}

void TstAenderungen::bisHierherInEinemSchritt() {
    Buch b;
    const QString vorher = inhalt(b.db());
    // Two different ids: zinsen is the booking, used to edit it by hand, and a is the entry in the
    // history up to which everything is undone.
    const qint64 zinsen = buchungAlsAenderung(b.db(), QStringLiteral("A"));
    const qint64 a = aenderungen(b.db())[0].id;
    // With A there are now three changes. The operations record under the outer name, so each
    // still makes one entry.
    for (const char* art : {"kauf-neu", "broker-anlegen"}) {
        Aenderung x(b.db(), QString::fromLatin1(art));
        ausfuehren(b, QString::fromLatin1(art));
        x.commit();
    }
    const QString nachher = inhalt(b.db());

    // The oldest of the three no longer fits: none of the three is undone.
    b.db().exec(QStringLiteral("UPDATE konto SET notiz = 'von Hand' WHERE id = :ID;"), {{":ID", zinsen}});
    // The edit hits the oldest change, so the two newer ones would fit by themselves. Equal bytes
    // afterwards show that the three are undone together or not at all.
    const QByteArray datei = readAll(b.t.path);
    QCOMPARE(bisHierherRueckgaengig(b.db(), a).status, UndoStatus::Konflikt);
    QCOMPARE(readAll(b.t.path), datei);
    // Putting back the note that Buch::buchung writes makes the row match its record again.
    b.db().exec(QStringLiteral("UPDATE konto SET notiz = 'Notiz' WHERE id = :ID;"), {{":ID", zinsen}});

    const UndoErgebnis e = bisHierherRueckgaengig(b.db(), a);
    QCOMPARE(e.status, UndoStatus::Erledigt);
    // The count covers the named entry itself as well as the two after it. Asking for the same
    // entry again is refused as unknown, since it is already undone.
    QCOMPARE(e.anzahl, 3);
    QCOMPARE(inhalt(b.db()), vorher);
    QCOMPARE(bisHierherRueckgaengig(b.db(), a).status, UndoStatus::Unbekannt);
    // Redo starts with the oldest undone change and works forward; it takes one call for each of
    // the three.
    QCOMPARE(wiederholenText(b.db()), std::optional<QString>(QStringLiteral("Wiederholen: A")));
    for (int i = 0; i < 3; ++i)
        QCOMPARE(wiederholen(b.db()).status, UndoStatus::Erledigt);
    QCOMPARE(inhalt(b.db()), nachher);
}

void TstAenderungen::nurLesenVerweigert() {
    Buch b;
    buchungAlsAenderung(b.db(), QStringLiteral("A"));
    // The writing connection is closed before the book is opened again for reading.
    b.t.db.reset();
    Database lesen(b.t.path, Database::OpenMode::ReadOnly);
    lesen.nurLesenSetzen();
    const UndoErgebnis e = rueckgaengigMachen(lesen);
    QCOMPARE(e.status, UndoStatus::NurLesen);
    QVERIFY(!undoMeldung(e).isEmpty());
    QCOMPARE(wiederholen(lesen).status, UndoStatus::NurLesen);
    // There is a change that could be undone, but a book opened for reading must not offer it.
    QCOMPARE(rueckgaengigText(lesen), std::nullopt);
    QCOMPARE(aenderungen(lesen).size(), 1); // the history can still be read
}

void TstAenderungen::filterLaesstChangesetOhneAusgelasseneUnveraendert() {
    Buch b;
    // The record touches none of the columns the filter leaves out. In that case the filter has to
    // return it byte for byte, without reordering or re-encoding anything. The comparison is made
    // in hex so that a difference can be read in the output.
    const QByteArray roh = gemischtesChangeset(b.db());
    const GefilterteAenderung g = ohneAusgelasseneSpalten(b.db(), roh);
    QCOMPARE(g.zeilen, 5);
    QCOMPARE(g.changeset.toHex(), roh.toHex());
}

void TstAenderungen::inhaltGelesenWieVonSqlite() {
    Buch b;
    const QByteArray roh = gemischtesChangeset(b.db());
    const ChangesetInhalt inhalt = changesetInhalt(roh);
    QCOMPARE(inhalt.zeilen, 5);
    QCOMPARE(inhalt.tabellen.size(), std::size_t(2));
    // The number of columns read from the record has to match the table's own definition, since
    // the reader depends on it to find where a row ends.
    for (const ChangesetInhalt::Tabelle& t : inhalt.tabellen)
        QCOMPARE(qint64(t.spalten),
                 b.db()
                     .value(QStringLiteral("SELECT count(*) FROM pragma_table_info(:T);"), {{":T", t.name}})
                     .toLongLong());
    // Every cut of the record is refused, except right after a table header
    // or a row; there the rows are counted as SQLite's own reader counts
    // them. (That reader is only given whole records: a cut one can make it
    // loop, which is why the history checks a record before applying it.)
    int ganze = 0;
    // Tries all lengths from one byte to one short of the whole record.
    for (int laenge = 1; laenge < roh.size(); ++laenge) {
        const QByteArray teil = roh.left(laenge);
        int gezaehlt = -1;
        try {
            // A cut inside a header or a value must throw; what comes through was accepted as
            // complete and goes on to be compared with SQLite.
            gezaehlt = changesetInhalt(teil).zeilen;
        } catch (const DbError&) {
            continue;
        }
        ++ganze;
        sqlite3_changeset_iter* it = nullptr;
        // SQLite takes a pointer that is not const but only reads the buffer. teil must outlive
        // the iterator, which does not copy it.
        QCOMPARE(sqlite3changeset_start(&it, int(teil.size()), const_cast<char*>(teil.constData())),
                 SQLITE_OK);
        int zeilen = 0;
        int rc = SQLITE_OK;
        while ((rc = sqlite3changeset_next(it)) == SQLITE_ROW)
            ++zeilen;
        sqlite3changeset_finalize(it);
        // The loop also ends on an error, so the last result has to be checked to know that the
        // record was read to its end.
        QCOMPARE(rc, SQLITE_DONE);
        QCOMPARE(gezaehlt, zeilen);
    }
    // 2 headers and 5 rows give 7 places where a record may end. The last of them is the end of
    // the whole record, which the loop does not try, so 6 remain.
    QCOMPARE(ganze, inhalt.zeilen + int(inhalt.tabellen.size()) - 1);
}

void TstAenderungen::schreiberSchreibtWieSqlite_data() {
    QTest::addColumn<QString>("schreiben"); // run on a table t (id, a) while the session records
    QTest::newRow("negative Zahl") << "INSERT INTO t VALUES (1, -5);";
    QTest::newRow("Kommazahl") << "INSERT INTO t VALUES (1, -2.5e-300);";
    // 300 bytes are more than one length byte can express.
    QTest::newRow("Text über 127 Bytes") << "INSERT INTO t VALUES (1, printf('%.300c', 'x'));";
    QTest::newRow("leerer Text") << "INSERT INTO t VALUES (1, '');";
    QTest::newRow("Blob") << "INSERT INTO t VALUES (1, randomblob(20000));";
    QTest::newRow("leerer Blob") << "INSERT INTO t VALUES (1, x'');";
    QTest::newRow("NULL") << "INSERT INTO t VALUES (1, NULL);";
    // Row 9 is there before the session starts, and the test deletes it before running this.
    // SQLite records the net effect by key, so delete, insert and update become one update from 0
    // to 'neu'.
    QTest::newRow("Änderung") << "INSERT INTO t VALUES (9, 1); UPDATE t SET a = 'neu' WHERE id = 9;";
    // Deleted, inserted and deleted again: what remains is one deletion that carries the original
    // value 0.
    QTest::newRow("Löschen") << "INSERT INTO t VALUES (9, 1); DELETE FROM t WHERE id = 9;";
}

// A changeset rewritten value by value is the one SQLite wrote, byte for byte.
void TstAenderungen::schreiberSchreibtWieSqlite() {
    QFETCH(QString, schreiben);
    Database db(QStringLiteral(":memory:"), Database::OpenMode::CreateIfMissing);
    db.execScript(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, a); INSERT INTO t VALUES (9, 0);"));
    sqlite3_session* s = nullptr;
    QCOMPARE(sqlite3session_create(db.handle(), "main", &s), SQLITE_OK);
    // A null name attaches all tables, which here is the single table t.
    QCOMPARE(sqlite3session_attach(s, nullptr), SQLITE_OK);
    // The deletion runs while the session records, so the rows that insert id 1 produce two
    // changes: the old row 9 removed and the new row added.
    db.execScript(QStringLiteral("DELETE FROM t;") + schreiben);
    int n = 0;
    void* p = nullptr;
    QCOMPARE(sqlite3session_changeset(s, &n, &p), SQLITE_OK);
    const QByteArray roh(static_cast<const char*>(p), n);
    sqlite3_free(p);
    sqlite3session_delete(s);
    QVERIFY(!roh.isEmpty());

    QByteArray neu;
    sqlite3_changeset_iter* it = nullptr;
    QCOMPARE(sqlite3changeset_start(&it, int(roh.size()), const_cast<char*>(roh.constData())), SQLITE_OK);
    const char* tabelle = nullptr;
    int spalten = 0, op = 0, indirekt = 0;
    // The table header is written once, ahead of the first row, because all changes belong to the
    // same table.
    for (bool erste = true; sqlite3changeset_next(it) == SQLITE_ROW; erste = false) {
        QCOMPARE(sqlite3changeset_op(it, &tabelle, &spalten, &op, &indirekt), SQLITE_OK);
        unsigned char* schluessel = nullptr;
        QCOMPARE(sqlite3changeset_pk(it, &schluessel, &spalten), SQLITE_OK);
        if (erste)
            changesetTabelle(neu, spalten, schluessel, tabelle);
        changesetZeile(neu, op, indirekt != 0);
        sqlite3_value* v = nullptr;
        // Deletions and updates carry old values, insertions and updates new ones, so an update
        // writes both sets, the old one first. In an update SQLite hands back a null pointer for a
        // column without a recorded value, and changesetWert has to write that as well.
        if (op != SQLITE_INSERT)
            for (int i = 0; i < spalten; ++i) {
                QCOMPARE(sqlite3changeset_old(it, i, &v), SQLITE_OK);
                changesetWert(neu, v);
            }
        if (op != SQLITE_DELETE)
            for (int i = 0; i < spalten; ++i) {
                QCOMPARE(sqlite3changeset_new(it, i, &v), SQLITE_OK);
                changesetWert(neu, v);
            }
    }
    // Finalizing also reports an error met while stepping, which the loop above would have taken
    // for the end.
    QCOMPARE(sqlite3changeset_finalize(it), SQLITE_OK);
    QCOMPARE(neu.toHex(), roh.toHex());
    QCOMPARE(changesetInhalt(neu).zeilen, changesetInhalt(roh).zeilen);
}

void TstAenderungen::grosseAenderungGepackt_data() {
    QTest::addColumn<int>("stelle"); // where the stored record is damaged; 0: not at all
    QTest::addColumn<int>("kuerzen");
    // The only row in which both numbers are 0; the test takes it as the intact record and checks
    // undo and redo instead of the refusal.
    QTest::newRow("heil") << 0 << 0;
    QTest::newRow("mitte verändert") << 500 << 0;
    QTest::newRow("abgeschnitten") << 0 << 100;
    QTest::newRow("größe im kopf") << 5 << 0;
}

void TstAenderungen::grosseAenderungGepackt() {
    QFETCH(int, stelle);
    QFETCH(int, kuerzen);
    Buch b;
    const QString vorher = inhalt(b.db());
    ausfuehren(b, QStringLiteral("csv-import-orders"));
    const QString nachher = inhalt(b.db());
    // The import is the only change in the book, so the query needs no condition.
    QByteArray gespeichert = b.db().value(QStringLiteral("SELECT changeset FROM aenderung;")).toByteArray();
    QCOMPARE(qFromLittleEndian<quint32>(gespeichert.constData()), quint32(0xFD2FB528)); // zstd's frame
    const QByteArray changeset = entpacken(gespeichert);
    // The packed form has to be less than a quarter of the changeset. Packing the same changeset
    // again must give the same bytes, so the result depends on the content alone.
    QVERIFY(gespeichert.size() * 4 < changeset.size());
    QCOMPARE(changesetInhalt(changeset).zeilen, 1234);
    QCOMPARE(verdichten(changeset).toHex(), gespeichert.toHex());

    if (stelle == 0 && kuerzen == 0) {
        QCOMPARE(rueckgaengigMachen(b.db()).status, UndoStatus::Erledigt);
        QCOMPARE(inhalt(b.db()), vorher);
        QCOMPARE(wiederholen(b.db()).status, UndoStatus::Erledigt);
        QCOMPARE(inhalt(b.db()), nachher);
        return;
    }
    // The XOR with a value other than zero is certain to change the byte, whatever it held.
    // Position 0 means no such damage, and chopping 0 bytes leaves the record as it is.
    if (stelle > 0)
        gespeichert[stelle] = char(gespeichert[stelle] ^ 0x5a);
    gespeichert.chop(kuerzen);
    b.db().exec(QStringLiteral("UPDATE aenderung SET changeset = :C;"), {{":C", gespeichert}});
    // Read after the damaged record has been stored. The bytes are compared before the content,
    // because reading the content runs the valuation, which may write.
    const QByteArray datei = readAll(b.t.path);
    const UndoErgebnis e = rueckgaengigMachen(b.db());
    QCOMPARE(e.status, UndoStatus::Beschaedigt);
    QVERIFY2(undoMeldung(e).contains(QStringLiteral("beschädigt")), qPrintable(undoMeldung(e)));
    QCOMPARE(readAll(b.t.path), datei);
    QCOMPARE(inhalt(b.db()), nachher);
}

// The accounts page's new/edit/delete, each one named change; a refused or
// missing booking records none.
void TstAenderungen::buchungenDerKontenseite() {
    Buch b;
    Database& db = b.db();
    // A snapshot after each step lets the undos at the end be checked one at a time, in the
    // opposite order.
    const QString anfang = inhalt(db);
    const qint64 neu = buchungNeuErfassen(db, Buch::buchung(QStringLiteral("Zinsen"), 4));
    QVERIFY(neu > 0);
    const QString nachNeu = inhalt(db);
    Buchung x = Buch::buchung(QStringLiteral("Zinsen"), 5);
    x.id = neu;
    QVERIFY(buchungBearbeiten(db, x));
    const QString nachBearbeiten = inhalt(db);
    QVERIFY(buchungEntfernen(db, b.einzahlung));

    // An infinite amount is refused both for a new booking, with 0 in place of an id, and for an
    // edit of an existing one. The last call names a booking that does not exist.
    Buchung unsinn = Buch::buchung(QStringLiteral("Zinsen"), qInf());
    QCOMPARE(buchungNeuErfassen(db, unsinn), 0);
    unsinn.id = neu;
    QVERIFY(!buchungBearbeiten(db, unsinn));
    QVERIFY(!buchungEntfernen(db, 99999));

    QStringList namen;
    for (const AenderungsEintrag& e : aenderungen(db))
        namen << e.beschreibung;
    // Three entries for six calls, newest first: the refused ones have left no trace.
    QCOMPARE(namen, QStringList({QStringLiteral("Buchung löschen"), QStringLiteral("Buchung bearbeiten"),
                                 QStringLiteral("Neue Buchung")}));
    QCOMPARE(rueckgaengigText(db), std::optional<QString>(QStringLiteral("Rückgängig: Buchung löschen")));
    QCOMPARE(rueckgaengigMachen(db).status, UndoStatus::Erledigt);
    QCOMPARE(inhalt(db), nachBearbeiten);
    QCOMPARE(rueckgaengigMachen(db).status, UndoStatus::Erledigt);
    QCOMPARE(inhalt(db), nachNeu);
    QCOMPARE(rueckgaengigMachen(db).status, UndoStatus::Erledigt);
    QCOMPARE(inhalt(db), anfang);
}

// A refused operation writes nothing and so records nothing; the history
// keeps its way back.
void TstAenderungen::abgelehnteOperationZeichnetNichtsAuf() {
    Buch b;
    Database& db = b.db();
    // A booking made and undone leaves a redo waiting. That is the sensitive state, since a
    // refused operation that recorded anything would discard it.
    buchungNeuErfassen(db, Buch::buchung(QStringLiteral("Zinsen"), 1));
    QCOMPARE(rueckgaengigMachen(db).status, UndoStatus::Erledigt);
    const QString vorher = inhalt(db);
    // The refusals have different causes: a quantity of 0, a broker that does not hold the
    // position, an order id that is not there, and a plan that is already running.
    QVERIFY(DepotKaufBuchen(db, kauf(kBasf, QStringLiteral("BASF SE"), 0, 44)).fehler !=
            Eingabefehler::Keiner);
    QCOMPARE(positionLoeschen(db, b.basf, kBasf, QStringLiteral("Trade Republic")),
             Eingabefehler::PositionFehlt);
    QVERIFY(!orderLoeschen(db, b.order + 100));
    QVERIFY(sparplanAktivieren(db, b.plan, 60, QStringLiteral("monatlich"), QStringLiteral(" 01."),
                               QDate(2024, 5, 1)) != SparFehler::Keiner); // it is active
    // The third line has two fields where the header names eight. The line before it is fine, yet
    // it must not be booked either: a file is taken whole or not at all.
    QCOMPARE(csvImportierenAlsAenderung(db, CsvArt::Konten,
                                        "Datum;Buchungsart;Kontoname;Betrag;Steuern;ISIN;Wertpapier;Notiz\n"
                                        "2024-01-02;Einzahlung;Comdirect;500,00;0;;;a\n"
                                        "2024-01-03;Gebühren\n")
                 .status,
             ImportErgebnis::Status::Format);
    QCOMPARE(inhalt(db), vorher);
    // The one entry is the undone booking, still open to redo.
    QCOMPARE(verlaufLaenge(db), 1);
    QCOMPARE(wiederholenText(db), std::optional<QString>(QStringLiteral("Wiederholen: Neue Buchung")));
}

// A migration cannot be undone and the recorded changes would not fit the
// new layout: it clears the history, in its first step's transaction.
void TstAenderungen::anpassungLeertVerlauf() {
    QTemporaryDir dir;
    const QString pfad = dir.filePath(QStringLiteral("alt.db"));
    buchAusSql(pfad, QStringLiteral(WW_FIXTURES "/db/v0_7.sql"));
    Database alt(pfad);
    {
        // The old layout is given a history table and one entry by hand. The single byte is no
        // real changeset; it does for this test because the entry is counted and cleared but not
        // applied.
        Transaction tx(alt);
        verlaufAnlegen(alt);
        aenderungSpeichern(alt, QStringLiteral("Kauf BASF SE"), 1, QByteArray("x"));
        tx.commit();
    }
    // A migration that fails keeps the history with the old layout.
    QVERIFY_THROWS_EXCEPTION(DbError,
                             migrateSchema(alt, [](int) { throw DbError(QStringLiteral("Abbruch")); }));
    // The callback throws during the migration. The entry is still there, so clearing the history
    // is rolled back together with the step it belongs to.
    QCOMPARE(verlaufLaenge(alt), 1);
    migrateSchema(alt);
    QCOMPARE(verlaufLaenge(alt), 0);
    // After the migration there is nothing to undo, so the entry that no longer fits cannot be
    // applied by accident.
    QCOMPARE(rueckgaengigMachen(alt).status, UndoStatus::NichtsRueckgaengig);

    // A current book is not migrated: its history stays.
    Buch b;
    // The same call on a book in the current layout has no step to run and must leave the history
    // alone.
    buchungNeuErfassen(b.db(), Buch::buchung(QStringLiteral("Zinsen"), 1));
    migrateSchema(b.db());
    QCOMPARE(verlaufLaenge(b.db()), 1);
}

// Starts an application object without a user interface, so the tests run on machines without a
// display.
QTEST_GUILESS_MAIN(TstAenderungen)
#include "tst_aenderungen.moc"
