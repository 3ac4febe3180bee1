#pragma once

#include "accounts/Buchung.h"

#include <optional>

namespace ww {

class Database;

// Writes of single bookings. Every write stores `betrag` and `steuern` by the
// sign rule, so the sums over `konto` hold whichever way a value arrived, and
// the date as the day "yyyy-mm-dd" (a text that is no date is kept as given).

// A new booking ("Neue Buchung erstellen"); returns its id. The caller checks
// pruefeBuchung() first; amounts that fail pruefeBuchungsBetraege() are
// refused whatever the caller: nothing is written and the id is 0.
qint64 buchungEinfuegen(Database& db, const Buchung& b);

// Rewrites every column of booking b.id ("Buchung bearbeiten"); false when
// that booking no longer exists or its amounts are refused as above.
bool buchungAendern(Database& db, const Buchung& b);

// false when there is no booking with that id (nothing is removed then).
bool buchungLoeschen(Database& db, qint64 id);

// The same three writes of the accounts page as undoable changes, each one
// entry of the history ("Neue Buchung", "Buchung bearbeiten", "Buchung
// löschen"; undo/Aenderung.h). A refused or missing booking records nothing.
qint64 buchungNeuErfassen(Database& db, const Buchung& b);
bool buchungBearbeiten(Database& db, const Buchung& b);
bool buchungEntfernen(Database& db, qint64 id);

// The note edited in the grid; false when there is no booking with that id.
// Recorded as one undoable change, "Notiz bearbeiten".
bool notizAendern(Database& db, qint64 id, const QString& notiz);

// The booking to prefill the edit dialog with; amounts as four-decimal values.
std::optional<Buchung> buchungLaden(Database& db, qint64 id);

// "Dividende buchen" from the depot: a booking of kind "Dividende" for the
// position's security and broker; returns its id.
// Recorded as one undoable change, "Dividende <Wertpapier>".
qint64 dividendeBuchen(Database& db, const Buchung& b);

} // namespace ww
