#include "app/Session.h"

#include "db/Indexes.h"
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
    return activePath.isEmpty() ? QString() : QDir(m_workDir).absoluteFilePath(activePath);
}

Database& Session::db() {
    if (!m_db)
        throw DbError(QStringLiteral("Keine Verbindung zur Datenbank."));
    return *m_db;
}

std::unique_ptr<Database> Session::openChecked(const QString& path, bool nurLesen) {
    auto db = std::make_unique<Database>(path, nurLesen ? Database::OpenMode::ReadOnly
                                                        : Database::OpenMode::ExistingOnly);
    // The connection test: a file that is no database of ours fails here.
    {
        Statement test(*db, QStringLiteral("SELECT * FROM buchungsart;"));
        test.step();
    }
    // A damaged book must not push the good backups out of their rotation.
    const QVector<Row> check = db->rows(QStringLiteral("PRAGMA quick_check;"));
    const QString first = check.isEmpty() ? QString() : check.first().value(0).toString();
    if (first != QLatin1String("ok"))
        throw DbError(first.isEmpty() ? QStringLiteral("quick_check failed") : first, SQLITE_CORRUPT);
    return db;
}

void Session::adopt(std::unique_ptr<Database> db) {
    // A book that cannot be written is still opened for reading. The indexes
    // come first, so a failure leaves the previous connection in place.
    if (!db->readOnly())
        ensureIndexes(*db);
    m_db = std::move(db);
}

void Session::connect(const QString& path) {
    m_db.reset();
    adopt(openChecked(path));
}

void Session::refreshStandardBroker() {
    standardBroker = ww::standardBroker(db());
}

} // namespace ww
