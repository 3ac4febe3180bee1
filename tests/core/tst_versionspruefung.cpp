/*
 * Exercises the update check at three depths: a whole request against a local HTTP server, the
 * bare comparison of two version strings, and the cleaning of server text before a message quotes
 * it. The maintenance page goes through both the request and fremdtextZeile alone, and both must
 * arrive at the same shortened line. The request rows also lean on the program's own version,
 * which the last test pins to the constant they use.
 */
#include "common/Fremdtext.h"
#include "HttpTestServer.h"
#include "info/Programminfo.h"
#include "info/Versionspruefung.h"
#include "TestDb.h"

#include <QSignalSpy>
#include <QTest>

using namespace ww;

namespace {

const QByteArray kWartungsseite =
    "<!DOCTYPE html>\r\n<html>\r\n<head><title>503 Service Unavailable</title></head>\r\n"
    "<body>\r\n<h1>Wartung</h1>\r\n<p>Bitte später.</p>\r\n</body>\r\n</html>\r\n";
// 79 characters of the page plus the ellipsis make 80. Each CRLF has become one blank, and the cut
// falls inside "<body>".
const QString kWartungsseiteZeile =
    QStringLiteral("<!DOCTYPE html> <html> <head><title>503 Service Unavailable</title></head> <bod…");

} // namespace

class TestVersionspruefung : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void gegenServer_data();
    void gegenServer();
    void vergleich_data();
    void vergleich();
    void serverTextEineZeile_data();
    void serverTextEineZeile();
    void programminfo();
};

void TestVersionspruefung::gegenServer_data() {
    QTest::addColumn<bool>("mitServer");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("art");
    QTest::addColumn<QString>("text");
    const QString aktuell = QStringLiteral("Sie haben die aktuellste Version!");
    // The line break after the number must not spoil the comparison: equal versions still count as
    // Aktuell.
    QTest::newRow("gleich mit Zeilenumbruch") << true << 200 << (test::kBuchVersion + "\r\n").toUtf8()
                                              << int(Versionsmeldung::Art::Aktuell) << aktuell;
    QTest::newRow("neuer") << true << 200 << QByteArray("0.861") << int(Versionsmeldung::Art::Neuer)
                           << "Eine neuere Version: 0.861 ist verfügbar!";
    // A server that lags behind the program gets no message of its own: 0.85 gives the same kind
    // and text as an equal version.
    QTest::newRow("älter, zwei Stellen")
        << true << 200 << QByteArray("0.85") << int(Versionsmeldung::Art::Aktuell) << aktuell;
    QTest::newRow("kein Server") << false << 0 << QByteArray() << int(Versionsmeldung::Art::NichtErreichbar)
                                 << "Internet oder Server nicht verfügbar!";
    // The status decides before the body does: "weg" is no number, yet the result is
    // NichtErreichbar and not KeineVersion.
    QTest::newRow("404") << true << 404 << QByteArray("weg") << int(Versionsmeldung::Art::NichtErreichbar)
                         << "Internet oder Server nicht verfügbar!";
    QTest::newRow("keine Zahl") << true << 200 << QByteArray("<html>Wartung</html>")
                                << int(Versionsmeldung::Art::KeineVersion)
                                << "Die Versionsangabe des Servers (\"<html>Wartung</html>\") ist keine "
                                   "Versionsnummer. Bitte versuchen Sie es später noch einmal.";
    // A maintenance page instead of the version: one line of it, no page in the message.
    QTest::newRow("HTML-Seite")
        << true << 200 << kWartungsseite << int(Versionsmeldung::Art::KeineVersion)
        << "Die Versionsangabe des Servers (\"" + kWartungsseiteZeile +
               "\") ist keine Versionsnummer. Bitte versuchen Sie es später noch einmal.";
}

void TestVersionspruefung::gegenServer() {
    QFETCH(bool, mitServer);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    test::HttpTestServer server;
    server.setze("/downloads/version.txt", {status, body});
    InternetEinstellungen e = standardInternetEinstellungen();
    e.updateUrl = mitServer
                      ? server.url()
                      : QStringLiteral("http://127.0.0.1:%1").arg(test::HttpTestServer::abweisenderPort());
    Versionspruefung pruefung(e);
    // The spy has to be connected before starten, or an early signal would be lost.
    QSignalSpy fertig(&pruefung, &Versionspruefung::fertig);
    pruefung.starten();
    QVERIFY(pruefung.laeuft());
    // QSignalSpy::wait counts only signals that arrive while it waits, so fertig must come from
    // the event loop. Sent from within starten, it would run into the ten-second limit here.
    QVERIFY(fertig.wait(10000));
    const auto meldung = fertig.at(0).at(0).value<Versionsmeldung>();
    QTEST(int(meldung.art), "art");
    QTEST(versionsmeldungText(meldung), "text");
    // Only an unreachable server counts as an error. An answer that is no version has its own kind
    // and text, but istFehler stays false.
    QCOMPARE(meldung.istFehler(), meldung.art == Versionsmeldung::Art::NichtErreichbar);
    QVERIFY(!pruefung.laeuft());
    // The exact list proves two things: the path is appended to updateUrl, and one check sends one
    // request.
    if (mitServer)
        QCOMPARE(server.pfade(), QList<QString>{"/downloads/version.txt"});
}

void TestVersionspruefung::vergleich_data() {
    QTest::addColumn<QString>("veroeffentlicht");
    QTest::addColumn<int>("art");
    // Versions compare as decimal numbers, not part by part: 0.9 is above 0.860, although 9 is
    // less than 860. For the same reason 0.86 equals 0.860.
    QTest::newRow("0.9 ist neuer") << "0.9" << int(Versionsmeldung::Art::Neuer);
    QTest::newRow("0.86 ist gleich") << "0.86" << int(Versionsmeldung::Art::Aktuell);
    QTest::newRow("Komma") << "0,870" << int(Versionsmeldung::Art::Neuer);
    QTest::newRow("1") << " 1\n" << int(Versionsmeldung::Art::Neuer);
    QTest::newRow("drei Teile") << "0.8.7" << int(Versionsmeldung::Art::KeineVersion);
    QTest::newRow("leer") << "" << int(Versionsmeldung::Art::KeineVersion);
    // It would parse as a number, so the sign has to be refused separately.
    QTest::newRow("negativ") << "-1" << int(Versionsmeldung::Art::KeineVersion);
}

void TestVersionspruefung::vergleich() {
    QFETCH(QString, veroeffentlicht);
    // A fixed own version, not the program's: the rows are newer or older than this one.
    QTEST(int(versionVergleichen(veroeffentlicht, "0.860").art), "art");
}

void TestVersionspruefung::serverTextEineZeile_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("zeile");
    QTest::newRow("HTML-Seite") << QString::fromUtf8(kWartungsseite) << kWartungsseiteZeile;
    // A run of breaks gives one blank, and the break at the end gives none.
    QTest::newRow("mehrere Zeilen") << "0.861\nbitte\r\n\r\nneu laden\r"
                                    << "0.861 bitte neu laden";
    QTest::newRow("Zeilentrenner") << QString::fromUtf8("eins\u2028zwei\u2029drei") << "eins zwei drei";
    QTest::newRow("Blanks am Rand") << " \t\r\n 0.9 \r\n"
                                    << "0.9";
    QTest::newRow("sehr lange Zeile") << QString(500, u'x') << QString(79, u'x') + u'…';
    QTest::newRow("genau 80 Zeichen") << QString(80, u'y') << QString(80, u'y');
    // Joined, the text has 78 + 1 + 4 = 83 characters. The cut after 79 would end on the blank,
    // which is dropped, so the result is 79 long and not 80.
    QTest::newRow("geschnitten hinter einem Blank")
        << QString(78, u'a') + "   bbbb" << QString(78, u'a') + u'…';
    // Control characters become blanks, and the one at the end is trimmed. Of the escape sequence
    // only the escape character goes; "[31m" stays as plain text. The literal is split after \x07
    // because the c would otherwise be read as another hex digit.
    QTest::newRow("Steuerzeichen") << QString::fromUtf8("a\tb\x07"
                                                        "c\x1b[31md\u0085e\x7f")
                                   << "a b c [31md e";
    // Unlike control characters, these invisible ones vanish without leaving a blank.
    QTest::newRow("Richtungsumkehr und Nullbreite") << QString::fromUtf8("abc\u202edef\u200bg") << "abcdefg";
    QTest::newRow("Umlaute und Emoji bleiben")
        << QString::fromUtf8("Grüße 😀") << QString::fromUtf8("Grüße 😀");
    // 80 code points but 81 UTF-16 units: a limit that used QString::size() would cut here,
    // perhaps through the surrogate pair.
    QTest::newRow("Emoji zählt als ein Zeichen")
        << QString(79, u'z') + QString::fromUtf8("😀") << QString(79, u'z') + QString::fromUtf8("😀");
    QTest::newRow("einzelnes Surrogat") << QString(QChar(0xD800)) + "x"
                                        << "x";
    QTest::newRow("leer") << ""
                          << "";
}

void TestVersionspruefung::serverTextEineZeile() {
    QFETCH(QString, text);
    const QString zeile = fremdtextZeile(text);
    QTEST(zeile, "zeile");
    // Counted in code points, as the limit is; size() would give 81 for the emoji row.
    QVERIFY(zeile.toUcs4().size() <= 80);
}

void TestVersionspruefung::programminfo() {
    // The "gleich" row of gegenServer sends kBuchVersion as the published version, so it holds
    // only while this equality does.
    QCOMPARE(programmVersion(), test::kBuchVersion);
    const QDate erstellt = erstellungsDatum();
    QVERIFY(erstellt.isValid());
    QVERIFY(erstellt <= QDate::currentDate());
    QVERIFY(erstellt.year() >= 2024);
    QVERIFY(!plattformText().isEmpty());
    QVERIFY(plattformText() != "Win x64");
}

QTEST_GUILESS_MAIN(TestVersionspruefung)
#include "tst_versionspruefung.moc"
