/*
 * Runs the command line program against a temporary book and checks how it lists, undoes and
 * clears recorded changes. Each test builds its own book with the Buch fixture, calls the program
 * through cli(), and compares exit code, output and the text of the konto and aenderung tables
 * before and after. The exit codes form a contract: 0 for done or declined, 1 for refused, 2 for a
 * wrong call. Tests that touch the database directly do so through their own connection, mostly in
 * a block that ends before the program starts.
 */
#include "accounts/Buchung.h"
#include "accounts/Buchungen.h"
#include "buch/BuchSperre.h"
#include "CliLauf.h"
#include "db/Database.h"
#include "db/Passwort.h"
#include "TestDb.h"
#include "undo/Rueckgaengig.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace ww;

namespace {

// Most calls below name no book, so dir has to be the directory in which the fixture created one.
test::Lauf cli(const QString& dir, const QStringList& args) {
    return test::cliLaufen(QStringLiteral(WW_CLI), dir, args);
}

// A new book with two bookings made through core's recorded writes, and a
// position whose stored market value the valuation has not yet written.
struct Buch {
    // Failures end in qFatal because a QtTest check would only return from the constructor, and
    // the test would then go on with half a book.
    Buch() {
        if (cli(dir.path(), {"init", "Buch", "--ini"}).code != 0)
            qFatal("book not created");
        // The connection is local to the constructor, so it is gone before a test starts the
        // program.
        Database db(path);
        // 10 pieces at a price of 50 give the market value of 500 that the undo test expects once
        // the valuation has run.
        test::positionAnlegen(db, {.isin = "DE0007164600",
                                   .wertpapier = "SAP SE",
                                   .stueck = 10,
                                   .kaufpreis = 400,
                                   .aktuellerkurs = 50});
        // The order matters: 250 is the newest change, so a single undo removes it and leaves 100.
        for (double betrag : {100.0, 250.0}) {
            Buchung b;
            b.datum = QStringLiteral("2025-03-01");
            b.buchungsart = QStringLiteral("Einzahlung");
            b.kontoname = QStringLiteral("Comdirect");
            b.betrag = betrag;
            if (buchungNeuErfassen(db, b) <= 0)
                qFatal("booking not recorded");
        }
    }
    // A snapshot of the whole table for comparing before and after. It is empty when the table has
    // no rows, which is how the tests recognise that all bookings are gone.
    QString konten() {
        Database db(path);
        return test::tabellenText(db, "konto");
    }
    // The same snapshot for the history itself. A refused command must leave this one unchanged
    // too, not only the bookings.
    QString verlauf() {
        Database db(path);
        return test::tabellenText(db, "aenderung");
    }
    // dir has to be declared before path, whose initialiser uses it. The directory and the book in
    // it are removed with the fixture.
    QTemporaryDir dir;
    QString path = dir.filePath("Buch.db");
};

// The lines of a listing below its header.
QStringList zeilen(const QString& out) {
    // Skipping empty parts drops the piece after the last line break, so the size is the number of
    // entries.
    QStringList z = out.split('\n', Qt::SkipEmptyParts);
    // removeFirst() needs a non-empty list, and a program that printed nothing gives an empty one.
    if (!z.isEmpty())
        z.removeFirst();
    return z;
}

} // namespace

// Qt Test runs each private slot as a test of its own. A slot ending in _data fills a table, and
// the slot of the same name without the ending is called once per row.
class TestCliUndo : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void listsAndUndoesTwoInOneStep();
    void moreThanRecordedIsRefused();
    void conflictChangesNothing();
    void heldBookIsRefused();
    void damagedEntryIsRefused_data();
    void damagedEntryIsRefused();
    void listingIsCleanWithLargeCounts();
    void clearingNeedsConfirmation();
    void clearingAsksOnTheTerminal();
    void wrongCall_data();
    void wrongCall();
};

void TestCliUndo::listsAndUndoesTwoInOneStep() {
    Buch b;
    // The book is named with --db here and found through the directory in the calls below, so both
    // ways are covered.
    test::Lauf liste = cli(b.dir.path(), {"aenderungen", "--db", b.path});
    QCOMPARE(liste.code, 0);
    QVERIFY2(liste.out.startsWith("Zeit"), qPrintable(liste.out));
    QStringList z = zeilen(liste.out);
    QCOMPARE(z.size(), 2);
    for (const QString& zeile : z) {
        // The pattern ends right after the row count 1, so an entry that already carries a mark
        // for being undone would not match.
        QVERIFY2(QRegularExpression("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d  Neue Buchung +1$")
                     .match(zeile)
                     .hasMatch(),
                 qPrintable(zeile));
    }

    test::Lauf r = cli(b.dir.path(), {"rueckgaengig", "2"});
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out, QStringLiteral("Rückgängig gemacht: Neue Buchung\nRückgängig gemacht: Neue Buchung\n"));
    QCOMPARE(b.konten(), QString());
    {
        // The valuation ran again after the undo.
        Database db(b.path);
        // The fixture leaves the market value unwritten, so 500 can only come from a valuation
        // made by the program.
        QCOMPARE(db.value("SELECT marktwert FROM depot;").toDouble(), 500.0);
    }
    liste = cli(b.dir.path(), {"aenderungen"});
    QCOMPARE(liste.code, 0);
    z = zeilen(liste.out);
    QCOMPARE(z.size(), 2);
    // Undoing keeps the entries in the history and marks them at the end of the line, which is why
    // there are still two.
    for (const QString& zeile : z)
        QVERIFY2(zeile.endsWith("  rückgängig"), qPrintable(zeile));

    // Nothing left to undo.
    r = cli(b.dir.path(), {"rueckgaengig"});
    QCOMPARE(r.code, 1);
    UndoErgebnis leer;
    leer.status = UndoStatus::NichtsRueckgaengig;
    QCOMPARE(r.err.trimmed(), "Fehler: " + undoMeldung(leer));
}

void TestCliUndo::moreThanRecordedIsRefused() {
    Buch b;
    const QString vorher = b.konten();
    // Three are asked for and two exist. The request is refused as a whole instead of undoing the
    // two that are possible.
    test::Lauf r = cli(b.dir.path(), {"rueckgaengig", "3"});
    QCOMPARE(r.code, 1);
    QCOMPARE(r.err.trimmed(),
             QStringLiteral("Fehler: Es gibt nur 2 Änderungen, die rückgängig gemacht werden können."));
    QCOMPARE(b.konten(), vorher);
    // Without N only the newest goes.
    r = cli(b.dir.path(), {"rueckgaengig"});
    QCOMPARE(r.code, 0);
    Database db(b.path);
    // The fixture recorded 100 before 250, so 100 is what remains. SQLite writes a REAL as text
    // with its decimal point, hence 100.0.
    QCOMPARE(db.value("SELECT group_concat(betrag) FROM konto;").toString(), QStringLiteral("100.0"));
}

void TestCliUndo::conflictChangesNothing() {
    Buch b;
    {
        Database db(b.path);
        // The row no longer holds the 100 its recorded booking wrote. It belongs to the older
        // change, so the newer one alone could still be undone; the test demands both or none.
        db.exec("UPDATE konto SET betrag = 999 WHERE betrag = 100;");
    }
    // Taken after the manual edit, because the 999 has to survive the refused undo as well.
    const QString konten = b.konten(), verlauf = b.verlauf();
    const test::Lauf r = cli(b.dir.path(), {"rueckgaengig", "2"});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.startsWith("Fehler: „Neue Buchung“ kann nicht rückgängig gemacht werden"),
             qPrintable(r.err));
    QCOMPARE(b.konten(), konten);
    QCOMPARE(b.verlauf(), verlauf);
}

void TestCliUndo::heldBookIsRefused() {
    Buch b;
    const QString konten = b.konten(), verlauf = b.verlauf();
    // The lock object lives to the end of the function, so the book stays held during all three
    // calls of the program.
    BuchSperre sperre;
    QCOMPARE(sperre.sperren(b.path), BuchSperre::Ergebnis::Gesperrt);
    const test::Lauf r = cli(b.dir.path(), {"rueckgaengig"});
    QCOMPARE(r.code, 1);
    QCOMPARE(r.err.trimmed(), "Fehler: " + meldungBuchBelegt());
    QCOMPARE(b.konten(), konten);
    QCOMPARE(b.verlauf(), verlauf);
    // Listing only reads and works beside the other program; clearing writes.
    QCOMPARE(cli(b.dir.path(), {"aenderungen"}).code, 0);
    // With --ja given, the refusal can only come from the lock. Without it the missing
    // confirmation would also end in exit code 1.
    const test::Lauf leeren = cli(b.dir.path(), {"aenderungen", "--leeren", "--ja"});
    QCOMPARE(leeren.code, 1);
    QCOMPARE(leeren.err.trimmed(), "Fehler: " + meldungBuchBelegt());
    QCOMPARE(b.verlauf(), verlauf);
}

void TestCliUndo::damagedEntryIsRefused_data() {
    QTest::addColumn<QByteArray>("eintrag");
    // depot (22 columns, the key first): an update whose old record leaves the
    // key undefined, which SQLite 3.40 crashed on (exit 139).
    const QByteArray depot = "T\x16\x01" + QByteArray(21, '\0') + QByteArray("depot", 6);
    // Replacing the one byte at index 8 with nine leaves the other 21 columns at a zero byte, the
    // key at the front among them.
    QByteArray alt(22, '\0'), neu(22, '\0');
    // The length is passed explicitly because the literal contains zero bytes, at which a plain C
    // string would end.
    alt.replace(8, 1, QByteArray("\x02\x40\x49\0\0\0\0\0\0", 9)); // aktuellerkurs 50
    neu.replace(8, 1, QByteArray("\x02\x40\x4a\0\0\0\0\0\0", 9)); // 52
    QTest::newRow("update ohne schlüssel") << depot + QByteArray("\x17\0", 2) + alt + neu;
    // version: the password replaced by another's digest.
    const QByteArray version = "T\x06\x01" + QByteArray(5, '\0') + QByteArray("version", 8);
    const QByteArray fremd = passwortDigest("fremd").toLatin1();
    // The length of the digest is stored in a single byte here, so a longer digest format would
    // need this row adapted.
    QTest::newRow("fremdes passwort") << version + QByteArray("\x17\0\x01", 3) + QByteArray(7, '\0') +
                                             QByteArray(1, '\1') + '\0' + '\3' + char(fremd.size()) + fremd +
                                             QByteArray(3, '\0') + QByteArray("\0\0\3\1x\0\0\0", 8);
}

// A crafted entry named like an ordinary change: refused as damaged with exit
// 1, the book as it was.
void TestCliUndo::damagedEntryIsRefused() {
    QFETCH(QByteArray, eintrag);
    Buch b;
    {
        // The entry is added last, so an undo without a count meets it before the two bookings of
        // the fixture.
        Database db(b.path);
        db.exec("INSERT INTO aenderung (zeit, beschreibung, zeilen, changeset) VALUES "
                "('2025-03-01 10:00:00.000', 'Kurs SAP SE', 1, :C);",
                {{":C", eintrag}});
    }
    const QString konten = b.konten(), verlauf = b.verlauf();
    const test::Lauf r = cli(b.dir.path(), {"rueckgaengig"});
    QCOMPARE(r.code, 1);
    QCOMPARE(r.err.trimmed(),
             QStringLiteral("Fehler: „Kurs SAP SE“ kann nicht rückgängig gemacht werden: Der Eintrag "
                            "im Änderungsverlauf ist beschädigt oder stammt nicht von diesem "
                            "Programm. Das Buch bleibt unverändert."));
    QCOMPARE(b.konten(), konten);
    QCOMPARE(b.verlauf(), verlauf);
    Database db(b.path);
    // The snapshots cover only konto and aenderung, so a change to the stored password has to be
    // checked separately.
    QVERIFY(passwortRichtig(db, QString()));
}

// Row counts beyond 32 bits, and descriptions that would send escape
// sequences to the terminal.
void TestCliUndo::listingIsCleanWithLargeCounts() {
    Buch b;
    {
        // 3000000000 is above 2147483647, the largest signed 32-bit value, so a count kept in an
        // int would come out wrong.
        Database db(b.path);
        db.exec("UPDATE aenderung SET zeilen = 3000000000, beschreibung = :B WHERE id = (SELECT max(id) FROM "
                "aenderung);",
                {{":B", QStringLiteral("Neue\x1b]0;x\x07 Buchung\x1b[2J\r\n\x9b")}});
    }
    const test::Lauf liste = cli(b.dir.path(), {"aenderungen"});
    QCOMPARE(liste.code, 0);
    const QStringList z = zeilen(liste.out);
    QCOMPARE(z.size(), 2);
    // Runs of control characters and blanks become one blank, and those at the end vanish: the BEL
    // and the blank before Buchung give a single one. The printable rest of a sequence, such as
    // ]0;x, stays.
    QVERIFY2(QRegularExpression(
                 "^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d  Neue \\]0;x Buchung \\[2J  3\\.000\\.000\\.000$")
                 .match(z[0])
                 .hasMatch(),
             qPrintable(z[0]));
    // The whole output is checked, header included. The category also covers U+009B, which a test
    // for codes below 32 would miss. A failure is shown in hex so that it does not send the
    // characters on.
    for (QChar c : liste.out)
        QVERIFY2(c == u'\n' || c.category() != QChar::Other_Control, qPrintable(liste.out.toUtf8().toHex()));
}

// Clearing the history: without a terminal only with --ja; then the values
// of the undone bookings are gone from the file.
void TestCliUndo::clearingNeedsConfirmation() {
    Buch b;
    {
        Database db(b.path);
        Buchung x;
        x.datum = QStringLiteral("2025-03-02");
        x.buchungsart = QStringLiteral("Zinsen");
        x.kontoname = QStringLiteral("Comdirect");
        x.betrag = 1;
        x.notiz = QStringLiteral("Geheime Notiz");
        QVERIFY(buchungNeuErfassen(db, x) > 0);
    }
    // After the undo the note is no longer a booking, yet the history still needs it to redo the
    // change.
    QCOMPARE(cli(b.dir.path(), {"rueckgaengig"}).code, 0);
    const QString verlauf = b.verlauf();
    // Shows that the raw bytes of the file can be searched for the note; without this the check
    // after clearing could pass for the wrong reason.
    QVERIFY(test::readAll(b.path).contains("Geheime Notiz"));

    test::Lauf r = cli(b.dir.path(), {"aenderungen", "--leeren"});
    QCOMPARE(r.code, 1);
    QCOMPARE(r.err.trimmed(),
             QStringLiteral("Fehler: Ohne Terminal wird der Änderungsverlauf nur mit --ja geleert."));
    QCOMPARE(b.verlauf(), verlauf);

    r = cli(b.dir.path(), {"aenderungen", "--leeren", "--ja", "--db", b.path});
    QCOMPARE(r.code, 0);
    // The three are the two bookings of the fixture and the one made here; an undone change counts
    // as well.
    QCOMPARE(r.out,
             QStringLiteral("Änderungsverlauf geleert: 3 Änderungen entfernt, die Datei ist verdichtet.\n"));
    QCOMPARE(b.verlauf(), QString());
    // Deleting rows alone can leave their bytes in free pages of a SQLite file, so the file is
    // searched and not the table.
    QVERIFY(!test::readAll(b.path).contains("Geheime Notiz"));
    r = cli(b.dir.path(), {"aenderungen"});
    QCOMPARE(r.out, QStringLiteral("Keine Änderungen aufgezeichnet.\n"));
}

// On a terminal the question comes first: anything but "j" or "ja" keeps
// the history. The terminal is script(1)'s.
void TestCliUndo::clearingAsksOnTheTerminal() {
    const QString script = QStandardPaths::findExecutable("script");
    if (script.isEmpty())
        QSKIP("script(1) is not installed");
    Buch b;
    // Returns exit code and output of one run with the given answer typed in. It uses qFatal
    // because the QtTest checks return without a value, which a lambda returning a pair cannot do.
    const auto imTerminal = [&](const QByteArray& antwort) {
        QProcess p;
        p.setWorkingDirectory(b.dir.path());
        // With -e script passes on the exit code of the program, without which the checks below
        // would see its own. The quotes keep paths with blanks together, and the recording goes to
        // /dev/null.
        p.start(script, {"-qec", QStringLiteral("'%1' aenderungen --leeren --db '%2'").arg(WW_CLI, b.path),
                         "/dev/null"});
        p.write(antwort);
        p.closeWriteChannel();
        if (!p.waitForFinished(30000))
            qFatal("script did not finish");
        return std::pair{p.exitCode(), QString::fromUtf8(p.readAllStandardOutput())};
    };
    const QString verlauf = b.verlauf();
    // The reply is compared joined to this text, so it must follow the question directly.
    const QString frage =
        QStringLiteral("Den Änderungsverlauf leeren (2 Änderungen)? Danach kann nichts davon "
                       "rückgängig gemacht oder wiederholt werden. [j/N] ");
    auto [code, out] = imTerminal("n\n");
    // Declining is a normal outcome, not an error.
    QCOMPARE(code, 0);
    QVERIFY2(out.contains(frage + "Der Änderungsverlauf bleibt unverändert."), qPrintable(out));
    QCOMPARE(b.verlauf(), verlauf);
    std::tie(code, out) = imTerminal("ja\n");
    QCOMPARE(code, 0);
    QVERIFY2(out.contains(frage + "Änderungsverlauf geleert: 2 Änderungen entfernt"), qPrintable(out));
    QCOMPARE(b.verlauf(), QString());
}

// Each row has to be rejected before the book is touched, whether a count, a word or an option is
// at fault.
void TestCliUndo::wrongCall_data() {
    QTest::addColumn<QStringList>("args");
    QTest::newRow("letters") << QStringList{"rueckgaengig", "abc"};
    QTest::newRow("zero") << QStringList{"rueckgaengig", "0"};
    QTest::newRow("negative") << QStringList{"rueckgaengig", "-1"};
    QTest::newRow("two counts") << QStringList{"rueckgaengig", "1", "2"};
    QTest::newRow("list with a word") << QStringList{"aenderungen", "alle"};
    QTest::newRow("unknown option") << QStringList{"rueckgaengig", "--alle"};
    // --ja without --leeren is rejected instead of being ignored.
    QTest::newRow("confirmation without clearing") << QStringList{"aenderungen", "--ja"};
}

void TestCliUndo::wrongCall() {
    QFETCH(QStringList, args);
    // The fresh book has two changes that could be undone, so a misread count would show in konto.
    Buch b;
    const QString konten = b.konten();
    const test::Lauf r = cli(b.dir.path(), args);
    QCOMPARE(r.code, 2);
    QVERIFY2(r.err.contains("Falscher Aufruf"), qPrintable(r.err));
    QCOMPARE(b.konten(), konten);
}

QTEST_MAIN(TestCliUndo)
#include "tst_cliundo.moc"
