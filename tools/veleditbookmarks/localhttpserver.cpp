/*
 * Answers link checks on the local machine with a fixed reply per path. The constructor ties new
 * connections to serve(), which gathers the request text, picks a status by path and method, and
 * writes the reply. start() has to come before url(), which builds its address from the port
 * listened on.
 */
#include "localhttpserver.h"

#include <QHostAddress>
#include <QTcpSocket>

LocalHttpServer::LocalHttpServer(QObject *parent)
    : QTcpServer(parent)
{
    connect(this, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

bool LocalHttpServer::start()
{
    return listen(QHostAddress::LocalHost, 0);
}

QUrl LocalHttpServer::url(const QString &path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(path));
}

QUrl LocalHttpServer::refusedUrl()
{
    QTcpServer probe;
    // Takes a free port and lets it go again, which leaves a port number without a listener.
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return QUrl(QStringLiteral("http://127.0.0.1:%1/gone").arg(port));
}

void LocalHttpServer::serve(QTcpSocket *socket)
{
    // A request may come in pieces; what has arrived is kept on the socket until a blank line ends
    // the headers.
    QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", request);
    const int end = request.indexOf("\r\n\r\n");
    if (end < 0)
        return;
    socket->setProperty("request", request.mid(end + 4));
    const QList<QByteArray> words = request.left(request.indexOf("\r\n")).split(' ');
    const QByteArray method = words.value(0);
    const QByteArray path = words.value(1);
    QByteArray status = "404 Not Found";
    QByteArray extra;
    // The connection stays open without an answer, so the asker's timeout has to end it.
    if (path.startsWith("/silent"))
        return;
    if (path == "/ok") {
        status = "200 OK";
    } else if (path == "/moved") {
        status = "301 Moved Permanently";
        extra = "Location: " + url(QStringLiteral("/ok")).toEncoded() + "\r\n";
    } else if (path == "/nohead") {
        status = method == "HEAD" ? "405 Method Not Allowed" : "200 OK";
    }
    const QByteArray body = method == "HEAD" ? QByteArray() : QByteArray("<html></html>");
    // For HEAD the length is the 13 bytes that a GET would bring, though no body follows.
    socket->write("HTTP/1.1 " + status + "\r\n" + extra + "Content-Type: text/html\r\n"
        + "Content-Length: " + QByteArray::number(method == "HEAD" ? 13 : body.size()) + "\r\n\r\n"
        + body);
}
