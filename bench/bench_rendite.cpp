// Times the rates of all positions (one ordered pass over the orders, one
// over the dividends) on a large book: 1,000 positions, 100,000 account
// bookings, 20,000 orders; beside it the bare SQL reading the same rows.
// Run: build/<dir>/bench/bench_rendite
#include "db/Database.h"
#include "db/Indexes.h"
#include "db/Schema.h"
#include "rendite/PositionsRendite.h"

#include <algorithm>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

using namespace ww;

namespace {

const QStringList kBroker = {"Comdirect", "Consorsbank", "Trade Republic"};

QString isin(int p) {
    return QStringLiteral("DE%1").arg(p, 10, 10, QLatin1Char('0'));
}

void buildBook(const QString& path) {
    createDatabaseFile(path);
    Database db(path);
    Transaction tx(db);
    // 20 orders per position over six years: buys, and every fifth a partial sale of one piece.
    Statement order(
        db, "INSERT INTO orderbuch (datum, art, isin, wertpapier, typ, stueck, kurs, gebuehr, steuern,"
            " preis, broker) VALUES (:D, :A, :ISIN, :WP, 'Aktie', :S, :K, :G, :St, :P, :B);");
    Statement pos(db,
                  "INSERT INTO depot (isin, wertpapier, typ, stueck, kaufkurs, kaufpreis, aktuellerkurs,"
                  " broker, datum, gebuehren, tranchen) VALUES (:ISIN, :WP, 'Aktie', :S, :KK, :KP, :K, :B,"
                  " :D, :G, 16);");
    for (int p = 0; p < 1000; ++p) {
        double stueck = 0, kaufpreis = 0;
        const double kurs = 10 + (p % 300) * 0.37;
        for (int n = 0; n < 20; ++n) {
            const bool verkauf = n % 5 == 4;
            const double s = verkauf ? 1 : 2 + n % 3;
            const double k = kurs * (1 + n * 0.01);
            order.reset();
            order.bindAll({{":D", QStringLiteral("20%1-%2-%3 10:%4")
                                      .arg(19 + n / 4)
                                      .arg(1 + (n % 4) * 3, 2, 10, QLatin1Char('0'))
                                      .arg(1 + p % 28, 2, 10, QLatin1Char('0'))
                                      .arg(p % 60, 2, 10, QLatin1Char('0'))},
                           {":A", verkauf ? "Verkauf" : "Kauf"},
                           {":ISIN", isin(p)},
                           {":WP", QStringLiteral("Wertpapier %1").arg(p)},
                           {":S", s},
                           {":K", k},
                           {":G", 4.9},
                           {":St", verkauf ? 1.5 : 0.0},
                           {":P", s * k},
                           {":B", kBroker[p % kBroker.size()]}});
            order.step();
            stueck += verkauf ? -s : s;
            kaufpreis += verkauf ? -s * kurs : s * k;
        }
        pos.reset();
        pos.bindAll({{":ISIN", isin(p)},
                     {":WP", QStringLiteral("Wertpapier %1").arg(p)},
                     {":S", stueck},
                     {":KK", kaufpreis / stueck},
                     {":KP", kaufpreis},
                     {":K", kurs * 1.2},
                     {":B", kBroker[p % kBroker.size()]},
                     {":D", QStringLiteral("2019-01-%1").arg(1 + p % 28, 2, 10, QLatin1Char('0'))},
                     {":G", 16 * 4.9}});
        pos.step();
    }
    const QStringList kinds = bookingKinds();
    Statement booking(db,
                      "INSERT INTO konto (datum, buchungsart, kontoname, betrag, steuern, isin, wertpapier)"
                      " VALUES (:D, :A, :K, :B, :S, :ISIN, :WP);");
    for (int i = 0; i < 100000; ++i) {
        booking.reset();
        const int p = i % 1000;
        booking.bindAll({{":D", QStringLiteral("20%1-%2-%3")
                                    .arg(19 + i % 6)
                                    .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                                    .arg(1 + i % 28, 2, 10, QLatin1Char('0'))},
                         {":A", kinds[i % kinds.size()]},
                         {":K", kBroker[p % kBroker.size()]},
                         {":B", 1.0 + (i % 500) * 0.13},
                         {":S", 0.25},
                         {":ISIN", isin(p)},
                         {":WP", QStringLiteral("Wertpapier %1").arg(p)}});
        booking.step();
    }
    tx.commit();
    ensureIndexes(db); // as every opening does
}

// The rows the rates are made of, read and dropped.
double bareSql(Database& db) {
    double summe = 0;
    Statement d(
        db, "SELECT id, wertpapier, isin, typ, broker, stueck, aktuellerkurs, kaufpreis, gebuehren, datum "
            "FROM depot ORDER BY UPPER(wertpapier), id;");
    while (d.step())
        summe += d.real(5) + d.text(2).size() + d.text(4).size() + d.text(9).size();
    Statement o(db, "SELECT datum, art, isin, broker, stueck, gebuehr, steuern, preis FROM orderbuch "
                    "ORDER BY datum, id;");
    while (o.step())
        summe += o.real(4) + o.text(0).size() + o.text(1).size() + o.text(2).size() + o.text(3).size();
    Statement k(db, "SELECT datum, isin, kontoname, betrag FROM konto WHERE buchungsart = 'Dividende' "
                    "ORDER BY datum, id;");
    while (k.step())
        summe += k.real(3) + k.text(0).size() + k.text(1).size() + k.text(2).size();
    return summe;
}

double median(QList<qint64> t) {
    std::sort(t.begin(), t.end());
    return t[t.size() / 2] / 1000.0;
}

} // namespace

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
    const QDate heute(2026, 12, 15);
    QList<qint64> renditen, sql;
    int berechenbar = 0;
    double summe = 0;
    for (int run = 0; run < 11; ++run) {
        timer.restart();
        const std::vector<PositionsRendite> r = positionsRenditen(db, heute);
        renditen << timer.nsecsElapsed() / 1000;
        berechenbar = int(
            std::count_if(r.begin(), r.end(), [](const PositionsRendite& x) { return x.izf.berechenbar; }));
        if (run == 0)
            for (const PositionsRendite& x : r)
                if (!x.izf.berechenbar)
                    out << "no rate: " << x.wertpapier << ", " << x.broker << ", since "
                        << x.ersterKauf.toString(Qt::ISODate) << Qt::endl;
        timer.restart();
        summe += bareSql(db);
        sql << timer.nsecsElapsed() / 1000;
    }
    out << "positions with a rate: " << berechenbar << " of 1000 (checksum " << summe << ")" << Qt::endl;
    out << "median positionsRenditen: " << median(renditen)
        << " ms, median bare SQL of the same rows: " << median(sql) << " ms" << Qt::endl;
    return 0;
}
