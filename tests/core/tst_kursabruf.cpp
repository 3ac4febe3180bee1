#include "common/Clock.h"
#include "HttpTestServer.h"
#include "prices/Kursaktualisierung.h"
#include "prices/PageFetcher.h"
#include "TestDb.h"

#include <QFile>
#include <QSignalSpy>
#include <QSslSocket>
#include <QTest>

using namespace ww;

namespace {

QByteArray seite(const char* name) {
    QFile f(QStringLiteral(WW_FIXTURES "/kurse/") + QString::fromLatin1(name));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("fixture missing");
    return f.readAll();
}

InternetEinstellungen lokal(const test::HttpTestServer& server) {
    InternetEinstellungen e = standardInternetEinstellungen();
    e.arivaUrl = server.url();
    e.tradegateUrl = server.url();
    return e;
}

Abruf holen(PageFetcher& fetcher, const QString& url) {
    Abruf ergebnis;
    bool da = false;
    QObject::connect(&fetcher, &PageFetcher::fertig, [&](int, const Abruf& a) {
        ergebnis = a;
        da = true;
    });
    fetcher.abrufen(QUrl::fromEncoded(url.toUtf8()));
    if (!QTest::qWaitFor([&] { return da; }, 10000))
        qWarning("no answer");
    return ergebnis;
}

test::PositionZeile position(const QString& isin, const QString& name, double kurs, bool abfrage = true) {
    return {.isin = isin, .wertpapier = name, .aktuellerkurs = kurs, .kursabfrage = abfrage};
}

QString gespeichert(Database& db, qint64 id) {
    return test::rowText(db, "SELECT aktuellerkurs, vortagp, kurszeit FROM depot WHERE id = :ID;",
                         {{":ID", id}});
}

} // namespace

class TestKursabruf : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void tlsVerfuegbar();
    void abrufe_data();
    void abrufe();
    void hoechstensVierJeServer();
    void isinVeraendertWederPfadNochHost();
    void depotAktualisierung();
    void abbrechenBehaeltAngekommenes();
    void ausserhalbDesBereichs_data();
    void ausserhalbDesBereichs();
    void seitengroesse_data();
    void seitengroesse();
    void leereIsinOhneAnfrage();
    void watchlistOhneAenderung();
    void cleanup() { Clock::set({}); }
};

void TestKursabruf::tlsVerfuegbar() {
    QVERIFY2(QSslSocket::supportsSsl(), qPrintable(QSslSocket::sslLibraryBuildVersionString()));
    QVERIFY(!QSslSocket::activeBackend().isEmpty());
}

void TestKursabruf::abrufe_data() {
    QTest::addColumn<QString>("pfad");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("grund");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("200") << "/gut" << int(Abruf::Status::Ok) << "" << QByteArray("Kurs");
    QTest::newRow("Umleitung") << "/alt" << int(Abruf::Status::Ok) << "" << QByteArray("Kurs");
    QTest::newRow("404") << "/fehlt" << int(Abruf::Status::HttpFehler) << "HTTP 404" << QByteArray();
    QTest::newRow("500") << "/kaputt" << int(Abruf::Status::HttpFehler) << "HTTP 500" << QByteArray();
    QTest::newRow("leer") << "/leer" << int(Abruf::Status::LeereSeite) << "leere Seite" << QByteArray();
    QTest::newRow("langsam") << "/langsam" << int(Abruf::Status::Zeitueberschreitung) << "Zeitüberschreitung"
                             << QByteArray();
    QTest::newRow("kein Server") << "" << int(Abruf::Status::NichtErreichbar) << "Server nicht erreichbar"
                                 << QByteArray();
}

void TestKursabruf::abrufe() {
    QFETCH(QString, pfad);
    QFETCH(int, status);
    QFETCH(QString, grund);
    QFETCH(QByteArray, body);
    test::HttpTestServer server;
    server.setze("/gut", {200, "Kurs"});
    server.setze("/alt", {301, "", 0, "/gut"});
    server.setze("/kaputt", {500, "Fehler"});
    server.setze("/leer", {200, ""});
    server.setze("/langsam", {200, "zu spät", 10000});
    PageFetcher fetcher;
    fetcher.setZeitlimit(300);
    const QString url = pfad.isEmpty()
                            ? QStringLiteral("http://127.0.0.1:%1/").arg(test::HttpTestServer::freierPort())
                            : server.url() + pfad;
    QElapsedTimer uhr;
    uhr.start();
    const Abruf a = holen(fetcher, url);
    QCOMPARE(int(a.status), status);
    QCOMPARE(abrufGrund(a), grund);
    QCOMPARE(a.body, body);
    // About 0.3 s is expected; the bound allows a loaded machine several times
    // that and stays below the slow page's 10 s, which only the time limit cuts short.
    QVERIFY(uhr.elapsed() < 5000);
    // No retries: each request reaches the server once.
    QVERIFY(server.pfade().count(pfad) <= 1);
}

void TestKursabruf::hoechstensVierJeServer() {
    test::HttpTestServer server;
    server.setVerzoegerung(150);
    PageFetcher fetcher;
    int fertig = 0;
    connect(&fetcher, &PageFetcher::fertig, [&](int, const Abruf&) { ++fertig; });
    for (int i = 0; i < 10; ++i)
        fetcher.abrufen(QUrl(server.url() + QStringLiteral("/s%1").arg(i)));
    QTRY_COMPARE_WITH_TIMEOUT(fertig, 10, 10000);
    QCOMPARE(server.hoechstensOffen(), PageFetcher::kMaxProHost);
    QCOMPARE(server.pfade().size(), 10);
}

void TestKursabruf::isinVeraendertWederPfadNochHost() {
    test::HttpTestServer server;
    const KursLauf lauf = kurseAbrufen(lokal(server), {{1, "Fremd", "../x?y#z", "Aktie"},
                                                       {2, "Host", "@evil.test:1/", "Aktie"},
                                                       {3, "Punkte", "..", "Aktie"}});
    QCOMPARE(lauf.fehler.size(), 3);
    QCOMPARE(lauf.fehler[2].grund, QStringLiteral("ungültige ISIN"));
    QList<QString> pfade = server.pfade();
    std::sort(pfade.begin(), pfade.end());
    QCOMPARE(pfade, (QList<QString>{"/%40evil.test%3A1%2F/kurs", "/..%2Fx%3Fy%23z/kurs"}));
    for (const QByteArray& host : server.hosts())
        QCOMPARE(host, QByteArray("127.0.0.1:") + QByteArray::number(server.port()));
}

void TestKursabruf::depotAktualisierung() {
    Clock::set(QDateTime(QDate(2024, 2, 7), QTime(10, 15, 30)));
    test::TestDb t;
    Database& db = *t.db;
    const qint64 gut = positionAnlegen(db, position("DE0005190003", "BMW", 80));
    const qint64 tradegate = positionAnlegen(db, position("LU0290358497", "Fonds", 5));
    const qint64 ohneAbfrage = positionAnlegen(db, position("DE0007164600", "SAP", 150, false));
    const qint64 fehlt = positionAnlegen(db, position("DE0008404005", "Allianz", 200));
    const qint64 langsam = positionAnlegen(db, position("DE0007236101", "Siemens", 170));
    const qint64 leer = positionAnlegen(db, position("DE0005557508", "Telekom", 20));
    db.exec("UPDATE depot SET vortagp = 1.5, kurszeit = '2024-02-06 17:30:00.000';");
    const QString vorher = gespeichert(db, fehlt);
    const QString sapVorher = gespeichert(db, ohneAbfrage);

    test::HttpTestServer server;
    server.setze("/DE0005190003/kurs", {200, seite("ariva.html")});
    server.setze("/orderbuch.php?isin=LU0290358497", {200, seite("tradegate.html")});
    server.setze("/DE0007164600/kurs", {200, seite("ariva.html")});
    server.setze("/DE0007236101/kurs", {200, seite("ariva.html"), 3000});
    server.setze("/DE0005557508/kurs", {200, seite("ohne_marker.html")});

    const QVector<KursZiel> ziele = depotKursZiele(db);
    QCOMPARE(ziele.size(), 5);
    const KursLauf lauf = kurseAbrufen(lokal(server), ziele, 400);
    depotKurseSpeichern(db, lauf.ergebnisse);

    QCOMPARE(gespeichert(db, gut), QStringLiteral("1234.56|1.5|2024-02-07 10:15:30.000"));
    QCOMPARE(gespeichert(db, tradegate), QStringLiteral("1234.56|1.23|2024-02-07 17:35:00.000"));
    QCOMPARE(gespeichert(db, ohneAbfrage), sapVorher);
    QCOMPARE(gespeichert(db, fehlt), vorher);
    QCOMPARE(vorher, QStringLiteral("200|1.5|2024-02-06 17:30:00.000"));
    QCOMPARE(gespeichert(db, langsam), QStringLiteral("170|1.5|2024-02-06 17:30:00.000"));
    QCOMPARE(gespeichert(db, leer), QStringLiteral("20|1.5|2024-02-06 17:30:00.000"));
    QVERIFY(!server.pfade().contains("/DE0007164600/kurs"));

    QCOMPARE(lauf.fehler.size(), 3);
    // In name order, each with its reason.
    QCOMPARE(lauf.fehler[0].name, QStringLiteral("Allianz"));
    QCOMPARE(lauf.fehler[0].grund, QStringLiteral("HTTP 404"));
    QCOMPARE(lauf.fehler[1].name, QStringLiteral("Siemens"));
    QCOMPARE(lauf.fehler[1].grund, QStringLiteral("Zeitüberschreitung"));
    QCOMPARE(lauf.fehler[2].isin, QStringLiteral("DE0005557508"));
    QCOMPARE(lauf.fehler[2].grund, QStringLiteral("Kurs nicht auf der Seite gefunden"));
    const QString text = kursFehlerText(lauf.fehler);
    QVERIFY(text.contains("Allianz (DE0008404005): HTTP 404"));
    QVERIFY(text.contains("Telekom (DE0005557508): Kurs nicht auf der Seite gefunden"));
}

void TestKursabruf::abbrechenBehaeltAngekommenes() {
    test::TestDb t;
    Database& db = *t.db;
    const qint64 schnell = positionAnlegen(db, position("DE0005190003", "BMW", 80));
    const qint64 spaet1 = positionAnlegen(db, position("DE0008404005", "Allianz", 200));
    const qint64 spaet2 = positionAnlegen(db, position("DE0007236101", "Siemens", 170));
    test::HttpTestServer server;
    server.setze("/DE0005190003/kurs", {200, seite("ariva.html")});
    server.setze("/DE0008404005/kurs", {200, seite("ariva.html"), 30000});
    server.setze("/DE0007236101/kurs", {200, seite("ariva.html"), 30000});

    Kursaktualisierung lauf(lokal(server));
    QSignalSpy beendet(&lauf, &Kursaktualisierung::beendet);
    connect(&lauf, &Kursaktualisierung::fortschritt, &lauf, [&](int erledigt, int gesamt) {
        QCOMPARE(gesamt, 3);
        if (erledigt == 1)
            lauf.abbrechen();
    });
    QElapsedTimer uhr;
    uhr.start();
    lauf.starten(depotKursZiele(db));
    QVERIFY(beendet.wait(15000));
    // Ending takes milliseconds; the bound allows a loaded machine many times
    // that and stays far below the 30 s the two slow answers would take.
    QVERIFY(uhr.elapsed() < 15000);
    QVERIFY(!lauf.laeuft());
    depotKurseSpeichern(db, lauf.ergebnisse());
    QCOMPARE(db.value("SELECT aktuellerkurs FROM depot WHERE id = :ID;", {{":ID", schnell}}).toDouble(),
             1234.56);
    QCOMPARE(db.value("SELECT aktuellerkurs FROM depot WHERE id = :ID;", {{":ID", spaet1}}).toDouble(),
             200.0);
    QCOMPARE(db.value("SELECT aktuellerkurs FROM depot WHERE id = :ID;", {{":ID", spaet2}}).toDouble(),
             170.0);
    // The securities not reached are listed, in name order, so the user knows which prices are old.
    const QList<KursFehler> fehler = lauf.fehler();
    QCOMPARE(fehler.size(), 2);
    QCOMPARE(fehler[0].name + "|" + fehler[0].isin + "|" + fehler[0].grund,
             QStringLiteral("Allianz|DE0008404005|abgebrochen"));
    QCOMPARE(fehler[1].name + "|" + fehler[1].isin + "|" + fehler[1].grund,
             QStringLiteral("Siemens|DE0007236101|abgebrochen"));
}

void TestKursabruf::ausserhalbDesBereichs_data() {
    QTest::addColumn<QString>("isin");
    QTest::addColumn<QByteArray>("seite");
    const QByteArray ariva = seite("ariva.html");
    const QByteArray tradegate = seite("tradegate.html");
    QTest::newRow("Kurs mit 400 Stellen")
        << "DE0005190003" << QByteArray(ariva).replace("1.234,56", QByteArray(400, '9'));
    QTest::newRow("Kurs mit 400 Stellen, Tradegate")
        << "LU0290358497" << QByteArray(tradegate).replace("1 234,56", QByteArray(400, '9'));
    QTest::newRow("Änderung mit 20 Stellen")
        << "LU0290358497" << QByteArray(tradegate).replace("+1,23%", "+99999999999999999999%");
}

// A fetched number beyond the bound of a typed price keeps the stored values
// of the depot and the watchlist and is listed with its reason.
void TestKursabruf::ausserhalbDesBereichs() {
    QFETCH(QString, isin);
    QFETCH(QByteArray, seite);
    test::TestDb t;
    Database& db = *t.db;
    const qint64 id = positionAnlegen(db, position(isin, "Riese", 80));
    db.exec("UPDATE depot SET vortagp = 1.5, kurszeit = '2024-02-06 17:30:00.000';");
    db.exec("INSERT INTO wertpapiere (name, isin, typ, notiz, watchlist, kurs, kurszeit) "
            "VALUES ('Riese', :I, 'Aktie', '', 1, 33, '2024-01-01 10:00:00.000');",
            {{":I", isin}});
    test::HttpTestServer server;
    server.setze(kursPfad(kursquelle(isin), isin), {200, seite});

    const KursLauf depot = kurseAbrufen(lokal(server), depotKursZiele(db));
    depotKurseSpeichern(db, depot.ergebnisse);
    const KursLauf watchlist = kurseAbrufen(lokal(server), watchlistKursZiele(db));
    watchlistKurseSpeichern(db, watchlist.ergebnisse);

    QCOMPARE(gespeichert(db, id), QStringLiteral("80|1.5|2024-02-06 17:30:00.000"));
    QCOMPARE(test::rowText(db, "SELECT kurs, kurszeit FROM wertpapiere WHERE name = 'Riese';"),
             QStringLiteral("33|2024-01-01 10:00:00.000"));
    for (const KursLauf& lauf : {depot, watchlist}) {
        QVERIFY(lauf.ergebnisse.isEmpty());
        QCOMPARE(lauf.fehler.size(), 1);
        QCOMPARE(lauf.fehler[0].name + "|" + lauf.fehler[0].isin + "|" + lauf.fehler[0].grund,
                 "Riese|" + isin + "|Kurs außerhalb des zulässigen Bereichs");
    }
}

void TestKursabruf::seitengroesse_data() {
    QTest::addColumn<qint64>("groesse"); // 0: without end
    QTest::addColumn<QString>("grund");  // empty: the price arrives
    QTest::newRow("genau an der Grenze") << PageFetcher::kMaxSeiteBytes << "";
    QTest::newRow("ein Byte darüber") << PageFetcher::kMaxSeiteBytes + 1 << "Seite zu groß";
    QTest::newRow("ohne Ende") << qint64(0) << "Seite zu groß";
}

// A page beyond the cap is a listed failure, and its reading stops at the cap.
void TestKursabruf::seitengroesse() {
    QFETCH(qint64, groesse);
    QFETCH(QString, grund);
    test::HttpTestServer server;
    QByteArray body = seite("ariva.html");
    if (groesse > 0)
        body += QByteArray(groesse - body.size(), ' ');
    server.setze("/DE0005190003/kurs", {200, body, 0, {}, groesse == 0});
    const KursLauf lauf = kurseAbrufen(lokal(server), {{5, "Groß", "DE0005190003", "Aktie"}}, 10000);
    if (grund.isEmpty()) {
        QCOMPARE(lauf.ergebnisse.size(), 1);
        QCOMPARE(lauf.ergebnisse[0].werte.kurs, 1234.56);
        QVERIFY(lauf.fehler.isEmpty());
        return;
    }
    QVERIFY(lauf.ergebnisse.isEmpty());
    QCOMPARE(lauf.fehler.size(), 1);
    QCOMPARE(lauf.fehler[0].grund, grund);
    // Stopped near the cap, far below what the server would have sent.
    if (groesse == 0)
        QVERIFY2(server.endlosGesendet() < test::HttpTestServer::kEndlosHoechstens / 2,
                 qPrintable(QString::number(server.endlosGesendet())));
}

void TestKursabruf::leereIsinOhneAnfrage() {
    test::HttpTestServer server;
    const KursLauf lauf = kurseAbrufen(lokal(server), {{7, "Ohne", "", "Aktie"}});
    QVERIFY(server.pfade().isEmpty());
    QVERIFY(lauf.ergebnisse.isEmpty());
    QCOMPARE(lauf.fehler.size(), 1);
    QCOMPARE(lauf.fehler[0].grund, QStringLiteral("keine ISIN"));
}

void TestKursabruf::watchlistOhneAenderung() {
    test::TestDb t;
    Database& db = *t.db;
    test::buchAnlegen(db);
    db.exec("UPDATE wertpapiere SET watchlist = 1, kurs = 33, kurszeit = '2024-01-01 10:00:00.000';");
    test::HttpTestServer server;
    server.setze("/DE000BASF111/kurs", {200, seite("ariva.html")});
    const QVector<KursZiel> ziele = watchlistKursZiele(db);
    QCOMPARE(ziele.size(), 2);
    const KursLauf lauf = kurseAbrufen(lokal(server), ziele);
    watchlistKurseSpeichern(db, lauf.ergebnisse);
    QCOMPARE(test::rowText(db, "SELECT kurs, kurszeit FROM wertpapiere WHERE isin = 'DE000BASF111';").left(8),
             QStringLiteral("1234.56|"));
    QCOMPARE(test::rowText(db, "SELECT kurs, kurszeit FROM wertpapiere WHERE isin = 'XF000BTC0017';"),
             QStringLiteral("33|2024-01-01 10:00:00.000"));
    QCOMPARE(lauf.fehler.size(), 1);
    QCOMPARE(lauf.fehler[0].name, QStringLiteral("Bitcoin"));
}

QTEST_GUILESS_MAIN(TestKursabruf)
#include "tst_kursabruf.moc"
