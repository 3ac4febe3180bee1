/*
 * Turns the refusal codes of the input checks into the German texts shown to the user, and holds
 * the range test for entered numbers. The codes for a value out of range share one sentence, built
 * by ausserhalbText around the field's name; the others have a fixed text of their own.
 */
#include "common/Eingabefehler.h"

#include <cmath>

namespace ww {

QString ausserhalbText(const QString& feld) {
    return QStringLiteral("Der Wert im Feld \"%1\" liegt außerhalb des zulässigen Bereichs!").arg(feld);
}

QString eingabefehlerText(Eingabefehler fehler) {
    // There is no default label: Keiner, and a code without a case here, reach the empty text at
    // the end.
    switch (fehler) {
    case Eingabefehler::Keiner:
        break;
    case Eingabefehler::KeinWertpapier:
        return QStringLiteral("Bitte wählen Sie ein Wertpapier aus!");
    case Eingabefehler::KeineBezeichnung:
        return QStringLiteral("Bitte geben Sie eine Bezeichnung für das Wertpapier ein!");
    case Eingabefehler::KeinTyp:
        return QStringLiteral("Bitte wählen Sie einen Wertpapiertyp aus!");
    case Eingabefehler::StueckNichtPositiv:
        return QStringLiteral("Bitte geben Sie eine Stückzahl > 0 ein!");
    case Eingabefehler::StueckUeberBestand:
        return QStringLiteral("Eingegebene Stückzahl > als die verfügbare Stückzahl!");
    // This text and the next two say that nothing was booked or saved, so their codes fit only
    // where no write has taken effect.
    case Eingabefehler::PositionFehlt:
        return QStringLiteral("Die Position ist nicht mehr im Depot vorhanden!\r\n"
                              "Sie wurde inzwischen verkauft oder gelöscht; es wurde nichts gebucht.");
    case Eingabefehler::BestandGeaendert:
        return QStringLiteral("Die Position wurde inzwischen geändert; es wurde nichts gebucht.\r\n"
                              "Stückzahl und Kaufkurs zeigen jetzt den aktuellen Stand. Bitte prüfen Sie "
                              "die Eingaben und speichern Sie erneut.");
    case Eingabefehler::OrderFehlt:
        return QStringLiteral("Die Order ist nicht mehr vorhanden!\r\n"
                              "Sie wurde inzwischen gelöscht; es wurde nichts gespeichert.");
    case Eingabefehler::DatumUngueltig:
        return QStringLiteral(
            "Das eingegebene Datum existiert nicht! Bitte geben Sie ein gültiges Datum ein.");
    // The word passed on is quoted as the field's name, so it has to match the caption the user
    // sees.
    case Eingabefehler::StueckAusserhalb:
        return ausserhalbText(QStringLiteral("Stück"));
    case Eingabefehler::KursAusserhalb:
        return ausserhalbText(QStringLiteral("Kurs"));
    case Eingabefehler::PreisAusserhalb:
        return ausserhalbText(QStringLiteral("Preis"));
    case Eingabefehler::GebuehrAusserhalb:
        return ausserhalbText(QStringLiteral("Gebühr"));
    case Eingabefehler::SteuernAusserhalb:
        return ausserhalbText(QStringLiteral("Steuern"));
    case Eingabefehler::GewinnAusserhalb:
        return ausserhalbText(QStringLiteral("Gewinn/Verlust"));
    }
    return {};
}

// The limit itself is accepted: with grenze 1e12 both 1e12 and -1e12 pass, while NaN and the
// infinities are refused.
bool imBereich(double v, double grenze) {
    return std::isfinite(v) && std::fabs(v) <= grenze;
}

} // namespace ww
