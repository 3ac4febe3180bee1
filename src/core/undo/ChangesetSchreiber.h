#pragma once

#include <QByteArray>

struct sqlite3_value;

namespace ww {

// Writes the changeset format ChangesetLeser reads, as the session extension
// writes it: a table header before the rows of each table, then per row its
// header and the old and/or new record (an insert has no old record, a
// delete no new one), one value per column.

// The table header: 'T', the column count, a primary-key flag per column, the
// zero-terminated name.
void changesetTabelle(QByteArray& out, int spalten, const unsigned char* schluessel, const char* name);

// The row header: the operation (SQLITE_INSERT, SQLITE_UPDATE, SQLITE_DELETE)
// and the indirect flag.
void changesetZeile(QByteArray& out, int op, bool indirekt);

// One value: its type byte and bytes; null writes an undefined value (an
// update's unchanged column).
void changesetWert(QByteArray& out, sqlite3_value* v);

} // namespace ww
