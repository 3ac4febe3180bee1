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

// The dates that are readable for sure: a text "yyyy-mm-dd" of a day that
// exists, 1980 to 2099, alone or with " hh:mm", " hh:mm:ss" or
// " hh:mm:ss.zzz". Every such date is readable (lesbarerTag); the rows that
// fail it, a few in any book, are held by the indexes konto_ohne_tag and
// orderbuch_ohne_tag (db/Indexes), and whoever looks for the unreadable ones checks each
// of them again. No part of it is NULL for any stored value (a NULL would
// leave a row out of NOT (…)).
inline const QString kSicherLesbarerTag = QStringLiteral(
    "typeof(datum) = 'text' AND length(datum) IN (10, 16, 19, 23) AND substr(datum, 1, 10) GLOB "
    "'[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]' AND substr(datum, 1, 4) BETWEEN '1980' AND '2099' AND "
    "date(substr(datum, 1, 10), '+0 days') IS substr(datum, 1, 10) AND (length(datum) = 10 OR "
    "(substr(datum, 11, 6) GLOB ' [0-2][0-9]:[0-5][0-9]' AND substr(datum, 12, 2) < '24' AND "
    "(length(datum) = 16 OR (substr(datum, 17, 3) GLOB ':[0-5][0-9]' AND (length(datum) = 19 OR "
    "substr(datum, 20, 4) GLOB '.[0-9][0-9][0-9]')))))");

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
