#include "velbackup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

bool VelBackup::simpleBackupFile(const QString &fileName, const QString &backupDir,
                                 const QString &extension)
{
    const QFileInfo source(fileName);
    if (!source.isFile())
        return false;
    const QString directory = backupDir.isEmpty() ? source.absolutePath() : backupDir;
    const QString backupName = QDir(directory).filePath(source.fileName() + extension);

    QFile in(fileName);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    // Through a save file, so that a failed copy leaves the earlier backup.
    QSaveFile out(backupName);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    // The backup holds what the file held: give it the same access rights.
    out.setPermissions(in.permissions());
    constexpr qint64 chunkSize = 1 << 20;
    QByteArray chunk;
    while (!in.atEnd()) {
        chunk = in.read(chunkSize);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
            break;
        if (out.write(chunk) != chunk.size())
            break;
    }
    if (in.error() != QFileDevice::NoError || !in.atEnd() || !out.flush()
        || out.error() != QFileDevice::NoError) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}
