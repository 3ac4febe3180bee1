#pragma once

#include <QDate>
#include <QString>

namespace ww {

// One row of `konto`: a booking on a settlement account.
struct Buchung {
    qint64 id = 0;
    // The date text as stored ("yyyy-mm-dd"; imported rows may carry a time).
    QString datum;
    QString buchungsart;
    QString kontoname;
    double betrag = 0.0;
    double steuern = 0.0;
    QString isin;
    QString wertpapier;
    QString notiz;

    QDate datumAlsDatum() const;
    // Bookings written by the dialogs carry the day only.
    void setzeDatum(const QDate& d);
};

// The booking kinds whose amounts the sign rule and the totals name.
inline const QString kDividende = QStringLiteral("Dividende");
inline const QString kEinzahlung = QStringLiteral("Einzahlung");
inline const QString kAuszahlung = QStringLiteral("Auszahlung");
inline const QString kGebuehren = QStringLiteral("Gebühren");
inline const QString kZinsen = QStringLiteral("Zinsen");

// Sign rule of `betrag`, relied upon by every sum over `konto`: withdrawals
// and fees are money out (negative), interest may be either, all else is
// money in (positive). An empty kind counts as "all else".
double betragNachBuchungsart(const QString& art, double eingabe);
// Taxes are kept as a positive amount.
double steuernBetrag(double eingabe);

// The grid's date cell: "dd.mm.yyyy", with the time only when it is not
// midnight; an unreadable text is shown as stored.
QString datumAnzeige(const QString& gespeichert);

enum class BuchungsDialog { Neu, Bearbeiten };

enum class BuchungsFehler {
    Keiner,
    KeineBuchungsart, // only the new-booking dialog asks for it
    KeinWertpapier,   // a dividend must name its security
    BetragAusserhalb, // not finite or beyond the range of an amount
    SteuernAusserhalb,
    BuchungFehlt, // "Buchung bearbeiten": the booking was deleted meanwhile
};

// Which message, if any, stops a save of the booking dialogs.
BuchungsFehler pruefeBuchung(const Buchung& b, BuchungsDialog dialog);
// The amounts alone: finite and within the range of an amount. The writes
// of single bookings refuse what fails here, whatever the caller.
BuchungsFehler pruefeBuchungsBetraege(const Buchung& b);
QString buchungsFehlerText(BuchungsFehler fehler);
// Caption of the message box of the given dialog.
QString buchungsDialogTitel(BuchungsDialog dialog);

} // namespace ww
