#pragma once

#include "app/BuchSperre.h"
#include "Konsole.h"

#include <memory>

namespace ww {
class Database;
}

namespace ww::cli {

// Which book a command works on, as the call names it: the file after "--db",
// else the active database that ww.ini in the current folder names; and where
// its password stands ("--passwort-datei"; never on the command line itself).
struct BuchWahl {
    QString pfad;
    QString passwortDatei;
};

// Takes "--db" and "--passwort-datei" out of args, so that the command can
// check what is left before anything is opened. False after a message on err.
bool buchWaehlen(QStringList& args, Konsole& k, BuchWahl* wahl);

// How a command uses the book.
enum class Zugriff {
    Roh,                // only opened, no lock: for a command that examines a damaged file itself
    Lesen,              // reads only: opened read-only, no lock
    Schreiben,          // writes: refused while another running program holds the book
    SchreibenSonstLesen // writes when it may, else reads only
};

// An open book and, for a writing command, its lock; the lock is let go only
// after the book is closed.
struct OffenesBuch {
    BuchSperre sperre;
    std::unique_ptr<Database> db;

    explicit operator bool() const { return bool(db); }
};

// Opens the chosen book. Except for Roh it must pass the same checks as at the
// program's start. A book with a password opens only after the password is
// given: the first line of the password file, else typed on the terminal
// without echo. Null db after a message on err.
OffenesBuch buchOeffnen(const BuchWahl& wahl, Konsole& k, Zugriff zugriff);

} // namespace ww::cli
