#include "velfileaccess_p.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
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

VelResult<QByteArray> readFile(const QString &path, qint64 maxSize, Identity *identity)
{
    Identity seen;
    if (!identity)
        identity = &seen;
    *identity = Identity();
    struct stat st;
    VelError error;
    const int fd = openRegular(path, &st, &error);
    if (fd < 0) {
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
    int interruptions = 0;
    for (;;) {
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
    struct stat st;
    VelError error;
    const int fd = openRegular(path, &st, &error);
    if (fd < 0)
        return false;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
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
    return int(st.st_mode & 0777);
}

bool setPermissionBits(int fd, int mode)
{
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
    return path;
}

void removeFileOrLink(const QString &path)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) == 0
        && (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)))
        QFile::remove(path);
}

} // namespace VelFileAccess
