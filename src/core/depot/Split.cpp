/*
 * Works out and books a stock split. splitRechnen supplies figures for the dialog, which come back
 * in a Split together with the old figures it showed. The booking checks those values, rereads the
 * position inside a transaction and goes on only if it still matches. The price history, the two
 * orders and the position then change together, and an early return before the commit leaves them
 * all untouched. splitVerhaeltnis only supplies the ratio text for the undo label.
 */
#include "depot/Split.h"

#include "common/Eingabefehler.h"
#include "common/Formats.h"
#include "common/Money.h"
#include "db/Database.h"
#include "depot/Kauf.h"
#include "historie/KursSplits.h"
#include "undo/Aenderung.h"

#include <QRegularExpression>

namespace ww {

// Every input is rounded to its field's decimals before it is used, so the result follows from the
// displayed numbers: 10 units at 150 split into 30 give a rate of 50 and a price of 1500.
SplitZahlen splitRechnen(double stueckNeu, double stueck, double kaufkurs, const QString& typ) {
    SplitZahlen z;
    const double s1 = stueckFeld(stueckNeu < 0 ? -stueckNeu : stueckNeu, typ);
    z.stueckNeu = s1;
    // Avoids a division by zero; a tiny quantity that rounds to 0 ends here too.
    if (s1 == 0)
        return z;
    // The old purchase value spread over the new quantity.
    z.kaufkursNeu = kursFeld(kursFeld(kaufkurs) * stueckFeld(stueck, typ) / s1);
    // Uses the rounded rate, so the price can move away from the old one: 1 unit at 100 split into
    // 30000 gives 0.0033 and a price of 99.00.
    z.preisNeu = betragFeld(z.kaufkursNeu * s1);
    return z;
}

Eingabefehler splitPruefen(double stueckNeu, const QString& typ) {
    if (!imBereich(stueckNeu, kGrenzeStueck))
        return Eingabefehler::StueckAusserhalb;
    if (stueckFeld(stueckNeu, typ) <= 0)
        return Eingabefehler::StueckNichtPositiv;
    return Eingabefehler::Keiner;
}

// The new quantity is checked first, so its error hides later ones. Old and new rate share one
// error code, as do old and new price.
Eingabefehler splitWertePruefen(const Split& s) {
    if (const Eingabefehler f = splitPruefen(s.stueckNeu, s.typ); f != Eingabefehler::Keiner)
        return f;
    if (!imBereich(s.stueck, kGrenzeStueck))
        return Eingabefehler::StueckAusserhalb;
    if (!imBereich(s.kaufkurs, kGrenzeKurs) || !imBereich(s.kaufkursNeu, kGrenzeKurs))
        return Eingabefehler::KursAusserhalb;
    if (!imBereich(s.kaufpreis, kGrenzeBetrag) || !imBereich(s.preisNeu, kGrenzeBetrag))
        return Eingabefehler::PreisAusserhalb;
    if (!imBereich(s.gebuehr, kGrenzeBetrag))
        return Eingabefehler::GebuehrAusserhalb;
    return Eingabefehler::Keiner;
}

static SplitErgebnis positionSplittenSchreiben(Database& db, const Split& s) {
    SplitErgebnis result;
    result.fehler = splitWertePruefen(s);
    if (result.fehler != Eingabefehler::Keiner)
        return result;

    Transaction tx(db);
    // The position as it is now: another window may have bought, sold or
    // edited since the dialog showed its figures, and the new rate is
    // figured from them.
    const QVector<Row> found =
        db.rows(QStringLiteral("SELECT stueck, kaufkurs, kaufpreis, aktuellerkurs, kurszeit FROM depot "
                               "WHERE id = :ID AND "
                               "IFNULL(isin, '') = :ISIN AND IFNULL(broker, '') = :Broker;"),
                {{QStringLiteral(":ID"), s.positionId},
                 {QStringLiteral(":ISIN"), s.isin},
                 {QStringLiteral(":Broker"), s.broker}});
    // Also reached when the row still exists but now has another ISIN or broker.
    if (found.isEmpty()) {
        result.fehler = Eingabefehler::PositionFehlt;
        return result;
    }
    // The figures go into result before the comparison, so a refusal for changed holdings carries
    // them back to the caller.
    result.stueck = stueckFeld(found.first()[0].toDouble(), s.typ);
    result.kaufkurs = kursFeld(found.first()[1].toDouble());
    result.kaufpreis = betragFeld(found.first()[2].toDouble());
    // Both sides pass through the same rounding, which makes the exact comparison of doubles
    // workable: a stored rate of 33.33333 matches a displayed 33.3333.
    if (result.stueck != stueckFeld(s.stueck, s.typ) || result.kaufkurs != kursFeld(s.kaufkurs) ||
        result.kaufpreis != betragFeld(s.kaufpreis)) {
        result.fehler = Eingabefehler::BestandGeaendert;
        return result;
    }

    // With neueIsin set, an empty isinNeu is taken as it is and leaves the position without an
    // ISIN.
    const QString isinNeu = s.neueIsin ? s.isinNeu : s.isin;
    // Above 0 after splitWertePruefen, which the division for faktor relies on; 10 units becoming
    // 100 give a factor of 0.1.
    const double s1 = stueckFeld(s.stueckNeu, s.typ);
    // Bound as a date-time value: the long stored form, which sorts with the
    // short form of buys and sales; to the minute the picker shows.
    const QString datum = storedDateTimeLong(aufMinute(s.datum));
    // The day's price in the new ratio, so that the pieces after the split
    // are not valued at a price of the old ones.
    splitKursMerken(db, {.isin = s.isin,
                         .isinNeu = isinNeu,
                         .tag = aufMinute(s.datum).date(),
                         .faktor = result.stueck / s1,
                         .aktuellerKurs = found.first()[3].toDouble(),
                         .kurszeit = found.first()[4].toString()});
    // Books out what the database held, not the dialog's copy.
    db.exec(QStringLiteral("INSERT INTO orderbuch (datum, art, isin, wertpapier, typ, stueck, kurs, preis, "
                           "broker) VALUES (:Datum, :Art, :ISIN, :Wertpapier, :Typ, :Stueck, :Kurs, :Preis, "
                           ":Broker);"),
            {{QStringLiteral(":Datum"), datum},
             {QStringLiteral(":Art"), QStringLiteral("Ausbuchung")},
             {QStringLiteral(":ISIN"), s.isin},
             {QStringLiteral(":Wertpapier"), s.wertpapier},
             {QStringLiteral(":Typ"), s.typ},
             {QStringLiteral(":Stueck"), result.stueck},
             {QStringLiteral(":Kurs"), money4(result.kaufkurs)},
             {QStringLiteral(":Preis"), money4(result.kaufpreis)},
             {QStringLiteral(":Broker"), s.broker}});
    // The new rate and price come from the dialog and are not recalculated; the comparison above
    // ensures that the old figures beside them were still current.
    db.exec(QStringLiteral("INSERT INTO orderbuch (datum, art, isin, wertpapier, typ, stueck, kurs, gebuehr, "
                           "preis, broker) VALUES (:Datum, :Art, :ISIN, :Wertpapier, :Typ, :Stueck, :Kurs, "
                           ":Gebuehr, :Preis, :Broker);"),
            {{QStringLiteral(":Datum"), datum},
             {QStringLiteral(":Art"), QStringLiteral("Einbuchung")},
             {QStringLiteral(":ISIN"), isinNeu},
             {QStringLiteral(":Wertpapier"), s.wertpapier},
             {QStringLiteral(":Typ"), s.typ},
             {QStringLiteral(":Stueck"), s1},
             {QStringLiteral(":Kurs"), money4(kursFeld(s.kaufkursNeu))},
             {QStringLiteral(":Gebuehr"), money4(betragFeld(s.gebuehr))},
             {QStringLiteral(":Preis"), money4(betragFeld(s.preisNeu))},
             {QStringLiteral(":Broker"), s.broker}});
    // The fee stays out of the position's fees: it was no purchase.
    db.exec(QStringLiteral("UPDATE depot SET isin = :ISIN, stueck = :Stueck, kaufkurs = :Kaufkurs, "
                           "kaufpreis = :Kaufpreis WHERE id = :ID;"),
            {{QStringLiteral(":ISIN"), isinNeu},
             {QStringLiteral(":Stueck"), s1},
             {QStringLiteral(":Kaufkurs"), money4(kursFeld(s.kaufkursNeu))},
             {QStringLiteral(":Kaufpreis"), money4(betragFeld(s.preisNeu))},
             {QStringLiteral(":ID"), s.positionId}});
    tx.commit();
    return result;
}

// The smaller side becomes 1: 3 units becoming 2 give 1,5:1, and equal quantities give 1:1.
QString splitVerhaeltnis(double stueck, double stueckNeu) {
    if (stueck <= 0 || stueckNeu <= 0)
        return {};
    // Strips trailing zeros and a comma left bare, so 10,0000 becomes 10 and 2,5000 becomes 2,5.
    // This needs the decimals written out, since a plain 10 would lose its own zero.
    const auto zahl = [](double x) {
        return formatNumber(roundDecimals(x, 4), 4, true).remove(QRegularExpression(QStringLiteral(",?0+$")));
    };
    return stueckNeu >= stueck ? QStringLiteral("1:") + zahl(stueckNeu / stueck)
                               : zahl(stueck / stueckNeu) + QStringLiteral(":1");
}

// The label is built before any check has run, so splitVerhaeltnis has to cope with quantities of
// 0 or less. Passing both texts to one arg call keeps a percent sign and digit in the name from
// being taken for a placeholder.
SplitErgebnis positionSplitten(Database& db, const Split& s) {
    return alsAenderung(
        db, QStringLiteral("Split %1 %2").arg(s.wertpapier, splitVerhaeltnis(s.stueck, s.stueckNeu)),
        [&] { return positionSplittenSchreiben(db, s); });
}

} // namespace ww
