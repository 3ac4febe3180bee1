#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace ww {

// German number and date texts, independent of the machine's locale.

// Plain decimal text with '.' and no grouping, rounded halves away from zero
// on the value's 15 significant digits; never "-0.00".
QString fixedText(double x, int decimals);
// The value fixedText's text reads as, without building the text.
double fixedTextValue(double x, int decimals);
// The 15 significant decimal digits of |x| (finite) without the point, and the
// power of ten of the first digit: 0,00125 gives "125000000000000" and -3.
QByteArray significantDigits(double x, int* exponent);

// German number: ',' decimal separator, '.' thousands separator when grouped.
QString formatNumber(double x, int decimals, bool grouped = true);

QString formatEuro(double x);           // "#,0.00 €"
QString formatRate(double x);           // "#,0.0000 €"
QString formatPercent(double x);        // "0.00 %" (grids)
QString formatPercentGrouped(double x); // "#,0.00 %" (summaries)
// "#,0" for whole quantities, else 8 decimals for "Krypto" and 5 for others.
QString formatQuantity(double x, const QString& typ);
int quantityDecimals(const QString& typ);

// How a typed or pasted number text reads. German forms: "1.234,56",
// "-12,5", "12,50 €" (a trailing "€" or "%" and blanks around it), and a
// lone dot as the decimal point where it cannot be grouping ("12.5",
// "0.125", "1234.5"). "1.234" reads as 1234, the German way; since it could
// also be 1,234 the reading says so, and a field shows its value before use.
struct NumberReading {
    enum class State {
        Number,  // a complete number
        Partial, // no number yet, but the start of one: "", "-", "1.234."
        Invalid, // never a number: "1,2.3", "12a", beyond the double range
    };
    State state = State::Invalid;
    double value = 0.0;
    // A lone dot before three digits ("1.234") read as thousands separator.
    bool groupingGuessed = false;
    QChar unit; // u'€' or u'%' when the text ends with one, else null
};
NumberReading readGermanNumber(QStringView text);

// The value of readGermanNumber; ok false (and 0) when the text is no complete number.
double parseGermanNumber(QStringView text, bool* ok = nullptr);

QString formatDate(const QDate& d);               // "dd.mm.yyyy"
QString formatOrderDateTime(const QDateTime& dt); // "dd.mm.yyyy hh:mm"
QString formatPriceTime(const QDateTime& dt);     // "dd.mm.yyyy | hh:mm"

// Stored date texts.
QString storedDate(const QDate& d);               // "yyyy-mm-dd"
QString storedDateTimeShort(const QDateTime& dt); // "yyyy-mm-dd hh:nn"
QString storedDateTimeLong(const QDateTime& dt);  // "yyyy-mm-dd hh:nn:ss.zzz"
// The date and time to the minute, seconds and milliseconds 0: what a date
// and time picker shows, and so what an order taken from it holds.
QDateTime aufMinute(const QDateTime& dt);
// Reads any of the stored forms (also with 'T'); invalid when empty or unreadable.
QDateTime parseStoredDateTime(const QString& text);
QDate parseStoredDate(const QString& text);

// Display texts read straight from a stored date text, without building a
// QDateTime (no time-zone lookup; a grid asks for thousands of them). Each is
// empty for an empty or unreadable text, and for a date that does not exist.
QString orderDateTimeText(QStringView stored); // "dd.mm.yyyy hh:mm"
QString priceTimeText(QStringView stored);     // "dd.mm.yyyy | hh:mm"
// "dd.mm.yyyy", with " hh:mm:ss" appended when the time is not midnight.
QString dayTimeText(QStringView stored);

// Whether a value shows a leading "-" when written with that many decimals.
bool showsMinus(double x, int decimals);

} // namespace ww
