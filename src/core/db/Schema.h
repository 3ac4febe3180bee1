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

// Creates a new database file with the schema. The file must not exist yet;
// on failure the half-made file is removed again and DbError is thrown.
void createDatabaseFile(const QString& path);

// The file name for a name the user typed: trimmed, ".db" appended; empty
// when nothing but blanks was typed.
QString newDatabaseFileName(const QString& entered);

} // namespace ww
