/*
 * Runs a real WebDAV server as a child process and talks plain HTTP to it. start() settles the
 * port, launches one of two programs on the served directory and returns an empty string once a
 * TCP connection to that port succeeds. The requests go through request(), which blocks in a local
 * event loop until its reply is finished. All of them share the port, so start() has to come
 * first. stop() ends the process but leaves the port and both directories, so a later start()
 * serves the same files at the same address.
 */
#include "davserver.h"

#include <QCryptographicHash>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <unistd.h>

DavServer::DavServer(Kind kind)
    : m_kind(kind)
{ }

DavServer::~DavServer()
{
    // The body runs before the members are destroyed, so the process has been stopped when its
    // temporary directories are removed.
    stop();
}

namespace {

// Waits until something listens on port, while process runs.
QString waitForPort(const QProcess &process, quint16 port, const QString &name)
{
    // A refused connection fails at once, so 100 attempts take about 10 seconds; if each one uses
    // up its 200 ms as well, about 30.
    for (int attempt = 0; attempt < 100; ++attempt) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        if (socket.waitForConnected(200))
            return QString();
        if (process.state() != QProcess::Running)
            return QStringLiteral("%1 stopped at once (port %2 taken?)").arg(name).arg(port);
        QThread::msleep(100);
    }
    return QStringLiteral("%1 does not answer on port %2").arg(name).arg(port);
}

} // namespace

QString DavServer::start()
{
    // Chosen once per object: 0 means no port yet, and a restart keeps the one it had, so URLs
    // handed out earlier stay valid.
    if (m_port == 0) {
        QTcpServer probe;
        // Port 0 lets the system pick a free one. The probe closes at the end of this block, which
        // frees the port for the server.
        if (!probe.listen(QHostAddress::LocalHost, 0))
            return QStringLiteral("no free port: ") + probe.errorString();
        m_port = probe.serverPort();
    }
    if (m_kind == Apache)
        return startApache();
    const QString rclone = QStandardPaths::findExecutable(QStringLiteral("rclone"));
    if (rclone.isEmpty())
        return QStringLiteral("rclone is not installed (scripts/install-deps.sh installs it)");
    // Its log (a read racing a delete of the lock, say) goes beside the
    // served directory, not into the test's output.
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.setStandardOutputFile(m_log.filePath(QStringLiteral("rclone.log")));
    // Starts from the full system environment because setProcessEnvironment() replaces it as a
    // whole. RCLONE_CONFIG keeps the configuration of whoever runs the test out of it.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("RCLONE_CONFIG"), m_dir.filePath(QStringLiteral(".rclone.conf")));
    m_process.setProcessEnvironment(env);
    // No caching: files changed on disk by a test are served as they are.
    m_process.start(rclone,
        { QStringLiteral("serve"), QStringLiteral("webdav"), m_dir.path(), QStringLiteral("--addr"),
            QStringLiteral("127.0.0.1:%1").arg(m_port), QStringLiteral("--user"), user(),
            QStringLiteral("--pass"), password(), QStringLiteral("--dir-cache-time"),
            QStringLiteral("0s"), QStringLiteral("--low-level-retries"), QStringLiteral("1") });
    // This only shows that the program was launched; that it listens is what waitForPort() finds
    // out.
    if (!m_process.waitForStarted(10000))
        return QStringLiteral("rclone did not start: ") + m_process.errorString();
    return waitForPort(m_process, m_port, QStringLiteral("rclone"));
}

// Apache in the foreground with a configuration of its own: mod_dav on the
// served directory, HTTP Basic against a password file.
QString DavServer::startApache()
{
    const QString apache = QStringLiteral("/usr/sbin/apache2");
    const QString modules = QStringLiteral("/usr/lib/apache2/modules/");
    if (!QFile::exists(apache) || !QFile::exists(modules + QLatin1String("mod_dav_fs.so")))
        return QStringLiteral("Apache with mod_dav is not installed");
    // Configuration, passwords, lock database and logs live here, so they do not turn up among the
    // served files.
    const QString root = m_log.path();
    QFile passwords(root + QLatin1String("/htpasswd"));
    if (!passwords.open(QIODevice::WriteOnly))
        return passwords.errorString();
    // The {SHA} form takes the Base64 of the raw digest, which hash() returns, not of its hex
    // text.
    passwords.write(user().toUtf8() + ":{SHA}"
        + QCryptographicHash::hash(password().toUtf8(), QCryptographicHash::Sha1).toBase64()
        + '\n');
    passwords.close();
    QString config = QStringLiteral("ServerRoot %1\nListen 127.0.0.1:%2\nPidFile %1/httpd.pid\n"
                                    "ErrorLog %1/error.log\nDavLockDB %1/davlock\n"
                                    "DocumentRoot %3\nServerName 127.0.0.1\n")
                         .arg(root)
                         .arg(m_port)
                         .arg(m_dir.path());
    // Each name fills both places: "dav" gives dav_module and mod_dav.so. Keep dav before dav_fs,
    // which builds on it.
    for (const char *module : { "mpm_prefork", "authn_core", "authn_file", "auth_basic",
             "authz_core", "authz_user", "dav", "dav_fs" })
        config += QStringLiteral("LoadModule %1_module %2mod_%1.so\n")
                      .arg(QLatin1String(module), modules);
    // Apache never serves as root: it takes the web server's user then.
    if (::geteuid() == 0) {
        config += QStringLiteral("User www-data\nGroup www-data\n");
        // QTemporaryDir opens its directory to the owner alone, so www-data could not enter either
        // one without this.
        for (const QString &path : { root, m_dir.path() }) {
            if (::chown(QFile::encodeName(path).constData(), 33, 33) != 0)
                return QStringLiteral("cannot hand %1 to www-data").arg(path);
        }
    }
    config += QStringLiteral("<Directory %1>\n  Dav On\n  AuthType Basic\n  AuthName dav\n"
                             "  AuthUserFile %2/htpasswd\n  Require valid-user\n</Directory>\n")
                  .arg(m_dir.path(), root);
    QFile file(root + QLatin1String("/httpd.conf"));
    if (!file.open(QIODevice::WriteOnly) || file.write(config.toUtf8()) < 0)
        return file.errorString();
    file.close();
    // With -DFOREGROUND Apache does not detach, so m_process keeps following the server and stop()
    // can reach it.
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.setStandardOutputFile(root + QLatin1String("/apache.out"));
    // In a session of its own: at its end Apache signals its whole process
    // group, which would otherwise be the test's.
    m_process.start(QStringLiteral("setsid"),
        { apache, QStringLiteral("-f"), file.fileName(), QStringLiteral("-DFOREGROUND") });
    if (!m_process.waitForStarted(10000))
        return QStringLiteral("Apache did not start: ") + m_process.errorString();
    return waitForPort(m_process, m_port, QStringLiteral("Apache"));
}

void DavServer::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    // Waiting matters for a restart: the old process must be gone before the port is used again.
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
    // Ends a stalled transfer, which also finishes the reply, so the loop below cannot wait
    // forever.
    request.setTransferTimeout(10000);
    QNetworkReply *reply = network.sendCustomRequest(request, verb, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    if (answer)
        *answer = reply->readAll();
    // Without an answer the attribute is an invalid QVariant, and toInt() makes it the promised 0.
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
    // An error answer's body is returned too, so only the status tells it from the file's content.
    const int code = request("GET", name, QByteArray(), &answer);
    if (status)
        *status = code;
    return answer;
}
