#pragma once

#include "netz/NetzAuftrag.h"
#include "settings/Internet.h"

#include <QString>

namespace ww {

// What the check for a newer version found.
struct Versionsmeldung {
    enum class Art { Aktuell, Neuer, KeineVersion, NichtErreichbar };
    Art art = Art::NichtErreichbar;
    // The server's text, trimmed, with Neuer and KeineVersion.
    QString veroeffentlicht;
    // The error box for an unreachable server, information otherwise.
    bool istFehler() const { return art == Art::NichtErreichbar; }
};

// The message the user reads; a server's text appears as one short line.
QString versionsmeldungText(const Versionsmeldung& meldung);

} // namespace ww

Q_DECLARE_METATYPE(ww::Versionsmeldung)

namespace ww {

// The published version (a text as fetched) against our own: numerically,
// so a published 0.9 is newer than 0.860 and 0.86 is the same version.
Versionsmeldung versionVergleichen(const QString& veroeffentlicht, const QString& eigene);

// One check in the background of the event loop; `fertig` brings the message.
class Versionspruefung final : public NetzAuftrag {
    Q_OBJECT
public:
    explicit Versionspruefung(const InternetEinstellungen& server, QObject* parent = nullptr);
    // Ignored while a check is under way.
    void starten();

Q_SIGNALS:
    void fertig(const ww::Versionsmeldung& meldung);

private:
    InternetEinstellungen m_server;
};

} // namespace ww
