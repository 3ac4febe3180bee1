// Times a price update of 50 securities against a local server that answers
// each request after 300 ms: the concurrent update (at most four requests per
// server at once) beside the same securities fetched one at a time.
//
//   bench_kurse
#include "HttpTestServer.h"
#include "prices/Kursaktualisierung.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>

using namespace ww;

// Serves one saved page under a separate path for each security and points the settings at the
// local server. The same list is then fetched twice, first in a single call, then with one call
// per security, so both times cover equal work. The exit code is 0 only if both passes return a
// result for every security.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int anzahl = 50;
    const int verzoegerungMs = 300;
    QFile f(QStringLiteral(WW_FIXTURES "/kurse/ariva.html"));
    if (!f.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray seite = f.readAll();

    QVector<KursZiel> ziele;
    test::HttpTestServer server;
    server.setVerzoegerung(verzoegerungMs);
    for (int i = 0; i < anzahl; ++i) {
        // Zero-padded to ten digits, so i = 7 gives DE0000000007 and no two securities share a
        // path.
        const QString isin = QStringLiteral("DE%1").arg(i, 10, 10, QLatin1Char('0'));
        ziele.append({i + 1, QStringLiteral("Wertpapier %1").arg(i), isin, QStringLiteral("Aktie")});
        server.setze(QStringLiteral("/") + isin + QStringLiteral("/kurs"), {200, seite});
    }
    InternetEinstellungen e = standardInternetEinstellungen();
    e.arivaUrl = server.url();

    QTextStream out(stdout);
    QElapsedTimer uhr;
    uhr.start();
    const KursLauf gleichzeitig = kurseAbrufen(e, ziele);
    const qint64 msGleichzeitig = uhr.elapsed();
    // Read before the second pass, so the peak describes the concurrent run alone.
    const int offen = server.hoechstensOffen();

    uhr.restart();
    int gut = 0;
    // Each call must return before the next starts: at one request each, 50 x 300 ms makes at
    // least 15 s, against 13 rounds of four, about 3.9 s.
    for (const KursZiel& z : ziele)
        gut += int(kurseAbrufen(e, {z}).ergebnisse.size());
    const qint64 msEinzeln = uhr.elapsed();

    out << anzahl << " Wertpapiere, Antwort nach " << verzoegerungMs << " ms\n"
        << "gleichzeitig:  " << msGleichzeitig << " ms (" << gleichzeitig.ergebnisse.size()
        << " Kurse, höchstens " << offen << " Anfragen offen)\n"
        << "nacheinander: " << msEinzeln << " ms (" << gut << " Kurse)\n"
        << "Verhältnis:    " << QString::number(double(msGleichzeitig) / double(msEinzeln), 'f', 3) << "\n";
    return gleichzeitig.ergebnisse.size() == anzahl && gut == anzahl ? 0 : 1;
}
