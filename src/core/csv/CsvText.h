#pragma once

#include <algorithm>
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>
#include <vector>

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

// The records of a CSV text, one after the other. A record is a line, or
// several lines when a quoted field holds line breaks; CR LF, LF and a CR
// alone each end a line (CRs right before an LF end it with the LF). Fields
// are separated by ";". A field that begins with a double quote and whose
// closing quote is followed by ";" or the end of the line is quoted (RFC
// 4180): it holds what stands between the quotes, ";" and line breaks
// included, with "" for one quote; a quote that opens a field and never
// closes is an error. Any other field is read as it stands, quotes and all,
// as the files this program writes quote nothing.
class CsvSaetze final {
public:
    explicit CsvSaetze(QStringView text) : m_text(text) {}

    enum class Ergebnis {
        Satz,       // a record of the count fields asked for
        Ende,       // the text is read
        LeereZeile, // an empty line: the imports end there
        ZuWenig,    // fewer fields than asked for (gefunden())
        Offen,      // a quoted field whose quote never closes (spalte())
    };

    // Reads the next record as count fields: each field but the last ends
    // at a ";", the last is the rest of the record (further fields joined by
    // their ";") with blanks around it removed. The fields stay valid until
    // the next call.
    Ergebnis naechster(int count, QList<QStringView>& fields);
    // The line the record read last begins on (the first line is 1); for
    // Offen the line the unclosed field begins on.
    int zeile() const { return m_zeile; }
    // The fields of a record that had too few.
    int gefunden() const { return m_gefunden; }
    // The field, counted from 1, whose quote never closes.
    int spalte() const { return m_spalte; }
    // Characters read so far, line ends included.
    qsizetype position() const { return m_pos; }

private:
    struct Feld {
        QStringView text;
        bool quotiert = false;
    };
    // One field from the current position, which is left on the ";" or
    // line end after it; false when its quote never closes.
    bool feldLesen(Feld& feld);
    bool amZeilenende() const;
    void zeilenendeUeberspringen();
    QStringView eigen(QString text);

    QStringView m_text;
    qsizetype m_pos = 0;
    int m_naechsteZeile = 1;
    int m_zeile = 0;
    int m_gefunden = 0;
    int m_spalte = 0;
    // Texts a field had to be rebuilt into ("" made one quote, the last
    // field's pieces joined), which its view points into.
    std::vector<QString> m_eigene;
};

} // namespace ww
