#pragma once
// The large book of the returns and analysis benchmarks: 1,000 positions
// (20 orders each over six years: buys, and every fifth a partial sale),
// 20,000 orders, 100,000 account bookings, indexes as every opening makes them.

#include "db/Database.h"
#include "db/Indexes.h"
#include "db/Schema.h"

#include <algorithm>
#include <QList>
#include <QStringList>

namespace ww::bench {

// Picked by position number modulo the list's length, so a position, its orders and its bookings
// name the same broker: position 4 gets "Consorsbank" in all three tables.
inline const QStringList kBroker = {"Comdirect", "Consorsbank", "Trade Republic"};

// Pads the number with zeros to ten digits, so 7 becomes DE0000000007. Distinct positions
// therefore get distinct texts of equal length.
inline QString isin(int p) {
    return QStringLiteral("DE%1").arg(p, 10, 10, QLatin1Char('0'));
}

// 100,000 account bookings of every kind, spread over the years ersterJahr
// (two digits, 20xx) and the following ones and over the brokers, each naming
// one of the 1,000 securities.
inline void buchungenSchreiben(Database& db, const QStringList& brokers, int ersterJahr, int jahre) {
    const QStringList kinds = bookingKinds();
    Statement booking(db,
                      "INSERT INTO konto (datum, buchungsart, kontoname, betrag, steuern, isin, wertpapier)"
                      " VALUES (:D, :A, :K, :B, :S, :ISIN, :WP);");
    for (int i = 0; i < 100000; ++i) {
        booking.reset();
        const int p = i % 1000;
        booking.bindAll({{":D", QStringLiteral("20%1-%2-%3")
                                    .arg(ersterJahr + i % jahre)
                                    .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                                    .arg(1 + i % 28, 2, 10, QLatin1Char('0'))},
                         {":A", kinds[i % kinds.size()]},
                         {":K", brokers[p % brokers.size()]},
                         {":B", 1.0 + (i % 500) * 0.13},
                         {":S", 0.25},
                         {":ISIN", isin(p)},
                         {":WP", QStringLiteral("Wertpapier %1").arg(p)}});
        booking.step();
    }
}

// The middle of a list of run times in microseconds, in milliseconds.
inline double medianMs(QList<qint64> t) {
    std::sort(t.begin(), t.end());
    return t[t.size() / 2] / 1000.0;
}

inline void buildBook(const QString& path) {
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
    buchungenSchreiben(db, kBroker, 19, 6);
    tx.commit();
    ensureIndexes(db); // as every opening does
}

// The rows the rates are made of, read and dropped.
inline double renditeZeilen(Database& db) {
    double summe = 0;
    Statement d(
        db, "SELECT id, wertpapier, isin, typ, broker, stueck, aktuellerkurs, kaufpreis, gebuehren, datum "
            "FROM depot ORDER BY UPPER(wertpapier), id;");
    while (d.step())
        summe += d.real(5) + d.text(2).size() + d.text(4).size() + d.text(9).size();
    Statement o(db,
                "SELECT datum, art, isin, broker, stueck, gebuehr, steuern, preis FROM orderbuch NOT INDEXED "
                "ORDER BY datum, id;");
    while (o.step())
        summe += o.real(4) + o.text(0).size() + o.text(1).size() + o.text(2).size() + o.text(3).size();
    // As the program reads them: from the dividend index, put in date order afterwards.
    Statement k(db, "SELECT datum, isin, kontoname, betrag, id FROM konto WHERE buchungsart = 'Dividende';");
    while (k.step())
        summe += k.real(3) + k.text(0).size() + k.text(1).size() + k.text(2).size();
    return summe;
}

} // namespace ww::bench
