#pragma once

#include "db/Database.h"

#include <memory>
#include <optional>
#include <QString>

namespace ww {

// The outcome of opening a book for work.
struct Oeffnung {
    // The book, checked, backed up and brought to the current layout; null
    // when it cannot be used.
    std::unique_ptr<Database> db;
    // Why it cannot be used.
    std::optional<DbError> fehler;
    // The book was written by a newer program (its version is in the message).
    bool zuNeu = false;
};

// Opens file for work. A book is usable when it opens, answers the
// connection test, passes PRAGMA quick_check, has a version this program
// knows, and holds every table and column of the current layout once
// migrated. The migration is first tried and rolled back, so an unusable book
// is left exactly as it was; only a usable one is copied into the backup
// rotation (as it was before the migration) and then migrated.
//
// With nurLesen (another program holds the book) the file is opened for
// reading only: nothing is backed up or migrated, so only a book of the
// current layout can be used.
Oeffnung buchOeffnen(const QString& file, const QString& backupDir, bool nurLesen = false);

} // namespace ww
