#pragma once

#include <QString>

namespace ww {

// Five generations of copies of the database in backupDir, ".bak1" the
// newest. Every step may fail silently; the copy is made in any case.
void rotateBackups(const QString& databasePath, const QString& backupDir);

// Copies a file, replacing the target, and gives the copy the source's
// modification time. False when the copy could not be made.
bool copyKeepingTime(const QString& from, const QString& to);

} // namespace ww
