/*
 * Takes a session from the ini file to an open book and builds the German messages for a start
 * that fails. startSession runs its checks in order and returns at the first failure, so a book is
 * opened only once its file exists and the folder accepts writes. A successful opening is handed
 * to Session::adopt, after which the history is set in memory and written to the ini at once or
 * left pending.
 */
#include "buch/Startup.h"

#include "buch/Session.h"
#include "common/IniFile.h"
#include "db/BackupRotation.h"
#include "db/DbMeldung.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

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

QString messageConnectFailed(const Oeffnung& o, const QString& backup) {
    QString text = QStringLiteral("Ein Fehler ist aufgetreten.\r\nEs konnte keine Verbindung zur Datenbank "
                                  "hergestellt werden!\r\n");
    // The sentence is optional and gets a line of its own only when there is one; the detail text
    // below is added in either case.
    if (const QString satz = oeffnungSatz(o); !satz.isEmpty())
        text += satz + QStringLiteral("\r\n");
    text += dbFehlerDetail(oeffnungText(o)) + QStringLiteral("\r\n");
    if (!backup.isEmpty())
        text += QStringLiteral("\r\nSicherungskopien der Datenbank liegen im Ordner \"BackupDB\", die "
                               "neueste ist:\r\n\"") +
                QDir::toNativeSeparators(backup) + QStringLiteral("\"\r\n");
    return text + QStringLiteral("\r\n") + kEnd;
}

bool folderWritable(const QString& folder) {
    // A name of our own, never a file the user may keep there; removed again.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral("ww-schreibtest-XXXXXX")));
    // Opening creates the file, so success proves the write permission; the destructor of probe
    // deletes it on return.
    return probe.open();
}

QString startSession(Session& session, Startpruefung pruefung) {
    // Cleared before the first early return, so a failed start does not keep the paths of an
    // earlier one.
    session.history1.clear();
    session.history2.clear();
    session.activePath.clear();

    IniFile ini(session.iniPath());
    if (!ini.exists()) {
        ini.createInitial();
        return messageIniMissing();
    }
    session.activePath = ini.value(kSection, QStringLiteral("DB_aktiv"));
    // isFile also turns down a folder of that name. The message shows the entry as the ini spells
    // it, not the resolved path.
    if (session.activePath.isEmpty() || !QFileInfo(session.activeFile()).isFile())
        return messageDatabaseMissing(session.activePath);

    if (!folderWritable(session.workDir()))
        return messageNotWritable();

    // A second program on the same book would write beside the first one:
    // it opens the book for reading only, or not at all.
    session.startAbgebrochen = false;
    session.passwordPassed = false;
    session.verlaufAusstehend = false;
    session.besuchVon.clear();
    Oeffnung oeffnung =
        buchOeffnen(session.activeFile(),
                    {.zugriff = Zugriff::SchreibenSonstLesen,
                     .backupDir = session.backupDir(),
                     .beiBelegtemBuch = session.beiBelegtemBuch,
                     .pruefung = pruefung == Startpruefung::NachDemFenster ? Dateipruefung::NachDemFenster
                                                                           : Dateipruefung::Sofort,
                     .passwortFrage = session.passwortFrage,
                     .passwortTorFolgt = true});
    // "Beenden" at the password dialog ends the start without a message.
    if (oeffnung.status == Oeffnung::Status::Belegt || oeffnung.status == Oeffnung::Status::Abgebrochen ||
        oeffnung.status == Oeffnung::Status::OhnePasswort) {
        // The empty text is also the result of a successful start; this flag is what tells the two
        // apart.
        session.startAbgebrochen = true;
        return {};
    }
    // This status has its own text, without the hint at the newest backup that the next branch
    // adds.
    if (oeffnung.status == Oeffnung::Status::ZuNeu)
        return oeffnungText(oeffnung) + QStringLiteral("\r\n\r\n") + kEnd;
    if (unbrauchbar(oeffnung.status))
        return messageConnectFailed(oeffnung, newestBackup(session.activeFile(), session.backupDir()));
    // Must come before the branch below, which reads the pruefungAusstehend that adopt sets;
    // oeffnung is moved from and not used again.
    session.adopt(std::move(oeffnung));
    // A book whose check is still to come is not yet entered in the history.
    recordHistory(session);
    if (session.pruefungAusstehend)
        session.verlaufAusstehend = true;
    else
        verlaufSchreiben(session);
    return {};
}

void recordHistory(Session& session) {
    session.history1 = session.activePath;
    // Only entry 2 comes from the ini; entry 1 there may still name the previous book until
    // verlaufSchreiben replaces it.
    session.history2 = IniFile(session.iniPath()).value(kSection, QStringLiteral("DB_Verlauf2"));
}

void verlaufSchreiben(Session& session) {
    session.verlaufAusstehend = false;
    IniFile(session.iniPath()).setValue(kSection, QStringLiteral("DB_Verlauf1"), session.history1);
}

} // namespace ww
