#ifndef VELERROR_H
#define VELERROR_H

#include <velbookmarks_export.h>

#include <QMetaType>
#include <QSharedDataPointer>
#include <QString>

class QFileDevice;
class VelErrorPrivate;

/// Why something failed: a code to act on and the reason as the system (or
/// the parser) gave it, such as "No space left on device". A default-made
/// VelError is no error. Cheap to copy; no error at all costs no allocation.
///
///     const VelError e = VelError::fromErrno(errno, VelError::WriteError);
///     if (e.code() == VelError::NoSpaceError) ...
///     qWarning() << e.reason();
/// \ingroup errors
class VELBOOKMARKS_EXPORT VelError
{
public:
    /// What kind of failure it was. The reason tells the details.
    enum Code {
        NoError = 0, ///< it worked
        NotFoundError, ///< nothing at the path
        PermissionError, ///< the rights do not allow it
        NoSpaceError, ///< the disk or the user's quota is full
        NotAFileError, ///< a directory, FIFO, device or socket where a file was wanted
        TooLargeError, ///< larger, or nested deeper, than the library reads
        ReadError, ///< reading failed for another reason
        WriteError, ///< writing failed for another reason
        FormatError, ///< the content is damaged or not of the expected format
        UnsupportedError, ///< this build or system cannot do it
        LockError, ///< another process holds what was needed
        ConflictError, ///< changed by someone else in a way that could not be merged
        CancelledError, ///< stopped on request
        UnknownError, ///< a failure of no known kind
    };

    /// No error.
    VelError();
    /// An error of code with reason. code NoError makes no error, whatever
    /// reason says.
    VelError(Code code, const QString &reason);
    /// A copy of other; copies share their data.
    VelError(const VelError &other);
    /// Takes other's error; other is left as no error.
    VelError(VelError &&other) noexcept;
    /// Makes this a copy of other.
    VelError &operator=(const VelError &other);
    /// Takes other's error.
    VelError &operator=(VelError &&other) noexcept;
    ~VelError();

    /// The failure of a system call that set errnum: its code as the number
    /// maps to one (fallback when it maps to none) and the system's text for
    /// it as the reason.
    static VelError fromErrno(int errnum, Code fallback);
    /// The last failure of file, with its errorString() as the reason. Call it
    /// right after the failing call: the code is taken from errno when that
    /// tells more than file.error() (a full disk is a plain write error
    /// there), fallback otherwise. No error when file reports none.
    static VelError fromFile(const QFileDevice &file, Code fallback);

    /// Whether this is an error (code() is not NoError).
    bool isError() const { return d.constData() != nullptr; }
    /// The kind of failure; NoError for no error.
    Code code() const;
    /// The reason as given (a short text for the code when none was given);
    /// empty for no error.
    QString reason() const;

    /// Where in the input a parse failed, as 1-based line and column; 0 when
    /// not known or not a parse.
    int line() const;
    /// See line().
    int column() const;
    /// This error with the place in the input where it arose.
    VelError atPosition(int line, int column) const;

    /// Whether code, reason and place are the same.
    bool operator==(const VelError &other) const;
    /// Whether code, reason or place differ.
    bool operator!=(const VelError &other) const { return !operator==(other); }

private:
    QSharedDataPointer<VelErrorPrivate> d;
};

Q_DECLARE_TYPEINFO(VelError, Q_MOVABLE_TYPE);
// Failure signals carry it, also across threads and in queued connections.
Q_DECLARE_METATYPE(VelError)

#endif
