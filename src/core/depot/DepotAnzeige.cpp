#include "depot/DepotAnzeige.h"

#include "common/Formats.h"
#include "common/Money.h"
#include "db/Database.h"

namespace ww {

QStringList depotZellen(const DepotPosition& p) {
    const QDateTime kurszeit = parseStoredDateTime(p.kurszeit);
    return {
        p.wertpapier,
        p.typ,
        p.isin,
        formatPercent(p.gewichtung),
        formatQuantity(p.stueck, p.typ),
        formatRate(money4(p.kaufkurs)),
        formatEuro(money4(p.kaufpreis)),
        p.sl == 0 ? QString() : formatRate(money4(p.sl)),
        formatRate(money4(p.aktuellerkurs)),
        p.kursabfrage ? QStringLiteral("1") : QStringLiteral("0"),
        formatEuro(money4(p.marktwert)),
        formatPercent(p.vortagp),
        formatEuro(money4(p.gv)),
        formatPercent(p.gvp),
        kurszeit.isValid() ? formatPriceTime(kurszeit) : QString(),
        p.broker,
        QString::number(p.id),
    };
}

bool stopLossErreicht(double sl, double kurs) {
    const double level = roundDecimals(sl, 4);
    const double price = roundDecimals(kurs, 4);
    return level != 0 && price != 0 && price <= level;
}

Gewinnschwelle gewinnschwelle(const DepotPosition& p) {
    if (roundDecimals(p.marktwert, 2) == 0)
        return Gewinnschwelle::Keine;
    // Asked for every painted cell, so the stored text is compared directly.
    if (QStringView(p.datum).left(10) == u"2018-01-01")
        return Gewinnschwelle::Keine;
    return p.marktwert < p.gschwelle ? Gewinnschwelle::NichtErreicht : Gewinnschwelle::Erreicht;
}

bool faelligeSparplaene(Database& db, const QDate& heute) {
    return db.value(QStringLiteral("SELECT count(*) FROM sparplan WHERE date(datum_neu) > '1980-01-01' AND "
                                   "date(datum_neu) <= :Heute "
                                   "AND status = 0;"),
                    {{":Heute", storedDate(heute)}})
               .toInt() > 0;
}

} // namespace ww
