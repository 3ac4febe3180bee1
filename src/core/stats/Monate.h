#pragma once

#include <QString>

namespace ww {

// A calendar month of the statistics, counted from January of year 0 so
// that consecutive months are consecutive numbers.
struct Monat {
    int jahr = 0;
    int monat = 0; // 1 to 12

    int index() const { return jahr * 12 + monat - 1; }
    static Monat ausIndex(int index) { return {index / 12, index % 12 + 1}; }
    // "yyyy-mm", the month's key.
    QString schluessel() const;
    // "yyyy-mm-01", the first day as stored in `performance`.
    QString erster() const;
    // "yyyy-mm-31": the upper bound of a month's dates. As text it is above
    // every day of any month, but below a date on the 31st that carries a
    // time of day, which therefore belongs to no month.
    QString letzter() const;
};

// The month a key "yyyy-mm" names; monat 0 when it names none.
Monat monatAusSchluessel(QStringView schluessel);

} // namespace ww
