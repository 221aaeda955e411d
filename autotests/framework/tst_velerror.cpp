#include "veltest.h"

#include <velresult.h>

#include <QFile>
#include <QTemporaryDir>

#include <cerrno>

// The error type: codes that callers act on, the system's own reasons, and
// results that are either a value or an error, never both or neither.
class ErrorEmitter : public QObject
{
    Q_OBJECT
Q_SIGNALS:
    void failed(const VelError &error);
};

class VelErrorTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void fromErrno_data();
    void fromErrno();
    void fromRealFiles();
    void results();
    void noErrorIsNoFailure();
    void queuedConnections();
};

void VelErrorTest::fromErrno_data()
{
    QTest::addColumn<int>("errnum");
    QTest::addColumn<int>("code");
    QTest::newRow("ENOENT") << ENOENT << int(VelError::NotFoundError);
    QTest::newRow("ENOTDIR") << ENOTDIR << int(VelError::NotFoundError);
    QTest::newRow("EACCES") << EACCES << int(VelError::PermissionError);
    QTest::newRow("EROFS") << EROFS << int(VelError::PermissionError);
    QTest::newRow("ENOSPC") << ENOSPC << int(VelError::NoSpaceError);
    QTest::newRow("EDQUOT") << EDQUOT << int(VelError::NoSpaceError);
    QTest::newRow("EISDIR") << EISDIR << int(VelError::NotAFileError);
    QTest::newRow("EFBIG") << EFBIG << int(VelError::TooLargeError);
    QTest::newRow("EIO keeps the fallback") << EIO << int(VelError::WriteError);
}

void VelErrorTest::fromErrno()
{
    QFETCH(int, errnum);
    QFETCH(int, code);
    const VelError error = VelError::fromErrno(errnum, VelError::WriteError);
    QVERIFY(error.isError());
    QCOMPARE(int(error.code()), code);
    QCOMPARE(error.reason(), qt_error_string(errnum));
}

void VelErrorTest::fromRealFiles()
{
    QTemporaryDir dir;
    QFile missing(dir.filePath(QStringLiteral("none/x")));
    QVERIFY(!missing.open(QIODevice::ReadOnly));
    VelError error = VelError::fromFile(missing, VelError::ReadError);
    QCOMPARE(error.code(), VelError::NotFoundError);
    QVERIFY(error.reason().contains(qt_error_string(ENOENT)));

    // The system's reason for a full disk, not a guess at one.
    QFile full(QStringLiteral("/dev/full"));
    if (!full.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        QSKIP("no /dev/full");
    QCOMPARE(full.write("x", 1), qint64(-1));
    error = VelError::fromFile(full, VelError::WriteError);
    QCOMPARE(error.code(), VelError::NoSpaceError);
    QCOMPARE(error.reason(), qt_error_string(ENOSPC));

    QFile fine(dir.filePath(QStringLiteral("fine")));
    QVERIFY(fine.open(QIODevice::WriteOnly));
    QVERIFY(!VelError::fromFile(fine, VelError::WriteError).isError());
}

void VelErrorTest::results()
{
    VelResult<QByteArray> ok(QByteArrayLiteral("data"));
    QVERIFY(ok);
    QCOMPARE(ok.value(), QByteArrayLiteral("data"));
    QVERIFY(!ok.error().isError());

    const VelError why
        = VelError(VelError::FormatError, QStringLiteral("bad token")).atPosition(3, 14);
    VelResult<QByteArray> failed(why);
    QVERIFY(!failed);
    QCOMPARE(failed.valueOr(QByteArrayLiteral("fallback")), QByteArrayLiteral("fallback"));
    QCOMPARE(failed.error(), why);
    QCOMPARE(failed.error().line(), 3);
    QCOMPARE(failed.error().column(), 14);
    // Copies are independent of the original's position.
    QCOMPARE(why.atPosition(1, 1).line(), 1);
    QCOMPARE(why.line(), 3);

    VelStatus done;
    QVERIFY(done);
    VelStatus refused(VelError(VelError::LockError, QString()));
    QVERIFY(!refused);
    QVERIFY(!refused.error().reason().isEmpty());
}

void VelErrorTest::noErrorIsNoFailure()
{
    // A failure made from no error still fails, with a reason to show.
    const VelResult<int> result { VelError() };
    QVERIFY(!result);
    QCOMPARE(result.error().code(), VelError::UnknownError);
    QVERIFY(!result.error().reason().isEmpty());
    QVERIFY(!VelError(VelError::NoError, QStringLiteral("ignored")).isError());
    QVERIFY(VelError().reason().isEmpty());
}

void VelErrorTest::queuedConnections()
{
    // A host may take a failure signal on another thread or queued: Qt must
    // be able to copy the error through its meta-type system.
    const VelError error(VelError::NoSpaceError, QStringLiteral("No space left on device"));
    QCOMPARE(QVariant::fromValue(error).value<VelError>(), error);

    ErrorEmitter emitter;
    VelError received;
    connect(
        &emitter, &ErrorEmitter::failed, this, [&](const VelError &e) { received = e; },
        Qt::QueuedConnection);
    Q_EMIT emitter.failed(error);
    QVERIFY(!received.isError());
    QTRY_COMPARE(received, error);
}

VELTEST_MAIN(VelErrorTest)
#include "tst_velerror.moc"
