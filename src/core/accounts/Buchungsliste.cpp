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

    Statement st(db, sql);
    st.bindAll(f.params);
    QList<Buchung> result;
    result.reserve(buchungAnzahl(db, filter));
    while (st.step())
        result.append(detail::buchungAusZeile(st));
    return result;
}

QList<Buchung> buchungenNach(Database& db, const KontoFilter& filter, qint64 nachId) {
    detail::FilterSql f = detail::kontoFilterSql(filter);
    QString sql = QStringLiteral("SELECT ") + detail::kBuchungSpalten + QStringLiteral(" FROM konto WHERE (id > :NachId)");
    if (!f.bedingung.isEmpty())
        sql += QStringLiteral(" AND ") + f.bedingung;
    sql += QStringLiteral(" ORDER BY id;");
    f.params.emplace_back(QStringLiteral(":NachId"), nachId);
    Statement st(db, sql);
    st.bindAll(f.params);
    QList<Buchung> result;
    while (st.step())
        result.append(detail::buchungAusZeile(st));
    return result;
}

qint64 letzteBuchungId(Database& db) {
    return db.value(QStringLiteral("SELECT max(id) FROM konto;")).toLongLong();
}

qint64 buchungAnzahl(Database& db, const KontoFilter& filter) {
    const detail::FilterSql f = detail::kontoFilterSql(filter);
    QString sql = QStringLiteral("SELECT count(*) FROM konto");
    if (!f.bedingung.isEmpty())
        sql += QStringLiteral(" WHERE ") + f.bedingung;
    return db.value(sql + QLatin1Char(';'), f.params).toLongLong();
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
