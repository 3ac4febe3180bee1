#pragma once

#include <QtGlobal>

namespace ww {

class Database;

// The compaction an opening owes a book once it has dropped indexes of an
// earlier version: their pages stay free inside the file, and in every backup
// copy of it, until a VACUUM. That it is due is kept in the table
// `komprimierung_faellig`, made in the same transaction as the drop and
// dropped only after the VACUUM, so a kill or a full disk in between leaves
// it due and the next writable opening runs it.

// Records that the compaction is due; inside the caller's transaction. Throws DbError.
void komprimierungVormerken(Database& db);

bool komprimierungFaellig(Database& db);

enum class Komprimierung {
    NichtFaellig,
    Erledigt,
    OhnePlatz,      // the disk had no room for it; it stays due
    Fehlgeschlagen, // SQLite refused it otherwise; it stays due
};

// Runs the compaction when it is due. Throws DbError only when the record
// cannot be dropped afterwards.
Komprimierung faelligeKomprimierung(Database& db);

// After a compaction made by hand ("DB komprimieren"): nothing is due any more.
void komprimierungErledigt(Database& db);

// The room on the disk a compaction of the book takes at most, in bytes: a
// VACUUM writes the pages in use to a temporary file and journals them.
qint64 platzFuerKomprimierung(Database& db);

} // namespace ww
