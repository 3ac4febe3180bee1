#pragma once

#include <QString>
#include <QStringView>

namespace ww {

// A text from outside (a server's answer) made fit to stand inside one of our
// messages: one line of at most maxZeichen characters. Line breaks, tabs and
// other control characters become blanks, runs of blanks one blank, blanks at
// either end go; invisible format characters (direction overrides, zero
// widths) and broken surrogates are dropped. A longer text keeps its first
// maxZeichen - 1 characters and ends with "…".
QString fremdtextZeile(QStringView text, int maxZeichen = 80);

} // namespace ww
