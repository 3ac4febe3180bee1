#pragma once

#include "undo/Verlauf.h"

#include <QByteArray>

namespace ww {

// The history stores a changeset of a page or more packed with zstd: an
// import's record shrinks to a fraction, which the write, the commit and
// every backup copy feel. A smaller one stays as it is; packing it would
// cost more than it saves. A stored record shows which it is by its first
// bytes: a changeset starts with a table header 'T', a packed one with
// zstd's frame magic.
QByteArray verdichten(const QByteArray& changeset);

// The size of the changeset a stored record holds, read from a packed
// record's frame header without unpacking it. Throws DbError for a packed
// record that does not state its size.
qint64 entpackteGroesse(const QByteArray& gespeichert);

// The changeset of a stored record, packed or not. Throws DbError for a
// damaged one and for one larger than hoechstens, before anything of that
// size is allocated.
QByteArray entpacken(const QByteArray& gespeichert, qint64 hoechstens = kVerlaufMaxBytes);

} // namespace ww
