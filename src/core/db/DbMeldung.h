#pragma once

#include <QString>

namespace ww {

class DbError;

// The common database failures a sentence exists for.
enum class DbFehlerArt {
    Sonstige,
    Schreibgeschuetzt,
    Belegt,
    NichtZuOeffnen,
    KeinBuch,
    Beschaedigt,
    Voll,
    EinAusgabe,
    Zurueckgehalten, // writes held back until the book's check at start-up passed
    Ersetzt,         // the open book's file was moved, or another moved over it
};

// Read from SQLite's (extended) result code and the wrapper's named reason.
DbFehlerArt dbFehlerArt(const DbError& e);

// The German sentence for the kind; empty for Sonstige.
QString dbFehlerArtSatz(DbFehlerArt art);

// A German sentence for the common database failures that tells the user what
// to do (read-only, in use, cannot be opened, not a book of this program,
// damaged, disk full); empty for a failure without one.
QString dbFehlerSatz(const DbError& e);

// The text shown for a failure: the German sentence with SQLite's own text as
// one detail line below it, or SQLite's text alone when there is no sentence.
QString dbFehlerMeldung(const DbError& e);

// The detail line: "Meldung der Datenbank: " and SQLite's text.
QString dbFehlerDetail(const DbError& e);

// The same for a sentence and a text that come from elsewhere (a refusal of
// the book opening shown like a database failure).
QString dbFehlerMeldung(const QString& satz, const QString& text);
QString dbFehlerDetail(const QString& text);

} // namespace ww
