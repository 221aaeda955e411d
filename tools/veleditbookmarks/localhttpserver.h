#ifndef LOCALHTTPSERVER_H
#define LOCALHTTPSERVER_H

#include <QTcpServer>
#include <QUrl>

// A small web server on 127.0.0.1 with a page for each answer a link check
// meets, for the tour and the tests:
//   /ok        200
//   /moved     301 to /ok
//   /missing   404
//   /nohead    405 to HEAD, 200 to GET
//   /silent    never answers
class LocalHttpServer : public QTcpServer
{
    Q_OBJECT
public:
    explicit LocalHttpServer(QObject *parent = nullptr);

    bool start();
    QUrl url(const QString &path) const;
    // A URL on a port where nothing listens.
    static QUrl refusedUrl();

private:
    void serve(QTcpSocket *socket);
};

#endif
