#include "db/Database.h"
#include "db/Schema.h"

#include <csignal>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <sys/resource.h>

using namespace ww;

namespace {

struct Lauf {
    int code = -1;
    QString err;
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
            QString::fromUtf8(p.readAllStandardError())};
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

QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
