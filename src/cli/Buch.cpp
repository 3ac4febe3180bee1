#include "Buch.h"

#include "app/Session.h"
#include "common/IniFile.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/DbMeldung.h"

#include <QDir>
#include <QFileInfo>

namespace ww::cli {

std::unique_ptr<Database> buchOeffnen(QStringList& args, Konsole& k, bool roh) {
    bool fehlt = false;
    QString pfad = optionNehmen(args, QStringLiteral("--db"), &fehlt);
    if (fehlt) {
        fehler(k, QStringLiteral("Nach --db fehlt der Dateiname."));
        return nullptr;
    }
    if (pfad.isEmpty()) {
        Session session(QDir::currentPath());
        if (!QFileInfo::exists(session.iniPath())) {
            fehler(k, QStringLiteral("Keine Datenbank angegeben und keine \"ww.ini\" im aktuellen Ordner "
                                     "(--db DATEI)."));
            return nullptr;
        }
        session.activePath =
            IniFile(session.iniPath()).value(QStringLiteral("Datenbank"), QStringLiteral("DB_aktiv"));
        pfad = session.activeFile();
    }
    if (!QFileInfo(pfad).isFile()) {
        fehler(k, QStringLiteral("Datenbank \"%1\" nicht vorhanden.").arg(pfad));
        return nullptr;
    }
    try {
        if (roh)
            return std::make_unique<Database>(pfad);
        return Session::openChecked(pfad);
    } catch (const DbError& e) {
        fehler(
            k,
            QStringLiteral("Datenbank \"%1\" kann nicht geöffnet werden: %2").arg(pfad, dbFehlerMeldung(e)));
        return nullptr;
    }
}

} // namespace ww::cli
