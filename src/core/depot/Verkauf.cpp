/*
 * Figures, checks and books the sale of a depot position. The calculation and the checks work on
 * plain numbers without the database. DepotVerkaufBuchen runs the static writer inside
 * alsAenderung; the writer validates the values, opens a transaction, reads the position again and
 * compares it with what the caller was shown. Only then does it delete or reduce the depot row,
 * append the order, hand on the sale rate and commit, so a refusal returns before the first write.
 */
#include "depot/Verkauf.h"

#include "common/Eingabefehler.h"
#include "common/Formats.h"
#include "common/Money.h"
#include "db/Database.h"
#include "depot/DepotRows.h"
#include "depot/Kauf.h"
#include "historie/Kurshistorie.h"
#include "undo/Aenderung.h"

#include <cmath>

namespace ww {

// Selling 10 at 12 with a purchase rate of 10 and 5 in taxes gives preis 120, gv 120 − 100 − 5 =
// 15 and gvp 15 / 100 × 100 = 15.
VerkaufZahlen verkaufRechnen(double stueck, double kurs, double kaufkurs, double steuern,
                             const QString& typ) {
    const double s = stueckFeld(stueck, typ);
    const double k = kursFeld(kurs);
    const double b = kursFeld(kaufkurs);
    const double t = betragFeld(steuern);
    VerkaufZahlen z;
    z.preis = betragFeld(k * s);
    // Neither the sale fee nor the purchase fees enter the gain; taxes reduce it.
    z.gv = betragFeld(k * s - b * s - t);
    // gvp builds on the gain already rounded and reduced by taxes; the test keeps a zero purchase
    // value out of the division.
    const double einsatz = b * s;
    if (einsatz != 0)
        z.gvp = betragFeld(z.gv / einsatz * 100.0);
    return z;
}

// Both quantities pass through the same rounding, so digits the field does not show cannot refuse
// a sale. Equal quantities pass: that is the full sale.
Eingabefehler verkaufStueckPruefen(double stueck, double verfuegbar, const QString& typ) {
    if (stueckFeld(stueck, typ) > stueckFeld(verfuegbar, typ))
        return Eingabefehler::StueckUeberBestand;
    return Eingabefehler::Keiner;
}

// The range is tested on the raw value, the sign on the rounded one: a tiny positive quantity that
// rounds to 0 is refused.
Eingabefehler verkaufPruefen(double stueck, const QString& typ) {
    if (!imBereich(stueck, kGrenzeStueck))
        return Eingabefehler::StueckAusserhalb;
    if (stueckFeld(stueck, typ) <= 0)
        return Eingabefehler::StueckNichtPositiv;
    return Eingabefehler::Keiner;
}

// The first failing check decides the error reported. verfuegbar and kaufkurs are not tested here;
// the booking compares them with the stored position.
Eingabefehler verkaufWertePruefen(const Verkauf& v) {
    if (const Eingabefehler f = verkaufPruefen(v.stueck, v.typ); f != Eingabefehler::Keiner)
        return f;
    if (!imBereich(v.kurs, kGrenzeKurs))
        return Eingabefehler::KursAusserhalb;
    if (!imBereich(v.preis, kGrenzeBetrag))
        return Eingabefehler::PreisAusserhalb;
    if (!imBereich(v.gebuehr, kGrenzeBetrag))
        return Eingabefehler::GebuehrAusserhalb;
    if (!imBereich(v.steuern, kGrenzeBetrag))
        return Eingabefehler::SteuernAusserhalb;
    // Derived figures: finite is all that can be asked of them.
    if (!std::isfinite(v.gv) || !std::isfinite(v.gvp))
        return Eingabefehler::GewinnAusserhalb;
    return Eingabefehler::Keiner;
}

static VerkaufErgebnis DepotVerkaufBuchenSchreiben(Database& db, const Verkauf& v) {
    VerkaufErgebnis result;
    result.fehler = verkaufWertePruefen(v);
    if (result.fehler != Eingabefehler::Keiner)
        return result;
    const double s = stueckFeld(v.stueck, v.typ);

    Transaction tx(db);
    // The position as it is now, read inside the transaction: another window
    // may have sold or bought since the dialog showed its figures.
    const std::optional<Bestand> bestand = bestandLesen(db, v.positionId, v.isin, v.broker);
    if (!bestand) {
        result.fehler = Eingabefehler::PositionFehlt;
        return result;
    }
    // Compared as the dialog's fields display them.
    const double a = stueckFeld(bestand->stueck, v.typ);
    const double b = kursFeld(bestand->kaufkurs);
    result.verfuegbar = a;
    result.kaufkurs = b;
    // Tested before the comparison with the dialog's figures, so it decides the error when both
    // apply: shown 10, now 6, a sale of 8 gives StueckUeberBestand, a sale of 5 BestandGeaendert.
    result.fehler = verkaufStueckPruefen(s, a, v.typ);
    if (result.fehler != Eingabefehler::Keiner)
        return result;
    // Price, gain and the rest were figured from what the dialog showed; a
    // position changed since then would be booked on figures nobody saw.
    if (a != stueckFeld(v.verfuegbar, v.typ) || b != kursFeld(v.kaufkurs)) {
        result.fehler = Eingabefehler::BestandGeaendert;
        return result;
    }

    // Exact comparison works because s and a were rounded alike; a larger s has already been
    // refused.
    result.vollverkauf = s == a;
    // A partial sale of 4 out of 10 bought at 20 leaves stueck 6 and kaufpreis 200 − 80 = 120.
    if (result.vollverkauf) {
        db.exec(QStringLiteral("DELETE FROM depot WHERE id = :ID;"), {{QStringLiteral(":ID"), v.positionId}});
    } else {
        // The rest keeps the average purchase rate; it is worth that rate per unit.
        db.exec(QStringLiteral("UPDATE depot SET stueck = :Stueck, kaufpreis = :Kaufpreis WHERE id = :ID;"),
                {{QStringLiteral(":Stueck"), roundDecimals(a - s, quantityDecimals(v.typ))},
                 {QStringLiteral(":Kaufpreis"), a * b - s * b},
                 {QStringLiteral(":ID"), v.positionId}});
    }
    db.exec(QStringLiteral("INSERT INTO orderbuch (datum, art, isin, wertpapier, typ, stueck, kurs, gebuehr, "
                           "steuern, preis, gv, gvp, broker) VALUES (:Datum, :Art, :ISIN, :Wertpapier, :Typ, "
                           ":Stueck, :Kurs, :Gebuehr, :Steuern, :Preis, :GV, :GVP, :Broker);"),
            {{QStringLiteral(":Datum"), storedDateTimeShort(v.datum)},
             {QStringLiteral(":Art"), QStringLiteral("Verkauf")},
             {QStringLiteral(":ISIN"), v.isin},
             {QStringLiteral(":Wertpapier"), v.wertpapier},
             {QStringLiteral(":Typ"), v.typ},
             {QStringLiteral(":Stueck"), s},
             {QStringLiteral(":Kurs"), v.kurs},
             {QStringLiteral(":Gebuehr"), v.gebuehr},
             {QStringLiteral(":Steuern"), v.steuern},
             {QStringLiteral(":Preis"), v.preis},
             {QStringLiteral(":GV"), v.gv},
             {QStringLiteral(":GVP"), v.gvp},
             {QStringLiteral(":Broker"), v.broker}});
    // Taken directly after the INSERT, before kursMerken can run statements of its own.
    result.orderId = db.lastInsertId();
    kursMerken(db, v.isin, v.datum.date(), v.kurs);
    tx.commit();
    return result;
}

VerkaufErgebnis DepotVerkaufBuchen(Database& db, const Verkauf& v) {
    return alsAenderung(db, QStringLiteral("Verkauf ") + v.wertpapier,
                        [&] { return DepotVerkaufBuchenSchreiben(db, v); });
}

} // namespace ww
