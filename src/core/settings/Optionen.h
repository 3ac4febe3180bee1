#pragma once

#include <QString>

namespace ww {

class Database;

// The options stored in the single `version` row of a book.

// "Gewinnschwelle mit Dividenden": whether the break-even value counts the dividends.
bool gschwelleMitDividenden(Database& db);
// Recorded as one undoable change, "Gewinnschwelle mit Dividenden".
void setGschwelleMitDividenden(Database& db, bool mitDividenden);

// The version of the SQLite engine, for the status bar.
QString sqliteVersion(Database& db);

} // namespace ww
