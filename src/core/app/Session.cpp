#include "app/Session.h"

#include "db/Indexes.h"

#include <QDir>

namespace ww {

Session::Session(const QString& workDir) : m_workDir(workDir) {}

QString Session::iniPath() const {
    return QDir(m_workDir).filePath(QStringLiteral("ww.ini"));
}

QString Session::backupDir() const {
    return QDir(m_workDir).filePath(QStringLiteral("BackupDB"));
}

Database& Session::db() {
    if (!m_db)
        throw DbError(QStringLiteral("Keine Verbindung zur Datenbank."));
    return *m_db;
}

void Session::connect(const QString& path) {
    m_db.reset();
    auto db = std::make_unique<Database>(path, Database::OpenMode::ExistingOnly);
    // The connection test: a file that is no database of ours fails here.
    Statement test(*db, QStringLiteral("SELECT * FROM buchungsart;"));
    test.step();
    ensureIndexes(*db);
    m_db = std::move(db);
}

void Session::refreshStandardBroker() {
    standardBroker = db().value(QStringLiteral("SELECT name FROM broker WHERE standard = 1;")).toString();
}

} // namespace ww
