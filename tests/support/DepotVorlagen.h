#pragma once

#include "depot/Split.h"
#include "depot/Verkauf.h"

namespace ww {
class Database;
}

namespace ww::test {

// The sale dialog for the position with this id, filled as the dialog fills
// it from the stored row, with its figures worked out by the core.
Verkauf verkaufVorlage(Database& db, qint64 id, const QDateTime& datum, double stueck, double kurs,
                       double steuern = 0, double gebuehr = 0);

// The split dialog for the position with this id after "Stück neu" was left.
Split splitVorlage(Database& db, qint64 id, const QDateTime& datum, double stueckNeu);

} // namespace ww::test
