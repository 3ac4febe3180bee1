#include "db/Database.h"
#include "db/DbMeldung.h"

#include <QTemporaryDir>
#include <QTest>
#include <sqlite3.h>

using namespace ww;

Q_DECLARE_METATYPE(ww::Params)
Q_DECLARE_METATYPE(ww::DbFehlerArt)

// The wrapper on a bare file of one small table (its column without a type,
// so that the stored type is the bound one), so that every check below
// is about the wrapper and nothing else.
class TestDatabase : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void refusedStatements_data();
    void refusedStatements();
    void refusedStatementWritesNothing();
    void heldBackWritesSayWhy();
    void textRule_data();
    void textRule();
    void resetNeedsFreshBindings();
    void scriptRunsEveryStatement();
    void nestedUnitsOfWork_data();
    void nestedUnitsOfWork();
    void failureInsideSavepointKeepsOuterWork();
    void failureKinds_data();
    void failureKinds();
    void siblingSavepoints();
    void keptStatementsStartAfresh();
    void cacheStaysBounded();

private:
    QStringList names();
    QTemporaryDir m_dir;
    std::unique_ptr<Database> m_db;
};

void TestDatabase::init() {
    m_db = std::make_unique<Database>(m_dir.filePath(QStringLiteral("w.db")),
                                      Database::OpenMode::CreateIfMissing);
    m_db->execScript(
        QStringLiteral("DROP TABLE IF EXISTS t; CREATE TABLE t (id INTEGER PRIMARY KEY, name);"));
}

void TestDatabase::cleanup() {
    m_db.reset();
}

QStringList TestDatabase::names() {
    QStringList result;
    Statement st(*m_db, QStringLiteral("SELECT IFNULL(name, '<NULL>') FROM t ORDER BY id;"));
    while (st.step())
        result << st.text(0);
    return result;
}

void TestDatabase::refusedStatements_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<Params>("params");
    QTest::newRow("misspelt name") << "INSERT INTO t (name) VALUES (:Name);"
                                   << Params{{":NAME", QStringLiteral("x")}, {":Name", QStringLiteral("y")}};
    QTest::newRow("name left unbound")
        << "INSERT INTO t (id, name) VALUES (:ID, :Name);" << Params{{":ID", 7}};
    QTest::newRow("no parameters bound") << "INSERT INTO t (name) VALUES (:Name);" << Params{};
    QTest::newRow("trailing statement with params")
        << "INSERT INTO t (name) VALUES (:Name); INSERT INTO t (name) VALUES ('zwei');"
        << Params{{":Name", QStringLiteral("eins")}};
    QTest::newRow("trailing statement without params")
        << "INSERT INTO t (name) VALUES ('eins'); INSERT INTO t (name) VALUES ('zwei');" << Params{};
}

void TestDatabase::refusedStatements() {
    QFETCH(QString, sql);
    QFETCH(Params, params);
    QVERIFY_THROWS_EXCEPTION(DbError, m_db->exec(sql, params));
}

void TestDatabase::failureKinds_data() {
    QTest::addColumn<QString>("sql"); // run as one statement, or "script: " and a script
    QTest::addColumn<DbFehlerArt>("art");
    QTest::newRow("missing table") << "SELECT * FROM fehlt;" << DbFehlerArt::KeinBuch;
    QTest::newRow("missing table in a script")
        << "script: INSERT INTO t (name) VALUES ('a'); DELETE FROM fehlt;" << DbFehlerArt::KeinBuch;
    QTest::newRow("missing column") << "SELECT fehlt FROM t;" << DbFehlerArt::Sonstige;
    QTest::newRow("syntax error") << "SELEKT 1;" << DbFehlerArt::Sonstige;
    QTest::newRow("constraint") << "INSERT INTO t (id) VALUES (1), (1);" << DbFehlerArt::Sonstige;
}

// The kind of a failure is read from SQLite's code and the reason the
// wrapper names, never from a message a caller may have built.
void TestDatabase::failureKinds() {
    QFETCH(QString, sql);
    QFETCH(DbFehlerArt, art);
    try {
        if (sql.startsWith(QLatin1String("script: ")))
            m_db->execScript(sql.mid(8));
        else
            m_db->exec(sql);
        QFAIL("no failure");
    } catch (const DbError& e) {
        QCOMPARE(dbFehlerArt(e), art);
        QCOMPARE(e.grund() == DbError::Grund::TabelleFehlt, art == DbFehlerArt::KeinBuch);
    }
    // The same words from elsewhere are no missing table; the codes decide.
    QCOMPARE(dbFehlerArt(DbError(QStringLiteral("no such table: x"), SQLITE_ERROR)), DbFehlerArt::Sonstige);
    QCOMPARE(dbFehlerArt(DbError(QStringLiteral("x"), SQLITE_IOERR_WRITE)), DbFehlerArt::EinAusgabe);
    // The file was moved or replaced: no question of permissions.
    QCOMPARE(dbFehlerArt(DbError(QStringLiteral("x"), SQLITE_READONLY_DBMOVED)), DbFehlerArt::Ersetzt);
    QCOMPARE(dbFehlerArt(DbError(QStringLiteral("x"), SQLITE_READONLY)), DbFehlerArt::Schreibgeschuetzt);
    QCOMPARE(dbFehlerArt(DbError(QStringLiteral("x"), SQLITE_BUSY_SNAPSHOT)), DbFehlerArt::Belegt);
    QCOMPARE(dbFehlerArt(DbError(QStringLiteral("x"), SQLITE_CANTOPEN_NOTEMPDIR)),
             DbFehlerArt::NichtZuOeffnen);
    QCOMPARE(dbFehlerArt(DbError(QStringLiteral("x"))), DbFehlerArt::Sonstige);
}

// Writes held back until the start-up check passed are refused with their
// own reason; a connection made read-only for good keeps the file's sentence.
void TestDatabase::heldBackWritesSayWhy() {
    const QString insert = QStringLiteral("INSERT INTO t (name) VALUES ('a');");
    m_db->setQueryOnly(true);
    QVERIFY(m_db->readOnly());
    try {
        m_db->exec(insert);
        QFAIL("no failure");
    } catch (const DbError& e) {
        QCOMPARE(dbFehlerArt(e), DbFehlerArt::Zurueckgehalten);
        QVERIFY(!dbFehlerSatz(e).isEmpty());
    }
    m_db->setQueryOnly(false);
    QVERIFY(!m_db->readOnly());
    m_db->exec(insert);
    QCOMPARE(names(), QStringList{"a"});
    m_db->nurLesenSetzen();
    try {
        m_db->exec(insert);
        QFAIL("no failure");
    } catch (const DbError& e) {
        QCOMPARE(dbFehlerArt(e), DbFehlerArt::Schreibgeschuetzt);
    }
}

void TestDatabase::refusedStatementWritesNothing() {
    // The refusal comes before the statement runs: no half-bound row is stored.
    QVERIFY_THROWS_EXCEPTION(
        DbError, m_db->exec(QStringLiteral("INSERT INTO t (id, name) VALUES (:ID, :Name);"), {{":ID", 1}}));
    QVERIFY_THROWS_EXCEPTION(
        DbError,
        m_db->exec(QStringLiteral("INSERT INTO t (name) VALUES ('a'); INSERT INTO t (name) VALUES ('b');")));
    QCOMPARE(names(), QStringList());
    // Trailing blanks and semicolons are no second statement.
    m_db->exec(QStringLiteral("INSERT INTO t (name) VALUES ('a');  \n"));
    QCOMPARE(names(), QStringList{"a"});
}

void TestDatabase::textRule_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("storedType");
    QTest::newRow("null QString") << QVariant(QString()) << ""
                                  << "text";
    QTest::newRow("empty QString") << QVariant(QStringLiteral("")) << ""
                                   << "text";
    QTest::newRow("umlauts") << QVariant(QStringLiteral("Müller & Söhne")) << "Müller & Söhne"
                             << "text";
    QTest::newRow("invalid variant") << QVariant() << "<NULL>"
                                     << "null";
    QTest::newRow("integer") << QVariant(qint64(42)) << "42"
                             << "integer";
    QTest::newRow("double") << QVariant(1.25) << "1.25"
                            << "real";
    QTest::newRow("bool") << QVariant(true) << "1"
                          << "integer";
}

void TestDatabase::textRule() {
    QFETCH(QVariant, value);
    QFETCH(QString, stored);
    QFETCH(QString, storedType);
    m_db->exec(QStringLiteral("INSERT INTO t (name) VALUES (:Name);"), {{":Name", value}});
    QCOMPARE(names(), QStringList{stored});
    QCOMPARE(m_db->value(QStringLiteral("SELECT typeof(name) FROM t;")).toString(), storedType);
}

void TestDatabase::resetNeedsFreshBindings() {
    // A reused bulk statement must not quietly repeat the previous line's values.
    Statement st(*m_db, QStringLiteral("INSERT INTO t (name) VALUES (:Name);"));
    st.bind(QStringLiteral(":Name"), QStringLiteral("a"));
    st.step();
    st.reset();
    QVERIFY_THROWS_EXCEPTION(DbError, st.step());
    st.reset();
    st.bind(QStringLiteral(":Name"), QStringLiteral("b"));
    st.step();
    QCOMPARE(names(), (QStringList{"a", "b"}));
}

void TestDatabase::scriptRunsEveryStatement() {
    m_db->execScript(QStringLiteral("INSERT INTO t (name) VALUES ('a'); INSERT INTO t (name) VALUES ('b');"));
    QCOMPARE(names(), (QStringList{"a", "b"}));
}

void TestDatabase::nestedUnitsOfWork_data() {
    QTest::addColumn<bool>("innerCommits");
    QTest::addColumn<bool>("outerCommits");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("both commit") << true << true << QStringList{"outer", "inner", "after"};
    QTest::newRow("inner rolls back") << false << true << QStringList{"outer", "after"};
    QTest::newRow("outer rolls back") << true << false << QStringList{};
    QTest::newRow("neither commits") << false << false << QStringList{};
}

void TestDatabase::nestedUnitsOfWork() {
    QFETCH(bool, innerCommits);
    QFETCH(bool, outerCommits);
    QFETCH(QStringList, expected);
    const auto insert = [this](const char* name) {
        m_db->exec(QStringLiteral("INSERT INTO t (name) VALUES (:Name);"),
                   {{":Name", QString::fromUtf8(name)}});
    };
    {
        Transaction outer(*m_db);
        insert("outer");
        {
            Transaction inner(*m_db);
            insert("inner");
            if (innerCommits)
                inner.commit();
        }
        insert("after");
        if (outerCommits)
            outer.commit();
    }
    QCOMPARE(names(), expected);
    // The connection is back in autocommit mode: a new transaction starts cleanly.
    Transaction again(*m_db);
    insert("neu");
    again.commit();
    QCOMPARE(names().last(), QStringLiteral("neu"));
}

void TestDatabase::failureInsideSavepointKeepsOuterWork() {
    Transaction outer(*m_db);
    m_db->exec(QStringLiteral("INSERT INTO t (id, name) VALUES (1, 'eins');"));
    try {
        Transaction inner(*m_db);
        m_db->exec(QStringLiteral("INSERT INTO t (id, name) VALUES (2, 'zwei');"));
        m_db->exec(QStringLiteral("INSERT INTO t (id, name) VALUES (1, 'doppelt');")); // primary key clash
        inner.commit();
        QFAIL("the clash must throw");
    } catch (const DbError&) {
    }
    outer.commit();
    QCOMPARE(names(), QStringList{"eins"});
}

void TestDatabase::siblingSavepoints() {
    // Savepoints are named by depth, so two in a row share a name: rolling
    // back the second must not reach the first.
    const auto insert = [this](const char* name) {
        m_db->exec(QStringLiteral("INSERT INTO t (name) VALUES (:Name);"),
                   {{":Name", QString::fromUtf8(name)}});
    };
    Transaction outer(*m_db);
    for (int i = 0; i < 3; ++i) {
        {
            Transaction first(*m_db);
            insert("kept");
            first.commit();
        }
        {
            Transaction second(*m_db);
            insert("dropped");
            Transaction third(*m_db);
            insert("dropped too");
            third.commit();
        }
    }
    outer.commit();
    QCOMPARE(names(), (QStringList{"kept", "kept", "kept"}));
}

void TestDatabase::keptStatementsStartAfresh() {
    const QString insert = QStringLiteral("INSERT INTO t (name) VALUES (:Name);");
    m_db->exec(insert, {{":Name", QStringLiteral("a")}});
    // The same text again: the last values are gone with its reset.
    QVERIFY_THROWS_EXCEPTION(DbError, m_db->exec(insert));
    m_db->exec(insert, {{":Name", QStringLiteral("b")}});

    // Two of the same text at once each walk all rows.
    const QString select = QStringLiteral("SELECT name FROM t ORDER BY id;");
    QStringList pairs;
    Statement outer(*m_db, select);
    while (outer.step()) {
        Statement inner(*m_db, select);
        while (inner.step())
            pairs << outer.text(0) + inner.text(0);
    }
    QCOMPARE(pairs, (QStringList{"aa", "ab", "ba", "bb"}));

    // Left in the middle of its rows, a statement holds no lock on the table,
    // and after a schema change the same text sees the new columns.
    {
        Statement halb(*m_db, QStringLiteral("SELECT * FROM t;"));
        QVERIFY(halb.step());
        QCOMPARE(halb.columnCount(), 2);
    }
    m_db->exec(QStringLiteral("ALTER TABLE t ADD COLUMN extra;"));
    Statement nachher(*m_db, QStringLiteral("SELECT * FROM t;"));
    QVERIFY(nachher.step());
    QCOMPARE(nachher.columnCount(), 3);
}

void TestDatabase::cacheStaysBounded() {
    StatementCache cache;
    for (int i = 0; i < StatementCache::kHoechstens + 50; ++i) {
        const QByteArray sql = "SELECT " + QByteArray::number(i) + ";";
        sqlite3_stmt* stmt = nullptr;
        QCOMPARE(sqlite3_prepare_v2(m_db->handle(), sql.constData(), -1, &stmt, nullptr), SQLITE_OK);
        cache.give(sql, stmt);
    }
    QCOMPARE(cache.size(), StatementCache::kHoechstens);
    // The oldest went first; the newest are kept.
    QVERIFY(!cache.take("SELECT 0;"));
    sqlite3_stmt* neuester =
        cache.take("SELECT " + QByteArray::number(StatementCache::kHoechstens + 49) + ";");
    QVERIFY(neuester);
    sqlite3_finalize(neuester);
}

QTEST_GUILESS_MAIN(TestDatabase)
#include "tst_database.moc"
