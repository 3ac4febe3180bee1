/*
 * Ties the stored depot figures to changes of the book. An observer registered on the database
 * filters changes by the tables they touched and then runs the same valuation that opening a book
 * runs, priced for today's date.
 */
#include "depot/Bewertungsregel.h"

#include "common/Clock.h"
#include "db/Database.h"
#include "depot/Valuation.h"
#include "settings/Optionen.h"

namespace ww {

bool bewertungBetroffen(const Buchaenderung& aenderung) {
    for (const char* t : {"depot", "konto", "orderbuch", "version"})
        if (aenderung.betrifft(t))
            return true;
    return false;
}

void bewertungNachOeffnen(Database& db) {
    if (!db.readOnly())
        depotBewerten(db, gschwelleMitDividenden(db), Clock::today());
}

void bewertungFolgen(Database& db) {
    // The lambda holds db by reference, so it must not outlive it.
    db.beobachten([&db](Buchaenderung& aenderung) {
        if (aenderung.bewertet || !bewertungBetroffen(aenderung) || db.readOnly())
            return;
        // Marked first: a failed valuation is not tried again for the same change.
        aenderung.bewertet = true;
        bewertungNachOeffnen(db);
    });
}

} // namespace ww
