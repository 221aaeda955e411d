#ifndef VELSYNCWEBDAV_P_H
#define VELSYNCWEBDAV_P_H

#include "velbookmarksglobal_p.h"

#include <QByteArray>
#include <QDateTime>
#include <QNetworkAccessManager>
#include <QObject>
#include <QUrl>

#include <functional>

// The few WebDAV requests a sync makes: GET, PUT and DELETE of one file,
// with HTTP Basic authentication sent up front, no redirects followed (they
// would carry the credentials elsewhere) and a bounded wait for each answer.
class VELBOOKMARKS_AUTOTEST_EXPORT VelSyncWebDav : public QObject
{
public:
    struct Reply
    {
        int status = 0; // 0: no answer from the server
        QByteArray body;
        QByteArray etag;
        QDateTime lastModified;
        QDateTime date; // the server's clock
        QString error; // why, when the request failed; empty on success

        bool ok() const { return error.isEmpty(); }
    };
    using Callback = std::function<void(const Reply &)>;

    explicit VelSyncWebDav(QObject *parent = nullptr);

    void setCredentials(const QString &user, const QString &password);
    void setTimeout(int msec);

    // A GET; 404 is a success with status 404.
    void get(const QUrl &url, const Callback &done);
    // A HEAD: the file's ETag without its content; 404 is a success.
    void head(const QUrl &url, const Callback &done);
    // A PUT. With an etag, only over that version of the file; with
    // mustNotExist, only when there is no file yet.
    void put(const QUrl &url, const QByteArray &body, const QByteArray &etag, bool mustNotExist,
        const Callback &done);
    // A DELETE; 404 counts as success. With an etag, only of that version.
    void remove(const QUrl &url, const Callback &done, const QByteArray &etag = QByteArray());
    // Removes the file at url if it still starts with owner, through requests
    // of their own that go on after this object is gone (a sync closed while
    // it held the lock must not leave it in every other writer's way).
    void removeAfterwards(const QUrl &url, const QByteArray &owner) const;
    // Ends every request still running; their callbacks are not called.
    void abortAll();

private:
    QNetworkRequest request(const QUrl &url) const;
    void watch(QNetworkReply *reply, const Callback &done, bool notFoundIsOk);

    QNetworkAccessManager m_network;
    QByteArray m_authorization;
    int m_timeout = 60000;
};

#endif
