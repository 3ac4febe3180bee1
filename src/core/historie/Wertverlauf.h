#pragma once

#include "db/UnlesbareDaten.h"

#include <functional>
#include <memory>
#include <QDate>
#include <QString>
#include <vector>

namespace ww {

class Database;

struct WertverlaufErgebnis {
    bool abgebrochen = false; // cancelled: nothing of the run was kept
    // The book has orders or bookings but none with a readable date: nothing
    // was worked out and nothing changed.
    bool nichtsLesbar = false;
    // The book changed between reading and writing (a run in steps): the
    // days may be out of date, so nothing was kept.
    bool geaendert = false;
    int tage = 0;    // days worked out
    QDate ersterTag; // the first readable day of an order or booking; invalid without one
    // The rows left out because their date is unreadable: orders, bookings,
    // kept prices and the valuation's own days.
    std::vector<UnlesbareZeilen> uebersprungen;
};

// Works out the `depotwert` rows of the past (nachgerechnet = 1): for every
// day from the first order or booking to yesterday on which the valuation
// wrote no row, one row per broker and one with broker '' for all together.
// The positions held that day come from the order book (buys, add-buys,
// sales, splits), each valued at its last kept price on or before that day
// (read in the ratio of the splits after that price up to the day: a price
// kept before a 1:5 split counts a fifth for each new piece), else at the
// price of its last order up to that day; cash and capital paid
// in come from the bookings and orders up to that day by the valuation's
// rules. A row whose date is unreadable (lesbarerTag) is left out, as by
// every figure, and listed. The days are worked out first, in one sweep in
// date order; then they replace the earlier rows of its own, in the same
// transaction; rows of the valuation stay. `fortschritt` (may be empty)
// hears the days done and the days in all; returning false cancels, and then
// nothing is changed. So is a book whose orders and bookings have no
// readable date at all (nichtsLesbar). A book without the table is left
// alone. Throws DbError.
WertverlaufErgebnis wertverlaufAufbauen(Database& db,
                                        const std::function<bool(int fertig, int gesamt)>& fortschritt);

// The same run in steps, for a caller that lets its event loop turn between
// them: everything is read at once in the constructor, the days are worked
// out in memory, and schreiben() puts them in place in one short
// transaction. So no transaction stays open while events run. Throws DbError.
class WertverlaufRechnung final {
public:
    explicit WertverlaufRechnung(Database& db);
    ~WertverlaufRechnung();
    WertverlaufRechnung(const WertverlaufRechnung&) = delete;
    WertverlaufRechnung& operator=(const WertverlaufRechnung&) = delete;

    int gesamt() const; // the days to go through
    int fertig() const; // the days gone through
    bool fertigGerechnet() const { return fertig() >= gesamt(); }
    // Goes through up to `tage` further days.
    void rechnen(int tage);
    // Replaces the earlier run's rows by the days worked out (all of them
    // must be); refused with `geaendert` when the book changed since it was read.
    WertverlaufErgebnis schreiben(Database& db);
    // The result of a run stopped here: nothing changed.
    WertverlaufErgebnis abgebrochen() const;

private:
    struct Zustand;
    std::unique_ptr<Zustand> m_z;
};

// The sentence for a run of a book that changed meanwhile (geaendert, a
// failure), or of a book with orders or bookings that worked out
// no day: none of them has a readable date (nichtsLesbar, a failure), the
// first is not before today, or every day since has the valuation's row.
// Empty otherwise (days were worked out, the run was cancelled, the book has
// no orders and bookings).
QString wertverlaufMeldung(const WertverlaufErgebnis& e);

} // namespace ww
