// Times the rates of all positions (one ordered pass over the orders, one
// over the dividends) on a large book: 1,000 positions, 100,000 account
// bookings, 20,000 orders; beside it the bare SQL reading the same rows.
// Run: build/<dir>/bench/bench_rendite
#include "db/Database.h"
#include "GrossesBuch.h"
#include "rendite/PositionsRendite.h"

#include <algorithm>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

using namespace ww;
using ww::bench::buildBook;
using ww::bench::medianMs;

// Builds the book once, then times both readings in turn within the same loop, so that a slow
// phase of the machine affects both series rather than just one.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath("gross.db");
    QElapsedTimer timer;
    timer.start();
    buildBook(path);
    QTextStream out(stdout);
    out << "book built in " << timer.elapsed() << " ms" << Qt::endl;

    Database db(path, Database::OpenMode::ReadOnly);
    // A fixed date keeps the rates and their count independent of the day of the run.
    const QDate heute(2026, 12, 15);
    QList<qint64> renditen, sql;
    int berechenbar = 0;
    double summe = 0;
    for (int run = 0; run < 11; ++run) {
        timer.restart();
        const std::vector<PositionsRendite> r = positionsRenditen(db, heute);
        // Whole microseconds: 1,234,567 ns is stored as 1234.
        renditen << timer.nsecsElapsed() / 1000;
        // Assigned, not added up, so the line at the end shows the count of the last run.
        berechenbar = int(
            std::count_if(r.begin(), r.end(), [](const PositionsRendite& x) { return x.izf.berechenbar; }));
        // Listed in the first run only, and after its time has been taken, so the printing isn't
        // measured.
        if (run == 0)
            for (const PositionsRendite& x : r)
                if (!x.izf.berechenbar)
                    out << "no rate: " << x.wertpapier << ", " << x.broker << ", since "
                        << x.ersterKauf.toString(Qt::ISODate) << Qt::endl;
        timer.restart();
        // Adds up over the runs, so the printed checksum is eleven times the result of one pass.
        // Printing it also keeps the result in use.
        summe += bench::renditeZeilen(db);
        sql << timer.nsecsElapsed() / 1000;
    }
    out << "positions with a rate: " << berechenbar << " of 1000 (checksum " << summe << ")" << Qt::endl;
    out << "median positionsRenditen: " << medianMs(renditen)
        << " ms, median bare SQL of the same rows: " << medianMs(sql) << " ms" << Qt::endl;
    return 0;
}
