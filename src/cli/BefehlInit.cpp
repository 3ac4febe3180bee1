#include "Befehle.h"

#include "app/BuchSperre.h"
#include "common/IniFile.h"
#include "db/DbError.h"
#include "db/DbMeldung.h"
#include "db/Schema.h"

#include <algorithm>
#include <QFile>
#include <QFileInfo>

namespace ww::cli {

QString neueDatenbank(QString name, bool ersetzen, bool ini, Konsole& k) {
    name = name.trimmed();
    // A line break or other control character would end up in ww.ini as a bare line.
    if (std::any_of(name.cbegin(), name.cend(),
                    [](QChar c) { return c.category() == QChar::Other_Control; })) {
        fehler(k, QStringLiteral("Der Name darf keine Steuerzeichen (z. B. Zeilenumbrüche) enthalten."));
        return {};
    }
    if (!name.endsWith(QLatin1String(".db")))
        name += QStringLiteral(".db");
    if (QFile::exists(name) && !ersetzen) {
        fehler(k,
               QStringLiteral("Datenbank \"%1\" bereits vorhanden (--force zum Überschreiben).").arg(name));
        return {};
    }
    // A book a running program holds is never replaced: the program would go
    // on writing into the old, unlinked file, and every change would be lost.
    BuchSperre sperre;
    if (QFile::exists(name) && sperre.sperren(name) == BuchSperre::Ergebnis::Belegt) {
        fehler(k, meldungBuchBelegt() + QStringLiteral(" Sie wird nicht ersetzt."));
        return {};
    }
    try {
        // With --force the old file is replaced only by a complete new one.
        createDatabaseFile(name, ersetzen ? Vorhandene::Ersetzen : Vorhandene::Behalten);
    } catch (const DbError& e) {
        fehler(k, dbFehlerMeldung(e));
        return {};
    }
    if (ini) {
        IniFile datei(QStringLiteral("ww.ini"));
        if ((!datei.exists() && !datei.createInitial()) ||
            !datei.setValue(QStringLiteral("Datenbank"), QStringLiteral("DB_aktiv"),
                            QFileInfo(name).absoluteFilePath())) {
            fehler(k, QStringLiteral("ww.ini konnte nicht geschrieben werden."));
            return {};
        }
    }
    return name;
}

int befehlInit(QStringList args, Konsole& k) {
    const bool ersetzen = schalterNehmen(args, QStringLiteral("--force"));
    const bool ini = schalterNehmen(args, QStringLiteral("--ini"));
    if (args.size() != 1 || args.first().startsWith(QLatin1String("--")) || args.first().trimmed().isEmpty())
        return Aufruf;
    const QString name = neueDatenbank(args.first(), ersetzen, ini, k);
    if (name.isEmpty())
        return Fehler;
    k.out << "Die DB mit dem Namen \"" << name << "\" wurde erfolgreich erstellt!" << Qt::endl;
    return Erfolg;
}

} // namespace ww::cli
