/*
 * Supplies the list of bookings in windows instead of as a whole. buchungFensterliste describes
 * the query, buchungFenster loads one stretch of it, and buchungAnzahl counts the rows for a
 * filter.
 */
#include "accounts/Buchungsliste.h"

#include "common/Jahre.h"

#include "accounts/KontoSql.h"
#include "db/Database.h"

namespace ww {

Fensterliste buchungFensterliste(const KontoFilter& filter, Sortierrichtung folge) {
    // Not const, so that the parameters can be moved out below.
    detail::FilterSql f = detail::kontoFilterSql(filter);
    Fensterliste l;
    l.tabelle = QStringLiteral("konto");
    l.spalten = detail::kBuchungSpalten;
    l.schluessel = QStringLiteral("datum");
    l.absteigend = folge == Sortierrichtung::Absteigend;
    l.bedingung = f.bedingung;
    l.params = std::move(f.params);
    return l;
}

QVector<Buchung> buchungFenster(Database& db, const Fensterliste& l, qint64 anzahl, qint64 erste, int n,
                                const Fensteranker* davor, const Fensteranker* danach, Fensterrand* rand) {
    // buchungAusZeile reads the columns that buchungFensterliste put into l.spalten, so l should
    // come from there.
    return fensterZeilen<Buchung>(db, l, anzahl, erste, n, davor, danach, &detail::buchungAusZeile, rand);
}

qint64 buchungAnzahl(Database& db, const KontoFilter& filter) {
    // The filter decides which table is counted and how. Its condition is appended after arg(),
    // which therefore does not search it for place markers.
    const detail::KontoAuswahl a = detail::kontoAuswahl(db, filter);
    return db
        .value(QStringLiteral("SELECT %1 FROM %2").arg(a.quelle.anzahl(), a.quelle.tabelle) + a.filter.wo(),
               a.filter.params)
        .toLongLong();
}

QStringList jahreFilterListe(const QDate& heute) {
    return jahresliste(heute);
}

bool hatBuchungen(Database& db) {
    // EXISTS can stop at the first row instead of counting them all.
    return db.value(QStringLiteral("SELECT EXISTS (SELECT 1 FROM konto);")).toInt() != 0;
}

} // namespace ww
