#pragma once

#include <QString>

namespace ww {

class Database;

// Five generations of copies of the open database in backupDir, ".bak1" the
// newest. Every step may fail silently; the copy is made in any case.
// False when the copy could not be made.
bool rotateBackups(Database& db, const QString& backupDir);

// The newest generation of the book's backups in backupDir; empty when there is none.
QString newestBackup(const QString& databasePath, const QString& backupDir);

// Copies an open database to a file with SQLite's online backup, so the copy
// is consistent even while a hot journal lies beside the book, replacing the
// target only once complete, and gives it the book's modification time.
// False when the copy could not be made (the target is left as it was).
bool copyDatabase(Database& source, const QString& to);

} // namespace ww
