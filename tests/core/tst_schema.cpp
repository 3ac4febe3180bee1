/*
 * Pins down what a freshly created book looks like and how its file comes into being. The schema
 * tests compare columns, defaults and seed rows with fixed lists, so a change to a table has to be
 * made here as well. The file tests check that a failed creation leaves the folder and any older
 * book as they were, and that a replacement carries nothing over. The last test covers how a typed
 * name becomes a file name.
 */
#include "db/Schema.h"
#include "Schreibsperren.h"
#include "TestDb.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace ww;

// Each test that needs a book makes its own TestDb, so rows inserted by one test cannot disturb
// the seed counts of another.
class TestSchema : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void columns_data();
    void columns();
    void seedRows();
    void defaultsOfInsertedRows();
    void failedCreationLeavesNoFile();
    void overwriteReplacesOnlyWhenComplete();
    void newFileName_data();
    void newFileName();
};

// Expected columns are joined by "|", each as name:type:default. Nothing after the last colon
// means no default. Text defaults keep their SQL quotes, as in '$000000', because SQLite reports
// the default as the expression in the schema and not as its value.
void TestSchema::columns_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("expected"); // name:type:default, in order
    QTest::newRow("broker") << "broker"
                            << "id:INTEGER:|standard:BOOLEAN:0|name:VARCHAR (20):";
    QTest::newRow("buchungsart") << "buchungsart"
                                 << "id:INTEGER:|name:VARCHAR (20):";
    QTest::newRow("depot")
        << "depot"
        << "id:INTEGER:|isin:VARCHAR (12):|wertpapier:VARCHAR (60):|gewichtung:REAL:0|"
           "typ:VARCHAR (20):|stueck:REAL:0|kaufkurs:REAL:0|kaufpreis:REAL:0|"
           "aktuellerkurs:REAL:0|kursabfrage:BOOLEAN:1|marktwert:REAL:0|vortagp:REAL:0|"
           "gv:REAL:0|gvp:REAL:0|kurszeit:DATETIME:|broker:VARCHAR (20):|"
           "datum:DATETIME:'2018-01-01'|gebuehren:REAL:0|dividenden:REAL:0|gschwelle:REAL:0|"
           "tranchen:INTEGER:1|sl:REAL:0";
    QTest::newRow("konto") << "konto"
                           << "id:INTEGER:|datum:DATETIME:|buchungsart:VARCHAR (20):|kontoname:VARCHAR (20):|"
                              "betrag:REAL:0|steuern:REAL:0|isin:VARCHAR (12):|wertpapier:VARCHAR (60):|"
                              "notiz:VARCHAR (50):";
    QTest::newRow("performance") << "performance"
                                 << "id:INTEGER:|datum:DATETIME:|einlage:REAL:0|div:REAL:0|gvg:REAL:0";
    QTest::newRow("orderbuch") << "orderbuch"
                               << "id:INTEGER:|datum:DATETIME:|art:VARCHAR (10):|isin:VARCHAR (12):|"
                                  "wertpapier:VARCHAR (60):|typ:VARCHAR (20):|stueck:REAL:0|kurs:REAL:0|"
                                  "gebuehr:REAL:0|steuern:REAL:0|preis:REAL:0|gv:REAL:0|gvp:REAL:0|"
                                  "broker:VARCHAR (20):";
    QTest::newRow("wertpapiere") << "wertpapiere"
                                 << "id:INTEGER:|name:VARCHAR (60):|isin:VARCHAR (12):|typ:VARCHAR (20):|"
                                    "notiz:VARCHAR (100):|watchlist:BOOLEAN:0|kurs:REAL:0|zielkurs:REAL:0|"
                                    "kurszeit:DATETIME:";
    QTest::newRow("wp_typ") << "wp_typ"
                            << "id:INTEGER:|typ:VARCHAR (20):|typ_farbe:VARCHAR (20):'$000000'";
    QTest::newRow("version") << "version"
                             << "id:INTEGER:|tabellenversion:VARCHAR (10):|passwort:VARCHAR (128):|"
                                "gschwelle_div:BOOLEAN:0|farbschema:VARCHAR (30):'Standard'|locked:BOOLEAN:0";
    QTest::newRow("sparplan") << "sparplan"
                              << "id:INTEGER:|wp:VARCHAR (60):|typ:VARCHAR (20):|isin:VARCHAR (12):|"
                                 "intervall:VARCHAR (20):|tag:VARCHAR (4):' 01.'|betrag:REAL:0|"
                                 "datum_neu:DATETIME:|datum_alt:DATETIME:|betrag_gesamt:REAL:0|"
                                 "datum_erste:DATETIME:|status:INTEGER:0|broker:VARCHAR (20):";
}

// Rebuilds the text form from the live table. A table that does not exist yields no rows, hence an
// empty text that fails the comparison.
void TestSchema::columns() {
    QFETCH(QString, table);
    QFETCH(QString, expected);
    test::TestDb t;
    QStringList actual;
    for (const Row& r :
         t.db->rows(QStringLiteral("SELECT name, type, dflt_value, pk FROM pragma_table_info(:T);"),
                    {{":T", table}})) {
        QString dflt = r[2].toString();
        // A default written as (0) should compare equal to 0, so parentheses are dropped. Trimming
        // affects only what lies outside the quotes, so the leading blank in ' 01.' survives.
        dflt.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
        actual << QStringList{r[0].toString(), r[1].toString(), dflt.trimmed()}.join(QLatin1Char(':'));
        // pk is the column's place within the primary key, counted from 1, and 0 for columns
        // outside it.
        if (r[0].toString() == QLatin1String("id"))
            QCOMPARE(r[3].toInt(), 1); // the row id is the primary key
    }
    // One comparison of the joined text catches a missing, extra, renamed or moved column alike.
    QCOMPARE(actual.join(QLatin1Char('|')), expected);
}

// Checks the rows a new book starts with. Names are compared in the order of their ids, so both
// the set and the numbering are fixed.
void TestSchema::seedRows() {
    test::TestDb t;
    Database& db = *t.db;
    QCOMPARE(db.value(QStringLiteral(
                          "SELECT group_concat(name, ',') FROM (SELECT name FROM buchungsart ORDER BY id);"))
                 .toString(),
             QStringLiteral("Dividende,Einzahlung,Auszahlung,Gebühren,Gutschrift,Steuerausgleich,Zinsen"));
    // With the seven names above, a highest id of 7 points to ids 1 to 7 without a gap.
    QCOMPARE(db.value(QStringLiteral("SELECT max(id) FROM buchungsart;")).toInt(), 7);
    QCOMPARE(
        db.value(QStringLiteral("SELECT group_concat(typ, ',') FROM (SELECT typ FROM wp_typ ORDER BY id);"))
            .toString(),
        QStringLiteral("Aktie,Derivat,ETF,ETP,Fond,Krypto,Wikifolio"));
    QCOMPARE(db.value(QStringLiteral("SELECT count(*) FROM wp_typ WHERE typ_farbe = '$000000';")).toInt(), 7);
    // One row a month from 2018 to 2030: 13 × 12 = 156. The id follows from the date as (year −
    // 2018) × 12 + month, so January 2019 is 13 and December 2030 is 12 × 12 + 12 = 156.
    QCOMPARE(db.value(QStringLiteral("SELECT count(*) FROM performance;")).toInt(), 156);
    QCOMPARE(db.value(QStringLiteral("SELECT datum FROM performance WHERE id = 1;")).toString(),
             QStringLiteral("2018-01-01"));
    QCOMPARE(db.value(QStringLiteral("SELECT datum FROM performance WHERE id = 13;")).toString(),
             QStringLiteral("2019-01-01"));
    QCOMPARE(db.value(QStringLiteral("SELECT datum FROM performance WHERE id = 156;")).toString(),
             QStringLiteral("2030-12-01"));
    QCOMPARE(db.value(QStringLiteral("SELECT total(einlage) + total(div) + total(gvg) FROM performance;"))
                 .toDouble(),
             0.0);
    // The window count puts the number of rows beside the values, so the final 1 proves that
    // version has a single row. A new book has NULL as its password, not an empty text.
    QCOMPARE(test::rowText(db, "SELECT id, tabellenversion, passwort, gschwelle_div, farbschema, locked, "
                               "count(*) OVER () FROM version;"),
             QStringLiteral("1|%1|NULL|0|Standard|0|1").arg(test::kBuchVersion));
    // A table name cannot be bound as a parameter, so it is put into the SQL text; the names come
    // from this fixed list. QVERIFY2 prints the table that was not empty.
    for (const char* table : {"broker", "depot", "konto", "orderbuch", "wertpapiere", "sparplan"})
        QVERIFY2(db.value(QStringLiteral("SELECT count(*) FROM %1;").arg(QLatin1String(table))).toInt() == 0,
                 table);
}

// While columns() compares the declared defaults, here rows are inserted with the other columns
// left out, to see what is really stored.
void TestSchema::defaultsOfInsertedRows() {
    test::TestDb t;
    Database& db = *t.db;
    db.exec(QStringLiteral("INSERT INTO sparplan (wp) VALUES (:WP);"), {{":WP", "ETF Welt"}});
    // The blank before 01. is part of the value and must not be trimmed away.
    QCOMPARE(db.value(QStringLiteral("SELECT tag FROM sparplan;")).toString(), QStringLiteral(" 01."));
    db.exec(QStringLiteral("INSERT INTO depot (wertpapier) VALUES (:WP);"), {{":WP", "Muster AG"}});
    QCOMPARE(test::rowText(db, "SELECT tranchen, kursabfrage, datum, sl FROM depot;"),
             QStringLiteral("1|1|2018-01-01|0"));
}

// Without Vorhandene::Ersetzen an existing file is an error, and the error must come before
// anything is written.
void TestSchema::failedCreationLeavesNoFile() {
    test::TestDb t;
    // An existing file is refused and left as it was.
    QVERIFY_THROWS_EXCEPTION(DbError, createDatabaseFile(t.path));
    // Read through the connection that was already open: the old book still answers with its full
    // set of rows.
    QCOMPARE(t.db->value(QStringLiteral("SELECT count(*) FROM performance;")).toInt(), 156);
    // A folder that does not exist: nothing is left behind.
    const QString bad = t.dir.filePath(QStringLiteral("fehlt/neu.db"));
    QVERIFY_THROWS_EXCEPTION(DbError, createDatabaseFile(bad));
    QVERIFY(!QFile::exists(bad));
}

namespace {

// Sorted by name so that two listings can be compared directly. Hidden files are included,
// otherwise a leftover whose name starts with a dot would go unnoticed.
QStringList entries(const QString& dir) {
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

// Replacing a book is all or nothing. The first attempt fails midway and must change nothing; the
// second succeeds and must leave only the new book. The broker "Alt" marks the old one.
void TestSchema::overwriteReplacesOnlyWhenComplete() {
    test::TestDb t;
    t.db->exec("INSERT INTO broker (name) VALUES ('Alt');");
    // Closes the connection first, so that the bytes and the folder listing are taken from a file
    // no longer in use.
    t.db.reset();
    const QByteArray old = [&] {
        QFile f(t.path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    const QStringList before = entries(t.dir.path());

    // The disk fills up while the new book is made: the old one stays as it was.
    {
        // The write limit ends with this block; the second creation further down needs to write
        // freely again.
        test::DiskFull full(8192);
        QVERIFY_THROWS_EXCEPTION(DbError, createDatabaseFile(t.path, Vorhandene::Ersetzen));
    }
    QFile f(t.path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Compared byte for byte, so even a change that no query would show is caught.
    QCOMPARE(f.readAll(), old);
    f.close();
    QCOMPARE(entries(t.dir.path()), before); // no half-made file left behind

    // A journal of the old book must not be rolled into the new one.
    QFile journal(t.path + "-journal");
    // SQLite looks for a rollback journal under the database's name plus "-journal", so this file
    // would be considered the next time the book is opened. It gets content because SQLite does
    // not play back an empty journal.
    QVERIFY(journal.open(QIODevice::WriteOnly));
    journal.write(QByteArray(4096, '\x01'));
    journal.close();
    createDatabaseFile(t.path, Vorhandene::Ersetzen);
    // The listing from before had no journal, so equal listings also prove that the planted one is
    // gone. It is checked before the book is opened again, as opening could itself alter the
    // folder.
    QCOMPARE(entries(t.dir.path()), before);
    Database neu(t.path);
    // No broker "Alt" any more: the file was replaced, not reused.
    QCOMPARE(neu.value("SELECT count(*) FROM broker;").toInt(), 0);
    QCOMPARE(neu.value("SELECT count(*) FROM performance;").toInt(), 156);
    QCOMPARE(neu.value("PRAGMA integrity_check;").toString(), QStringLiteral("ok"));
}

// Blanks around the entry are removed and .db is appended, even to a name that already ends in it.
// If nothing is left after trimming, the result is empty and not ".db". Folders in the entry are
// kept.
void TestSchema::newFileName_data() {
    QTest::addColumn<QString>("entered");
    QTest::addColumn<QString>("file");
    QTest::newRow("blanks around") << "  depot2  "
                                   << "depot2.db";
    QTest::newRow("suffix kept") << "depot2.db"
                                 << "depot2.db.db";
    QTest::newRow("only blanks") << "   "
                                 << "";
    QTest::newRow("path honoured") << "/tmp/x/depot"
                                   << "/tmp/x/depot.db";
}

void TestSchema::newFileName() {
    QFETCH(QString, entered);
    QFETCH(QString, file);
    QCOMPARE(newDatabaseFileName(entered), file);
}

QTEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"
