#include "undo/Rueckgaengig.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/DbMeldung.h"
#include "db/GrosserCache.h"

#include "undo/Aenderung.h"
#include "undo/Aufzeichnung.h"
#include "undo/Pruefung.h"
#include "undo/Verdichtung.h"
#include "undo/Verlauf.h"
#include <optional>

#include "undo/SqliteSitzung.h"
#include <cstring>
#include <QByteArray>
#include <QHash>
#include <QVector>
#include <vector>

namespace ww {

namespace {

// Whether two values are the same as SQLite's "IS" sees them.
bool gleich(sqlite3_value* a, sqlite3_value* b) {
    // An integer and a float count as one class, so 5 and 5.0 are the same; otherwise the types
    // must match, so text never equals a blob with the same bytes. Unlike SQL's "=", two NULLs are
    // the same.
    const int ta = sqlite3_value_type(a), tb = sqlite3_value_type(b);
    const bool za = ta == SQLITE_INTEGER || ta == SQLITE_FLOAT,
               zb = tb == SQLITE_INTEGER || tb == SQLITE_FLOAT;
    if (za && zb) {
        if (ta == SQLITE_INTEGER && tb == SQLITE_INTEGER)
            return sqlite3_value_int64(a) == sqlite3_value_int64(b);
        return sqlite3_value_double(a) == sqlite3_value_double(b);
    }
    if (ta != tb)
        return false;
    if (ta == SQLITE_NULL)
        return true;
    const int n = sqlite3_value_bytes(a);
    if (n != sqlite3_value_bytes(b))
        return false;
    const void* pa =
        ta == SQLITE_TEXT ? static_cast<const void*>(sqlite3_value_text(a)) : sqlite3_value_blob(a);
    const void* pb =
        tb == SQLITE_TEXT ? static_cast<const void*>(sqlite3_value_text(b)) : sqlite3_value_blob(b);
    // The length is tested first because SQLite hands out a null pointer for an empty blob, which
    // memcmp must not get.
    return n == 0 || std::memcmp(pa, pb, std::size_t(n)) == 0;
}

// State of one sqlite3changeset_apply() run, passed to the conflict handler as its context.
// `ausgelassen` keeps the left-out columns per table, so they are looked up once and not for every
// conflicting row.
struct Anwendung {
    Database* db = nullptr;
    QHash<QString, std::vector<bool>> ausgelassen;
    int konflikt = 0; // the conflict kind that stopped the run, 0 when none
};

// A row that differs from the record only in left-out columns (a position's
// market value, rewritten by every valuation since) is still the user's row:
// the change is applied to it (REPLACE: the row is deleted or updated as
// recorded; the valuation rewrites those columns afterwards). Any other
// conflict stops the whole run, and the transaction around it rolls back: a
// change is never applied in part.
int konfliktBehandeln(void* ctx, int art, sqlite3_changeset_iter* it) {
    auto* anwendung = static_cast<Anwendung*>(ctx);
    const char* name = nullptr;
    int nCol = 0, op = 0, indirekt = 0;
    if (art == SQLITE_CHANGESET_DATA && sqlite3changeset_op(it, &name, &nCol, &op, &indirekt) == SQLITE_OK &&
        op != SQLITE_INSERT) {
        const QString tabelle = QString::fromUtf8(name);
        // The settings row is never replaced: the check lets no change reach
        // its left-out columns, and this stays so whatever the check missed.
        if (tabelle.compare(QLatin1String("version"), Qt::CaseInsensitive) == 0) {
            if (anwendung->konflikt == 0)
                anwendung->konflikt = art;
            return SQLITE_CHANGESET_ABORT;
        }
        if (!anwendung->ausgelassen.contains(tabelle))
            anwendung->ausgelassen.insert(tabelle, ausgelasseneSpalten(*anwendung->db, tabelle, nCol));
        const std::vector<bool>& ohne = anwendung->ausgelassen[tabelle];
        bool nurAusgelassene = true;
        for (int i = 0; i < nCol && nurAusgelassene; ++i) {
            sqlite3_value* erwartet = nullptr;
            sqlite3_value* jetzt = nullptr;
            if (sqlite3changeset_old(it, i, &erwartet) != SQLITE_OK ||
                sqlite3changeset_conflict(it, i, &jetzt) != SQLITE_OK)
                nurAusgelassene = false;
            else if (erwartet && jetzt && !gleich(erwartet, jetzt) && !ohne[std::size_t(i)])
                nurAusgelassene = false;
        }
        if (nurAusgelassene)
            return SQLITE_CHANGESET_REPLACE;
    }
    if (anwendung->konflikt == 0)
        anwendung->konflikt = art;
    return SQLITE_CHANGESET_ABORT;
}

// Stored bytes from which a step writes enough rows to want a larger page cache.
constexpr qint64 kGrosserSchritt = 256 * 1024;

struct Eintrag {
    qint64 id = 0;
    QString beschreibung;
    qint64 laenge = 0; // stored bytes, read without the record
    bool blob = false;
};

UndoErgebnis ergebnis(const Eintrag& e, UndoStatus status, const QString& detail = {}) {
    UndoErgebnis r;
    r.status = status;
    r.beschreibung = e.beschreibung;
    r.detail = detail;
    return r;
}

// A database failure while a change is applied, as its German sentence.
QString fehlerSatz(int code) {
    const QString satz = dbFehlerArtSatz(dbFehlerArt(DbError(QString(), code)));
    return satz.isEmpty() ? QStringLiteral("Die Datenbank hat die Änderung nicht angenommen.") : satz;
}

// Applies one recorded change (inverted for an undo). Erledigt or why not.
// summe: what the step's changes unpacked so far; this one's size is added.
UndoErgebnis anwenden(Database& db, const Eintrag& e, bool umkehren, qint64& summe) {
    // The record is checked before SQLite is given any of it: the history is
    // read from the file, and a crafted record could crash the apply, bring
    // back an old password or unpack to gigabytes.
    if (!e.blob || e.laenge == 0)
        return ergebnis(e, UndoStatus::Beschaedigt);
    if (e.laenge > kVerlaufMaxBytes) // a stored record is never larger than its changeset
        return ergebnis(e, UndoStatus::ZuGross);
    QByteArray changeset = db.value(QStringLiteral("SELECT changeset FROM aenderung WHERE id = :ID;"),
                                    {{QStringLiteral(":ID"), e.id}})
                               .toByteArray();
    try {
        const qint64 groesse = entpackteGroesse(changeset);
        if (groesse > kVerlaufMaxBytes)
            return ergebnis(e, UndoStatus::ZuGross);
        if (summe + groesse > kVerlaufMaxBytes) {
            UndoErgebnis r = ergebnis(e, UndoStatus::ZuGross);
            r.mitSpaeteren = true;
            return r;
        }
        summe += groesse;
        changeset = entpacken(changeset);
    } catch (const DbError&) {
        return ergebnis(e, UndoStatus::Beschaedigt);
    }
    if (!changesetGueltig(db, changeset))
        return ergebnis(e, UndoStatus::Beschaedigt);
    if (umkehren) {
        int n = 0;
        void* p = nullptr;
        const int rc = sqlite3changeset_invert(int(changeset.size()), changeset.constData(), &n, &p);
        if (rc != SQLITE_OK) {
            sqlite3_free(p);
            return rc == SQLITE_CORRUPT ? ergebnis(e, UndoStatus::Beschaedigt)
                                        : ergebnis(e, UndoStatus::Fehlgeschlagen, fehlerSatz(rc));
        }
        changeset = QByteArray(static_cast<const char*>(p), n);
        sqlite3_free(p);
    }
    Anwendung anwendung;
    anwendung.db = &db;
    const int rc = sqlite3changeset_apply(db.handle(), int(changeset.size()), changeset.data(), nullptr,
                                          &konfliktBehandeln, &anwendung);
    if (rc == SQLITE_OK)
        return ergebnis(e, UndoStatus::Erledigt);
    if (anwendung.konflikt == SQLITE_CHANGESET_DATA || anwendung.konflikt == SQLITE_CHANGESET_NOTFOUND ||
        anwendung.konflikt == SQLITE_CHANGESET_CONFLICT)
        return ergebnis(e, UndoStatus::Konflikt);
    if (anwendung.konflikt != 0)
        return ergebnis(
            e, UndoStatus::Fehlgeschlagen,
            QStringLiteral("Eine Regel der Datenbank (etwa ein Trigger) lässt die Änderung nicht zu."));
    // The apply's own code names the cause (SQLITE_FULL); the connection's
    // may already tell of a later statement.
    return ergebnis(e, UndoStatus::Fehlgeschlagen, fehlerSatz(rc));
}

// The chosen changes, without their records: those are read one at a time.
QVector<Eintrag> eintraege(Database& db, const QString& bedingung, const Params& params = {}) {
    QVector<Eintrag> result;
    Statement st(db, QStringLiteral("SELECT id, substr(beschreibung, 1, :Zeichen), length(changeset), "
                                    "typeof(changeset) = 'blob' FROM aenderung WHERE ") +
                         bedingung);
    st.bindAll(params);
    st.bind(QStringLiteral(":Zeichen"), kBeschreibungLesen);
    while (st.step()) {
        Eintrag e;
        e.id = st.integer(0);
        e.beschreibung = beschreibungZeile(st.text(1));
        e.laenge = st.integer(2);
        e.blob = st.integer(3) != 0;
        result.append(e);
    }
    return result;
}

// Runs the chosen changes in order in one transaction: every one or none.
UndoErgebnis ausfuehren(Database& db, bool wiederholung, const QString& auswahl, const Params& params,
                        UndoStatus leer) {
    UndoErgebnis r;
    r.wiederholen = wiederholung;
    if (db.readOnly()) {
        r.status = UndoStatus::NurLesen;
        return r;
    }
    if (Aenderung::offen(db)) {
        r.status = UndoStatus::AenderungOffen;
        return r;
    }
    if (!verlaufVorhanden(db)) {
        r.status = leer;
        return r;
    }
    std::optional<GrosserCache> cache; // outlives the transaction
    Transaction tx(db);
    const QVector<Eintrag> liste = eintraege(db, auswahl, params);
    if (liste.isEmpty()) {
        r.status = leer;
        return r;
    }
    // Only a step of many rows rereads index pages; a small one needs no larger cache.
    qint64 bytes = 0;
    for (const Eintrag& e : liste)
        bytes += e.laenge;
    if (bytes >= kGrosserSchritt)
        cache.emplace(db);
    Statement markieren(db,
                        QStringLiteral("UPDATE aenderung SET rueckgaengig = :Rueckgaengig WHERE id = :ID;"));
    qint64 summe = 0; // the whole step is bounded as one change is
    for (const Eintrag& e : liste) {
        UndoErgebnis einzeln = anwenden(db, e, !wiederholung, summe);
        if (einzeln.status != UndoStatus::Erledigt) {
            einzeln.wiederholen = wiederholung;
            return einzeln; // tx rolls back whatever went before
        }
        markieren.reset();
        markieren.bind(QStringLiteral(":Rueckgaengig"), wiederholung ? 0 : 1);
        markieren.bind(QStringLiteral(":ID"), e.id);
        markieren.step();
    }
    tx.commit();
    r.anzahl = int(liste.size());
    r.beschreibung = liste.first().beschreibung;
    return r;
}

// The change the next undo takes back and the one the next redo brings
// again; the menu names the same ones.
const QString kNaechstesRueckgaengig = QStringLiteral("rueckgaengig = 0 ORDER BY id DESC LIMIT 1;");
const QString kNaechstesWiederholen = QStringLiteral("rueckgaengig = 1 ORDER BY id ASC LIMIT 1;");

std::optional<QString> menuText(Database& db, const QString& auswahl, const QString& vorsatz) {
    if (db.readOnly() || !verlaufVorhanden(db))
        return std::nullopt;
    const QVector<Eintrag> liste = eintraege(db, auswahl);
    if (liste.isEmpty())
        return std::nullopt;
    return vorsatz + liste.first().beschreibung;
}

} // namespace

UndoErgebnis rueckgaengigMachen(Database& db) {
    return ausfuehren(db, false, kNaechstesRueckgaengig, {}, UndoStatus::NichtsRueckgaengig);
}

UndoErgebnis wiederholen(Database& db) {
    return ausfuehren(db, true, kNaechstesWiederholen, {}, UndoStatus::NichtsWiederholen);
}

UndoErgebnis bisHierherRueckgaengig(Database& db, qint64 id) {
    // Only a change not yet undone qualifies; the later ones are then all not undone either.
    if (!db.readOnly() && verlaufVorhanden(db) &&
        !db.value(QStringLiteral("SELECT 1 FROM aenderung WHERE id = :ID AND rueckgaengig = 0;"),
                  {{QStringLiteral(":ID"), id}})
             .isValid()) {
        UndoErgebnis r;
        r.status = UndoStatus::Unbekannt;
        return r;
    }
    return ausfuehren(db, false, QStringLiteral("rueckgaengig = 0 AND id >= :ID ORDER BY id DESC;"),
                      {{QStringLiteral(":ID"), id}}, UndoStatus::Unbekannt);
}

QString undoMeldung(const UndoErgebnis& e) {
    const QString was = e.wiederholen ? QStringLiteral("wiederholt") : QStringLiteral("rückgängig gemacht");
    switch (e.status) {
    case UndoStatus::Erledigt:
        return {};
    case UndoStatus::NichtsRueckgaengig:
        return QStringLiteral("Es gibt keine Änderung, die rückgängig gemacht werden kann.");
    case UndoStatus::NichtsWiederholen:
        return QStringLiteral("Es gibt keine rückgängig gemachte Änderung, die wiederholt werden kann.");
    case UndoStatus::Unbekannt:
        return QStringLiteral(
            "Diese Änderung steht nicht mehr im Verlauf oder ist bereits rückgängig gemacht.");
    case UndoStatus::NurLesen:
        return QStringLiteral("Die Datenbank ist nur zum Lesen geöffnet; Änderungen können nicht %1 werden.")
            .arg(was);
    case UndoStatus::AenderungOffen:
        return QStringLiteral("Gerade wird eine Änderung gespeichert; bitte danach erneut versuchen.");
    case UndoStatus::Konflikt:
        return QStringLiteral("„%1“ kann nicht %2 werden: Die betroffenen Daten wurden inzwischen anders "
                              "geändert (etwa von einer älteren Programmversion oder von Hand). Das Buch "
                              "bleibt unverändert.")
            .arg(e.beschreibung, was);
    case UndoStatus::Beschaedigt:
        return QStringLiteral("„%1“ kann nicht %2 werden: Der Eintrag im Änderungsverlauf ist beschädigt "
                              "oder stammt nicht von diesem Programm. Das Buch bleibt unverändert.")
            .arg(e.beschreibung, was);
    case UndoStatus::ZuGross:
        return e.mitSpaeteren
                   // Only a step of several undoes runs into this.
                   ? QStringLiteral(
                         "„%1“ kann nicht zusammen mit den späteren Änderungen rückgängig gemacht "
                         "werden: Zusammen sind sie größer als %2 MB, die Grenze des "
                         "Änderungsverlaufs. Bitte in kleineren Schritten rückgängig machen. Das Buch "
                         "bleibt unverändert.")
                         .arg(e.beschreibung)
                         .arg(kVerlaufMaxBytes / (1024 * 1024))
                   : QStringLiteral(
                         "„%1“ kann nicht %2 werden: Der Eintrag im Änderungsverlauf ist größer als "
                         "%3 MB, die Grenze des Änderungsverlaufs. Das Buch bleibt unverändert.")
                         .arg(e.beschreibung, was)
                         .arg(kVerlaufMaxBytes / (1024 * 1024));
    case UndoStatus::Fehlgeschlagen:
        return QStringLiteral("„%1“ konnte nicht %2 werden. %3 Das Buch bleibt unverändert.")
            .arg(e.beschreibung, was, e.detail);
    }
    return {};
}

std::optional<QString> rueckgaengigText(Database& db) {
    return menuText(db, kNaechstesRueckgaengig, QStringLiteral("Rückgängig: "));
}

std::optional<QString> wiederholenText(Database& db) {
    return menuText(db, kNaechstesWiederholen, QStringLiteral("Wiederholen: "));
}

} // namespace ww
