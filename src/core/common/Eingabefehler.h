#pragma once

#include <QString>

namespace ww {

// Why a buy, sale or order edit is refused. The checks of the dialogs and
// the bookings in core return one of these; the dialog shows its text as an
// information message and puts the focus on the field it names.
enum class Eingabefehler {
    Keiner,
    KeinWertpapier,     // no security chosen
    KeineBezeichnung,   // "Kauf (opt.)" without a name
    KeinTyp,            // "Kauf (opt.)" without a type
    StueckNichtPositiv, // quantity not above 0
    StueckUeberBestand, // more sold than the position holds
    PositionFehlt,      // the position was sold or deleted since the dialog opened
    BestandGeaendert,   // the position's quantity or rate changed since the dialog opened
    OrderFehlt,         // the order was deleted since the dialog opened
    DatumUngueltig,     // a typed day that does not exist (31.02.)
    // A value that is not finite or beyond the range a field can hold.
    StueckAusserhalb,
    KursAusserhalb,
    PreisAusserhalb,
    GebuehrAusserhalb,
    SteuernAusserhalb,
    GewinnAusserhalb,
};

QString eingabefehlerText(Eingabefehler fehler);

// The message for a value out of range, naming the field's caption.
QString ausserhalbText(const QString& feld);

// The largest magnitudes a field accepts: quantities and rates, amounts.
inline constexpr double kGrenzeStueck = 1e12;
inline constexpr double kGrenzeKurs = 1e12;
inline constexpr double kGrenzeBetrag = 1e13;

// True when v is finite and |v| <= grenze.
bool imBereich(double v, double grenze);

} // namespace ww
