/*
 * Makes the dated copy of an open book and compacts it on request. datenbankSichern builds the
 * target from the work folder, the book's file name and today's date, creates the folder and hands
 * over to copyDatabase.
 */
#include "db/Sicherung.h"

#include "common/Clock.h"
#include "db/BackupRotation.h"
#include "db/Database.h"
#include "db/Komprimierung.h"
#include "db/KopienSperre.h"

#include <QDir>
#include <QFileInfo>

namespace ww {

// For a work folder "/w", the book "/x/depot.db" and 5 March 2024 this gives
// "/w/SicherungDB/2024-03-05_depot.db".
QString sicherungsPfad(const QString& workDir, const QString& databasePath, const QDate& date) {
    return QDir(workDir).filePath(QStringLiteral("SicherungDB/") +
                                  date.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('_') +
                                  QFileInfo(databasePath).fileName());
}

bool datenbankSichern(Database& db, const QString& workDir) {
    const QString target = sicherungsPfad(workDir, db.path(), Clock::today());
    const QString folder = QFileInfo(target).path();
    if (!QDir().mkpath(folder))
        return false;
    KopienSperre sperre;
    // Leftovers are removed only when the lock was obtained; the copy is made either way. sperre
    // lives until the function returns, so it spans the copy.
    if (sperre.sperren(folder, db.path()))
        kopieResteEntfernen(folder, db.path());
    return copyDatabase(db, target);
}

QString meldungSichern(const QString& activePath) {
    return QStringLiteral("Die aktuell geöffnete DB:\r\n") + activePath +
           QStringLiteral("\r\nwird im Unterverzeichnis \"..\\SicherungDB\" gespeichert.");
}

QString meldungSichernFehlgeschlagen() {
    return QStringLiteral("Die Sicherungsdatei konnte nicht erstellt werden!");
}

// SQLite refuses VACUUM inside a transaction, so none may be open on db. When it throws, the owed
// compaction stays marked.
void datenbankKomprimieren(Database& db) {
    db.exec(QStringLiteral("VACUUM;"));
    // The compaction an opening still owed the book is done with it.
    komprimierungErledigt(db);
}

QString meldungKomprimiert(const QString& activePath) {
    return QStringLiteral("Die Datenbank \"") + activePath +
           QStringLiteral("\" wurde erfolgreich komprimiert (Vacuum)!");
}

} // namespace ww
