/*
 * Replaces a file's content through QSaveFile: write and flush, sync on Unix, then commit.
 * writeChecked has to succeed before commitChecked runs, and its failure cancels the save so that
 * the old file stays. replaceContent runs the whole sequence, and the two steps also serve callers
 * that hold their own QSaveFile.
 */
#include "velfilewriter_p.h"

#include <QCoreApplication>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <unistd.h>
#endif

bool VelFileWriter::writeChecked(
    QSaveFile &file, const QByteArray &bytes, QString *reason, QFileDevice::FileError *code)
{
    // write() may only fill a buffer, so flush() has to come before fsync(), which covers just
    // what has reached the descriptor.
    bool ok
        = file.write(bytes) == bytes.size() && file.flush() && file.error() == QFileDevice::NoError;
    if (ok) {
#ifdef Q_OS_UNIX
        // Delayed allocation may report a full disk only here.
        if (::fsync(file.handle()) != 0) {
            *reason = qt_error_string(errno);
            *code = QFileDevice::WriteError;
            file.cancelWriting();
            return false;
        }
#endif
        return true;
    }
    *reason = file.errorString();
    *code = file.error() != QFileDevice::NoError ? file.error() : QFileDevice::WriteError;
    file.cancelWriting();
    return false;
}

bool VelFileWriter::commitChecked(QSaveFile &file, QString *reason, QFileDevice::FileError *code)
{
    if (file.commit())
        return true;
    if (reason->isEmpty()) {
        *reason = file.errorString();
        *code = file.error();
    }
    return false;
}

bool VelFileWriter::replaceContent(const QString &path, const QByteArray &bytes, QString *reason)
{
    // QFileInfo follows links: a link to a device is a device here.
    const QFileInfo target(path);
    if (target.exists() && !target.isFile()) {
        *reason = QCoreApplication::translate("VelFileWriter", "Not a regular file", "@info");
        return false;
    }
    QSaveFile file(path);
    QFileDevice::FileError code = QFileDevice::NoError;
    if (!file.open(QIODevice::WriteOnly)) {
        *reason = file.errorString();
        return false;
    }
    // The short circuit keeps a failed write from being committed.
    return writeChecked(file, bytes, reason, &code) && commitChecked(file, reason, &code);
}
