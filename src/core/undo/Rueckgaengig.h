#pragma once

#include <optional>
#include <QString>

namespace ww {

class Database;

// How an undo or redo ended. Anything but Erledigt left the book unchanged.
enum class UndoStatus {
    Erledigt,
    NichtsRueckgaengig, // no change left to undo
    NichtsWiederholen,  // no undone change to redo
    Unbekannt,          // bisHierherRueckgaengig: no such change, or it is undone already
    NurLesen,           // the book is open for reading only
    AenderungOffen,     // a change is being recorded on this database right now
    Konflikt,           // a row is no longer as the change expects (changed elsewhere)
    Beschaedigt,        // the stored change is damaged or not one this program records
    ZuGross,            // the change, or the step's changes together, unpack beyond kVerlaufMaxBytes
    Fehlgeschlagen,     // the book refused a write (a rule or trigger of the book, a full disk)
};

struct UndoErgebnis {
    UndoStatus status = UndoStatus::Erledigt;
    bool wiederholen = false;  // redo rather than undo: for the sentence
    int anzahl = 0;            // changes undone or redone
    QString beschreibung;      // of the newest change undone, or the change redone
    QString detail;            // Fehlgeschlagen: why, as a German sentence
    bool mitSpaeteren = false; // ZuGross: only together with the later changes of the step
};

// Undoes the newest change not yet undone, in one transaction. Undo and redo
// are not recorded as changes themselves. The caller runs the valuation again
// afterwards. Throws DbError only when the database itself fails (e.g. busy).
UndoErgebnis rueckgaengigMachen(Database& db);

// Applies the oldest undone change again.
UndoErgebnis wiederholen(Database& db);

// Undoes change `id` and every change after it, in one transaction: all of
// them or none.
UndoErgebnis bisHierherRueckgaengig(Database& db, qint64 id);

// The German sentence of a result that is not Erledigt ("" for Erledigt).
QString undoMeldung(const UndoErgebnis& ergebnis);

// The menu texts "Rückgängig: <beschreibung>" and "Wiederholen:
// <beschreibung>"; none when there is nothing to undo or redo, or the book is
// open for reading only.
std::optional<QString> rueckgaengigText(Database& db);
std::optional<QString> wiederholenText(Database& db);

} // namespace ww
