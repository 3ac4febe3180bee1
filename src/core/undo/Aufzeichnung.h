#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace ww {

class Database;

// What the history records of a book, and what it leaves out.
//
// Recorded are the tables the user writes: positions, orders, bookings,
// brokers, securities, savings plans, type colours, the settings row and the
// price history `kurshistorie` (so undoing a wrong price takes its history
// point back too). Left out are the `performance` history (rebuilt from the
// bookings), `depotwert` (rewritten by the valuation and the rebuild of past
// days), the history table itself and any other table a later release adds,
// until it is listed here.
bool wirdAufgezeichnet(const char* tabelle);

// Columns of a recorded table that a change never carries:
// - depot: marktwert, gv, gvp, dividenden, gschwelle and gewichtung, which
//   the valuation rewrites on every entry of the depot page. Undo restores
//   the user's records; the caller runs the valuation again afterwards.
// - version: passwort (an undo must never quietly bring back an old
//   password, nor drop a new one), tabellenversion (the migration's) and
//   locked (reserved).
bool spalteAusgelassen(const QString& tabelle, const QString& spalte);

// True for a table with left-out columns: only a change that wrote one of
// these needs ohneAusgelasseneSpalten().
bool hatAusgelasseneSpalten(const char* tabelle);

// Per column of the table (in the table's order): left out or not.
std::vector<bool> ausgelasseneSpalten(Database& db, const QString& tabelle, int spalten);

struct GefilterteAenderung {
    QByteArray changeset;
    int zeilen = 0; // rows the filtered changeset touches
};

// The session's changeset without the left-out columns: an update keeps only
// the recorded columns it changes and is dropped when none remains; an
// inserted or deleted row keeps every value (the changeset format demands
// it; undo tolerates a difference there, see undo/Rueckgaengig.cpp). A changeset without
// left-out columns comes back byte for byte. Throws DbError.
GefilterteAenderung ohneAusgelasseneSpalten(Database& db, const QByteArray& changeset);

} // namespace ww
