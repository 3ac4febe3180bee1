#pragma once

#include "buch/BuchSperre.h"
#include "db/Database.h"

#include <functional>
#include <memory>
#include <optional>
#include <QString>

namespace ww {

// What the writes of an opening (schreibbarMachen) could not do for lack of
// room on the disk; the book is open either way.
struct Platzmangel {
    // The one-time compaction is due and could not run: the room it needs, in
    // bytes (0: nothing missing). The book is writable; the next opening tries again.
    qint64 komprimierung = 0;
    // The opening's writes could not be made: the book is open for reading
    // only, and this is the room the next opening needs, in bytes (0: none missing).
    qint64 schreiben = 0;
};

// The warning for a lack of room at an opening; empty when nothing was missing.
QString meldungPlatzmangel(const Platzmangel& p);

// How a caller uses the book it opens.
enum class Zugriff {
    Schreiben,           // writes: refused while another program holds the book
    SchreibenSonstLesen, // writes; while another program holds it, reads only if beiBelegtemBuch agrees
    Lesen,               // reads only: no lock, the file is never written
};

// When the book is copied into the rotation of five backups.
enum class Sicherung {
    BeiJedemOeffnen, // the window: each opening leaves a generation; a failed copy does not stop it
    VorAnpassung,    // the command line: only before a migration, which a failed copy stops
};

// When the opening runs PRAGMA quick_check on the whole file.
enum class Dateipruefung {
    Sofort, // before anything of the book is used
    // A writing opening of a book of the current layout leaves the check, the
    // backup copy and the indexes to buchNachpruefen and nachpruefungUebernehmen,
    // so a window can show the book first; until they passed the book is open
    // for reading only (pruefungAusstehend). An older book is checked and
    // migrated at once, as its migration writes; a reading opening checks at once.
    NachDemFenster,
    // The caller has just run PRAGMA integrity_check on the file, which finds
    // all quick_check finds: the opening leaves its own check out.
    Erledigt,
};

// Given by name ({.zugriff = ..., .backupDir = ...}); what is left out keeps its default.
struct OeffnenOptionen {
    Zugriff zugriff = Zugriff::Schreiben;
    Sicherung sicherung = Sicherung::BeiJedemOeffnen;
    QString backupDir = {};
    // Asked when another running program holds the book (SchreibenSonstLesen):
    // true opens it for reading only, false ends (Status::Abgebrochen). Unset
    // counts as false.
    std::function<bool()> beiBelegtemBuch = {};
    // Reading a book of an older version: true migrates a copy in memory and
    // reads that (the file is left alone); false refuses the book.
    bool altesBuchImSpeicher = false;
    Dateipruefung pruefung = Dateipruefung::Sofort;
    // Asked for a book with a password once its version is known and before
    // anything is written (backup copy, migration, indexes, kept sums): true
    // when the right password was given. Unset, a protected book opens for
    // reading only, or with its checks put off (NachDemFenster writes
    // nothing, and nachpruefungUebernehmen waits for the gate); an opening
    // that would write refuses it (OhnePasswort).
    std::function<bool(Database& db)> passwortFrage = {};
    // The caller asks for the password itself before it shows or writes
    // anything of the book (the window's gate). A protected book of the
    // current layout then opens with the opening's writes put off
    // (schreibenNachTor) until schreibbarMachen after the gate; an older one,
    // whose migration cannot wait, is asked by passwortFrage.
    bool passwortTorFolgt = false;
};

// The outcome of opening a book.
struct Oeffnung {
    enum class Status {
        Offen,               // db is usable
        Belegt,              // another program holds the book (Zugriff::Schreiben)
        Abgebrochen,         // another program holds it and beiBelegtemBuch said no
        ZuNeu,               // written by a newer program (version)
        Datenbankfehler,     // SQLite failed: fehler
        Beschaedigt,         // PRAGMA quick_check failed: detail is its first line
        OhneVersion,         // no table version stored
        VersionUnlesbar,     // the stored version is no number: detail says so
        Unvollstaendig,      // tables or columns the version must hold are missing: detail names them
        MussAngepasstWerden, // an older book, read only, without altesBuchImSpeicher (version)
        FremdeObjekte,       // the migration failed on views or triggers a user made: detail names
                             // them, fehler is the migration's failure (version)
        SicherungFehlt,      // no backup copy before a migration (Sicherung::VorAnpassung): detail is
                             // the folder
        OhnePasswort,        // a book with a password, which was not given (passwortFrage)
    };
    Status status = Status::Datenbankfehler;
    // The lock comes before the book, so it is let go only after the book is closed.
    BuchSperre sperre;
    std::unique_ptr<Database> db;
    // The file as given to buchOeffnen.
    QString datei;
    // What the reason names, as the status says.
    QString detail;
    // SQLite's failure (Datenbankfehler, FremdeObjekte).
    std::optional<DbError> fehler;
    // The version the file holds (before any migration); empty when unknown.
    QString version;
    // An older book read through a migrated copy in memory; nothing reaches the file.
    bool kopieImSpeicher = false;
    // The backup copy at this opening could not be made.
    bool sicherungFehlt = false;
    // What the opening's writes could not do for lack of room.
    Platzmangel platz;
    // Opened with Dateipruefung::NachDemFenster: read-only until the check and the copy passed.
    bool pruefungAusstehend = false;
    // passwortFrage was asked and the right password given.
    bool passwortGegeben = false;
    // A protected book opened for its caller's gate (passwortTorFolgt):
    // read-only, its indexes and history tables not yet made.
    bool schreibenNachTor = false;
};

// PRAGMA quick_check: nothing when the file passed, else the check's first line.
std::optional<QString> quickCheckFehler(Database& db);

// Neither open nor held by another program: the book cannot be used.
bool unbrauchbar(Oeffnung::Status status);

// The one way into a book, for the window and for every command of the
// command line. In this order: the lock (unless reading only), opening,
// the connection test, the version (a newer book is refused without a byte
// written), the tables the version must hold, PRAGMA quick_check, the
// password, the backup copy, the migration (once, in one transaction that a failure rolls
// back, so an unusable book keeps every byte), the indexes. Only a book that
// passed every check, the migration included, reaches the backup rotation, so
// a damaged book never pushes out the good copies. With
// Dateipruefung::NachDemFenster a book of the current layout stops after the
// tables, open for reading only. A file the checks of its version and tables
// refuse is named damaged when quick_check finds it so, whenever the check runs.
Oeffnung buchOeffnen(const QString& file, const OeffnenOptionen& optionen);

// What an opening writes once the book passed its checks: the book becomes
// writable, the kept sums that disagree with their rows are filled anew
// (keptSumsAbweichend, a read of both tables, like the whole-file check it
// follows), missing indexes and kept sums are built (and a compaction that is
// due is run), the history tables made. A disk without room for this leaves
// the book open for reading only, with what was built kept; the next opening
// with room goes on. Throws DbError for other failures.
Platzmangel schreibbarMachen(Database& db);
// The same with the kept sums to fill anew known (the start-up check behind
// the window compared them).
Platzmangel schreibbarMachen(Database& db, const QStringList& summenErneuern);

// The sentence when a backup copy could not be made at the opening.
QString meldungSicherungFehlt(const QString& backupDir);

// Why a book could not be used, in two parts, as a database failure is shown:
// oeffnungSatz is the German sentence that says what to do (empty when the
// reason has none) and oeffnungText the reason's own text; oeffnungMeldung
// puts them together as dbFehlerMeldung does. Empty for Offen, Belegt and
// Abgebrochen, whose sentence the caller chooses.
QString oeffnungSatz(const Oeffnung& o);
QString oeffnungText(const Oeffnung& o);
QString oeffnungMeldung(const Oeffnung& o);

} // namespace ww
