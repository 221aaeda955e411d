/*
 * Replaces a file's whole content through a QSaveFile and reports each failure as a VelStatus.
 * replaceFile opens the save file, passes it to write and goes on to commit only if that
 * succeeded. The remaining functions wrap these three for callers that want a bool and a reason.
 */
#include "velfilewriter_p.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cerrno>
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace VelFileWriter {

VelStatus write(QSaveFile &file, const QByteArray &bytes)
{
    // A successful call need not reset errno, so an old value could pass for this write's error.
    errno = 0;
    const bool ok
        = file.write(bytes) == bytes.size() && file.flush() && file.error() == QFileDevice::NoError;
    // Kept at once, before later calls can change errno.
    const int errnum = errno;
    if (ok) {
#ifdef Q_OS_UNIX
        // Delayed allocation may report a full disk only here.
        if (::fsync(file.handle()) != 0) {
            const VelError error = VelError::fromErrno(errno, VelError::WriteError);
            file.cancelWriting();
            return error;
        }
#endif
        return VelStatus();
    }
    // The save file does not always keep the system's error: the failing
    // call's errno then tells it.
    VelError error = VelError::fromFile(file, VelError::WriteError);
    // A more specific code from the file wins; errno replaces only a missing error or a bare
    // WriteError.
    if (!error.isError() || (error.code() == VelError::WriteError && errnum != 0))
        error = VelError::fromErrno(errnum, VelError::WriteError);
    file.cancelWriting();
    return error;
}

VelStatus commit(QSaveFile &file)
{
    if (file.commit())
        return VelStatus();
    const VelError error = VelError::fromFile(file, VelError::WriteError);
    // Without this fallback, a file reporting no error would give UnknownError here.
    return error.isError() ? error : VelError(VelError::WriteError, QString());
}

VelStatus replaceFile(const QString &path, const QByteArray &bytes)
{
    // QFileInfo follows links: a link to a device is a device here.
    const QFileInfo target(path);
    // A missing path passes, as does a link whose target is missing: exists() is false for both.
    if (target.exists() && !target.isFile())
        return VelError(VelError::NotAFileError,
            QCoreApplication::translate("VelFileWriter", "Not a regular file", "@info"));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return VelError::fromFile(file, VelError::WriteError);
    const VelStatus written = write(file, bytes);
    return written ? commit(file) : written;
}

bool writeChecked(
    QSaveFile &file, const QByteArray &bytes, QString *reason, QFileDevice::FileError *code)
{
    const VelStatus written = write(file, bytes);
    if (written)
        return true;
    *reason = written.error().reason();
    *code = file.error() != QFileDevice::NoError ? file.error() : QFileDevice::WriteError;
    return false;
}

bool commitChecked(QSaveFile &file, QString *reason, QFileDevice::FileError *code)
{
    const VelStatus committed = commit(file);
    if (committed)
        return true;
    // reason is read here, so it must start out empty for this failure to be recorded.
    if (reason->isEmpty()) {
        *reason = committed.error().reason();
        *code = file.error();
    }
    return false;
}

bool replaceContent(const QString &path, const QByteArray &bytes, QString *reason)
{
    const VelStatus replaced = replaceFile(path, bytes);
    if (!replaced)
        *reason = replaced.error().reason();
    return replaced.isOk();
}

} // namespace VelFileWriter
