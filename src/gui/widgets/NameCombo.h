#pragma once

#include <QStringList>

class QComboBox;

namespace ww {

// Fills a list of names (securities) in one insertion and sizes the box from
// its longest names instead of measuring every entry: on a book of thousands of
// securities, adding them one by one and measuring each cost more than all
// the rest of opening the window. The box is at least minimumWidth wide and
// wide enough for its widest name, as before.
void fillNameCombo(QComboBox* combo, const QStringList& names, int minimumWidth);

// How many of the longest names (by characters) are measured in pixels.
inline constexpr int kNameComboSample = 32;

} // namespace ww
