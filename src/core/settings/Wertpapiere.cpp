/*
 * Maintains the master data of securities in the table wertpapiere and answers lookups by name and
 * ISIN. Changes run inside alsAenderung, each as a single SQL statement in a static function.
 * Neither name nor ISIN is treated as unique, so both lookups have a fixed rule for duplicates,
 * which rests on the id.
 */
#include "settings/Wertpapiere.h"

#include "db/Database.h"
#include "undo/Aenderung.h"

namespace ww {

QList<Wertpapier> wertpapierListe(Database& db) {
    QList<Wertpapier> result;
    Statement st(
        db, QStringLiteral(
                "SELECT id, name, isin, typ, notiz, watchlist FROM wertpapiere ORDER BY UPPER(name), id;"));
    // The column numbers follow the SELECT above and the values fill Wertpapier by position, so
    // query, this line and the struct must change together.
    while (st.step())
        result.append({st.integer(0), st.text(1), st.text(2), st.text(3), st.text(4), st.integer(5) == 1});
    return result;
}

int wertpapierAnzahl(Database& db) {
    return db.value(QStringLiteral("SELECT count(*) FROM wertpapiere;")).toInt();
}

// The watchlist column is not set here and takes its table default.
static qint64 wertpapierAnlegenSchreiben(Database& db, const QString& name, const QString& isin,
                                         const QString& typ, const QString& notiz) {
    db.exec(QStringLiteral(
                "INSERT INTO wertpapiere (name, isin, typ, notiz) VALUES (:Name, :ISIN, :Typ, :Notiz);"),
            {{QStringLiteral(":Name"), name},
             {QStringLiteral(":ISIN"), isin},
             {QStringLiteral(":Typ"), typ},
             {QStringLiteral(":Notiz"), notiz}});
    return db.lastInsertId();
}

// wp.id picks the row. wp.watchlist is not written, so a caller who changes that field must use
// watchlistSetzen; an edit cannot overwrite the mark with an outdated value.
static void wertpapierAendernSchreiben(Database& db, const Wertpapier& wp) {
    db.exec(
        QStringLiteral(
            "UPDATE wertpapiere SET name = :Name, isin = :ISIN, typ = :Typ, notiz = :Notiz WHERE id = :ID;"),
        {{QStringLiteral(":Name"), wp.name},
         {QStringLiteral(":ISIN"), wp.isin},
         {QStringLiteral(":Typ"), wp.typ},
         {QStringLiteral(":Notiz"), wp.notiz},
         {QStringLiteral(":ID"), wp.id}});
}

static void watchlistSetzenSchreiben(Database& db, qint64 id, bool aufWatchlist) {
    db.exec(QStringLiteral("UPDATE wertpapiere SET watchlist = :WL WHERE id = :ID;"),
            {{QStringLiteral(":WL"), aufWatchlist ? 1 : 0}, {QStringLiteral(":ID"), id}});
}

static void wertpapierLoeschenSchreiben(Database& db, qint64 id) {
    db.exec(QStringLiteral("DELETE FROM wertpapiere WHERE id = :ID;"), {{QStringLiteral(":ID"), id}});
}

QHash<QString, QString> notizenNachIsin(Database& db) {
    QHash<QString, QString> result;
    Statement st(db, QStringLiteral("SELECT isin, notiz FROM wertpapiere ORDER BY id;"));
    while (st.step())
        if (!result.contains(st.text(0)))
            result.insert(st.text(0), st.text(1));
    return result;
}

std::optional<WertpapierStamm> wertpapierNachName(Database& db, const QString& name) {
    // All matches carry the same name, so in effect the lowest id decides. If two securities share
    // a name, the older entry normally supplies ISIN and type.
    const QVector<Row> found = db.rows(QStringLiteral("SELECT isin, typ FROM wertpapiere WHERE name = :Name "
                                                      "ORDER BY UPPER(name), id LIMIT 1;"),
                                       {{QStringLiteral(":Name"), name}});
    // Tells an unknown name apart from a security whose ISIN and type are merely empty.
    if (found.isEmpty())
        return std::nullopt;
    return WertpapierStamm{found.first()[0].toString(), found.first()[1].toString()};
}

qint64 wertpapierAnlegen(Database& db, const QString& name, const QString& isin, const QString& typ,
                         const QString& notiz) {
    return alsAenderung(db, QStringLiteral("Wertpapier anlegen"),
                        [&] { return wertpapierAnlegenSchreiben(db, name, isin, typ, notiz); });
}

void wertpapierAendern(Database& db, const Wertpapier& wp) {
    alsAenderung(db, QStringLiteral("Wertpapier bearbeiten"), [&] { wertpapierAendernSchreiben(db, wp); });
}

void watchlistSetzen(Database& db, qint64 id, bool aufWatchlist) {
    // The name serves only the history text. For an unknown id it is empty, and the UPDATE then
    // matches no row.
    const QString name = db.value(QStringLiteral("SELECT name FROM wertpapiere WHERE id = :ID;"),
                                  {{QStringLiteral(":ID"), id}})
                             .toString();
    alsAenderung(db, QStringLiteral("Watchlist ") + name,
                 [&] { watchlistSetzenSchreiben(db, id, aufWatchlist); });
}

void wertpapierLoeschen(Database& db, qint64 id) {
    alsAenderung(db, QStringLiteral("Wertpapier löschen"), [&] { wertpapierLoeschenSchreiben(db, id); });
}

} // namespace ww
