#pragma once

#include <QtGlobal>

namespace ww::test {

// A disk with little room left: while it lives, every file SQLite writes in
// this process (books, journals, copies, temporary files of sorts and VACUUM)
// draws on one budget of bytes, and a write that would grow the files past it
// fails with SQLITE_FULL, as on a full disk. Deleting or shrinking a file gives
// its bytes back. Only connections opened while it lives are held to it.
class KnapperPlatz final {
public:
    explicit KnapperPlatz(qint64 freieBytes);
    ~KnapperPlatz();
    KnapperPlatz(const KnapperPlatz&) = delete;
    KnapperPlatz& operator=(const KnapperPlatz&) = delete;
};

} // namespace ww::test
