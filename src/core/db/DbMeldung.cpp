/*
 * Turns a DbError into the German text shown to the user. The result code and the reason stored
 * with it select a DbFehlerArt, the kind selects a sentence, and SQLite's own message follows as a
 * detail. The functions keep no state and build on one another, so a new kind needs a case both in
 * the mapping from codes and in the sentences.
 */
#include "db/DbMeldung.h"

#include "db/DbError.h"

#include <sqlite3.h>

namespace ww {

DbFehlerArt dbFehlerArt(const DbError& e) {
    // Reduces an extended code to its primary one, so variants need no case of their own: 517
    // (SQLITE_BUSY_SNAPSHOT) & 0xff is 5, SQLITE_BUSY. The exact code is looked at only where a
    // variant means something else.
    switch (e.code() & 0xff) {
    case SQLITE_READONLY:
        // The file was moved away or another moved over it: the connection writes no more.
        if (e.code() == SQLITE_READONLY_DBMOVED)
            return DbFehlerArt::Ersetzt;
        // The same code covers a file without write permission and a connection holding writes
        // back for a while. Only the reason set when the error was raised separates them, and the
        // advice to the user differs.
        return e.grund() == DbError::Grund::Zurueckgehalten ? DbFehlerArt::Zurueckgehalten
                                                            : DbFehlerArt::Schreibgeschuetzt;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return DbFehlerArt::Belegt;
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
        return DbFehlerArt::NichtZuOeffnen;
    case SQLITE_ERROR:
        // A file that opens but lacks our tables is another program's database.
        return e.grund() == DbError::Grund::TabelleFehlt ? DbFehlerArt::KeinBuch : DbFehlerArt::Sonstige;
    case SQLITE_NOTADB:
        return DbFehlerArt::KeinBuch;
    case SQLITE_CORRUPT:
        return DbFehlerArt::Beschaedigt;
    case SQLITE_FULL:
        return DbFehlerArt::Voll;
    case SQLITE_IOERR:
        return DbFehlerArt::EinAusgabe;
    // Also takes errors the wrapper raises without a code, such as an unknown parameter name:
    // their code is 0.
    default:
        break;
    }
    return DbFehlerArt::Sonstige;
}

// The switch has no default, so a compiler can warn when a new kind lacks its sentence.
QString dbFehlerArtSatz(DbFehlerArt art) {
    switch (art) {
    case DbFehlerArt::Schreibgeschuetzt:
        return QStringLiteral(
            "Die Datenbank ist schreibgeschützt, Änderungen können nicht gespeichert werden. "
            "Bitte prüfen Sie die Schreibrechte der Datei und ihres Ordners.");
    case DbFehlerArt::Belegt:
        return QStringLiteral("Die Datenbank wird gerade von einem anderen Programm verwendet. "
                              "Bitte versuchen Sie es in einem Moment erneut.");
    case DbFehlerArt::NichtZuOeffnen:
        return QStringLiteral("Die Datenbankdatei konnte nicht geöffnet werden. Bitte prüfen Sie, ob der "
                              "Ordner vorhanden ist und beschrieben werden darf.");
    case DbFehlerArt::KeinBuch:
        return QStringLiteral("Die Datei ist keine Datenbank dieses Programms oder stammt aus einer Version, "
                              "die nicht gelesen werden kann.");
    case DbFehlerArt::Beschaedigt:
        // Where the backups lie is said by the start-up message, which names the newest.
        return QStringLiteral("Die Datenbank ist beschädigt und kann nicht verwendet werden.");
    case DbFehlerArt::Voll:
        return QStringLiteral("Der Datenträger ist voll, die Änderung wurde nicht gespeichert.");
    case DbFehlerArt::Zurueckgehalten:
        return QStringLiteral("Die Datenbank wird nach dem Start noch geprüft und gesichert; erst danach "
                              "können Änderungen gespeichert werden. Bitte versuchen Sie es in einem "
                              "Moment erneut.");
    case DbFehlerArt::Ersetzt:
        return QStringLiteral("Die Datenbankdatei wurde, während das Programm sie geöffnet hatte, verschoben "
                              "oder durch eine andere Datei ersetzt; die Änderung wurde nicht gespeichert.");
    case DbFehlerArt::EinAusgabe:
        return QStringLiteral("Beim Lesen oder Schreiben der Datenbankdatei ist ein Fehler aufgetreten.");
    case DbFehlerArt::Sonstige:
        break;
    }
    // Empty means there is no sentence for this kind; dbFehlerMeldung() relies on that.
    return {};
}

QString dbFehlerSatz(const DbError& e) {
    return dbFehlerArtSatz(dbFehlerArt(e));
}

QString dbFehlerDetail(const QString& text) {
    return QStringLiteral("Meldung der Datenbank: ") + text;
}

QString dbFehlerDetail(const DbError& e) {
    return dbFehlerDetail(e.message());
}

QString dbFehlerMeldung(const QString& satz, const QString& text) {
    // Without a sentence the bare text stands alone, with no label before it. Otherwise the
    // sentence comes first, then a blank line and the labelled detail.
    return satz.isEmpty() ? text : satz + QStringLiteral("\r\n\r\n") + dbFehlerDetail(text);
}

QString dbFehlerMeldung(const DbError& e) {
    // For SQLITE_FULL this gives the sentence about the full disk, a blank line, then "Meldung der
    // Datenbank: " and SQLite's message; for a constraint failure, which has no case above, just
    // the message.
    return dbFehlerMeldung(dbFehlerSatz(e), e.message());
}

} // namespace ww
