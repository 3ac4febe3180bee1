#pragma once

#include <optional>
#include <QDate>
#include <QStringList>
#include <QVector>

namespace ww {

class Database;

// The figures of one year on the "Gewinn/Verlust" page, four-decimal currency values.
struct Jahreszahlen {
    double kapital = 0;       // deposits and withdrawals from 1 January 2018 to the year's end
    double steuern = 0;       // order taxes + taxes of all bookings − tax adjustments
    double gebuehren = 0;     // order fees − fee bookings (those are negative)
    double gewinnVerlust = 0; // realised result of the order book
    double dividenden = 0;
    double zinsen = 0;
    double ausgleich = 0; // tax adjustments ("Steuerausgleich")
    double gesamt = 0;    // result + dividends − fees + adjustments + interest; taxes stay out
    // gesamt / kapital; none when no capital was paid in.
    std::optional<double> rendite;
};

Jahreszahlen jahresergebnis(Database& db, int jahr);

// One row of the monthly table. Account fees, adjustments and interest enter
// only the month's total.
struct Monatszeile {
    int monat = 0; // 1 to 12
    double gewinnVerlust = 0;
    double dividenden = 0;
    double gesamt = 0;
};

// The twelve months of a year. A month holds the dates from its first day up
// to the text "yyyy-mm-31", so an order on the 31st with a time of day
// belongs to no month.
QVector<Monatszeile> monatstabelle(Database& db, int jahr);

// The choices of the year box: 2018 to 2030, and after that every year up
// to the current one.
QStringList jahreAuswahl(const QDate& heute);

} // namespace ww
