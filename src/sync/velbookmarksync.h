#ifndef VELBOOKMARKSYNC_H
#define VELBOOKMARKSYNC_H

#include <velbookmarks_export.h>
#include <velerror.h>

#include <QObject>
#include <QUrl>

#include <memory>

class VelBookmarkManager;
class VelBookmarkSyncPrivate;

/**
 * Keeps a collection in step with one XBEL file on a WebDAV server, the file
 * the browsers' bookmark sync extension reads and writes.
 *
 * A sync takes the server's lock file beside the file (waiting while another
 * writer holds it), reads the file, merges it three ways with the collection
 * and the version of the last sync, saves the collection, writes the file
 * back only over the version it read (its ETag), and releases the lock.
 * Edits made on both sides survive; when the same field changed on both, the
 * later change wins and the other is logged. Times, descriptions, icons and
 * metadata the server's file cannot carry stay in the collection.
 *
 * The configuration of each collection (server, file name, user) is kept in
 * velbookmarkrc; the password in the desktop's secret store, or, where none
 * answers, given for each run through setPassword() or a file of mode 0600
 * that the configuration names. It is never written anywhere else.
 *
 * Nothing is lost when a sync fails: the collection and the server's file
 * each stay a whole version, and the next sync picks up. failed() says why.
 */
class VELBOOKMARKS_EXPORT VelBookmarkSync : public QObject
{
    Q_OBJECT
public:
    /// What a sync is doing, for progress().
    enum Stage {
        Locking, ///< taking the server's lock (waiting while another writer holds it)
        Downloading, ///< reading the server's file
        Merging, ///< merging the three versions
        Uploading, ///< writing the server's file
        Unlocking, ///< releasing the lock
    };
    Q_ENUM(Stage)

    /// What one sync moved.
    struct Summary
    {
        int sent = 0; ///< entries the server's file got from this collection
        int received = 0; ///< entries this collection got from the server
        int merged = 0; ///< entries changed on both sides, merged without a clash
        int conflicts = 0; ///< clashes, each decided for the later change and logged
        bool uploaded = false; ///< whether the server's file was written
    };

    /// Syncs the collection of manager, as configured for its file.
    explicit VelBookmarkSync(VelBookmarkManager *manager, QObject *parent = nullptr);
    /// Ends a sync under way; the server's lock it took is removed as the
    /// application goes on (another writer's lock is left alone).
    ~VelBookmarkSync() override;

    /// The file the server keeps when none is configured.
    static QString defaultFileName();

    /// The folder URL on the server, e.g. https://cloud.example.org/remote.php/dav/files/me/.
    QUrl serverUrl() const;
    /// The name of the file in that folder; defaultFileName() by default.
    QString fileName() const;
    /// The user name of the login.
    QString userName() const;
    /// A file of mode 0600 holding the password, for machines without a secret store.
    QString passwordFile() const;
    /// Whether a server is configured for this collection.
    bool isConfigured() const;

    /**
     * Stores the configuration of this collection in velbookmarkrc. The URL
     * must be HTTPS; plain HTTP is taken for the local machine only, with a
     * warning. The file name must be a plain name, without folders. Returns
     * an error saying what was refused, or no error.
     */
    VelError configure(const QUrl &serverUrl, const QString &userName,
        const QString &fileName = defaultFileName(), const QString &passwordFile = QString());

    /// Uses password for this object's syncs, without storing it anywhere.
    void setPassword(const QString &password);
    /**
     * Stores password in the desktop's secret store. passwordStored() tells
     * the outcome; where no secret store answers, it says so.
     */
    void storePassword(const QString &password);

    /// Syncs every msec milliseconds; 0 (the default) turns that off. A sync still running
    /// when the interval comes round is not started twice.
    void setInterval(int msec);
    /// The interval set; 0 when syncing on a timer is off.
    int interval() const;
    /**
     * Syncs msec milliseconds after a save of the collection (3 s by default),
     * once for a burst of saves: each save starts the wait anew. A save while
     * a sync runs is synced by another run after it. A negative value turns
     * that off.
     */
    void setSyncAfterSave(int msec);
    /// How long a sync waits for another writer's lock before it fails; 5 minutes by default.
    void setLockWaitLimit(int msec);
    /// The first pause between two looks at another writer's lock; it doubles each time. 1 s by
    /// default.
    void setLockPollInterval(int msec);
    /// How long a sync waits for each answer of the server; 60 s by default.
    void setTimeout(int msec);

    /// Whether a sync is running.
    bool isRunning() const;
    /// The outcome of the last sync that finished.
    VelError lastError() const;
    /// What the last successful sync moved.
    Summary lastSummary() const;

public Q_SLOTS:
    /// Starts a sync now; one already running is not started twice.
    void syncNow();

Q_SIGNALS:
    /// A sync reached stage.
    void progress(VelBookmarkSync::Stage stage);
    /// A sync ended well.
    void synced(const VelBookmarkSync::Summary &summary);
    /// A sync failed; error says why, with the server's reason where it gave one.
    void failed(const VelError &error);
    /// The outcome of storePassword(): no error, or why the password is not stored.
    void passwordStored(const VelError &error);

private:
    friend class VelBookmarkSyncPrivate;
    std::unique_ptr<VelBookmarkSyncPrivate> const d;
};

#endif
