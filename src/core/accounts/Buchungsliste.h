#pragma once

#include <QDate>

#include "accounts/Buchung.h"
#include "common/Sortierrichtung.h"
#include "db/Fenster.h"

#include <QList>
#include <QStringList>

namespace ww {

class Database;
class Statement;

// The page's two filters; an empty text means no filter.
struct KontoFilter {
    QString konto; // broker name
    QString jahr;  // four-digit year
};

// The bookings the grid shows for the filters as a list read a window at a
// time (db/Fenster.h), by date and id.
Fensterliste buchungFensterliste(const KontoFilter& filter, Sortierrichtung folge);
QVector<Buchung> buchungFenster(Database& db, const Fensterliste& l, qint64 anzahl, qint64 erste, int n,
                                const Fensteranker* davor, const Fensteranker* danach, Fensterrand* rand);

// How many bookings the filters select: from the kept counts when the book
// has them.
qint64 buchungAnzahl(Database& db, const KontoFilter& filter);

// The year filter's entries: "2018" to "2030", then up to the current year
// (the rule of every year choice, common/Jahre.h).
QStringList jahreFilterListe(const QDate& heute);

// Whether `konto` holds any booking at all ("Bearbeiten" and "Löschen" need one).
bool hatBuchungen(Database& db);

} // namespace ww
