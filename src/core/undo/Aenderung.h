#pragma once

#include "db/Database.h"

#include <QString>
#include <type_traits>
#include <utility>

struct sqlite3_session;

namespace ww {

// One user operation as one undoable change. Used in place of (or around) the
// operation's Transaction:
//
//     Aenderung a(db, QStringLiteral("Kauf Allianz SE"));
//     ... writes ...
//     a.commit();
//
// It opens the transaction and records every row the operation writes in the
// recorded tables (undo/Aufzeichnung.h) with SQLite's session extension. On
// commit() the changeset, without the left-out columns, is stored in the
// history in the same transaction as the writes themselves, so both are kept
// or neither. A change that wrote nothing recorded leaves the history alone;
// one too large to be undone clears it (undo/Verlauf.h).
// Leaving the scope without commit() rolls everything back and records
// nothing.
//
// Created while another Aenderung is open on the same database, it joins that
// one: its writes become part of the outer change (and its own rollback a
// savepoint's), and only the outer description is kept. Inside an
// Unaufgezeichnet scope (db/Database.h) it is a plain transaction. Throws
// DbError.
class Aenderung final {
public:
    Aenderung(Database& db, const QString& beschreibung);
    ~Aenderung();
    Aenderung(const Aenderung&) = delete;
    Aenderung& operator=(const Aenderung&) = delete;

    void commit();

    // The description, when it is known only after the writes (the rows an
    // import brought); before commit().
    void beschreibungSetzen(const QString& beschreibung) { m_beschreibung = beschreibung; }

    // True while an Aenderung records on this database: undo and redo wait
    // until it is done.
    static bool offen(const Database& db);

private:
    void beenden();

    Database& m_db;
    QString m_beschreibung;
    Transaction m_tx;
    sqlite3_session* m_session = nullptr; // null for one that joined an outer change
    bool m_filtern = false;               // a table with left-out columns was written
};

// Runs f as one recorded change and returns its result. A refusal that
// wrote nothing records nothing; an exception rolls back and records nothing.
template <typename F> auto alsAenderung(Database& db, const QString& beschreibung, F&& f) {
    Aenderung a(db, beschreibung);
    if constexpr (std::is_void_v<std::invoke_result_t<F>>) {
        std::forward<F>(f)();
        a.commit();
    } else {
        auto ergebnis = std::forward<F>(f)();
        a.commit();
        return ergebnis;
    }
}

} // namespace ww
