/*
 * Switches the running session to another database file. The target is locked, opened and adopted
 * in that order, and the session's paths, history and ini entries change only after all three have
 * passed. Until then a failure returns a message and the previous book stays in use; an empty text
 * means the switch succeeded.
 */
#include "app/DbWechsel.h"

#include "app/BuchOeffnen.h"
#include "app/Session.h"
#include "common/IniFile.h"

#include <QDir>
#include <QFileInfo>

namespace ww {

namespace {
const QString kSection = QStringLiteral("Datenbank");
const QString kVorherige = QStringLiteral("Die vorherige DB wird wieder geöffnet!\r\n");
} // namespace

bool gleicheDatei(const QString& a, const QString& b, const QString& folder) {
    // Two empty paths count as equal, an empty and a filled one do not.
    if (a.isEmpty() || b.isEmpty())
        return a.isEmpty() && b.isEmpty();
    const QFileInfo fa(QDir(folder).absoluteFilePath(a));
    const QFileInfo fb(QDir(folder).absoluteFilePath(b));
    // The real file when both exist, so links and "../" lead to one answer.
    if (fa.exists() && fb.exists())
        return fa.canonicalFilePath() == fb.canonicalFilePath();
    // canonicalFilePath() is empty for a missing file, so two different missing files would look
    // equal; the cleaned absolute paths are compared instead.
    return QDir::cleanPath(fa.absoluteFilePath()) == QDir::cleanPath(fb.absoluteFilePath());
}

Zielpruefung zielPruefen(const Session& session, const QString& ziel) {
    // Tested first, because with no active book gleicheDatei would report the empty target as
    // already open.
    if (ziel.isEmpty())
        return Zielpruefung::Nichts;
    if (gleicheDatei(ziel, session.activePath, session.workDir()))
        return Zielpruefung::BereitsOffen;
    return Zielpruefung::Oeffnen;
}

QString meldungBereitsGeoeffnet(const QString& activePath) {
    return QStringLiteral("Die ausgewählte DB \"") + activePath + QStringLiteral("\" ist bereits geöffnet!");
}

QString datenbankWechseln(Session& session, QString ziel) {
    // The previous book stays connected until the target has proved usable,
    // so the fallback needs no second opening that could fail as well.
    const QString datei = QDir(session.workDir()).absoluteFilePath(ziel);
    // A book another running program holds is not taken over.
    BuchSperre sperre;
    // Only Belegt stops the switch; a folder that takes no lock file does not. The lock is held by
    // a local object, so each early return below releases it again.
    if (sperre.sperren(datei) == BuchSperre::Ergebnis::Belegt)
        return meldungBuchBelegt() + QStringLiteral("\r\n\r\n") + kVorherige;
    Oeffnung oeffnung = buchOeffnen(datei, session.backupDir());
    // zuNeu is set just before the error is thrown that ends up in fehler, so fehler holds a value
    // here.
    if (oeffnung.zuNeu)
        return oeffnung.fehler->message() + QStringLiteral("\r\n\r\n") + kVorherige;
    bool adopted = false;
    if (oeffnung.db) {
        try {
            // adopt creates the indexes before it replaces the connection, so a DbError here
            // leaves the previous book connected.
            session.adopt(std::move(oeffnung.db));
            adopted = true;
        } catch (const DbError&) {
        }
    }
    if (!adopted)
        return QStringLiteral("Ein Fehler ist aufgetreten. Datei ungültig!\r\n"
                              "Es konnte keine Verbindung zur Datenbank hergestellt werden!\r\n\r\n") +
               kVorherige;
    // Taking over the new lock gives up the one held for the previous book, so this has to wait
    // until the new connection is adopted.
    session.sperre() = std::move(sperre);
    session.activePath = ziel;
    // Entry 1 moves down before it is overwritten: with A and B in the history, a switch to C
    // leaves C and A.
    session.history2 = session.history1;
    session.history1 = ziel;
    IniFile ini(session.iniPath());
    ini.setValue(kSection, QStringLiteral("DB_aktiv"), session.activePath);
    ini.setValue(kSection, QStringLiteral("DB_Verlauf1"), session.history1);
    ini.setValue(kSection, QStringLiteral("DB_Verlauf2"), session.history2);
    // A password passed for the previous book does not count for the new one.
    session.passwordPassed = false;
    session.refreshStandardBroker();
    return {};
}

} // namespace ww
