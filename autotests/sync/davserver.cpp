#include "davserver.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

DavServer::DavServer() = default;

DavServer::~DavServer()
{
    stop();
}

QString DavServer::start()
{
    const QString rclone = QStandardPaths::findExecutable(QStringLiteral("rclone"));
    if (rclone.isEmpty())
        return QStringLiteral("rclone is not installed (scripts/install-deps.sh installs it)");
    if (m_port == 0) {
        QTcpServer probe;
        if (!probe.listen(QHostAddress::LocalHost, 0))
            return QStringLiteral("no free port: ") + probe.errorString();
        m_port = probe.serverPort();
    }
    // Its log (a read racing a delete of the lock, say) goes beside the
    // served directory, not into the test's output.
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.setStandardOutputFile(m_log.filePath(QStringLiteral("rclone.log")));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("RCLONE_CONFIG"), m_dir.filePath(QStringLiteral(".rclone.conf")));
    m_process.setProcessEnvironment(env);
    // No caching: files changed on disk by a test are served as they are.
    m_process.start(rclone,
        { QStringLiteral("serve"), QStringLiteral("webdav"), m_dir.path(), QStringLiteral("--addr"),
            QStringLiteral("127.0.0.1:%1").arg(m_port), QStringLiteral("--user"), user(),
            QStringLiteral("--pass"), password(), QStringLiteral("--dir-cache-time"),
            QStringLiteral("0s"), QStringLiteral("--low-level-retries"), QStringLiteral("1") });
    if (!m_process.waitForStarted(10000))
        return QStringLiteral("rclone did not start: ") + m_process.errorString();
    for (int attempt = 0; attempt < 100; ++attempt) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, m_port);
        if (socket.waitForConnected(200))
            return QString();
        if (m_process.state() != QProcess::Running)
            return QStringLiteral("rclone stopped at once (port %1 taken?)").arg(m_port);
        QThread::msleep(100);
    }
    return QStringLiteral("rclone does not answer on port %1").arg(m_port);
}

void DavServer::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

QUrl DavServer::url() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(m_port));
}

int DavServer::request(
    const QByteArray &verb, const QString &name, const QByteArray &body, QByteArray *answer)
{
    QNetworkAccessManager network;
    QNetworkRequest request(url().resolved(QUrl(name)));
    request.setRawHeader(
        "Authorization", "Basic " + (user() + QLatin1Char(':') + password()).toUtf8().toBase64());
    request.setTransferTimeout(10000);
    QNetworkReply *reply = network.sendCustomRequest(request, verb, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    if (answer)
        *answer = reply->readAll();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    delete reply;
    return status;
}

int DavServer::put(const QString &name, const QByteArray &body)
{
    return request("PUT", name, body, nullptr);
}

int DavServer::remove(const QString &name)
{
    return request("DELETE", name, QByteArray(), nullptr);
}

QByteArray DavServer::get(const QString &name, int *status)
{
    QByteArray answer;
    const int code = request("GET", name, QByteArray(), &answer);
    if (status)
        *status = code;
    return answer;
}
