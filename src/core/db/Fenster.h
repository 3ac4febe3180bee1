#pragma once

#include "db/Database.h"

#include <algorithm>
#include <functional>
#include <QVariant>

namespace ww {

// A sorted, filtered list of one table that a grid reads a window at a time,
// so that its entry does not grow with the table (the caller knows the count,
// e.g. from the kept sums, db/KeptSums.h): a window by its position (an
// OFFSET from the nearer end over the index on the sort column and id) or next
// to a window already read (keyset: the rows after or before that window's
// edge row), and the position of one row.
// Rows of equal key follow by id in the direction of the key; rows without a
// key (NULL) stand first ascending and last descending, as SQLite orders them.
struct Fensterliste {
    QString tabelle;    // fixed names only, never user text
    QString spalten;    // the columns each row reads, in the reader's order
    QString schluessel; // the sort column
    bool absteigend = true;
    QString bedingung; // the filter; empty for all rows
    Params params;
};

// A row's place in the list: its key (invalid without one) and id.
struct Fensteranker {
    QVariant schluessel;
    qint64 id = 0;
};

// The first and last row of a window read, for the keyset reads of its neighbours.
struct Fensterrand {
    Fensteranker erster;
    Fensteranker letzter;
    int zeilen = 0;
};

// Reads the rows [erste, erste + n) of a list of `anzahl` rows. With `davor`
// (the row just before `erste`) or `danach` (the row just after the window)
// the window is read from that neighbour; otherwise by position. Each row
// goes to `zeile` with the statement on it (the columns of l.spalten first);
// the rows arrive in list order unless the result says they came backwards.
struct Fensterlesung {
    Fensterrand rand;
    bool rueckwaerts = false;
};
Fensterlesung fensterLesen(Database& db, const Fensterliste& l, qint64 anzahl, qint64 erste, int n,
                           const Fensteranker* davor, const Fensteranker* danach,
                           const std::function<void(const Statement&)>& zeile);

// The same, collected in list order.
template <class Row, class Read>
QVector<Row> fensterZeilen(Database& db, const Fensterliste& l, qint64 anzahl, qint64 erste, int n,
                           const Fensteranker* davor, const Fensteranker* danach, Read read,
                           Fensterrand* rand = nullptr) {
    QVector<Row> rows;
    rows.reserve(n);
    const Fensterlesung g = fensterLesen(db, l, anzahl, erste, n, davor, danach,
                                         [&](const Statement& st) { rows.append(read(st)); });
    if (g.rueckwaerts)
        std::reverse(rows.begin(), rows.end());
    if (rand)
        *rand = g.rand;
    return rows;
}

// The position of the row with that id in the list; -1 when the filter does not select it.
qint64 fensterPosition(Database& db, const Fensterliste& l, qint64 id);

} // namespace ww
