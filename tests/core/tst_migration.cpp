/*
 * Checks that migrateSchema brings books of older table versions to the current layout with their
 * rows kept, and that buchOeffnen does this once and after a backup, or refuses and leaves the
 * file as it was. Old books are built from SQL fixtures by oldBook in a temporary directory, and
 * current ones by createDatabaseFile. Single values are compared through rowText and db.value,
 * whole books through dump, and the bytes of the file through readAll where nothing may be
 * written. Such byte comparisons read the file first and again after the attempt, so the
 * connection that prepares the book has to be closed before the first reading.
 */
#include "buch/BuchOeffnen.h"
#include "db/Database.h"
#include "db/Indexes.h"
#include "db/Migration.h"
#include "db/Schema.h"
#include "db/SchemaPruefung.h"
#include "historie/HistorieTabellen.h"
#include "TestDb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <sqlite3.h>

using namespace ww;
using test::readAll;

// Lets the status travel through QTest::addColumn and QFETCH. The macro has to stand at global
// scope, outside any namespace, and before the first use of the type as a column.
Q_DECLARE_METATYPE(ww::Oeffnung::Status)
using test::rowText;

namespace {

// The fixture is a bare file name such as "v0_5.sql". WW_FIXTURES has to be a string literal,
// because the compiler joins it with "/db/" inside QStringLiteral.
void oldBook(const QString& path, const QString& fixture) {
    test::buchAusSql(path, QStringLiteral(WW_FIXTURES "/db/") + fixture);
}

// Everything a book holds, table by table: its declaration and its rows.
QStringList dump(Database& db, const QStringList& skip = {}) {
    // Two books are equal for the tests when these lists are equal, so the order of tables and
    // rows must not depend on how a book came about.
    QStringList out;
    // Sorting by name makes the list independent of the order in which the tables were created.
    // Indexes, views and triggers are not of type 'table' and stay out, so a difference in them
    // does not show.
    for (const Row& t : db.rows("SELECT name, sql FROM sqlite_schema WHERE type = 'table' ORDER BY name;")) {
        if (skip.contains(t.value(0).toString()))
            continue;
        out << t.value(1).toString();
        // The name goes into the statement unquoted and the rows are sorted by rowid, so this
        // works for tables with plain names that have a rowid.
        for (const Row& r : db.rows("SELECT * FROM " + t.value(0).toString() + " ORDER BY rowid;")) {
            QStringList cells;
            // A NULL is written out, as toString() would turn it into the same empty text as ''.
            // The storage type is lost: the number 1 and the text '1' read alike.
            for (const QVariant& v : r)
                cells << (v.isNull() ? QStringLiteral("NULL") : v.toString());
            out << cells.join('|');
        }
    }
    return out;
}

QStringList columns(Database& db, const QString& table) {
    QStringList names;
    for (const Row& r : db.rows("SELECT name || ' ' || type FROM pragma_table_info(:T);", {{":T", table}}))
        names << r.value(0).toString();
    return names;
}

} // namespace

// Qt Test runs each slot once per row of its _data slot, or just once without one. The tests share
// no members, and each builds the book it needs, so a single one can be run alone.
class TestMigration : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void meldungJeGrund_data();
    void meldungJeGrund();
    void fromOldVersion_data();
    void fromOldVersion();
    void from0602CarriesColoursByRow();
    void from0604WidensNamesKeepingThem();
    void from07AddsPlanStatus();
    void currentBookIsNotWritten();
    void earlierIndexesGiveTheirPagesBack();
    void versionAsNumber_data();
    void versionAsNumber();
    void newerOrUnreadableVersionIsRefused_data();
    void newerOrUnreadableVersionIsRefused();
    void interruptedRunContinues_data();
    void interruptedRunContinues();
    void ownIndexDoesNotBlockWidening();
    void unusableBooksAreLeftAsTheyWere_data();
    void unusableBooksAreLeftAsTheyWere();
    void usableOldBookIsBackedUpBeforeMigrating();
    void openingMigratesOnce();
};

// One book for each start version, so that the chain of steps is entered at different points and
// has to end in the same layout.
void TestMigration::fromOldVersion_data() {
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<int>("zinsen"); // booking kinds "Zinsen" afterwards
    // One is expected whatever the start version: the kind must be neither missing nor entered
    // twice.
    QTest::newRow("0.5") << "v0_5.sql" << 1;
    QTest::newRow("0.602") << "v0_602.sql" << 1;
    QTest::newRow("0.604") << "v0_604.sql" << 1;
    QTest::newRow("0.7") << "v0_7.sql" << 1;
}

// Runs the whole chain from the fixture's version and checks what has to hold for every start
// version. What is special to a single version is checked in the tests named after it.
void TestMigration::fromOldVersion() {
    QFETCH(QString, fixture);
    QFETCH(int, zinsen);
    QTemporaryDir dir;
    const QString path = dir.filePath("alt.db");
    oldBook(path, fixture);
    Database db(path);
    migrateSchema(db);
    QCOMPARE(rowText(db, "SELECT tabellenversion FROM version;"), test::kBuchVersion);
    // The current layout, every table and column.
    QCOMPARE(fehlendeSpalten(db), QStringList());
    QCOMPARE(db.value("SELECT count(*) FROM buchungsart WHERE name = 'Zinsen';").toInt(), zinsen);
    // The old type table has to be gone, as its content now lives in wp_typ. A leftover would not
    // show in fehlendeSpalten, which reports what is missing.
    QCOMPARE(db.value("SELECT count(*) FROM sqlite_schema WHERE name = 'wertpapiertyp';").toInt(), 0);
    // The inner query sorts before group_concat joins, so this checks the order of the ids as well
    // as the set of types.
    QCOMPARE(rowText(db, "SELECT group_concat(typ, ',') FROM (SELECT typ FROM wp_typ ORDER BY id);"),
             QStringLiteral("Aktie,Derivat,ETF,ETP,Fond,Krypto,Wikifolio"));
    // Names survive every column copy.
    QCOMPARE(rowText(db, "SELECT isin, wertpapier, stueck, broker FROM depot WHERE id = 1;"),
             QStringLiteral("DE0007164600|SAP SE|10|Comdirect"));
    QCOMPARE(rowText(db, "SELECT name, isin FROM wertpapiere WHERE id = 1;"),
             QStringLiteral("SAP SE|DE0007164600"));
    // The program works on the result: its indexes can be made.
    ensureIndexes(db);
    // A second run finds nothing to do.
    const QStringList once = dump(db);
    // The dump includes the version table, so a second run may change neither the rows nor the
    // stored version.
    migrateSchema(db);
    QCOMPARE(dump(db), once);
}

// Each type is read together with its colour, so a colour that landed at the wrong type would show
// even if all the colours were still there.
void TestMigration::from0602CarriesColoursByRow() {
    QTemporaryDir dir;
    const QString path = dir.filePath("alt.db");
    oldBook(path, "v0_602.sql");
    Database db(path);
    migrateSchema(db);
    QCOMPARE(
        rowText(db, "SELECT group_concat(typ || '=' || typ_farbe, ',') FROM (SELECT * FROM wp_typ ORDER BY "
                    "id);"),
        QStringLiteral("Aktie=$0000FF,Derivat=$FF0000,ETF=$008000,ETP=$00FF00,Fond=$800000,Krypto=$808000,"
                       "Wikifolio=$000000"));
    // The settings a book of 0.602 ends up with. One of 0.604 has its own values, 1 and Minze, and
    // keeps them, as from0604WidensNamesKeepingThem checks.
    QCOMPARE(rowText(db, "SELECT gschwelle_div, farbschema, passwort, locked FROM version;"),
             QStringLiteral("0|Standard|NULL|0"));
    // notiz moved to the end with its new width; the watchlist values stay.
    QCOMPARE(columns(db, "wertpapiere").last(), QStringLiteral("notiz VARCHAR(100)"));
    QCOMPARE(rowText(db, "SELECT name, notiz, watchlist, zielkurs FROM wertpapiere;"),
             QStringLiteral("SAP SE|Software|1|90"));
}

void TestMigration::from0604WidensNamesKeepingThem() {
    QTemporaryDir dir;
    const QString path = dir.filePath("alt.db");
    oldBook(path, "v0_604.sql");
    Database db(path);
    migrateSchema(db);
    // The widened column stands last in all three tables, so its new type can be read there. A
    // table left out by the step would still end in another column or in the old width.
    for (const char* table : {"depot", "konto", "orderbuch"})
        QCOMPARE(columns(db, table).last(), QStringLiteral("wertpapier VARCHAR(60)"));
    // Values are copied as text: a missing name becomes an empty one.
    QCOMPARE(
        rowText(db, "SELECT group_concat(wertpapier, ',') FROM (SELECT wertpapier FROM depot ORDER BY id);"),
        QStringLiteral("SAP SE,"));
    // The empty entry after the comma is the second row: group_concat skips NULL, so a name still
    // missing would give "SAP SE" without the comma.
    QCOMPARE(
        rowText(db, "SELECT group_concat(wertpapier, ',') FROM (SELECT wertpapier FROM konto ORDER BY id);"),
        QStringLiteral("SAP SE,"));
    // The name is read with kurs and preis to show that it stayed with its own order.
    QCOMPARE(rowText(db, "SELECT wertpapier, kurs, preis FROM orderbuch;"),
             QStringLiteral("SAP SE|100|1000"));
    // The settings of the book stay; the plans table is new and empty.
    QCOMPARE(rowText(db, "SELECT gschwelle_div, farbschema FROM version;"), QStringLiteral("1|Minze"));
    QCOMPARE(db.value("SELECT count(*) FROM sparplan;").toInt(), 0);
    // Only wp is given, so the next comparison shows the defaults of the new table: the day " 01."
    // with its leading blank, and status 0.
    db.exec("INSERT INTO sparplan (wp) VALUES ('X');");
    QCOMPARE(rowText(db, "SELECT tag, status FROM sparplan;"), QStringLiteral(" 01.|0"));
}

// The smallest migration: the book is dumped before and after, leaving out the two tables that are
// meant to change.
void TestMigration::from07AddsPlanStatus() {
    QTemporaryDir dir;
    const QString path = dir.filePath("alt.db");
    oldBook(path, "v0_7.sql");
    QStringList before;
    {
        // The block closes this connection before the migration opens its own on the same file.
        Database db(path);
        before = dump(db, {"sparplan", "version"});
    }
    Database db(path);
    migrateSchema(db);
    // The fixture has two plans, and both get status 0 rather than NULL, which group_concat would
    // leave out.
    QCOMPARE(rowText(db, "SELECT group_concat(status, ',') FROM sparplan;"), QStringLiteral("0,0"));
    // Only the plans table and the version changed.
    QCOMPARE(dump(db, {"sparplan", "version"}), before);
    QCOMPARE(rowText(db, "SELECT tabellenversion FROM version;"), test::kBuchVersion);
}

// A book that already has the current version must pass through migrateSchema without a write.
void TestMigration::currentBookIsNotWritten() {
    QTemporaryDir dir;
    const QString path = dir.filePath("neu.db");
    createDatabaseFile(path);
    const QByteArray before = readAll(path);
    {
        Database db(path);
        migrateSchema(db);
        // This counts inserted, updated and deleted rows since the connection was opened. A change
        // of the schema need not show in it, which is why the bytes of the file are compared as
        // well.
        QCOMPARE(sqlite3_total_changes(db.handle()), 0);
    }
    // Read after the block has closed the connection, so that anything it wrote would have reached
    // the file.
    QCOMPARE(readAll(path), before);
}

// The stored texts in thousandths; "known" says whether a book of that
// version opens (up to the current version).
void TestMigration::versionAsNumber_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("known");
    QTest::newRow("0.5") << "0.5" << 500 << true;
    QTest::newRow("0.502") << "0.502" << 502 << true;
    QTest::newRow("0.604") << "0.604" << 604 << true;
    QTest::newRow("0.7") << "0.7" << 700 << true;
    QTest::newRow("0.701") << "0.701" << 701 << true;
    QTest::newRow("0.86") << "0.86" << 860 << true;
    QTest::newRow("0.860") << "0.860" << 860 << true;
    // Blanks around the number and zeros at its end do not matter: " 0.8600 " is 860, like "0.86".
    QTest::newRow("0.8600 with blanks") << " 0.8600 " << 860 << true;
    // 860.1 thousandths are rounded up to 861. Rounding to the nearest would give 860, and the
    // newer book would be opened as a current one.
    QTest::newRow("0.8601") << "0.8601" << 861 << false;
    QTest::newRow("0.900") << "0.900" << 900 << false;
    QTest::newRow("1") << "1" << 1000 << false;
    // Between two thousandths: above the lower one, so step 9 (up to 0.604) is passed.
    QTest::newRow("0.6045") << "0.6045" << 605 << true;
    QTest::newRow(".5") << ".5" << 500 << true;
    QTest::newRow("+0.5") << "+0.5" << 500 << true;
    QTest::newRow("5e-1") << "5e-1" << 500 << true;
    QTest::newRow("0") << "0" << 0 << true;
    QTest::newRow("-1") << "-1" << -1000 << true;
    // Rounding up goes towards zero for negative numbers: -0.4 thousandths become 0.
    QTest::newRow("-0.0004") << "-0.0004" << 0 << true;
    // In thousandths this is far beyond an int. The number stops at 1000000, which still counts as
    // newer than any known version.
    QTest::newRow("huge") << "1e30" << 1000000 << false;
}

// The number and the decision are checked separately, because versionBekannt takes the stored text
// itself and not the result of versionsZahl.
void TestMigration::versionAsNumber() {
    QFETCH(QString, text);
    QFETCH(int, number);
    QFETCH(bool, known);
    QCOMPARE(versionsZahl(text), number);
    QCOMPARE(versionBekannt(text), known);
}

void TestMigration::newerOrUnreadableVersionIsRefused_data() {
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("message");
    // The expected text is only a part of the message; the test looks for it with contains.
    QTest::newRow("newer")
        << "0.900"
        << QStringLiteral("hat die Tabellenversion 0.900.\r\nDieses Programm kennt Versionen bis %1 und "
                          "öffnet die Datenbank nicht, damit nichts an ihr verändert wird.")
               .arg(test::kBuchVersion);
    QTest::newRow("empty") << ""
                           << "Die Tabellenversion \"\" der Datenbank ist keine Zahl.";
    QTest::newRow("not a number") << "neu"
                                  << "Die Tabellenversion \"neu\" der Datenbank ist keine Zahl.";
    QTest::newRow("nan") << "nan"
                         << "Die Tabellenversion \"nan\" der Datenbank ist keine Zahl.";
    QTest::newRow("inf") << "inf"
                         << "Die Tabellenversion \"inf\" der Datenbank ist keine Zahl.";
    // Texts that look nearly like numbers: a decimal comma, a second point, an exponent without
    // digits, hex, a blank inside. 1e400 and 1e-400 are well formed but lie outside the range of a
    // double, and are refused too, while 5e-1 and 1e30 count as numbers.
    for (const char* text : {"0,5", "0.5.1", ".", "e5", "0x1", "0.5 1", "1e400", "1e-400"})
        QTest::addRow("\"%s\"", text)
            << text
            << QStringLiteral("Die Tabellenversion \"%1\" der Datenbank ist keine Zahl.")
                   .arg(QLatin1String(text));
}

void TestMigration::newerOrUnreadableVersionIsRefused() {
    QFETCH(QString, version);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString path = dir.filePath("v.db");
    oldBook(path, "v0_5.sql");
    // The temporary Database closes at the end of the statement, so the bytes read next already
    // hold the changed version.
    Database(path).exec("UPDATE version SET tabellenversion = :V;", {{":V", version}});
    const QByteArray before = readAll(path);
    {
        Database db(path);
        // Caught by hand, as the message is checked and not just the type of the exception. QFAIL
        // leaves the test if nothing is thrown.
        try {
            migrateSchema(db);
            QFAIL("no refusal");
        } catch (const DbError& e) {
            QVERIFY2(e.message().contains(message), qPrintable(e.message()));
        }
    }
    // Not even the first step ran.
    QCOMPARE(readAll(path), before);
}

void TestMigration::interruptedRunContinues_data() {
    // versionLeft is what the last completed step has stored. Failing in step 9 leaves 0.604, the
    // version step 8 reached; from 0.7, step 10 is the first to run, so the book keeps its own
    // version.
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<int>("failingStep");
    QTest::addColumn<QString>("versionLeft");
    QTest::newRow("0.5, widening of names") << "v0_5.sql" << 3 << "0.504";
    QTest::newRow("0.5, type table replaced") << "v0_5.sql" << 7 << "0.602";
    QTest::newRow("0.602, names of three tables") << "v0_602.sql" << 9 << "0.604";
    QTest::newRow("0.7, last step") << "v0_7.sql" << 10 << "0.7";
}

// Two books start from the same fixture. One is migrated in one go and gives the expected dump,
// the other is stopped at failingStep and then migrated again.
void TestMigration::interruptedRunContinues() {
    QFETCH(QString, fixture);
    QFETCH(int, failingStep);
    QFETCH(QString, versionLeft);
    QTemporaryDir dir;
    const QString whole = dir.filePath("ganz.db");
    const QString broken = dir.filePath("abgebrochen.db");
    oldBook(whole, fixture);
    oldBook(broken, fixture);
    QStringList expected;
    {
        Database db(whole);
        migrateSchema(db);
        expected = dump(db);
    }
    {
        Database db(broken);
        // migrateSchema calls the function with the number of the step. An exception thrown from
        // it has to undo that step, keep the ones before it and reach the caller.
        QVERIFY_THROWS_EXCEPTION(DbError, migrateSchema(db, [&](int step) {
                                     if (step == failingStep)
                                         throw DbError("Abbruch");
                                 }));
        // The failed step left nothing: the book holds the version before it
        // and no temporary column.
        QCOMPARE(rowText(db, "SELECT tabellenversion FROM version;"), versionLeft);
        // Widening a column goes through a column named temp. The join lists the columns of every
        // table, so one left behind anywhere would be counted.
        QCOMPARE(db.value("SELECT count(*) FROM sqlite_schema s JOIN pragma_table_info(s.name) c "
                          "WHERE s.type = 'table' AND c.name = 'temp';")
                     .toInt(),
                 0);
    }
    // A new connection, so the second run knows only what the file holds and has to go on from
    // versionLeft.
    Database db(broken);
    migrateSchema(db);
    // Version, declarations and rows have to match those of the uninterrupted run, so no step was
    // skipped or applied twice.
    QCOMPARE(dump(db), expected);
}

void TestMigration::ownIndexDoesNotBlockWidening() {
    // A book an earlier version had opened carries its list indexes, which
    // cover the security names of konto and orderbuch.
    QTemporaryDir dir;
    const QString path = dir.filePath("alt.db");
    oldBook(path, "v0_604.sql");
    Database db(path);
    test::alteListenIndizes(db);
    // Makes sure the old index is really there; without it the migration below would prove
    // nothing.
    QVERIFY(db.value("SELECT count(*) FROM sqlite_schema WHERE name = 'konto_liste';").toInt() == 1);
    migrateSchema(db);
    QCOMPARE(fehlendeSpalten(db), QStringList());
    // The window indexes as a later version first made them, with the rowid named.
    db.exec("CREATE INDEX konto_fenster ON konto (datum, id);");
    // The opening's index work drops them: the windows need only narrow ones.
    ensureIndexes(db);
    QCOMPARE(db.value("SELECT count(*) FROM sqlite_schema WHERE name IN ('konto_liste', 'orderbuch_liste');")
                 .toInt(),
             0);
    // Reads the stored CREATE statement, because the name alone would not tell the old (datum, id)
    // from the wanted (datum).
    const auto definition = [&](const char* name) {
        return db.value("SELECT sql FROM sqlite_schema WHERE name = :N;", {{":N", name}}).toString();
    };
    // The index made above under this name has the wrong columns, so ensureIndexes has to replace
    // it and not just see that it exists.
    QCOMPARE(definition("konto_fenster"), QStringLiteral("CREATE INDEX konto_fenster ON konto (datum)"));
    QCOMPARE(definition("orderbuch_fenster"),
             QStringLiteral("CREATE INDEX orderbuch_fenster ON orderbuch (datum)"));
    // A later opening finds them as they should be and leaves them alone.
    const QString wurzeln =
        "SELECT group_concat(name || ':' || rootpage) FROM sqlite_schema WHERE type = 'index';";
    // Name and root page of each index: one that is added, dropped or moved to another place in
    // the file changes this text.
    const QString vorher = db.value(wurzeln).toString();
    ensureIndexes(db);
    QCOMPARE(db.value(wurzeln).toString(), vorher);
}

void TestMigration::earlierIndexesGiveTheirPagesBack() {
    // A book an earlier version had opened: its list indexes repeat every row
    // (of a kind no index of this version holds apart).
    test::TestDb t;
    Database& db = *t.db;
    {
        // One transaction for all the rows, as a commit for each of the 4000 would be slow. The
        // dates run through the months with two digits: i = 13 gives 1 + 1 = 2 and so 2020-02-15.
        Transaction tx(db);
        for (int i = 0; i < 4000; ++i)
            db.exec("INSERT INTO konto (datum, buchungsart, kontoname, betrag, isin, wertpapier, notiz) "
                    "VALUES (:D, 'Zinsen', 'Bank', :B, 'DE0000000001', 'Wertpapier mit Namen', "
                    "'Sparrate');",
                    {{":D", QStringLiteral("2020-%1-15").arg(1 + i % 12, 2, 10, QChar('0'))}, {":B", i}});
        tx.commit();
    }
    test::alteListenIndizes(db);
    // Taken with the old indexes in place and before ensureIndexes drops them.
    const qint64 seitenVorher = db.value("PRAGMA page_count;").toLongLong();
    ensureIndexes(db);
    // Their pages went back with the drop: the file holds no free page and
    // shrank by about the size of the rows they repeated.
    QCOMPARE(db.value("PRAGMA freelist_count;").toInt(), 0);
    const qint64 seitenNachher = db.value("PRAGMA page_count;").toLongLong();
    // Less than three quarters of the pages may remain, written without fractions: of 400 pages,
    // 299 pass (1196 < 1200) and 300 do not.
    QVERIFY2(seitenNachher * 4 < seitenVorher * 3,
             qPrintable(QStringLiteral("%1 -> %2 pages").arg(seitenVorher).arg(seitenNachher)));
    // The file on disk has to be shorter as well, not just the page count the database reports.
    QCOMPARE(QFileInfo(t.path).size(), seitenNachher * db.value("PRAGMA page_size;").toLongLong());
}

void TestMigration::unusableBooksAreLeftAsTheyWere_data() {
    using S = Oeffnung::Status;
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("damage");
    QTest::addColumn<Oeffnung::Status>("status");
    // The damage is SQL run on the finished book. An empty fixture stands for a book of the
    // current version.
    QTest::newRow("newer version") << "v0_5.sql"
                                   << "UPDATE version SET tabellenversion = '0.900';" << S::ZuNeu;
    // What no program ever wrote as its version is no newer book, but garbage.
    for (const char* text : {"abc", "nan", "inf", "-inf", "", " "})
        QTest::addRow("version \"%s\"", text)
            << "v0_604.sql" << QStringLiteral("UPDATE version SET tabellenversion = '%1';").arg(text)
            << S::VersionUnlesbar;
    // NULL counts as having no version, just like a missing row, while the empty text above counts
    // as one that cannot be read.
    QTest::newRow("version NULL") << "v0_604.sql"
                                  << "UPDATE version SET tabellenversion = NULL;" << S::OhneVersion;
    QTest::newRow("no version row") << "v0_5.sql"
                                    << "DELETE FROM version;" << S::OhneVersion;
    // A missing table is reported as incomplete, unlike the missing columns of old books below,
    // which come out as a database error.
    QTest::newRow("old type table missing") << "v0_5.sql"
                                            << "DROP TABLE wertpapiertyp;" << S::Unvollstaendig;
    QTest::newRow("plans table missing") << "v0_7.sql"
                                         << "DROP TABLE sparplan;" << S::Unvollstaendig;
    // The migration would run into a column that is not there: tried and rolled back.
    QTest::newRow("column of a copy missing")
        << "v0_604.sql"
        << "ALTER TABLE konto DROP COLUMN wertpapier;" << S::Datenbankfehler;
    // Steps 1 to 8 succeed, step 9 fails: nothing of the eight stays.
    QTest::newRow("late step fails") << "v0_5.sql"
                                     << "ALTER TABLE orderbuch DROP COLUMN wertpapier;" << S::Datenbankfehler;
    // A current book has no steps to run, so here the missing column is reported as incomplete and
    // not as a failed migration.
    QTest::newRow("current, column missing") << ""
                                             << "ALTER TABLE depot DROP COLUMN sl;" << S::Unvollstaendig;
    // A trigger of the program's kept sums is not named as the user's.
    QTest::newRow("own trigger, column missing")
        << "v0_604.sql"
        << "CREATE TRIGGER konto_summe_neu AFTER INSERT ON konto BEGIN SELECT 1; END; "
           "ALTER TABLE konto DROP COLUMN wertpapier;"
        << S::Datenbankfehler;
}

void TestMigration::unusableBooksAreLeftAsTheyWere() {
    QFETCH(QString, fixture);
    QFETCH(QString, damage);
    QFETCH(Oeffnung::Status, status);
    QTemporaryDir dir;
    const QString path = dir.filePath("buch.db");
    if (fixture.isEmpty())
        createDatabaseFile(path);
    else
        oldBook(path, fixture);
    // execScript, because a damage can hold several statements, such as the trigger and the ALTER
    // TABLE after it. The connection is closed again before the bytes are read.
    Database(path).execScript(damage);
    const QByteArray before = readAll(path);
    // Writing and a backup at each opening are asked for, so an unchanged file and a missing
    // backup below are due to the refusal and not to the options.
    const Oeffnung o = buchOeffnen(path, {.zugriff = Zugriff::Schreiben,
                                          .sicherung = Sicherung::BeiJedemOeffnen,
                                          .backupDir = dir.filePath("BackupDB")});
    QVERIFY(!o.db);
    QCOMPARE(o.status, status);
    // Every status in the table has to count as unusable and have a text for the user, which the
    // next check asks for.
    QVERIFY(unbrauchbar(o.status));
    QVERIFY(!oeffnungMeldung(o).isEmpty());
    QCOMPARE(readAll(path), before);
    // No backup is left behind for a book that could not be opened.
    QVERIFY(!QFileInfo::exists(dir.filePath("BackupDB/buch.db.bak1")));
}

void TestMigration::usableOldBookIsBackedUpBeforeMigrating() {
    QTemporaryDir dir;
    const QString path = dir.filePath("buch.db");
    oldBook(path, "v0_604.sql");
    const Oeffnung o = buchOeffnen(path, {.zugriff = Zugriff::Schreiben,
                                          .sicherung = Sicherung::BeiJedemOeffnen,
                                          .backupDir = dir.filePath("BackupDB")});
    QVERIFY(o.db);
    QCOMPARE(rowText(*o.db, "SELECT tabellenversion FROM version;"), test::kBuchVersion);
    Database backup(dir.filePath("BackupDB/buch.db.bak1"));
    // The copy still has the old version while the opened book has the current one, so it was
    // taken before the migration.
    QCOMPARE(rowText(backup, "SELECT tabellenversion FROM version;"), QStringLiteral("0.604"));
}

// The migration at opening runs once: the book sees exactly the row changes
// of one run (a trial run beside it would double them, rolled back or not).
void TestMigration::openingMigratesOnce() {
    QTemporaryDir dir;
    const QString path = dir.filePath("buch.db");
    const QString vergleich = dir.filePath("vergleich.db");
    oldBook(path, "v0_5.sql");
    oldBook(vergleich, "v0_5.sql");
    int einmal = 0;
    QStringList erwartet;
    {
        // The reference does by hand what an opening is expected to do: migrate, make the indexes,
        // create the history tables. A further writing step in the opening would have to be added
        // here too.
        Database db(vergleich);
        migrateSchema(db);
        ensureIndexes(db);
        historieAnlegen(db);
        // Read before the connection closes, as the count belongs to the connection and not to the
        // file.
        einmal = sqlite3_total_changes(db.handle());
        erwartet = dump(db);
    }
    // Were this 0, the comparison of the two counts could pass without any migration.
    QVERIFY(einmal > 0);
    const Oeffnung o = buchOeffnen(path, {.zugriff = Zugriff::Schreiben,
                                          .sicherung = Sicherung::BeiJedemOeffnen,
                                          .backupDir = dir.filePath("BackupDB")});
    QVERIFY(o.db);
    QCOMPARE(sqlite3_total_changes(o.db->handle()), einmal);
    QCOMPARE(dump(*o.db), erwartet);
}

void TestMigration::meldungJeGrund_data() {
    using S = Oeffnung::Status;
    QTest::addColumn<Oeffnung::Status>("status");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<int>("code"); // of a DbError in fehler; -1 for none
    QTest::addColumn<QString>("sqlite");
    QTest::addColumn<QString>("erwartet");
    const QString keinBuch =
        "Die Datei ist keine Datenbank dieses Programms oder stammt aus einer Version, die "
        "nicht gelesen werden kann.\r\n\r\nMeldung der Datenbank: ";
    const QString beschaedigt =
        "Die Datenbank ist beschädigt und kann nicht verwendet werden.\r\n\r\nMeldung der Datenbank: ";
    // An open book and a held one give no text here, so the caller gets an empty string.
    QTest::newRow("open") << S::Offen << "" << -1 << ""
                          << "";
    QTest::newRow("held") << S::Belegt << "" << -1 << ""
                          << "";
    QTest::newRow("newer")
        << S::ZuNeu << "" << -1 << ""
        << "Die Datenbank \"/b/buch.db\" hat die Tabellenversion 0.900.\r\nDieses Programm "
           "kennt Versionen bis " +
               kSchemaVersion +
               " und öffnet die Datenbank nicht, damit nichts an ihr verändert wird.\r\n"
               "Bitte verwenden Sie eine neuere Programmversion.";
    // The SQLite code decides about the sentence in front: SQLITE_CORRUPT gets the one about a
    // damaged book, while SQLITE_ERROR in the next row passes the message on alone.
    QTest::newRow("SQLite, damaged") << S::Datenbankfehler << "" << int(SQLITE_CORRUPT)
                                     << "database disk image is malformed"
                                     << beschaedigt + "database disk image is malformed";
    QTest::newRow("SQLite, no sentence") << S::Datenbankfehler << "" << int(SQLITE_ERROR) << "near x"
                                         << "near x";
    QTest::newRow("check failed") << S::Beschaedigt << "*** in database main ***" << -1 << ""
                                  << beschaedigt + "*** in database main ***";
    // Without a detail line the text names the failed check itself, so that the end of the message
    // is not empty.
    QTest::newRow("check failed, no line")
        << S::Beschaedigt << "" << -1 << "" << beschaedigt + "quick_check failed";
    QTest::newRow("no version") << S::OhneVersion << "" << -1 << ""
                                << keinBuch + "Die Datenbank hat keine Tabellenversion.";
    QTest::newRow("version no number")
        << S::VersionUnlesbar << "Die Tabellenversion \"abc\" ist keine Zahl." << -1 << ""
        << "Die Tabellenversion \"abc\" ist keine Zahl.";
    QTest::newRow("incomplete") << S::Unvollstaendig << "depot, sparplan" << -1 << ""
                                << keinBuch + "Es fehlen: depot, sparplan";
    QTest::newRow("must be adapted")
        << S::MussAngepasstWerden << "" << -1 << ""
        << "Die Datenbank ist schreibgeschützt, Änderungen können nicht gespeichert werden. Bitte prüfen Sie "
           "die Schreibrechte der Datei und ihres Ordners.\r\n\r\nMeldung der Datenbank: Die Datenbank hat "
           "die Version 0.900 und muss angepasst werden; das geht nur, wenn kein anderes Programm sie "
           "geöffnet hat.";
    // Uses both sources: detail names the objects inside the sentence, and the message of the
    // DbError follows in brackets at the end.
    QTest::newRow("user's objects")
        << S::FremdeObjekte << "Sicht \"v\"" << int(SQLITE_ERROR) << "error in view v: no such column: x"
        << "Die Datenbank der Version 0.900 kann nicht an diese Programmversion angepasst werden: Sie "
           "enthält von Hand angelegte Objekte (Sicht \"v\"), die auf Spalten verweisen, die die Anpassung "
           "ändert. Bitte diese Objekte entfernen und die Datenbank erneut öffnen; sie wurde nicht "
           "verändert.\r\n(error in view v: no such column: x)";
    // Here detail is the backup folder, not a message of the database.
    QTest::newRow("no backup")
        << S::SicherungFehlt << "/b/BackupDB" << -1 << ""
        << "Die Sicherungskopie der Datenbank im Ordner \"/b/BackupDB\" konnte nicht "
           "angelegt werden. Die älteren Sicherungen sind unverändert.\r\nBitte prüfen "
           "Sie den freien Platz auf dem Datenträger und die Schreibrechte des "
           "Ordners.\r\nDie Datenbank wurde deshalb nicht angepasst.";
}

// Each reason of the opening has its text; the book's own refusals read as
// the database failures they were once reported as.
void TestMigration::meldungJeGrund() {
    QFETCH(Oeffnung::Status, status);
    QFETCH(QString, detail);
    QFETCH(int, code);
    QFETCH(QString, sqlite);
    QFETCH(QString, erwartet);
    // Filled in by hand and without a database, so only the wording is tested. The path and the
    // version 0.900 set below reappear in the expected texts.
    Oeffnung o;
    o.status = status;
    o.datei = QStringLiteral("/b/buch.db");
    o.version = QStringLiteral("0.900");
    o.detail = detail;
    // SQLite's result codes are not negative, so -1 is free to mean that fehler stays unset.
    if (code >= 0)
        o.fehler = DbError(sqlite, code);
    QCOMPARE(ww::oeffnungMeldung(o), erwartet);
}

QTEST_GUILESS_MAIN(TestMigration)
#include "tst_migration.moc"
