#pragma once

#include <functional>
#include <optional>
#include <QString>

namespace ww {

class Database;

// The stored schema version of a book ("0.604"), or nullopt when the version
// row or its text is missing.
std::optional<QString> gespeicherteVersion(Database& db);

// A stored version text as a whole number of thousandths: "0.604" is 604,
// "0.7" and "0.700" are 700, "0.860" is 860. Every comparison of versions
// uses it. The text is a decimal number, point as separator, optionally with
// an exponent ("5e-1"); a value between two thousandths counts as the upper
// one ("0.6045" is 605), so it compares with each version as the number
// itself would. Magnitudes beyond ±1000000 are held at that bound. Throws
// DbError for an empty or non-numeric text ("nan", "inf" included) and for
// one beyond what a double holds ("1e400", "1e-400").
int versionsZahl(const QString& stored);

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
