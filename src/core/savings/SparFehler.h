#pragma once

#include <QString>

namespace ww {

enum class SparStatus : int;

// Why a command on a savings plan or a plan dialog refuses. Each refusal is
// shown as an information message and leaves the data unchanged.
enum class SparFehler {
    Keiner,
    KeinDatensatz,      // no plan in the grid
    PlanFehlt,          // the plan was deleted since the page was filled
    BeendetAendern,     // change on an ended plan
    PausiertAusfuehren, // execute on a paused plan
    BeendetAusfuehren,  // execute on an ended plan
    BereitsPausiert,    // pause on a paused plan
    BeendetPausieren,   // pause on an ended plan
    BereitsAktiv,       // resume on an active plan
    BeendetAktivieren,  // resume on an ended plan
    BereitsBeendet,     // end on an ended plan
    KeinWertpapier,     // new or changed plan without a security
    BetragNichtPositiv, // resume with an amount of 0
    KursNichtPositiv,   // execution with a rate not above 0
    StueckNichtPositiv, // execution with a quantity not above 0
    TagUngueltig,       // a stored execution day outside 1 to 28
    IntervallUnbekannt, // a stored interval that is none of the five
    BetragAusserhalb,   // an amount beyond what a field holds
};

// The commands of the plan page's pop-up menu and buttons.
enum class SparBefehl { Aendern, Ausfuehren, Pausieren, Aktivieren, Beenden, Loeschen };

QString sparFehlerText(SparFehler fehler);
// The caption of a command's messages ("Sparplan ändern", ...; "Wertwacht"
// for delete).
QString sparBefehlTitel(SparBefehl befehl);
// The refusal of a command for a plan in the given state, before anything
// else happens; Keiner when the command may go on. A stored number none of
// the three states counts as ended: such a plan takes part in nothing.
SparFehler sparBefehlPruefen(SparBefehl befehl, SparStatus status);

} // namespace ww
