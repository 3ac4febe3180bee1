/*
 * Downloads pages with GET, at most kMaxProHost at a time from one host, while the rest wait in a
 * queue. A request goes from abrufen through weiter to starten; beendet sorts its outcome, frees
 * the host's place and calls weiter for the next. m_laufend and m_offenProHost must change
 * together, or a host stays blocked or gets too many requests.
 */
#include "netz/PageFetcher.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace ww {

PageFetcher::PageFetcher(QObject* parent) : QObject(parent), m_nam(new QNetworkAccessManager(this)) {
    m_nam->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

PageFetcher::~PageFetcher() {
    // No signal may reach a half-destroyed owner.
    blockSignals(true);
    abbrechen();
}

// The path plays no part, while http and https count apart; port() is -1 where the address names
// none.
QString PageFetcher::hostKey(const QUrl& url) {
    return url.scheme() + QLatin1String("://") + url.host() + QLatin1Char(':') + QString::number(url.port());
}

int PageFetcher::abrufen(const QUrl& url) {
    const int nummer = m_naechste++;
    m_wartend.enqueue({nummer, url});
    // Started from the event loop, so a caller connects before any result arrives.
    QTimer::singleShot(0, this, &PageFetcher::weiter);
    return nummer;
}

void PageFetcher::weiter() {
    // Walks the whole queue, not just its head, so a host at its limit does not hold up the
    // others.
    for (auto it = m_wartend.begin(); it != m_wartend.end();) {
        const QString host = hostKey(it->url);
        if (m_offenProHost.value(host) < kMaxProHost) {
            const Auftrag auftrag = *it;
            it = m_wartend.erase(it);
            starten(auftrag);
        } else {
            ++it;
        }
    }
}

void PageFetcher::starten(const Auftrag& auftrag) {
    QNetworkRequest request(auftrag.url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = m_nam->get(request);
    auto* timer = new QTimer(reply);
    timer->setSingleShot(true);
    const QString host = hostKey(auftrag.url);
    m_laufend.insert(reply, {auftrag.nummer, host, timer});
    ++m_offenProHost[host];
    // The flag must be set before abort(), which emits finished at once: beendet then reads the
    // entry and removes it.
    connect(timer, &QTimer::timeout, this, [this, reply] {
        m_laufend[reply].zeitUm = true;
        reply->abort();
    });
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] {
        // Nothing is read before the end, so what is available is all that came.
        const auto it = m_laufend.find(reply);
        if (it != m_laufend.end() && reply->bytesAvailable() > kMaxSeiteBytes) {
            it->zuGross = true;
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { beendet(reply); });
    timer->start(m_zeitlimitMs);
}

void PageFetcher::beendet(QNetworkReply* reply) {
    const auto it = m_laufend.find(reply);
    if (it == m_laufend.end())
        return;
    const Laufend laufend = *it;
    m_laufend.erase(it);
    laufend.timer->stop();
    if (--m_offenProHost[laufend.host] <= 0)
        m_offenProHost.remove(laufend.host);

    Abruf abruf;
    abruf.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // The order matters. Both flags come first because their abort() also shows up as
    // OperationCanceledError. The HTTP status comes before the general error because Qt reports a
    // 404 as an error too: 404 gives HttpFehler, while no answer at all (status 0) gives
    // NichtErreichbar.
    if (laufend.zeitUm) {
        abruf.status = Abruf::Status::Zeitueberschreitung;
    } else if (laufend.zuGross) {
        abruf.status = Abruf::Status::ZuGross;
    } else if (reply->error() == QNetworkReply::OperationCanceledError) {
        abruf.status = Abruf::Status::Abgebrochen;
    } else if (abruf.httpStatus != 0 && abruf.httpStatus != 200) {
        abruf.status = Abruf::Status::HttpFehler;
    } else if (reply->error() != QNetworkReply::NoError || abruf.httpStatus != 200) {
        abruf.status = Abruf::Status::NichtErreichbar;
    } else {
        abruf.body = reply->readAll();
        if (abruf.body.size() > kMaxSeiteBytes) {
            abruf.body.clear();
            abruf.status = Abruf::Status::ZuGross;
        } else {
            abruf.status = abruf.body.isEmpty() ? Abruf::Status::LeereSeite : Abruf::Status::Ok;
        }
    }
    // Deleted later because this runs inside the reply's own signal; the timer goes with it as its
    // child.
    reply->deleteLater();
    weiter();
    melden(laufend.nummer, abruf);
}

void PageFetcher::melden(int nummer, const Abruf& abruf) {
    // Delivered from the event loop, never inside the reply's signal or a
    // call of ours: a receiver may store, open a dialog or delete us.
    QMetaObject::invokeMethod(
        this, [this, nummer, abruf] { Q_EMIT fertig(nummer, abruf); }, Qt::QueuedConnection);
}

void PageFetcher::abbrechen() {
    QQueue<Auftrag> wartend;
    // Emptied before the aborts, since each one runs beendet and so weiter, which would start
    // waiting requests in the freed places.
    wartend.swap(m_wartend);
    // Aborting finishes each reply at once; its slot reports it.
    const QList<QNetworkReply*> replies = m_laufend.keys();
    // Loops over a copy of the keys, as beendet removes entries from m_laufend meanwhile.
    for (QNetworkReply* reply : replies)
        reply->abort();
    for (const Auftrag& a : wartend) {
        Abruf abruf;
        abruf.status = Abruf::Status::Abgebrochen;
        melden(a.nummer, abruf);
    }
}

} // namespace ww
