#include "db/Migration.h"

#include "db/Database.h"
#include "db/Schema.h"

#include <algorithm>
#include <QRegularExpression>
#include <QStringList>
#include <sqlite3.h>

namespace ww {

namespace {

// A text column's declared width cannot be changed in place: the values move
// to a new column of the wider type, which takes the old one's name and so
// ends up last in the table.
void spalteVerbreitern(Database& db, const QString& table, const QString& column, const QString& type) {
    // An index over the column would stop DROP COLUMN; the program's own
    // indexes are made again when the book is connected.
    QStringList indexes;
    {
        Statement list(db, QStringLiteral("SELECT l.name FROM pragma_index_list(:Tabelle) AS l "
                                          "JOIN pragma_index_info(l.name) AS i "
                                          "WHERE l.origin = 'c' AND i.name = :Spalte;"));
        list.bindAll({{QStringLiteral(":Tabelle"), table}, {QStringLiteral(":Spalte"), column}});
        while (list.step())
            indexes << list.text(0);
    }
    for (const QString& index : indexes)
        db.exec(QStringLiteral("DROP INDEX \"%1\";")
                    .arg(QString(index).replace(QLatin1Char('"'), QStringLiteral("\"\""))));

    db.exec(QStringLiteral("ALTER TABLE %1 ADD temp %2;").arg(table, type));
    // Every value goes over as text, a missing one as an empty text, the
    // same as binding each row's value as text; one statement instead of a
    // million keeps a large book's migration short.
    db.exec(QStringLiteral("UPDATE %1 SET temp = COALESCE(CAST(%2 AS TEXT), '');").arg(table, column));
    db.exec(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2;").arg(table, column));
    db.exec(QStringLiteral("ALTER TABLE %1 RENAME COLUMN temp TO %2;").arg(table, column));
}

void typAnlegen(Database& db, const QString& typ) {
    db.exec(QStringLiteral("INSERT INTO wp_typ (typ) VALUES (:Typ);"), {{QStringLiteral(":Typ"), typ}});
}

struct Schritt {
    int schwelle;       // as versionsZahl reads it
    const char* danach; // the version the book holds once the step is done
    void (*ausfuehren)(Database&);
};

const Schritt kSchritte[] = {
    {500, "0.502",
     [](Database& db) { db.exec(QStringLiteral("INSERT INTO buchungsart (name) VALUES ('Zinsen');")); }},
    {502, "0.504",
     [](Database& db) { db.exec(QStringLiteral("ALTER TABLE version ADD passwort VARCHAR(128);")); }},
    {505, "0.506",
     [](Database& db) {
         spalteVerbreitern(db, QStringLiteral("wertpapiere"), QStringLiteral("name"),
                           QStringLiteral("VARCHAR(60)"));
         db.exec(QStringLiteral("ALTER TABLE wertpapiere ADD watchlist BOOLEAN DEFAULT(0);"));
         db.exec(QStringLiteral("ALTER TABLE wertpapiere ADD kurs REAL DEFAULT(0);"));
         db.exec(QStringLiteral("ALTER TABLE wertpapiere ADD zielkurs REAL DEFAULT(0);"));
         db.exec(QStringLiteral("ALTER TABLE wertpapiere ADD kurszeit DATETIME;"));
     }},
    {506, "0.507",
     [](Database& db) { db.exec(QStringLiteral("ALTER TABLE version ADD locked BOOLEAN DEFAULT(0);")); }},
    {507, "0.508",
     [](Database& db) {
         db.exec(QStringLiteral("ALTER TABLE depot ADD datum DATETIME DEFAULT '2018-01-01';"));
         db.exec(QStringLiteral("ALTER TABLE depot ADD gebuehren REAL DEFAULT(0);"));
         db.exec(QStringLiteral("ALTER TABLE depot ADD dividenden REAL DEFAULT(0);"));
         db.exec(QStringLiteral("ALTER TABLE depot ADD gschwelle REAL DEFAULT(0);"));
         db.exec(QStringLiteral("ALTER TABLE depot ADD tranchen INTEGER DEFAULT(1);"));
         db.exec(QStringLiteral("ALTER TABLE depot ADD sl REAL DEFAULT(0);"));
     }},
    {508, "0.602",
     [](Database& db) { db.exec(QStringLiteral("UPDATE wertpapiertyp SET typ_farbe = '$000000';")); }},
    {602, "0.603",
     [](Database& db) {
         db.exec(QStringLiteral("ALTER TABLE version ADD gschwelle_div BOOLEAN DEFAULT(0);"));
         db.exec(QStringLiteral("ALTER TABLE version ADD farbschema VARCHAR(30) DEFAULT 'Standard';"));
         db.exec(QStringLiteral("CREATE TABLE wp_typ (id INTEGER      PRIMARY KEY, typ VARCHAR (20), "
                                "typ_farbe VARCHAR (20) DEFAULT '$000000');"));
         // Wikifolio came later (next step); the first six keep their order.
         for (const QString& typ : securityTypes().mid(0, 6))
             typAnlegen(db, typ);
         // The colours go over by row number: the old first row colours "Aktie".
         QVector<std::pair<qint64, QString>> farben;
         {
             Statement select(db, QStringLiteral("SELECT id, typ_farbe FROM wertpapiertyp;"));
             while (select.step())
                 farben.append({select.integer(0), select.text(1)});
         }
         Statement update(db, QStringLiteral("UPDATE wp_typ SET typ_farbe = :Farbe WHERE id = :ID;"));
         for (const auto& [id, farbe] : farben) {
             update.reset();
             update.bind(QStringLiteral(":Farbe"), farbe);
             update.bind(QStringLiteral(":ID"), id);
             update.step();
         }
         db.exec(QStringLiteral("DROP TABLE wertpapiertyp;"));
     }},
    {603, "0.604",
     [](Database& db) {
         spalteVerbreitern(db, QStringLiteral("wertpapiere"), QStringLiteral("notiz"),
                           QStringLiteral("VARCHAR(100)"));
         typAnlegen(db, QStringLiteral("Wikifolio"));
     }},
    {604, "0.7",
     [](Database& db) {
         for (const char* table : {"depot", "konto", "orderbuch"})
             spalteVerbreitern(db, QString::fromLatin1(table), QStringLiteral("wertpapier"),
                               QStringLiteral("VARCHAR(60)"));
         db.exec(QStringLiteral("CREATE TABLE sparplan (id INTEGER      PRIMARY KEY, wp VARCHAR (60), typ "
                                "VARCHAR (20), isin VARCHAR "
                                "(12), intervall VARCHAR (20), tag VARCHAR (4) DEFAULT ' 01.', betrag REAL "
                                "DEFAULT (0), datum_neu "
                                "DATETIME, datum_alt DATETIME, betrag_gesamt REAL DEFAULT (0), datum_erste "
                                "DATETIME, broker VARCHAR "
                                "(20));"));
     }},
    {700, "0.701",
     [](Database& db) { db.exec(QStringLiteral("ALTER TABLE sparplan ADD status INTEGER DEFAULT(0);")); }},
};

[[noreturn]] void keineZahl(const QString& stored) {
    throw DbError(QStringLiteral("Die Tabellenversion \"%1\" der Datenbank ist keine Zahl.").arg(stored),
                  SQLITE_MISMATCH);
}

} // namespace

int versionsZahl(const QString& stored) {
    // Digits only from 0 to 9: the versions were always written that way.
    static const QRegularExpression form(
        QStringLiteral("^([+-]?)([0-9]*)(?:\\.([0-9]*))?(?:[eE]([+-]?[0-9]+))?$"));
    const QRegularExpressionMatch m = form.match(stored.trimmed());
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty()))
        keineZahl(stored);
    constexpr int kGrenze = 1000000;
    constexpr qsizetype kStellen = 7; // digits of kGrenze
    const bool negativ = m.captured(1) == QLatin1String("-");
    // value = ziffern × 10^stelle thousandths
    QString ziffern = m.captured(2) + m.captured(3);
    bool expOk = false;
    qint64 exponent = m.captured(4).isEmpty() ? 0 : m.captured(4).toLongLong(&expOk);
    if (!m.captured(4).isEmpty() && !expOk)
        keineZahl(stored);
    // Far beyond any version either way; kept small so the sums below stay exact.
    exponent = std::clamp<qint64>(exponent, -1000000, 1000000);
    while (ziffern.startsWith(QLatin1Char('0')))
        ziffern.remove(0, 1);
    if (ziffern.isEmpty())
        return 0;
    const qint64 stelle = exponent - m.captured(3).size() + 3;
    // A magnitude no double holds (1e400, 1e-400) was never read as a number.
    const qint64 groesse = qsizetype(ziffern.size()) + stelle - 4; // power of ten of the first digit
    if (groesse > 308 || groesse < -308)
        keineZahl(stored);
    // The digits left of the thousandths' point and whether any are cut off.
    qint64 ganz = 0;
    bool rest = false;
    const qint64 vorKomma = qsizetype(ziffern.size()) + stelle;
    if (vorKomma > kStellen) {
        ganz = kGrenze;
    } else if (vorKomma > 0) {
        const qsizetype n = qsizetype(qMin<qint64>(vorKomma, ziffern.size()));
        ganz = ziffern.left(n).toLongLong();
        for (qint64 i = n; i < vorKomma; ++i)
            ganz *= 10;
        rest = ziffern.mid(n).contains(QRegularExpression(QStringLiteral("[1-9]")));
    } else {
        rest = true;
    }
    // Rounded up: a version compares with every whole threshold as its exact value does.
    if (!negativ && rest)
        ++ganz;
    ganz = qMin<qint64>(ganz, kGrenze);
    return int(negativ ? -ganz : ganz);
}

namespace {

void versionSchreiben(Database& db, const QString& version) {
    db.exec(QStringLiteral("UPDATE version SET tabellenversion = :Version WHERE id = 1;"),
            {{QStringLiteral(":Version"), version}});
}

} // namespace

std::optional<QString> gespeicherteVersion(Database& db) {
    const QVector<Row> rows = db.rows(QStringLiteral("SELECT tabellenversion FROM version WHERE id = 1;"));
    if (rows.isEmpty() || rows.first().value(0).isNull())
        return std::nullopt;
    return rows.first().value(0).toString();
}

bool versionBekannt(const QString& stored) {
    return versionsZahl(stored) <= versionsZahl(kSchemaVersion);
}

QString meldungVersionZuNeu(const QString& path, const QString& stored) {
    return QStringLiteral(
               "Die Datenbank \"%1\" hat die Tabellenversion %2.\r\nDieses Programm kennt Versionen "
               "bis %3 und öffnet die Datenbank nicht, damit nichts an ihr verändert wird.\r\n"
               "Bitte verwenden Sie eine neuere Programmversion.")
        .arg(path, stored, kSchemaVersion);
}

namespace {

// A migration is not undoable, and the recorded changes of the older layout
// would not fit the new one: the undo history goes with the first step, in
// its transaction. A book without the history table has nothing to clear.
void verlaufLeeren(Database& db) {
    if (tabelleVorhanden(db, QStringLiteral("aenderung")))
        db.exec(QStringLiteral("DELETE FROM aenderung;"));
}

} // namespace

void migrateSchema(Database& db, const std::function<void(int)>& beforeCommit) {
    const std::optional<QString> stored = gespeicherteVersion(db);
    if (!stored)
        throw DbError(QStringLiteral("Die Datenbank hat keine Tabellenversion."), SQLITE_MISMATCH);
    if (!versionBekannt(*stored))
        throw DbError(meldungVersionZuNeu(db.path(), *stored), SQLITE_MISMATCH);
    if (*stored == kSchemaVersion)
        return;
    int working = versionsZahl(*stored);
    int nummer = 0;
    bool verlaufGeleert = false;
    for (const Schritt& schritt : kSchritte) {
        ++nummer;
        if (working > schritt.schwelle)
            continue;
        Transaction tx(db);
        if (!verlaufGeleert) {
            verlaufLeeren(db);
            verlaufGeleert = true;
        }
        schritt.ausfuehren(db);
        versionSchreiben(db, QString::fromLatin1(schritt.danach));
        if (beforeCommit)
            beforeCommit(nummer);
        tx.commit();
        working = versionsZahl(QString::fromLatin1(schritt.danach));
    }
    Transaction tx(db);
    if (!verlaufGeleert)
        verlaufLeeren(db);
    versionSchreiben(db, kSchemaVersion);
    tx.commit();
}

} // namespace ww
