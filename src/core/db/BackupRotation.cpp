#include "db/BackupRotation.h"

#include "db/Database.h"

#include <filesystem>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

namespace ww {

namespace {

QString generation(const QString& databasePath, const QString& backupDir, int n) {
    return QDir(backupDir).filePath(QFileInfo(databasePath).fileName()) + QStringLiteral(".bak%1").arg(n);
}

bool backupInto(sqlite3* source, const QString& path) {
    sqlite3* dest = nullptr;
    bool ok = sqlite3_open_v2(path.toUtf8().constData(), &dest, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                              nullptr) == SQLITE_OK;
    if (ok) {
        sqlite3_backup* backup = sqlite3_backup_init(dest, "main", source, "main");
        ok = backup && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
        ok = sqlite3_backup_finish(backup) == SQLITE_OK && ok;
    }
    ok = sqlite3_close(dest) == SQLITE_OK && ok;
    return ok;
}

} // namespace

bool copyDatabase(Database& source, const QString& to) {
    const QDateTime modified = QFileInfo(source.path()).lastModified();
    const QString temp = to + QStringLiteral(".tmp");
    QFile::remove(temp);
    std::error_code ec;
    if (!backupInto(source.handle(), temp)) {
        QFile::remove(temp);
        return false;
    }
    std::filesystem::rename(QFile::encodeName(temp).toStdString(), QFile::encodeName(to).toStdString(), ec);
    if (ec) {
        QFile::remove(temp);
        return false;
    }
    QFile copy(to);
    if (copy.open(QIODevice::ReadWrite))
        copy.setFileTime(modified, QFileDevice::FileModificationTime);
    return true;
}

bool rotateBackups(Database& db, const QString& backupDir) {
    QDir().mkpath(backupDir);
    const auto gen = [&](int n) { return generation(db.path(), backupDir, n); };
    QFile::remove(gen(5));
    for (int n = 4; n >= 1; --n)
        QFile::rename(gen(n), gen(n + 1));
    return copyDatabase(db, gen(1));
}

QString newestBackup(const QString& databasePath, const QString& backupDir) {
    for (int n = 1; n <= 5; ++n)
        if (QFileInfo(generation(databasePath, backupDir, n)).isFile())
            return generation(databasePath, backupDir, n);
    return {};
}

} // namespace ww
