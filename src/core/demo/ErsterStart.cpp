#include "demo/ErsterStart.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Schema.h"
#include "demo/DemoBuch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

namespace ww {

namespace {

void entfernen(const QString& pfad) {
    QFile::remove(pfad);
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        QFile::remove(pfad + QLatin1String(suffix));
}

} // namespace

bool buchOhneBestand(Database& db) {
    return db
        .value(QStringLiteral("SELECT NOT EXISTS (SELECT 1 FROM depot) AND NOT EXISTS (SELECT 1 FROM "
                              "orderbuch);"))
        .toBool();
}

QString beispielbuchBereitstellen(const QString& ordner) {
    const QString pfad = QDir(ordner).filePath(kBeispielbuch);
    if (QFileInfo::exists(pfad))
        return pfad;
    // A half-made example left by a crash is simply made anew.
    const QString teil = pfad + QStringLiteral(".entsteht");
    createDatabaseFile(teil, Vorhandene::Ersetzen);
    try {
        Database db(teil);
        // Enough to fill every page, small enough to be made in a moment.
        demoBuchAnlegen(db, DemoParameter{.positionen = 12, .jahre = 3, .seed = 1});
    } catch (const DbError&) {
        entfernen(teil);
        throw;
    }
    // Never over a file that appeared meanwhile: that one is opened instead.
    if (!QFile::rename(teil, pfad)) {
        entfernen(teil);
        if (!QFileInfo::exists(pfad))
            throw DbError(QStringLiteral("Die Datei \"%1\" konnte nicht angelegt werden.").arg(pfad),
                          SQLITE_CANTOPEN);
    }
    return pfad;
}

} // namespace ww
