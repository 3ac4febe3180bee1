#pragma once

#include <QString>

namespace ww {

class DbError;

// A German sentence for the common database failures that tells the user what
// to do (read-only, in use, cannot be opened, not a book of this program,
// damaged, disk full); empty for a failure without one.
QString dbFehlerSatz(const DbError& e);

// The text shown for a failure: the German sentence with SQLite's own text as
// one detail line below it, or SQLite's text alone when there is no sentence.
QString dbFehlerMeldung(const DbError& e);

// The detail line: "Meldung der Datenbank: " and SQLite's text.
QString dbFehlerDetail(const DbError& e);

} // namespace ww
