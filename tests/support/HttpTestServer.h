#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

class QTcpServer;
class QTcpSocket;

namespace ww::test {

// A small HTTP/1.1 server on 127.0.0.1 for price and version tests: it
// answers GET requests by path (the query included) from a table, after an
// optional delay, and records what it was asked and how many requests were
// open at once. Unknown paths get a 404. An endless answer sends filler
// without a length until the client hangs up (or kEndlosHoechstens bytes).
class HttpTestServer final : public QObject {
    Q_OBJECT
public:
    struct Antwort {
        int status = 200;
        QByteArray body;
        int verzoegerungMs = 0;
        QByteArray location = {}; // for a redirect
        bool endlos = false;
    };
    static constexpr qint64 kEndlosHoechstens = 64 * 1024 * 1024;

    explicit HttpTestServer(QObject* parent = nullptr);
    ~HttpTestServer() override;

    // "http://127.0.0.1:PORT"
    QString url() const;
    quint16 port() const;
    void setze(const QString& pfad, const Antwort& antwort) { m_antworten.insert(pfad, antwort); }
    // Every request gets this delay unless its answer names one.
    void setVerzoegerung(int ms) { m_standardVerzoegerung = ms; }

    const QList<QString>& pfade() const { return m_pfade; }
    const QList<QByteArray>& hosts() const { return m_hosts; }
    int hoechstensOffen() const { return m_hoechstensOffen; }
    // Bytes of endless answers handed to the network so far.
    qint64 endlosGesendet() const { return m_endlosGesendet; }

    // A port of 127.0.0.1 that refuses every connection while this test
    // program runs: a socket holds it bound and never listens, so no other
    // server, of this program or another, can take it.
    static quint16 abweisenderPort();

private:
    void lesen(QTcpSocket* socket);
    void antworten(QTcpSocket* socket, const QString& pfad);
    void endlosSenden(QTcpSocket* socket, qint64& gesendet);

    QTcpServer* m_server;
    QHash<QString, Antwort> m_antworten;
    QHash<QTcpSocket*, QByteArray> m_puffer;
    QList<QString> m_pfade;
    QList<QByteArray> m_hosts;
    int m_standardVerzoegerung = 0;
    int m_offen = 0;
    int m_hoechstensOffen = 0;
    qint64 m_endlosGesendet = 0;
};

} // namespace ww::test
