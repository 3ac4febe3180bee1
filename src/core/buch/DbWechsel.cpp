#include "buch/DbWechsel.h"

#include "buch/BuchOeffnen.h"
#include "buch/Dateikennung.h"
#include "buch/Session.h"
#include "common/IniFile.h"

#include <QDir>

namespace ww {

namespace {
const QString kSection = QStringLiteral("Datenbank");
const QString kVorherige = QStringLiteral("Die vorherige DB wird wieder geöffnet!\r\n");
} // namespace

bool gleicheDatei(const QString& a, const QString& b, const QString& folder) {
    if (a.isEmpty() || b.isEmpty())
        return a.isEmpty() && b.isEmpty();
    const QString pa = QDir(folder).absoluteFilePath(a);
    const QString pb = QDir(folder).absoluteFilePath(b);
    // The file itself when both exist, so symbolic links, hard links and
    // "../" lead to one answer.
    const std::optional<Dateikennung> ka = dateikennung(pa);
    const std::optional<Dateikennung> kb = dateikennung(pb);
    if (ka && kb)
        return *ka == *kb;
    return QDir::cleanPath(pa) == QDir::cleanPath(pb);
}

Zielpruefung zielPruefen(const Session& session, const QString& ziel) {
    if (ziel.isEmpty())
        return Zielpruefung::Nichts;
    // The empty target is handled first because gleicheDatei calls two empty paths equal, which
    // would give BereitsOffen with no book open.
    if (gleicheDatei(ziel, session.activePath, session.workDir()))
        return Zielpruefung::BereitsOffen;
    return Zielpruefung::Oeffnen;
}

QString meldungBereitsGeoeffnet(const QString& activePath) {
    return QStringLiteral("Die ausgewählte DB \"") + activePath + QStringLiteral("\" ist bereits geöffnet!");
}

QString datenbankWechseln(Session& session, QString ziel, Wechsel art) {
    // The previous book stays connected until the target has proved usable,
    // so the fallback needs no second opening that could fail as well.
    const QString datei = QDir(session.workDir()).absoluteFilePath(ziel);
    // A book another running program holds is not taken over.
    Oeffnung oeffnung = buchOeffnen(datei, {.zugriff = Zugriff::Schreiben,
                                            .sicherung = Sicherung::BeiJedemOeffnen,
                                            .backupDir = session.backupDir(),
                                            .passwortFrage = session.passwortFrage,
                                            .passwortTorFolgt = true});
    if (oeffnung.status == Oeffnung::Status::Belegt || oeffnung.status == Oeffnung::Status::Abgebrochen)
        return meldungBuchBelegt() + QStringLiteral("\r\n\r\n") + kVorherige;
    if (oeffnung.status == Oeffnung::Status::ZuNeu || oeffnung.status == Oeffnung::Status::OhnePasswort)
        return oeffnungText(oeffnung) + QStringLiteral("\r\n\r\n") + kVorherige;
    if (unbrauchbar(oeffnung.status))
        return QStringLiteral("Ein Fehler ist aufgetreten. Datei ungültig!\r\n"
                              "Es konnte keine Verbindung zur Datenbank hergestellt werden!\r\n\r\n") +
               kVorherige;
    const QString vorher = session.activePath;
    session.adopt(std::move(oeffnung));
    session.activePath = ziel;
    if (art == Wechsel::Besuch) {
        // A visit from a visit still returns to the user's own book.
        if (session.besuchVon.isEmpty())
            session.besuchVon = vorher;
    } else if (art != Wechsel::Erneut) {
        session.besuchVon.clear();
    }
    if (art == Wechsel::Dauerhaft) {
        session.history2 = session.history1;
        session.history1 = ziel;
        IniFile ini(session.iniPath());
        ini.setValue(kSection, QStringLiteral("DB_aktiv"), session.activePath);
        ini.setValue(kSection, QStringLiteral("DB_Verlauf1"), session.history1);
        ini.setValue(kSection, QStringLiteral("DB_Verlauf2"), session.history2);
    }
    session.refreshStandardBroker();
    return {};
}

} // namespace ww
