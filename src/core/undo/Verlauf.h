#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVector>

namespace ww {

class Database;

// The history of changes lives in the book, in the table `aenderung`
// (id, zeit "yyyy-mm-dd hh:nn:ss.zzz", beschreibung, zeilen, changeset,
// rueckgaengig 0/1), so undo survives a restart and travels with a backup.
// Older releases do not know the table and leave it alone.

// The history keeps the newest 1,000 changes and at most 64 MB of changesets;
// the oldest go first. The newest change is always kept, however large.
inline constexpr int kVerlaufMaxAnzahl = 1000;
inline constexpr qint64 kVerlaufMaxBytes = 64LL * 1024 * 1024;

// Creates the table when missing. Called with the first recorded change, in
// its transaction, not on opening: a book that is only opened (or whose
// opening is refused, e.g. for a wrong password) stays exactly as it was,
// and every reader treats a missing table as an empty history. Throws DbError.
void verlaufAnlegen(Database& db);

// True when the book holds the table.
bool verlaufVorhanden(Database& db);

// Stores a recorded change as the newest, drops every undone change (a new
// change ends the way back to them) and bounds the history. Runs inside the
// caller's transaction. Returns the new id. A changeset larger than
// kVerlaufMaxBytes could never be undone (undo refuses to unpack more), and
// no change before it can be undone past it: it clears the history instead
// and returns 0. Throws DbError.
qint64 aenderungSpeichern(Database& db, const QString& beschreibung, int zeilen, const QByteArray& changeset);

// Drops the oldest changes beyond the given bounds, keeping the newest.
void verlaufBegrenzen(Database& db, int maxAnzahl = kVerlaufMaxAnzahl, qint64 maxBytes = kVerlaufMaxBytes);

// A stored description as every reader shows or prints it: the book may come
// from elsewhere, so it is one line of at most kBeschreibungMaxZeichen
// characters without control characters (no escape sequence reaches a
// terminal, no line break a menu).
inline constexpr int kBeschreibungMaxZeichen = 160;
// What a reader takes of a stored description: enough for the line even
// when control characters and runs of blanks go, and never a whole huge text.
inline constexpr int kBeschreibungLesen = 4 * kBeschreibungMaxZeichen;
QString beschreibungZeile(QStringView gespeichert);

// One line of the history view.
struct AenderungsEintrag {
    qint64 id = 0;
    QDateTime zeit;
    QString beschreibung; // beschreibungZeile
    qint64 zeilen = 0;
    bool rueckgaengig = false;
};

// Every recorded change, newest first; empty for a book without the table.
QVector<AenderungsEintrag> aenderungen(Database& db);

} // namespace ww
