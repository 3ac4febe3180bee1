/*
 * Keeps the list of brokers and the mark that singles out the standard one, stored as 1 in the
 * column standard. Reads go straight to the table, while each change runs inside alsAenderung
 * under a fixed history text. Moving the mark takes two statements, which share a transaction.
 */
#include "settings/Broker.h"

#include "db/Database.h"
#include "undo/Aenderung.h"

#include <QStringList>

namespace ww {

QList<Broker> brokerListe(Database& db) {
    QList<Broker> result;
    // The id settles the order of names that differ only in case. SQLite's built-in UPPER folds
    // ASCII letters only, so "ä" and "Ä" stay distinct in the sort.
    for (const Row& r :
         db.rows(QStringLiteral("SELECT id, standard, name FROM broker ORDER BY UPPER(name), id;")))
        result.append({r[0].toLongLong(), r[1].toInt() == 1, r[2].toString()});
    return result;
}

QStringList brokerNamen(Database& db) {
    QStringList names;
    for (const Broker& b : brokerListe(db))
        names << b.name;
    return names;
}

QString standardBroker(Database& db) {
    return db.value(QStringLiteral("SELECT name FROM broker WHERE standard = 1;")).toString();
}

static qint64 brokerAnlegenSchreiben(Database& db, const QString& name, bool standard) {
    Transaction tx(db);
    // Counted before the INSERT: with 0 rows the new broker is stored with 1 even if the caller
    // passed false.
    if (db.value(QStringLiteral("SELECT count(*) FROM broker;")).toInt() == 0)
        standard = true;
    // The old mark is cleared across the whole table before the new row exists; afterwards the
    // UPDATE would wipe the new mark as well.
    if (standard)
        db.exec(QStringLiteral("UPDATE broker SET standard = :Standard;"),
                {{QStringLiteral(":Standard"), 0}});
    db.exec(QStringLiteral("INSERT INTO broker (standard, name) VALUES (:Standard, :Name);"),
            {{QStringLiteral(":Standard"), standard ? 1 : 0}, {QStringLiteral(":Name"), name}});
    const qint64 id = db.lastInsertId();
    tx.commit();
    return id;
}

static void brokerStandardSetzenSchreiben(Database& db, qint64 id, bool angehakt) {
    Transaction tx(db);
    // Without the tick only the second UPDATE runs, so the broker that holds the mark keeps it.
    if (angehakt)
        db.exec(QStringLiteral("UPDATE broker SET standard = 0;"));
    db.exec(QStringLiteral("UPDATE broker SET standard = 1 WHERE id = :ID;"), {{QStringLiteral(":ID"), id}});
    tx.commit();
}

static void brokerLoeschenSchreiben(Database& db, qint64 id) {
    db.exec(QStringLiteral("DELETE FROM broker WHERE id = :ID;"), {{QStringLiteral(":ID"), id}});
}

qint64 brokerAnlegen(Database& db, const QString& name, bool standard) {
    return alsAenderung(db, QStringLiteral("Broker anlegen"),
                        [&] { return brokerAnlegenSchreiben(db, name, standard); });
}

void brokerStandardSetzen(Database& db, qint64 id, bool angehakt) {
    alsAenderung(db, QStringLiteral("Standardbroker"),
                 [&] { brokerStandardSetzenSchreiben(db, id, angehakt); });
}

void brokerLoeschen(Database& db, qint64 id) {
    alsAenderung(db, QStringLiteral("Broker löschen"), [&] { brokerLoeschenSchreiben(db, id); });
}

} // namespace ww
