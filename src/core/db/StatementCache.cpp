/*
 * Keeps idle prepared statements in a hash by SQL text, beside a list of the order they were given
 * back. A text stands in both or in neither, so every change touches the two together.
 */
#include "db/StatementCache.h"

#include <sqlite3.h>

namespace ww {

sqlite3_stmt* StatementCache::take(const QByteArray& sql) {
    const auto it = m_eintraege.find(sql);
    if (it == m_eintraege.end())
        return nullptr;
    sqlite3_stmt* stmt = it->stmt;
    m_folge.erase(it->platz);
    m_eintraege.erase(it);
    return stmt;
}

void StatementCache::give(const QByteArray& sql, sqlite3_stmt* stmt) {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (m_eintraege.contains(sql)) {
        sqlite3_finalize(stmt);
        return;
    }
    m_folge.push_back(sql);
    m_eintraege.insert(sql, {stmt, std::prev(m_folge.end())});
    // The 201st entry pushes out the front, given back longest ago.
    if (m_eintraege.size() > kHoechstens) {
        const auto aeltester = m_eintraege.find(m_folge.front());
        sqlite3_finalize(aeltester->stmt);
        m_eintraege.erase(aeltester);
        m_folge.pop_front();
    }
}

void StatementCache::clear() {
    for (const Eintrag& e : std::as_const(m_eintraege))
        sqlite3_finalize(e.stmt);
    m_eintraege.clear();
    m_folge.clear();
}

} // namespace ww
