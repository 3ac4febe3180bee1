/*
 * Takes a session from the configuration file to a connected database, or returns the text to show
 * before the program ends. Each check returns at the first failure, so the later steps can rely on
 * a configured path that names a file and on a folder that can be written. The history is recorded
 * last and so names only a book that was really opened.
 */
#include "app/Startup.h"

#include "app/Session.h"
#include "common/IniFile.h"
#include "db/BackupRotation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ww {

namespace {
const QString kEnd = QStringLiteral("Das Programm wird beendet!\r\n");
const QString kSection = QStringLiteral("Datenbank");
} // namespace

QString messageIniMissing() {
    return QStringLiteral(
               "Konfigurationsdatei \"ww.ini\" nicht vorhanden!\r\nEine neue Datei wurde erstellt.\r\n\r\n") +
           kEnd;
}

QString messageDatabaseMissing(const QString& path) {
    return QStringLiteral("Datenbank: \"") + path +
           QStringLiteral("\" aus \"ww.ini\" nicht vorhanden oder ungültig!\r\n\r\n") + kEnd;
}

QString messageNotWritable() {
    return QStringLiteral("Keine Schreibberechtigung im Programmverzeichnis vorhanden!\r\n\r\n") + kEnd;
}

QString messageConnectFailed() {
    return QStringLiteral("Ein Fehler ist aufgetreten.\r\nEs konnte keine Verbindung zur Datenbank "
                          "hergestellt werden!\r\n\r\n") +
           kEnd;
}

QString startSession(Session& session) {
    session.history1.clear();
    session.history2.clear();
    session.activePath.clear();

    IniFile ini(session.iniPath());
    if (!ini.exists()) {
        // The new file does not let this start go on: the message is returned all the same, and
        // the next start reads the file.
        ini.createInitial();
        return messageIniMissing();
    }
    session.activePath = ini.value(kSection, QStringLiteral("DB_aktiv"));
    // A relative path is resolved against the working folder, an absolute one is taken as it is. A
    // folder of that name fails isFile() as well.
    if (session.activePath.isEmpty() || !QFileInfo(QDir(session.workDir()), session.activePath).isFile())
        return messageDatabaseMissing(session.activePath);

    // Creating a file is the actual test for write permission. Truncate empties an existing "temp"
    // in the working folder, and it is removed afterwards, so nothing else may keep data under
    // that name.
    QFile temp(QDir(session.workDir()).filePath(QStringLiteral("temp")));
    if (!temp.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return messageNotWritable();
    temp.close();
    temp.remove();

    rotateBackups(session.activePath, session.backupDir());

    try {
        session.connect(session.activePath);
    } catch (const DbError&) {
        return messageConnectFailed();
    }
    recordHistory(session);
    return {};
}

// Needs activePath to be set. The old entry 1 is overwritten and not moved down, so repeated
// starts with the same book do not push entry 2 out; only datenbankWechseln shifts the entries.
void recordHistory(Session& session) {
    IniFile ini(session.iniPath());
    session.history1 = session.activePath;
    ini.setValue(kSection, QStringLiteral("DB_Verlauf1"), session.history1);
    session.history2 = ini.value(kSection, QStringLiteral("DB_Verlauf2"));
}

} // namespace ww
