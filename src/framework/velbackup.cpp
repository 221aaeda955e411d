#include "velbackup.h"
#include "velfileaccess_p.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>

namespace {

bool copyContent(QFile &in, QFileDevice &out)
{
    constexpr qint64 chunkSize = 1 << 20;
    QByteArray chunk;
    while (!in.atEnd()) {
        chunk = in.read(chunkSize);
        if (chunk.isEmpty() || out.write(chunk) != chunk.size())
            return false;
    }
    return in.error() == QFileDevice::NoError && out.flush() && out.error() == QFileDevice::NoError;
}

} // namespace

bool VelBackup::simpleBackupFile(
    const QString &fileName, const QString &backupDir, const QString &extension)
{
    const QFileInfo source(fileName);
    const QString directory = backupDir.isEmpty() ? source.absolutePath() : backupDir;
    // A backup that is a link is written where it points, as the file itself
    // is; and never over a device, a FIFO or a directory found there.
    const QString backupName
        = VelFileAccess::linkTarget(QDir(directory).filePath(source.fileName() + extension));
    if (!VelFileAccess::mayReplace(backupName))
        return false;

    QFile in;
    if (!VelFileAccess::openRegularFile(in, fileName))
        return false;
    // A complete copy beside the old backup first, then renamed over it: a
    // failed copy leaves the earlier backup. Not synced to disk, unlike the
    // file it backs up: the backup is a convenience, and saving must stay fast.
    QTemporaryFile out(backupName + QLatin1String(".XXXXXX"));
    if (!out.open())
        return false;
    // The backup holds what the file held: give it the same access rights.
    if (!VelFileAccess::setPermissionBits(out.handle(), VelFileAccess::permissionBits(fileName)))
        return false;
    if (!copyContent(in, out))
        return false;
    out.close();
    if (std::rename(QFile::encodeName(out.fileName()).constData(),
            QFile::encodeName(backupName).constData())
        != 0)
        return false;
    out.setAutoRemove(false);
    return true;
}
