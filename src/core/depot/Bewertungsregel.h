#pragma once

namespace ww {

class Database;
struct Buchaenderung;

// Whether a committed change touched what the stored valuation is made of:
// the positions, the bookings, the orders or the book's settings.
bool bewertungBetroffen(const Buchaenderung& aenderung);

// Keeps the stored valuation of an open book current: after every committed
// change that bewertungBetroffen names, and while the book can be written,
// the depot is valued once (depotBewerten) before anyone else hears of the
// change. Every opening of a book registers it, so no caller of an
// operation, undo or import has to remember the valuation.
void bewertungFolgen(Database& db);

// Values the depot now, when the book can be written: once a book opened
// for writing (or its writing opened later) holds figures that another
// program, or yesterday, left.
void bewertungNachOeffnen(Database& db);

} // namespace ww
