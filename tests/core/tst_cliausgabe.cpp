// What the command line prints of a book reaches the terminal without the
// control characters a received book could hide in its names; the CSV of
// "export -" stays the data it is; the rates read as the window shows them.
#include "CliLauf.h"
#include "db/Database.h"
#include "db/Schema.h"
#include "TestDb.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace ww;

namespace {

// A name with an escape sequence (clear the screen, set the title), a bell,
// a backspace and the one-byte CSI of the C1 controls.
const QString kName = QStringLiteral("Fremd\x1b[2J\x1b]0;Titel\x07 AG\b\u009b31m");

bool steuerfrei(const QString& text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != '\t' && u != '\n' && u != '\r') || (u >= 0x7F && u <= 0x9F))
            return false;
    }
    return true;
}

} // namespace

class TestCliAusgabe : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void buchtexteOhneSteuerzeichen_data();
    void buchtexteOhneSteuerzeichen();
    void exportBleibtDaten();
    void leeresBuchWieDasFenster();
};

void TestCliAusgabe::buchtexteOhneSteuerzeichen_data() {
    QTest::addColumn<QStringList>("befehl");
    QTest::newRow("bewertung") << QStringList{"bewertung"};
    QTest::newRow("bewertung --csv") << QStringList{"bewertung", "--csv"};
    QTest::newRow("bewertung --rendite") << QStringList{"bewertung", "--rendite"};
    QTest::newRow("pruefen") << QStringList{"pruefen"};
}

void TestCliAusgabe::buchtexteOhneSteuerzeichen() {
    QFETCH(QStringList, befehl);
    QTemporaryDir dir;
    const QString path = dir.filePath("b.db");
    createDatabaseFile(path);
    {
        Database db(path);
        // The broker's name is missing from the master data: pruefen names it.
        test::positionAnlegen(db, {.isin = "DE0007164600",
                                   .wertpapier = kName,
                                   .broker = kName,
                                   .stueck = 10,
                                   .kaufpreis = 1000,
                                   .datum = "2020-01-01"});
    }
    const test::Lauf lauf =
        test::cliLaufen(QStringLiteral(WW_CLI), dir.path(), befehl + QStringList{"--db", path});
    QVERIFY2(lauf.code == 0 || lauf.code == 4, qPrintable(lauf.err));
    const QString alles = lauf.out + lauf.err;
    QVERIFY2(alles.contains(QStringLiteral("Fremd[2J]0;Titel AG31m")), qPrintable(alles));
    QVERIFY(steuerfrei(lauf.out));
    QVERIFY(steuerfrei(lauf.err));
}

void TestCliAusgabe::exportBleibtDaten() {
    QTemporaryDir dir;
    const QString path = dir.filePath("b.db");
    createDatabaseFile(path);
    {
        Database db(path);
        test::positionAnlegen(db,
                              {.isin = "DE0007164600", .wertpapier = kName, .broker = "Bank", .stueck = 1});
    }
    const test::Lauf datei =
        test::cliLaufen(QStringLiteral(WW_CLI), dir.path(), {"export", "depot", "d.csv", "--db", path});
    QCOMPARE(datei.code, 0);
    const test::Lauf aus =
        test::cliLaufen(QStringLiteral(WW_CLI), dir.path(), {"export", "depot", "-", "--db", path});
    QCOMPARE(aus.code, 0);
    QCOMPARE(aus.out.toUtf8(), test::readAll(dir.filePath("d.csv")));
}

// A book without money: the page "Analyse" says "keine Daten" for both rates, and so does the command line.
void TestCliAusgabe::leeresBuchWieDasFenster() {
    QTemporaryDir dir;
    const QString path = dir.filePath("b.db");
    createDatabaseFile(path);
    const test::Lauf lauf =
        test::cliLaufen(QStringLiteral(WW_CLI), dir.path(), {"bewertung", "--rendite", "--db", path});
    QCOMPARE(lauf.code, 0);
    QVERIFY2(lauf.out.contains(QRegularExpression("\nIZF Depot:\\s+keine Daten\n")), qPrintable(lauf.out));
    QVERIFY2(lauf.out.contains(QRegularExpression("\nTTWROR:\\s+keine Daten\n")), qPrintable(lauf.out));
}

QTEST_GUILESS_MAIN(TestCliAusgabe)
#include "tst_cliausgabe.moc"
