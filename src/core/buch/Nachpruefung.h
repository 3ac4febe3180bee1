#pragma once

#include "buch/BuchOeffnen.h"

#include <functional>
#include <optional>
#include <QObject>
#include <QString>

class QThread;

namespace ww {

class Session;

// What the checks a window start puts off (Dateipruefung::NachDemFenster) found.
struct Nachpruefung {
    // Offen: the check and the copy passed; Beschaedigt or Datenbankfehler otherwise.
    Oeffnung::Status status = Oeffnung::Status::Offen;
    QString datei;
    QString detail;
    std::optional<DbError> fehler;
    // The check passed but the backup copy could not be made.
    bool sicherungFehlt = false;
    // The kept sums that do not hold what their rows add up to (keptSumsAbweichend).
    QStringList summenAbweichend;
};

// PRAGMA quick_check of file and, once it passed, the comparison of the kept
// sums with their rows and the backup copy into the rotation in backupDir. Runs on a connection of its own
// that only reads, so it may run in another thread while the window reads the book; the book is not written
// meanwhile, so the copy is the book as it was opened.
Nachpruefung buchNachpruefen(const QString& file, const QString& backupDir);

// Told now and then while indexes are built, with the seconds since they
// began; it must not use the database, which is busy building.
using IndexFortschritt = std::function<void(int sekunden)>;

// schreibbarMachen with the kept sums to fill anew, telling fortschritt
// while SQLite works. A book that has every index and right kept sums gets
// no call.
Platzmangel indizesAnlegen(Database& db, const IndexFortschritt& fortschritt,
                           const QStringList& summenErneuern = {});

// Takes the result for the session's book. Passed: the book becomes
// writable, its indexes are built (with fortschritt) and its history tables
// made (on a disk without room for them it stays read-only, as
// Session::platzmangel says); returns an empty text. Failed: the book stays read-only and the
// message after which the program ends is returned, as at a start that
// checked before its window. A result for a book the session no longer holds
// changes nothing, and so does a passed one while the book's password gate
// is still shut (nachpruefungWartet): nothing is written to a protected book
// before its password was given, so it is taken again after the gate.
QString nachpruefungUebernehmen(Session& session, const Nachpruefung& n, const IndexFortschritt& fortschritt);

// A passed check of a protected book whose password was not given yet.
bool nachpruefungWartet(Session& session, const Nachpruefung& n);

// buchNachpruefen as a job: starten returns at once, fertig comes on the
// thread that started it. The destructor waits for a check still running.
class BuchPruefung final : public QObject {
    Q_OBJECT
public:
    explicit BuchPruefung(QObject* parent = nullptr);
    ~BuchPruefung() override;
    BuchPruefung(const BuchPruefung&) = delete;
    BuchPruefung& operator=(const BuchPruefung&) = delete;

    void starten(const QString& file, const QString& backupDir);
    // A check runs: started and its fertig not yet sent.
    bool laeuft() const { return m_thread != nullptr; }
    // Waits for a running check and sends its fertig now; nothing when none runs.
    void abwarten();

Q_SIGNALS:
    void fertig(const ww::Nachpruefung& ergebnis);

private:
    void ende();
    QThread* m_thread = nullptr;
    Nachpruefung m_ergebnis;
};

} // namespace ww
