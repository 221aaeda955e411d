/*
 * Sends the HTTP requests of a sync and turns each outcome into a Reply for the caller's callback.
 * The request methods start from request(), which adds login, timeout and cache settings, and hand
 * the running reply to watch(), which reads status and headers once it has finished. Nothing
 * blocks: results arrive through the event loop. Login and timeout are copied into each request as
 * it is built, so they must be set before the call they are meant for.
 */
#include "velsyncwebdav_p.h"

#include <QCoreApplication>
#include <QNetworkReply>
#include <QNetworkRequest>

VelSyncWebDav::VelSyncWebDav(QObject *parent)
    : QObject(parent)
{
    m_network.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

void VelSyncWebDav::setCredentials(const QString &user, const QString &password)
{
    // Basic authentication splits the decoded text at its first colon, so a password may contain
    // colons but a user name may not.
    m_authorization = "Basic " + (user + QLatin1Char(':') + password).toUtf8().toBase64();
}

void VelSyncWebDav::setTimeout(int msec)
{
    m_timeout = msec;
}

QNetworkRequest VelSyncWebDav::request(const QUrl &url) const
{
    QNetworkRequest request(url);
    request.setRawHeader("Authorization", m_authorization);
    // An ETag or body out of a cache could describe an outdated file, so each request goes to the
    // server and its answer is not kept.
    request.setAttribute(
        QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(
        QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(m_timeout);
    return request;
}

void VelSyncWebDav::get(const QUrl &url, const Callback &done)
{
    // With true, a 404 leaves Reply::error empty; callers have to look at status to tell a missing
    // file from an empty one.
    watch(m_network.get(request(url)), done, true);
}

void VelSyncWebDav::head(const QUrl &url, const Callback &done)
{
    watch(m_network.head(request(url)), done, true);
}

void VelSyncWebDav::put(const QUrl &url, const QByteArray &body, const QByteArray &etag,
    bool mustNotExist, const Callback &done)
{
    QNetworkRequest put = request(url);
    put.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/xml"));
    // The etag wins over mustNotExist; with neither, the PUT overwrites whatever is there. A
    // precondition that does not hold is answered with 412, which watch() reports as an error.
    if (!etag.isEmpty())
        put.setRawHeader("If-Match", etag);
    else if (mustNotExist)
        put.setRawHeader("If-None-Match", "*");
    watch(m_network.put(put, body), done, false);
}

void VelSyncWebDav::remove(const QUrl &url, const Callback &done, const QByteArray &etag)
{
    QNetworkRequest remove = request(url);
    if (!etag.isEmpty())
        remove.setRawHeader("If-Match", etag);
    watch(m_network.deleteResource(remove), done, true);
}

void VelSyncWebDav::removeAfterwards(const QUrl &url, const QByteArray &owner) const
{
    QCoreApplication *application = QCoreApplication::instance();
    if (!application)
        return;
    // As a child of the application, the helper outlives this object; each path through the
    // callbacks deletes it.
    auto *rest = new VelSyncWebDav(application);
    rest->setObjectName(QStringLiteral("velbookmarks-sync-release"));
    rest->m_authorization = m_authorization;
    rest->m_timeout = qMin(m_timeout, 10000);
    rest->get(url, [rest, url, owner](const Reply &reply) {
        if (!reply.ok() || reply.status != 200 || !reply.body.startsWith(owner)) {
            rest->deleteLater();
            return;
        }
        // Passing on the ETag just read keeps a file that was replaced after the GET from being
        // deleted.
        rest->remove(
            url, [rest](const Reply &) { rest->deleteLater(); }, reply.etag);
    });
}

void VelSyncWebDav::abortAll()
{
    // Replies are children of the access manager.
    const QList<QNetworkReply *> running = m_network.findChildren<QNetworkReply *>();
    for (QNetworkReply *reply : running) {
        // abort() emits finished() at once, so the connection must be cut first or the callback
        // would still run.
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

void VelSyncWebDav::watch(QNetworkReply *reply, const Callback &done, bool notFoundIsOk)
{
    connect(reply, &QNetworkReply::finished, this, [reply, done, notFoundIsOk] {
        reply->deleteLater();
        Reply result;
        result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        result.body = reply->readAll();
        result.etag = reply->rawHeader("ETag");
        result.lastModified = reply->header(QNetworkRequest::LastModifiedHeader).toDateTime();
        result.date
            = QDateTime::fromString(QString::fromLatin1(reply->rawHeader("Date")), Qt::RFC2822Date);
        const QString phrase
            = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        // Without an HTTP answer the attribute is missing and toInt() gives 0. The transfer
        // timeout ends a reply as cancelled, hence the wording about time; abortAll() does not
        // lead here because it disconnects first.
        if (result.status == 0) {
            result.error = reply->error() == QNetworkReply::OperationCanceledError
                ? QStringLiteral("the server did not answer in time")
                : QStringLiteral("the server could not be reached (%1)").arg(reply->errorString());
        } else if (result.status == 401 || result.status == 403) {
            result.error = QStringLiteral("the server refused the login (%1 %2)")
                               .arg(result.status)
                               .arg(phrase);
        } else if (result.status >= 300 && !(notFoundIsOk && result.status == 404)) {
            result.error
                = QStringLiteral("the server answered %1 %2").arg(result.status).arg(phrase);
            if (result.status >= 300 && result.status < 400)
                result.error += QStringLiteral(" (a redirection, not followed)");
        }
        done(result);
    });
}
