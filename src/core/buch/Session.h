#pragma once

#include "buch/BuchOeffnen.h"
#include "buch/BuchSperre.h"
#include "buch/Dateikennung.h"
#include "db/Database.h"

#include <functional>

#include <memory>
#include <optional>
#include <QString>

namespace ww {

// What the program keeps for the lifetime of the process, with or without a
// window: the working folder, the one database connection and the settings
// every part shares. Page state and display measurements live in the GUI.
class Session final {
public:
    explicit Session(const QString& workDir);

    const QString& workDir() const { return m_workDir; }
    QString iniPath() const;
    QString backupDir() const;
    // The active database as a path in the working folder: the one file that
    // start-up checks, backs up and connects to, also when ww.ini names it
    // relative to that folder.
    QString activeFile() const;

    bool connected() const { return bool(m_db); }
    Database& db();
    // Opens path for writing through buchOeffnen (a backup only before a
    // migration) and makes it the session's book; throws DbError and stays
    // disconnected on failure.
    void connect(const QString& path);
    // Makes an opened book the session's, with its lock; the previous book is
    // closed before its lock is let go.
    void adopt(Oeffnung&& oeffnung);
    // Closes the book and lets go of its lock.
    void disconnect() {
        m_db.reset();
        m_sperre.freigeben();
    }

    // Whether the path of the open book names another file than the one
    // opened (moved away, or another file moved over it): the connection
    // still reads and writes the old one.
    bool dateiErsetzt() const;

    // Reads the name of the standard broker (empty when none) into standardBroker.
    void refreshStandardBroker();

    QString activePath;
    QString history1;
    QString history2;
    bool passwordPassed = false;
    // On a visit to another book (the example): the user's own book, which
    // ww.ini still names; empty otherwise.
    QString besuchVon;
    // The history entry of the book opened at start is written once its
    // check passed (verlaufSchreiben): a refused start leaves ww.ini alone.
    bool verlaufAusstehend = false;
    QString standardBroker;

    // The lock of the book the session works on.
    const BuchSperre& sperre() const { return m_sperre; }
    // Asked at start-up when another running program holds the book: true
    // opens it for reading only, false ends the start (startAbgebrochen).
    // Without an answer the start ends.
    std::function<bool()> beiBelegtemBuch;
    // Asked for a book with a password whose opening cannot wait for the gate
    // (an older book, migrated at once; OeffnenOptionen::passwortFrage); a
    // right answer sets passwordPassed.
    std::function<bool(Database& db)> passwortFrage;
    // The book has a password and was opened for the gate: read-only until
    // passwortBestanden; set by adopt.
    bool schreibenNachTor = false;
    // The gate passed: passwordPassed, and the writes the opening put off.
    // Throws DbError; the book stays read-only then.
    void passwortBestanden();
    bool startAbgebrochen = false;
    // The backup copy at the opening of the current book could not be made
    // (the opening went on); set by adopt.
    bool sicherungFehlt = false;
    // What the writes at the opening of the current book could not do for
    // lack of room; set by adopt, nachpruefungUebernehmen and passwortBestanden.
    Platzmangel platzmangel;
    // The book was opened before its check and backup copy (a window start):
    // read-only until nachpruefungUebernehmen took their result; set by adopt.
    bool pruefungAusstehend = false;

private:
    QString m_workDir;
    BuchSperre m_sperre; // declared before the book, so it is released after it
    // The opened file; none when unknown.
    std::optional<Dateikennung> m_kennung;
    std::unique_ptr<Database> m_db;
};

} // namespace ww
