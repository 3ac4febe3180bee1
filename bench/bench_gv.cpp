// Times entering the "Gewinn/Verlust" page on a book of 100,000 bookings and
// 50,000 orders over nine years (year figures, monthly table, history and
// chart, ranking), each step on its own, and beside it the plain way of
// building the history: one month after the other, five range sums and one
// update per month.
//
// Run offscreen: QT_QPA_PLATFORM=offscreen build/<dir>/bench/bench_gv
#include "buch/Session.h"
#include "common/Clock.h"
#include "db/Database.h"
#include "db/Schema.h"
#include "MonatsSchleife.h"
#include "pages/GVPage.h"
#include "stats/DividendenRanking.h"
#include "stats/Jahresergebnis.h"
#include "stats/Performance.h"
#include "widgets/PerformanceChart.h"

#include <algorithm>
#include <ctime>
#include <functional>
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>
#include <sqlite3.h>

using namespace ww;

namespace {

QTextStream out(stdout);

const QDate kHeute(2026, 12, 15);

QByteArray datum(int i, bool mitZeit) {
    // Spread over January 2018 to December 2026, every day of the month, the 31st included.
    QByteArray d = QByteArray::number(2018 + (i / 7) % 9) + "-" +
                   QByteArray::number(1 + i % 12).rightJustified(2, '0') + "-" +
                   QByteArray::number(1 + (i / 3) % 31).rightJustified(2, '0');
    if (mitZeit)
        d += " " + QByteArray::number(8 + i % 10).rightJustified(2, '0') + ":" +
             QByteArray::number(i % 60).rightJustified(2, '0');
    return d;
}

void buchBauen(const QString& path, int buchungen, int orders) {
    createDatabaseFile(path);
    Database db(path);
    sqlite3* h = db.handle();
    Transaction tx(db);
    const QByteArrayList arten = {"Dividende",  "Einzahlung",      "Auszahlung", "Gebühren",
                                  "Gutschrift", "Steuerausgleich", "Zinsen"};
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h,
                       "INSERT INTO konto (datum, buchungsart, kontoname, betrag, steuern, isin, wertpapier)"
                       " VALUES (?1, ?2, 'Comdirect', ?3, ?4, ?5, ?6);",
                       -1, &st, nullptr);
    for (int i = 0; i < buchungen; ++i) {
        const QByteArray d = datum(i, false), art = arten[i % arten.size()];
        const QByteArray isin = "DE" + QByteArray::number(i % 400).rightJustified(10, '0');
        const QByteArray name = "Wertpapier " + QByteArray::number(i % 400);
        const double betrag = (art == "Auszahlung" || art == "Gebühren" ? -1 : 1) * (1.0 + (i % 500) * 0.13);
        sqlite3_bind_text(st, 1, d.constData(), int(d.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, art.constData(), int(art.size()), SQLITE_TRANSIENT);
        sqlite3_bind_double(st, 3, betrag);
        sqlite3_bind_double(st, 4, (i % 7) * 0.25);
        sqlite3_bind_text(st, 5, isin.constData(), int(isin.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 6, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_prepare_v2(
        h,
        "INSERT INTO orderbuch (datum, art, isin, wertpapier, typ, stueck, kurs, gebuehr, steuern,"
        " preis, gv, gvp, broker) VALUES (?1, ?2, 'DE0000000001', 'Wertpapier 1', 'Aktie', 10, 12.5,"
        " ?3, ?4, 125, ?5, 1.5, 'Comdirect');",
        -1, &st, nullptr);
    for (int i = 0; i < orders; ++i) {
        const QByteArray d = datum(i, true);
        const bool verkauf = i % 2;
        sqlite3_bind_text(st, 1, d.constData(), int(d.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, verkauf ? "Verkauf" : "Kauf", -1, SQLITE_STATIC);
        sqlite3_bind_double(st, 3, 4.9 + (i % 3));
        sqlite3_bind_double(st, 4, verkauf ? (i % 11) * 1.1 : 0.0);
        sqlite3_bind_double(st, 5, verkauf ? ((i % 300) - 120) * 0.77 : 0.0);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    tx.commit();
}

struct Zeit {
    double wand = 0; // wall clock
    double cpu = 0;  // processor time of the process: what the step costs on a busy machine
};

// Medians of several runs after one warm-up run, in milliseconds.
// vorher runs before each run, outside the time.
Zeit messen(const std::function<void()>& schritt, int laeufe = 7, const std::function<void()>& vorher = {}) {
    if (vorher)
        vorher();
    schritt();
    std::vector<double> wand, cpu;
    for (int i = 0; i < laeufe; ++i) {
        if (vorher)
            vorher();
        QElapsedTimer t;
        const std::clock_t c = std::clock();
        t.start();
        schritt();
        wand.push_back(t.nsecsElapsed() / 1e6);
        cpu.push_back(double(std::clock() - c) * 1000.0 / CLOCKS_PER_SEC);
    }
    std::sort(wand.begin(), wand.end());
    std::sort(cpu.begin(), cpu.end());
    return {wand[wand.size() / 2], cpu[cpu.size() / 2]};
}

void zeile(const QString& schritt, const Zeit& z) {
    out << qSetFieldWidth(84) << Qt::left << schritt << qSetFieldWidth(0) << QString::number(z.wand, 'f', 1)
        << " ms (cpu " << QString::number(z.cpu, 'f', 1) << " ms)\n";
    out.flush();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Clock::set(QDateTime(kHeute, QTime(10, 0)));
    QTemporaryDir dir;
    const QString path = dir.filePath("gv.db");
    buchBauen(path, 100000, 50000);
    Session session(dir.path());
    session.connect(path); // creates the indexes a user's book gets when opened
    Database& db = session.db();
    GVPage page(session, nullptr);
    page.resize(1280, 760);

    out << "Book: 100,000 bookings, 50,000 orders, January 2018 to December 2026; today 15.12.2026\n";
    // Every row differs from its new value: the entry after a change early in the book.
    const auto historieVeraltet = [&] { db.exec(QStringLiteral("UPDATE performance SET gvg = -1;")); };
    zeile("page entry, every month row rewritten (figures, months, history, chart, ranking)",
          messen([&] { page.TabSheetGVEnter(); }, 7, historieVeraltet));
    zeile("page entry, book unchanged since the last entry", messen([&] { page.TabSheetGVEnter(); }));
    zeile("  year figures and monthly table", messen([&] {
              jahresergebnis(db, 2026);
              monatstabelle(db, 2026);
          }));
    zeile("  history, grouped (2 queries, 108 updates, 1 transaction)",
          messen([&] { performanceAktualisieren(db, kHeute); }, 7, historieVeraltet));
    zeile("  history, grouped, nothing to write", messen([&] { performanceAktualisieren(db, kHeute); }));
    zeile("  chart points and chart", messen([&] { page.chart()->zeigen(chartPunkte(db, kHeute)); }));
    zeile("  dividend ranking of the year", messen([&] { dividendenRanking(db, 2026); }));
    zeile("history, month by month (540 queries, 108 updates, 1 transaction)", messen([&] {
              Transaction tx(db);
              test::historieMonatsweise(db, kHeute, 2030, true);
              tx.commit();
          }));
    zeile("history, month by month, each update committed alone",
          messen([&] { test::historieMonatsweise(db, kHeute, 2030, true); }, 3));
    return 0;
}
