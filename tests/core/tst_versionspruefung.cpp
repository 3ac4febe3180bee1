#include "HttpTestServer.h"
#include "info/Programminfo.h"
#include "info/Versionspruefung.h"

#include <QSignalSpy>
#include <QTest>

using namespace ww;

class TestVersionspruefung : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void gegenServer_data();
    void gegenServer();
    void vergleich_data();
    void vergleich();
    void programminfo();
};

void TestVersionspruefung::gegenServer_data() {
    QTest::addColumn<bool>("mitServer");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("art");
    QTest::addColumn<QString>("text");
    const QString aktuell = QStringLiteral("Sie haben die aktuellste Version!");
    QTest::newRow("gleich mit Zeilenumbruch")
        << true << 200 << QByteArray("0.860\r\n") << int(Versionsmeldung::Art::Aktuell) << aktuell;
    QTest::newRow("neuer") << true << 200 << QByteArray("0.861") << int(Versionsmeldung::Art::Neuer)
                           << "Eine neuere Version: 0.861 ist verfügbar!";
    QTest::newRow("älter, zwei Stellen")
        << true << 200 << QByteArray("0.85") << int(Versionsmeldung::Art::Aktuell) << aktuell;
    QTest::newRow("kein Server") << false << 0 << QByteArray() << int(Versionsmeldung::Art::NichtErreichbar)
                                 << "Internet oder Server nicht verfügbar!";
    QTest::newRow("404") << true << 404 << QByteArray("weg") << int(Versionsmeldung::Art::NichtErreichbar)
                         << "Internet oder Server nicht verfügbar!";
    QTest::newRow("keine Zahl") << true << 200 << QByteArray("<html>Wartung</html>")
                                << int(Versionsmeldung::Art::KeineVersion)
                                << "Die Versionsangabe des Servers (\"<html>Wartung</html>\") ist keine "
                                   "Versionsnummer. Bitte versuchen Sie es später noch einmal.";
}

void TestVersionspruefung::gegenServer() {
    QFETCH(bool, mitServer);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    test::HttpTestServer server;
    server.setze("/downloads/version.txt", {status, body});
    InternetEinstellungen e = standardInternetEinstellungen();
    e.updateUrl = mitServer ? server.url()
                            : QStringLiteral("http://127.0.0.1:%1").arg(test::HttpTestServer::freierPort());
    Versionspruefung pruefung(e);
    QSignalSpy fertig(&pruefung, &Versionspruefung::fertig);
    pruefung.starten();
    QVERIFY(pruefung.laeuft());
    QVERIFY(fertig.wait(10000));
    const auto meldung = fertig.at(0).at(0).value<Versionsmeldung>();
    QTEST(int(meldung.art), "art");
    QTEST(meldung.text, "text");
    QCOMPARE(meldung.istFehler(), meldung.art == Versionsmeldung::Art::NichtErreichbar);
    QVERIFY(!pruefung.laeuft());
    if (mitServer)
        QCOMPARE(server.pfade(), QList<QString>{"/downloads/version.txt"});
}

void TestVersionspruefung::vergleich_data() {
    QTest::addColumn<QString>("veroeffentlicht");
    QTest::addColumn<int>("art");
    QTest::newRow("0.9 ist neuer") << "0.9" << int(Versionsmeldung::Art::Neuer);
    QTest::newRow("0.86 ist gleich") << "0.86" << int(Versionsmeldung::Art::Aktuell);
    QTest::newRow("Komma") << "0,870" << int(Versionsmeldung::Art::Neuer);
    QTest::newRow("1") << " 1\n" << int(Versionsmeldung::Art::Neuer);
    QTest::newRow("drei Teile") << "0.8.7" << int(Versionsmeldung::Art::KeineVersion);
    QTest::newRow("leer") << "" << int(Versionsmeldung::Art::KeineVersion);
    QTest::newRow("negativ") << "-1" << int(Versionsmeldung::Art::KeineVersion);
}

void TestVersionspruefung::vergleich() {
    QFETCH(QString, veroeffentlicht);
    QTEST(int(versionVergleichen(veroeffentlicht, "0.860").art), "art");
}

void TestVersionspruefung::programminfo() {
    QCOMPARE(programmVersion(), QStringLiteral("0.860"));
    const QDate erstellt = erstellungsDatum();
    QVERIFY(erstellt.isValid());
    QVERIFY(erstellt <= QDate::currentDate());
    QVERIFY(erstellt.year() >= 2024);
    QVERIFY(!plattformText().isEmpty());
    QVERIFY(plattformText() != "Win x64");
}

QTEST_GUILESS_MAIN(TestVersionspruefung)
#include "tst_versionspruefung.moc"
