#pragma once

#include <QDate>
#include <QString>

namespace ww {

// The program's version, as the title bar and the about box show it.
QString programmVersion();
// The day this program was compiled.
QDate erstellungsDatum();
// The system the program runs on, e.g. "Debian GNU/Linux 12 (bookworm), x86_64".
QString plattformText();

} // namespace ww
