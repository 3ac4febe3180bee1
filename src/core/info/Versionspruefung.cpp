#include "info/Versionspruefung.h"

#include "common/Fremdtext.h"
#include "info/Programminfo.h"
#include "prices/PageFetcher.h"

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

Versionsmeldung versionVergleichen(const QString& veroeffentlicht, const QString& eigene) {
    const QString r = veroeffentlicht.trimmed();
    double neu = 0;
    double alt = 0;
    if (!versionsZahl(r, &neu) || !versionsZahl(eigene, &alt))
        return {
            Versionsmeldung::Art::KeineVersion,
            QStringLiteral("Die Versionsangabe des Servers (\"") + fremdtextZeile(r) +
                QStringLiteral("\") ist keine Versionsnummer. Bitte versuchen Sie es später noch einmal.")};
    if (alt >= neu)
        return {Versionsmeldung::Art::Aktuell, QStringLiteral("Sie haben die aktuellste Version!")};
    return {Versionsmeldung::Art::Neuer,
            QStringLiteral("Eine neuere Version: ") + fremdtextZeile(r) + QStringLiteral(" ist verfügbar!")};
}

Versionsmeldung versionAuswerten(const Abruf& abruf, const QString& eigene) {
    if (abruf.status != Abruf::Status::Ok)
        return {Versionsmeldung::Art::NichtErreichbar,
                QStringLiteral("Internet oder Server nicht verfügbar!")};
    return versionVergleichen(QString::fromUtf8(abruf.body), eigene);
}

QString versionUrl(const InternetEinstellungen& server) {
    return server.updateUrl + QStringLiteral("/downloads/version.txt");
}

Versionspruefung::Versionspruefung(const InternetEinstellungen& server, QObject* parent)
    : QObject(parent), m_server(server), m_fetcher(new PageFetcher(this)) {
    connect(m_fetcher, &PageFetcher::fertig, this, [this](int, const Abruf& abruf) {
        m_laeuft = false;
        Q_EMIT fertig(versionAuswerten(abruf, programmVersion()));
    });
}

void Versionspruefung::setZeitlimit(int ms) {
    m_fetcher->setZeitlimit(ms);
}

void Versionspruefung::starten() {
    if (m_laeuft)
        return;
    m_laeuft = true;
    m_fetcher->abrufen(QUrl::fromEncoded(versionUrl(m_server).toUtf8()));
}

} // namespace ww
