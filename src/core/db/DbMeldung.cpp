#include "db/DbMeldung.h"

#include "db/DbError.h"

#include <sqlite3.h>

namespace ww {

QString dbFehlerSatz(const DbError& e) {
    switch (e.code() & 0xff) {
    case SQLITE_READONLY:
        return QStringLiteral(
            "Die Datenbank ist schreibgeschützt, Änderungen können nicht gespeichert werden. "
            "Bitte prüfen Sie die Schreibrechte der Datei und ihres Ordners.");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("Die Datenbank wird gerade von einem anderen Programm verwendet. "
                              "Bitte versuchen Sie es in einem Moment erneut.");
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
        return QStringLiteral("Die Datenbankdatei konnte nicht geöffnet werden. Bitte prüfen Sie, ob der "
                              "Ordner vorhanden ist und beschrieben werden darf.");
    case SQLITE_ERROR:
        // A file that opens but lacks our tables is another program's database.
        if (!e.message().startsWith(QLatin1String("no such table")))
            break;
        [[fallthrough]];
    case SQLITE_NOTADB:
        return QStringLiteral("Die Datei ist keine Datenbank dieses Programms oder stammt aus einer Version, "
                              "die nicht gelesen werden kann.");
    case SQLITE_CORRUPT:
        // Where the backups lie is said by the start-up message, which names the newest.
        return QStringLiteral("Die Datenbank ist beschädigt und kann nicht verwendet werden.");
    case SQLITE_FULL:
        return QStringLiteral("Der Datenträger ist voll, die Änderung wurde nicht gespeichert.");
    case SQLITE_IOERR:
        return QStringLiteral("Beim Lesen oder Schreiben der Datenbankdatei ist ein Fehler aufgetreten.");
    default:
        break;
    }
    return {};
}

QString dbFehlerDetail(const DbError& e) {
    return QStringLiteral("Meldung der Datenbank: ") + e.message();
}

QString dbFehlerMeldung(const DbError& e) {
    const QString satz = dbFehlerSatz(e);
    return satz.isEmpty() ? e.message() : satz + QStringLiteral("\r\n\r\n") + dbFehlerDetail(e);
}

} // namespace ww
