#include "depot/Verkauf.h"

#include "common/Formats.h"
#include "common/Money.h"
#include "db/Database.h"
#include "depot/Kauf.h"

namespace ww {

namespace {

QString text(const QString& s) {
    return s.isNull() ? QStringLiteral("") : s;
}

} // namespace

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
    const double einsatz = b * s;
    if (einsatz != 0)
        z.gvp = betragFeld(z.gv / einsatz * 100.0);
    return z;
}

QString verkaufStueckPruefen(double stueck, double verfuegbar, const QString& typ) {
    if (stueckFeld(stueck, typ) > stueckFeld(verfuegbar, typ))
        return QStringLiteral("Eingegebene Stückzahl > als die verfügbare Stückzahl!");
    return {};
}

QString verkaufPruefen(double stueck, const QString& typ) {
    if (stueckFeld(stueck, typ) <= 0)
        return QStringLiteral("Bitte geben Sie eine Stückzahl > 0 ein!");
    return {};
}

VerkaufErgebnis DepotVerkaufBuchen(Database& db, const Verkauf& v) {
    const double s = stueckFeld(v.stueck, v.typ);
    const double a = stueckFeld(v.verfuegbar, v.typ);
    const double b = kursFeld(v.kaufkurs);
    // The dialog checks these on leaving the field only; a sale must never leave
    // a negative quantity behind.
    if (const QString m = verkaufPruefen(s, v.typ); !m.isEmpty())
        throw DbError(m);
    if (const QString m = verkaufStueckPruefen(s, a, v.typ); !m.isEmpty())
        throw DbError(m);

    Transaction tx(db);
    VerkaufErgebnis result;
    result.vollverkauf = s == a;
    if (result.vollverkauf) {
        db.exec(QStringLiteral("DELETE FROM depot WHERE id = :ID;"), {{":ID", v.positionId}});
    } else {
        // The rest keeps the average purchase rate; it is worth that rate per unit.
        db.exec(QStringLiteral("UPDATE depot SET stueck = :Stueck, kaufpreis = :Kaufpreis WHERE id = :ID;"),
                {{":Stueck", roundDecimals(a - s, quantityDecimals(v.typ))},
                 {":Kaufpreis", a * b - s * b},
                 {":ID", v.positionId}});
    }
    // A sale of a position that is gone would record units nobody held.
    if (db.changes() != 1)
        throw DbError(QStringLiteral("Die Position wurde nicht gefunden."));

    db.exec(QStringLiteral("INSERT INTO orderbuch (datum, art, isin, wertpapier, typ, stueck, kurs, gebuehr, "
                           "steuern, preis, gv, gvp, broker) VALUES (:Datum, :Art, :ISIN, :Wertpapier, :Typ, "
                           ":Stueck, :Kurs, :Gebuehr, :Steuern, :Preis, :GV, :GVP, :Broker);"),
            {{":Datum", storedDateTimeShort(v.datum)},
             {":Art", QStringLiteral("Verkauf")},
             {":ISIN", text(v.isin)},
             {":Wertpapier", text(v.wertpapier)},
             {":Typ", text(v.typ)},
             {":Stueck", s},
             {":Kurs", v.kurs},
             {":Gebuehr", v.gebuehr},
             {":Steuern", v.steuern},
             {":Preis", v.preis},
             {":GV", v.gv},
             {":GVP", v.gvp},
             {":Broker", text(v.broker)}});
    result.orderId = db.lastInsertId();
    tx.commit();
    return result;
}

} // namespace ww
