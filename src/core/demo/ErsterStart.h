#pragma once

#include <QString>

namespace ww {

class Database;

// What the depot page offers on a book that holds nothing yet.

// True while the book has neither a position nor an order: a new book, where
// the depot page greets the user. Throws DbError.
bool buchOhneBestand(Database& db);

// The file name of the example book, beside the user's book.
inline const QString kBeispielbuch = QStringLiteral("Beispiel.db");

// The path of the example book in folder, made there with the demo generator
// when it is not there yet; an existing one (the user may have worked in it)
// is kept as it is. The book is built under another name and takes its own
// only when complete. Throws DbError; nothing is left behind then.
QString beispielbuchBereitstellen(const QString& ordner);

} // namespace ww
