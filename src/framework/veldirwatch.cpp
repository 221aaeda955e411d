#include "veldirwatch.h"
#include "velfileaccess_p.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHash>
#include <QSet>
#include <QTimer>

namespace {

// Changes arriving within this time are looked at together.
constexpr int settleMs = 40;
// A slow look at every file, for changes the system's notification missed
// (a watch limit reached, a directory that came back).
constexpr int pollMs = 800;

// A file's state as far as a watcher cares: its version, and also a change
// of its access rights (a file that could not be read may now be).
struct FileState
{
    VelFileAccess::Identity identity;

    bool exists() const { return identity.exists; }
    bool operator==(const FileState &other) const
    {
        return identity == other.identity && identity.ctimeNs == other.identity.ctimeNs;
    }
    bool operator!=(const FileState &other) const { return !operator==(other); }
};

FileState stateOf(const QString &path)
{
    FileState state;
    state.identity = VelFileAccess::identityOf(path);
    if (state.identity.directory)
        state.identity = VelFileAccess::Identity();
    return state;
}

// The directory to watch for path: its own, or the nearest one that exists.
QString watchDirectoryFor(const QString &path)
{
    QString dir = QFileInfo(path).absolutePath();
    while (!QFileInfo(dir).isDir()) {
        const QString up = QFileInfo(dir).absolutePath();
        if (up == dir)
            return QString();
        dir = up;
    }
    return dir;
}

} // namespace

class VelDirWatchPrivate
{
public:
    struct Entry
    {
        FileState state;
        QString watchedDir;
        bool touched = false; // the file itself was reported changed
        bool acknowledged = false; // state is the caller's own doing
    };

    explicit VelDirWatchPrivate(VelDirWatch *q)
        : q(q)
        , watcher(q)
        , settleTimer(q)
        , pollTimer(q)
    {
        settleTimer.setSingleShot(true);
        settleTimer.setInterval(settleMs);
        pollTimer.setInterval(pollMs);
    }

    void rewatch(const QString &path, Entry &entry);
    void check();
    void unwatchUnused();

    VelDirWatch *q;
    QFileSystemWatcher watcher;
    QTimer settleTimer;
    QTimer pollTimer;
    QHash<QString, Entry> files;
};

void VelDirWatchPrivate::rewatch(const QString &path, Entry &entry)
{
    // The system's watch follows an inode: after a rename or a delete it is
    // gone or points at the old file, so it is set again on the current one.
    const QStringList watchedFiles = watcher.files();
    if (watchedFiles.contains(path))
        watcher.removePath(path);
    // The system watches only what the user may read; the directory's watch
    // and the poll see the rest, and a file that becomes readable is watched
    // from then on.
    if (entry.state.exists() && VelFileAccess::mayRead(path))
        watcher.addPath(path);

    const QString dir = watchDirectoryFor(path);
    if (dir != entry.watchedDir) {
        const QString old = entry.watchedDir;
        entry.watchedDir = dir;
        if (!old.isEmpty())
            unwatchUnused();
    }
    if (!dir.isEmpty() && !watcher.directories().contains(dir))
        watcher.addPath(dir);
}

void VelDirWatchPrivate::unwatchUnused()
{
    QSet<QString> wanted;
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        wanted.insert(it->watchedDir);
    const QStringList dirs = watcher.directories();
    for (const QString &dir : dirs) {
        if (!wanted.contains(dir))
            watcher.removePath(dir);
    }
}

void VelDirWatchPrivate::check()
{
    // Signals may remove files from the watch; work on a copy of the names.
    const QStringList paths = files.keys();
    for (const QString &path : paths) {
        auto it = files.find(path);
        if (it == files.end())
            continue;
        const FileState now = stateOf(path);
        const FileState before = it->state;
        const bool changed = now != before;
        // The system's reports of the caller's own change come late.
        const bool touched = it->touched && !(it->acknowledged && !changed);
        it->touched = false;
        if (changed)
            it->acknowledged = false;
        it->state = now;
        const bool watchedNow = watcher.files().contains(path);
        if (changed || touched || watchedNow != now.exists())
            rewatch(path, *it);
        if (!changed && !touched)
            continue;
        if (now.exists() && !before.exists())
            Q_EMIT q->created(path);
        else if (!now.exists() && before.exists())
            Q_EMIT q->deleted(path);
        else if (now.exists())
            Q_EMIT q->dirty(path);
    }
}

VelDirWatch::VelDirWatch(QObject *parent)
    : QObject(parent)
    , d(new VelDirWatchPrivate(this))
{
    connect(&d->watcher, &QFileSystemWatcher::fileChanged, this, [this](const QString &path) {
        auto it = d->files.find(path);
        if (it != d->files.end())
            it->touched = true;
        if (!d->settleTimer.isActive())
            d->settleTimer.start();
    });
    connect(&d->watcher, &QFileSystemWatcher::directoryChanged, this, [this]() {
        if (!d->settleTimer.isActive())
            d->settleTimer.start();
    });
    connect(&d->settleTimer, &QTimer::timeout, this, [this]() { d->check(); });
    connect(&d->pollTimer, &QTimer::timeout, this, [this]() { d->check(); });
}

VelDirWatch::~VelDirWatch() = default;

void VelDirWatch::addFile(const QString &path)
{
    if (path.isEmpty() || d->files.contains(path))
        return;
    VelDirWatchPrivate::Entry &entry = d->files[path];
    entry.state = stateOf(path);
    d->rewatch(path, entry);
    if (!d->pollTimer.isActive())
        d->pollTimer.start();
}

void VelDirWatch::removeFile(const QString &path)
{
    if (!d->files.remove(path))
        return;
    if (d->watcher.files().contains(path))
        d->watcher.removePath(path);
    d->unwatchUnused();
    if (d->files.isEmpty())
        d->pollTimer.stop();
}

void VelDirWatch::acknowledge(const QString &path)
{
    auto it = d->files.find(path);
    if (it == d->files.end())
        return;
    const FileState now = stateOf(path);
    if (now != it->state) {
        it->state = now;
        d->rewatch(path, *it);
    }
    it->acknowledged = true;
}

bool VelDirWatch::event(QEvent *event)
{
    // A running timer moved to another thread is registered again there by a
    // queued call, which is lost, with what it holds, if the watcher is
    // deleted first. So the timers stop here and start again over there.
    if (event->type() == QEvent::ThreadChange) {
        const bool polling = d->pollTimer.isActive();
        const bool settling = d->settleTimer.isActive();
        d->pollTimer.stop();
        d->settleTimer.stop();
        if (polling || settling) {
            QMetaObject::invokeMethod(
                this,
                [this, polling, settling] {
                    if (polling && !d->files.isEmpty())
                        d->pollTimer.start();
                    if (settling)
                        d->settleTimer.start();
                },
                Qt::QueuedConnection);
        }
    }
    return QObject::event(event);
}

bool VelDirWatch::contains(const QString &path) const
{
    return d->files.contains(path);
}
