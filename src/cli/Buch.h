#pragma once

#include "Konsole.h"

#include <memory>

namespace ww {
class Database;
}

namespace ww::cli {

// The book a command works on: the file after "--db", else the active
// database that ww.ini in the current folder names. It is opened only when it
// passes the same checks as at the program's start (roh: only opened, for a
// command that examines a damaged file itself). Null after a message on err.
std::unique_ptr<Database> buchOeffnen(QStringList& args, Konsole& k, bool roh = false);

} // namespace ww::cli
