#pragma once

#include <functional>
#include <optional>
#include <QString>

namespace ww {

class Database;

// The stored schema version of a book ("0.604"), or nullopt when the version
// row or its text is missing.
std::optional<QString> gespeicherteVersion(Database& db);

// Whether a stored version text is one this program can read: a number up to
// the current version. Throws DbError for an empty or non-numeric text.
bool versionBekannt(const QString& stored);

// The refusal of a book written by a newer program.
QString meldungVersionZuNeu(const QString& path, const QString& stored);

// Brings an older book to the current layout. Every step runs in a
// transaction of its own together with the version it leaves behind, so an
// interrupted run never leaves half a step and the next run continues with
// the step that failed. Throws DbError (nothing written) for a book of a
// newer or unreadable version and when a step fails. A book already current
// is not written at all, so one open for reading only passes.
//
// beforeCommit, when set, is called with the number (1 to 10) of each step
// after its statements ran and before it is committed; tests fail a step there.
void migrateSchema(Database& db, const std::function<void(int)>& beforeCommit = {});

} // namespace ww
