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
    // "yyyy-mm-01", the first day as stored in `performance`.
    QString erster() const;
    // "yyyy-mm-31": the upper bound of a month's dates. As text it is above
    // every day of any month, but below a date on the 31st that carries a
    // time of day, which therefore belongs to no month.
    QString letzter() const;
};

// The month a text "yyyy-mm" names; monat 0 when it names none.
Monat monatAusSchluessel(QStringView schluessel);

// SQL that keeps exactly the rows whose `datum` lies between the first and
// the "-31" bound of its own month, and the key "yyyy-mm" to group them by.
// Two texts that share a prefix enclose only texts with that prefix, so the
// month's bounds can be derived from the date itself.
inline constexpr const char* kMonatsSchluessel = "substr(datum, 1, 7)";
inline constexpr const char* kInnerhalbSeinesMonats =
    "datum BETWEEN substr(datum, 1, 7) || '-01' AND substr(datum, 1, 7) || '-31'";

} // namespace ww
