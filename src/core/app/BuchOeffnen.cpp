#include "app/BuchOeffnen.h"

#include "app/Session.h"
#include "db/BackupRotation.h"
#include "db/Migration.h"
#include "db/Schema.h"
#include "db/SchemaPruefung.h"

#include <QStringList>
#include <sqlite3.h>

namespace ww {

namespace {

DbError unvollstaendig(const QStringList& fehlend) {
    return DbError(QStringLiteral("Es fehlen: ") + fehlend.join(QStringLiteral(", ")), SQLITE_NOTADB);
}

// Throws DbError for a book that cannot be used; zuNeu tells a newer book.
void pruefen(Database& db, bool& zuNeu, bool nurLesen) {
    const std::optional<QString> stored = gespeicherteVersion(db);
    if (!stored)
        throw DbError(QStringLiteral("Die Datenbank hat keine Tabellenversion."), SQLITE_NOTADB);
    if (!versionBekannt(*stored)) {
        zuNeu = true;
        throw DbError(meldungVersionZuNeu(db.path(), *stored), SQLITE_MISMATCH);
    }
    if (const QStringList fehlend = fehlendeTabellenVorMigration(db, stored->toDouble()); !fehlend.isEmpty())
        throw unvollstaendig(fehlend);
    if (nurLesen && *stored != kSchemaVersion)
        throw DbError(
            QStringLiteral("Die Datenbank hat die Version %1 und muss angepasst werden; das geht nur, "
                           "wenn kein anderes Programm sie geöffnet hat.")
                .arg(*stored),
            SQLITE_READONLY);
    QStringList fehlend;
    if (*stored == kSchemaVersion) {
        fehlend = fehlendeSpalten(db);
    } else {
        // A trial run that is rolled back: a book the migration cannot
        // complete keeps every byte.
        Transaction probe(db);
        migrateSchema(db);
        fehlend = fehlendeSpalten(db);
    }
    if (!fehlend.isEmpty())
        throw unvollstaendig(fehlend);
}

} // namespace

Oeffnung buchOeffnen(const QString& file, const QString& backupDir, bool nurLesen) {
    Oeffnung result;
    try {
        std::unique_ptr<Database> db = Session::openChecked(file, nurLesen);
        pruefen(*db, result.zuNeu, nurLesen);
        if (!nurLesen) {
            (void)rotateBackups(*db, backupDir); // a failed backup does not stop the opening
            migrateSchema(*db);
        }
        result.db = std::move(db);
    } catch (const DbError& e) {
        result.fehler = e;
    }
    return result;
}

} // namespace ww
