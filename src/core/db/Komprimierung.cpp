#include "db/Komprimierung.h"

#include "common/Clock.h"
#include "common/Formats.h"
#include "db/Database.h"

#include <sqlite3.h>

namespace ww {

void komprimierungVormerken(Database& db) {
    db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS komprimierung_faellig (seit TEXT NOT NULL);"));
    db.exec(QStringLiteral("INSERT INTO komprimierung_faellig (seit) VALUES (:Seit);"),
            {{QStringLiteral(":Seit"), storedDateTimeLong(Clock::now())}});
}

bool komprimierungFaellig(Database& db) {
    return db.value(QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND "
                                   "name = 'komprimierung_faellig';"))
               .toInt() > 0;
}

void komprimierungErledigt(Database& db) {
    if (komprimierungFaellig(db))
        db.exec(QStringLiteral("DROP TABLE komprimierung_faellig;"));
}

Komprimierung faelligeKomprimierung(Database& db) {
    if (!komprimierungFaellig(db))
        return Komprimierung::NichtFaellig;
    // A file without free pages has nothing to give back: the VACUUM of a
    // killed opening had ended before its record went.
    if (db.value(QStringLiteral("PRAGMA freelist_count;")).toLongLong() > 0) {
        try {
            db.exec(QStringLiteral("VACUUM;"));
        } catch (const DbError& e) {
            // The book is as it was; the next opening tries again.
            return (e.code() & 0xff) == SQLITE_FULL ? Komprimierung::OhnePlatz
                                                    : Komprimierung::Fehlgeschlagen;
        }
    }
    komprimierungErledigt(db);
    return Komprimierung::Erledigt;
}

qint64 platzFuerKomprimierung(Database& db) {
    const qint64 seiten = db.value(QStringLiteral("PRAGMA page_count;")).toLongLong() -
                          db.value(QStringLiteral("PRAGMA freelist_count;")).toLongLong();
    return 2 * seiten * db.value(QStringLiteral("PRAGMA page_size;")).toLongLong();
}

} // namespace ww
