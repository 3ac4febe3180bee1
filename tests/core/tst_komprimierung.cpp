// The one-time compaction after the wide indexes of earlier versions are
// dropped, and the opening of such a book on a disk short of room.
#include "buch/BuchOeffnen.h"
#include "db/Database.h"
#include "historie/HistorieTabellen.h"
#include "KnapperPlatz.h"
#include "TestDb.h"

#include <QTest>

using namespace ww;

namespace {

// A book an earlier version had opened: its list indexes repeat every booking.
void altesBuch(const QString& path) {
    createDatabaseFile(path);
    Database db(path);
    Transaction tx(db);
    for (int i = 0; i < 20000; ++i)
        db.exec("INSERT INTO konto (datum, buchungsart, kontoname, betrag, isin, wertpapier, notiz) VALUES "
                "(:D, 'Einzahlung', 'Bank', :B, 'DE0000000001', 'Wertpapier mit langem Namen', "
                "'Sparrate für das Depot');",
                {{":D", QStringLiteral("2020-%1-15").arg(1 + i % 12, 2, 10, QChar('0'))}, {":B", i}});
    test::alteListenIndizes(db);
    // Prices the wide indexes do not repeat: the compaction needs more room than their drop.
    historieAnlegen(db);
    db.exec(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40000) "
        "INSERT INTO kurshistorie (isin, datum, kurs) "
        "SELECT 'DE000000' || (1000 + i % 400), date('2000-01-01', '+' || (i / 400) || ' days'), i FROM n;");
    tx.commit();
}

// A compacted book keeps no free pages (one at most, where a table went after the compaction).
bool kompakt(Database& db) {
    return db.value("PRAGMA freelist_count;").toInt() <= 1;
}

} // namespace

class TestKomprimierung : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void openingOnAFullDisk_data();
    void openingOnAFullDisk();
};

void TestKomprimierung::openingOnAFullDisk_data() {
    QTest::addColumn<bool>("alteIndizes");
    QTest::addColumn<qint64>("frei");      // bytes free on the disk
    QTest::addColumn<bool>("schreibbar");  // the opening makes the book writable
    QTest::addColumn<bool>("komprimiert"); // and compacts it
    QTest::addColumn<QString>("meldung");  // how the warning begins; empty: none
    const qint64 mb = 1024 * 1024;
    const QString ohneKomprimierung =
        QStringLiteral("Die einmalige Komprimierung der Datenbank konnte nicht");
    const QString nurLesen = QStringLiteral("Auf dem Datenträger ist zu wenig Platz, um die Datenbank");
    QTest::newRow("current book, 1 MB free") << false << mb << true << false << QString();
    QTest::newRow("old indexes, room for everything") << true << 1024 * mb << true << true << QString();
    QTest::newRow("old indexes, room for less than the compaction")
        << true << 4 * mb << true << false << ohneKomprimierung;
    QTest::newRow("old indexes, room for the new indexes only")
        << true << mb << true << false << ohneKomprimierung;
    QTest::newRow("old indexes, 16 KB free") << true << qint64(16 * 1024) << false << false << nurLesen;
}

// A book whose wide indexes an opening drops is compacted once. Where the
// disk has no room for that, the book still opens and the warning says how
// much room is needed, and where it has no room even for the new indexes, it
// opens for reading; either way the next opening with room finishes the
// work, the compaction included.
void TestKomprimierung::openingOnAFullDisk() {
    QFETCH(bool, alteIndizes);
    QFETCH(qint64, frei);
    QFETCH(bool, schreibbar);
    QFETCH(bool, komprimiert);
    QFETCH(QString, meldung);
    QTemporaryDir dir;
    const QString path = dir.filePath("alt.db");
    if (alteIndizes) {
        altesBuch(path);
    } else {
        createDatabaseFile(path);
        Database db(path);
        test::buchAnlegen(db);
    }
    QByteArray inhalt;
    {
        // The history tables every writable opening makes, so that the digest compares the rest.
        Database db(path);
        historieAnlegen(db);
        inhalt = test::buchInhalt(db);
    }
    // No backup copy: a current book is copied before a migration only.
    const OeffnenOptionen optionen{.sicherung = Sicherung::VorAnpassung,
                                   .backupDir = dir.filePath("BackupDB")};
    const auto fertig = [](Database& db) {
        return kompakt(db) && db.value("SELECT count(*) FROM sqlite_schema WHERE name IN ('konto_liste', "
                                       "'orderbuch_liste');")
                                      .toInt() == 0;
    };
    // The room the warning names; the next opening is given just that much.
    qint64 genannt = qint64(1) << 40;
    {
        test::KnapperPlatz platz(frei);
        Oeffnung o = buchOeffnen(path, optionen);
        QCOMPARE(int(o.status), int(Oeffnung::Status::Offen));
        QCOMPARE(o.db->readOnly(), !schreibbar);
        QCOMPARE(o.db->value("PRAGMA integrity_check;").toString(), QStringLiteral("ok"));
        QCOMPARE(fertig(*o.db), komprimiert || !alteIndizes);
        const QString text = meldungPlatzmangel(o.platz);
        QVERIFY2(meldung.isEmpty() ? text.isEmpty() : text.startsWith(meldung), qPrintable(text));
        if (!meldung.isEmpty()) {
            // The room named is what the next opening needs: twice the pages in use, in whole MB.
            const qint64 bedarf = std::max(o.platz.schreiben, o.platz.komprimierung);
            QVERIFY(bedarf > frei);
            const qint64 mb = 1024 * 1024;
            genannt = (bedarf + mb - 1) / mb;
            QVERIFY2(text.contains(QStringLiteral(" %1 MB").arg(genannt)), qPrintable(text));
            genannt *= mb;
        }
    }

    // With that room, the next opening builds what is missing and compacts what is due.
    test::KnapperPlatz platz(genannt);
    Oeffnung o = buchOeffnen(path, optionen);
    QCOMPARE(int(o.status), int(Oeffnung::Status::Offen));
    QVERIFY(!o.db->readOnly());
    QCOMPARE(meldungPlatzmangel(o.platz), QString());
    QVERIFY(fertig(*o.db));
    QCOMPARE(o.db->value("SELECT count(*) FROM sqlite_schema WHERE name = 'konto_fenster';").toInt(), 1);
    QCOMPARE(test::buchInhalt(*o.db), inhalt);
}

QTEST_GUILESS_MAIN(TestKomprimierung)
#include "tst_komprimierung.moc"
