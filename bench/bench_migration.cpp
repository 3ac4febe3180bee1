// Times the opening of a large book of release 0.604 (5,000 positions,
// 1,000,000 bookings, 200,000 orders): the migration alone, and the whole
// opening the program does (checks, the backup copy, the migration in one
// transaction).
// Run: build/<dir>/bench/bench_migration
#include "buch/BuchOeffnen.h"
#include "db/Database.h"
#include "db/Migration.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

using namespace ww;

namespace {

// Runs the fixture script first, because the inserts need its tables, then lets SQLite generate
// the rows with recursive counters. With i % 5000 each ISIN gets 200 bookings and 40 orders; i %
// 3000 spreads the dates from 2018-01-01 to 2026-03-19.
void oldBook(const QString& path) {
    QFile sql(QStringLiteral(WW_FIXTURES "/db/v0_604.sql"));
    if (!sql.open(QIODevice::ReadOnly))
        qFatal("fixture missing");
    Database db(path, Database::OpenMode::CreateIfMissing);
    db.execScript(QString::fromUtf8(sql.readAll()));
    // One transaction spans the three bulk inserts; without it each statement would commit on its
    // own.
    Transaction tx(db);
    db.execScript(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
        "INSERT INTO depot (isin, wertpapier, typ, stueck, kaufpreis, broker) "
        "SELECT printf('DE%010d', i), printf('Wertpapier %d', i), 'Aktie', 10, 1000, 'Comdirect' FROM n;"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000) "
        "INSERT INTO konto (datum, buchungsart, kontoname, betrag, isin, wertpapier, notiz) "
        "SELECT date('2018-01-01', '+' || (i % 3000) || ' days'), 'Dividende', 'Comdirect', i % 100, "
        "printf('DE%010d', i % 5000), printf('Wertpapier %d', i % 5000), '' FROM n;"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200000) "
        "INSERT INTO orderbuch (datum, art, isin, wertpapier, typ, stueck, kurs, preis, broker) "
        "SELECT date('2018-01-01', '+' || (i % 3000) || ' days'), 'Kauf', printf('DE%010d', i % 5000), "
        "printf('Wertpapier %d', i % 5000), 'Aktie', 1, 10, 10, 'Comdirect' FROM n;"));
    tx.commit();
}

} // namespace

int main() {
    QTextStream out(stdout);
    QTemporaryDir dir;
    const QString bare = dir.filePath("bare.db");
    const QString whole = dir.filePath("whole.db");
    oldBook(bare);
    // Copied after oldBook has closed its connection and before the migration below changes
    // bare.db, so both timings start from the same old book.
    QFile::copy(bare, whole);
    QElapsedTimer t;
    {
        Database db(bare);
        // Started after the database is open, so only migrateSchema is counted. The block then
        // closes this connection before the second timing begins.
        t.start();
        migrateSchema(db);
        out << "migration alone: " << t.elapsed() << " ms\n";
    }
    t.start();
    // The backup folder lies inside the temporary directory and is removed along with it.
    const Oeffnung o = buchOeffnen(whole, {.zugriff = Zugriff::Schreiben,
                                           .sicherung = Sicherung::BeiJedemOeffnen,
                                           .backupDir = dir.filePath("BackupDB")});
    out << "opening with checks, backup and migration: " << t.elapsed() << " ms" << (o.db ? "" : " (failed)")
        << "\n";
    // A failed opening still prints its time, but the exit code 1 lets a calling script notice.
    return o.db ? 0 : 1;
}
