/*
 * Finds out over HTTP how a list of URLs answers, with at most MaxParallel requests open at a
 * time. check() fills m_queue, startNext() moves URLs from there into m_running, and the network
 * manager's finished signal brings an ended request to replyFinished(), which sorts the answer
 * into an Outcome, reports it and starts the next. A run lasts until both containers are empty.
 * m_gets and m_answered hold extra facts about open GET requests.
 */
#include "linkchecker.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

LinkChecker::LinkChecker(QObject *parent)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this))
{
    connect(m_network, &QNetworkAccessManager::finished, this, &LinkChecker::replyFinished);
}

LinkChecker::~LinkChecker()
{
    // Open replies are dropped while the members still exist; a running check also emits
    // finished() from here.
    cancel();
}

bool LinkChecker::isCheckable(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

int LinkChecker::check(const QStringList &hrefs)
{
    const bool idle = !isRunning();
    // The counts restart only from idle. URLs added during a run extend it: 3 done of 5 becomes 3
    // of 7 when two more come.
    if (idle) {
        m_total = 0;
        m_done = 0;
    }
    // Covers waiting and running URLs and grows below, so a URL repeated within hrefs is queued
    // once.
    QSet<QString> queued(m_queue.cbegin(), m_queue.cend());
    for (const QString &href : qAsConst(m_running))
        queued.insert(href);
    int added = 0;
    for (const QString &href : hrefs) {
        if (queued.contains(href) || !isCheckable(QUrl(href)))
            continue;
        queued.insert(href);
        m_queue.enqueue(href);
        ++added;
    }
    m_total += added;
    Q_EMIT progress(m_done, m_total);
    startNext();
    // With nothing started, no reply will come to end the run, so the end is told here.
    if (idle && added == 0)
        Q_EMIT finished();
    return added;
}

void LinkChecker::cancel()
{
    const bool wasRunning = isRunning();
    m_queue.clear();
    const auto replies = m_running.keys();
    // Emptied before abort(), which emits finished at once: the manager's signal still reaches
    // replyFinished(), and finding no entry there makes it return without a report.
    m_running.clear();
    m_gets.clear();
    m_answered.clear();
    for (QNetworkReply *reply : replies) {
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    if (wasRunning)
        Q_EMIT finished();
}

void LinkChecker::startNext()
{
    while (m_running.size() < MaxParallel && !m_queue.isEmpty())
        start(m_queue.dequeue(), false);
}

void LinkChecker::start(const QString &href, bool get)
{
    QNetworkRequest request { QUrl(href) };
    request.setAttribute(
        QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(m_timeout);
    request.setMaximumRedirectsAllowed(10);
    QNetworkReply *reply = get ? m_network->get(request) : m_network->head(request);
    m_running.insert(reply, href);
    if (get) {
        // The answer's status is all that is wanted, never the page.
        m_gets.insert(reply);
        connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] {
            const QVariant code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
            if (code.isValid()
                && reply->attribute(QNetworkRequest::RedirectionTargetAttribute).isNull()) {
                // Stored before abort(), since that runs replyFinished() at once, which reads the
                // status from here.
                m_answered.insert(reply,
                    { code.toInt(),
                        reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute)
                            .toByteArray() });
                reply->abort();
            }
        });
    }
}

void LinkChecker::replyFinished(QNetworkReply *reply)
{
    reply->deleteLater();
    const auto it = m_running.find(reply);
    if (it == m_running.end())
        return;
    const QString href = it.value();
    m_running.erase(it);
    const bool wasGet = m_gets.remove(reply);
    // Stays 0 when no HTTP answer came, which leads to the error branches below.
    int code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    QString reason = QString::fromLatin1(
        reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray());
    QNetworkReply::NetworkError error = reply->error();
    const auto answered = m_answered.find(reply);
    if (answered != m_answered.end()) {
        // Aborted on purpose once the status had come.
        code = answered->first;
        reason = QString::fromLatin1(answered->second);
        error = QNetworkReply::NoError;
        m_answered.erase(answered);
    }

    // wasGet limits this to one retry: a GET answered with 405 is reported as Broken. The URL does
    // not count as done yet.
    if (!wasGet && (code == 405 || code == 501 || code == 403)) {
        // Some servers refuse HEAD; they are asked again with GET.
        start(href, true);
        return;
    }
    const QUrl target = reply->url();
    if (code >= 200 && code < 400) {
        if (target.isValid() && target != QUrl(href))
            report(href, Redirected, tr("Moved to %1").arg(target.toDisplayString()), target);
        else
            report(href, Alive, tr("OK"), QUrl());
    } else if (code >= 400) {
        report(href, Broken, tr("%1 %2").arg(code).arg(reason).trimmed(), QUrl());
    } else if (error == QNetworkReply::OperationCanceledError
        || error == QNetworkReply::TimeoutError) {
        // Rounded up to whole seconds: 1500 ms gives 2, 15000 ms gives 15.
        report(href, TimedOut, tr("No answer within %1 s").arg((m_timeout + 999) / 1000), QUrl());
    } else {
        report(href, Failed, reply->errorString(), QUrl());
    }
    // Refilled first, so that finished() waits until the queue has run out as well.
    startNext();
    if (!isRunning())
        Q_EMIT finished();
}

void LinkChecker::report(
    const QString &href, Outcome outcome, const QString &status, const QUrl &target)
{
    ++m_done;
    Q_EMIT checked(href, outcome, status, target);
    Q_EMIT progress(m_done, m_total);
}
