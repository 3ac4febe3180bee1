#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

namespace ww {

// The text forms of the CSV files: numbers, encodings and fields.

// A number as a CSV field: German decimal comma, up to 15 significant digits,
// no thousands separator, no trailing zeros, never an exponent ("12,5",
// "1000", "0,00000001"). Zero is "0".
QString csvZahl(double x);

// Reads a CSV number field (decimal comma, optional sign, optional exponent,
// blanks around it allowed; no thousands separator, no decimal point). The
// value is multiplied by 10^shift on its decimal digits, so "0,125" with
// shift 2 gives exactly 12.5. ok is false for anything else, for infinity
// and for a value out of range.
double csvZahlLesen(QStringView text, int shift, bool* ok);

// The file's bytes as text: valid UTF-8 (with or without byte-order mark) is
// read as UTF-8, anything else as Windows-1252, the code page older exports
// and spreadsheet programs write.
QString csvDekodieren(const QByteArray& bytes);

// Splits a line into count fields: each field but the last ends at the next
// ";", the last is the rest of the line with blanks around it removed (so it
// keeps any further ";"). False when the line has fewer than count - 1 ";".
bool csvFelder(QStringView line, int count, QList<QStringView>& fields);

} // namespace ww
