#include "db/BackupRotation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ww {

bool copyKeepingTime(const QString& from, const QString& to) {
    const QDateTime modified = QFileInfo(from).lastModified();
    const QString temp = to + QStringLiteral(".tmp");
    QFile::remove(temp);
    if (!QFile::copy(from, temp))
        return false;
    QFile::remove(to);
    if (!QFile::rename(temp, to)) {
        QFile::remove(temp);
        return false;
    }
    QFile copy(to);
    copy.setPermissions(copy.permissions() | QFileDevice::WriteOwner);
    if (copy.open(QIODevice::ReadWrite))
        copy.setFileTime(modified, QFileDevice::FileModificationTime);
    return true;
}

void rotateBackups(const QString& databasePath, const QString& backupDir) {
    QDir().mkpath(backupDir);
    const QString base = QDir(backupDir).filePath(QFileInfo(databasePath).fileName());
    const auto gen = [&base](int n) { return base + QStringLiteral(".bak%1").arg(n); };
    QFile::remove(gen(5));
    for (int n = 4; n >= 1; --n)
        QFile::rename(gen(n), gen(n + 1));
    copyKeepingTime(databasePath, gen(1));
}

} // namespace ww
