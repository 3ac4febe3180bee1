/*
 * Holds the rules and German texts for refusing a command on a savings plan. sparBefehlPruefen
 * maps a command and the plan's state to a refusal code, sparFehlerText turns a code into the
 * message and sparBefehlTitel supplies the caption. The functions keep no state between calls and
 * work from their arguments alone.
 */
#include "savings/SparFehler.h"

#include "common/Meldungen.h"
#include "savings/Sparplan.h"

namespace ww {

// The switch has no default, so compilers that check enum switches can point out a new SparFehler
// without a text. Keiner, like a value outside the enum, reaches the end and gives an empty
// string.
QString sparFehlerText(SparFehler fehler) {
    switch (fehler) {
    case SparFehler::Keiner:
        break;
    case SparFehler::KeinDatensatz:
        return meldungKeinDatensatz();
    case SparFehler::PlanFehlt:
        return QStringLiteral("Der Sparplan ist nicht mehr vorhanden!\r\n"
                              "Er wurde inzwischen gelöscht; es wurde nichts gespeichert.");
    case SparFehler::BeendetAendern:
        return QStringLiteral("Ein beendeter Sparplan kann nicht geändert werden!");
    case SparFehler::PausiertAusfuehren:
        return QStringLiteral("Ein pausierter Sparplan kann nicht ausgeführt werden!");
    case SparFehler::BeendetAusfuehren:
        return QStringLiteral("Ein beendeter Sparplan kann nicht ausgeführt werden!");
    case SparFehler::BereitsPausiert:
        return QStringLiteral("Sparplan ist bereits pausiert!");
    case SparFehler::BeendetPausieren:
        return QStringLiteral("Ein beendeter Sparplan kann nicht pausiert werden!");
    case SparFehler::BereitsAktiv:
        return QStringLiteral("Sparplan ist bereits aktiv!");
    case SparFehler::BeendetAktivieren:
        return QStringLiteral("Beendete Sparpläne können nicht aktiviert werden!");
    case SparFehler::BereitsBeendet:
        return QStringLiteral("Sparplan ist bereits beendet!");
    case SparFehler::KeinWertpapier:
        return QStringLiteral("Bitte wählen Sie ein Wertpapier aus!");
    case SparFehler::BetragNichtPositiv:
        return QStringLiteral("Bitte geben Sie einen Betrag größer als 0,00 € ein!");
    case SparFehler::KursNichtPositiv:
        return QStringLiteral("Bitte geben Sie einen Kurs größer als 0,0000 € ein!");
    case SparFehler::StueckNichtPositiv:
        return QStringLiteral("Bitte geben Sie eine Stückzahl größer als 0 ein!");
    // The range 1 to 28 is written out in the text, so it has to change together with the
    // permitted days.
    case SparFehler::TagUngueltig:
        return QStringLiteral(
            "Der Ausführungstag des Sparplans ist ungültig; erlaubt sind die Tage 1 bis 28.\r\n"
            "Es wurde nichts gespeichert.");
    // The five names stand for steps of 1, 2, 3, 6 and 12 months, the ones naechsteAusfuehrung
    // accepts; a new interval needs this text extended too.
    case SparFehler::IntervallUnbekannt:
        return QStringLiteral("Das Intervall des Sparplans ist unbekannt; erlaubt sind \"monatlich\", "
                              "\"zweimonatlich\", \"vierteljährlich\", \"halbjährlich\" und \"jährlich\".\r\n"
                              "Es wurde nichts gespeichert.");
    case SparFehler::BetragAusserhalb:
        return QStringLiteral("Ein Betrag liegt außerhalb des zulässigen Bereichs!");
    }
    return {};
}

QString sparBefehlTitel(SparBefehl befehl) {
    switch (befehl) {
    case SparBefehl::Aendern:
        return QStringLiteral("Sparplan ändern");
    case SparBefehl::Ausfuehren:
        return QStringLiteral("Sparplan ausführen");
    case SparBefehl::Pausieren:
        return QStringLiteral("Sparplan pausieren");
    case SparBefehl::Aktivieren:
        return QStringLiteral("Sparplan aktivieren");
    case SparBefehl::Beenden:
        return QStringLiteral("Sparplan beenden");
    case SparBefehl::Loeschen:
        break;
    }
    return QStringLiteral("Wertwacht");
}

SparFehler sparBefehlPruefen(SparBefehl befehl, SparStatus status) {
    // Only these two states are tested by name and any other value takes the ended branch, so a
    // plan with an unknown stored number can be neither executed nor paused nor resumed.
    const bool aktiv = status == SparStatus::Aktiv;
    const bool pausiert = status == SparStatus::Pausiert;
    switch (befehl) {
    case SparBefehl::Aendern:
        return aktiv || pausiert ? SparFehler::Keiner : SparFehler::BeendetAendern;
    case SparBefehl::Ausfuehren:
        return aktiv      ? SparFehler::Keiner
               : pausiert ? SparFehler::PausiertAusfuehren
                          : SparFehler::BeendetAusfuehren;
    case SparBefehl::Pausieren:
        return aktiv      ? SparFehler::Keiner
               : pausiert ? SparFehler::BereitsPausiert
                          : SparFehler::BeendetPausieren;
    // Resuming mirrors pausing: here the paused plan passes and the active one is refused as
    // already active.
    case SparBefehl::Aktivieren:
        return pausiert ? SparFehler::Keiner
               : aktiv  ? SparFehler::BereitsAktiv
                        : SparFehler::BeendetAktivieren;
    // Ending is allowed from both the active and the paused state; a second ending is refused
    // rather than repeated.
    case SparBefehl::Beenden:
        return aktiv || pausiert ? SparFehler::Keiner : SparFehler::BereitsBeendet;
    // Deletion is not tied to a state, so this check lets it through for ended plans and unknown
    // status numbers as well.
    case SparBefehl::Loeschen:
        break;
    }
    return SparFehler::Keiner;
}

} // namespace ww
