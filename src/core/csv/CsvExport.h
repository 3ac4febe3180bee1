#pragma once

#include "common/Schreibziel.h"
#include "csv/CsvArt.h"

#include <QString>

class QIODevice;

namespace ww {

class Database;

// Writes the kind's header and one line per record to path: ";"-separated,
// UTF-8 without byte-order mark, lines ended by CR LF. The file is written
// under a temporary name and takes its real name only when complete, so a
// failed export never leaves half a file and an older file of that name
// stays until then. Only a regular file is replaced: a folder, device, pipe or
// socket at path is refused (see schreibzielPruefen). Database failures throw
// DbError.
struct ExportErgebnis {
    enum class Status {
        Geschrieben,
        ZielKeineDatei,   // a folder, device, pipe, socket or dangling link at path: ziel says which
        NichtGeschrieben, // the system refused a step: fehlernummer holds its error number
    };
    Status status = Status::Geschrieben;
    QString path;
    Ziel ziel = Ziel::Frei;
    int fehlernummer = 0;
};

ExportErgebnis csvExportieren(Database& db, CsvArt art, const QString& path);

// The German sentence for a refused export (no room, no permission, the
// system's own text, or what lies at the path); empty when it was written.
QString exportMeldung(const ExportErgebnis& ergebnis);

// Writes the same bytes to an open device (standard output); false when a
// write failed.
bool csvAusgeben(Database& db, CsvArt art, QIODevice& ziel);

} // namespace ww
