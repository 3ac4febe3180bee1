/*
 * Makes one set of orders in two forms, so that an import and a plain insert can be timed on the
 * same content. orders() derives each row from its index, and csvFile() turns those rows into the
 * text of a file, with csvZahl() formatting the numbers.
 */
#pragma once

// The order file of the import benchmarks: 100,000 lines in the export's
// layout, the same in every run, and the rows it holds.
#include <QByteArray>
#include <QLatin1Char>
#include <QString>
#include <vector>

namespace ww::bench {

constexpr int kOrderZeilen = 100000;

// Texts are kept as UTF-8 bytes, ready to be bound or written without conversion.
struct Order {
    QByteArray datum, art, isin, wertpapier, typ, broker;
    double stueck, kurs, gebuehr, steuern, preis, gv, gvp;
};

inline std::vector<Order> orders() {
    const QByteArray brokers[] = {"Comdirect", "Consorsbank", "Trade Republic"};
    const QByteArray typen[] = {"Aktie", "ETF", "Fond", "Krypto"};
    std::vector<Order> out;
    out.reserve(kOrderZeilen);
    for (int i = 0; i < kOrderZeilen; ++i) {
        Order o;
        o.datum = QStringLiteral("20%1-%2-%3 %4:%5")
                      .arg(18 + i % 8)
                      .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                      .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                      .arg(8 + i % 10, 2, 10, QLatin1Char('0'))
                      .arg(i % 60, 2, 10, QLatin1Char('0'))
                      .toUtf8();
        // Every third row, starting with the first, is a sale. Taxes, gv and gvp are nonzero only
        // there, and since the broker uses the same remainder, all sales belong to "Comdirect".
        o.art = i % 3 ? "Kauf" : "Verkauf";
        o.isin = QStringLiteral("DE%1").arg(i % 1000, 10, 10, QLatin1Char('0')).toUtf8();
        o.wertpapier = "Wertpapier Müller " + QByteArray::number(i % 1000);
        o.typ = typen[i % 4];
        o.stueck = 1 + i % 97;
        o.kurs = 10 + (i % 300) * 0.37;
        o.gebuehr = 4.9;
        o.steuern = i % 3 ? 0 : 12.34;
        o.preis = o.stueck * o.kurs;
        // For sales this runs from -25.5 to 73.5, so losses and gains both occur; i = 3 gives
        // -22.5.
        o.gv = i % 3 ? 0 : -25.5 + i % 100;
        o.gvp = i % 3 ? 0 : 3.25;
        o.broker = brokers[i % 3];
        out.push_back(o);
    }
    return out;
}

inline QByteArray csvZahl(double x) {
    // Fifteen significant digits hide binary rounding noise: 10.37 becomes 10,37.
    return QByteArray::number(x, 'g', 15).replace('.', ',');
}

inline QByteArray csvFile(const std::vector<Order>& rows) {
    // The names must stay in the order in which the loop joins the fields. Nothing is quoted,
    // which works because no generated value contains a semicolon or a quote.
    QByteArray file = "Datum;Art;ISIN;Wertpapier;Typ;Stueck;Kurs;Gebuehren;Steuern;Preis;Gewinn/Verlust;GV "
                      "Prozent;Broker\r\n";
    // gvp is written as a fraction: 3.25 in the row becomes 0,0325 in the file.
    for (const Order& o : rows)
        file += o.datum + ';' + o.art + ';' + o.isin + ';' + o.wertpapier + ';' + o.typ + ';' +
                csvZahl(o.stueck) + ';' + csvZahl(o.kurs) + ';' + csvZahl(o.gebuehr) + ';' +
                csvZahl(o.steuern) + ';' + csvZahl(o.preis) + ';' + csvZahl(o.gv) + ';' +
                csvZahl(o.gvp / 100) + ';' + o.broker + "\r\n";
    return file;
}

} // namespace ww::bench
