#pragma once

#include <QString>

namespace ww {

class Database;

// Five generations of copies of the open database in backupDir, ".bak1" the
// newest. The new copy is made first, under a temporary name; only once it is
// complete do the older generations move up and it becomes ".bak1". False when
// the copy could not be made: then every older generation is left as it was.
[[nodiscard]] bool rotateBackups(Database& db, const QString& backupDir);

// The newest generation of the book's backups in backupDir; empty when there is none.
QString newestBackup(const QString& databasePath, const QString& backupDir);

// Copies an open database to a file with SQLite's online backup, so the copy
// is consistent even while a hot journal lies beside the book, replacing the
// target only once complete, and gives it the book's modification time and
// permission bits (from its creation on, so it is never more open than the
// book). False when the copy could not be made (the target is left as it was).
bool copyDatabase(Database& source, const QString& to);

// Removes what a killed copy of the book left in folder: its temporary file
// and that file's journal, by the names rotateBackups and copyDatabase give
// them (the generation or dated copy with ".tmp" or ".tmp-journal" appended).
// Another book's or the user's files stay.
void kopieResteEntfernen(const QString& folder, const QString& databasePath);

} // namespace ww
