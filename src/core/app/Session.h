#pragma once

#include "common/DisplayScale.h"
#include "db/Database.h"

#include <memory>
#include <QString>

namespace ww {

// The state the main window keeps for the lifetime of the process: the one
// database connection and the values every page shares.
class Session final {
public:
    explicit Session(const QString& workDir);

    const QString& workDir() const { return m_workDir; }
    QString iniPath() const;
    QString backupDir() const;

    bool connected() const { return bool(m_db); }
    Database& db();
    // Opens path and runs the connection test; throws DbError and stays
    // disconnected on failure.
    void connect(const QString& path);
    // The first half of connect: opens the book, runs the connection test and
    // PRAGMA quick_check; throws DbError (a failed check with SQLITE_CORRUPT).
    static std::unique_ptr<Database> openChecked(const QString& path);
    // The second half: makes db the session's connection; the indexes are
    // created only when the book can be written.
    void adopt(std::unique_ptr<Database> db);
    // False for a book opened read-only (no write permission).
    static bool writable(Database& db);
    void disconnect() { m_db.reset(); }

    // Reads the name of the standard broker (empty when none).
    void refreshStandardBroker();

    QString activePath;
    QString history1;
    QString history2;
    bool passwordPassed = false;
    QString standardBroker;
    DisplayScale scale;
    // The toolkit already scales by this ratio; grids apply only the rest.
    double devicePixelRatio = 1.0;
    double gridFactor() const { return scale.factor / devicePixelRatio; }
    QString vkKontoFilter;
    QString vkJahrFilter;
    bool gschwelleDiv = false;

private:
    QString m_workDir;
    std::unique_ptr<Database> m_db;
};

} // namespace ww
