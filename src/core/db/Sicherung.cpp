/*
 * Makes the dated copy of an open book, compacts a book, and supplies the German messages for
 * both. datenbankSichern takes its target from sicherungsPfad, which only builds the text, so the
 * folder has to be made before anything is copied.
 */
#include "db/Sicherung.h"

#include "common/Clock.h"
#include "db/BackupRotation.h"
#include "db/Database.h"

#include <QDir>
#include <QFileInfo>

namespace ww {

// The book depot.db on 5 March 2024 gives SicherungDB/2024-03-05_depot.db below workDir.
QString sicherungsPfad(const QString& workDir, const QString& databasePath, const QDate& date) {
    return QDir(workDir).filePath(QStringLiteral("SicherungDB/") +
                                  date.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('_') +
                                  QFileInfo(databasePath).fileName());
}

bool datenbankSichern(Database& db, const QString& workDir) {
    const QString target = sicherungsPfad(workDir, db.path(), Clock::today());
    if (!QDir().mkpath(QFileInfo(target).path()))
        return false;
    // Leftovers go before the new copy starts, so they cannot be confused with it.
    kopieResteEntfernen(QFileInfo(target).path(), db.path());
    return copyDatabase(db, target);
}

QString meldungSichern(const QString& activePath) {
    return QStringLiteral("Die aktuell geöffnete DB:\r\n") + activePath +
           QStringLiteral("\r\nwird im Unterverzeichnis \"..\\SicherungDB\" gespeichert.");
}

QString meldungSichernFehlgeschlagen() {
    return QStringLiteral("Die Sicherungsdatei konnte nicht erstellt werden!");
}

// SQLite refuses VACUUM inside a transaction, so none may be open on db.
void datenbankKomprimieren(Database& db) {
    db.exec(QStringLiteral("VACUUM;"));
}

QString meldungKomprimiert(const QString& activePath) {
    return QStringLiteral("Die Datenbank \"") + activePath +
           QStringLiteral("\" wurde erfolgreich komprimiert (Vacuum)!");
}

} // namespace ww
