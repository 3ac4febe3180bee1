// Times one reload of the depot page (valuation + grid fill) on a large book:
// 1,000 positions and 100,000 account bookings.
// Run: QT_QPA_PLATFORM=offscreen build/<dir>/bench/bench_depot_reload
#include "buch/Session.h"
#include "common/Clock.h"
#include "db/Database.h"
#include "db/Schema.h"
#include "depot/DepotRows.h"
#include "depot/Valuation.h"
#include "GrossesBuch.h"
#include "KursAbfrage.h"
#include "pages/DepotPage.h"

#include <algorithm>
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

using namespace ww;

namespace {

// Position i gets the same ISIN and broker that buchungenSchreiben derives from i % 1000, so each
// position owns 100 of the 100,000 bookings. Changing the formula on one side only would break
// that match.
void buildBook(const QString& path) {
    createDatabaseFile(path);
    Database db(path);
    // One transaction spans all 101,000 inserts; without it SQLite would commit each row on its
    // own.
    Transaction tx(db);
    const QStringList types = securityTypes();
    const QStringList brokers = {"Comdirect", "Consorsbank", "Trade Republic"};
    Statement pos(db,
                  "INSERT INTO depot (isin, wertpapier, typ, stueck, kaufkurs, kaufpreis, aktuellerkurs,"
                  " broker, datum, gebuehren, tranchen, sl) VALUES (:ISIN, :WP, :Typ, :S, :KK, :KP, :K, :B,"
                  " :D, :G, :T, :SL);");
    for (int i = 0; i < 1000; ++i) {
        // SQLite takes new bindings only after a stepped statement has been reset.
        pos.reset();
        const double s = 1 + i % 97;
        const double kk = 10 + (i % 300) * 0.37;
        // The price factor runs from 0.80 to 1.20, so the book holds losses and gains. Every fifth
        // row has sl at 0.9 of the purchase price: i = 5 is priced at 0.85, below it, i = 15 at
        // 0.95, above it.
        pos.bindAll({{":ISIN", QStringLiteral("DE%1").arg(i, 10, 10, QLatin1Char('0'))},
                     {":WP", QStringLiteral("Wertpapier %1").arg(i)},
                     {":Typ", types[i % types.size()]},
                     {":S", s},
                     {":KK", kk},
                     {":KP", s * kk},
                     {":K", kk * (0.8 + (i % 41) / 100.0)},
                     {":B", brokers[i % brokers.size()]},
                     {":D", QStringLiteral("2020-%1-15").arg(1 + i % 12, 2, 10, QLatin1Char('0'))},
                     {":G", 4.9},
                     {":T", 1 + i % 3},
                     {":SL", i % 5 == 0 ? kk * 0.9 : 0.0}});
        pos.step();
    }
    // Years 2018 to 2025. As 1,000 is a multiple of 8, all bookings of one position fall in the
    // same year.
    bench::buchungenSchreiben(db, brokers, 18, 8);
    tx.commit();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Declared before the session, so the folder is removed only after the session is destroyed.
    QTemporaryDir dir;
    const QString path = dir.filePath("gross.db");
    QElapsedTimer timer;
    timer.start();
    buildBook(path);
    QTextStream out(stdout);
    out << "book built in " << timer.elapsed() << " ms" << Qt::endl;

    Session session(dir.path());
    session.connect(path); // also creates the indexes, as every open does
    KursAbfrage kurse(session, nullptr);
    DepotPage page(session, kurse, nullptr);
    QList<qint64> times;
    for (int run = 0; run < 10; ++run) {
        timer.restart();
        page.reload();
        // Kept in whole microseconds; the output divides by 1000.0 to get milliseconds.
        times << timer.nsecsElapsed() / 1000;
    }
    out << "first reload: " << times.first() / 1000.0 << " ms" << Qt::endl;
    // The first reload stays at index 0, outside the sort, so the other nine fill 1 to 9 and their
    // median is index 5.
    std::sort(times.begin() + 1, times.end());
    out << "median of the next nine: " << times[5] / 1000.0 << " ms" << Qt::endl;

    // The two halves on their own: valuation, and reading the rows.
    QList<qint64> valuation, rows;
    for (int run = 0; run < 9; ++run) {
        timer.restart();
        depotBewerten(session.db(), false, QDate(2026, 12, 15));
        valuation << timer.nsecsElapsed() / 1000;
        // Restarted so that the row read does not include the valuation before it.
        timer.restart();
        depotPositionen(session.db());
        rows << timer.nsecsElapsed() / 1000;
    }
    std::sort(valuation.begin(), valuation.end());
    std::sort(rows.begin(), rows.end());
    // Index 4 is the middle of nine runs and must change with the loop count.
    out << "median valuation: " << valuation[4] / 1000.0 << " ms, median row read: " << rows[4] / 1000.0
        << " ms" << Qt::endl;
    return 0;
}
