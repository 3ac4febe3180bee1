#include "accounts/Buchungsliste.h"

#include "common/Jahre.h"

#include "accounts/KontoSql.h"
#include "db/Database.h"

namespace ww {

Buchung Buchungsliste::buchung(int i) const {
    const Zeile& z = m_zeilen[i];
    Buchung b;
    b.id = z.id;
    b.datum = text(z.datum);
    b.buchungsart = text(z.buchungsart);
    b.kontoname = text(z.kontoname);
    b.betrag = z.betrag;
    b.steuern = z.steuern;
    b.isin = text(z.isin);
    b.wertpapier = text(z.wertpapier);
    b.notiz = text(z.notiz);
    return b;
}

void Buchungsliste::anhaengen(const Statement& st) {
    // The columns of detail::kBuchungSpalten.
    Zeile z;
    z.id = st.integer(0);
    z.datum = m_texte.add(st.utf8(1));
    z.buchungsart = m_texte.add(st.utf8(2));
    z.kontoname = m_texte.add(st.utf8(3));
    z.betrag = st.real(4);
    z.steuern = st.real(5);
    z.isin = m_texte.add(st.utf8(6));
    z.wertpapier = m_texte.add(st.utf8(7));
    z.notiz = m_texte.add(st.utf8(8));
    m_zeilen.append(z);
}

void Buchungsliste::einfuegen(int i, const Buchung& b) {
    Zeile z;
    z.id = b.id;
    z.datum = m_texte.add(b.datum);
    z.buchungsart = m_texte.add(b.buchungsart);
    z.kontoname = m_texte.add(b.kontoname);
    z.betrag = b.betrag;
    z.steuern = b.steuern;
    z.isin = m_texte.add(b.isin);
    z.wertpapier = m_texte.add(b.wertpapier);
    z.notiz = m_texte.add(b.notiz);
    m_zeilen.insert(i, z);
}

Buchungsliste buchungsliste(Database& db, const KontoFilter& filter, Sortierrichtung folge) {
    const detail::FilterSql f = detail::kontoFilterSql(filter);
    const QString richtung =
        folge == Sortierrichtung::Absteigend ? QStringLiteral("DESC") : QStringLiteral("ASC");
    QString sql = QStringLiteral("SELECT ") + detail::kBuchungSpalten + QStringLiteral(" FROM konto");
    if (!f.bedingung.isEmpty())
        sql += QStringLiteral(" WHERE ") + f.bedingung;
    // The id settles bookings of the same day, so every fill shows the same order.
    sql += QStringLiteral(" ORDER BY datum %1, id %1;").arg(richtung);

    Buchungsliste liste;
    liste.reserve(buchungAnzahl(db, filter));
    Statement st(db, sql);
    st.bindAll(f.params);
    while (st.step())
        liste.anhaengen(st);
    return liste;
}

QList<Buchung> buchungen(Database& db, const KontoFilter& filter, Sortierrichtung folge) {
    const Buchungsliste liste = buchungsliste(db, filter, folge);
    QList<Buchung> result;
    result.reserve(liste.size());
    for (int i = 0; i < liste.size(); ++i)
        result.append(liste.buchung(i));
    return result;
}

Fensterliste buchungFensterliste(const KontoFilter& filter, Sortierrichtung folge) {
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
    return fensterZeilen<Buchung>(db, l, anzahl, erste, n, davor, danach, &detail::buchungAusZeile, rand);
}

QList<Buchung> buchungenNach(Database& db, const KontoFilter& filter, qint64 nachId) {
    detail::FilterSql f = detail::kontoFilterSql(filter);
    QString sql = QStringLiteral("SELECT ") + detail::kBuchungSpalten +
                  QStringLiteral(" FROM konto WHERE (id > :NachId)");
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

std::optional<Buchung> buchungImFilter(Database& db, const KontoFilter& filter, qint64 id) {
    detail::FilterSql f = detail::kontoFilterSql(filter);
    QString sql =
        QStringLiteral("SELECT ") + detail::kBuchungSpalten + QStringLiteral(" FROM konto WHERE (id = :ID)");
    if (!f.bedingung.isEmpty())
        sql += QStringLiteral(" AND ") + f.bedingung;
    f.params.emplace_back(QStringLiteral(":ID"), id);
    Statement st(db, sql + QLatin1Char(';'));
    st.bindAll(f.params);
    if (!st.step())
        return std::nullopt;
    return detail::buchungAusZeile(st);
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

QStringList jahreFilterListe(const QDate& heute) {
    return jahresliste(heute);
}

bool hatBuchungen(Database& db) {
    return db.value(QStringLiteral("SELECT EXISTS (SELECT 1 FROM konto);")).toInt() != 0;
}

} // namespace ww
