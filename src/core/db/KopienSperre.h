#pragma once

#include <QString>

namespace ww {

// One writer of a book's copies in a folder at a time: the backup rotation in
// "BackupDB" and the dated copy in "SicherungDB". While held, the holder owns
// the generations and the temporary files of the book's copies there, so it
// may close gaps, rename, and remove what a killed copy left. An exclusive
// flock on the hidden file ".NAME.lock" in the folder (NAME the book's file
// name), whatever thread or program holds it: each holder opens the file
// anew, and such a lock belongs to the opened file. The system lets go of it
// when the process ends, however it ends, so it never goes stale; the empty
// file stays.
class KopienSperre final {
public:
    KopienSperre() = default;
    ~KopienSperre();
    KopienSperre(const KopienSperre&) = delete;
    KopienSperre& operator=(const KopienSperre&) = delete;

    // Waits until the holder before lets go. False when no lock can be had
    // (the folder cannot be written, a file system without locks): the
    // caller then works without it and leaves what others may hold alone.
    bool sperren(const QString& folder, const QString& databasePath);
    bool gehalten() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

} // namespace ww
