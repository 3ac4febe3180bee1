#include "buch/BuchSperre.h"

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <QFile>
#include <QFileInfo>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace ww {

namespace {

// The files this process holds locks on. A second holder in the same process
// is refused here, before it opens a descriptor of its own: closing that
// descriptor again would drop the locks SQLite holds on the file.
using Datei = std::pair<unsigned long long, unsigned long long>; // device, inode
std::mutex gMutex;
std::set<Datei> gGehalten;

} // namespace

BuchSperre::~BuchSperre() {
    freigeben();
}

BuchSperre::BuchSperre(BuchSperre&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_geraet(other.m_geraet), m_knoten(other.m_knoten),
      m_buch(std::move(other.m_buch)) {
    other.m_buch.clear();
}

BuchSperre& BuchSperre::operator=(BuchSperre&& other) noexcept {
    if (this != &other) {
        freigeben();
        m_fd = std::exchange(other.m_fd, -1);
        m_geraet = other.m_geraet;
        m_knoten = other.m_knoten;
        m_buch = std::move(other.m_buch);
        other.m_buch.clear();
    }
    return *this;
}

BuchSperre::Ergebnis BuchSperre::sperren(const QString& dbPfad) {
    const QByteArray name = QFile::encodeName(dbPfad);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode)) {
        freigeben();
        return Ergebnis::OhneSperre;
    }
    const Datei datei{st.st_dev, st.st_ino};
    if (m_fd >= 0 && datei == Datei{m_geraet, m_knoten})
        return Ergebnis::Gesperrt;
    freigeben();
    std::lock_guard guard(gMutex);
    if (gGehalten.count(datei) != 0)
        return Ergebnis::Belegt;
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return Ergebnis::OhneSperre;
    struct stat offen {};
    // The name may have been pointed at another file in between: the lock
    // belongs to what was opened.
    if (::fstat(fd, &offen) != 0 || !S_ISREG(offen.st_mode)) {
        ::close(fd);
        return Ergebnis::OhneSperre;
    }
    const Datei geoeffnet{offen.st_dev, offen.st_ino};
    if (gGehalten.count(geoeffnet) != 0) {
        ::close(fd);
        return Ergebnis::Belegt;
    }
    int rc = 0;
    do
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const bool belegt = errno == EWOULDBLOCK;
        ::close(fd);
        return belegt ? Ergebnis::Belegt : Ergebnis::OhneSperre;
    }
    gGehalten.insert(geoeffnet);
    m_fd = fd;
    m_geraet = geoeffnet.first;
    m_knoten = geoeffnet.second;
    m_buch = QFileInfo(dbPfad).absoluteFilePath();
    return Ergebnis::Gesperrt;
}

void BuchSperre::freigeben() {
    if (m_fd < 0)
        return;
    {
        std::lock_guard guard(gMutex);
        gGehalten.erase(Datei{m_geraet, m_knoten});
    }
    ::close(m_fd); // lets go of the lock
    m_fd = -1;
    m_buch.clear();
}

QString meldungBuchBelegt() {
    return QStringLiteral("Wertwacht läuft bereits mit dieser Datenbank.");
}

} // namespace ww
