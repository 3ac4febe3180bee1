#pragma once

#include "common/Eingabefehler.h"
#include "Guard.h"

#include <QDialog>
#include <QString>

#include <type_traits>
#include <utility>

class QPushButton;

namespace ww {

// Whether a core call's result refuses: the result itself when it is the
// refusal (an enum whose "no refusal" is Keiner), else its field `fehler`.
// A result that carries more than one refusal has its own overload beside it.
template <typename Fehler>
requires std::is_enum_v<Fehler>
bool abgelehnt(Fehler fehler) {
    return fehler != Fehler::Keiner;
}
template <typename Ergebnis>
requires(!std::is_enum_v<Ergebnis>) bool abgelehnt(const Ergebnis& ergebnis) {
    return abgelehnt(ergebnis.fehler);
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
    if (!abgelehnt(ergebnis)) {
        dialog->accept();
        return;
    }
    std::forward<Antwort>(beiAblehnung)(std::as_const(ergebnis));
}

// The same for a core call that cannot refuse: closes once it has run.
template <typename Aufruf> void speichernUndSchliessen(QDialog* dialog, Aufruf&& aufruf) {
    if (guarded(dialog, [&] { aufruf(); }))
        dialog->accept();
}

// The answer to a row that vanished meanwhile (another window sold or
// deleted it): nothing is left to save here, so "Speichern" is disabled and
// the refusal shown with the dialog's caption.
void speichernGesperrt(QWidget* dialog, QPushButton* speichern, const QString& titel, Eingabefehler fehler);

} // namespace ww
