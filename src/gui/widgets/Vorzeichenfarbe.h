#pragma once

#include <QColor>

class QWidget;

namespace ww {

// The colours of gain and loss, the same on every page, grid and dialog.
inline constexpr QColor kGewinnGruen(0x00, 0x80, 0x00);
inline constexpr QColor kVerlustRot(0xFF, 0x00, 0x00);

// The four ways a signed figure is coloured; every place names one of them.

// By the value itself: green from zero up, red below (istGruen); NaN is red.
// For sums and returns whose exact sign is the statement.
QColor vorzeichenfarbe(double wert);

// By the value as shown with the given decimals: red only when the shown text
// carries a minus, so -0,004 shown as "0,00" stays green. For grid cells.
QColor gezeigteVorzeichenfarbe(double wert, int dezimalen);

// By the cent value shown, with a zero left black: green above, red below.
// For the month grid, where a month without result is not a gain.
QColor centfarbeMitNull(double wert);

// Only a loss is marked: red below zero, black otherwise (NaN too). For a
// field being typed, where a gain is nothing to point out.
QColor verlustfarbe(double wert);

// The colour a widget draws its text in (a field's Text, a label's WindowText),
// in every state of the window.
void setzeTextfarbe(QWidget* widget, const QColor& farbe);
// The text colour of a field (its Text role while active).
QColor textfarbe(const QWidget* field);

} // namespace ww
