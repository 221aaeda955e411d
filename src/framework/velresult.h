#ifndef VELRESULT_H
#define VELRESULT_H

#include <velerror.h>

#include <optional>
#include <utility>

/// The outcome of something that can fail: either its value or the
/// VelError that says why there is none.
///
///     VelResult<QByteArray> read(const QString &path);
///     const auto bytes = read(path);
///     if (!bytes)
///         return bytes.error();
///     use(bytes.value());
///
/// VelResult<void> (also named VelStatus) carries no value, only success or
/// the error.
/// \ingroup errors
template<typename T> class VelResult
{
public:
    /// A success holding value.
    VelResult(const T &value)
        : m_value(value)
    { }
    /// A success holding value, moved in.
    VelResult(T &&value)
        : m_value(std::move(value))
    { }
    /// A failure; error must be an error. Made from no error it stays a
    /// failure, of code UnknownError, rather than a success without a value.
    VelResult(const VelError &error)
        : m_error(error.isError() ? error : VelError(VelError::UnknownError, QString()))
    { }

    /// Whether it succeeded and holds a value.
    bool isOk() const { return m_value.has_value(); }
    /// isOk().
    explicit operator bool() const { return isOk(); }

    /// The value; only valid when isOk().
    const T &value() const & { return *m_value; }
    /// The value, to change in place; only valid when isOk().
    T &value() & { return *m_value; }
    /// The value, moved out of a temporary result; only valid when isOk().
    T &&value() && { return std::move(*m_value); }
    /// The value, or fallback after a failure.
    T valueOr(T fallback) const { return m_value ? *m_value : std::move(fallback); }

    /// Why it failed; no error after a success.
    const VelError &error() const { return m_error; }

private:
    std::optional<T> m_value;
    VelError m_error;
};

/// Success or the error that says why not, with no value.
/// \ingroup errors
template<> class VelResult<void>
{
public:
    /// A success.
    VelResult() = default;
    /// A failure, as VelResult<T>(error) makes it.
    VelResult(const VelError &error)
        : m_error(error.isError() ? error : VelError(VelError::UnknownError, QString()))
    { }

    /// Whether it succeeded.
    bool isOk() const { return !m_error.isError(); }
    /// isOk().
    explicit operator bool() const { return isOk(); }
    /// Why it failed; no error after a success.
    const VelError &error() const { return m_error; }

private:
    VelError m_error;
};

using VelStatus = VelResult<void>;

#endif
