#pragma once

#include "buch/DbWechsel.h"
#include "buch/Nachpruefung.h"
#include "buch/Startup.h"
#include "db/Database.h"

#include <optional>
#include <QObject>

class QMainWindow;
class QWidget;

namespace ww {

class Database;
class Session;

// Where the window's book stands. The window derives the state of every
// action from it, so no item works on a book that is not ready for it.
enum class BuchZustand {
    Geschlossen,       // no book is connected
    WartetAufPasswort, // connected; nothing of it is shown before its gate
    WirdGeprueft,      // gate passed; the check behind the window still reads and copies it
    NurLesen,          // open, changes are refused
    Offen,             // open for reading and writing
};

// The life of the window's book: the start, the check a window start puts
// off, the password gate, a switch to another book and the end of the
// program when one of them fails. It shows its own questions and messages;
// what the window shows of a book follows its signals.
class BuchLeben final : public QObject {
    Q_OBJECT
public:
    // fenster: the parent of dialogs and messages, hidden when the program
    // ends; seiten: out of sight while the gate is shut.
    BuchLeben(Session& session, QMainWindow& fenster, QWidget& seiten);
    ~BuchLeben() override;
    BuchLeben(const BuchLeben&) = delete;
    BuchLeben& operator=(const BuchLeben&) = delete;

    BuchZustand zustand() const;
    // The check and copy a window start put off still run (also while the gate waits).
    bool pruefungLaeuft() const;
    // The start ended the program: the window must not be shown.
    bool gescheitert() const { return m_gescheitert; }
    void scheitern() { m_gescheitert = true; }

    // Opens the book ww.ini names; false when the program is to end (its
    // message was shown). With NachDemFenster the check and backup copy
    // start behind the window once it shows the book read-only.
    bool starten(Startpruefung pruefung);
    // The gate before the depot page: true when the pages may show the book.
    // "Beenden" in the password dialog ends the program.
    bool torOeffnen();
    // Opens another book the way "DB auswählen" does (ww.ini names it); true
    // when a book is in front anew (the new one, or the previous one after a
    // target that could not be opened), so the current page is entered again.
    bool wechseln(QString ziel, Wechsel art = Wechsel::Dauerhaft);

    // The book opened and works; the user should still know what is missing.
    void sicherungWarnen();
    void platzWarnen();

Q_SIGNALS:
    // A book was opened, at the start or by a switch; its gate is still shut.
    void geoeffnet();
    // A change of the book was committed (and valued when it needed it):
    // every operation, undo, redo, import, price run alike.
    void geaendert(const ww::Buchaenderung& aenderung);
    // The book's state changed (zustand, and the status the window shows).
    void zustandGeaendert();
    // The gate was passed; sent before the book is shown.
    void torGeoeffnet();
    // The check put off at start passed and writing opened.
    void pruefungBestanden();

private:
    // The check and copy put off at start have ended: writing opens, or the program ends with the message.
    void pruefungFertig(const Nachpruefung& ergebnis);
    void indexFortschritt(int sekunden);
    // Shows the password dialog when the book has a password; false when the program is to end.
    bool passwortTor();
    // The password dialog for a book being opened; false when it was not passed.
    bool passwortFragen(Database& db);
    // Closes the book and ends the program with code; nothing of the book stays in sight.
    void beenden(int code);
    // The book just opened is heard: its changes become geaendert().
    void zuhoeren();
    // Writing opened for the book in front (at the gate, or once its check
    // passed): the figures it holds were stored by another run, maybe
    // another program or another day, and are valued once.
    void schreibenGeoeffnet();

    Session& m_session;
    QMainWindow& m_fenster;
    QWidget& m_seiten;
    BuchPruefung* m_pruefung = nullptr;
    // A passed check of a protected book, taken once its gate is passed.
    std::optional<Nachpruefung> m_wartendePruefung;
    // "Beenden" in the password dialog an opening asked (Session::passwortFrage).
    bool m_torBeendet = false;
    bool m_gescheitert = false;
    // The book in front was valued since writing opened for it.
    bool m_bewertet = false;
};

} // namespace ww
