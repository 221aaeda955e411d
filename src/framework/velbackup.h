#ifndef VELBACKUP_H
#define VELBACKUP_H

#include <velbookmarks_export.h>

#include <QString>

/// Backup copies made before a file is replaced.
namespace VelBackup {

/// Copies fileName to fileName's name followed by extension, in backupDir or,
/// when backupDir is empty, in the file's own directory. An earlier backup of
/// that name is replaced only once the new copy is complete. Returns whether a
/// copy was made (false also when fileName does not exist).
VELBOOKMARKS_EXPORT bool simpleBackupFile(const QString &fileName,
    const QString &backupDir = QString(), const QString &extension = QStringLiteral("~"));

} // namespace VelBackup

#endif
