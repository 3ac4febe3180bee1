#pragma once

#include "common/Eingabefehler.h"
#include "Guard.h"

#include <QDialog>
#include <QString>

#include <type_traits>
#include <utility>

class QPushButton;

namespace ww {

// The refusal a core call's result carries: the result itself when it is
// the refusal, else its field `fehler`.
template <typename Ergebnis> Eingabefehler ablehnungVon(const Ergebnis& ergebnis) {
    if constexpr (std::is_same_v<Ergebnis, Eingabefehler>)
        return ergebnis;
    else
        return ergebnis.fehler;
}

// The second half of a data dialog's "Speichern", after the dialog has read
// its fields into the core's struct: the core call runs through the error
// handler (a database failure is shown there and leaves the dialog open);
// a result without a refusal closes the dialog with accept(); a refusal goes
// to the dialog's own answer with the whole result.
template <typename Aufruf, typename Antwort>
void speichernUndSchliessen(QDialog* dialog, Aufruf&& aufruf, Antwort&& beiAblehnung) {
    std::invoke_result_t<Aufruf&> ergebnis{};
    if (!guarded(dialog, [&] { ergebnis = aufruf(); }))
        return;
    if (ablehnungVon(ergebnis) == Eingabefehler::Keiner) {
        dialog->accept();
        return;
    }
    std::forward<Antwort>(beiAblehnung)(std::as_const(ergebnis));
}

// The answer to a row that vanished meanwhile (another window sold or
// deleted it): nothing is left to save here, so "Speichern" is disabled and
// the refusal shown with the dialog's caption.
void speichernGesperrt(QWidget* dialog, QPushButton* speichern, const QString& titel, Eingabefehler fehler);

} // namespace ww
