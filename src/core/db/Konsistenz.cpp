#include "db/Konsistenz.h"

#include "common/Formats.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/KeptSums.h"

#include <cmath>
#include <QScopeGuard>

namespace ww {

namespace {

// Quantities are stored with up to eight decimals; less than this apart is equal.
constexpr double kStueckToleranz = 5e-9;

void integritaet(Database& db, Pruefbericht& b) {
    // The check probes every index once for each row, in no order of the
    // file: read through a mapping of the file, not a copy of each page into
    // the cache, it takes half the time. Mapped only for the check.
    db.exec(QStringLiteral("PRAGMA mmap_size = 2147418112;"));
    const auto abbilden = qScopeGuard([&db] {
        try {
            db.exec(QStringLiteral("PRAGMA mmap_size = 0;"));
        } catch (const DbError&) {
            // The mapping goes with the connection at the latest.
        }
    });
    Statement q(db, QStringLiteral("PRAGMA integrity_check;"));
    try {
        while (q.step()) {
            const QString zeile = q.text(0);
            if (zeile != QLatin1String("ok"))
                b.dateifehler << zeile.simplified();
        }
    } catch (const DbError& e) {
        // Some damage stops the check itself; what it found so far still counts.
        b.dateifehler << e.message();
    }
}

// Every buy and book-in adds to the position of its ISIN and broker, every
// sale and book-out takes from it; what remains must be what the depot holds.
void bestaende(Database& db, Pruefbericht& b) {
    Statement q(
        db,
        QStringLiteral("WITH o AS (SELECT isin, broker, max(wertpapier) AS wp, "
                       "  total(CASE WHEN art IN ('Kauf', 'Einbuchung') THEN stueck "
                       "             WHEN art IN ('Verkauf', 'Ausbuchung') THEN -stueck ELSE 0 END) AS saldo "
                       "  FROM orderbuch GROUP BY isin, broker), "
                       "d AS (SELECT isin, broker, max(wertpapier) AS wp, total(stueck) AS stueck FROM depot "
                       "GROUP BY isin, broker) "
                       "SELECT coalesce(d.wp, o.wp), coalesce(d.isin, o.isin), coalesce(d.broker, o.broker), "
                       "       coalesce(o.saldo, 0), coalesce(d.stueck, 0) "
                       "FROM o LEFT JOIN d ON d.isin = o.isin AND d.broker = o.broker "
                       "UNION ALL "
                       "SELECT d.wp, d.isin, d.broker, 0, d.stueck FROM d "
                       "WHERE NOT EXISTS (SELECT 1 FROM o WHERE o.isin = d.isin AND o.broker = d.broker) "
                       "ORDER BY 1, 2, 3;"));
    while (q.step()) {
        const double orders = q.real(3);
        const double depot = q.real(4);
        if (std::abs(orders - depot) <= kStueckToleranz)
            continue;
        b.befunde << QStringLiteral(
                         "Stückzahl weicht ab: %1 (%2) bei \"%3\": Orders ergeben %4, Depot hält %5.")
                         .arg(q.text(0), q.text(1), q.text(2), formatNumber(orders, 8, false),
                              formatNumber(depot, 8, false));
    }
}

void verwaisteNamen(Database& db, Pruefbericht& b, const QString& tabelle, const QString& spalte,
                    const QString& was) {
    Statement q(db, QStringLiteral("SELECT DISTINCT %2 FROM %1 WHERE %2 <> '' AND %2 NOT IN "
                                   "(SELECT name FROM broker WHERE name IS NOT NULL) ORDER BY 1;")
                        .arg(tabelle, spalte));
    while (q.step())
        b.befunde << QStringLiteral("Unbekannter Broker \"%1\" in %2.").arg(q.text(0), was);
}

void unbekannteWertpapiere(Database& db, Pruefbericht& b) {
    Statement q(db, QStringLiteral("SELECT DISTINCT isin, wp FROM sparplan WHERE isin NOT IN "
                                   "(SELECT isin FROM wertpapiere WHERE isin IS NOT NULL) ORDER BY 2;"));
    while (q.step())
        b.befunde << QStringLiteral("Sparplan für \"%1\" (%2): Wertpapier nicht in den Stammdaten.")
                         .arg(q.text(1), q.text(0));
}

} // namespace

QStringList dateiPruefen(Database& db) {
    Pruefbericht b;
    integritaet(db, b);
    return b.dateifehler;
}

QStringList regelnPruefen(Database& db) {
    Pruefbericht b;
    bestaende(db, b);
    const QStringList abweichend = keptSumsAbweichend(db);
    for (const QString& t : abweichend)
        b.befunde << QStringLiteral("Die geführten Summen %1 (%2) stimmen nicht mit den Zeilen überein; sie "
                                    "werden beim nächsten Öffnen zum Schreiben neu berechnet.")
                         .arg(t == QLatin1String("konto_summe") ? QStringLiteral("der Buchungen")
                                                                : QStringLiteral("der Orders"),
                              t);
    verwaisteNamen(db, b, QStringLiteral("depot"), QStringLiteral("broker"),
                   QStringLiteral("den Positionen"));
    // The kept sums hold every name of their table's rows, a few rows in all;
    // sums that disagree with the rows name nothing.
    const auto namenQuelle = [&](const Summenquelle& q, const QString& zeilen) {
        return abweichend.contains(q.tabelle) ? zeilen : q.tabelle;
    };
    verwaisteNamen(db, b, namenQuelle(orderQuelle(db), QStringLiteral("orderbuch")), QStringLiteral("broker"),
                   QStringLiteral("den Orders"));
    verwaisteNamen(db, b, namenQuelle(kontoQuelle(db), QStringLiteral("konto")), QStringLiteral("kontoname"),
                   QStringLiteral("den Buchungen"));
    verwaisteNamen(db, b, QStringLiteral("sparplan"), QStringLiteral("broker"),
                   QStringLiteral("den Sparplänen"));
    unbekannteWertpapiere(db, b);
    return b.befunde;
}

Pruefbericht buchPruefen(Database& db) {
    Pruefbericht b;
    b.dateifehler = dateiPruefen(db);
    // A damaged file gives no trustworthy answers to the book's own rules.
    if (b.dateifehler.isEmpty())
        b.befunde = regelnPruefen(db);
    return b;
}

} // namespace ww
