#pragma once

#include "db/Database.h"

#include <QString>

namespace ww {

// Writes of many rows (an import, the undo or redo of one) go into the order
// book's and the bookings' date indexes (konto_fenster, orderbuch_fenster) in
// date order, all over the index; with SQLite's small default page cache that
// rereads pages from the file again and again. A larger cache for the length
// of such a write keeps them in memory.
class GrosserCache final {
public:
    explicit GrosserCache(Database& db)
        : m_db(db), m_vorher(db.value(QStringLiteral("PRAGMA cache_size")).toInt()) {
        m_db.exec(QStringLiteral("PRAGMA cache_size = -65536")); // 64 MiB
    }
    ~GrosserCache() {
        try {
            m_db.exec(QStringLiteral("PRAGMA cache_size = ") + QString::number(m_vorher));
        } catch (const DbError&) {
            // The setting only costs memory; the write's outcome stands.
        }
    }
    GrosserCache(const GrosserCache&) = delete;
    GrosserCache& operator=(const GrosserCache&) = delete;

private:
    Database& m_db;
    int m_vorher;
};

} // namespace ww
