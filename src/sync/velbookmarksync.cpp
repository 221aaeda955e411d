#include "velbookmarksync.h"
#include "velbookmarksync_p.h"

#include "velbookmarkmanager.h"
#include "velbookmarkslog_p.h"
#include "velconfiggroup.h"
#include "velsharedconfig.h"
#include "velsyncround_p.h"
#include "velsyncwebdav_p.h"

#include <qt5keychain/keychain.h>

#include <QCryptographicHash>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QRandomGenerator>
#include <QTimer>

#include <unistd.h>

namespace {

const QString keychainService = QStringLiteral("velbookmarks-sync");
// The extension's lock rules: renewed every two minutes, stale after fifteen.
constexpr int lockRenewMsec = 2 * 60 * 1000;
constexpr qint64 lockStaleMsec = 15 * 60 * 1000;
constexpr int maxRounds = 3;
constexpr int lockSettleMsec = 150; // merges when the server's file keeps changing under us

// A failed request as the host sees it: a refused login, no answer, or what
// the server said.
VelError failure(const VelSyncWebDav::Reply &reply, VelError::Code code)
{
    if (reply.status == 401 || reply.status == 403)
        code = VelError::PermissionError;
    else if (reply.status == 423)
        code = VelError::LockError;
    else if (reply.status == 0)
        code = VelError::ReadError;
    return VelError(code, reply.error);
}

// An ETag without the weak marker: the same version of the file either way.
QByteArray strongForm(const QByteArray &etag)
{
    return etag.startsWith("W/") ? etag.mid(2) : etag;
}

bool isLocalHost(const QString &host)
{
    return host == QLatin1String("localhost") || host == QLatin1String("127.0.0.1")
        || host == QLatin1String("::1") || host == QLatin1String("[::1]");
}

} // namespace

class VelBookmarkSyncPrivate
{
public:
    explicit VelBookmarkSyncPrivate(VelBookmarkSync *q, VelBookmarkManager *manager)
        : q(q)
        , manager(manager)
        , dav(q)
    { }

    static VelBookmarkSyncPrivate *get(VelBookmarkSync *sync);

    VelConfigGroup config() const
    {
        const QString path = manager ? manager->path() : QString();
        const QByteArray hash = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha1);
        return VelSharedConfig::openConfig(QStringLiteral("velbookmarkrc"))
            ->group(QLatin1String("Sync-") + QString::fromLatin1(hash.toHex().left(16)));
    }

    QUrl folderUrl() const
    {
        QUrl url(config().readEntry(QStringLiteral("Url"), QString()));
        QString path = url.path();
        if (!path.endsWith(QLatin1Char('/')))
            url.setPath(path + QLatin1Char('/'));
        return url;
    }
    QString fileName() const
    {
        return config().readEntry(QStringLiteral("FileName"), VelBookmarkSync::defaultFileName());
    }
    QUrl fileUrl() const
    {
        QUrl url = folderUrl();
        url.setPath(url.path() + fileName());
        return url;
    }
    QUrl lockUrl() const
    {
        QUrl url = folderUrl();
        url.setPath(url.path() + fileName() + QLatin1String(".lock"));
        return url;
    }
    QString keychainKey() const
    {
        return config().readEntry(QStringLiteral("User"), QString()) + QLatin1Char('@')
            + folderUrl().toString();
    }

    // The lock's content: whose it is, and when it was written.
    QByteArray lockContent() const
    {
        return lockToken + ' '
            + QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toUtf8();
    }

    void start();
    void withPassword(const std::function<void(const QString &)> &use);
    void lock();
    void lookAtLock(const VelSyncWebDav::Reply &reply);
    void takeLock(const QByteArray &staleEtag);
    void renewLock();
    bool ownsLock(const VelSyncWebDav::Reply &reply) const
    {
        return reply.status == 200 && reply.body.startsWith(lockToken + ' ');
    }
    // Gone, or another writer's. An empty lock tells nothing: a server may
    // answer so to a read racing a write.
    bool lockTaken(const VelSyncWebDav::Reply &reply) const
    {
        return reply.status == 404
            || (reply.status == 200 && !reply.body.isEmpty() && !ownsLock(reply));
    }
    void holdLock()
    {
        holdsLock = true;
        lockConfirmed = QDateTime::currentDateTimeUtc();
        renewTimer.start(lockRenew);
        download();
    }
    void loseLock();
    void whileLockHeld(const std::function<void()> &next);
    void download();
    void mergeAndUpload(const VelSyncWebDav::Reply &reply);
    void upload(const QByteArray &bytes, const QByteArray &etag, const VelSyncState &state);
    void put(const QByteArray &bytes, const QByteArray &etag, bool mustNotExist,
        const VelSyncState &state);
    void changedUnderUs();
    void finish(const VelError &error);

    VelBookmarkSync *const q;
    QPointer<VelBookmarkManager> manager;
    VelSyncWebDav dav;
    QString password; // given for this object only; never stored
    QTimer intervalTimer;
    QTimer saveTimer;
    QTimer renewTimer;
    int saveDelay = 3000;
    int lockWaitLimit = 5 * 60 * 1000;
    int lockPoll = 1000;
    int lockRenew = lockRenewMsec;
    qint64 lockStale = lockStaleMsec;
    bool renewing = false; // a renewal of the lock is on its way to the server
    std::function<void()> afterRenewal;
    bool running = false;
    bool applying = false; // our own save, not one to sync after
    bool saveAgain = false; // a save came while a sync ran
    bool holdsLock = false;
    bool lockLost = false; // another writer took it over during this sync
    QDateTime lockConfirmed; // when the lock was last known to be ours, by this clock
    QByteArray lockToken; // tells this object's lock from another writer's
    QByteArray lockBody; // what the lock on the server says
    int round = 0;
    int pause = 0;
    QElapsedTimer lockWait;
    VelError lastError;
    VelBookmarkSync::Summary summary;
};

VelBookmarkSync::VelBookmarkSync(VelBookmarkManager *manager, QObject *parent)
    : QObject(parent)
    , d(new VelBookmarkSyncPrivate(this, manager))
{
    connect(&d->intervalTimer, &QTimer::timeout, this, &VelBookmarkSync::syncNow);
    d->saveTimer.setSingleShot(true);
    connect(&d->saveTimer, &QTimer::timeout, this, [this] {
        if (d->running)
            d->saveAgain = true;
        else
            syncNow();
    });
    connect(&d->renewTimer, &QTimer::timeout, this, [this] { d->renewLock(); });
    if (manager) {
        auto saved = [this] {
            if (d->applying || d->saveDelay < 0 || !isConfigured())
                return;
            // A running sync may have read the collection already: another
            // one follows it.
            if (d->running)
                d->saveAgain = true;
            else
                d->saveTimer.start(d->saveDelay);
        };
        connect(manager, &VelBookmarkManager::bookmarksChanged, this, saved);
        connect(manager, &VelBookmarkManager::changed, this, saved);
    }
}

VelBookmarkSyncPrivate *VelBookmarkSyncPrivate::get(VelBookmarkSync *sync)
{
    return sync->d.get();
}

void VelSyncLockPeriods::set(VelBookmarkSync *sync, int renewMsec, qint64 staleMsec)
{
    VelBookmarkSyncPrivate *d = VelBookmarkSyncPrivate::get(sync);
    d->lockRenew = qMax(1, renewMsec);
    d->lockStale = qMax<qint64>(1, staleMsec);
}

VelBookmarkSync::~VelBookmarkSync()
{
    d->dav.abortAll();
    // Closed during a sync: the lock it took (or may have taken, its PUT
    // under way) goes, or it would stand in every other writer's way for
    // fifteen minutes.
    if (d->running && d->manager && !d->lockToken.isEmpty())
        d->dav.removeAfterwards(d->lockUrl(), d->lockToken + ' ');
}

QString VelBookmarkSync::defaultFileName()
{
    return QStringLiteral("bookmarks.xbel");
}

QUrl VelBookmarkSync::serverUrl() const
{
    return isConfigured() ? d->folderUrl() : QUrl();
}

QString VelBookmarkSync::fileName() const
{
    return d->fileName();
}

QString VelBookmarkSync::userName() const
{
    return d->config().readEntry(QStringLiteral("User"), QString());
}

QString VelBookmarkSync::passwordFile() const
{
    return d->config().readPathEntry(QStringLiteral("PasswordFile"), QString());
}

bool VelBookmarkSync::isConfigured() const
{
    return d->manager && !d->manager->path().isEmpty()
        && !d->config().readEntry(QStringLiteral("Url"), QString()).isEmpty();
}

VelError VelBookmarkSync::configure(const QUrl &serverUrl, const QString &userName,
    const QString &fileName, const QString &passwordFile)
{
    if (!d->manager || d->manager->path().isEmpty())
        return VelError(VelError::NotFoundError, tr("the collection has no file to sync"));
    const QString scheme = serverUrl.scheme();
    if (!serverUrl.isValid() || serverUrl.host().isEmpty()
        || (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        return VelError(VelError::UnsupportedError,
            tr("\"%1\" is not an HTTPS address of a WebDAV folder")
                .arg(serverUrl.toString(QUrl::RemoveUserInfo)));
    if (scheme == QLatin1String("http")) {
        if (!isLocalHost(serverUrl.host()))
            return VelError(VelError::UnsupportedError,
                tr("plain HTTP would send the password unencrypted; use https:// (plain HTTP is "
                   "taken for this machine only)"));
        qCWarning(VELBOOKMARKS_LOG).noquote() << "Syncing over plain HTTP with" << serverUrl.host()
                                              << "(unencrypted; taken for this machine only)";
    }
    if (fileName.isEmpty() || fileName.contains(QLatin1Char('/'))
        || fileName.contains(QLatin1Char('\\')) || fileName == QLatin1String(".")
        || fileName == QLatin1String(".."))
        return VelError(
            VelError::UnsupportedError, tr("\"%1\" is not a plain file name").arg(fileName));
    QString user = userName;
    if (user.isEmpty())
        user = serverUrl.userName();
    VelConfigGroup group = d->config();
    group.writeEntry(QStringLiteral("Collection"), d->manager->path());
    // The address is kept without any user or password written into it.
    group.writeEntry(QStringLiteral("Url"), serverUrl.toString(QUrl::RemoveUserInfo));
    group.writeEntry(QStringLiteral("FileName"), fileName);
    group.writeEntry(QStringLiteral("User"), user);
    if (passwordFile.isEmpty())
        group.deleteEntry(QStringLiteral("PasswordFile"));
    else
        group.writePathEntry(QStringLiteral("PasswordFile"), passwordFile);
    if (!group.sync())
        return VelError(VelError::WriteError, tr("the configuration could not be written"));
    return VelError();
}

void VelBookmarkSync::setPassword(const QString &password)
{
    d->password = password;
}

void VelBookmarkSync::storePassword(const QString &password)
{
    auto *job = new QKeychain::WritePasswordJob(keychainService, this);
    job->setAutoDelete(true);
    job->setInsecureFallback(false); // never a plain file instead
    job->setKey(d->keychainKey());
    job->setTextData(password);
    connect(job, &QKeychain::Job::finished, this, [this](QKeychain::Job *done) {
        if (done->error() == QKeychain::NoError)
            Q_EMIT passwordStored(VelError());
        else
            Q_EMIT passwordStored(VelError(VelError::UnsupportedError,
                tr("no secret store answered (%1); give the password with each sync, or name a "
                   "password file of mode 0600")
                    .arg(done->errorString())));
    });
    job->start();
}

void VelBookmarkSync::setInterval(int msec)
{
    if (msec > 0)
        d->intervalTimer.start(msec);
    else
        d->intervalTimer.stop();
}

int VelBookmarkSync::interval() const
{
    return d->intervalTimer.isActive() ? d->intervalTimer.interval() : 0;
}

void VelBookmarkSync::setSyncAfterSave(int msec)
{
    d->saveDelay = msec;
    if (msec < 0) {
        d->saveTimer.stop();
        d->saveAgain = false;
    }
}

void VelBookmarkSync::setLockWaitLimit(int msec)
{
    d->lockWaitLimit = msec;
}

void VelBookmarkSync::setLockPollInterval(int msec)
{
    d->lockPoll = qMax(1, msec);
}

void VelBookmarkSync::setTimeout(int msec)
{
    d->dav.setTimeout(msec);
}

bool VelBookmarkSync::isRunning() const
{
    return d->running;
}

VelError VelBookmarkSync::lastError() const
{
    return d->lastError;
}

VelBookmarkSync::Summary VelBookmarkSync::lastSummary() const
{
    return d->summary;
}

void VelBookmarkSync::syncNow()
{
    if (d->running)
        return;
    d->running = true;
    d->saveTimer.stop();
    d->start();
}

void VelBookmarkSyncPrivate::start()
{
    if (!q->isConfigured()) {
        finish(VelError(VelError::NotFoundError,
            VelBookmarkSync::tr("no server is configured for this collection")));
        return;
    }
    withPassword([this](const QString &secret) {
        dav.setCredentials(q->userName(), secret);
        round = 0;
        lock();
    });
}

// The password: given for this object, or from the configured file, or from
// the secret store.
void VelBookmarkSyncPrivate::withPassword(const std::function<void(const QString &)> &use)
{
    if (!password.isNull()) {
        use(password);
        return;
    }
    const QString file = q->passwordFile();
    if (!file.isEmpty()) {
        const QFileInfo info(file);
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup
            | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther
            | QFileDevice::ExeOther;
        QFile in(file);
        if (!info.isFile() || info.ownerId() != ::getuid() || (info.permissions() & others)) {
            finish(VelError(VelError::PermissionError,
                VelBookmarkSync::tr("the password file %1 must be a file of this user with mode "
                                    "0600, so that no one else can read it")
                    .arg(file)));
        } else if (!in.open(QIODevice::ReadOnly)) {
            finish(VelError(VelError::PermissionError,
                VelBookmarkSync::tr("cannot read the password file %1: %2")
                    .arg(file, in.errorString())));
        } else {
            QString secret = QString::fromUtf8(in.readLine());
            while (secret.endsWith(QLatin1Char('\n')) || secret.endsWith(QLatin1Char('\r')))
                secret.chop(1);
            use(secret);
        }
        return;
    }
    auto *job = new QKeychain::ReadPasswordJob(keychainService, q);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(keychainKey());
    // A secret store that never answers must not hold the sync forever.
    auto *timeout = new QTimer(job);
    timeout->setSingleShot(true);
    QObject::connect(timeout, &QTimer::timeout, job, [this, job] {
        job->disconnect(q);
        job->deleteLater();
        finish(VelError(VelError::PermissionError,
            VelBookmarkSync::tr("no secret store answered; give the password with each sync, or "
                                "name a password file of mode 0600")));
    });
    timeout->start(15000);
    QObject::connect(job, &QKeychain::Job::finished, q, [this, use](QKeychain::Job *done) {
        const auto *read = static_cast<QKeychain::ReadPasswordJob *>(done);
        if (read->error() == QKeychain::NoError) {
            use(read->textData());
        } else if (read->error() == QKeychain::EntryNotFound) {
            finish(VelError(VelError::PermissionError,
                VelBookmarkSync::tr("no password is stored for %1; set it up again")
                    .arg(keychainKey())));
        } else {
            finish(VelError(VelError::PermissionError,
                VelBookmarkSync::tr("no secret store answered (%1); give the password with each "
                                    "sync, or name a password file of mode 0600")
                    .arg(read->errorString())));
        }
    });
    job->start();
}

void VelBookmarkSyncPrivate::lock()
{
    Q_EMIT q->progress(VelBookmarkSync::Locking);
    lockLost = false;
    lockWait.start();
    pause = lockPoll;
    dav.get(lockUrl(), [this](const VelSyncWebDav::Reply &reply) { lookAtLock(reply); });
}

void VelBookmarkSyncPrivate::lookAtLock(const VelSyncWebDav::Reply &reply)
{
    if (!reply.ok()) {
        finish(failure(reply, VelError::LockError));
        return;
    }
    if (reply.status == 404) {
        takeLock(QByteArray());
        return;
    }
    if (ownsLock(reply)) {
        // Ours: just put, or put earlier by this object when reading it back
        // did not show it (a server may answer a read racing a write with an
        // empty file). Waiting on it would wait on ourselves until it goes
        // stale, and every other writer with us.
        lockBody = reply.body;
        holdLock();
        return;
    }
    // The lock's age by the server's own clock, so that a wrong clock here
    // neither takes a fresh lock nor waits on a stale one.
    const QDateTime now = reply.date.isValid() ? reply.date : QDateTime::currentDateTimeUtc();
    const qint64 age = reply.lastModified.isValid() ? reply.lastModified.msecsTo(now) : 0;
    if (age >= lockStale) {
        qCWarning(VELBOOKMARKS_LOG).noquote()
            << "Taking over the sync lock" << lockUrl().toString(QUrl::RemoveUserInfo)
            << "not renewed for" << age / 1000 << "s";
        takeLock(reply.etag);
        return;
    }
    if (lockWait.elapsed() >= lockWaitLimit) {
        finish(VelError(VelError::LockError,
            VelBookmarkSync::tr("another writer holds the server's lock (%1, %2 s old); a lock "
                                "not renewed for 15 minutes is taken over")
                .arg(lockUrl().toString(QUrl::RemoveUserInfo))
                .arg(age / 1000)));
        return;
    }
    const int wait = int(qMin<qint64>(pause, qMax<qint64>(1, lockWaitLimit - lockWait.elapsed())));
    pause = qMin(pause * 2, 60000);
    QTimer::singleShot(wait, q, [this] {
        dav.get(lockUrl(), [this](const VelSyncWebDav::Reply &next) { lookAtLock(next); });
    });
}

void VelBookmarkSyncPrivate::takeLock(const QByteArray &staleEtag)
{
    lockToken = QByteArray::number(QRandomGenerator::global()->generate64(), 16);
    lockBody = lockContent();
    dav.put(lockUrl(), lockBody, staleEtag, staleEtag.isEmpty(),
        [this](const VelSyncWebDav::Reply &reply) {
            if (reply.status == 412 || reply.status == 423) {
                // Another writer was quicker: wait for it as for any holder.
                dav.get(lockUrl(), [this](const VelSyncWebDav::Reply &next) { lookAtLock(next); });
                return;
            }
            if (!reply.ok()) {
                finish(failure(reply, VelError::LockError));
                return;
            }
            // Not every server refuses the PUT of a lock another writer has
            // just put: the lock is read back a moment later, and the writer
            // whose lock is there goes on, the other one waits.
            QTimer::singleShot(qMin(lockSettleMsec, lockPoll), q, [this] {
                dav.get(
                    lockUrl(), [this](const VelSyncWebDav::Reply &check) { lookAtLock(check); });
            });
        });
}

// Rewriting the lock gives it a new age on the server's clock; its content
// says when, for whoever looks at it. A lock that no longer carries our token
// was taken over (this sync was paused past the stale age): it is left to
// its new holder.
void VelBookmarkSyncPrivate::renewLock()
{
    if (renewing)
        return; // the last renewal has not come back yet
    renewing = true;
    auto done = [this] {
        renewing = false;
        if (afterRenewal) {
            const std::function<void()> next = std::move(afterRenewal);
            afterRenewal = nullptr;
            next();
        }
    };
    dav.get(lockUrl(), [this, done](const VelSyncWebDav::Reply &now) {
        if (now.ok() && lockTaken(now)) {
            loseLock();
            done();
            return;
        }
        const QByteArray body = lockContent();
        const QByteArray etag = now.ok() && !now.etag.startsWith("W/") ? now.etag : QByteArray();
        dav.put(
            lockUrl(), body, etag, false, [this, body, done](const VelSyncWebDav::Reply &reply) {
                if (reply.ok()) {
                    lockBody = body;
                    lockConfirmed = QDateTime::currentDateTimeUtc();
                } else {
                    qCWarning(VELBOOKMARKS_LOG).noquote()
                        << "Could not renew the sync lock:" << reply.error;
                }
                done();
            });
    });
}

void VelBookmarkSyncPrivate::loseLock()
{
    if (!holdsLock)
        return;
    holdsLock = false;
    lockLost = true;
    renewTimer.stop();
    qCWarning(VELBOOKMARKS_LOG).noquote()
        << "The sync lock" << lockUrl().toString(QUrl::RemoveUserInfo)
        << "was taken over by another writer";
}

// The server's file is written only while the lock is ours. A sync paused
// past its renewals (a machine asleep: its timers stood still) looks first.
void VelBookmarkSyncPrivate::whileLockHeld(const std::function<void()> &next)
{
    auto lost = [this] {
        finish(VelError(VelError::LockError,
            VelBookmarkSync::tr("another writer took over the server's lock while this sync was "
                                "paused; the server's file is left as it is")));
    };
    if (lockLost) {
        lost();
        return;
    }
    if (renewing) {
        // Its answer says whether the lock is still ours; a read now would
        // race with its write.
        afterRenewal = [this, next] { whileLockHeld(next); };
        return;
    }
    if (lockConfirmed.msecsTo(QDateTime::currentDateTimeUtc()) < lockRenew) {
        next();
        return;
    }
    dav.get(lockUrl(), [this, next, lost](const VelSyncWebDav::Reply &reply) {
        if (!reply.ok()) {
            finish(failure(reply, VelError::LockError));
            return;
        }
        if (lockTaken(reply)) {
            loseLock();
            lost();
            return;
        }
        lockConfirmed = QDateTime::currentDateTimeUtc();
        next();
    });
}

void VelBookmarkSyncPrivate::download()
{
    Q_EMIT q->progress(VelBookmarkSync::Downloading);
    dav.get(fileUrl(), [this](const VelSyncWebDav::Reply &reply) { mergeAndUpload(reply); });
}

void VelBookmarkSyncPrivate::mergeAndUpload(const VelSyncWebDav::Reply &reply)
{
    if (!reply.ok()) {
        finish(failure(reply, VelError::ReadError));
        return;
    }
    if (!manager) {
        finish(
            VelError(VelError::CancelledError, VelBookmarkSync::tr("the collection was closed")));
        return;
    }
    Q_EMIT q->progress(VelBookmarkSync::Merging);
    VelSyncTree remote;
    QString reason;
    if (reply.status != 404) {
        const VelSyncFormat::ReadStatus status = VelSyncFormat::read(reply.body, &remote, &reason);
        if (status == VelSyncFormat::ReadStatus::Encrypted) {
            finish(VelError(VelError::UnsupportedError, reason));
            return;
        }
        if (status != VelSyncFormat::ReadStatus::Ok) {
            finish(VelError(VelError::FormatError,
                VelBookmarkSync::tr("the server's file %1 is not a bookmark file the extension "
                                    "writes (%2); it is left as it is")
                    .arg(fileUrl().toString(QUrl::RemoveUserInfo), reason)));
            return;
        }
    }
    const QString statePath = VelSyncState::pathFor(manager->path());
    const QString server
        = q->userName() + QLatin1Char('@') + fileUrl().toString(QUrl::RemoveUserInfo);
    QString warning;
    VelSyncState state = VelSyncState::load(statePath, server, &warning);
    if (!warning.isEmpty())
        qCWarning(VELBOOKMARKS_LOG).noquote() << warning;
    if (reply.status == 404 && !state.base.isEmpty()) {
        // The server's file is gone (a new server, a reset): this side's
        // collection is written there whole, not removed here.
        qCWarning(VELBOOKMARKS_LOG).noquote()
            << "The server's file" << fileUrl().toString(QUrl::RemoveUserInfo)
            << "is gone; it is written anew from this collection";
        state = VelSyncState();
        state.server = server;
    }

    const QFileInfo collection(manager->path());
    const bool localIsLater = !reply.lastModified.isValid()
        || (collection.exists() && collection.lastModified() > reply.lastModified);
    VelSyncRound merged = VelSyncRound::run(
        manager->internalDocument().documentElement(), state, remote, localIsLater);
    for (const QString &line : qAsConst(merged.result.conflictLog))
        qCInfo(VELBOOKMARKS_LOG).noquote() << "Sync:" << line;

    if (merged.collectionChanged) {
        // The collection first: when it cannot be saved, nothing reaches the
        // server either.
        QString saveError;
        const QMetaObject::Connection collect
            = QObject::connect(manager, &VelBookmarkManager::error, q,
                [&saveError](const QString &message) { saveError = message; });
        applying = true;
        const bool saved = manager->save();
        if (saved)
            Q_EMIT manager->bookmarksChanged(QString());
        applying = false;
        QObject::disconnect(collect);
        if (!saved) {
            finish(VelError(VelError::WriteError,
                VelBookmarkSync::tr("the collection could not be saved%1; the server's file is "
                                    "left as it is")
                    .arg(saveError.isEmpty() ? QString() : QStringLiteral(": ") + saveError)));
            return;
        }
    }
    if (!merged.state.save(statePath, &reason)) {
        finish(VelError(VelError::WriteError,
            VelBookmarkSync::tr("the sync state %1 could not be written: %2")
                .arg(statePath, reason)));
        return;
    }
    summary = VelBookmarkSync::Summary();
    summary.sent = merged.result.sent;
    summary.received = merged.result.received;
    summary.merged = merged.result.merged_;
    summary.conflicts = merged.result.conflicts;
    if (!merged.result.remoteChanged) {
        merged.state.base = reply.body;
        merged.state.tentative.clear();
        if (!merged.state.save(statePath, &reason))
            qCWarning(VELBOOKMARKS_LOG).noquote() << "Could not write" << statePath << reason;
        finish(VelError());
        return;
    }
    upload(merged.serverFile, reply.status == 404 ? QByteArray() : reply.etag, merged.state);
}

void VelBookmarkSyncPrivate::upload(
    const QByteArray &bytes, const QByteArray &etag, const VelSyncState &state)
{
    Q_EMIT q->progress(VelBookmarkSync::Uploading);
    // Servers that ignore If-Match exist: the ETag is looked at once more
    // right before the write, which narrows what they let through to a
    // moment.
    whileLockHeld([this, bytes, etag, state] {
        dav.head(fileUrl(), [this, bytes, etag, state](const VelSyncWebDav::Reply &head) {
            if (!head.ok()) {
                finish(failure(head, VelError::WriteError));
                return;
            }
            const QByteArray now = head.status == 404 ? QByteArray() : head.etag;
            if (strongForm(now) != strongForm(etag) || (etag.isEmpty() && head.status != 404)) {
                changedUnderUs();
                return;
            }
            // A weak ETag (a server gives one for a file changed within the last
            // second) never matches If-Match; the look above stands for it then.
            put(bytes, etag.startsWith("W/") ? QByteArray() : etag, etag.isEmpty(), state);
        });
    });
}

void VelBookmarkSyncPrivate::changedUnderUs()
{
    if (++round < maxRounds) {
        // Someone wrote the file since we read it, past the lock: merge again.
        download();
        return;
    }
    finish(VelError(VelError::ConflictError,
        VelBookmarkSync::tr("the server's file kept changing during the sync; try again")));
}

void VelBookmarkSyncPrivate::put(
    const QByteArray &bytes, const QByteArray &etag, bool mustNotExist, const VelSyncState &state)
{
    dav.put(fileUrl(), bytes, etag, mustNotExist,
        [this, bytes, state](const VelSyncWebDav::Reply &reply) {
            if (reply.status == 412) {
                changedUnderUs();
                return;
            }
            if (!reply.ok()) {
                finish(failure(reply, VelError::WriteError));
                return;
            }
            VelSyncState done = state;
            done.base = bytes;
            done.tentative.clear();
            QString reason;
            if (manager && !done.save(VelSyncState::pathFor(manager->path()), &reason))
                qCWarning(VELBOOKMARKS_LOG).noquote()
                    << "Could not write the sync state:" << reason;
            summary.uploaded = true;
            finish(VelError());
        });
}

void VelBookmarkSyncPrivate::finish(const VelError &error)
{
    renewTimer.stop();
    if (renewing) {
        // A renewal that reached the server after the DELETE would put the
        // lock back, and it would stand in every writer's way until stale.
        afterRenewal = [this, error] { finish(error); };
        return;
    }
    auto report = [this, error] {
        running = false;
        lastError = error;
        if (saveAgain && saveDelay >= 0) {
            saveAgain = false;
            saveTimer.start(saveDelay);
        }
        if (error.isError()) {
            qCWarning(VELBOOKMARKS_LOG).noquote() << "Sync failed:" << error.reason();
            Q_EMIT q->failed(error);
        } else {
            Q_EMIT q->synced(summary);
        }
    };
    if (!holdsLock) {
        report();
        return;
    }
    holdsLock = false;
    Q_EMIT q->progress(VelBookmarkSync::Unlocking);
    dav.remove(lockUrl(), [report](const VelSyncWebDav::Reply &reply) {
        if (!reply.ok())
            qCWarning(VELBOOKMARKS_LOG).noquote()
                << "Could not release the sync lock:" << reply.error;
        report();
    });
}
