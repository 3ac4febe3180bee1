#pragma once

#include <QString>

namespace ww {

// One program at a time writes a book. While it is open, the program holds an
// exclusive advisory lock (flock) on the book file itself, so the lock follows
// the file, whatever path, symbolic link, hard link or "../" names it. The
// system lets go of the lock when the process ends, however it ends, so no
// lock is ever left behind by a crash; SQLite's own locks (fcntl byte ranges)
// are independent of it.
class BuchSperre final {
public:
    enum class Ergebnis {
        Gesperrt,   // the book is ours to write
        Belegt,     // another running program (or another holder in this one) has it
        OhneSperre, // no lock can be taken (missing file, file system without locks)
    };

    BuchSperre() = default;
    ~BuchSperre();
    BuchSperre(const BuchSperre&) = delete;
    BuchSperre& operator=(const BuchSperre&) = delete;
    BuchSperre(BuchSperre&& other) noexcept;
    BuchSperre& operator=(BuchSperre&& other) noexcept;

    // Takes the lock of the file dbPfad names, giving up a lock held for
    // another book. Keep the lock until the book's connection is closed:
    // closing the lock's descriptor while SQLite holds locks on the same file
    // would release SQLite's as well.
    Ergebnis sperren(const QString& dbPfad);
    void freigeben();
    // The book whose lock is held (as it was named when locked); empty when none.
    const QString& buch() const { return m_buch; }

private:
    int m_fd = -1;
    unsigned long long m_geraet = 0;
    unsigned long long m_knoten = 0;
    QString m_buch;
};

// The information message when another program holds the book.
QString meldungBuchBelegt();

} // namespace ww
