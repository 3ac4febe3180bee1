#pragma once

#include <QStringList>

namespace ww {

class Database;

// The tables a book of the stored version must hold before the migration can
// bring it up to date; the missing ones by name. version as versionsZahl
// reads it (0.604 is 604).
QStringList fehlendeTabellenVorMigration(Database& db, int version);

// The tables and columns of the current layout the book lacks, as
// "table" or "table.column"; empty for a complete book.
QStringList fehlendeSpalten(Database& db);

} // namespace ww
