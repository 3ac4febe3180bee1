#pragma once

#include <memory>
#include <QString>

class QLockFile;

namespace ww {

// One program at a time writes a book. While it is open, an advisory lock
// file beside it ("NAME.db.lock") names the process that holds it; a second
// program finds it taken and opens the book for reading only or not at all.
// A lock left behind by a process that no longer runs is taken over.
class BuchSperre final {
public:
    enum class Ergebnis {
        Gesperrt,   // the book is ours to write
        Belegt,     // another running program holds it
        OhneSperre, // the folder takes no lock file (read-only media): nothing to protect against
    };

    BuchSperre();
    ~BuchSperre();
    BuchSperre(const BuchSperre&) = delete;
    BuchSperre& operator=(const BuchSperre&) = delete;
    BuchSperre(BuchSperre&&) noexcept;
    BuchSperre& operator=(BuchSperre&&) noexcept;

    // Takes the lock of dbPfad, giving up a lock held for another book.
    Ergebnis sperren(const QString& dbPfad);
    void freigeben();
    // The book whose lock is held; empty when none.
    const QString& buch() const { return m_buch; }

    static QString sperrDatei(const QString& dbPfad);

private:
    std::unique_ptr<QLockFile> m_lock;
    QString m_buch;
};

// The information message when another program holds the book.
QString meldungBuchBelegt();

} // namespace ww
