/*
 * Makes writes fail for real while an object lives, and restores the former state in its
 * destructor. DiskFull acts on the whole process, Schreibschutz on one path.
 */
#include "Schreibsperren.h"

#include <csignal>
#include <QFile>
#include <QProcess>
#include <unistd.h>

namespace ww::test {

DiskFull::DiskFull(rlim_t limit) {
    std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &m_old);
    rlimit small = m_old;
    // Only the soft limit is lowered; with the hard limit untouched, the destructor may raise it
    // again without special rights.
    small.rlim_cur = limit;
    setrlimit(RLIMIT_FSIZE, &small);
}

DiskFull::~DiskFull() {
    setrlimit(RLIMIT_FSIZE, &m_old);
}

Schreibschutz::Schreibschutz(const QString& path) : m_path(path) {
    if (geteuid() == 0) {
        m_ok = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), path}) == 0;
    } else {
        m_perms = QFile::permissions(path);
        m_ok = QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }
}

Schreibschutz::~Schreibschutz() {
    if (geteuid() == 0)
        QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), m_path});
    else
        QFile::setPermissions(m_path, m_perms);
}

} // namespace ww::test
