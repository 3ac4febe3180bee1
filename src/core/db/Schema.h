#pragma once

#include <QString>
#include <QStringList>

namespace ww {

class Database;

inline const QString kSchemaVersion = QStringLiteral("0.860");

// The seven booking kinds and security types in their seed order.
const QStringList& bookingKinds();
const QStringList& securityTypes();

// Creates the ten tables and the seed rows on an open, empty database in one
// transaction; throws DbError and leaves the file unchanged on failure.
void createSchema(Database& db);

// What createDatabaseFile does with a file already at the path.
enum class Vorhandene { Behalten, Ersetzen };

// Creates a new database file with the schema. It is built under a temporary
// name in the same folder and renamed to path only when complete; on failure
// the half-made file is removed, an existing file at path is left as it was,
// and DbError is thrown. With Behalten an existing file is refused
// (DbError); with Ersetzen it is replaced.
void createDatabaseFile(const QString& path, Vorhandene vorhandene = Vorhandene::Behalten);

// The file name for a name the user typed: trimmed, ".db" appended; empty
// when nothing but blanks was typed.
QString newDatabaseFileName(const QString& entered);

// True when the book holds the table (the tables added beyond the first
// layout, such as the history tables, may be missing in a book). Throws DbError.
bool tabelleVorhanden(Database& db, const QString& tabelle);

} // namespace ww
