#pragma once

#include <QByteArray>

namespace ww {

// The history stores a changeset of a page or more packed with zstd: an
// import's record shrinks to a fraction, which the write, the commit and
// every backup copy feel. A smaller one stays as it is; packing it would
// cost more than it saves. A stored record shows which it is by its first
// bytes: a changeset starts with a table header 'T', a packed one with
// zstd's frame magic.
QByteArray verdichten(const QByteArray& changeset);

// The changeset of a stored record, packed or not. Throws DbError for a
// damaged one.
QByteArray entpacken(const QByteArray& gespeichert);

} // namespace ww
