#include "db/Database.h"
#include "db/Schema.h"

#include <csignal>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <sys/resource.h>

using namespace ww;

namespace {

struct Lauf {
    int code = -1;
    QString err;
    QString out;
};

// Runs wertwacht-cli in dir; with fileLimit, files may grow no further (a full disk).
Lauf cli(const QString& dir, const QStringList& args, rlim_t fileLimit = 0) {
    QProcess p;
    p.setWorkingDirectory(dir);
    if (fileLimit > 0)
        p.setChildProcessModifier([fileLimit] {
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit r{};
            getrlimit(RLIMIT_FSIZE, &r);
            r.rlim_cur = fileLimit;
            setrlimit(RLIMIT_FSIZE, &r);
        });
    p.start(QStringLiteral(WW_CLI), args);
    p.waitForFinished(30000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardError()), QString::fromUtf8(p.readAllStandardOutput())};
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestCli : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initMakesBook();
    void failedForceKeepsOldBook();
    void controlCharactersRefused_data();
    void controlCharactersRefused();
    void commandsWorkOnDemoBook();
    void pruefenReportsFindingsAndDamage();
    void failuresExplained_data();
    void failuresExplained();
    void helpListsEveryCommand();
};

void TestCli::initMakesBook() {
    QTemporaryDir dir;
    QCOMPARE(cli(dir.path(), {"init", "depot", "--ini"}).code, 0);
    Database db(dir.filePath("depot.db"));
    QCOMPARE(db.value("SELECT count(*) FROM performance;").toInt(), 156);
    QVERIFY(
        readAll(dir.filePath("ww.ini")).contains("DB_aktiv=" + dir.filePath("depot.db").toUtf8() + "\r\n"));
    // Without --force an existing book is refused.
    QCOMPARE(cli(dir.path(), {"init", "depot"}).code, 1);
}

void TestCli::failedForceKeepsOldBook() {
    QTemporaryDir dir;
    const QString path = dir.filePath("depot.db");
    createDatabaseFile(path);
    Database(path).exec("INSERT INTO broker (name) VALUES ('Alt');");
    const QByteArray old = readAll(path);

    const Lauf lauf = cli(dir.path(), {"init", "depot", "--force"}, 8192);
    QCOMPARE(lauf.code, 1);
    QVERIFY2(lauf.err.startsWith("Fehler: "), qPrintable(lauf.err));
    QCOMPARE(readAll(path), old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList{"depot.db"});

    QCOMPARE(cli(dir.path(), {"init", "depot", "--force"}).code, 0);
    QCOMPARE(Database(path).value("SELECT count(*) FROM broker;").toInt(), 0);
}

void TestCli::controlCharactersRefused_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("line feed") << "depot\nDB_aktiv=/etc/passwd";
    QTest::newRow("carriage return") << "de\rpot";
    QTest::newRow("tab") << "dep\tot";
    QTest::newRow("escape") << "depot\x1b[2J";
}

void TestCli::controlCharactersRefused() {
    QFETCH(QString, name);
    QTemporaryDir dir;
    const Lauf lauf = cli(dir.path(), {"init", name, "--ini"});
    QCOMPARE(lauf.code, 1);
    QVERIFY2(lauf.err.contains("Steuerzeichen"), qPrintable(lauf.err));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

void TestCli::commandsWorkOnDemoBook() {
    QTemporaryDir dir;
    QCOMPARE(cli(dir.path(), {"demo", "Demo", "--positionen", "8", "--jahre", "2", "--ini"}).code, 0);
    Database db(dir.filePath("Demo.db"));
    QCOMPARE(db.value("SELECT count(*) FROM depot;").toInt(), 8);

    const Lauf tabelle = cli(dir.path(), {"bewertung"});
    QCOMPARE(tabelle.code, 0);
    QVERIFY2(tabelle.out.contains(QRegularExpression("Positionsanzahl:\\s+8\n")), qPrintable(tabelle.out));
    for (const Row& r : db.rows("SELECT isin FROM depot;"))
        QVERIFY2(tabelle.out.contains(r[0].toString()), qPrintable(r[0].toString()));

    // The valuation was written, and the CSV lines carry the same market values to the cent.
    const Lauf csv = cli(dir.path(), {"bewertung", "--csv"});
    QCOMPARE(csv.code, 0);
    const QStringList zeilen = csv.out.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(zeilen.size(), 9);
    const int spalte = zeilen[0].split(';').indexOf("Marktwert");
    QVERIFY(spalte > 0);
    qint64 cent = 0;
    for (const QString& z : zeilen.mid(1))
        cent += qRound64(z.split(';')[spalte].replace(',', '.').toDouble() * 100);
    QCOMPARE(cent, qRound64(db.value("SELECT total(round(marktwert, 2)) FROM depot;").toDouble() * 100));
    QVERIFY(cent > 0);

    const Lauf pruefen = cli(dir.path(), {"pruefen"});
    QCOMPARE(pruefen.code, 0);
    QVERIFY(pruefen.out.contains("Keine Befunde"));
}

void TestCli::pruefenReportsFindingsAndDamage() {
    QTemporaryDir dir;
    QCOMPARE(cli(dir.path(), {"demo", "Demo", "--positionen", "3", "--jahre", "1"}).code, 0);
    const QString path = dir.filePath("Demo.db");
    {
        Database db(path);
        db.exec("UPDATE depot SET stueck = stueck + 1 WHERE id = (SELECT min(id) FROM depot);");
        db.exec("UPDATE konto SET kontoname = 'Gibtsnicht' WHERE id = 1;");
    }
    const QString isin = Database(path).value("SELECT isin FROM depot ORDER BY id LIMIT 1;").toString();
    const Lauf befunde = cli(dir.path(), {"pruefen", "--db", path});
    QCOMPARE(befunde.code, 4);
    QVERIFY2(befunde.out.contains("Stückzahl weicht ab") && befunde.out.contains(isin),
             qPrintable(befunde.out));
    QVERIFY2(befunde.out.contains("Unbekannter Broker \"Gibtsnicht\""), qPrintable(befunde.out));

    // Overwrite the page that holds the positions: the file check reports it.
    const int seite =
        Database(path).value("SELECT rootpage FROM sqlite_schema WHERE name = 'depot';").toInt();
    QByteArray bytes = readAll(path);
    QVERIFY(seite > 1 && bytes.size() >= seite * 4096);
    for (int i = (seite - 1) * 4096; i < seite * 4096; ++i)
        bytes[i] = char(0xA5);
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    const Lauf kaputt = cli(dir.path(), {"pruefen", "--db", path});
    QCOMPARE(kaputt.code, 1);
    QVERIFY2(kaputt.err.contains("beschädigt"), qPrintable(kaputt.err));
    QVERIFY2(kaputt.out.startsWith("Datei: "), qPrintable(kaputt.out));
}

void TestCli::failuresExplained_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("missing book") << QStringList{"bewertung", "--db", "fehlt.db"} << 1 << "nicht vorhanden";
    QTest::newRow("no ww.ini") << QStringList{"pruefen"} << 1 << "ww.ini";
    QTest::newRow("not a database") << QStringList{"bewertung", "--db", "text.db"} << 1 << "Fehler: ";
    QTest::newRow("--db without file") << QStringList{"bewertung", "--db"} << 1 << "--db";
    QTest::newRow("unknown command") << QStringList{"zaubern"} << 2 << "Unbekannter Befehl";
    QTest::newRow("stray word") << QStringList{"pruefen", "--db", "leer.db", "mehr"} << 2 << "Aufruf:";
    QTest::newRow("bad number") << QStringList{"demo", "X", "--jahre", "viele"} << 2 << "--jahre";
}

void TestCli::failuresExplained() {
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, text);
    QTemporaryDir dir;
    QFile t(dir.filePath("text.db"));
    QVERIFY(t.open(QIODevice::WriteOnly));
    t.write("Kein SQLite, nur Text.\n");
    t.close();
    createDatabaseFile(dir.filePath("leer.db"));
    const Lauf lauf = cli(dir.path(), args);
    QCOMPARE(lauf.code, code);
    QVERIFY2(lauf.err.contains(text), qPrintable(lauf.err));
    QVERIFY(!QFile::exists(dir.filePath("X.db")));
}

void TestCli::helpListsEveryCommand() {
    QTemporaryDir dir;
    const Lauf hilfe = cli(dir.path(), {"--help"});
    QCOMPARE(hilfe.code, 0);
    for (const char* befehl : {"init", "demo", "bewertung", "pruefen"}) {
        QVERIFY2(hilfe.out.contains(QStringLiteral("  %1").arg(befehl)), befehl);
        const Lauf einzeln = cli(dir.path(), {befehl, "--help"});
        QCOMPARE(einzeln.code, 0);
        QVERIFY2(einzeln.out.startsWith(QStringLiteral("Aufruf: wertwacht-cli %1").arg(befehl)),
                 qPrintable(einzeln.out));
    }
    QVERIFY(cli(dir.path(), {"demo", "--help"}).out.contains("--positionen"));
}

QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
