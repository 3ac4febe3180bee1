#pragma once

#include <QDate>
#include <QString>

namespace ww {

class Database;

// The dated copy of a book: folder "SicherungDB" in workDir, the date
// "yyyy-mm-dd", "_" and the book's file name. A second copy of the day
// replaces the first.
QString sicherungsPfad(const QString& workDir, const QString& databasePath, const QDate& date);

// Writes today's dated copy of the open book (SQLite's online backup, so the
// copy is consistent while the program keeps the book open), creating the
// folder when absent and removing what a killed copy of the book left there.
// False when the copy could not be made.
bool datenbankSichern(Database& db, const QString& workDir);

QString meldungSichern(const QString& activePath);
QString meldungSichernFehlgeschlagen();

// Compacts the book (VACUUM); throws DbError.
void datenbankKomprimieren(Database& db);
QString meldungKomprimiert(const QString& activePath);

} // namespace ww
