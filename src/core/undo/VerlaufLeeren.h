#pragma once

#include <QString>

namespace ww {

class Database;

// "Änderungsverlauf leeren": the history keeps the values of every recorded
// row, undone and deleted ones too, and so does the free space SQLite leaves
// in the file. Clearing drops every recorded change with SQLite's
// secure_delete (the freed space is overwritten) and compacts the file
// (VACUUM), so no old value stays readable in it. Backup copies made before
// keep what they held.
enum class LeerenStatus {
    Erledigt,
    NurLesen,        // the book is open for reading only
    AenderungOffen,  // a change is being recorded on this database right now
    NichtVerdichtet, // the history is cleared, but the file could not be compacted
};

struct LeerenErgebnis {
    LeerenStatus status = LeerenStatus::Erledigt;
    qint64 anzahl = 0; // changes dropped
    QString detail;    // NichtVerdichtet: why, as a German sentence
};

// Not inside a transaction (VACUUM runs outside one). Throws DbError when
// the history cannot be dropped; the book is then unchanged.
LeerenErgebnis verlaufLeeren(Database& db);

// The German sentence of a result that is not Erledigt ("" for Erledigt).
QString leerenMeldung(const LeerenErgebnis& ergebnis);

} // namespace ww
