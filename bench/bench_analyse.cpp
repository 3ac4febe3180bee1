// Times the entry of the page "Analyse" on a large book (1,000 positions,
// 20,000 orders, 100,000 bookings, six years of daily value history), beside
// the bare SQL of the same reads in the same run.
// Run: build/<dir>/bench/bench_analyse
#include "analyse/AnalyseDaten.h"
#include "buch/Session.h"
#include "common/Clock.h"
#include "depot/Valuation.h"
#include "GrossesBuch.h"
#include "historie/Wertverlauf.h"
#include "pages/AnalysePage.h"

#include <algorithm>
#include <functional>
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>
#include <vector>

using namespace ww;

namespace {

const QDate kHeute(2026, 12, 15);

double median(const std::function<void()>& f, int laeufe = 9) {
    std::vector<double> t;
    for (int i = 0; i < laeufe; ++i) {
        QElapsedTimer timer;
        timer.start();
        f();
        t.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

// Every row the page is made of, read and dropped, by the statements the
// program runs: the rates' rows, the shares by type, broker and security, the
// value history, the deposits and withdrawals, and the valuation's sums.
double bareSql(Database& db) {
    double summe = bench::renditeZeilen(db);
    for (const char* sql :
         {"SELECT typ, total(marktwert) FROM depot WHERE marktwert > 0 GROUP BY typ;",
          "SELECT broker, total(marktwert) FROM depot WHERE marktwert > 0 GROUP BY broker;",
          "SELECT min(wertpapier), total(marktwert) FROM depot WHERE marktwert > 0 GROUP BY isin;",
          "SELECT datum, marktwert, cash, einlage FROM depotwert WHERE broker = '' ORDER BY datum;",
          "SELECT datum, betrag, kontoname FROM konto WHERE buchungsart IN ('Einzahlung', 'Auszahlung') "
          "ORDER BY datum, id;",
          // The valuation's sums, as it reads them: one pass over the bookings.
          "SELECT total(CASE WHEN buchungsart = 'Einzahlung' OR buchungsart = 'Auszahlung' THEN betrag END), "
          "total(CASE WHEN buchungsart = 'Steuerausgleich' THEN betrag END), "
          "total(CASE WHEN buchungsart = 'Gebühren' THEN betrag END), "
          "total(CASE WHEN buchungsart = 'Zinsen' THEN betrag END), "
          "total(CASE WHEN buchungsart = 'Dividende' THEN betrag END), total(betrag), total(steuern) FROM "
          "konto;",
          "SELECT total(steuern), total(gebuehr), total(gv) FROM orderbuch;",
          "SELECT total(kaufpreis), total(marktwert), total(gv) FROM depot;"}) {
        Statement st(db, QString::fromUtf8(sql));
        while (st.step())
            summe += st.real(1);
    }
    return summe;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Clock::set(QDateTime(kHeute, QTime(10, 0)));
    QTemporaryDir dir;
    const QString path = dir.filePath("gross.db");
    QTextStream out(stdout);
    QElapsedTimer timer;
    timer.start();
    bench::buildBook(path);
    out << "book built in " << timer.elapsed() << " ms" << Qt::endl;

    Session session(dir.path());
    session.connect(path); // the indexes and history tables, as a user's opening makes them
    Database& db = session.db();
    depotBewerten(db, false, kHeute);
    timer.restart();
    const WertverlaufErgebnis w = wertverlaufAufbauen(db, {});
    out << "value history of " << w.tage << " past days worked out in " << timer.elapsed() << " ms"
        << Qt::endl;

    AnalysePage page(session, nullptr);
    page.resize(1280, 760);
    double pruef = 0;
    const double seite = median([&] { page.TabSheetAnalyseEnter(); });
    const double lesen = median([&] { pruef += double(analyseLesen(db, kHeute).positionen.size()); });
    const double sql = median([&] { pruef += bareSql(db); });
    out << QStringLiteral("page entry: %1 ms (target under 200 ms); of which reading: %2 ms; bare SQL of the "
                          "same reads: %3 ms; entry / bare SQL: %4 (target at most 3)\n")
               .arg(seite, 0, 'f', 1)
               .arg(lesen, 0, 'f', 1)
               .arg(sql, 0, 'f', 1)
               .arg(seite / sql, 0, 'f', 2);
    const auto teil = [&](const char* was, const std::function<void()>& f) {
        out << "  " << was << ": " << QString::number(median(f), 'f', 1) << " ms\n";
    };
    teil("shares", [&] { pruef += depotVerteilung(db).summe; });
    teil("value history", [&] { pruef += double(depotwertVerlauf(db, QString(), QDate()).size()); });
    teil("rates of the positions", [&] { pruef += double(positionsRenditen(db, kHeute).size()); });
    teil("deposits and withdrawals", [&] { pruef += double(depotZahlungen(db, QString()).size()); });
    teil("valuation figures (read only)", [&] { pruef += depotUebersichtLesen(db, kHeute).depotUndKonten; });
    teil("time-weighted return", [&] { pruef += depotTtwror(db, QString()).gesamt.wert; });
    out << "(checksum " << pruef << ")" << Qt::endl;
    return 0;
}
