/*
 * Holds the rules for a single booking without touching the database: how its date is read and
 * written, which sign its amounts carry, and what stops a save. A check returns the first failure
 * as a BuchungsFehler, which buchungsFehlerText turns into the message. The functions keep no
 * state, so dialogs and database writes can share them.
 */
#include "accounts/Buchung.h"

#include "common/Eingabefehler.h"
#include "common/Formats.h"

#include <QTime>

namespace ww {

QDate Buchung::datumAlsDatum() const {
    return parseStoredDate(datum);
}

void Buchung::setzeDatum(const QDate& d) {
    datum = storedDate(d);
}

// The kind is compared exactly. A withdrawal of 50 or -50 gives -50, a deposit of -50 gives 50,
// and interest of -3 stays -3. Applying the rule again changes nothing, so a stored amount may
// pass through it once more.
double betragNachBuchungsart(const QString& art, double eingabe) {
    double b = eingabe;
    if (art == kAuszahlung || art == kGebuehren) {
        if (b > 0)
            b = -b;
    } else if (art != kZinsen) {
        if (b < 0)
            b = -b;
    }
    return b == 0.0 ? 0.0 : b; // no "-0" in the table
}

double steuernBetrag(double eingabe) {
    // A negative zero is not below zero, so the inner test turns it into a plain 0.
    return eingabe < 0 ? -eingabe : (eingabe == 0.0 ? 0.0 : eingabe);
}

QString datumAnzeige(const QString& gespeichert) {
    // Read from the text: a grid asks this for every booking it shows.
    const QString text = dayTimeText(gespeichert);
    return text.isEmpty() ? gespeichert : text;
}

// The order decides which message appears when several things are wrong: kind, security, then
// amounts. Editing accepts an empty kind.
BuchungsFehler pruefeBuchung(const Buchung& b, BuchungsDialog dialog) {
    if (dialog == BuchungsDialog::Neu && b.buchungsart.isEmpty())
        return BuchungsFehler::KeineBuchungsart;
    // A name of blanks only would leave the dividend without a security as well.
    if (b.buchungsart == kDividende && b.wertpapier.trimmed().isEmpty())
        return BuchungsFehler::KeinWertpapier;
    return pruefeBuchungsBetraege(b);
}

BuchungsFehler pruefeBuchungsBetraege(const Buchung& b) {
    if (!imBereich(b.betrag, kGrenzeBetrag))
        return BuchungsFehler::BetragAusserhalb;
    if (!imBereich(b.steuern, kGrenzeBetrag))
        return BuchungsFehler::SteuernAusserhalb;
    return BuchungsFehler::Keiner;
}

QString buchungsFehlerText(BuchungsFehler fehler) {
    // Without a default branch, compilers can warn when a new enumerator has no text. Keiner gives
    // an empty string.
    switch (fehler) {
    case BuchungsFehler::KeineBuchungsart:
        return QStringLiteral("Bitte wählen Sie eine Buchungsart aus!");
    case BuchungsFehler::KeinWertpapier:
        return QStringLiteral("Bitte wählen Sie ein Wertpapier aus, damit die Dividendenberechnungen korrekt "
                              "durchgeführt werden können!");
    case BuchungsFehler::BetragAusserhalb:
        return ausserhalbText(QStringLiteral("Betrag"));
    case BuchungsFehler::SteuernAusserhalb:
        return ausserhalbText(QStringLiteral("Steuern"));
    case BuchungsFehler::BuchungFehlt:
        return QStringLiteral("Die Buchung ist nicht mehr vorhanden!\r\n"
                              "Sie wurde inzwischen gelöscht; es wurde nichts gespeichert.");
    case BuchungsFehler::Keiner:
        break;
    }
    return {};
}

QString buchungsDialogTitel(BuchungsDialog dialog) {
    return dialog == BuchungsDialog::Neu ? QStringLiteral("Neue Buchung erstellen")
                                         : QStringLiteral("Buchung bearbeiten");
}

} // namespace ww
