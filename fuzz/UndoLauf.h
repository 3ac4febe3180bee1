// One run of undo and redo over a history entry from outside, shared by the
// fuzz target fuzz_undo and the replay of its finds (tests/core/tst_fuzzfunde).
//
// The input's first byte chooses the way, the rest is the stored entry:
//   bit 0: undo it, and when that worked, redo it
//   bit 1: store the rest packed as the recorder packs (else as it is)
//   bit 2: undo it together with the entry before it (one step)
// The book is a small one with real recorded changes (undoBuch()); every
// run works on a fresh copy of it in memory.
#pragma once

#include "accounts/Buchung.h"
#include "accounts/Buchungen.h"
#include "common/Clock.h"
#include "csv/CsvImport.h"
#include "db/Database.h"
#include "db/Schema.h"
#include "depot/DepotRows.h"
#include "depot/Kauf.h"
#include "depot/PositionLoeschen.h"
#include "historie/HistorieTabellen.h"
#include "historie/KurshistorieImport.h"
#include "settings/Broker.h"
#include "settings/Farben.h"
#include "settings/Optionen.h"
#include "settings/Wertpapiere.h"
#include "undo/Rueckgaengig.h"
#include "undo/Verdichtung.h"
#include "undo/Verlauf.h"

#include <cstdint>
#include <cstdlib>
#include <QHash>
#include <QStringList>
#include <sqlite3.h>

namespace ww::fuzz {

inline Kauf undoKauf(const QString& isin, const QString& name, double stueck, double kurs) {
    Kauf k;
    k.datum = QDateTime(QDate(2024, 3, 5), QTime(10, 30));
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

inline Buchung undoBuchung(const QString& art, double betrag, const QString& notiz) {
    Buchung b;
    b.setzeDatum(QDate(2024, 2, 1));
    b.buchungsart = art;
    b.kontoname = QStringLiteral("Comdirect");
    b.betrag = betrag;
    b.notiz = notiz;
    return b;
}

// Brokers, securities, positions, bookings and prices, and a history of
// real recorded changes of every table the history records: buys, bookings
// new and deleted, a manual price, settings in `version` and `wp_typ`, a
// broker, a deleted position and imports of bookings and prices. Made once,
// always the same.
inline Database& undoBuch() {
    static Database db(QStringLiteral(":memory:"), Database::OpenMode::CreateIfMissing);
    static const bool angelegt = [] {
        Clock::set(QDateTime(QDate(2024, 3, 5), QTime(10, 30)));
        createSchema(db);
        historieAnlegen(db);
        brokerAnlegen(db, QStringLiteral("Comdirect"), true);
        brokerAnlegen(db, QStringLiteral("Trade Republic"), false);
        wertpapierAnlegen(db, QStringLiteral("BASF SE"), QStringLiteral("DE000BASF111"),
                          QStringLiteral("Aktie"), {});
        DepotKaufBuchen(db, undoKauf(QStringLiteral("DE000BASF111"), QStringLiteral("BASF SE"), 10, 40));
        DepotKaufBuchen(db, undoKauf(QStringLiteral("DE0008404005"), QStringLiteral("Allianz SE"), 3, 250));
        const qint64 einzahlung =
            buchungNeuErfassen(db, undoBuchung(QStringLiteral("Einzahlung"), 1000, QStringLiteral("erste")));
        buchungNeuErfassen(db, undoBuchung(QStringLiteral("Zinsen"), 3.2, QStringLiteral("zweite")));
        buchungEntfernen(db, einzahlung);
        const qint64 basf =
            db.value(QStringLiteral("SELECT id FROM depot WHERE isin = 'DE000BASF111';")).toLongLong();
        setAktuellerKurs(db, basf, 51.25);
        farbschemaSpeichern(db, farbschemata().last().name);
        setGschwelleMitDividenden(db, true);
        typFarbeSpeichern(db, QStringLiteral("Aktie"), 0x00FF00);
        brokerAnlegen(db, QStringLiteral("Scalable"), false);
        csvImportierenAlsAenderung(db, CsvArt::Konten,
                                   "Datum;Buchungsart;Kontoname;Betrag;Steuern;ISIN;Wertpapier;Notiz\n"
                                   "2024-01-02;Einzahlung;Comdirect;500,00;0;;;a\n"
                                   "2024-01-04;Dividende;Comdirect;7,10;1,20;DE000BASF111;BASF SE;c\n");
        kurshistorieImportierenAlsAenderung(db, "ISIN;Datum;Kurs\nDE000BASF111;01.03.2024;44,5\n"
                                                "DE0008404005;2024-03-04;251\n");
        const qint64 allianz =
            db.value(QStringLiteral("SELECT id FROM depot WHERE isin = 'DE0008404005';")).toLongLong();
        positionLoeschen(db, allianz, QStringLiteral("DE0008404005"), QStringLiteral("Comdirect"));
        return true;
    }();
    (void)angelegt;
    return db;
}

// Every row of every table but the history, as text: what a refused step
// must leave exactly as it was. With nurGeschuetzte only what no step may
// change: the tables the history does not record, the book's version,
// password and lock, and the schema.
inline QString undoInhalt(Database& db, bool nurGeschuetzte = false) {
    // One query per table, quoting every value with its type, so that SQLite
    // does the work (it is not instrumented, the run is faster).
    static QHash<QString, QString> abfragen;
    const QString auswahl =
        nurGeschuetzte
            ? QStringLiteral(
                  "SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT IN ('aenderung', "
                  "'broker', 'buchungsart', 'depot', 'konto', 'orderbuch', 'wertpapiere', 'wp_typ', "
                  "'version', 'sparplan', 'kurshistorie') ORDER BY name;")
            : QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'table' AND name <> 'aenderung' "
                             "ORDER BY name;");
    QString text;
    for (const Row& r : db.rows(auswahl)) {
        const QString t = r[0].toString();
        if (!abfragen.contains(t)) {
            QStringList spalten;
            for (const Row& s :
                 db.rows(QStringLiteral("SELECT name FROM pragma_table_info(:T) ORDER BY cid;"),
                         {{QStringLiteral(":T"), t}}))
                spalten << QStringLiteral("quote(\"%1\")").arg(s[0].toString());
            abfragen.insert(t, QStringLiteral("SELECT group_concat(%1, char(10)) FROM (SELECT * FROM \"%2\" "
                                              "ORDER BY rowid);")
                                   .arg(spalten.join(QStringLiteral(" || '|' || ")), t));
        }
        text += t + QLatin1Char('\n') + db.value(abfragen.value(t)).toString() + QLatin1Char('\n');
    }
    text += db.value(QStringLiteral("SELECT group_concat(id || '|' || quote(tabellenversion) || '|' || "
                                    "quote(passwort) || '|' || quote(locked), ';') FROM version;"))
                .toString();
    text += db.value(QStringLiteral("SELECT group_concat(sql, ';') FROM sqlite_schema;")).toString();
    return text;
}

inline bool undoKopie(Database& ziel) {
    sqlite3_backup* kopie = sqlite3_backup_init(ziel.handle(), "main", undoBuch().handle(), "main");
    return kopie && sqlite3_backup_step(kopie, -1) == SQLITE_DONE &&
           sqlite3_backup_finish(kopie) == SQLITE_OK;
}

// One run; the broken promise, or empty when every one held.
inline QString undoLauf(const uint8_t* data, size_t size) {
    if (size == 0)
        return {};
    const uint8_t art = data[0];
    Database db(QStringLiteral(":memory:"), Database::OpenMode::CreateIfMissing);
    if (!undoKopie(db))
        return QStringLiteral("Kopie der Vorlage");
    QByteArray eintrag(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    if (art & 2)
        eintrag = verdichten(eintrag);
    const qint64 davor = db.value(QStringLiteral("SELECT max(id) FROM aenderung;")).toLongLong();
    db.exec(QStringLiteral("INSERT INTO aenderung (zeit, beschreibung, zeilen, changeset, rueckgaengig) "
                           "VALUES ('2024-03-05 10:30:00.000', 'Kurs BASF SE', 1, :C, 0);"),
            {{QStringLiteral(":C"), eintrag}});
    const qint64 id = db.lastInsertId();
    const QString vorher = undoInhalt(db), geschuetzt = undoInhalt(db, true);

    const auto pruefen = [&](const UndoErgebnis& e, const QString& stand, qint64 zuletzt,
                             int rueckgaengig) -> QString {
        const QString meldung = undoMeldung(e);
        if ((e.status == UndoStatus::Erledigt) != meldung.isEmpty())
            return QStringLiteral("Meldung passt nicht zum Ergebnis");
        if (undoInhalt(db, true) != geschuetzt)
            return QStringLiteral("Geschützte Teile geändert");
        const int markiert = db.value(QStringLiteral("SELECT rueckgaengig FROM aenderung WHERE id = :ID;"),
                                      {{QStringLiteral(":ID"), zuletzt}})
                                 .toInt();
        if (e.status != UndoStatus::Erledigt) {
            if (undoInhalt(db) != stand)
                return QStringLiteral("Abgelehnt, aber geändert: ") + meldung;
            if (markiert != 1 - rueckgaengig)
                return QStringLiteral("Abgelehnt, aber als erledigt markiert");
        } else if (markiert != rueckgaengig) {
            return QStringLiteral("Erledigt, aber nicht markiert");
        }
        return {};
    };

    const UndoErgebnis u = (art & 4) ? bisHierherRueckgaengig(db, davor) : rueckgaengigMachen(db);
    if (QString f = pruefen(u, vorher, id, 1); !f.isEmpty())
        return f;
    if (!(art & 1) || u.status != UndoStatus::Erledigt)
        return {};
    const QString zurueck = undoInhalt(db);
    const UndoErgebnis w = wiederholen(db);
    return pruefen(w, zurueck, (art & 4) ? davor : id, 0);
}

} // namespace ww::fuzz
