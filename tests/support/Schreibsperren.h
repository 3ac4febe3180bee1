#pragma once

#include <QFileDevice>
#include <QString>
#include <sys/resource.h>

namespace ww::test {

// Files may grow no further than limit bytes while it lives: a full disk. A
// write past the limit fails (EFBIG) instead of ending the process.
class DiskFull final {
public:
    explicit DiskFull(rlim_t limit);
    ~DiskFull();
    DiskFull(const DiskFull&) = delete;
    DiskFull& operator=(const DiskFull&) = delete;

private:
    rlimit m_old{};
};

// Makes a file or folder impossible to write for as long as it lives. The
// tests may run as root, which ignores permission bits; the immutable flag
// holds for root as well.
class Schreibschutz final {
public:
    explicit Schreibschutz(const QString& path);
    ~Schreibschutz();
    Schreibschutz(const Schreibschutz&) = delete;
    Schreibschutz& operator=(const Schreibschutz&) = delete;
    bool ok() const { return m_ok; }

private:
    QString m_path;
    QFileDevice::Permissions m_perms;
    bool m_ok = false;
};

} // namespace ww::test
