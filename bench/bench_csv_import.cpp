// Times the import of 100,000 order lines from a CSV file beside the bare SQL
// insert of the same rows (values already in memory, one transaction, one
// prepared statement bound by index), and the export of the same order book.
// Run: build/<dir>/bench/bench_csv_import
#include "csv/CsvArt.h"
#include "csv/CsvExport.h"
#include "csv/CsvImport.h"
#include "db/Database.h"
#include "db/Indexes.h"
#include "db/Schema.h"
#include "OrderDatei.h"

#include <algorithm>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>
#include <sqlite3.h>
#include <vector>

using namespace ww;

namespace {

using bench::Order;
constexpr int kLines = bench::kOrderZeilen;

// Goes through the connection's raw handle, so the cost of the Statement wrapper stays out of the
// time. The caller's rows must stay unchanged while this runs, since their bytes are bound in
// place.
void bareInsert(Database& db, const std::vector<Order>& rows) {
    sqlite3* h = db.handle();
    sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(
        h,
        "INSERT INTO orderbuch (datum, art, isin, wertpapier, typ, stueck, kurs, gebuehr, steuern, "
        "preis, gv, gvp, broker) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)",
        -1, &st, nullptr);
    for (const Order& o : rows) {
        // SQLite numbers parameters from 1. The five texts take 1 to 5, the seven numbers 6 to 12,
        // and i stands at 13 when the broker is bound. Both loops must follow the column order of
        // the INSERT.
        int i = 1;
        for (const QByteArray* t : {&o.datum, &o.art, &o.isin, &o.wertpapier, &o.typ}) {
            // SQLITE_STATIC tells SQLite not to copy the bytes. That holds because the row
            // outlives the step that reads them.
            sqlite3_bind_text(st, i++, t->constData(), int(t->size()), SQLITE_STATIC);
        }
        for (double x : {o.stueck, o.kurs, o.gebuehr, o.steuern, o.preis, o.gv, o.gvp})
            sqlite3_bind_double(st, i++, x);
        sqlite3_bind_text(st, i, o.broker.constData(), int(o.broker.size()), SQLITE_STATIC);
        sqlite3_step(st);
        // Makes the statement ready for the next row's bindings without preparing it again.
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
}

// Takes the vector by value, so sorting leaves the caller's list in run order. It must not be
// empty; of five values it returns the third smallest.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    QTextStream out(stdout);
    const std::vector<Order> rows = bench::orders();
    const QString csvPath = dir.filePath(QStringLiteral("Orders.csv"));
    {
        // The block ends the file's life, so everything is flushed and closed before its size is
        // read and the import opens it.
        QFile f(csvPath);
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        f.write(bench::csvFile(rows));
    }
    out << "file: " << kLines << " order lines, " << QFileInfo(csvPath).size() / 1024 << " KiB\n";

    std::vector<double> program, bare, bareCache, exportTimes;
    // The run number in each name gives every run three new databases, so no insert meets rows
    // left by an earlier run.
    for (int run = 0; run < 5; ++run) {
        const QString a = dir.filePath(QStringLiteral("import%1.db").arg(run));
        const QString b = dir.filePath(QStringLiteral("bare%1.db").arg(run));
        const QString c = dir.filePath(QStringLiteral("bareCache%1.db").arg(run));
        createDatabaseFile(c);
        Database dbC(c);
        ensureIndexes(dbC);
        // A negative cache size counts KiB, so this is 64 MiB. The setting belongs to the
        // connection and leaves dbA and dbB as they were.
        dbC.exec(QStringLiteral("PRAGMA cache_size = -65536"));
        createDatabaseFile(a);
        createDatabaseFile(b);
        Database dbA(a);
        Database dbB(b);
        // As the program opens a book: with the indexes of the order book's sorts.
        ensureIndexes(dbA);
        // The bare insert has to maintain the same indexes as the import, or the ratio would
        // compare different work.
        ensureIndexes(dbB);
        QElapsedTimer t;
        t.start();
        const ImportErgebnis e = csvDateiImportieren(dbA, CsvArt::Orders, csvPath);
        program.push_back(t.nsecsElapsed() / 1e6);
        // Checked after the time is taken, so the check is not part of it. A failed or partial
        // import ends the program, as its time would not stand for all lines.
        if (e.status != ImportErgebnis::Status::Fertig || e.zeilen != kLines) {
            out << "import failed: " << importMeldung(e) << "\n";
            return 1;
        }
        t.restart();
        bareInsert(dbB, rows);
        bare.push_back(t.nsecsElapsed() / 1e6);
        t.restart();
        bareInsert(dbC, rows);
        bareCache.push_back(t.nsecsElapsed() / 1e6);
        t.restart();
        // Exports what the import above put into dbA, so it has to come after it.
        if (csvExportieren(dbA, CsvArt::Orders, dir.filePath(QStringLiteral("export%1.csv").arg(run)))
                .status != ExportErgebnis::Status::Geschrieben)
            return 1;
        exportTimes.push_back(t.nsecsElapsed() / 1e6);
    }
    // The ratio divides two medians rather than averaging the ratios of single runs.
    const double p = median(program), s = median(bare);
    out << QStringLiteral("import of %1 order lines: %2 ms (bare SQL insert of the same rows: %3 ms, %4x)\n")
               .arg(kLines)
               .arg(p, 0, 'f', 0)
               .arg(s, 0, 'f', 0)
               .arg(p / s, 0, 'f', 1);
    out << QStringLiteral("bare SQL insert with the import's 64 MiB page cache: %1 ms (import %2x)\n")
               .arg(median(bareCache), 0, 'f', 0)
               .arg(p / median(bareCache), 0, 'f', 1);
    out << QStringLiteral("export of the %1 orders: %2 ms\n").arg(kLines).arg(median(exportTimes), 0, 'f', 0);
    out << "median of 5 runs, each into a fresh database\n";
    return 0;
}
