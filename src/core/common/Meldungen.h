#pragma once

#include <QString>

namespace ww {

// Texts that several pages show alike.

// Edit or delete with no record in the grid.
inline QString meldungKeinDatensatz() {
    return QStringLiteral("Kein Datensatz zum löschen/bearbeiten vorhanden!");
}

// The question before a record is deleted.
inline QString frageWirklichLoeschen() {
    return QStringLiteral("Möchten Sie den gewählten Datensatz wirklich löschen?");
}

} // namespace ww
