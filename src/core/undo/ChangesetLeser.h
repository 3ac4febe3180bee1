#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <vector>

namespace ww {

// Reads the changeset format as the session extension writes it, without
// decoding a value: a table header ('T', column count, one primary-key flag
// per column, the zero-terminated name) before the rows of each table, then
// per row the operation, the indirect flag and the old and/or new record; a
// value is a type byte (0 = undefined, 1 integer, 2 real, 3 text, 4 blob,
// 5 NULL) and its bytes. Anything else is damage: SQLite's own reader would
// take some of it and go wrong on it.
class ChangesetLeser final {
public:
    enum class Teil { Tabelle, Zeile, Ende };
    static constexpr unsigned char kUndefiniert = 0;
    static constexpr unsigned char kNull = 5;

    explicit ChangesetLeser(const QByteArray& changeset);

    // The next table header or row, or the end. Throws DbError
    // (SQLITE_CORRUPT) for a damaged record.
    Teil weiter();

    // The table of the last header, and every row after it.
    QByteArrayView tabelle() const { return m_tabelle; }
    int spalten() const { return int(m_schluessel.size()); }
    QByteArrayView schluessel() const { return m_schluessel; } // per column: 0, or its place in the key

    // The last row: SQLITE_INSERT, SQLITE_UPDATE or SQLITE_DELETE, and per
    // column the type byte of its old and new value (an insert has no old
    // record, a delete no new one: all undefined there).
    int op() const { return m_op; }
    const std::vector<unsigned char>& alt() const { return m_alt; }
    const std::vector<unsigned char>& neu() const { return m_neu; }

private:
    quint32 laenge();
    void datensatz(std::vector<unsigned char>& typen);

    const unsigned char* m_p;
    const unsigned char* m_ende;
    QByteArrayView m_tabelle;
    QByteArrayView m_schluessel;
    int m_op = 0;
    std::vector<unsigned char> m_alt, m_neu;
};

struct ChangesetInhalt {
    struct Tabelle {
        QString name;
        int spalten = 0;
    };
    int zeilen = 0;                // rows the changeset touches
    std::vector<Tabelle> tabellen; // in the changeset's order
};

// What a changeset holds, read without decoding its values. Throws DbError
// for a damaged one.
ChangesetInhalt changesetInhalt(const QByteArray& changeset);

} // namespace ww
