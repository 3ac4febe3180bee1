#pragma once

#include "rendite/Izf.h"
#include "rendite/Ttwror.h"

#include <QString>
#include <vector>

namespace ww {

class Database;

// The deposits (as money put in, < 0) and withdrawals (as money back, > 0)
// of all settlement accounts (broker empty) or of the account of that
// broker, ordered by date. The caller adds the end value (market value +
// cash) for the rate. Reads only; throws DbError.
std::vector<Zahlung> depotZahlungen(Database& db, const QString& broker);

// The time-weighted return of the recorded history of that broker ('' = all
// brokers together): one Tageswert per depotwert row, wert = marktwert +
// cash, zufluss = einlage − the previous row's einlage (0 for the first).
// A book without the history tables or with fewer than two rows gives
// datenVorhanden false. Reads only; throws DbError.
TtwrorErgebnis depotTtwror(Database& db, const QString& broker);

} // namespace ww
