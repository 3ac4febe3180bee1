#pragma once

#include "common/Eingabefehler.h"

#include <QString>

namespace ww {

class Database;

// Deletes one position; writes no order and books no gain or loss, its
// orders and bookings stay. Only the position with this id that still is
// this ISIN at this broker (ids of deleted rows can be given out again);
// otherwise PositionFehlt and nothing is deleted.
// Recorded as one undoable change, "Position löschen".
Eingabefehler positionLoeschen(Database& db, qint64 id, const QString& isin, const QString& broker);

} // namespace ww
