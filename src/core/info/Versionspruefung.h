#pragma once

#include "settings/Internet.h"

#include <QObject>
#include <QString>

namespace ww {

class PageFetcher;
struct Abruf;

// What the check for a newer version tells the user.
struct Versionsmeldung {
    enum class Art { Aktuell, Neuer, KeineVersion, NichtErreichbar };
    Art art = Art::NichtErreichbar;
    QString text;
    // The error box for an unreachable server, information otherwise.
    bool istFehler() const { return art == Art::NichtErreichbar; }
};

} // namespace ww

Q_DECLARE_METATYPE(ww::Versionsmeldung)

namespace ww {

// The published version (a text as fetched) against our own: numerically,
// so a published 0.9 is newer than 0.860 and 0.86 is the same version.
Versionsmeldung versionVergleichen(const QString& veroeffentlicht, const QString& eigene);
Versionsmeldung versionAuswerten(const Abruf& abruf, const QString& eigene);

// The address of the published version on the maker's server.
QString versionUrl(const InternetEinstellungen& server);

// One check in the background of the event loop; `fertig` brings the message.
class Versionspruefung final : public QObject {
    Q_OBJECT
public:
    explicit Versionspruefung(const InternetEinstellungen& server, QObject* parent = nullptr);
    void setZeitlimit(int ms);
    void starten();
    bool laeuft() const { return m_laeuft; }

Q_SIGNALS:
    void fertig(const ww::Versionsmeldung& meldung);

private:
    InternetEinstellungen m_server;
    PageFetcher* m_fetcher;
    bool m_laeuft = false;
};

} // namespace ww
