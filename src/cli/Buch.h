#pragma once

#include "buch/BuchOeffnen.h"
#include "buch/BuchSperre.h"
#include "Konsole.h"

#include <memory>

namespace ww {
class Database;
class DbError;
} // namespace ww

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

// The same for a command that takes no words of its own: false also when
// words are left, which the caller answers with its usage (Aufruf).
bool nurBuchWaehlen(QStringList& args, Konsole& k, BuchWahl* wahl);

// An open book and, for a writing command, its lock; the lock is let go only
// after the book is closed.
struct OffenesBuch {
    BuchSperre sperre;
    std::unique_ptr<Database> db;

    explicit operator bool() const { return bool(db); }
};

// Opens the chosen book through the program's one way into a book (the same
// checks, backup and migration as at the program's start; a newer book is
// refused). Writing commands take the book's lock and migrate an older book
// after a backup copy in "BackupDB" of the current folder; reading commands
// take no lock and read an older book through a migrated copy in memory. A
// book with a password opens only after the password is given: the first line
// of the password file, else typed on the terminal without echo. Null db after
// a message on err.
// Dateipruefung::Erledigt: the file has just passed PRAGMA integrity_check (pruefen).
OffenesBuch befehlBuchOeffnen(const BuchWahl& wahl, Konsole& k, Zugriff zugriff,
                              Dateipruefung pruefung = Dateipruefung::Sofort);

// The set-up of a command that works on one book and takes no words of its
// own: nurBuchWaehlen, then befehlBuchOeffnen. Erfolg with the book open in *buch,
// else the exit code (Aufruf for a faulty call, Fehler after a message).
int befehlsBuch(QStringList& args, Konsole& k, Zugriff zugriff, OffenesBuch* buch);

// Creates NAME.db (".db" appended unless given) with the complete schema;
// with ersetzen an existing file is replaced only by a complete new one; with
// ini, ww.ini in the current folder names it as the active database.
// Returns the file name, or empty after a message on err.
QString neueDatenbank(QString name, bool ersetzen, bool ini, Konsole& k);

// The set-up of a command that makes a new book: "--force", "--ini" and the
// one NAME taken from args, the book made by neueDatenbank. Erfolg with *name
// set, else the exit code (Aufruf for a faulty call, Fehler after a message).
int neuesBuch(QStringList& args, Konsole& k, QString* name);

// A database failure while a command runs: its message on err; returns Fehler.
int dbFehler(Konsole& k, const DbError& e);

// The chosen file as it is, without any check or lock, read-only: for a
// command that examines a damaged file itself. Null after a message on err.
std::unique_ptr<Database> dateiOeffnen(const BuchWahl& wahl, Konsole& k);

// The password gate of the command line for an open book.
bool passwortGegeben(Database& db, const BuchWahl& wahl, Konsole& k);

} // namespace ww::cli
