/*
 * Empties the table aenderung and then rebuilds the file, two steps whose failures are reported
 * differently: an error while deleting leaves as an exception, one while compacting becomes a
 * status, because the deletion is already committed by then. A refused or incomplete run is turned
 * into a sentence for the user by the second function.
 */
#include "undo/VerlaufLeeren.h"

#include "db/Database.h"
#include "db/DbMeldung.h"
#include "db/Sicherung.h"
#include "undo/Aenderung.h"
#include "undo/Verlauf.h"

#include <QScopeGuard>

namespace ww {

LeerenErgebnis verlaufLeeren(Database& db) {
    LeerenErgebnis r;
    if (db.readOnly()) {
        r.status = LeerenStatus::NurLesen;
        return r;
    }
    if (Aenderung::offen(db)) {
        r.status = LeerenStatus::AenderungOffen;
        return r;
    }
    // The connection's setting, as SQLite reports it (0, 1 or 2), comes back afterwards.
    const int vorher = qBound(0, db.value(QStringLiteral("PRAGMA secure_delete;")).toInt(), 2);
    db.exec(QStringLiteral("PRAGMA secure_delete = 1;"));
    // Runs on every way out from here, a throwing delete included, and only after the compaction,
    // so the connection does not keep the setting.
    const auto zurueck =
        qScopeGuard([&db, vorher] { db.exec(QStringLiteral("PRAGMA secure_delete = %1;").arg(vorher)); });
    // Without the table anzahl stays 0, but the file is still compacted below; this is also why a
    // repeated call can make up for a compaction that failed.
    if (verlaufVorhanden(db)) {
        Transaction tx(db);
        // Counted in the deleting transaction, so the number reported is that of the rows dropped.
        r.anzahl = db.value(QStringLiteral("SELECT count(*) FROM aenderung;")).toLongLong();
        db.exec(QStringLiteral("DELETE FROM aenderung;"));
        tx.commit();
    }
    // secure_delete clears what is deleted now; the values of rows deleted or
    // undone before still stand in free space until the file is rebuilt.
    try {
        datenbankKomprimieren(db);
    } catch (const DbError& e) {
        r.status = LeerenStatus::NichtVerdichtet;
        r.detail = dbFehlerSatz(e);
    }
    return r;
}

QString leerenMeldung(const LeerenErgebnis& e) {
    switch (e.status) {
    case LeerenStatus::Erledigt:
        return {};
    case LeerenStatus::NurLesen:
        return QStringLiteral(
            "Die Datenbank ist nur zum Lesen geöffnet; der Änderungsverlauf kann nicht geleert "
            "werden.");
    case LeerenStatus::AenderungOffen:
        return QStringLiteral("Gerade wird eine Änderung gespeichert; bitte danach erneut versuchen.");
    case LeerenStatus::NichtVerdichtet:
        return (QStringLiteral(
                    "Der Änderungsverlauf ist geleert, aber die Datei konnte nicht verdichtet werden; "
                    "frühere Werte können noch in ihr stehen. ") +
                (e.detail.isEmpty() ? QString() : e.detail + u' ') +
                QStringLiteral("Erneutes Leeren holt das Verdichten nach."))
            .trimmed();
    }
    return {};
}

} // namespace ww
