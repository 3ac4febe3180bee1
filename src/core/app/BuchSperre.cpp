#include "app/BuchSperre.h"

#include <QFileInfo>
#include <QLockFile>

namespace ww {

BuchSperre::BuchSperre() = default;
BuchSperre::~BuchSperre() = default;
BuchSperre::BuchSperre(BuchSperre&&) noexcept = default;
BuchSperre& BuchSperre::operator=(BuchSperre&&) noexcept = default;

QString BuchSperre::sperrDatei(const QString& dbPfad) {
    return QFileInfo(dbPfad).absoluteFilePath() + QStringLiteral(".lock");
}

BuchSperre::Ergebnis BuchSperre::sperren(const QString& dbPfad) {
    const QString buch = QFileInfo(dbPfad).absoluteFilePath();
    if (m_lock && m_buch == buch)
        return Ergebnis::Gesperrt;
    freigeben();
    auto lock = std::make_unique<QLockFile>(sperrDatei(dbPfad));
    // The program may keep a book open for days: only a lock whose process
    // is gone counts as left behind, never one that is merely old.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        m_lock = std::move(lock);
        m_buch = buch;
        return Ergebnis::Gesperrt;
    }
    return lock->error() == QLockFile::LockFailedError ? Ergebnis::Belegt : Ergebnis::OhneSperre;
}

void BuchSperre::freigeben() {
    m_lock.reset(); // unlocks
    m_buch.clear();
}

QString meldungBuchBelegt() {
    return QStringLiteral("Wertwacht läuft bereits mit dieser Datenbank.");
}

} // namespace ww
