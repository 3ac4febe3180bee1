/*
 * Holds the one open book: an Oeffnung, obtained by connect or handed in by a caller, enters
 * through adopt, which replaces status flags, connection, lock and file identity together. db() is
 * the checked way to the connection and throws when there is none. A book opened ahead of the
 * password gate gets its postponed writes in passwortBestanden.
 */
#include "buch/Session.h"

#include "settings/Broker.h"

#include <QDir>
#include <sqlite3.h>

namespace ww {

Session::Session(const QString& workDir) : m_workDir(workDir) {}

QString Session::iniPath() const {
    return QDir(m_workDir).filePath(QStringLiteral("ww.ini"));
}

QString Session::backupDir() const {
    return QDir(m_workDir).filePath(QStringLiteral("BackupDB"));
}

QString Session::activeFile() const {
    // An empty name stays empty instead of resolving to the folder itself; an absolute path is
    // kept as it is.
    return activePath.isEmpty() ? QString() : QDir(m_workDir).absoluteFilePath(activePath);
}

Database& Session::db() {
    if (!m_db)
        throw DbError(QStringLiteral("Keine Verbindung zur Datenbank."));
    return *m_db;
}

void Session::adopt(Oeffnung&& oeffnung) {
    sicherungFehlt = oeffnung.sicherungFehlt;
    platzmangel = oeffnung.platz;
    pruefungAusstehend = oeffnung.pruefungAusstehend;
    passwordPassed = oeffnung.passwortGegeben;
    schreibenNachTor = oeffnung.schreibenNachTor;
    m_db = std::move(oeffnung.db);
    m_sperre = std::move(oeffnung.sperre);
    m_kennung = m_db ? dateikennung(m_db->path()) : std::nullopt;
}

void Session::connect(const QString& path) {
    disconnect();
    Oeffnung o = buchOeffnen(path, {.zugriff = Zugriff::Schreiben,
                                    .sicherung = Sicherung::VorAnpassung,
                                    .backupDir = backupDir(),
                                    .passwortFrage = passwortFrage,
                                    .passwortTorFolgt = true});
    if (o.status == Oeffnung::Status::Belegt)
        throw DbError(meldungBuchBelegt(), SQLITE_BUSY);
    if (o.status == Oeffnung::Status::Datenbankfehler)
        throw *o.fehler;
    // A refusal of the opening's own: its message as it stands, no SQLite code.
    if (!o.db)
        throw DbError(oeffnungMeldung(o));
    adopt(std::move(o));
}

void Session::passwortBestanden() {
    passwordPassed = true;
    if (schreibenNachTor && connected()) {
        // The flag is cleared only after this returns, so a throw leaves it set and a further call
        // tries again.
        platzmangel = schreibbarMachen(db());
        schreibenNachTor = false;
    }
}

bool Session::dateiErsetzt() const {
    // If no identity can be read for the path now, the empty optional also differs from m_kennung,
    // which counts as replaced.
    return m_db && m_kennung && dateikennung(m_db->path()) != m_kennung;
}

void Session::refreshStandardBroker() {
    standardBroker = ww::standardBroker(db());
}

} // namespace ww
