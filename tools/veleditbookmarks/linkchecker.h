#ifndef LINKCHECKER_H
#define LINKCHECKER_H

#include <QHash>
#include <QObject>
#include <QPair>
#include <QQueue>
#include <QSet>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

// Asks web servers whether bookmarked pages are still there: HEAD first, GET
// where a server refuses HEAD, redirects followed. A few requests at a time,
// each with a timeout; URLs that are not http or https are never asked for.
class LinkChecker : public QObject
{
    Q_OBJECT
public:
    enum Outcome { Alive, Redirected, Broken, Failed, TimedOut };
    Q_ENUM(Outcome)

    explicit LinkChecker(QObject *parent = nullptr);
    ~LinkChecker() override;

    static constexpr int MaxParallel = 8;
    void setTimeout(int milliseconds) { m_timeout = milliseconds; }
    int timeout() const { return m_timeout; }

    static bool isCheckable(const QUrl &url);
    // Queues the URLs (raw href texts) not queued yet; returns how many.
    int check(const QStringList &hrefs);
    void cancel();
    bool isRunning() const { return !m_queue.isEmpty() || !m_running.isEmpty(); }
    int running() const { return m_running.size(); }
    int total() const { return m_total; }
    int done() const { return m_done; }

Q_SIGNALS:
    // status is for people; target is where a redirect ended.
    void checked(const QString &href, LinkChecker::Outcome outcome, const QString &status,
        const QUrl &target);
    void progress(int done, int total);
    void finished();

private:
    void startNext();
    void start(const QString &href, bool get);
    void replyFinished(QNetworkReply *reply);
    void report(const QString &href, Outcome outcome, const QString &status, const QUrl &target);

    QNetworkAccessManager *m_network;
    QQueue<QString> m_queue;
    QHash<QNetworkReply *, QString> m_running;
    QSet<QNetworkReply *> m_gets;
    QHash<QNetworkReply *, QPair<int, QByteArray>> m_answered;
    int m_timeout = 15000;
    int m_total = 0;
    int m_done = 0;
};

#endif
