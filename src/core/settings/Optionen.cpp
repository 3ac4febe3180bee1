/*
 * Reads and writes the option kept in the version row with id 1 and asks the SQLite engine for its
 * version. The setter runs inside alsAenderung and so can be undone.
 */
#include "settings/Optionen.h"

#include "db/Database.h"
#include "undo/Aenderung.h"

namespace ww {

bool gschwelleMitDividenden(Database& db) {
    // A missing row or a NULL converts to 0 and reads as false.
    return db.value(QStringLiteral("SELECT gschwelle_div FROM version WHERE id = 1;")).toInt() == 1;
}

static void setGschwelleMitDividendenSchreiben(Database& db, bool mitDividenden) {
    db.exec(QStringLiteral("UPDATE version SET gschwelle_div = :GSchwelle_div WHERE id = 1;"),
            {{QStringLiteral(":GSchwelle_div"), mitDividenden ? 1 : 0}});
}

QString sqliteVersion(Database& db) {
    return db.value(QStringLiteral("SELECT sqlite_version();")).toString();
}

void setGschwelleMitDividenden(Database& db, bool mitDividenden) {
    alsAenderung(db, QStringLiteral("Gewinnschwelle mit Dividenden"),
                 [&] { setGschwelleMitDividendenSchreiben(db, mitDividenden); });
}

} // namespace ww
