#pragma once

#include <algorithm>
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
// read as UTF-8. A file that is not is decided line by line: a line that is
// valid UTF-8 is UTF-8, any other line Windows-1252, the code page older
// exports and spreadsheet programs write. So a file put together from both
// keeps its umlauts on every line. Line ends stay as they are.
QString csvDekodieren(const QByteArray& bytes);

// The lines of a CSV text without their line ends: CR LF, LF and a CR alone
// each end a line. The format quotes nothing, so no field holds a line break
// and every CR or LF ends a line.
class CsvZeilen final {
public:
    explicit CsvZeilen(QStringView text) : m_text(text) {}
    // The next line; false at the end of the text.
    bool naechste(QStringView& zeile);
    // Characters read so far, line ends included.
    qsizetype position() const { return std::min(m_pos, m_text.size()); }

private:
    QStringView m_text;
    qsizetype m_pos = 0;
    // The next LF at or after m_pos (the text's size when there is none),
    // found once for all the lines a CR alone ends before it.
    qsizetype m_lf = -1;
};

// Splits a line into count fields: each field but the last ends at the next
// ";", the last is the rest of the line with blanks around it removed (so it
// keeps any further ";"). False when the line has fewer than count - 1 ";".
bool csvFelder(QStringView line, int count, QList<QStringView>& fields);

} // namespace ww
