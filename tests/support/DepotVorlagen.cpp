/*
 * Builds the sale and split records a test books without opening a dialog. Both functions read the
 * stored depot row by id, copy its values, add the test's own input and let the shared calculation
 * functions derive the rest. Nothing is written to the database here.
 */
#include "DepotVorlagen.h"

#include "db/Database.h"

namespace ww::test {

Verkauf verkaufVorlage(Database& db, qint64 id, const QDateTime& datum, double stueck, double kurs,
                       double steuern, double gebuehr) {
    // An unknown id yields a row of six null values, so the indexes below stay in range and give
    // empty texts and zeros instead of a failure.
    const Row p = db.rows(QStringLiteral("SELECT broker, wertpapier, isin, typ, stueck, kaufkurs FROM depot "
                                         "WHERE id = :ID;"),
                          {{QStringLiteral(":ID"), id}})
                      .value(0, Row(6));
    Verkauf v;
    v.positionId = id;
    v.datum = datum;
    v.broker = p[0].toString();
    v.wertpapier = p[1].toString();
    v.isin = p[2].toString();
    v.typ = p[3].toString();
    // Raw stored values: the booking reads them as the fields display them.
    v.verfuegbar = p[4].toDouble();
    v.kaufkurs = p[5].toDouble();
    v.stueck = stueck;
    v.kurs = kurs;
    v.steuern = steuern;
    v.gebuehr = gebuehr;
    const VerkaufZahlen z = verkaufRechnen(stueck, kurs, v.kaufkurs, steuern, v.typ);
    v.preis = z.preis;
    v.gv = z.gv;
    // A result without a percentage is stored as 0.
    v.gvp = z.gvp.value_or(0);
    return v;
}

Split splitVorlage(Database& db, qint64 id, const QDateTime& datum, double stueckNeu) {
    const Row p = db.rows(QStringLiteral("SELECT broker, wertpapier, isin, typ, stueck, kaufkurs, kaufpreis "
                                         "FROM depot WHERE id = :ID;"),
                          {{QStringLiteral(":ID"), id}})
                      .value(0, Row(7));
    Split s;
    s.positionId = id;
    s.datum = datum;
    s.broker = p[0].toString();
    s.wertpapier = p[1].toString();
    s.isin = p[2].toString();
    s.typ = p[3].toString();
    s.stueck = p[4].toDouble();
    s.kaufkurs = p[5].toDouble();
    s.kaufpreis = p[6].toDouble();
    // The new figures come from the row's stored values, and the new quantity is taken from the
    // result rather than from the parameter.
    const SplitZahlen z = splitRechnen(stueckNeu, s.stueck, s.kaufkurs, s.typ);
    s.stueckNeu = z.stueckNeu;
    s.kaufkursNeu = z.kaufkursNeu;
    s.preisNeu = z.preisNeu;
    return s;
}

} // namespace ww::test
