/*
 * Turns a path into its file's device and inode with a single stat call.
 */
#include "buch/Dateikennung.h"

#include <QFile>
#include <sys/stat.h>

namespace ww {

std::optional<Dateikennung> dateikennung(const QString& pfad) {
    struct stat st {};
    // Any stat failure gives none, including a dangling link or an unsearchable folder.
    if (::stat(QFile::encodeName(pfad).constData(), &st) != 0)
        return std::nullopt;
    return Dateikennung{st.st_dev, st.st_ino};
}

} // namespace ww
