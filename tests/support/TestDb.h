#pragma once

#include "db/Database.h"
#include "db/Schema.h"

#include <memory>
#include <QTemporaryDir>

namespace ww::test {

// The book version this program writes and reads (the version table's
// tabellenversion, also the program's own version).
inline const QString& kBuchVersion = kSchemaVersion;

// A fresh database made by the same code as a user's, in its own temporary folder.
struct TestDb {
    TestDb();
    QTemporaryDir dir;
    QString path;
    std::unique_ptr<Database> db;
};

// A depot row written directly, with the values a test usually does not care
// about preset. A null text (QString()) is stored as NULL.
struct PositionZeile {
    QString isin;
    QString wertpapier;
    QString typ = QStringLiteral("Aktie");
    QString broker = QStringLiteral("Comdirect");
    double stueck = 0;
    double kaufpreis = 0; // the average rate is kaufpreis / stueck
    double gebuehren = 0;
    double aktuellerkurs = 0;
    double sl = 0;
    int tranchen = 1;
    bool kursabfrage = true;
    QString datum = QStringLiteral("2023-01-10");
};
qint64 positionAnlegen(Database& db, const PositionZeile& p);

// The broker "Bank" (standard) and one position of it: 10 SAP SE
// (DE0007164600) for 150 €, bought 2018-01-01, its price query ticked.
void einePosition(Database& db);

// The small book most tests start from: the brokers "Comdirect" (standard)
// and "Trade Republic", and the securities "BASF SE" (Aktie, DE000BASF111)
// and "Bitcoin" (Krypto, XF000BTC0017).
void buchAnlegen(Database& db);

// A book of an older release, built from an SQL file of its layout
// (tests/fixtures/db); the test fails when it cannot be made.
void buchAusSql(const QString& path, const QString& sqlDatei);

// Another name for the existing file path, by art: "direkt" (path itself),
// "symlink" or "hardlink" (a link in the folder "sub" beside it), "dotdot"
// (through "sub/../") or "slashes" (its folder written with "//"). The test
// fails when the name cannot be made.
QString andererName(const QString& path, const QString& art);

// The first row of a query as one text, "a|b|c": real numbers with up to 15
// significant digits (what a double holds exactly), NULL as "NULL", no row
// as "<keine Zeile>". Compares a stored row in one line.
QString rowText(Database& db, const QString& sql, const Params& params = {});

// A file's bytes (empty when it cannot be read), and a file written whole
// (the test fails when it cannot be).
QByteArray readAll(const QString& path);
void writeFile(const QString& path, const QByteArray& bytes);
// Overwrites the first page of the table `performance`, which opening a book
// never reads: the book opens, and only the whole-file check finds the damage.
void seiteBeschaedigen(const QString& path);

// Every row of a query, one "a|b|c" line each: to compare what two ways of
// working wrote, readably when they differ.
QString abfrageText(Database& db, const QString& sql);
// Every row of a table in id order, as abfrageText: to show that an
// operation left the table as it was, readably when it did not.
QString tabellenText(Database& db, const QString& table);

// The indexes earlier versions kept whole rows of the bookings and orders
// in, as a book they opened carries them; each only where its table has the
// columns.
void alteListenIndizes(Database& db);

// A digest of everything the book holds: every table, every row in rowid
// order, every column. Equal digests mean equal books.
QByteArray buchInhalt(Database& db);

// One more broker "Stand N", so that a copy of the book tells which state it
// holds (standDerKopie).
void standSetzen(Database& db, int n);
// The N of the newest "Stand N" a copy of the book holds; "-" when the file
// is missing, "kaputt" when it fails its check or cannot be read.
QString standDerKopie(const QString& path);
// standDerKopie of the generations 1 … 5 of the book NAME in backupDir.
QStringList generationen(const QString& backupDir, const QString& name);

} // namespace ww::test
