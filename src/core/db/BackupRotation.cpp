#include "db/BackupRotation.h"

#include "db/Database.h"

#include <algorithm>
#include <filesystem>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <sqlite3.h>
#include <system_error>
#include <utility>

namespace ww {

namespace {

QString generation(const QString& databasePath, const QString& backupDir, int n) {
    return QDir(backupDir).filePath(QFileInfo(databasePath).fileName()) + QStringLiteral(".bak%1").arg(n);
}

// Copies into path, an existing empty file (so SQLite does not create it with
// its own permission bits).
bool backupInto(sqlite3* source, const QString& path) {
    sqlite3* dest = nullptr;
    bool ok = sqlite3_open_v2(path.toUtf8().constData(), &dest, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    if (ok) {
        sqlite3_backup* backup = sqlite3_backup_init(dest, "main", source, "main");
        ok = backup && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
        ok = sqlite3_backup_finish(backup) == SQLITE_OK && ok;
    }
    ok = sqlite3_close(dest) == SQLITE_OK && ok;
    return ok;
}

namespace fs = std::filesystem;

fs::path nativ(const QString& path) {
    return fs::path(QFile::encodeName(path).toStdString());
}

// The book's permission bits; owner only when they cannot be read.
fs::perms rechte(const QString& path) {
    std::error_code ec;
    const fs::file_status status = fs::status(nativ(path), ec);
    if (ec)
        return fs::perms::owner_read | fs::perms::owner_write;
    return status.permissions() & fs::perms::all;
}

QFileDevice::Permissions qtRechte(fs::perms bits) {
    const std::pair<fs::perms, QFileDevice::Permission> paare[] = {
        {fs::perms::owner_read, QFileDevice::ReadOwner},   {fs::perms::owner_write, QFileDevice::WriteOwner},
        {fs::perms::owner_exec, QFileDevice::ExeOwner},    {fs::perms::group_read, QFileDevice::ReadGroup},
        {fs::perms::group_write, QFileDevice::WriteGroup}, {fs::perms::group_exec, QFileDevice::ExeGroup},
        {fs::perms::others_read, QFileDevice::ReadOther},  {fs::perms::others_write, QFileDevice::WriteOther},
        {fs::perms::others_exec, QFileDevice::ExeOther}};
    QFileDevice::Permissions q;
    for (const auto& [bit, qt] : paare)
        if ((bits & bit) != fs::perms::none)
            q |= qt;
    return q;
}

// Copies the book into temp, a new file that has the book's permission bits
// from its creation on and its modification time at the end. False when the
// copy failed; nothing of it is left then.
bool copyToTemp(Database& source, const QString& temp) {
    QFile::remove(temp);
    QFile::remove(temp + QStringLiteral("-journal"));
    const fs::perms bits = rechte(source.path());
    {
        QFile leer(temp);
        if (!leer.open(QIODevice::WriteOnly | QIODevice::NewOnly, qtRechte(bits)))
            return false;
    }
    // The umask may have taken bits from the new file that the book has.
    std::error_code ec;
    fs::permissions(nativ(temp), bits, fs::perm_options::replace, ec);
    if (ec || !backupInto(source.handle(), temp)) {
        QFile::remove(temp);
        QFile::remove(temp + QStringLiteral("-journal"));
        return false;
    }
    QFile copy(temp);
    if (copy.open(QIODevice::ReadWrite))
        copy.setFileTime(QFileInfo(source.path()).lastModified(), QFileDevice::FileModificationTime);
    return true;
}

// Gives the complete copy its name, replacing what had it.
bool umbenennen(const QString& temp, const QString& to) {
    std::error_code ec;
    fs::rename(nativ(temp), nativ(to), ec);
    if (ec)
        QFile::remove(temp);
    return !ec;
}

// The temporary name of a copy that is to become `to`: its own for each copy
// ("to.1a2b3c4d.tmp"), so that two copies never write one file.
QString tempName(const QString& to) {
    return to +
           QStringLiteral(".%1.tmp").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
}

// The part of a temporary file's name before ".tmp" without the copy's own
// suffix, or stamm itself when it carries none (an earlier release's name).
QString ohneKennung(const QString& stamm) {
    static const QRegularExpression kennung(QStringLiteral("\\.[0-9a-f]{8}$"));
    const QRegularExpressionMatch m = kennung.match(stamm);
    return m.hasMatch() ? stamm.left(m.capturedStart()) : stamm;
}

// "NAME.bakN" (a generation) or "yyyy-MM-dd_NAME" (a dated copy) of the book NAME.
bool eigeneKopie(const QString& stamm, const QString& buch) {
    const QString bak = buch + QStringLiteral(".bak");
    if (stamm.startsWith(bak))
        return stamm.size() == bak.size() + 1 && stamm.back().isDigit();
    return stamm.size() == buch.size() + 11 && stamm.endsWith(QLatin1Char('_') + buch) &&
           QDate::fromString(stamm.left(10), QStringLiteral("yyyy-MM-dd")).isValid();
}

} // namespace

bool copyDatabase(Database& source, const QString& to) {
    const QString temp = tempName(to);
    return copyToTemp(source, temp) && umbenennen(temp, to);
}

void kopieResteEntfernen(const QString& folder, const QString& databasePath) {
    const QString buch = QFileInfo(databasePath).fileName();
    QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort)) {
        QString stamm = name;
        if (stamm.endsWith(QLatin1String(".tmp-journal")))
            stamm.chop(12);
        else if (stamm.endsWith(QLatin1String(".tmp")))
            stamm.chop(4);
        else
            continue;
        if (eigeneKopie(stamm, buch) || eigeneKopie(ohneKennung(stamm), buch))
            dir.remove(name);
    }
}

namespace {

// Brings the generations into order: gaps a killed rotation left close (the
// generations move down in their order), then a finished copy waiting as
// generation 0 joins as the newest, the others moving up and the fifth
// giving way. Only renames, each complete in itself, so a kill at any point
// leaves every finished copy, and the next call goes on from there. False
// when a rename failed.
bool generationenOrdnen(const QString& buch, const QString& dir) {
    const auto gen = [&](int n) { return nativ(generation(buch, dir, n)); };
    std::error_code ec;
    int belegt = 0;
    for (int n = 1; n <= 5; ++n) {
        if (!fs::is_regular_file(gen(n), ec))
            continue;
        if (++belegt != n) {
            fs::rename(gen(n), gen(belegt), ec);
            if (ec)
                return false;
        }
    }
    if (!fs::is_regular_file(gen(0), ec))
        return true;
    for (int n = std::min(belegt, 4); n >= 1; --n) {
        fs::rename(gen(n), gen(n + 1), ec);
        if (ec)
            return false;
    }
    fs::rename(gen(0), gen(1), ec);
    return !ec;
}

} // namespace

Sicherungskopie::Sicherungskopie(Database& db, const QString& backupDir)
    : m_buch(db.path()), m_dir(backupDir), m_temp(tempName(generation(db.path(), backupDir, 1))) {
    if (!QDir().mkpath(backupDir))
        return;
    // Without the lock another rotation may be under way: its files stay.
    if (m_sperre.sperren(backupDir, m_buch)) {
        kopieResteEntfernen(backupDir, m_buch);
        // What a killed rotation left: a gap, or a finished copy not yet named.
        generationenOrdnen(m_buch, m_dir);
    }
    // A full disk or a folder that cannot be written must not cost a generation.
    m_gemacht = copyToTemp(db, m_temp);
}

Sicherungskopie::~Sicherungskopie() {
    if (m_gemacht)
        QFile::remove(m_temp);
}

bool Sicherungskopie::einreihen() {
    if (!m_gemacht)
        return false;
    m_gemacht = false;
    // Complete: from here on the copy is a generation of its own, kept
    // whatever stops the renames that follow.
    return umbenennen(m_temp, generation(m_buch, m_dir, 0)) && generationenOrdnen(m_buch, m_dir);
}

bool rotateBackups(Database& db, const QString& backupDir) {
    Sicherungskopie kopie(db, backupDir);
    return kopie.einreihen();
}

QString newestBackup(const QString& databasePath, const QString& backupDir) {
    for (int n = 0; n <= 5; ++n)
        if (QFileInfo(generation(databasePath, backupDir, n)).isFile())
            return generation(databasePath, backupDir, n);
    return {};
}

} // namespace ww
