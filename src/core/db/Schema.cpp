/*
 * Lays out a new book and puts it on disk. createSchema fills an open, empty database with tables
 * and seed rows in one transaction; createDatabaseFile runs it on a temporary neighbour of the
 * target and then renames that file, so the target's name stands for a complete book or for what
 * was there before. tabelleVorhanden answers from the connection's schema whether a table exists,
 * for readers of tables that a book may lack.
 */
#include "db/Schema.h"

#include "db/Database.h"

#include <filesystem>
#include <QFile>
#include <QTemporaryFile>
#include <sqlite3.h>
#include <system_error>

namespace ww {

namespace {

// Tables in creation order, each with exactly its columns, types and defaults.
const char* const kCreateTables[] = {
    "CREATE TABLE broker (id INTEGER      PRIMARY KEY, standard BOOLEAN DEFAULT (0), name VARCHAR (20));",
    "CREATE TABLE buchungsart (id INTEGER      PRIMARY KEY, name VARCHAR (20));",
    "CREATE TABLE depot (id INTEGER      PRIMARY KEY, isin VARCHAR (12), wertpapier VARCHAR (60),"
    " gewichtung REAL DEFAULT (0), typ VARCHAR (20), stueck REAL DEFAULT (0), kaufkurs REAL DEFAULT (0),"
    " kaufpreis REAL DEFAULT (0), aktuellerkurs REAL DEFAULT (0), kursabfrage BOOLEAN DEFAULT (1),"
    " marktwert REAL DEFAULT (0), vortagp REAL DEFAULT (0), gv REAL DEFAULT (0), gvp REAL DEFAULT (0),"
    " kurszeit DATETIME, broker VARCHAR (20), datum DATETIME DEFAULT '2018-01-01',"
    " gebuehren REAL DEFAULT (0), dividenden REAL DEFAULT (0), gschwelle REAL DEFAULT (0),"
    " tranchen INTEGER DEFAULT (1), sl REAL DEFAULT (0));",
    "CREATE TABLE konto (id INTEGER      PRIMARY KEY, datum DATETIME, buchungsart VARCHAR (20),"
    " kontoname VARCHAR (20), betrag REAL DEFAULT (0), steuern REAL DEFAULT (0), isin VARCHAR (12),"
    " wertpapier VARCHAR (60), notiz VARCHAR (50));",
    "CREATE TABLE performance (id INTEGER      PRIMARY KEY, datum DATETIME, einlage REAL DEFAULT (0),"
    " div REAL DEFAULT (0), gvg REAL DEFAULT (0));",
    "CREATE TABLE orderbuch (id INTEGER      PRIMARY KEY, datum DATETIME, art VARCHAR (10), isin VARCHAR "
    "(12),"
    " wertpapier VARCHAR (60), typ VARCHAR (20), stueck REAL DEFAULT (0), kurs REAL DEFAULT (0),"
    " gebuehr REAL DEFAULT (0), steuern REAL DEFAULT (0), preis REAL DEFAULT (0), gv REAL DEFAULT (0),"
    " gvp REAL DEFAULT (0), broker VARCHAR (20));",
    "CREATE TABLE wertpapiere (id INTEGER      PRIMARY KEY, name VARCHAR (60), isin VARCHAR (12),"
    " typ VARCHAR (20), notiz VARCHAR (100), watchlist BOOLEAN DEFAULT (0), kurs REAL DEFAULT (0),"
    " zielkurs REAL DEFAULT (0), kurszeit DATETIME);",
    "CREATE TABLE wp_typ (id INTEGER      PRIMARY KEY, typ VARCHAR (20), typ_farbe VARCHAR (20) DEFAULT "
    "'$000000');",
    "CREATE TABLE version (id INTEGER      PRIMARY KEY, tabellenversion VARCHAR (10), passwort VARCHAR (128),"
    " gschwelle_div BOOLEAN DEFAULT (0), farbschema VARCHAR (30) DEFAULT 'Standard', locked BOOLEAN DEFAULT "
    "(0));",
    "CREATE TABLE sparplan (id INTEGER      PRIMARY KEY, wp VARCHAR (60), typ VARCHAR (20), isin VARCHAR "
    "(12),"
    " intervall VARCHAR (20), tag VARCHAR (4) DEFAULT ' 01.', betrag REAL DEFAULT (0), datum_neu DATETIME,"
    " datum_alt DATETIME, betrag_gesamt REAL DEFAULT (0), datum_erste DATETIME, status INTEGER DEFAULT (0),"
    " broker VARCHAR (20));",
};

} // namespace

const QStringList& bookingKinds() {
    static const QStringList kinds = {QStringLiteral("Dividende"),  QStringLiteral("Einzahlung"),
                                      QStringLiteral("Auszahlung"), QStringLiteral("Gebühren"),
                                      QStringLiteral("Gutschrift"), QStringLiteral("Steuerausgleich"),
                                      QStringLiteral("Zinsen")};
    return kinds;
}

// The order matters beyond the seed rows: the example book picks its security names by the
// position of the type in this list, so a type added or moved here needs the same change in
// kNamen.
const QStringList& securityTypes() {
    static const QStringList types = {
        QStringLiteral("Aktie"), QStringLiteral("Derivat"), QStringLiteral("ETF"),      QStringLiteral("ETP"),
        QStringLiteral("Fond"),  QStringLiteral("Krypto"),  QStringLiteral("Wikifolio")};
    return types;
}

// Needs a database without these tables: the statements carry no IF NOT EXISTS, so a second run
// fails at the first table.
void createSchema(Database& db) {
    Transaction tx(db);
    for (const char* sql : kCreateTables)
        db.exec(QString::fromUtf8(sql));
    // No id is given, so SQLite numbers the rows of the empty table from 1: "Dividende" gets 1 and
    // "Zinsen" 7. The security types below are numbered the same way.
    for (const QString& kind : bookingKinds())
        db.exec(QStringLiteral("INSERT INTO buchungsart (name) VALUES (:Name);"),
                {{QStringLiteral(":Name"), kind}});
    for (const QString& typ : securityTypes())
        db.exec(QStringLiteral("INSERT INTO wp_typ (typ) VALUES (:Typ);"), {{QStringLiteral(":Typ"), typ}});
    Statement month(
        db, QStringLiteral("INSERT INTO performance (datum, einlage, div, gvg) VALUES (:Datum, 0, 0, 0);"));
    // One row for the first day of each month, 13 years of 12 months, 156 rows from "2018-01-01"
    // to "2030-12-01". The month is padded to two digits, so March 2018 becomes "2018-03-01" and
    // the texts sort by date.
    for (int year = 2018; year <= 2030; ++year) {
        for (int m = 1; m <= 12; ++m) {
            // SQLite refuses to bind to a statement that has been stepped and not reset. On the
            // first pass the reset changes nothing.
            month.reset();
            month.bind(QStringLiteral(":Datum"),
                       QStringLiteral("%1-%2-01").arg(year).arg(m, 2, 10, QLatin1Char('0')));
            month.step();
        }
    }
    // The first row of its table, hence id 1, which the password queries ask for. passwort has no
    // default and stays NULL, which reads as an empty text: a new book has no password.
    db.exec(QStringLiteral("INSERT INTO version (tabellenversion) VALUES (:Version);"),
            {{QStringLiteral(":Version"), kSchemaVersion}});
    tx.commit();
}

namespace {

// The empty suffix stands for the database file itself. A file that does not exist makes
// QFile::remove return false, which is ignored.
void removeWithJournal(const QString& path) {
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
}

} // namespace

void createDatabaseFile(const QString& path, Vorhandene vorhandene) {
    if (vorhandene == Vorhandene::Behalten && QFile::exists(path))
        throw DbError(QStringLiteral("Die Datei \"%1\" ist bereits vorhanden.").arg(path));
    // The new book is built under a name of its own beside the target and takes
    // the target's name only when complete: a failure (disk full, no
    // permission) leaves an existing file as it was.
    QTemporaryFile reserve(path + QStringLiteral(".neu-XXXXXX"));
    // From here on this function looks after the file: success renames it, and the error paths
    // below remove it together with its journals.
    reserve.setAutoRemove(false);
    if (!reserve.open())
        throw DbError(QStringLiteral("Die Datei \"%1\" konnte nicht angelegt werden: %2")
                          .arg(reserve.fileTemplate(), reserve.errorString()),
                      SQLITE_CANTOPEN);
    // The real name is known only after open(), which replaced the XXXXXX and created the file;
    // that is why the message above uses fileTemplate(). SQLite takes a file of zero length for an
    // empty database, so createSchema can start on it.
    const QString temp = reserve.fileName();
    reserve.close();
    try {
        // db lives only inside this block, so the connection object is gone before the file is
        // removed or renamed.
        Database db(temp, Database::OpenMode::CreateIfMissing);
        createSchema(db);
    } catch (const DbError&) {
        removeWithJournal(temp);
        throw;
    }
    std::error_code ec;
    // The two renames differ in what they do with an existing target: std::filesystem::rename
    // replaces it in one step, while QFile::rename refuses. The second matters although the path
    // was checked at the start, because building the book takes time in which a file may appear
    // there.
    if (vorhandene == Vorhandene::Ersetzen)
        std::filesystem::rename(QFile::encodeName(temp).toStdString(), QFile::encodeName(path).toStdString(),
                                ec);
    else if (!QFile::rename(temp, path)) // never over a file that appeared meanwhile
        ec = std::make_error_code(std::errc::file_exists);
    if (ec) {
        removeWithJournal(temp);
        throw DbError(QStringLiteral("Die Datei \"%1\" konnte nicht ersetzt werden: %2")
                          .arg(path, QString::fromStdString(ec.message())),
                      SQLITE_CANTOPEN);
    }
    // A journal left by the replaced book would be rolled into the new one.
    if (vorhandene == Vorhandene::Ersetzen)
        for (const char* suffix : {"-journal", "-wal", "-shm"})
            QFile::remove(path + QLatin1String(suffix));
}

QString newDatabaseFileName(const QString& entered) {
    const QString name = entered.trimmed();
    return name.isEmpty() ? QString() : name + QStringLiteral(".db");
}

// With a null column name SQLite checks only for the table: SQLITE_OK when it exists, SQLITE_ERROR
// when it does not. Other codes say nothing about the table and are thrown, so a failed lookup is
// not mistaken for a missing table.
bool tabelleVorhanden(Database& db, const QString& tabelle) {
    // From the schema the connection holds in memory, without a statement:
    // asked after every change by the history's readers.
    const int rc = sqlite3_table_column_metadata(db.handle(), "main", tabelle.toUtf8().constData(), nullptr,
                                                 nullptr, nullptr, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        return true;
    if (rc == SQLITE_ERROR)
        return false;
    throw DbError(QString::fromUtf8(sqlite3_errmsg(db.handle())), rc);
}

} // namespace ww
