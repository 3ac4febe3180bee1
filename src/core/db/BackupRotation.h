#pragma once

#include "db/KopienSperre.h"

#include <QString>

namespace ww {

class Database;

// Five generations of copies of the open database in backupDir, ".bak1" the
// newest. The new copy is made first, under a temporary name of its own; only
// once it is complete is it named ".bak0", and then the older generations move
// up and it becomes ".bak1". One rotation of a book at a time (KopienSperre):
// a second one waits. Each begins by closing the gaps and naming the finished
// copy a killed one left, so a kill never costs more than the oldest
// generation. False when the copy could not be made: then every older
// generation is left as it was.
[[nodiscard]] bool rotateBackups(Database& db, const QString& backupDir);

// rotateBackups in two halves, for a caller that copies the book before it
// changes it but lets the copy join the rotation only once the change has
// succeeded (the migration at opening). The constructor makes the copy under
// its temporary name; einreihen() moves the older generations up and names it
// ".bak1". A copy not joined is removed, so the rotation stays as it was. The
// rotation's lock is held from the constructor on, until the object goes.
class Sicherungskopie final {
public:
    Sicherungskopie(Database& db, const QString& backupDir);
    ~Sicherungskopie();
    Sicherungskopie(const Sicherungskopie&) = delete;
    Sicherungskopie& operator=(const Sicherungskopie&) = delete;
    // False when the copy could not be made.
    bool gemacht() const { return m_gemacht; }
    // False when the copy is missing or could not take its name.
    [[nodiscard]] bool einreihen();

private:
    KopienSperre m_sperre; // first: let go only once the copy is named or removed
    QString m_buch;
    QString m_dir;
    QString m_temp;
    bool m_gemacht = false;
};

// The newest generation of the book's backups in backupDir (a finished copy
// a killed rotation left unnamed first); empty when there is none.
QString newestBackup(const QString& databasePath, const QString& backupDir);

// Copies an open database to a file with SQLite's online backup, so the copy
// is consistent even while a hot journal lies beside the book, replacing the
// target only once complete, and gives it the book's modification time and
// permission bits (from its creation on, so it is never more open than the
// book). False when the copy could not be made (the target is left as it was).
bool copyDatabase(Database& source, const QString& to);

// Removes what a killed copy of the book left in folder: its temporary file
// and that file's journal, by the names rotateBackups and copyDatabase give
// them (the generation or dated copy with its own suffix, or with none as
// earlier releases named it, and ".tmp" or ".tmp-journal" appended). Only
// while holding the folder's KopienSperre for the book, so no copy under way
// is taken. Another book's or the user's files stay.
void kopieResteEntfernen(const QString& folder, const QString& databasePath);

} // namespace ww
