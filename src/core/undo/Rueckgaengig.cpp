/*
 * Undoes and redoes recorded changes by applying their changesets to the book, inverted for an
 * undo and as recorded for a redo. The public functions differ mainly in the SQL that picks rows
 * from `aenderung`; ausfuehren() checks the preconditions, opens the transaction and hands each
 * row to anwenden(), which unpacks, checks and applies it. Rows that no longer match go to
 * konfliktBehandeln(), which either lets the change through or stops the run. The flag
 * `rueckgaengig` is switched in the same transaction as the data, so history and book cannot
 * disagree.
 */
#include "undo/Rueckgaengig.h"

#include "db/Database.h"
#include "db/GrosserCache.h"
#include "undo/Aenderung.h"
#include "undo/Aufzeichnung.h"
#include "undo/Verdichtung.h"
#include "undo/Verlauf.h"

#include "undo/SqliteSitzung.h"
#include <cstring>
#include <QByteArray>
#include <QHash>
#include <QSet>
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
    // Only a DATA conflict has a row with the same key but other values to compare. An insert
    // carries no old values, and SQLite accepts REPLACE only for DATA and CONFLICT; answering
    // another kind with it would make the apply fail as misuse.
    if (art == SQLITE_CHANGESET_DATA && sqlite3changeset_op(it, &name, &nCol, &op, &indirekt) == SQLITE_OK &&
        op != SQLITE_INSERT) {
        const QString tabelle = QString::fromUtf8(name);
        if (!anwendung->ausgelassen.contains(tabelle))
            anwendung->ausgelassen.insert(tabelle, ausgelasseneSpalten(*anwendung->db, tabelle, nCol));
        const std::vector<bool>& ohne = anwendung->ausgelassen[tabelle];
        bool nurAusgelassene = true;
        for (int i = 0; i < nCol && nurAusgelassene; ++i) {
            // For an update, `erwartet` stays null for a column the change neither touches nor
            // uses as key; such a column is not compared. Example: undoing a new position deletes
            // its row, whose old values say marktwert 0 while the valuation has since written
            // 1250. Only that left-out column differs, so the row is deleted. Had the name
            // differed too, the run would stop.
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
    // After an abort SQLite returns just SQLITE_ABORT, so the kind is kept here for anwenden() to
    // tell a changed row from a broken rule.
    if (anwendung->konflikt == 0)
        anwendung->konflikt = art;
    return SQLITE_CHANGESET_ABORT;
}

// Every table of the changeset must be in the book with the recorded number
// of columns: the extension would skip another table's rows silently.
bool passtZumBuch(Database& db, const QByteArray& changeset) {
    try {
        for (const ChangesetInhalt::Tabelle& t : changesetInhalt(changeset).tabellen)
            if (db.value(QStringLiteral("SELECT count(*) FROM pragma_table_info(:Tabelle);"),
                         {{QStringLiteral(":Tabelle"), t.name}})
                    .toLongLong() != t.spalten)
                return false;
    } catch (const DbError&) {
        return false;
    }
    return true;
}

// One history row as stored: the changeset may still be packed, and anwenden() unpacks it.
struct Eintrag {
    qint64 id = 0;
    QString beschreibung;
    QByteArray changeset;
};

// Applies one recorded change (inverted for an undo). Erledigt or why not.
UndoErgebnis anwenden(Database& db, const Eintrag& e, bool umkehren) {
    // The status starts as Erledigt and is changed only on failure. Nothing is rolled back here
    // beyond the failed apply itself; changes applied earlier in the same run are undone by the
    // caller's transaction.
    UndoErgebnis r;
    r.beschreibung = e.beschreibung;
    QByteArray changeset;
    try {
        changeset = entpacken(e.changeset);
    } catch (const DbError& fehler) {
        r.status = UndoStatus::Fehlgeschlagen;
        r.detail = fehler.message();
        return r;
    }
    if (!passtZumBuch(db, changeset)) {
        r.status = UndoStatus::Konflikt;
        return r;
    }
    // Inverting turns inserts into deletes and the reverse, and swaps old and new values of
    // updates. The old values then describe the row as the change left it, which is what the apply
    // compares with the book.
    if (umkehren) {
        int n = 0;
        void* p = nullptr;
        const int rc = sqlite3changeset_invert(int(changeset.size()), changeset.constData(), &n, &p);
        if (rc != SQLITE_OK) {
            sqlite3_free(p);
            r.status = UndoStatus::Fehlgeschlagen;
            r.detail = QString::fromUtf8(sqlite3_errstr(rc));
            return r;
        }
        // The bytes are copied before SQLite's buffer is released; the buffer came from SQLite's
        // allocator and must go back through sqlite3_free().
        changeset = QByteArray(static_cast<const char*>(p), n);
        sqlite3_free(p);
    }
    Anwendung anwendung;
    anwendung.db = &db;
    // Without a filter callback the rows of every table in the changeset are applied.
    const int rc = sqlite3changeset_apply(db.handle(), int(changeset.size()), changeset.data(), nullptr,
                                          &konfliktBehandeln, &anwendung);
    if (rc == SQLITE_OK)
        return r;
    // These three kinds mean the rows are not as the change expects: other values, row gone, or
    // key already taken. A conflict answered with REPLACE never sets `konflikt`.
    if (anwendung.konflikt == SQLITE_CHANGESET_DATA || anwendung.konflikt == SQLITE_CHANGESET_NOTFOUND ||
        anwendung.konflikt == SQLITE_CHANGESET_CONFLICT) {
        r.status = UndoStatus::Konflikt;
    } else if (anwendung.konflikt != 0) {
        r.status = UndoStatus::Fehlgeschlagen;
        r.detail = QStringLiteral("Eine Regel der Datenbank (etwa ein Trigger) lässt die Änderung nicht zu");
    } else {
        // The handler stopped nothing, so the apply itself failed. The connection's message is
        // preferred; if the connection holds no error, the general text for the return code is
        // used.
        r.status = UndoStatus::Fehlgeschlagen;
        const int code = sqlite3_errcode(db.handle());
        r.detail = code != SQLITE_OK ? QString::fromUtf8(sqlite3_errmsg(db.handle()))
                                     : QString::fromUtf8(sqlite3_errstr(rc));
    }
    return r;
}

// Expects the columns id, beschreibung, changeset in that order. The rows are read completely
// before the caller applies any, so no query on `aenderung` is still running while its flags are
// updated.
QVector<Eintrag> eintraege(Database& db, const QString& sql, const Params& params = {}) {
    QVector<Eintrag> result;
    Statement st(db, sql);
    st.bindAll(params);
    while (st.step()) {
        Eintrag e;
        e.id = st.integer(0);
        e.beschreibung = st.text(1);
        const QVariant blob = st.value(2);
        e.changeset = blob.toByteArray();
        result.append(e);
    }
    return result;
}

// Runs the chosen changes in order in one transaction: every one or none.
UndoErgebnis ausfuehren(Database& db, bool wiederholung, const QString& auswahl, const Params& params,
                        UndoStatus leer) {
    // `wiederholung` sets both the direction and the flag value written; `leer` is the status when
    // there is no history or the selection finds nothing.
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
    const GrosserCache cache(db); // outlives the transaction
    Transaction tx(db);
    const QVector<Eintrag> liste = eintraege(db, auswahl, params);
    if (liste.isEmpty()) {
        r.status = leer;
        return r;
    }
    Statement markieren(db,
                        QStringLiteral("UPDATE aenderung SET rueckgaengig = :Rueckgaengig WHERE id = :ID;"));
    // The order of the selection matters: each changeset expects the state its own change left
    // behind, so an undo of 5 to 7 must run 7, 6, 5.
    for (const Eintrag& e : liste) {
        UndoErgebnis einzeln = anwenden(db, e, !wiederholung);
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
    // An undo selects by descending id, so the first entry is the newest change undone.
    r.beschreibung = liste.first().beschreibung;
    return r;
}

// The query must choose the same row as the matching action, or the menu would name another change
// than the one that runs.
std::optional<QString> menuText(Database& db, const QString& sql, const QString& vorsatz) {
    if (db.readOnly() || !verlaufVorhanden(db))
        return std::nullopt;
    const QVariant beschreibung = db.value(sql);
    if (!beschreibung.isValid())
        return std::nullopt;
    return vorsatz + beschreibung.toString();
}

} // namespace

UndoErgebnis rueckgaengigMachen(Database& db) {
    return ausfuehren(
        db, false,
        QStringLiteral("SELECT id, beschreibung, changeset FROM aenderung WHERE rueckgaengig = 0 "
                       "ORDER BY id DESC LIMIT 1;"),
        {}, UndoStatus::NichtsRueckgaengig);
}

// Takes the lowest undone id, since later changes build on it: with 6 and 7 undone, 6 comes back
// first.
UndoErgebnis wiederholen(Database& db) {
    return ausfuehren(
        db, true,
        QStringLiteral("SELECT id, beschreibung, changeset FROM aenderung WHERE rueckgaengig = 1 "
                       "ORDER BY id ASC LIMIT 1;"),
        {}, UndoStatus::NichtsWiederholen);
}

// With 5, 6 and 7 recorded and 7 already undone, id 5 undoes 6 and then 5, while id 7 gives
// Unbekannt. A read-only book skips the check below so that ausfuehren() can report NurLesen.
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
    return ausfuehren(
        db, false,
        QStringLiteral("SELECT id, beschreibung, changeset FROM aenderung WHERE rueckgaengig = 0 "
                       "AND id >= :ID ORDER BY id DESC;"),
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
    // The texts go into one arg() call, which replaces all markers in a single pass, so a "%2"
    // inside a description stays as it is.
    case UndoStatus::Konflikt:
        return QStringLiteral("„%1“ kann nicht %2 werden: Die betroffenen Daten wurden inzwischen anders "
                              "geändert (etwa von einer älteren Programmversion oder von Hand). Das Buch "
                              "bleibt unverändert.")
            .arg(e.beschreibung, was);
    case UndoStatus::Fehlgeschlagen:
        return QStringLiteral("„%1“ konnte nicht %2 werden: %3. Das Buch bleibt unverändert.")
            .arg(e.beschreibung, was, e.detail);
    }
    return {};
}

std::optional<QString> rueckgaengigText(Database& db) {
    return menuText(
        db,
        QStringLiteral("SELECT beschreibung FROM aenderung WHERE rueckgaengig = 0 ORDER BY id DESC "
                       "LIMIT 1;"),
        QStringLiteral("Rückgängig: "));
}

std::optional<QString> wiederholenText(Database& db) {
    return menuText(
        db,
        QStringLiteral("SELECT beschreibung FROM aenderung WHERE rueckgaengig = 1 ORDER BY id ASC "
                       "LIMIT 1;"),
        QStringLiteral("Wiederholen: "));
}

} // namespace ww
