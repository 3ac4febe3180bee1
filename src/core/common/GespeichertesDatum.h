#pragma once

#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <QStringView>

namespace ww {

// The one rule for a stored date text that the figures read (orders,
// bookings, positions, the value and the price history) and the imports
// write.

// The days the program handles, those its date pickers offer: from
// 1980-01-01 to 2099-12-31.
inline constexpr int kErstesLesbaresJahr = 1980;
inline constexpr int kLetztesLesbaresJahr = 2099;

// The day of a stored date text; invalid when the program cannot read it.
// Readable is exactly one of the stored forms "yyyy-mm-dd",
// "yyyy-mm-dd hh:nn", "yyyy-mm-dd hh:nn:ss" and "yyyy-mm-dd hh:nn:ss.zzz"
// (the time also after a 'T'), naming a day and a time that exist in the
// years the program handles; no blank around it, nothing after it. Such a text sorts and compares as its day
// and time do, which every query by date relies on. The bytes are the text's UTF-8.
QDate lesbarerTag(QStringView gespeichert);
QDate lesbarerTag(QByteArrayView utf8);
inline bool datumLesbar(QStringView gespeichert) {
    return lesbarerTag(gespeichert).isValid();
}

// The column in a SELECT as lesbarerTag reads it: its text, NULL for a value
// of another kind (a number, a blob), which no figure reads as a day.
QString datumSpalteSql(const QString& spalte);

// What a date column stores.
enum class Datumsspalte {
    Tag,     // "yyyy-mm-dd"
    TagZeit, // "yyyy-mm-dd hh:nn", or "yyyy-mm-dd hh:nn:ss.zzz" when seconds are given
};

// A date field of a file in the stored form of its column: "dd.mm.yyyy" or
// "yyyy-mm-dd", each alone or followed by a blank (or a 'T' after the second)
// and "hh:mm", "hh:mm:ss" or "hh:mm:ss.zzz", blanks around allowed. A day
// column drops the time, a date-time column without one takes 00:00. Empty
// when the field is none of these or its result is not a readable stored
// date (lesbarerTag).
QString datumAusDatei(QStringView feld, Datumsspalte spalte);

// The sentence for a date field that datumAusDatei refused, naming the column
// and the field (made fit for a message).
QString datumFehlerText(int spalte, QStringView feld);

} // namespace ww
