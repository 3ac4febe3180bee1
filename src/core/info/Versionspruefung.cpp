/*
 * Fetches the published version as a text over the network and compares it with programmVersion()
 * as decimal numbers. starten() queues a single request; its answer passes through
 * versionAuswerten and versionVergleichen, and the finding leaves with `fertig`.
 * versionsmeldungText turns such a finding into the German sentence, passing the server's text
 * through fremdtextZeile first.
 */
#include "info/Versionspruefung.h"

#include "common/Fremdtext.h"
#include "info/Programminfo.h"
#include "netz/PageFetcher.h"

#include <QRegularExpression>
#include <QUrl>

namespace ww {

namespace {

// "0.860" and "0,860" alike; not a number → false.
bool versionsZahl(QString text, double* zahl) {
    static const QRegularExpression form(QStringLiteral("^[0-9]+([.,][0-9]+)?$"));
    if (!form.match(text).hasMatch())
        return false;
    *zahl = text.replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
    return true;
}

} // namespace

QString versionsmeldungText(const Versionsmeldung& meldung) {
    switch (meldung.art) {
    case Versionsmeldung::Art::Aktuell:
        return QStringLiteral("Sie haben die aktuellste Version!");
    case Versionsmeldung::Art::Neuer:
        return QStringLiteral("Eine neuere Version: ") + fremdtextZeile(meldung.veroeffentlicht) +
               QStringLiteral(" ist verfügbar!");
    case Versionsmeldung::Art::KeineVersion:
        return QStringLiteral("Die Versionsangabe des Servers (\"") +
               fremdtextZeile(meldung.veroeffentlicht) +
               QStringLiteral("\") ist keine Versionsnummer. Bitte versuchen Sie es später noch einmal.");
    case Versionsmeldung::Art::NichtErreichbar:
        return QStringLiteral("Internet oder Server nicht verfügbar!");
    }
    return {};
}

Versionsmeldung versionVergleichen(const QString& veroeffentlicht, const QString& eigene) {
    const QString r = veroeffentlicht.trimmed();
    double neu = 0;
    double alt = 0;
    // An own version that is no number also ends here, with the published text still the one
    // carried.
    if (!versionsZahl(r, &neu) || !versionsZahl(eigene, &alt))
        return {Versionsmeldung::Art::KeineVersion, r};
    // A version ahead of the published one counts as current too: own 0.870 against 0.860 gives
    // Aktuell.
    if (alt >= neu)
        return {Versionsmeldung::Art::Aktuell, {}};
    return {Versionsmeldung::Art::Neuer, r};
}

namespace {

Versionsmeldung versionAuswerten(const Abruf& abruf, const QString& eigene) {
    // Every status but Ok ends here, so a cancelled, oversized or empty answer (LeereSeite) reads
    // as an unreachable server.
    if (abruf.status != Abruf::Status::Ok)
        return {Versionsmeldung::Art::NichtErreichbar, {}};
    return versionVergleichen(QString::fromUtf8(abruf.body), eigene);
}

// The address of the published version on the maker's server.
QString versionUrl(const InternetEinstellungen& server) {
    return server.updateUrl + QStringLiteral("/downloads/version.txt");
}

} // namespace

Versionspruefung::Versionspruefung(const InternetEinstellungen& server, QObject* parent)
    : NetzAuftrag(parent), m_server(server) {
    connect(&fetcher(), &PageFetcher::fertig, this, [this](int, const Abruf& abruf) {
        Q_EMIT fortschritt(1, 1);
        // The run is over before `fertig` goes out, so its receiver can call starten() again at
        // once.
        beenden();
        Q_EMIT fertig(versionAuswerten(abruf, programmVersion()));
    });
}

void Versionspruefung::starten() {
    if (!beginnen())
        return;
    fetcher().abrufen(QUrl::fromEncoded(versionUrl(m_server).toUtf8()));
}

} // namespace ww
