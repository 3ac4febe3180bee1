#pragma once

#include "csv/CsvImport.h"
#include "db/GrosserCache.h"
#include "undo/Aenderung.h"

#include <QByteArray>
#include <QString>

namespace ww {

// What every import of a file shares: how it stops, how it reads its file and
// how it becomes one undoable change.

// A stopped import: its status, the file's line and what was wrong there.
template <typename Ergebnis = ImportErgebnis>
Ergebnis importGestoppt(ImportErgebnis::Status status, int zeile, const QString& detail) {
    Ergebnis e;
    e.status = status;
    e.zeile = zeile;
    e.detail = detail;
    return e;
}

// The bytes of the file to import; false when it cannot be read, with the
// stopped import (Fehler, the German sentence) in fehler.
bool importDateiLesen(const QString& path, QByteArray& inhalt, ImportErgebnis& fehler);

// Runs importieren (which returns an ImportErgebnis or one derived from it)
// as one undoable change, named by beschreibung(rows imported) once it is
// done. A stopped import has rolled its rows back: nothing is recorded.
template <typename Importieren, typename Beschreibung>
auto importAlsAenderung(Database& db, Importieren&& importieren, Beschreibung&& beschreibung) {
    // Writing the record reads every imported row once more: from the cache.
    const GrosserCache cache(db);
    Aenderung a(db, QStringLiteral("Import"));
    const auto e = importieren();
    if (e.status == ImportErgebnis::Status::Fertig)
        a.beschreibungSetzen(beschreibung(e.zeilen));
    a.commit();
    return e;
}

} // namespace ww
