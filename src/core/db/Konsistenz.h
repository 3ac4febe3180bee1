#pragma once

#include <QStringList>

namespace ww {

class Database;

// What a check of the whole book found. The file check is SQLite's own
// (damaged pages, broken indexes); the findings are the book's own rules
// (orders and positions agree, names refer to master data), each a German line.
struct Pruefbericht {
    QStringList dateifehler; // empty when PRAGMA integrity_check says "ok"
    QStringList befunde;
    bool ok() const { return dateifehler.isEmpty() && befunde.isEmpty(); }
};

// Reads only. Throws DbError when the book cannot be read at all.
Pruefbericht buchPruefen(Database& db);

// The two halves: SQLite's check of the file as it lies on disk, and the
// book's own rules (on a book of the current layout).
QStringList dateiPruefen(Database& db);
QStringList regelnPruefen(Database& db);

} // namespace ww
