// Times what the undo history costs: a buy and the import of 100,000 order
// lines each plain and recorded as an undoable change, in turn in the same
// run, then undo and redo of the recorded import.
// Run: build/<dir>/bench/bench_undo
#include "common/Clock.h"
#include "csv/CsvArt.h"
#include "csv/CsvImport.h"
#include "db/Database.h"
#include "db/Indexes.h"
#include "db/Schema.h"
#include "demo/DemoBuch.h"
#include "depot/Kauf.h"
#include "OrderDatei.h"
#include "undo/Rueckgaengig.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <unistd.h>
#include <vector>

using namespace ww;

namespace {

constexpr int kKaeufe = 101;
constexpr int kImporte = 5;

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double ms(const std::function<void()>& f) {
    QElapsedTimer t;
    t.start();
    f();
    return t.nsecsElapsed() / 1e6;
}

// An add-buy of the book's first position, as the buy dialog books it.
Kauf zukauf(Database& db) {
    const Row p =
        db.rows(QStringLiteral("SELECT isin, wertpapier, typ, broker FROM depot ORDER BY id LIMIT 1;"))
            .value(0);
    Kauf k;
    k.datum = Clock::now();
    k.isin = p.value(0).toString();
    k.wertpapier = p.value(1).toString();
    k.typ = p.value(2).toString();
    k.broker = p.value(3).toString();
    k.stueck = 10;
    k.kurs = 12.5;
    k.preis = 125;
    k.gebuehr = 4.9;
    return k;
}

void zeile(QTextStream& out, const QString& was, double programm, double bar, double ziel) {
    const double verhaeltnis = programm / bar;
    out << QStringLiteral("%1: recorded %2 ms, plain %3 ms, ratio %4 (target at most %5): %6\n")
               .arg(was)
               .arg(programm, 0, 'f', programm < 10 ? 3 : 0)
               .arg(bar, 0, 'f', bar < 10 ? 3 : 0)
               .arg(verhaeltnis, 0, 'f', 3)
               .arg(ziel, 0, 'f', 2)
               .arg(verhaeltnis <= ziel ? QStringLiteral("met") : QStringLiteral("MISSED"));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    QTextStream out(stdout);

    // (a) A buy on a demo book of ten years, plain and recorded in turn.
    {
        const QString path = dir.filePath(QStringLiteral("kauf.db"));
        createDatabaseFile(path);
        Database db(path);
        const DemoUmfang u = demoBuchAnlegen(db, {60, 10, 7});
        ensureIndexes(db);
        out << QStringLiteral("book for the buys: %1 positions, %2 orders, %3 bookings\n")
                   .arg(u.positionen)
                   .arg(u.orders)
                   .arg(u.buchungen);
        const Kauf k = zukauf(db);
        std::vector<double> plain, recorded;
        for (int i = 0; i < kKaeufe; ++i) {
            // Alternating which goes first keeps a warm cache from favouring one.
            const auto bar = [&] {
                plain.push_back(ms([&] {
                    const Unaufgezeichnet ohneVerlauf(db);
                    if (DepotKaufBuchen(db, k).fehler != Eingabefehler::Keiner)
                        std::abort();
                }));
            };
            const auto aufgezeichnet = [&] {
                recorded.push_back(ms([&] {
                    if (DepotKaufBuchen(db, k).fehler != Eingabefehler::Keiner)
                        std::abort();
                }));
            };
            if (i % 2) {
                bar();
                aufgezeichnet();
            } else {
                aufgezeichnet();
                bar();
            }
        }
        zeile(out, QStringLiteral("buy (median of %1)").arg(kKaeufe), median(recorded), median(plain), 1.10);
    }

    // (b) The import of 100,000 order lines into a fresh book, plain and
    // recorded; (c) undo and redo of the recorded one.
    const QString csvPath = dir.filePath(QStringLiteral("Orders.csv"));
    {
        QFile f(csvPath);
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        f.write(bench::csvFile(bench::orders()));
    }
    std::vector<double> plain, recorded, undo, redo;
    for (int run = 0; run < kImporte; ++run) {
        const QString a = dir.filePath(QStringLiteral("plain.db"));
        const QString b = dir.filePath(QStringLiteral("recorded.db"));
        // The last run's books go first, and their pages reach the disk before
        // anything is timed, so that no run pays for the one before.
        QFile::remove(a);
        QFile::remove(b);
        createDatabaseFile(a);
        createDatabaseFile(b);
        ::sync();
        Database dbA(a);
        Database dbB(b);
        // As the program opens a book: with the indexes of the order book's sorts.
        ensureIndexes(dbA);
        ensureIndexes(dbB);
        ImportErgebnis e, f;
        const auto bar = [&] {
            plain.push_back(ms([&] { e = csvDateiImportieren(dbA, CsvArt::Orders, csvPath); }));
        };
        const auto aufgezeichnet = [&] {
            recorded.push_back(
                ms([&] { f = csvDateiImportierenAlsAenderung(dbB, CsvArt::Orders, csvPath); }));
        };
        if (run % 2) {
            bar();
            ::sync();
            aufgezeichnet();
        } else {
            aufgezeichnet();
            ::sync();
            bar();
        }
        for (const ImportErgebnis& x : {e, f})
            if (x.status != ImportErgebnis::Status::Fertig || x.zeilen != bench::kOrderZeilen) {
                out << "import failed: " << importMeldung(x) << "\n";
                return 1;
            }
        UndoErgebnis u;
        ::sync();
        undo.push_back(ms([&] { u = rueckgaengigMachen(dbB); }));
        if (u.status != UndoStatus::Erledigt || dbB.value("SELECT count(*) FROM orderbuch;").toInt() != 0) {
            out << "undo failed: " << undoMeldung(u) << "\n";
            return 1;
        }
        redo.push_back(ms([&] { u = wiederholen(dbB); }));
        if (u.status != UndoStatus::Erledigt ||
            dbB.value("SELECT count(*) FROM orderbuch;").toInt() != bench::kOrderZeilen) {
            out << "redo failed: " << undoMeldung(u) << "\n";
            return 1;
        }
    }
    zeile(out,
          QStringLiteral("import of %1 order lines (median of %2)").arg(bench::kOrderZeilen).arg(kImporte),
          median(recorded), median(plain), 1.25);
    const double r = median(undo);
    out << QStringLiteral("undo of that import: %1 ms (%2 of the plain import; target under 2000 ms: %3)\n")
               .arg(r, 0, 'f', 0)
               .arg(r / median(plain), 0, 'f', 2)
               .arg(r < 2000 ? QStringLiteral("met") : QStringLiteral("MISSED"));
    out << QStringLiteral("redo of that import: %1 ms (%2 of the plain import)\n")
               .arg(median(redo), 0, 'f', 0)
               .arg(median(redo) / median(plain), 0, 'f', 2);
    out << "each import into a fresh book with the program's indexes\n";
    return 0;
}
