/*
 * Writes edited figures over one depot row. The input first passes range and content checks, then
 * a single UPDATE rounds the numbers and searches for the row by id plus the ISIN and broker known
 * when the dialog opened. The count of changed rows then decides between success and
 * PositionFehlt, so no separate read is needed. The whole write runs as a callback of
 * alsAenderung.
 */
#include "depot/PositionBearbeiten.h"

#include "common/Eingabefehler.h"
#include "db/Database.h"
#include "depot/Kauf.h"
#include "undo/Aenderung.h"

namespace ww {

Eingabefehler positionPruefen(const QString& broker, const QString& wertpapier, double stueck,
                              const QString& typ) {
    if (broker.isEmpty() || wertpapier.isEmpty())
        return Eingabefehler::KeinWertpapier;
    if (!imBereich(stueck, kGrenzeStueck))
        return Eingabefehler::StueckAusserhalb;
    // Tests the quantity as it would be stored, not as it came in: with five decimals 0.000004
    // rounds to 0 and is refused, while eight decimals keep it.
    if (stueckFeld(stueck, typ) <= 0)
        return Eingabefehler::StueckNichtPositiv;
    return Eingabefehler::Keiner;
}

// The first failing check wins, in the order broker or name, quantity, rate, price. Nothing here
// compares kaufpreis with stueck times kaufkurs, so the two may differ.
Eingabefehler positionWertePruefen(const PositionAenderung& p) {
    if (const Eingabefehler f = positionPruefen(p.broker, p.wertpapier, p.stueck, p.typ);
        f != Eingabefehler::Keiner)
        return f;
    if (!imBereich(p.kaufkurs, kGrenzeKurs))
        return Eingabefehler::KursAusserhalb;
    if (!imBereich(p.kaufpreis, kGrenzeBetrag))
        return Eingabefehler::PreisAusserhalb;
    return Eingabefehler::Keiner;
}

static Eingabefehler positionBearbeitenSchreiben(Database& db, const PositionAenderung& p) {
    if (const Eingabefehler f = positionWertePruefen(p); f != Eingabefehler::Keiner)
        return f;
    // One statement: it is written whole or not at all. Only the position the dialog was opened for; a row
    // that took over its id after a deletion stays as it is.
    db.exec(
        QStringLiteral("UPDATE depot SET isin = :ISIN, wertpapier = :Wertpapier, typ = :Typ, "
                       "stueck = :Stueck, kaufkurs = :Kaufkurs, kaufpreis = :Kaufpreis, broker = :Broker "
                       "WHERE id = :ID AND IFNULL(isin, '') = :ISINalt AND IFNULL(broker, '') = :BrokerAlt;"),
        {{QStringLiteral(":ISIN"), p.isin},
         {QStringLiteral(":Wertpapier"), p.wertpapier},
         {QStringLiteral(":Typ"), p.typ},
         {QStringLiteral(":Stueck"), stueckFeld(p.stueck, p.typ)},
         {QStringLiteral(":Kaufkurs"), kursFeld(p.kaufkurs)},
         {QStringLiteral(":Kaufpreis"), betragFeld(p.kaufpreis)},
         {QStringLiteral(":Broker"), p.broker},
         {QStringLiteral(":ID"), p.positionId},
         {QStringLiteral(":ISINalt"), p.isinAlt},
         {QStringLiteral(":BrokerAlt"), p.brokerAlt}});
    // Must directly follow the UPDATE, as another statement in between could change the count.
    return db.changes() == 0 ? Eingabefehler::PositionFehlt : Eingabefehler::Keiner;
}

Eingabefehler positionBearbeiten(Database& db, const PositionAenderung& p) {
    return alsAenderung(db, QStringLiteral("Position bearbeiten"),
                        [&] { return positionBearbeitenSchreiben(db, p); });
}

} // namespace ww
