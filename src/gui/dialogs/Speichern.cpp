/*
 * Answers a refusal that retrying cannot cure: saving is disabled before the message appears.
 */
#include "dialogs/Speichern.h"

#include "Prompts.h"

#include <QPushButton>

namespace ww {

void speichernGesperrt(QWidget* dialog, QPushButton* speichern, const QString& titel, Eingabefehler fehler) {
    speichern->setEnabled(false);
    Prompts::info(dialog, titel, eingabefehlerText(fehler));
}

} // namespace ww
