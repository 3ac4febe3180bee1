#pragma once

#include "rendite/Izf.h"

#include <QDate>
#include <vector>

namespace ww {

// The depot at the end of one day: wert = market value + cash, zufluss =
// deposits less withdrawals of that day.
struct Tageswert {
    QDate datum;
    double wert = 0;
    double zufluss = 0;
};

struct TtwrorJahr {
    int jahr = 0;
    Rendite rendite;
};

// True time-weighted return over the recorded days.
struct TtwrorErgebnis {
    // False when fewer than two days are recorded: the page shows "keine
    // Daten" and every figure below is not computable.
    bool datenVorhanden = false;
    QDate von, bis;
    qint64 tage = 0;      // von to bis
    Rendite gesamt;       // the whole period
    Rendite annualisiert; // (1 + gesamt)^(365 / days) − 1
    // One per calendar year holding at least one linked day, in order.
    std::vector<TtwrorJahr> jahre;
};

// Links the daily returns r_d = V_d / (V_{d−1} + F_d) − 1: the day's flow F_d
// counts at its start, so money paid in works for the whole day (a deposit
// spent on a buy the same day is then part of the day's base). With
// mitErstemTag the first day is linked too, from a value of 0 before it: a
// history that begins with the book's first money, whose first day's
// deposit, interest or fee counts like any other day's. Without, the first
// row only gives the starting value, its flow already in it: a history that
// begins after money was paid in, whose value before is unknown. Rows are
// sorted by date; a repeated date keeps the later value and adds the flows.
// A year's first link starts from the last value of the year before. The
// period runs from the first to the last recorded day, in days between the
// dates as the IZF counts them.
//
// A day whose base V_{d−1} + F_d ≤ 0 has no rate: when V_d is 0 too (an
// empty depot stays empty) the day is left out of the chain, as it gains
// nothing; otherwise (value from nothing, or a negative base) the day makes
// its calendar year and the whole period not computable. So does a negative
// V_d, which would be a loss beyond −100 %.
TtwrorErgebnis ttwror(std::vector<Tageswert> tage, bool mitErstemTag = true);

// What the page shows for one of the result's rates: "keine Daten" when the
// history holds fewer than two days, else renditeText(r).
QString ttwrorText(const TtwrorErgebnis& e, const Rendite& r);

} // namespace ww
