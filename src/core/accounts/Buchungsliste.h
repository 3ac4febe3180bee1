#pragma once

#include "accounts/Buchung.h"

#include <QList>
#include <QStringList>

namespace ww {

class Database;

// The page's two filters; an empty text means no filter.
struct KontoFilter {
    QString konto; // broker name
    QString jahr;  // four-digit year
};

enum class Datumsfolge { NeuesteZuerst, AeltesteZuerst };

// The bookings the grid shows for the filters, ordered by date.
QList<Buchung> buchungen(Database& db, const KontoFilter& filter,
                         Datumsfolge folge = Datumsfolge::NeuesteZuerst);

// The bookings after the one with id nachId that meet the filters: what a
// new-booking dialog added since letzteBuchungId() was read.
QList<Buchung> buchungenNach(Database& db, const KontoFilter& filter, qint64 nachId);
// The highest booking id; 0 without bookings.
qint64 letzteBuchungId(Database& db);

// How many bookings the filters select.
qint64 buchungAnzahl(Database& db, const KontoFilter& filter);

// The year filter's entries: "2018" to "2030".
QStringList jahreFilterListe();

// Whether `konto` holds any booking at all ("Bearbeiten" and "Löschen" need one).
bool hatBuchungen(Database& db);

} // namespace ww
