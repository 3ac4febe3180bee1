#include "accounts/Buchungsliste.h"

#include "accounts/KontoSql.h"
#include "db/Database.h"

namespace ww {

QList<Buchung> buchungen(Database& db, const KontoFilter& filter, Datumsfolge folge) {
    const detail::FilterSql f = detail::kontoFilterSql(filter);
    const QString richtung =
        folge == Datumsfolge::NeuesteZuerst ? QStringLiteral("DESC") : QStringLiteral("ASC");
    QString sql = QStringLiteral("SELECT ") + detail::kBuchungSpalten + QStringLiteral(" FROM konto");
    if (!f.bedingung.isEmpty())
        sql += QStringLiteral(" WHERE ") + f.bedingung;
    // The id settles bookings of the same day, so every fill shows the same order.
    sql += QStringLiteral(" ORDER BY datum %1, id %1;").arg(richtung);

    QList<Buchung> result;
    for (const Row& r : db.rows(sql, f.params))
        result.append(detail::buchungAusZeile(r));
    return result;
}

QStringList jahreFilterListe() {
    QStringList jahre;
    for (int j = 2018; j <= 2030; ++j)
        jahre << QString::number(j);
    return jahre;
}

bool hatBuchungen(Database& db) {
    return db.value(QStringLiteral("SELECT EXISTS (SELECT 1 FROM konto);")).toInt() != 0;
}

} // namespace ww
