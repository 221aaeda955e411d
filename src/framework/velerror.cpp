/*
 * Holds the error value that failing calls hand back: a code, a text and a place in the input.
 * fromErrno() and fromFile() pick the code with the help of codeForErrno() and pass a failure on
 * to the constructor, which takes a text from textFor() when the reason is empty. No error is a
 * null d, so the accessors test d first and answer NoError, an empty string or 0.
 */
#include "velerror.h"

#include <QCoreApplication>
#include <QFileDevice>

#include <cerrno>

// Exists only for a real error; the constructor allocates none for NoError. Copies of a VelError
// share one object until one of them is written to.
class VelErrorPrivate : public QSharedData
{
public:
    VelError::Code code = VelError::UnknownError;
    QString reason;
    int line = 0;
    int column = 0;
};

namespace {

// Used where the failing step gave no text of its own.
QString textFor(VelError::Code code)
{
    const char *text = nullptr;
    switch (code) {
    case VelError::NoError:
        return QString();
    case VelError::NotFoundError:
        text = QT_TRANSLATE_NOOP("VelError", "No such file or directory");
        break;
    case VelError::PermissionError:
        text = QT_TRANSLATE_NOOP("VelError", "Permission denied");
        break;
    case VelError::NoSpaceError:
        text = QT_TRANSLATE_NOOP("VelError", "No space left on device");
        break;
    case VelError::NotAFileError:
        text = QT_TRANSLATE_NOOP("VelError", "Not a regular file");
        break;
    case VelError::TooLargeError:
        text = QT_TRANSLATE_NOOP("VelError", "Too large to be read");
        break;
    case VelError::ReadError:
        text = QT_TRANSLATE_NOOP("VelError", "Could not be read");
        break;
    case VelError::WriteError:
        text = QT_TRANSLATE_NOOP("VelError", "Could not be written");
        break;
    case VelError::FormatError:
        text = QT_TRANSLATE_NOOP("VelError", "Damaged or of another format");
        break;
    case VelError::UnsupportedError:
        text = QT_TRANSLATE_NOOP("VelError", "Not supported");
        break;
    case VelError::LockError:
        text = QT_TRANSLATE_NOOP("VelError", "In use by another program");
        break;
    case VelError::ConflictError:
        text = QT_TRANSLATE_NOOP("VelError", "Changed by another program meanwhile");
        break;
    case VelError::CancelledError:
        text = QT_TRANSLATE_NOOP("VelError", "Cancelled");
        break;
    case VelError::UnknownError:
        text = QT_TRANSLATE_NOOP("VelError", "Unknown error");
        break;
    }
    return QCoreApplication::translate("VelError", text, "@info");
}

// Several numbers share a code, as ENOSPC and EDQUOT both give NoSpaceError. A number not listed,
// 0 included, gives back fallback, so the caller's knowledge of which step failed is kept.
VelError::Code codeForErrno(int errnum, VelError::Code fallback)
{
    switch (errnum) {
    case ENOENT:
    case ENOTDIR:
        return VelError::NotFoundError;
    case EACCES:
    case EPERM:
    case EROFS:
        return VelError::PermissionError;
    case ENOSPC:
    case EDQUOT:
        return VelError::NoSpaceError;
    case EISDIR:
    case ENXIO:
        return VelError::NotAFileError;
    case EFBIG:
    case EOVERFLOW:
        return VelError::TooLargeError;
    case EWOULDBLOCK:
        return VelError::LockError;
    case ECANCELED:
        return VelError::CancelledError;
    default:
        return fallback;
    }
}

} // namespace

VelError::VelError() = default;

VelError::VelError(Code code, const QString &reason)
{
    // Leaving d null is what makes isError() false, so a reason passed along with NoError is
    // dropped.
    if (code == NoError)
        return;
    d = new VelErrorPrivate;
    d->code = code;
    d->reason = reason.isEmpty() ? textFor(code) : reason;
}

// These defaults must stay here, where VelErrorPrivate is complete: QSharedDataPointer needs the
// full type to clone or destroy it.
VelError::VelError(const VelError &other) = default;
VelError::VelError(VelError &&other) noexcept = default;
VelError &VelError::operator=(const VelError &other) = default;
VelError &VelError::operator=(VelError &&other) noexcept = default;
VelError::~VelError() = default;

VelError VelError::fromErrno(int errnum, Code fallback)
{
    const Code code = codeForErrno(errnum, fallback);
    // With errnum 0 there is no system text to quote; the empty string makes the constructor take
    // textFor(code) instead.
    return VelError(code, errnum ? qt_error_string(errnum) : QString());
}

VelError VelError::fromFile(const QFileDevice &file, Code fallback)
{
    // Taken before anything else, because the calls on file below may overwrite errno.
    const int errnum = errno;
    Code code = fallback;
    switch (file.error()) {
    case QFileDevice::NoError:
        return VelError();
    case QFileDevice::PermissionsError:
        code = PermissionError;
        break;
    case QFileDevice::ResourceError:
        code = NoSpaceError;
        break;
    case QFileDevice::AbortError:
        code = CancelledError;
        break;
    case QFileDevice::ReadError:
        code = ReadError;
        break;
    case QFileDevice::WriteError:
        code = WriteError;
        break;
    default:
        break;
    }
    // The file's own text is the system's reason already; errno sharpens the
    // code. Qt may have made further calls since the failure, so the text,
    // which Qt took from the failing call, is asked too.
    const QString reason = file.errorString();
    // Only the broad codes are refined: a WriteError with errno ENOSPC becomes NoSpaceError, while
    // a PermissionError that is not the fallback stays as Qt reported it.
    if (code == fallback || code == ReadError || code == WriteError) {
        const Code general = code;
        code = codeForErrno(errnum, general);
        static const int known[]
            = { ENOSPC, EDQUOT, EACCES, EPERM, EROFS, ENOENT, ENOTDIR, EISDIR, EFBIG };
        // Runs only while errno gave nothing better. If errno is 0 by now but reason equals
        // qt_error_string(ENOSPC), the code still becomes NoSpaceError, and that match ends the
        // loop.
        for (int i = 0; code == general && i < int(sizeof known / sizeof *known); ++i) {
            if (reason == qt_error_string(known[i]))
                code = codeForErrno(known[i], general);
        }
    }
    return VelError(code, reason);
}

VelError::Code VelError::code() const
{
    return d ? d->code : NoError;
}

QString VelError::reason() const
{
    return d ? d->reason : QString();
}

int VelError::line() const
{
    return d ? d->line : 0;
}

int VelError::column() const
{
    return d ? d->column : 0;
}

VelError VelError::atPosition(int line, int column) const
{
    VelError copy(*this);
    if (copy.d) {
        // Writing through the non-const d detaches it, so this error and its other copies keep
        // their own place.
        copy.d->line = line;
        copy.d->column = column;
    }
    return copy;
}

bool VelError::operator==(const VelError &other) const
{
    return code() == other.code() && reason() == other.reason() && line() == other.line()
        && column() == other.column();
}
