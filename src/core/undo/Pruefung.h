#pragma once

#include <QByteArray>

namespace ww {

class Database;

// Whether a changeset from the history may be given to SQLite for this book.
// The history is read from the book file, which other hands may have
// touched, and SQLite's apply trusts its input (an update whose old record
// leaves the key undefined crashes it). So every record is checked whole
// before any of it is applied:
// - at least one row; the format well-formed, every value of a known type;
// - every table one the history records (undo/Aufzeichnung.h), in the book,
//   with the book's number of columns and its primary key;
// - every key column defined (and not NULL) in the old record of an update
//   or delete and in the new record of an insert; an update leaves the key
//   itself alone, defines a column's old value exactly where it defines its
//   new one and changes at least one column; an insert or delete carries
//   every value;
// - no update carries a left-out column, and `version` is only ever updated:
//   its password, version and lock are never a change's to make.
// False for anything else. Throws DbError only when the book cannot be read.
bool changesetGueltig(Database& db, const QByteArray& changeset);

} // namespace ww
