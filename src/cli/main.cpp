// wertwacht-cli: tasks without a window. "init NAME" creates a new database.
#include "common/IniFile.h"
#include "db/DbError.h"
#include "db/DbMeldung.h"
#include "db/Schema.h"

#include <algorithm>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace {

int usage(QTextStream& err) {
    err << "Aufruf: wertwacht-cli init NAME [--force] [--ini]" << Qt::endl;
    return 2;
}

int init(const QStringList& args, QTextStream& out, QTextStream& err) {
    QString name;
    bool force = false;
    bool writeIni = false;
    for (const QString& a : args) {
        if (a == QLatin1String("--force"))
            force = true;
        else if (a == QLatin1String("--ini"))
            writeIni = true;
        else if (a.startsWith(QLatin1String("--")))
            return usage(err);
        else if (name.isEmpty())
            name = a.trimmed();
        else
            return usage(err);
    }
    if (name.isEmpty())
        return usage(err);
    // A line break or other control character would end up in ww.ini as a bare line.
    if (std::any_of(name.cbegin(), name.cend(),
                    [](QChar c) { return c.category() == QChar::Other_Control; })) {
        err << "Fehler: Der Name darf keine Steuerzeichen (z. B. Zeilenumbrüche) enthalten." << Qt::endl;
        return 1;
    }
    if (!name.endsWith(QLatin1String(".db")))
        name += QStringLiteral(".db");

    if (QFile::exists(name) && !force) {
        err << "Fehler: Datenbank \"" << name << "\" bereits vorhanden (--force zum Überschreiben)."
            << Qt::endl;
        return 1;
    }
    try {
        // With --force the old file is replaced only by a complete new one.
        ww::createDatabaseFile(name, force ? ww::Vorhandene::Ersetzen : ww::Vorhandene::Behalten);
    } catch (const ww::DbError& e) {
        err << "Fehler: " << ww::dbFehlerMeldung(e) << Qt::endl;
        return 1;
    }
    if (writeIni) {
        ww::IniFile ini(QStringLiteral("ww.ini"));
        if (!ini.exists() && !ini.createInitial()) {
            err << "Fehler: ww.ini konnte nicht geschrieben werden." << Qt::endl;
            return 1;
        }
        if (!ini.setValue(QStringLiteral("Datenbank"), QStringLiteral("DB_aktiv"),
                          QFileInfo(name).absoluteFilePath())) {
            err << "Fehler: ww.ini konnte nicht geschrieben werden." << Qt::endl;
            return 1;
        }
    }
    out << "Die DB mit dem Namen \"" << name << "\" wurde erfolgreich erstellt!" << Qt::endl;
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return usage(err);
    const QString command = args.takeFirst();
    if (command == QLatin1String("init"))
        return init(args, out, err);
    return usage(err);
}
