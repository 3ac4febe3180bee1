/*
 * Serves both ends of writing a file. Beforehand, schreibzielPruefen sorts what lies at the path
 * into a Ziel, and meldungZielKeineDatei words the refusal; after a failure, schreibfehler groups
 * the system's error number and schreibfehlerSatz words the cause. Nothing here writes or keeps
 * state, so a Ziel describes the path only at the moment of the call.
 */
#include "common/Schreibziel.h"

#include <cerrno>
#include <filesystem>
#include <QFile>
#include <system_error>

namespace ww {

Ziel schreibzielPruefen(const QString& path) {
    namespace fs = std::filesystem;
    const fs::path p(QFile::encodeName(path).toStdString());
    std::error_code ec;
    // symlink_status looks at the link itself, while status below follows it. Both are needed: a
    // link to a deleted file and a name not yet used are both not_found to status, and only
    // verweis tells VerweisInsLeere from Frei.
    const bool verweis = fs::is_symlink(fs::symlink_status(p, ec));
    const fs::file_status status = fs::status(p, ec);
    // What cannot be looked at (a folder without access) is left to the
    // writing, which then names the cause.
    if (status.type() == fs::file_type::not_found || ec)
        return verweis ? Ziel::VerweisInsLeere : Ziel::Frei;
    switch (status.type()) {
    case fs::file_type::regular:
        return Ziel::Datei;
    case fs::file_type::directory:
        return Ziel::Ordner;
    default:
        break;
    }
    return Ziel::Sonderdatei;
}

QString meldungZielKeineDatei(const QString& path, Ziel ziel) {
    const QString vorne = QStringLiteral("\"%1\" ").arg(path);
    switch (ziel) {
    // These two are the values zielErsetzbar accepts; they fall through to the empty text, so both
    // functions must change together.
    case Ziel::Frei:
    case Ziel::Datei:
        break;
    case Ziel::Ordner:
        return vorne + QStringLiteral("ist ein Ordner. Bitte geben Sie einen Dateinamen an.");
    case Ziel::Sonderdatei:
        return vorne + QStringLiteral("ist keine gewöhnliche Datei, sondern z. B. ein Gerät oder eine Pipe, "
                                      "und wird nicht ersetzt.");
    case Ziel::VerweisInsLeere:
        return vorne + QStringLiteral("ist ein symbolischer Verweis auf eine Datei, die es nicht gibt, und "
                                      "wird nicht ersetzt.");
    }
    return {};
}

Schreibfehler schreibfehler(int fehlernummer) {
    switch (fehlernummer) {
    case ENOSPC:
    case EFBIG: // the file may not grow further: no room as well
#ifdef EDQUOT
    // Exceeding a disk quota; the number is not defined on every platform.
    case EDQUOT:
#endif
        return Schreibfehler::KeinPlatz;
    case EACCES:
    case EPERM:
    case EROFS:
        return Schreibfehler::KeineBerechtigung;
    default:
        break;
    }
    return Schreibfehler::Sonstiger;
}

QString schreibfehlerSatz(int fehlernummer) {
    switch (schreibfehler(fehlernummer)) {
    case Schreibfehler::KeinPlatz:
        return QStringLiteral("Auf dem Datenträger ist nicht genug Platz.");
    case Schreibfehler::KeineBerechtigung:
        return QStringLiteral("Es fehlt die Berechtigung, dort zu schreiben. Bitte prüfen Sie die "
                              "Schreibrechte des Ordners und der Datei.");
    case Schreibfehler::Sonstiger:
        break;
    }
    // 0 means that the failed step left no error number. Passing it on would print the system's
    // text for success as the cause of a failure.
    if (fehlernummer == 0)
        return QStringLiteral("Das System hat keinen Grund genannt.");
    return QStringLiteral("Meldung des Systems: ") +
           QString::fromStdString(std::generic_category().message(fehlernummer));
}

} // namespace ww
