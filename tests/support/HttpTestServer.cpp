/*
 * Answers HTTP requests on the loopback address from a table, driven by the event loop. Incoming
 * bytes are gathered per socket until the blank line after the headers; then the path and host are
 * recorded and a timer sends the answer after its delay. The table is read once for the delay and
 * again when the answer goes out, so an entry replaced in between is sent with its new content.
 * Plain answers carry a length and close the connection; endless ones are refilled as the socket
 * drains.
 */
#include "HttpTestServer.h"

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>

namespace ww::test {

HttpTestServer::HttpTestServer(QObject* parent) : QObject(parent), m_server(new QTcpServer(this)) {
    // Port 0: the system picks a free one and it stays this server's.
    if (!m_server->listen(QHostAddress::LocalHost, 0))
        qFatal("test server cannot listen: %s", qPrintable(m_server->errorString()));
    connect(m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { lesen(socket); });
            // The socket goes once its connection ends; a pending answer notices this through the
            // QPointer in lesen().
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

HttpTestServer::~HttpTestServer() = default;

quint16 HttpTestServer::port() const {
    return m_server->serverPort();
}

QString HttpTestServer::url() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(port());
}

quint16 HttpTestServer::abweisenderPort() {
    // Bound without SO_REUSEADDR and kept to the end of the process: a port
    // found free and closed again could be taken by the next server started.
    static const quint16 port = [] {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in adresse{};
        adresse.sin_family = AF_INET;
        adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t laenge = sizeof adresse;
        // The port in adresse is still 0, so bind() lets the system choose and getsockname()
        // writes the chosen port back. The descriptor is left open on purpose, since closing it
        // would free the port.
        if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&adresse), laenge) != 0 ||
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&adresse), &laenge) != 0)
            qFatal("no port to hold: %s", std::strerror(errno));
        return quint16(ntohs(adresse.sin_port));
    }();
    return port;
}

void HttpTestServer::lesen(QTcpSocket* socket) {
    QByteArray& puffer = m_puffer[socket];
    puffer += socket->readAll();
    // A request may arrive in pieces; without the blank line the bytes wait in m_puffer for the
    // next readyRead.
    const qsizetype ende = puffer.indexOf("\r\n\r\n");
    if (ende < 0)
        return;
    const QList<QByteArray> zeilen = puffer.left(ende).split('\n');
    // puffer refers into this hash and must not be used from here on; zeilen holds its own copies.
    m_puffer.remove(socket);
    // "GET /a?b=1 HTTP/1.1" gives the path "/a?b=1"; value() yields an empty path when the line
    // has no second word.
    const QList<QByteArray> anfrage = zeilen.value(0).trimmed().split(' ');
    const QString pfad = QString::fromLatin1(anfrage.value(1));
    QByteArray host;
    for (const QByteArray& zeile : zeilen)
        if (zeile.toLower().startsWith("host:"))
            host = zeile.mid(5).trimmed();
    m_pfade.append(pfad);
    m_hosts.append(host);
    // m_offen counts requests from their complete headers to the end of their delay, so
    // overlapping delays raise the peak.
    m_hoechstensOffen = qMax(m_hoechstensOffen, ++m_offen);
    const int verzoegerung = m_antworten.value(pfad, Antwort{404, {}, m_standardVerzoegerung}).verzoegerungMs;
    QPointer<QTcpSocket> ziel(socket);
    QTimer::singleShot(qMax(verzoegerung, m_standardVerzoegerung), this, [this, ziel, pfad] {
        --m_offen;
        if (ziel)
            antworten(ziel, pfad);
    });
}

void HttpTestServer::antworten(QTcpSocket* socket, const QString& pfad) {
    const Antwort a = m_antworten.value(pfad, Antwort{404, "nicht gefunden"});
    if (a.endlos) {
        // No length: the body ends when the connection does.
        socket->write("HTTP/1.1 " + QByteArray::number(a.status) +
                      " X\r\nContent-Type: text/html\r\nConnection: close\r\n\r\n");
        // The counter belongs to this one connection and is shared with the lambda, because it
        // must outlive this call.
        auto gesendet = std::make_shared<qint64>(0);
        connect(socket, &QTcpSocket::bytesWritten, socket,
                [this, socket, gesendet] { endlosSenden(socket, *gesendet); });
        endlosSenden(socket, *gesendet);
        return;
    }
    QByteArray text = "HTTP/1.1 " + QByteArray::number(a.status) + " X\r\n";
    text += "Content-Type: text/html; charset=utf-8\r\n";
    if (!a.location.isEmpty())
        text += "Location: " + a.location + "\r\n";
    text += "Content-Length: " + QByteArray::number(a.body.size()) + "\r\nConnection: close\r\n\r\n" + a.body;
    socket->write(text);
    socket->disconnectFromHost();
}

void HttpTestServer::endlosSenden(QTcpSocket* socket, qint64& gesendet) {
    static const QByteArray block(64 * 1024, 'x');
    // bytesWritten still arrives while the socket is closing; this check ends the refilling then.
    if (socket->state() != QAbstractSocket::ConnectedState)
        return;
    // A few blocks ahead of the network, so the filler goes out as fast as it is read.
    while (socket->bytesToWrite() < 4 * block.size() && gesendet < kEndlosHoechstens) {
        socket->write(block);
        gesendet += block.size();
        m_endlosGesendet += block.size();
    }
    if (gesendet >= kEndlosHoechstens)
        socket->disconnectFromHost();
}

} // namespace ww::test
