#ifndef DAVSERVER_H
#define DAVSERVER_H

#include <QByteArray>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

// A WebDAV server on 127.0.0.1 for one test: rclone (or Apache's mod_dav)
// serving a temporary directory, on a free port, with a user and password.
// Stopped with the object.
class DavServer
{
public:
    enum Kind { Rclone, Apache };

    static QString user() { return QStringLiteral("sync-user"); }
    static QString password() { return QStringLiteral("sync-secret"); }

    explicit DavServer(Kind kind = Rclone);
    ~DavServer();

    // Empty when the server runs; otherwise why it does not.
    QString start();
    void stop();
    bool isRunning() const { return m_process.state() == QProcess::Running; }

    QUrl url() const; // the served folder
    QString directory() const { return m_dir.path(); }

    // Plain requests of another writer, which knows nothing of locks.
    // Return the HTTP status, 0 without an answer.
    int put(const QString &name, const QByteArray &body);
    int remove(const QString &name);
    QByteArray get(const QString &name, int *status = nullptr);

private:
    QString startApache();
    int request(
        const QByteArray &verb, const QString &name, const QByteArray &body, QByteArray *answer);

    Kind m_kind;
    QTemporaryDir m_dir;
    QTemporaryDir m_log;
    QProcess m_process;
    quint16 m_port = 0;
};

#endif
