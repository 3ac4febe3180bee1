/*
 * Turns a DepotPosition into what the depot grid shows. One function gives the formatted text of a
 * cell, another the raw value behind it, and the second falls back to the first for columns it
 * does not list. Text, value, heading and decimals are all looked up by the same DepotSpalte
 * number, so a new column has to be added to each of them. The remaining functions derive marks
 * from prices and dates, and only the savings plan check reads the database.
 */
#include "depot/DepotAnzeige.h"

#include "common/Formats.h"
#include "common/Money.h"
#include "db/Database.h"

namespace ww {

QString depotZelle(const DepotPosition& p, int spalte) {
    switch (spalte) {
    case DS_Wertpapier:
        return p.wertpapier;
    case DS_Typ:
        return p.typ;
    case DS_ISIN:
        return p.isin;
    case DS_DepotProzent:
        return formatPercent(p.gewichtung);
    case DS_Stueck:
        return formatQuantity(p.stueck, p.typ);
    case DS_Kaufkurs:
        return formatRate(money4(p.kaufkurs));
    case DS_Kaufpreis:
        return formatEuro(money4(p.kaufpreis));
    case DS_SL:
        // A level of 0 means that no stop loss is set, so the cell stays empty instead of showing
        // a zero rate.
        return p.sl == 0 ? QString() : formatRate(money4(p.sl));
    case DS_Kurs:
        return formatRate(money4(p.aktuellerkurs));
    case DS_Abfrage:
        return p.kursabfrage ? QStringLiteral("1") : QStringLiteral("0");
    case DS_Marktwert:
        return formatEuro(money4(p.marktwert));
    case DS_VortagProzent:
        return formatPercent(p.vortagp);
    case DS_GV:
        return formatEuro(money4(p.gv));
    case DS_GVProzent:
        return formatPercent(p.gvp);
    case DS_Kurszeit:
        return priceTimeText(p.kurszeit);
    case DS_Broker:
        return p.broker;
    case DS_ID:
        return QString::number(p.id);
    default:
        return {};
    }
}

QVariant depotWert(const DepotPosition& p, int spalte) {
    // Text columns hold what they show; numbers, flags and times their stored value.
    switch (spalte) {
    case DS_DepotProzent:
        return p.gewichtung;
    case DS_Stueck:
        return p.stueck;
    case DS_Kaufkurs:
        return money4(p.kaufkurs);
    case DS_Kaufpreis:
        return money4(p.kaufpreis);
    case DS_SL:
        return money4(p.sl);
    case DS_Kurs:
        return money4(p.aktuellerkurs);
    case DS_Abfrage:
        return p.kursabfrage;
    case DS_Marktwert:
        return money4(p.marktwert);
    case DS_VortagProzent:
        return p.vortagp;
    case DS_GV:
        return money4(p.gv);
    case DS_GVProzent:
        return p.gvp;
    case DS_Kurszeit:
        return p.kurszeit;
    case DS_ID:
        return p.id;
    default:
        // Wertpapier, Typ, ISIN and Broker end up here; an unknown column gets an empty text from
        // there.
        return depotZelle(p, spalte);
    }
}

QString depotSpaltentitel(int spalte) {
    // The order must match DepotSpalte, because the enum value is the index: DS_SL is 7 and finds
    // "SL".
    static const QStringList titel = {
        QStringLiteral("Wertpapier"),     QStringLiteral("Typ"),       QStringLiteral("ISIN"),
        QStringLiteral("Depot %"),        QStringLiteral("Stück"),     QStringLiteral("Kaufkurs"),
        QStringLiteral("Kaufpreis"),      QStringLiteral("SL"),        QStringLiteral("Aktueller Kurs"),
        QStringLiteral("Abfrage"),        QStringLiteral("Marktwert"), QStringLiteral("Vortag %"),
        QStringLiteral("Gewinn/Verlust"), QStringLiteral("GV %"),      QStringLiteral("Kurszeit"),
        QStringLiteral("Broker/Konto"),   QStringLiteral("ID"),
    };
    // An index outside the list gives an empty heading, where at() or [] would be an invalid
    // access.
    return titel.value(spalte);
}

int depotDezimalen(int spalte) {
    switch (spalte) {
    case DS_DepotProzent:
    case DS_Kaufpreis:
    case DS_Marktwert:
    case DS_VortagProzent:
    case DS_GV:
    case DS_GVProzent:
        return 2;
    case DS_Kaufkurs:
    case DS_SL:
    case DS_Kurs:
        return 4;
    default:
        // Stück lands here although it is a number, since its text is formatted according to the
        // type of the security.
        return -1;
    }
}

bool stopLossErreicht(double sl, double kurs) {
    const double level = roundDecimals(sl, 4);
    const double price = roundDecimals(kurs, 4);
    // With a level of 10, a price of 10.00004 rounds to 10.0000 and counts as reached. Without the
    // zero test, a missing price would lie below every level.
    return level != 0 && price != 0 && price <= level;
}

Gewinnschwelle gewinnschwelle(const DepotPosition& p) {
    if (roundDecimals(p.marktwert, 2) == 0)
        return Gewinnschwelle::Keine;
    // Asked for every painted cell, so the stored text is compared directly.
    if (QStringView(p.datum).left(10) == u"2018-01-01")
        return Gewinnschwelle::Keine;
    // Equality counts as reached: a market value of 100 against a threshold of 100 gives Erreicht.
    return p.marktwert < p.gschwelle ? Gewinnschwelle::NichtErreicht : Gewinnschwelle::Erreicht;
}

bool faelligeSparplaene(Database& db, const QDate& heute) {
    // date() drops a time of day, so a plan due later today already counts. It gives NULL for a
    // missing or unreadable date, and such a plan fails both comparisons and is not counted.
    return db.value(QStringLiteral("SELECT count(*) FROM sparplan WHERE date(datum_neu) > '1980-01-01' AND "
                                   "date(datum_neu) <= :Heute "
                                   "AND status = 0;"),
                    {{QStringLiteral(":Heute"), storedDate(heute)}})
               .toInt() > 0;
}

} // namespace ww
