/*
 * Removes one depot row with a single DELETE run through alsAenderung, and tells from the number
 * of deleted rows whether the position was still there.
 */
#include "depot/PositionLoeschen.h"

#include "db/Database.h"
#include "undo/Aenderung.h"

namespace ww {

static Eingabefehler positionLoeschenSchreiben(Database& db, qint64 id, const QString& isin,
                                               const QString& broker) {
    db.exec(
        QStringLiteral("DELETE FROM depot WHERE id = :ID AND IFNULL(isin, '') = :ISIN AND "
                       "IFNULL(broker, '') = :Broker;"),
        {{QStringLiteral(":ID"), id}, {QStringLiteral(":ISIN"), isin}, {QStringLiteral(":Broker"), broker}});
    // Zero rows means the id is gone or its ISIN or broker differs; a stored NULL counts as an
    // empty text.
    return db.changes() == 0 ? Eingabefehler::PositionFehlt : Eingabefehler::Keiner;
}

Eingabefehler positionLoeschen(Database& db, qint64 id, const QString& isin, const QString& broker) {
    return alsAenderung(db, QStringLiteral("Position löschen"),
                        [&] { return positionLoeschenSchreiben(db, id, isin, broker); });
}

} // namespace ww
