#include "accounts/Buchungen.h"
#include "common/Clock.h"
#include "csv/CsvImport.h"
#include "db/Passwort.h"
#include "depot/DepotRows.h"
#include "depot/Kauf.h"
#include "depot/Split.h"
#include "depot/Valuation.h"
#include "depot/Verkauf.h"
#include "settings/Broker.h"
#include "settings/Farben.h"
#include "TestDb.h"
#include "undo/Aenderung.h"
#include "undo/Aufzeichnung.h"
#include "undo/Rueckgaengig.h"
#include "undo/Verlauf.h"

#include "undo/SqliteSitzung.h"
#include <QTest>

using namespace ww;
using namespace ww::test;

namespace {

const QDateTime kZeit(QDate(2024, 3, 5), QTime(10, 30));
const QString kBasf = QStringLiteral("DE000BASF111");

// The small book every case starts from: two brokers, two securities, a BASF
// position, a deposit and a dividend, valued.
struct Buch {
    TestDb t;
    qint64 basf = 0;
    qint64 einzahlung = 0;
    Buch() {
        Clock::set(kZeit);
        buchAnlegen(*t.db);
        basf = positionAnlegen(*t.db, {.isin = kBasf,
                                       .wertpapier = QStringLiteral("BASF SE"),
                                       .stueck = 10,
                                       .kaufpreis = 400,
                                       .aktuellerkurs = 45});
        einzahlung = buchungEinfuegen(*t.db, buchung(QStringLiteral("Einzahlung"), 1000));
        buchungEinfuegen(*t.db, buchung(QStringLiteral("Dividende"), 12.5, kBasf));
        depotBewerten(*t.db, false, kZeit.date());
    }
    Database& db() { return *t.db; }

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
};

// Every table but the history itself, after the valuation has run: the
// user's records, and the derived columns as the valuation makes them from
// those records. Undo restores the records and leaves the derived columns to
// the valuation, so this is what must match, readably when it does not.
QString inhalt(Database& db) {
    depotBewerten(db, false, kZeit.date());
    QString text;
    for (const Row& r : db.rows(QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'table' AND "
                                               "name <> 'aenderung' ORDER BY name;")))
        text +=
            r[0].toString() + QStringLiteral(":\n") + tabellenText(db, r[0].toString()) + QLatin1Char('\n');
    return text;
}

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
    const Row p = db.rows(QStringLiteral("SELECT broker, wertpapier, isin, typ, stueck, kaufkurs FROM depot "
                                         "WHERE id = :ID;"),
                          {{":ID", id}})
                      .value(0, Row(6));
    Verkauf v;
    v.positionId = id;
    v.datum = kZeit;
    v.broker = p[0].toString();
    v.wertpapier = p[1].toString();
    v.isin = p[2].toString();
    v.typ = p[3].toString();
    v.verfuegbar = p[4].toDouble();
    v.kaufkurs = p[5].toDouble();
    v.stueck = stueck;
    v.kurs = kurs;
    const VerkaufZahlen z = verkaufRechnen(stueck, kurs, v.kaufkurs, 0, v.typ);
    v.preis = z.preis;
    v.gv = z.gv;
    v.gvp = z.gvp.value_or(0);
    return v;
}

Split split(Database& db, qint64 id, double stueckNeu) {
    const Row p = db.rows(QStringLiteral("SELECT broker, wertpapier, isin, typ, stueck, kaufkurs, kaufpreis "
                                         "FROM depot WHERE id = :ID;"),
                          {{":ID", id}})
                      .value(0, Row(7));
    Split s;
    s.positionId = id;
    s.datum = kZeit;
    s.broker = p[0].toString();
    s.wertpapier = p[1].toString();
    s.isin = p[2].toString();
    s.typ = p[3].toString();
    s.stueck = p[4].toDouble();
    s.kaufkurs = p[5].toDouble();
    s.kaufpreis = p[6].toDouble();
    const SplitZahlen z = splitRechnen(stueckNeu, s.stueck, s.kaufkurs, s.typ);
    s.stueckNeu = z.stueckNeu;
    s.kaufkursNeu = z.kaufkursNeu;
    s.preisNeu = z.preisNeu;
    return s;
}

// The user operations of the table below, each a real core operation.
void ausfuehren(Buch& b, const QString& art) {
    Database& db = b.db();
    if (art == QLatin1String("kauf-neu")) {
        QCOMPARE(
            DepotKaufBuchen(db, kauf(QStringLiteral("DE0008404005"), QStringLiteral("Allianz SE"), 3, 250))
                .fehler,
            Eingabefehler::Keiner);
    } else if (art == QLatin1String("zukauf")) {
        Kauf k = kauf(kBasf, QStringLiteral("BASF SE"), 5, 44);
        k.dialog = KaufDialog::Zukauf;
        k.positionId = b.basf;
        QCOMPARE(DepotKaufBuchen(db, k).fehler, Eingabefehler::Keiner);
    } else if (art == QLatin1String("verkauf-teil")) {
        QCOMPARE(DepotVerkaufBuchen(db, verkauf(db, b.basf, 4, 50)).fehler, Eingabefehler::Keiner);
    } else if (art == QLatin1String("verkauf-voll")) {
        const VerkaufErgebnis e = DepotVerkaufBuchen(db, verkauf(db, b.basf, 10, 50));
        QCOMPARE(e.fehler, Eingabefehler::Keiner);
        QVERIFY(e.vollverkauf);
    } else if (art == QLatin1String("split")) {
        QCOMPARE(positionSplitten(db, split(db, b.basf, 100)).fehler, Eingabefehler::Keiner);
    } else if (art == QLatin1String("kurs-manuell")) {
        QCOMPARE(setAktuellerKurs(db, b.basf, 51.25), Eingabefehler::Keiner);
    } else if (art == QLatin1String("buchung-neu")) {
        QVERIFY(buchungEinfuegen(db, Buch::buchung(QStringLiteral("Zinsen"), 3.2)) > 0);
    } else if (art == QLatin1String("buchung-aendern")) {
        Buchung x = Buch::buchung(QStringLiteral("Einzahlung"), 1500);
        x.id = b.einzahlung;
        x.notiz = QStringLiteral("geändert");
        QVERIFY(buchungAendern(db, x));
    } else if (art == QLatin1String("buchung-loeschen")) {
        QVERIFY(buchungLoeschen(db, b.einzahlung));
    } else if (art == QLatin1String("broker-anlegen")) {
        QVERIFY(brokerAnlegen(db, QStringLiteral("Scalable"), true) > 0); // moves the standard mark too
    } else if (art == QLatin1String("broker-loeschen")) {
        brokerLoeschen(
            db,
            db.value(QStringLiteral("SELECT id FROM broker WHERE name = 'Trade Republic';")).toLongLong());
    } else if (art == QLatin1String("farbschema")) {
        farbschemaSpeichern(db, farbschemata().last().name);
    } else if (art == QLatin1String("csv-import")) {
        const ImportErgebnis e =
            csvImportieren(db, CsvArt::Konten,
                           "Datum;Buchungsart;Kontoname;Betrag;Steuern;ISIN;Wertpapier;Notiz\n"
                           "2024-01-02;Einzahlung;Comdirect;500,00;0;;;a\n"
                           "2024-01-03;Gebühren;Comdirect;-4,90;0;;;b\n"
                           "2024-01-04;Dividende;Comdirect;7,10;1,20;DE000BASF111;BASF SE;c\n");
        QCOMPARE(e.status, ImportErgebnis::Status::Fertig);
        QCOMPARE(e.zeilen, 3);
    } else {
        QFAIL(qPrintable(art));
    }
}

// A booking recorded as one change, with the given description.
qint64 buchungAlsAenderung(Database& db, const QString& beschreibung, double betrag = 7) {
    Aenderung a(db, beschreibung);
    const qint64 id = buchungEinfuegen(db, Buch::buchung(QStringLiteral("Zinsen"), betrag));
    a.commit();
    return id;
}

int verlaufLaenge(Database& db) {
    return int(aenderungen(db).size());
}

} // namespace

class TstAenderungen : public QObject {
    Q_OBJECT

private Q_SLOTS:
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
    void buchungenDerKontenseite();
};

void TstAenderungen::rueckgaengigUndWiederholen_data() {
    QTest::addColumn<QString>("art");
    for (const char* art : {"kauf-neu", "zukauf", "verkauf-teil", "verkauf-voll", "split", "kurs-manuell",
                            "buchung-neu", "buchung-aendern", "buchung-loeschen", "broker-anlegen",
                            "broker-loeschen", "farbschema", "csv-import"})
        QTest::newRow(art) << QString::fromLatin1(art);
}

void TstAenderungen::rueckgaengigUndWiederholen() {
    QFETCH(QString, art);
    Buch b;
    const QString vorher = inhalt(b.db());
    {
        Aenderung a(b.db(), art);
        ausfuehren(b, art);
        a.commit();
    }
    const QString nachher = inhalt(b.db());
    QVERIFY(nachher != vorher);
    const auto liste = aenderungen(b.db());
    QCOMPARE(liste.size(), 1);
    QCOMPARE(liste[0].beschreibung, art);
    QVERIFY(liste[0].zeilen > 0);
    QCOMPARE(liste[0].zeit, kZeit);
    QCOMPARE(rueckgaengigText(b.db()), std::optional<QString>(QStringLiteral("Rückgängig: ") + art));
    QCOMPARE(wiederholenText(b.db()), std::nullopt);

    const UndoErgebnis u = rueckgaengigMachen(b.db());
    QCOMPARE(u.status, UndoStatus::Erledigt);
    QCOMPARE(u.beschreibung, art);
    QCOMPARE(inhalt(b.db()), vorher);
    QVERIFY(aenderungen(b.db())[0].rueckgaengig);
    QCOMPARE(rueckgaengigText(b.db()), std::nullopt);
    QCOMPARE(wiederholenText(b.db()), std::optional<QString>(QStringLiteral("Wiederholen: ") + art));
    QCOMPARE(rueckgaengigMachen(b.db()).status, UndoStatus::NichtsRueckgaengig);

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

void TstAenderungen::nachNeuemOeffnen() {
    Buch b;
    const QString vorher = inhalt(b.db());
    {
        Aenderung a(b.db(), QStringLiteral("Import"));
        ausfuehren(b, QStringLiteral("csv-import"));
        a.commit();
    }
    const QString nachher = inhalt(b.db());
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
    QTest::addColumn<QString>("art");
    QTest::addColumn<QString>("vonHand");
    // The import's last row changed: the first two must not be taken back alone.
    QTest::newRow("zeile geändert") << "csv-import"
                                    << "UPDATE konto SET betrag = 999 WHERE notiz = 'c';";
    QTest::newRow("zeile fehlt") << "buchung-neu"
                                 << "DELETE FROM konto WHERE buchungsart = 'Zinsen';";
    QTest::newRow("id neu vergeben") << "buchung-loeschen"
                                     << "INSERT INTO konto (id, datum, buchungsart, betrag) "
                                        "VALUES (%E, '2024-01-01', 'Zinsen', 1);";
    QTest::newRow("position geändert") << "kurs-manuell"
                                       << "UPDATE depot SET aktuellerkurs = 47;";
    QTest::newRow("gekaufte position geändert") << "kauf-neu"
                                                << "UPDATE depot SET stueck = 4 WHERE isin = 'DE0008404005';";
}

void TstAenderungen::konfliktAendertNichts() {
    QFETCH(QString, art);
    QFETCH(QString, vonHand);
    Buch b;
    {
        Aenderung a(b.db(), art);
        ausfuehren(b, art);
        a.commit();
    }
    // e.g. an older release, which records nothing
    b.db().exec(QString(vonHand).replace(QStringLiteral("%E"), QString::number(b.einzahlung)));
    depotBewerten(b.db(), false, kZeit.date());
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
    QTest::addColumn<QString>("art");
    QTest::addColumn<QString>("trigger");
    QTest::newRow("löschen verboten") << "buchung-neu"
                                      << "CREATE TRIGGER nein BEFORE DELETE ON konto "
                                         "BEGIN SELECT RAISE(ABORT, 'gesperrt'); END;";
    QTest::newRow("letzte zeile gesperrt")
        << "csv-import"
        << "CREATE TRIGGER nein BEFORE DELETE ON konto WHEN old.notiz = 'c' "
           "BEGIN SELECT RAISE(ABORT, 'gesperrt'); END;";
    QTest::newRow("einfügen verboten") << "buchung-loeschen"
                                       << "CREATE TRIGGER nein BEFORE INSERT ON konto "
                                          "BEGIN SELECT RAISE(ABORT, 'gesperrt'); END;";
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
    b.db().exec(trigger);
    const QByteArray datei = readAll(b.t.path);
    const UndoErgebnis e = rueckgaengigMachen(b.db());
    QCOMPARE(e.status, UndoStatus::Fehlgeschlagen);
    QVERIFY(
        undoMeldung(e).startsWith(QStringLiteral("„%1“ konnte nicht rückgängig gemacht werden: ").arg(art)));
    QCOMPARE(readAll(b.t.path), datei);
    QVERIFY(!aenderungen(b.db())[0].rueckgaengig);
}

void TstAenderungen::neueAenderungVerwirftWiederholen() {
    Buch b;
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
            Aenderung innen(b.db(), QStringLiteral("Innen"));
            buchungEinfuegen(b.db(), Buch::buchung(QStringLiteral("Zinsen"), 1));
            innen.commit();
        }
        {
            Aenderung verworfen(b.db(), QStringLiteral("Verworfen"));
            buchungEinfuegen(b.db(), Buch::buchung(QStringLiteral("Zinsen"), 2));
        } // no commit: rolls back to its savepoint only
        ausfuehren(b, QStringLiteral("kauf-neu"));
        aussen.commit();
    }
    const auto liste = aenderungen(b.db());
    QCOMPARE(liste.size(), 1);
    QCOMPARE(liste[0].beschreibung, QStringLiteral("Außen"));
    QCOMPARE(liste[0].zeilen, 3); // booking 1, the position, its order
    QCOMPARE(b.db().value(QStringLiteral("SELECT count(*) FROM konto WHERE betrag = 2;")).toInt(), 0);
    QCOMPARE(rueckgaengigMachen(b.db()).status, UndoStatus::Erledigt);
    QCOMPARE(inhalt(b.db()), vorher);
}

void TstAenderungen::abgebrocheneAenderungZeichnetNichtsAuf() {
    Buch b;
    const QString vorher = inhalt(b.db());
    {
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
    QCOMPARE(aenderungen(b.db())[0].zeilen, 1);
    b.db().exec(QStringLiteral("UPDATE depot SET marktwert = 1, gv = 2, gvp = 3, gewichtung = 4;"));
    QCOMPARE(rueckgaengigMachen(b.db()).status, UndoStatus::Erledigt);
    QCOMPARE(b.db().value(QStringLiteral("SELECT aktuellerkurs FROM depot;")).toDouble(), 47.0);
}

void TstAenderungen::verlaufBegrenzt() {
    Buch b;
    b.db().exec(QStringLiteral("PRAGMA synchronous = OFF;"));
    const qint64 erste = [&] {
        buchungAlsAenderung(b.db(), QStringLiteral("0"));
        return aenderungen(b.db())[0].id;
    }();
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
    const qint64 zinsen = buchungAlsAenderung(b.db(), QStringLiteral("A"));
    const qint64 a = aenderungen(b.db())[0].id;
    for (const char* art : {"kauf-neu", "broker-anlegen"}) {
        Aenderung x(b.db(), QString::fromLatin1(art));
        ausfuehren(b, QString::fromLatin1(art));
        x.commit();
    }
    const QString nachher = inhalt(b.db());

    // The oldest of the three no longer fits: none of the three is undone.
    b.db().exec(QStringLiteral("UPDATE konto SET notiz = 'von Hand' WHERE id = :ID;"), {{":ID", zinsen}});
    const QByteArray datei = readAll(b.t.path);
    QCOMPARE(bisHierherRueckgaengig(b.db(), a).status, UndoStatus::Konflikt);
    QCOMPARE(readAll(b.t.path), datei);
    b.db().exec(QStringLiteral("UPDATE konto SET notiz = 'Notiz' WHERE id = :ID;"), {{":ID", zinsen}});

    const UndoErgebnis e = bisHierherRueckgaengig(b.db(), a);
    QCOMPARE(e.status, UndoStatus::Erledigt);
    QCOMPARE(e.anzahl, 3);
    QCOMPARE(inhalt(b.db()), vorher);
    QCOMPARE(bisHierherRueckgaengig(b.db(), a).status, UndoStatus::Unbekannt);
    QCOMPARE(wiederholenText(b.db()), std::optional<QString>(QStringLiteral("Wiederholen: A")));
    for (int i = 0; i < 3; ++i)
        QCOMPARE(wiederholen(b.db()).status, UndoStatus::Erledigt);
    QCOMPARE(inhalt(b.db()), nachher);
}

void TstAenderungen::nurLesenVerweigert() {
    Buch b;
    buchungAlsAenderung(b.db(), QStringLiteral("A"));
    b.t.db.reset();
    Database lesen(b.t.path, Database::OpenMode::ReadOnly);
    lesen.nurLesenSetzen();
    const UndoErgebnis e = rueckgaengigMachen(lesen);
    QCOMPARE(e.status, UndoStatus::NurLesen);
    QVERIFY(!undoMeldung(e).isEmpty());
    QCOMPARE(wiederholen(lesen).status, UndoStatus::NurLesen);
    QCOMPARE(rueckgaengigText(lesen), std::nullopt);
    QCOMPARE(aenderungen(lesen).size(), 1); // the history can still be read
}

void TstAenderungen::filterLaesstChangesetOhneAusgelasseneUnveraendert() {
    Buch b;
    Database& db = b.db();
    sqlite3_session* s = nullptr;
    QCOMPARE(sqlite3session_create(db.handle(), "main", &s), SQLITE_OK);
    QCOMPARE(sqlite3session_attach(s, "konto"), SQLITE_OK);
    QCOMPARE(sqlite3session_attach(s, "wertpapiere"), SQLITE_OK);
    // Values of every kind and lengths that need one, two and three length bytes.
    db.exec(QStringLiteral("INSERT INTO konto (datum, buchungsart, betrag, steuern, isin, notiz) VALUES "
                           "('2024-01-01', NULL, -1.25, 3, :Lang, :Blob);"),
            {{":Lang", QString(200, QLatin1Char('x'))}, {":Blob", QByteArray(20000, '\x7f')}});
    db.exec(QStringLiteral("UPDATE konto SET betrag = 9007199254740993, notiz = 'ä' WHERE id = :ID;"),
            {{":ID", b.einzahlung}});
    db.exec(QStringLiteral("DELETE FROM konto WHERE buchungsart = 'Dividende';"));
    db.exec(QStringLiteral("UPDATE wertpapiere SET kurs = 1e300, zielkurs = -0.0;"));
    int n = 0;
    void* p = nullptr;
    QCOMPARE(sqlite3session_changeset(s, &n, &p), SQLITE_OK);
    const QByteArray roh(static_cast<const char*>(p), n);
    sqlite3_free(p);
    sqlite3session_delete(s);
    const GefilterteAenderung g = ohneAusgelasseneSpalten(db, roh);
    QCOMPARE(g.zeilen, 5);
    QCOMPARE(g.changeset.toHex(), roh.toHex());
}

// The accounts page's new/edit/delete, each one named change; a refused or
// missing booking records none.
void TstAenderungen::buchungenDerKontenseite() {
    Buch b;
    Database& db = b.db();
    const QString anfang = inhalt(db);
    const qint64 neu = buchungNeuErfassen(db, Buch::buchung(QStringLiteral("Zinsen"), 4));
    QVERIFY(neu > 0);
    const QString nachNeu = inhalt(db);
    Buchung x = Buch::buchung(QStringLiteral("Zinsen"), 5);
    x.id = neu;
    QVERIFY(buchungBearbeiten(db, x));
    const QString nachBearbeiten = inhalt(db);
    QVERIFY(buchungEntfernen(db, b.einzahlung));

    Buchung unsinn = Buch::buchung(QStringLiteral("Zinsen"), qInf());
    QCOMPARE(buchungNeuErfassen(db, unsinn), 0);
    unsinn.id = neu;
    QVERIFY(!buchungBearbeiten(db, unsinn));
    QVERIFY(!buchungEntfernen(db, 99999));

    QStringList namen;
    for (const AenderungsEintrag& e : aenderungen(db))
        namen << e.beschreibung;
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

QTEST_GUILESS_MAIN(TstAenderungen)
#include "tst_aenderungen.moc"
