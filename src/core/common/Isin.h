#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

namespace ww {

// The check digit of an ISIN's first eleven characters: letters count as
// 10..35, then every second digit from the right is doubled (Luhn).
QChar isinPruefziffer(QStringView rumpf);

// Whether the text is an ISIN: twelve characters, two capital letters, nine
// capital letters or digits and the check digit of the eleven before it.
bool isinGueltig(QStringView text);

} // namespace ww
