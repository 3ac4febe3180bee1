#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QQueue>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

namespace ww {

// The outcome of one GET.
struct Abruf {
    enum class Status {
        Ok,                  // final status 200 with a body
        NichtErreichbar,     // network or TLS failure
        Zeitueberschreitung, // no complete answer within the time limit
        HttpFehler,          // a final status other than 200
        LeereSeite,          // status 200 without a body
        ZuGross,             // a body beyond kMaxSeiteBytes; stopped there
        Abgebrochen,
    };
    Status status = Status::NichtErreichbar;
    int httpStatus = 0;
    QByteArray body;
};

// Fetches pages with GET: redirects followed, a time limit per request, a cap
// on the body, no retries, and at most a few requests open per host at once
// (the others wait their turn). The engine under every network job
// (NetzAuftrag); its users turn an Abruf's status into their own reason.
// Runs in the thread's event loop, and every `fertig` comes from there: never
// inside a network signal or a call of abrufen/abbrechen. No widgets.
class PageFetcher final : public QObject {
    Q_OBJECT
public:
    explicit PageFetcher(QObject* parent = nullptr);
    ~PageFetcher() override;

    static constexpr int kStandardZeitlimitMs = 20000;
    static constexpr int kMaxProHost = 4;
    // Price pages are a few hundred kB; a larger body is refused as it arrives,
    // so that no server can fill the memory.
    static constexpr qint64 kMaxSeiteBytes = 8 * 1024 * 1024;

    void setZeitlimit(int ms) { m_zeitlimitMs = ms; }

    // Queues a GET; the number identifies it in `fertig`.
    int abrufen(const QUrl& url);
    // Ends every open and waiting request; each still reports Abgebrochen, later.
    void abbrechen();

Q_SIGNALS:
    void fertig(int nummer, const ww::Abruf& abruf);

private:
    struct Auftrag {
        int nummer;
        QUrl url;
    };
    struct Laufend {
        int nummer;
        QString host;
        QTimer* timer;
        bool zeitUm = false;
        bool zuGross = false;
    };
    void weiter();
    void starten(const Auftrag& auftrag);
    void beendet(QNetworkReply* reply);
    void melden(int nummer, const Abruf& abruf);
    static QString hostKey(const QUrl& url);

    QNetworkAccessManager* m_nam;
    int m_zeitlimitMs = kStandardZeitlimitMs;
    int m_naechste = 1;
    QQueue<Auftrag> m_wartend;
    QHash<QNetworkReply*, Laufend> m_laufend;
    QHash<QString, int> m_offenProHost;
};

} // namespace ww
