#pragma once

#include <list>
#include <QByteArray>
#include <QHash>

struct sqlite3_stmt;

namespace ww {

// Prepared statements of one connection that are not in use, by their text:
// a statement run again (a buy, a booking, a lookup per row) skips SQLite's
// parsing and planning. A statement given back is reset with its bindings
// cleared; the least recently used go beyond a fixed number. SQLite prepares
// a kept statement again by itself when the schema has changed.
class StatementCache final {
public:
    StatementCache() = default;
    ~StatementCache() { clear(); }
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    // A kept statement of that text, now the caller's; nullptr when none is kept.
    sqlite3_stmt* take(const QByteArray& sql);
    // Keeps a statement the caller is done with (or finalises it, when one of
    // the same text is kept already).
    void give(const QByteArray& sql, sqlite3_stmt* stmt);
    // Finalises every kept statement (before the connection closes).
    void clear();
    int size() const { return int(m_eintraege.size()); }

    static constexpr int kHoechstens = 200;

private:
    struct Eintrag {
        sqlite3_stmt* stmt = nullptr;
        std::list<QByteArray>::iterator platz; // in m_folge
    };
    QHash<QByteArray, Eintrag> m_eintraege;
    std::list<QByteArray> m_folge; // least recently given first
};

} // namespace ww
