#ifndef VELFILEWRITER_P_H
#define VELFILEWRITER_P_H

#include <velbookmarksglobal_p.h>
#include <velresult.h>

#include <QByteArray>
#include <QSaveFile>
#include <QString>

// Whole-file writes that never leave a cut file behind. They go through a
// QSaveFile without its direct-write fallback: the new content is written
// beside the file and renamed over it, so a link's target is replaced while
// the link stays, the old file's permission bits are kept, and a failure
// leaves the old file as it was.
namespace VelFileWriter {

// Writes bytes to an open save file and makes sure they all reached the
// system: a failed write or flush is not always seen by commit(), which would
// then replace a good file with a truncated one. On failure the writing is
// cancelled and reason and code say why.
bool writeChecked(
    QSaveFile &file, const QByteArray &bytes, QString *reason, QFileDevice::FileError *code);

// Commits the file; on failure, reason and code say why unless an earlier
// step has already set a reason.
bool commitChecked(QSaveFile &file, QString *reason, QFileDevice::FileError *code);

// Makes bytes the whole content of path, as above. A path that exists and is
// not a regular file once links are followed (a directory, a device, a FIFO)
// is never replaced. On failure, returns false with the reason.
bool replaceContent(const QString &path, const QByteArray &bytes, QString *reason);

// The same three with the outcome as a result, its code from the system's
// (NoSpaceError for a full disk).
VELBOOKMARKS_AUTOTEST_EXPORT VelStatus write(QSaveFile &file, const QByteArray &bytes);
VELBOOKMARKS_AUTOTEST_EXPORT VelStatus commit(QSaveFile &file);
VELBOOKMARKS_AUTOTEST_EXPORT VelStatus replaceFile(const QString &path, const QByteArray &bytes);

} // namespace VelFileWriter

#endif
