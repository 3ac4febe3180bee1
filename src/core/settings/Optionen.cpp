#include "settings/Optionen.h"

#include "db/Database.h"
#include "undo/Aenderung.h"

namespace ww {

bool gschwelleMitDividenden(Database& db) {
    return db.value(QStringLiteral("SELECT gschwelle_div FROM version WHERE id = 1;")).toInt() == 1;
}

void setGschwelleMitDividenden(Database& db, bool mitDividenden) {
    db.exec(QStringLiteral("UPDATE version SET gschwelle_div = :GSchwelle_div WHERE id = 1;"),
            {{QStringLiteral(":GSchwelle_div"), mitDividenden ? 1 : 0}});
}

QString sqliteVersion(Database& db) {
    return db.value(QStringLiteral("SELECT sqlite_version();")).toString();
}

void setGschwelleMitDividendenAlsAenderung(Database& db, bool mitDividenden) {
    alsAenderung(db, QStringLiteral("Gewinnschwelle mit Dividenden"),
                 [&] { setGschwelleMitDividenden(db, mitDividenden); });
}

} // namespace ww
