#pragma once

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
// socket at path is refused (see zielPruefen). Returns false with a German
// reason when the file cannot be written (no room, no permission, or the
// system's own text); database failures throw DbError.
bool csvExportieren(Database& db, CsvArt art, const QString& path, QString* fehler = nullptr);

// Writes the same bytes to an open device (standard output); false when a
// write failed.
bool csvAusgeben(Database& db, CsvArt art, QIODevice& ziel);

} // namespace ww
