#ifndef VELFILEACCESS_P_H
#define VELFILEACCESS_P_H

#include <velbookmarksglobal_p.h>
#include <velresult.h>

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QtGlobal>

class QFile;
class QThreadPool;

// Reading and replacing files that other programs may change, remove, or put
// something else than a regular file in place of.
namespace VelFileAccess {

// What tells one version of a file from another: a save through a temporary
// file gives a new inode, a write in place a new size or modification time.
struct Identity
{
    bool exists = false;
    qint64 device = 0;
    qint64 inode = 0;
    qint64 size = 0;
    qint64 mtimeNs = 0;
    // Not part of the version: a change of owner or access rights only.
    qint64 ctimeNs = 0;
    bool directory = false;

    bool sameFile(const Identity &other) const
    {
        return exists && other.exists && device == other.device && inode == other.inode;
    }
    bool operator==(const Identity &other) const
    {
        return exists == other.exists && device == other.device && inode == other.inode
            && size == other.size && mtimeNs == other.mtimeNs;
    }
    bool operator!=(const Identity &other) const { return !operator==(other); }
};

// The file at path, links followed; exists is false when there is none.
Identity identityOf(const QString &path);
// The same for an open file.
Identity identityOf(int fd);

enum class ReadResult {
    Read, // bytes hold the whole file
    Missing, // nothing at the path (or a link to nothing)
    Failed, // something is there that could not be read whole
};

// The whole regular file at path, links followed, refusing one larger than
// maxSize (TooLargeError). Never blocks on a FIFO or reads a device
// (NotAFileError); nothing at the path is NotFoundError. identity, when given,
// is the file that was read (also on failure, when it could be opened).
// With a pool and parts above one, a file of minimumPartedRead bytes or more
// is read in that many parts at once, on the pool's threads and the calling
// one: copying a large file in and faulting in its pages takes a core about
// a fortieth of a second for every 60 MB.
VELBOOKMARKS_AUTOTEST_EXPORT VelResult<QByteArray> readFile(const QString &path, qint64 maxSize,
    Identity *identity = nullptr, QThreadPool *pool = nullptr, int parts = 1);
constexpr qint64 minimumPartedRead = 8 * 1024 * 1024;

// Reads the regular file at path, links followed, into bytes, refusing one
// larger than maxSize. Never blocks on a FIFO or reads a device. identity is
// the file that was read (also on failure, when it could be opened); reason
// says why it failed.
ReadResult readRegularFile(
    const QString &path, qint64 maxSize, QByteArray *bytes, Identity *identity, QString *reason);

// Opens path for reading if it is a regular file (links followed), without
// blocking on a FIFO.
bool openRegularFile(QFile &file, const QString &path);
// The same, opened in mode (ReadOnly, maybe with Unbuffered); reason says why
// it failed.
ReadResult openRegularFile(
    QFile &file, const QString &path, QIODevice::OpenMode mode, QString *reason);

// Copies the regular file at path, links followed, to the new file to, which
// gets the access rights 0600. Never blocks on a FIFO or reads a device;
// reason says why it failed, and a failed copy leaves no file at to.
ReadResult copyRegularFile(const QString &path, const QString &to, QString *reason);

// Opens path into file with mode if it is a regular file (links followed),
// without blocking on a FIFO; no error when it opened.
VELBOOKMARKS_AUTOTEST_EXPORT VelError openFile(
    QFile &file, const QString &path, QIODevice::OpenMode mode);

// Whether this thread may read path, by the rights it opens files with.
bool mayRead(const QString &path);

// Whether path, links followed, is a regular file or nothing at all: only
// then may a file be written there. reason says what is there otherwise.
bool mayReplace(const QString &path, QString *reason = nullptr);

// The permission bits (rwx for user, group, others) of the file at path,
// links followed, or -1 when there is no such file.
int permissionBits(const QString &path);
// Gives the open file fd the permission bits mode (nothing when mode is -1).
bool setPermissionBits(int fd, int mode);

// path with every link followed to the name it finally points to, which may
// not exist; path itself when it is not a link.
QString linkTarget(const QString &path);

// Removes path if it is a regular file or a link; anything else that a user
// put there is left alone.
void removeFileOrLink(const QString &path);

} // namespace VelFileAccess

#endif
