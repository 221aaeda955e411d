/*
 * Reads, opens and copies files through raw descriptors, so that the file that was checked is the
 * one then used. Sources are opened by openRegular(), which yields a descriptor to a regular file
 * or an error; whoever receives the descriptor must close it or hand it to a QFile. readFile()
 * adds the size limit, the Identity of the opened file and reading in parts, and readRegularFile()
 * reshapes its result. The helpers at the end deal with access rights, links and removal.
 */
#include "velfileaccess_p.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QThreadPool>
#include <QWaitCondition>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace VelFileAccess {

namespace {

    Identity fromStat(const struct stat &st)
    {
        Identity identity;
        identity.exists = true;
        identity.device = qint64(st.st_dev);
        identity.inode = qint64(st.st_ino);
        identity.size = qint64(st.st_size);
        identity.mtimeNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        identity.ctimeNs = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
        identity.directory = S_ISDIR(st.st_mode);
        return identity;
    }

    QString kindOf(mode_t mode)
    {
        if (S_ISDIR(mode))
            return QCoreApplication::translate("VelFileAccess", "it is a directory", "@info");
        if (S_ISFIFO(mode))
            return QCoreApplication::translate("VelFileAccess", "it is a FIFO", "@info");
        if (S_ISCHR(mode) || S_ISBLK(mode))
            return QCoreApplication::translate("VelFileAccess", "it is a device", "@info");
        if (S_ISSOCK(mode))
            return QCoreApplication::translate("VelFileAccess", "it is a socket", "@info");
        return QCoreApplication::translate("VelFileAccess", "it is not a regular file", "@info");
    }

    // O_NONBLOCK keeps open() itself from waiting for a FIFO's writer; the
    // check on the opened descriptor leaves no gap for the file to change.
    int openRegular(const QString &path, struct stat *st, VelError *error)
    {
        const int fd
            = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            *error = VelError::fromErrno(errno, VelError::ReadError);
            return -1;
        }
        // The error is built before close(), which may change errno. On success st describes the
        // very file behind fd, so callers take the size from it instead of asking the path again.
        if (::fstat(fd, st) != 0) {
            *error = VelError::fromErrno(errno, VelError::ReadError);
            ::close(fd);
            return -1;
        }
        if (!S_ISREG(st->st_mode)) {
            *error = VelError(VelError::NotAFileError, kindOf(st->st_mode));
            ::close(fd);
            return -1;
        }
        return fd;
    }

    int openRegular(const QString &path, struct stat *st, QString *reason, bool *missing)
    {
        VelError error;
        const int fd = openRegular(path, st, &error);
        *missing = error.code() == VelError::NotFoundError;
        if (fd < 0)
            *reason = error.reason();
        return fd;
    }

} // namespace

Identity identityOf(const QString &path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return Identity();
    return fromStat(st);
}

Identity identityOf(int fd)
{
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0)
        return Identity();
    return fromStat(st);
}

namespace {

    // Reads [0, size) of fd into to in parts, each taken by whichever of the
    // pool's threads and the calling one comes first, so that a busy pool
    // leaves them all to the caller. False when a part came short (the file
    // shrank) or failed.
    bool readInParts(int fd, char *to, qint64 size, int parts, QThreadPool *pool)
    {
        struct Shared
        {
            std::atomic<int> next { 0 };
            std::atomic<bool> failed { false };
            QMutex mutex;
            QWaitCondition changed;
            int finished = 0;
        };
        // Shared ownership, because a task may still be queued when the caller returns. Such a
        // late task finds next at parts or above and ends without touching fd or to, which may be
        // gone by then.
        const auto shared = std::make_shared<Shared>();
        const auto run = [shared, fd, to, size, parts] {
            for (int part; (part = shared->next.fetch_add(1)) < parts;) {
                // Each end is the next part's start, so parts neither overlap nor leave gaps: size
                // 10 in 3 parts gives 0-3, 3-6 and 6-10.
                qint64 at = size * part / parts;
                const qint64 end = size * (part + 1) / parts;
                int interruptions = 0;
                // After a failure elsewhere the remaining parts skip reading but are still counted
                // below; otherwise the caller would wait forever.
                while (at < end && !shared->failed) {
                    // pread() takes its own offset and leaves the descriptor's position alone, so
                    // the threads can share fd.
                    const ssize_t got = ::pread(fd, to + at, size_t(end - at), off_t(at));
                    if (got < 0 && (errno == EINTR || errno == EAGAIN) && ++interruptions < 100)
                        continue;
                    if (got <= 0) {
                        shared->failed = true;
                        break;
                    }
                    at += got;
                }
                // Counted under the mutex the caller waits with, so that the last wake-up cannot
                // fall between its test and its wait.
                QMutexLocker locker(&shared->mutex);
                ++shared->finished;
                shared->changed.wakeAll();
            }
        };
        for (int i = 1; i < parts; ++i)
            pool->start(run);
        run();
        QMutexLocker locker(&shared->mutex);
        // Parts taken by pool threads may still be writing into to, so the buffer and fd must
        // outlast this wait.
        while (shared->finished < parts)
            shared->changed.wait(&shared->mutex);
        return !shared->failed;
    }

} // namespace

VelResult<QByteArray> readFile(
    const QString &path, qint64 maxSize, Identity *identity, QThreadPool *pool, int parts)
{
    Identity seen;
    if (!identity)
        identity = &seen;
    *identity = Identity();
    struct stat st;
    VelError error;
    const int fd = openRegular(path, &st, &error);
    if (fd < 0) {
        // Something is there but could not be opened or is no regular file, so its identity is
        // asked by path instead.
        if (error.code() != VelError::NotFoundError)
            *identity = identityOf(path);
        return error;
    }
    *identity = fromStat(st);
    const auto fail = [&](const VelError &why) {
        ::close(fd);
        return why;
    };
    const VelError tooLarge(VelError::TooLargeError,
        QCoreApplication::translate("VelFileAccess",
            "it is larger than %n bytes, more than can be read", "@info", int(maxSize)));
    if (qint64(st.st_size) > maxSize)
        return fail(tooLarge);

    // The size seen at open in one go, then on to the end: the file may be
    // growing, or have shrunk.
    const qint64 expected = st.st_size;
    QByteArray bytes;
    bytes.resize(int(expected));
    char tail[65536];
    qint64 used = 0;
    // In parts up to the size seen, then on as below; whatever goes wrong in
    // parts is read again from the start the plain way, which says why.
    if (pool && parts > 1 && expected >= minimumPartedRead) {
        // pread() left the position at 0, so it is moved to the end of the parts for the loop
        // below to go on from there. If either step fails, used stays 0 and the position returns
        // to 0 for a full reread.
        if (readInParts(fd, bytes.data(), expected, parts, pool)
            && ::lseek(fd, off_t(expected), SEEK_SET) == off_t(expected))
            used = expected;
        else if (::lseek(fd, 0, SEEK_SET) != 0)
            return fail(VelError::fromErrno(errno, VelError::ReadError));
    }
    int interruptions = 0;
    for (;;) {
        // With expected 100 and a file grown to 130, 100 bytes go straight into bytes, 30 pass
        // through tail, and the next read gives 0 and ends the loop.
        const bool inPlace = used < expected;
        char *to = inPlace ? bytes.data() + used : tail;
        const qint64 room = inPlace ? expected - used : qint64(sizeof tail);
        const ssize_t got = ::read(fd, to, size_t(room));
        if (got < 0) {
            // A signal, or a descriptor in non-blocking mode: try again, but
            // not forever, as a failing device would have it.
            if ((errno == EINTR || errno == EAGAIN) && ++interruptions < 100)
                continue;
            return fail(VelError::fromErrno(errno, VelError::ReadError));
        }
        interruptions = 0;
        if (got == 0)
            break;
        if (!inPlace) {
            // st_size was checked at open only, so growth is held to the limit here, before the
            // bytes are appended.
            if (used + got > maxSize)
                return fail(tooLarge);
            bytes.append(tail, int(got));
        }
        used += got;
    }
    ::close(fd);
    bytes.resize(int(used));
    return bytes;
}

ReadResult readRegularFile(
    const QString &path, qint64 maxSize, QByteArray *bytes, Identity *identity, QString *reason)
{
    VelResult<QByteArray> read = readFile(path, maxSize, identity);
    if (read) {
        *bytes = std::move(read).value();
        return ReadResult::Read;
    }
    bytes->clear();
    *reason = read.error().reason();
    return read.error().code() == VelError::NotFoundError ? ReadResult::Missing
                                                          : ReadResult::Failed;
}

bool openRegularFile(QFile &file, const QString &path)
{
    QString reason;
    return openRegularFile(file, path, QIODevice::ReadOnly, &reason) == ReadResult::Read;
}

ReadResult openRegularFile(
    QFile &file, const QString &path, QIODevice::OpenMode mode, QString *reason)
{
    struct stat st;
    bool missing = false;
    const int fd = openRegular(path, &st, reason, &missing);
    if (fd < 0)
        return missing ? ReadResult::Missing : ReadResult::Failed;
    // AutoCloseHandle makes file the owner of fd once open() succeeds; until then fd is closed by
    // hand. The descriptor is O_RDONLY, so mode must not ask for writing.
    if (!file.open(fd, mode, QFileDevice::AutoCloseHandle)) {
        *reason = file.errorString();
        ::close(fd);
        return ReadResult::Failed;
    }
    return ReadResult::Read;
}

ReadResult copyRegularFile(const QString &path, const QString &to, QString *reason)
{
    struct stat st;
    bool missing = false;
    const int in = openRegular(path, &st, reason, &missing);
    if (in < 0)
        return missing ? ReadResult::Missing : ReadResult::Failed;
    const QByteArray target = QFile::encodeName(to);
    // O_EXCL makes this fail when anything, even a link, is at the target, so nothing is
    // overwritten and the unlink() at the end only concerns a file made here.
    const int out = ::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0) {
        *reason = qt_error_string(errno);
        ::close(in);
        return ReadResult::Failed;
    }
    // By the kernel where it can, in one go: a browser's database reaches
    // hundreds of megabytes. Plain reads and writes where it cannot.
    bool ok = true;
    bool byKernel = true;
    char buffer[65536];
    for (;;) {
        ssize_t got = -1;
        if (byKernel) {
            // Null offsets make the kernel use and advance both descriptors' positions, so a later
            // switch to read() and write() continues where it stopped. One call asks for at most 1
            // GiB; the loop repeats until 0 marks the end.
            got = ::copy_file_range(in, nullptr, out, nullptr, size_t(1) << 30, 0);
            if (got < 0
                && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)) {
                byKernel = false;
                continue;
            }
        } else {
            got = ::read(in, buffer, sizeof buffer);
            // write() may take less than offered: if it takes 40000 of 65536 bytes, the next round
            // offers the other 25536. An interrupted write counts as 0 and is repeated.
            for (ssize_t done = 0; got > 0 && done < got;) {
                const ssize_t put = ::write(out, buffer + done, size_t(got - done));
                if (put < 0 && errno != EINTR) {
                    got = -1;
                    break;
                }
                done += qMax<ssize_t>(put, 0);
            }
        }
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            ok = got == 0;
            break;
        }
    }
    if (!ok)
        *reason = qt_error_string(errno);
    // close() can report a write error held back until now. It sets the reason only if the copy
    // had succeeded so far, so an earlier failure keeps its own text.
    if (::close(out) != 0 && ok) {
        ok = false;
        *reason = qt_error_string(errno);
    }
    ::close(in);
    if (!ok)
        ::unlink(target.constData());
    return ok ? ReadResult::Read : ReadResult::Failed;
}

VelError openFile(QFile &file, const QString &path, QIODevice::OpenMode mode)
{
    struct stat st;
    VelError error;
    const int fd = openRegular(path, &st, &error);
    if (fd < 0)
        return error;
    if (!file.open(fd, mode, QFileDevice::AutoCloseHandle)) {
        error = VelError::fromFile(file, VelError::ReadError);
        ::close(fd);
        // To the caller no error means opened, so a failed open that file reports no error for
        // must still yield one.
        return error.isError() ? error : VelError(VelError::ReadError, QString());
    }
    return VelError();
}

bool mayRead(const QString &path)
{
    // The effective rights, as open() has them, not the real user's.
    return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), R_OK, AT_EACCESS) == 0;
}

bool mayReplace(const QString &path, QString *reason)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || S_ISREG(st.st_mode))
        return true;
    if (reason)
        *reason = kindOf(st.st_mode);
    return false;
}

int permissionBits(const QString &path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    // Drops the file type and the setuid, setgid and sticky bits: 0104755 gives 0755.
    return int(st.st_mode & 0777);
}

bool setPermissionBits(int fd, int mode)
{
    // A negative mode is what permissionBits() returns when it finds no file, so its result can be
    // passed on untested.
    return mode < 0 || ::fchmod(fd, mode_t(mode)) == 0;
}

QString linkTarget(const QString &path)
{
    QString name = path;
    // As many as the system itself follows before it gives up.
    for (int i = 0; i < 40; ++i) {
        const QFileInfo info(name);
        if (!info.isSymLink())
            return name;
        name = info.symLinkTarget();
        if (name.isEmpty())
            return path;
    }
    // Reached when 40 rounds found only links, as in a cycle; the caller gets back the name it
    // gave.
    return path;
}

void removeFileOrLink(const QString &path)
{
    struct stat st;
    // lstat() looks at the link itself, so a link to a directory is removed while the directory
    // stays.
    if (::lstat(QFile::encodeName(path).constData(), &st) == 0
        && (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)))
        QFile::remove(path);
}

} // namespace VelFileAccess
