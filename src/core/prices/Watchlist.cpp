/*
 * Loads the watched securities from wertpapiere, stores a target price through alsAenderung, and
 * compares target and price on plain numbers without touching the database.
 */
#include "prices/Watchlist.h"

#include "common/Money.h"
#include "db/Database.h"
#include "undo/Aenderung.h"

#include <cmath>

namespace ww {

QVector<WatchlistEintrag> watchlistLesen(Database& db) {
    QVector<WatchlistEintrag> result;
    // The columns stand in the order of WatchlistEintrag's fields, because the loop fills the
    // struct by position; change both together.
    Statement st(db, QStringLiteral("SELECT id, name, typ, isin, zielkurs, kurs, kurszeit FROM wertpapiere "
                                    "WHERE watchlist = 1 ORDER BY UPPER(name);"));
    while (st.step())
        result.append(
            {st.integer(0), st.text(1), st.text(2), st.text(3), st.real(4), st.real(5), st.text(6)});
    return result;
}

// The bare write, without an undo record of its own; an unknown id matches no row.
static void zielkursSetzenSchreiben(Database& db, qint64 id, double zielkurs) {
    db.exec(QStringLiteral("UPDATE wertpapiere SET zielkurs = :Zielkurs WHERE id = :ID;"),
            {{QStringLiteral(":Zielkurs"), std::fabs(zielkurs)}, {QStringLiteral(":ID"), id}});
}

Zielkurs zielkursStand(double zielkurs, double kurs) {
    const double ziel = money4(zielkurs);
    // Tested after rounding, so a target of 0.00004 counts as none.
    if (ziel == 0)
        return Zielkurs::Keiner;
    // With a target of 10, a price of 10.00004 rounds to 10 and reaches it.
    return money4(kurs) > ziel ? Zielkurs::NichtErreicht : Zielkurs::Erreicht;
}

void zielkursSetzen(Database& db, qint64 id, double zielkurs) {
    const QString name = db.value(QStringLiteral("SELECT name FROM wertpapiere WHERE id = :ID;"),
                                  {{QStringLiteral(":ID"), id}})
                             .toString();
    alsAenderung(db, QStringLiteral("Zielkurs ") + name, [&] { zielkursSetzenSchreiben(db, id, zielkurs); });
}

} // namespace ww
