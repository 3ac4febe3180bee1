/*
 * Holds the lock through an open descriptor: sperren opens the file and waits in flock, the
 * destructor closes it.
 */
#include "db/KopienSperre.h"

#include <cerrno>
#include <fcntl.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/file.h>
#include <unistd.h>

namespace ww {

KopienSperre::~KopienSperre() {
    if (m_fd >= 0)
        ::close(m_fd); // lets go of the lock
}

bool KopienSperre::sperren(const QString& folder, const QString& databasePath) {
    // A second call keeps the first lock, even if it names another folder.
    if (m_fd >= 0)
        return true;
    const QString name = QStringLiteral(".") + QFileInfo(databasePath).fileName() + QStringLiteral(".lock");
    const QByteArray pfad = QFile::encodeName(QDir(folder).filePath(name));
    // Without O_CLOEXEC a program started meanwhile would inherit the descriptor and could prolong
    // the lock.
    const int fd = ::open(pfad.constData(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    int rc = 0;
    // A signal may interrupt the wait, which then starts again.
    do
        rc = ::flock(fd, LOCK_EX);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

} // namespace ww
