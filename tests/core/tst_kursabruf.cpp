/*
 * Price pages are fetched from a local HTTP server, and the tests check what reaches the result,
 * the list of failures and the database. PageFetcher is tried alone with single pages,
 * kurseAbrufen adds the path for each ISIN and the reading of the price, and kurseAktualisieren
 * and Kursaktualisierung store the prices as well. Of these two the first blocks and returns its
 * KursLauf, while the second returns from starten at once and delivers the KursLauf with its
 * `fertig` signal. A test registers its replies with setze before it starts a run, since a path
 * without a reply counts as a 404. A security whose price fails keeps its stored values and is
 * listed with a KursGrund.
 */
#include "common/Clock.h"
#include "HttpTestServer.h"
#include "netz/PageFetcher.h"
#include "prices/Kursaktualisierung.h"
#include "TestDb.h"

#include <QFile>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

using namespace ww;

namespace {

// Reads a saved price page from the fixtures. A missing file ends the whole program through
// qFatal, because an empty page would otherwise pass for a legitimate "not found" or "empty"
// result in the tests that expect a failure.
QByteArray seite(const char* name) {
    QFile f(QStringLiteral(WW_FIXTURES "/kurse/") + QString::fromLatin1(name));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("fixture missing");
    return f.readAll();
}

// Points both price sources at the one test server and keeps the other settings at their defaults.
// As the host is then the same, a test tells the sources apart by path alone: "/DE0005190003/kurs"
// for one, "/orderbuch.php?isin=LU0290358497" for the other.
InternetEinstellungen lokal(const test::HttpTestServer& server) {
    InternetEinstellungen e = standardInternetEinstellungen();
    e.arivaUrl = server.url();
    e.tradegateUrl = server.url();
    return e;
}

// Turns the asynchronous fetch into a blocking call: the slot copies the answer out and sets `da`,
// which ends the wait. The connection stays with the fetcher after the return, so each call is
// given a fetcher of its own.
Abruf holen(PageFetcher& fetcher, const QString& url) {
    Abruf ergebnis;
    bool da = false;
    QObject::connect(&fetcher, &PageFetcher::fertig, [&](int, const Abruf& a) {
        ergebnis = a;
        da = true;
    });
    // fromEncoded takes the text as already percent-encoded, so the path goes out as the test
    // wrote it.
    fetcher.abrufen(QUrl::fromEncoded(url.toUtf8()));
    // qWaitFor keeps the event loop turning, without which no reply could arrive. After 10 s it
    // gives up with a warning and the untouched Abruf is returned, which leaves the verdict to the
    // caller's comparisons.
    if (!QTest::qWaitFor([&] { return da; }, 10000))
        qWarning("no answer");
    return ergebnis;
}

// A depot row with the fields the price run depends on; the rest keep their defaults. With
// `abfrage` false the position is left out of kursZiele and so is never requested.
test::PositionZeile position(const QString& isin, const QString& name, double kurs, bool abfrage = true) {
    return {.isin = isin, .wertpapier = name, .aktuellerkurs = kurs, .kursabfrage = abfrage};
}

// The three columns a price run may write, joined with "|", as in "200|1.5|2024-02-06
// 17:30:00.000". One comparison with an earlier reading therefore shows that none of them changed.
QString gespeichert(Database& db, qint64 id) {
    return test::rowText(db, "SELECT aktuellerkurs, vortagp, kurszeit FROM depot WHERE id = :ID;",
                         {{":ID", id}});
}

} // namespace

// QtTest runs the private slots in the order declared; a slot ending in `_data` supplies the rows
// for the test of the same name and is not a test itself.
class TestKursabruf : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void tlsVerfuegbar();
    void abrufe_data();
    void abrufe();
    void abweisenderPortBleibtZu();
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
    void einLaufEinFertig();
    void fertigAusDerEreignisschleife_data();
    void fertigAusDerEreignisschleife();
    void speicherfehlerImErgebnis();
    void grundTexte_data();
    void grundTexte();
    // QtTest calls this after every test and every data row, a failed one included, so the time
    // fixed in depotAktualisierung does not carry over into later tests.
    void cleanup() { Clock::set({}); }
};

// Only asks whether Qt finds a TLS library and has a backend active; no connection is opened. On
// failure the message names the library version Qt was built against, which is what the machine
// has to provide.
void TestKursabruf::tlsVerfuegbar() {
    QVERIFY2(QSslSocket::supportsSsl(), qPrintable(QSslSocket::sslLibraryBuildVersionString()));
    QVERIFY(!QSslSocket::activeBackend().isEmpty());
}

// One row for each way a single fetch can end. Status values travel as int so that QCOMPARE can
// print them, and an empty path stands for a port that refuses connections.
void TestKursabruf::abrufe_data() {
    QTest::addColumn<QString>("pfad");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("http"); // the final status, where one came
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("200") << "/gut" << int(Abruf::Status::Ok) << 200 << QByteArray("Kurs");
    // The redirect is followed inside the fetch: the caller sees the target's 200 and body, not
    // the 301.
    QTest::newRow("Umleitung") << "/alt" << int(Abruf::Status::Ok) << 200 << QByteArray("Kurs");
    QTest::newRow("404") << "/fehlt" << int(Abruf::Status::HttpFehler) << 404 << QByteArray();
    // The server does send a body with its 500, "Fehler", yet an empty one is expected: the text
    // of an error page is not handed on as if it were a price page.
    QTest::newRow("500") << "/kaputt" << int(Abruf::Status::HttpFehler) << 500 << QByteArray();
    QTest::newRow("leer") << "/leer" << int(Abruf::Status::LeereSeite) << 200 << QByteArray();
    QTest::newRow("langsam") << "/langsam" << int(Abruf::Status::Zeitueberschreitung) << 0 << QByteArray();
    QTest::newRow("kein Server") << "" << int(Abruf::Status::NichtErreichbar) << 0 << QByteArray();
}

void TestKursabruf::abrufe() {
    QFETCH(QString, pfad);
    QFETCH(int, status);
    QFETCH(int, http);
    QFETCH(QByteArray, body);
    test::HttpTestServer server;
    // The fields of a reply are status, body, delay in milliseconds, redirect target and, used in
    // seitengroesse, whether the body goes on without end. "/fehlt" is deliberately not
    // registered, which gives the 404 row.
    server.setze("/gut", {200, "Kurs"});
    server.setze("/alt", {301, "", 0, "/gut"});
    server.setze("/kaputt", {500, "Fehler"});
    server.setze("/leer", {200, ""});
    server.setze("/langsam", {200, "zu spät", 10000});
    PageFetcher fetcher;
    // 300 ms against the 10000 ms of "/langsam" makes that row end by the time limit, while the
    // other pages answer without delay.
    fetcher.setZeitlimit(300);
    const QString url =
        pfad.isEmpty() ? QStringLiteral("http://127.0.0.1:%1/").arg(test::HttpTestServer::abweisenderPort())
                       : server.url() + pfad;
    QElapsedTimer uhr;
    uhr.start();
    const Abruf a = holen(fetcher, url);
    QCOMPARE(int(a.status), status);
    if (http != 0)
        QCOMPARE(a.httpStatus, http);
    QCOMPARE(a.body, body);
    // About 0.3 s is expected; the bound allows a loaded machine several times
    // that and stays below the slow page's 10 s, which only the time limit cuts short.
    QVERIFY(uhr.elapsed() < 5000);
    // No retries: each request reaches the server once.
    QVERIFY(server.pfade().count(pfad) <= 1);
}

// The port of "kein Server" stays shut for the whole run: another server
// started meanwhile (here, or by a test running beside this one) cannot take
// it, and a connection is refused at once.
void TestKursabruf::abweisenderPortBleibtZu() {
    const quint16 port = test::HttpTestServer::abweisenderPort();
    QVERIFY(port != 0);
    QTcpServer anderer;
    // listen has to fail here: success would mean the port is free to be taken, and the "kein
    // Server" row could then meet a live server.
    QVERIFY2(!anderer.listen(QHostAddress::LocalHost, port), "another server took the port");
    QTcpSocket verbindung;
    verbindung.connectToHost(QHostAddress::LocalHost, port);
    // waitForConnected also returns false when it merely times out, so the error is compared next:
    // only a refusal shows that the port answers at once instead of swallowing the attempt.
    QVERIFY(!verbindung.waitForConnected(5000));
    QCOMPARE(verbindung.error(), QAbstractSocket::ConnectionRefusedError);
    // Asking again gives the same port, so rows and tests that fetch it separately all mean the
    // same closed one.
    QCOMPARE(test::HttpTestServer::abweisenderPort(), port);
}

// Ten requests are issued at once to one server. The count of simultaneously open ones must equal
// kMaxProHost exactly, which shows both that the cap holds and that the fetcher makes full use of
// it.
void TestKursabruf::hoechstensVierJeServer() {
    test::HttpTestServer server;
    // The delay keeps answers open long enough to overlap; with instant replies the peak could
    // stay under the cap and the comparison would fail.
    server.setVerzoegerung(150);
    PageFetcher fetcher;
    int fertig = 0;
    connect(&fetcher, &PageFetcher::fertig, [&](int, const Abruf&) { ++fertig; });
    for (int i = 0; i < 10; ++i)
        fetcher.abrufen(QUrl(server.url() + QStringLiteral("/s%1").arg(i)));
    // None of the ten paths has a reply registered, but a failed fetch emits `fertig` too, so the
    // counter still reaches 10.
    QTRY_COMPARE_WITH_TIMEOUT(fertig, 10, 10000);
    QCOMPARE(server.hoechstensOffen(), PageFetcher::kMaxProHost);
    QCOMPARE(server.pfade().size(), 10);
}

// An ISIN is free text in the book and becomes part of a URL. Reserved characters have to be
// percent-encoded so that they stay within their path segment: "../x?y#z" becomes
// "..%2Fx%3Fy%23z", with no query, fragment or further folder.
void TestKursabruf::isinVeraendertWederPfadNochHost() {
    test::HttpTestServer server;
    const KursLauf lauf = kurseAbrufen(lokal(server), {{1, "Fremd", "../x?y#z", "Aktie"},
                                                       {2, "Host", "@evil.test:1/", "Aktie"},
                                                       {3, "Punkte", "..", "Aktie"}});
    // All three are listed as failures, in name order, so index 2 is "Punkte". Encoding cannot
    // help with "..", since dots are not reserved and the segment would still mean the parent
    // folder; it is refused before any request, which is why only two paths arrive below.
    QCOMPARE(lauf.fehler.size(), 3);
    QCOMPARE(lauf.fehler[2].grund, KursGrund::UngueltigeIsin);
    QList<QString> pfade = server.pfade();
    // The requests run side by side and may arrive in either order. Sorted, "/%40..." comes before
    // "/..%2F...", because "%" precedes "." in ASCII.
    std::sort(pfade.begin(), pfade.end());
    QCOMPARE(pfade, (QList<QString>{"/%40evil.test%3A1%2F/kurs", "/..%2Fx%3Fy%23z/kurs"}));
    // The "@" is the case that matters here: unencoded in the wrong place it would turn the real
    // host into user information and send the request elsewhere.
    for (const QByteArray& host : server.hosts())
        QCOMPARE(host, QByteArray("127.0.0.1:") + QByteArray::number(server.port()));
}

// One run over a depot in which every position meets a different fate: two prices stored, one
// position not queried, and three failures for three different reasons. Six rows less the one not
// queried give five targets, and 2 stored plus 3 failed account for them.
void TestKursabruf::depotAktualisierung() {
    // The time is fixed because a price whose page brings no time of its own is stamped with the
    // clock, and the test compares that stamp to the millisecond.
    Clock::set(QDateTime(QDate(2024, 2, 7), QTime(10, 15, 30)));
    test::TestDb t;
    Database& db = *t.db;
    const qint64 gut = positionAnlegen(db, position("DE0005190003", "BMW", 80));
    const qint64 tradegate = positionAnlegen(db, position("LU0290358497", "Fonds", 5));
    const qint64 ohneAbfrage = positionAnlegen(db, position("DE0007164600", "SAP", 150, false));
    const qint64 fehlt = positionAnlegen(db, position("DE0008404005", "Allianz", 200));
    const qint64 langsam = positionAnlegen(db, position("DE0007236101", "Siemens", 170));
    const qint64 leer = positionAnlegen(db, position("DE0005557508", "Telekom", 20));
    // Known old values in every row, so that a position the run leaves alone can be told from one
    // it wrote.
    db.exec("UPDATE depot SET vortagp = 1.5, kurszeit = '2024-02-06 17:30:00.000';");
    const QString vorher = gespeichert(db, fehlt);
    const QString sapVorher = gespeichert(db, ohneAbfrage);

    test::HttpTestServer server;
    server.setze("/DE0005190003/kurs", {200, seite("ariva.html")});
    server.setze("/orderbuch.php?isin=LU0290358497", {200, seite("tradegate.html")});
    // SAP has a good page waiting as well. Its price can therefore stay the same only because the
    // position is not queried, not because the fetch failed.
    server.setze("/DE0007164600/kurs", {200, seite("ariva.html")});
    // 3000 ms is well over the 400 ms limit passed to kurseAktualisieren below, so Siemens times
    // out although its page is good.
    server.setze("/DE0007236101/kurs", {200, seite("ariva.html"), 3000});
    server.setze("/DE0005557508/kurs", {200, seite("ohne_marker.html")});

    QCOMPARE(kursZiele(db, KursBestand::Depot).size(), 5);
    const KursLauf lauf = kurseAktualisieren(db, lokal(server), KursBestand::Depot, 400);
    QCOMPARE(lauf.anzahl, 5);
    // Fetched and stored in one step, as one undoable change.
    QCOMPARE(db.value("SELECT group_concat(beschreibung) FROM aenderung;").toString(),
             QStringLiteral("Kurse abfragen (Depot)"));

    // The BMW page yields only a price: the previous 1.5 stays and the time is the fixed clock's
    // 10:15:30.
    QCOMPARE(gespeichert(db, gut), QStringLiteral("1234.56|1.5|2024-02-07 10:15:30.000"));
    // The Tradegate page also carries a change of +1,23%, stored as 1.23, and its own time of day,
    // 17:35, which takes precedence over the clock.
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
    QCOMPARE(lauf.fehler[0].grund, KursGrund::HttpFehler);
    QCOMPARE(lauf.fehler[0].httpStatus, 404);
    QCOMPARE(lauf.fehler[1].name, QStringLiteral("Siemens"));
    QCOMPARE(lauf.fehler[1].grund, KursGrund::Zeitueberschreitung);
    QCOMPARE(lauf.fehler[2].isin, QStringLiteral("DE0005557508"));
    QCOMPARE(lauf.fehler[2].grund, KursGrund::NichtGefunden);
    const QString text = kursFehlerText(lauf.fehler);
    QVERIFY(text.contains("Allianz (DE0008404005): HTTP 404"));
    QVERIFY(text.contains("Telekom (DE0005557508): Kurs nicht auf der Seite gefunden"));
}

// Cancels a run after its first result. One page answers at once and two only after 30 s, so the
// moment of cancelling always finds one price in hand and two requests open.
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
    QSignalSpy fertig(&lauf, &Kursaktualisierung::fertig);
    // The cancel comes from inside the job's own `fortschritt` signal, so abbrechen must cope with
    // being called while the job is still handling a reply. Testing for exactly 1 keeps later
    // progress signals from cancelling again.
    connect(&lauf, &Kursaktualisierung::fortschritt, &lauf, [&](int erledigt, int gesamt) {
        QCOMPARE(gesamt, 3);
        if (erledigt == 1)
            lauf.abbrechen();
    });
    QElapsedTimer uhr;
    uhr.start();
    lauf.starten(db, KursBestand::Depot);
    QVERIFY(fertig.wait(15000));
    // Ending takes milliseconds; the bound allows a loaded machine many times
    // that and stays far below the 30 s the two slow answers would take.
    QVERIFY(uhr.elapsed() < 15000);
    QVERIFY(!lauf.laeuft());
    QCOMPARE(fertig.size(), 1);
    const KursLauf ergebnis = fertig.at(0).at(0).value<KursLauf>();
    // One result here and two failures below add up to the 3 targets: cancelling loses none of
    // them from the report.
    QCOMPARE(ergebnis.ergebnisse.size(), 1);
    // What has arrived is stored by the job itself.
    QCOMPARE(db.value("SELECT aktuellerkurs FROM depot WHERE id = :ID;", {{":ID", schnell}}).toDouble(),
             1234.56);
    QCOMPARE(db.value("SELECT aktuellerkurs FROM depot WHERE id = :ID;", {{":ID", spaet1}}).toDouble(),
             200.0);
    QCOMPARE(db.value("SELECT aktuellerkurs FROM depot WHERE id = :ID;", {{":ID", spaet2}}).toDouble(),
             170.0);
    // The securities not reached are listed, in name order, so the user knows which prices are old.
    const QList<KursFehler> fehler = ergebnis.fehler;
    QCOMPARE(fehler.size(), 2);
    QCOMPARE(fehler[0].name + "|" + fehler[0].isin, QStringLiteral("Allianz|DE0008404005"));
    QCOMPARE(fehler[1].name + "|" + fehler[1].isin, QStringLiteral("Siemens|DE0007236101"));
    for (const KursFehler& f : fehler)
        QCOMPARE(f.grund, KursGrund::Abgebrochen);
}

// Each row takes a good page and swaps one number for an oversized one, so the page is still
// readable and only the range check can refuse it. Had the replacement found nothing, the valid
// price would be accepted and the test would fail.
void TestKursabruf::ausserhalbDesBereichs_data() {
    QTest::addColumn<QString>("isin");
    QTest::addColumn<QByteArray>("seite");
    const QByteArray ariva = seite("ariva.html");
    const QByteArray tradegate = seite("tradegate.html");
    QTest::newRow("Kurs mit 400 Stellen")
        << "DE0005190003" << QByteArray(ariva).replace("1.234,56", QByteArray(400, '9'));
    QTest::newRow("Kurs mit 400 Stellen, Tradegate")
        << "LU0290358497" << QByteArray(tradegate).replace("1 234,56", QByteArray(400, '9'));
    // The price on this page stays a valid 1 234,56; only the change is too large. The whole quote
    // is refused all the same, so a price is never stored without the change that belongs to it.
    QTest::newRow("Änderung mit 20 Stellen")
        << "LU0290358497" << QByteArray(tradegate).replace("+1,23%", "+99999999999999999999%");
}

// A fetched number beyond the bound of a typed price keeps the stored values
// of the depot and the watchlist and is listed with its reason.
void TestKursabruf::ausserhalbDesBereichs() {
    QFETCH(QString, isin);
    // Within this test `seite` is the page from the data row and hides the loader function of the
    // same name.
    QFETCH(QByteArray, seite);
    test::TestDb t;
    Database& db = *t.db;
    const qint64 id = positionAnlegen(db, position(isin, "Riese", 80));
    db.exec("UPDATE depot SET vortagp = 1.5, kurszeit = '2024-02-06 17:30:00.000';");
    db.exec("INSERT INTO wertpapiere (name, isin, typ, notiz, watchlist, kurs, kurszeit) "
            "VALUES ('Riese', :I, 'Aktie', '', 1, 33, '2024-01-01 10:00:00.000');",
            {{":I", isin}});
    test::HttpTestServer server;
    // The path comes from the same functions the fetch uses, so one test body serves both sources
    // whatever path the ISIN leads to.
    server.setze(kursPfad(kursquelle(isin), isin), {200, seite});

    // Fetching and storing are called separately here, once for each stock of prices. The store
    // functions receive an empty list and must leave the old rows as they are.
    const KursLauf depot = kurseAbrufen(lokal(server), kursZiele(db, KursBestand::Depot));
    depotKurseSpeichern(db, depot.ergebnisse);
    const KursLauf watchlist = kurseAbrufen(lokal(server), kursZiele(db, KursBestand::Watchlist));
    watchlistKurseSpeichern(db, watchlist.ergebnisse);

    QCOMPARE(gespeichert(db, id), QStringLiteral("80|1.5|2024-02-06 17:30:00.000"));
    QCOMPARE(test::rowText(db, "SELECT kurs, kurszeit FROM wertpapiere WHERE name = 'Riese';"),
             QStringLiteral("33|2024-01-01 10:00:00.000"));
    for (const KursLauf& lauf : {depot, watchlist}) {
        QVERIFY(lauf.ergebnisse.isEmpty());
        QCOMPARE(lauf.fehler.size(), 1);
        QCOMPARE(lauf.fehler[0].name + "|" + lauf.fehler[0].isin, "Riese|" + isin);
        QCOMPARE(lauf.fehler[0].grund, KursGrund::AusserhalbBereich);
    }
}

// The cap is inclusive: a page of exactly kMaxSeiteBytes is read, one byte more is refused. The
// endless page checks that the limit acts during the transfer and not only on a finished body.
void TestKursabruf::seitengroesse_data() {
    QTest::addColumn<qint64>("groesse"); // 0: without end
    QTest::addColumn<bool>("zuGross");   // false: the price arrives
    QTest::newRow("genau an der Grenze") << PageFetcher::kMaxSeiteBytes << false;
    QTest::newRow("ein Byte darüber") << PageFetcher::kMaxSeiteBytes + 1 << true;
    QTest::newRow("ohne Ende") << qint64(0) << true;
}

// A page beyond the cap is a listed failure, and its reading stops at the cap.
void TestKursabruf::seitengroesse() {
    QFETCH(qint64, groesse);
    QFETCH(bool, zuGross);
    test::HttpTestServer server;
    QByteArray body = seite("ariva.html");
    // Spaces fill the page up to the exact size without touching the price in it. The fixture has
    // to be smaller than the cap for the count to be positive.
    if (groesse > 0)
        body += QByteArray(groesse - body.size(), ' ');
    server.setze("/DE0005190003/kurs", {200, body, 0, {}, groesse == 0});
    // The generous 10 s keep a large page from running into the time limit first, which would
    // report Zeitueberschreitung in place of SeiteZuGross.
    const KursLauf lauf = kurseAbrufen(lokal(server), {{5, "Groß", "DE0005190003", "Aktie"}}, 10000);
    if (!zuGross) {
        QCOMPARE(lauf.ergebnisse.size(), 1);
        QCOMPARE(lauf.ergebnisse[0].werte.kurs, 1234.56);
        QVERIFY(lauf.fehler.isEmpty());
        return;
    }
    QVERIFY(lauf.ergebnisse.isEmpty());
    QCOMPARE(lauf.fehler.size(), 1);
    QCOMPARE(lauf.fehler[0].grund, KursGrund::SeiteZuGross);
    // Stopped near the cap, far below what the server would have sent.
    if (groesse == 0)
        QVERIFY2(server.endlosGesendet() < test::HttpTestServer::kEndlosHoechstens / 2,
                 qPrintable(QString::number(server.endlosGesendet())));
}

// An empty ISIN has no page to ask for, so the security is reported without a request and with a
// reason of its own, apart from the malformed ISINs above.
void TestKursabruf::leereIsinOhneAnfrage() {
    test::HttpTestServer server;
    const KursLauf lauf = kurseAbrufen(lokal(server), {{7, "Ohne", "", "Aktie"}});
    QVERIFY(server.pfade().isEmpty());
    QVERIFY(lauf.ergebnisse.isEmpty());
    QCOMPARE(lauf.fehler.size(), 1);
    QCOMPARE(lauf.fehler[0].grund, KursGrund::KeineIsin);
}

// The watchlist counterpart of the depot run: of two securities one has a page and the other gets
// a 404. The second must keep both its old price and its old time.
void TestKursabruf::watchlistOhneAenderung() {
    test::TestDb t;
    Database& db = *t.db;
    test::buchAnlegen(db);
    db.exec("UPDATE wertpapiere SET watchlist = 1, kurs = 33, kurszeit = '2024-01-01 10:00:00.000';");
    test::HttpTestServer server;
    server.setze("/DE000BASF111/kurs", {200, seite("ariva.html")});
    const QVector<KursZiel> ziele = kursZiele(db, KursBestand::Watchlist);
    QCOMPARE(ziele.size(), 2);
    const KursLauf lauf = kurseAbrufen(lokal(server), ziele);
    watchlistKurseSpeichern(db, lauf.ergebnisse);
    // Only the first 8 characters, "1234.56|", are compared: the clock is not fixed in this test,
    // so the time that follows differs from run to run.
    QCOMPARE(test::rowText(db, "SELECT kurs, kurszeit FROM wertpapiere WHERE isin = 'DE000BASF111';").left(8),
             QStringLiteral("1234.56|"));
    QCOMPARE(test::rowText(db, "SELECT kurs, kurszeit FROM wertpapiere WHERE isin = 'XF000BTC0017';"),
             QStringLiteral("33|2024-01-01 10:00:00.000"));
    QCOMPARE(lauf.fehler.size(), 1);
    QCOMPARE(lauf.fehler[0].name, QStringLiteral("Bitcoin"));
}

// The job's shape: starten returns at once, one fertig per run, a second
// start meanwhile is ignored, and a finished job runs again.
void TestKursabruf::einLaufEinFertig() {
    test::HttpTestServer server;
    // The 300 ms hold the first run open while the second start is attempted.
    server.setze("/DE0005190003/kurs", {200, seite("ariva.html"), 300});
    Kursaktualisierung lauf(lokal(server));
    QSignalSpy fertig(&lauf, &Kursaktualisierung::fertig);
    const QVector<KursZiel> ziele{{1, "BMW", "DE0005190003", "Aktie"}};
    for (int runde = 1; runde <= 2; ++runde) {
        lauf.starten(ziele);
        QVERIFY(lauf.laeuft());
        // This start must leave no trace: the result below has one target with id 1, and the
        // server never sees the second ISIN.
        lauf.starten({{2, "Zweiter", "DE0008404005", "Aktie"}});
        // Still one signal short of the round, 0 in round 1 and 1 in round 2: starten itself has
        // not emitted `fertig`.
        QCOMPARE(fertig.size(), runde - 1);
        QVERIFY(fertig.wait(10000));
        // Waits another 200 ms for a signal too many; qWaitFor returning false is the good
        // outcome.
        QVERIFY(!QTest::qWaitFor([&] { return fertig.size() > runde; }, 200));
        const KursLauf ergebnis = fertig.last().at(0).value<KursLauf>();
        QCOMPARE(ergebnis.anzahl, 1);
        QCOMPARE(ergebnis.ergebnisse.size(), 1);
        QCOMPARE(ergebnis.ergebnisse[0].id, 1);
        QVERIFY(ergebnis.fehler.isEmpty());
    }
    QCOMPARE(server.pfade(), (QList<QString>{"/DE0005190003/kurs", "/DE0005190003/kurs"}));

    // An empty run ends too, from the event loop.
    lauf.starten(QVector<KursZiel>{});
    // The count is unchanged directly after starten, so even with nothing to fetch the caller has
    // time to act on the return before `fertig` arrives.
    QCOMPARE(fertig.size(), 2);
    QVERIFY(fertig.wait(10000));
    QCOMPARE(fertig.last().at(0).value<KursLauf>().anzahl, 0);
}

// The expected text records the state at the moment `fertig` arrives. A cancelled run has one
// failure and the old price of 80, a finished one no failure and the new price already stored.
void TestKursabruf::fertigAusDerEreignisschleife_data() {
    QTest::addColumn<bool>("abbrechen");
    QTest::addColumn<QString>("erwartet");
    QTest::newRow("angekommen") << false << "Signal durch 1, im Aufruf 0, Fehler 0, Kurs 1234.56";
    QTest::newRow("abgebrochen") << true << "Signal durch 1, im Aufruf 0, Fehler 1, Kurs 80";
}

// The end of a run, with its storing, comes from the event loop: when
// `fertig` arrives every slot of the reply's finished signal has run and no
// call of the job is under way, also for a run cancelled while a request is
// open.
void TestKursabruf::fertigAusDerEreignisschleife() {
    QFETCH(bool, abbrechen);
    QFETCH(QString, erwartet);
    test::TestDb t;
    Database& db = *t.db;
    const qint64 id = positionAnlegen(db, position("DE0005190003", "BMW", 80));
    test::HttpTestServer server;
    // 5000 ms leave the request open for the cancel to hit. The 300 ms of the other row give the
    // test time to find the reply and connect to it before it finishes.
    server.setze("/DE0005190003/kurs", {200, seite("ariva.html"), abbrechen ? 5000 : 300});

    Kursaktualisierung lauf(lokal(server));
    int signaleDurch = 0;
    bool imAufruf = false;
    QStringList beimFertig;
    // Everything is read inside the slot, not after the wait, because later all the values would
    // have settled and an early signal could not be seen. A `fertig` sent straight from abbrechen
    // would record "im Aufruf 1".
    connect(&lauf, &Kursaktualisierung::fertig, [&](const KursLauf& l) {
        beimFertig << QStringLiteral("Signal durch %1, im Aufruf %2, Fehler %3, Kurs %4")
                          .arg(signaleDurch)
                          .arg(imAufruf)
                          .arg(l.fehler.size())
                          .arg(db.value("SELECT aktuellerkurs FROM depot WHERE id = :ID;", {{":ID", id}})
                                   .toDouble());
    });
    lauf.starten(db, KursBestand::Depot);
    // The open reply is found among the job's descendants, at any depth, so the test can hook into
    // it without access to the fetcher. Exactly one is expected, as the depot has one target.
    QVERIFY(QTest::qWaitFor([&] { return lauf.findChildren<QNetworkReply*>().size() == 1; }, 10000));
    // Connected after the fetcher's own slot, so it runs once that has returned.
    connect(lauf.findChildren<QNetworkReply*>().at(0), &QNetworkReply::finished, [&] { ++signaleDurch; });
    if (abbrechen) {
        // True only while abbrechen runs. Cancelling ends the reply and so may emit its finished
        // signal within this call, but `fertig` must wait until the call is over.
        imAufruf = true;
        lauf.abbrechen();
        imAufruf = false;
    }
    QVERIFY(QTest::qWaitFor([&] { return !beimFertig.isEmpty(); }, 10000));
    QCOMPARE(beimFertig, QStringList{erwartet});
}

// A book that refuses the prices: the run reports the database error and stores nothing.
void TestKursabruf::speicherfehlerImErgebnis() {
    test::TestDb t;
    Database& db = *t.db;
    const qint64 id = positionAnlegen(db, position("DE0005190003", "BMW", 80));
    // The trigger lets the fetch succeed and makes only the UPDATE of the price fail, which
    // separates a storing error from a fetching error.
    db.exec("CREATE TRIGGER sperre BEFORE UPDATE OF aktuellerkurs ON depot BEGIN "
            "SELECT RAISE(ABORT, 'gesperrt'); END;");
    test::HttpTestServer server;
    server.setze("/DE0005190003/kurs", {200, seite("ariva.html")});

    Kursaktualisierung lauf(lokal(server));
    QSignalSpy fertig(&lauf, &Kursaktualisierung::fertig);
    lauf.starten(db, KursBestand::Depot);
    QVERIFY(fertig.wait(10000));
    const KursLauf ergebnis = fertig.at(0).at(0).value<KursLauf>();
    // The job ends in the event loop, where no caller could catch an exception, so it hands the
    // error over in the result. This check has to come before the message is read through the
    // pointer-like access below.
    QVERIFY(ergebnis.speicherFehler);
    QVERIFY2(ergebnis.speicherFehler->message().contains("gesperrt"),
             qPrintable(ergebnis.speicherFehler->message()));
    // The blocking form has a caller and throws the same kind of error instead.
    QVERIFY_THROWS_EXCEPTION(DbError, kurseAktualisieren(db, lokal(server), KursBestand::Depot));
    QCOMPARE(db.value("SELECT aktuellerkurs FROM depot WHERE id = :ID;", {{":ID", id}}).toDouble(), 80.0);
}

// One row for each reason. The test passes the status 503 with all of them, so the rows also show
// that only HttpFehler puts the number into its text.
void TestKursabruf::grundTexte_data() {
    QTest::addColumn<int>("grund");
    QTest::addColumn<QString>("text");
    QTest::newRow("keine ISIN") << int(KursGrund::KeineIsin) << "keine ISIN";
    QTest::newRow("ungültig") << int(KursGrund::UngueltigeIsin) << "ungültige ISIN";
    QTest::newRow("nicht erreichbar") << int(KursGrund::NichtErreichbar) << "Server nicht erreichbar";
    QTest::newRow("Zeit") << int(KursGrund::Zeitueberschreitung) << "Zeitüberschreitung";
    QTest::newRow("HTTP") << int(KursGrund::HttpFehler) << "HTTP 503";
    QTest::newRow("leer") << int(KursGrund::LeereSeite) << "leere Seite";
    QTest::newRow("groß") << int(KursGrund::SeiteZuGross) << "Seite zu groß";
    QTest::newRow("abgebrochen") << int(KursGrund::Abgebrochen) << "abgebrochen";
    QTest::newRow("nicht gefunden") << int(KursGrund::NichtGefunden) << "Kurs nicht auf der Seite gefunden";
    QTest::newRow("Bereich") << int(KursGrund::AusserhalbBereich) << "Kurs außerhalb des zulässigen Bereichs";
}

// Each reason as the user reads it, and the one message that lists them.
void TestKursabruf::grundTexte() {
    QFETCH(int, grund);
    QFETCH(QString, text);
    const KursFehler f{"Allianz", "DE0008404005", KursGrund(grund), 503};
    QCOMPARE(kursGrundText(f.grund, f.httpStatus), text);
    // The message lists the failures in the order given, each with its own status: 503 for the
    // first where its reason shows one, 404 for BMW. The line breaks are CR LF and belong to the
    // expected text.
    QCOMPARE(kursFehlerText({f, {"BMW", "DE0005190003", KursGrund::HttpFehler, 404}}),
             "Folgende Kurse konnten nicht aktualisiert werden:\r\n\r\nAllianz (DE0008404005): " + text +
                 "\r\nBMW (DE0005190003): HTTP 404\r\n\r\nDie bisher gespeicherten Werte bleiben erhalten.");
}

// Provides an application object and thus an event loop without a GUI, so the network tests also
// run on a machine with no display. The moc file follows because the Q_OBJECT class is declared in
// this source and not in a header.
QTEST_GUILESS_MAIN(TestKursabruf)
#include "tst_kursabruf.moc"
