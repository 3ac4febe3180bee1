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

// The year filter's entries: "2018" to "2030".
QStringList jahreFilterListe();

// Whether `konto` holds any booking at all ("Bearbeiten" and "Löschen" need one).
bool hatBuchungen(Database& db);

} // namespace ww
