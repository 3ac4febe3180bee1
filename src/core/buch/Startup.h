#pragma once

#include <QString>

namespace ww {

struct Oeffnung;
class Session;

// The start-up messages that end the program.
QString messageIniMissing();
QString messageDatabaseMissing(const QString& path);
QString messageNotWritable();
QString messageConnectFailed();
// The same with the reason (German sentence and its text) and, when the
// book has backups, where the newest one lies.
QString messageConnectFailed(const Oeffnung& o, const QString& backup);

// The write test: a uniquely named file is created in folder and removed again.
bool folderWritable(const QString& folder);

// When a start checks the whole book and copies it.
enum class Startpruefung {
    VorDemFenster,  // before start-up returns
    NachDemFenster, // later, while the window shows the book read-only (Session::pruefungAusstehend)
};

// Configuration, write test, opening and checking the book, backup rotation,
// migration, connection and history, in this order. Returns an empty text when the session is connected, else
// the message after which the program ends. With NachDemFenster a book of the
// current layout is only opened and tested here; its quick_check and backup
// copy are left to buchNachpruefen.
QString startSession(Session& session, Startpruefung pruefung = Startpruefung::VorDemFenster);

// History entry 1 := the active path; entry 2 read from the ini.
void recordHistory(Session& session);
// Writes history entry 1 to the ini; done by startSession once the book
// passed its checks, else by nachpruefungUebernehmen (verlaufAusstehend).
void verlaufSchreiben(Session& session);

} // namespace ww
