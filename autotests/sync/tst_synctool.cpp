// velbookmarks sync: setting up and running the sync from the command line,
// against a WebDAV server on 127.0.0.1.

#include "davserver.h"

#include <veltest.h>

#include <QDirIterator>
#include <QProcess>

namespace {

struct Result
{
    // Stays -1 when the tool does not finish or crashes, so it matches neither the 0 of a success
    // nor the 1 of a refusal.
    int code = -1;
    QString out;
    QString err;
};

} // namespace

class SyncToolTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void refusals_data();
    void refusals();
    void setUpAndSync();

private:
    // Each call is a new process on the same collection file, so what one call sets up or changes
    // carries over to the next through files alone.
    Result run(const QStringList &arguments, const QByteArray &input = QByteArray())
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // No desktop's secret store is reached from a test.
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        // The D-Bus library can also find a session bus through the X11 display when no address is
        // set, so this variable has to go too.
        env.remove(QStringLiteral("DISPLAY"));
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(VEL_TOOL_PATH),
            QStringList { QStringLiteral("--file"), m_collection } + arguments);
        process.write(input);
        // The channel closes once the input is written. With the default empty input the tool
        // reads end of file at once instead of waiting for it.
        process.closeWriteChannel();
        Result result;
        // Also false when the tool could not be started. The result then keeps -1 and empty texts,
        // and the QProcess destructor kills a tool that is still running.
        if (!process.waitForFinished(60000))
            return result;
        result.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.out = QString::fromUtf8(process.readAllStandardOutput());
        result.err = QString::fromUtf8(process.readAllStandardError());
        return result;
    }

    DavServer m_server;
    QTemporaryDir m_dir;
    QString m_collection;
};

// A skip in here skips the whole test. The bookmark and the folder added below are the two entries
// that the first sync in setUpAndSync() counts as sent.
void SyncToolTest::initTestCase()
{
    const QString problem = m_server.start();
    if (!problem.isEmpty())
        QSKIP(qPrintable(problem));
    m_collection = m_dir.filePath(QStringLiteral("bookmarks.xml"));
    QCOMPARE(
        run({ QStringLiteral("add"), QStringLiteral("Qt"), QStringLiteral("https://qt.io/") }).code,
        0);
    QCOMPARE(run({ QStringLiteral("mkdir"), QStringLiteral("Work") }).code, 0);
}

// These rows need a collection with no server configured. That holds because slots run in the
// order they are declared, refusals() before setUpAndSync(), and because each setup tried here is
// expected to fail.
void SyncToolTest::refusals_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");

    const QString url = m_server.url().toString();
    QTest::newRow("not set up") << QStringList { QStringLiteral("sync") }
                                << "no server is configured";
    QTest::newRow("plain HTTP to another machine") << QStringList {
        QStringLiteral("sync"), QStringLiteral("--setup"), QStringLiteral("http://example.org/dav/")
    } << "plain HTTP would send the password unencrypted";
    QTest::newRow("not a web address") << QStringList { QStringLiteral("sync"),
        QStringLiteral("--setup"), QStringLiteral("ftp://example.org/") }
                                       << "is not an HTTPS address";
    QTest::newRow("file name with a folder") << QStringList { QStringLiteral("sync"),
        QStringLiteral("--setup"), url, QStringLiteral("--file-name"), QStringLiteral("../x.xbel") }
                                             << "is not a plain file name";
    // run() connects standard input to a pipe, and the arguments name no other source for the
    // password.
    QTest::newRow("no terminal for the password") << QStringList { QStringLiteral("sync"),
        QStringLiteral("--setup"), url } << "there is no terminal to ask for the password";
}

void SyncToolTest::refusals()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);
    const Result result = run(arguments);
    QCOMPARE(result.code, 1);
    QVERIFY2(result.err.contains(error), qPrintable(result.err));
}

// The steps build on each other: the server and password file from the first setup serve the syncs
// after it, and the expected counts depend on what was sent before.
void SyncToolTest::setUpAndSync()
{
    const QString url = m_server.url().toString();
    const QString passwordFile = m_dir.filePath(QStringLiteral("password"));
    QFile file(passwordFile);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(DavServer::password().toUtf8() + '\n');
    file.close();
    // This is mode 0644. The setup below accepts the file; only the sync that reads the password
    // from it is refused.
    QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner
        | QFileDevice::ReadGroup | QFileDevice::ReadOther));

    Result result
        = run({ QStringLiteral("sync"), QStringLiteral("--setup"), url, QStringLiteral("--user"),
            DavServer::user(), QStringLiteral("--password-file"), passwordFile });
    QCOMPARE(result.code, 0);
    QVERIFY2(result.err.contains(QLatin1String("plain HTTP")), qPrintable(result.err));

    // A password file others may read is refused.
    result = run({ QStringLiteral("sync") });
    QCOMPARE(result.code, 1);
    QVERIFY2(result.err.contains(QLatin1String("mode 0600")), qPrintable(result.err));
    QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    result = run({ QStringLiteral("sync") });
    QCOMPARE(result.code, 0);
    // The two entries are the bookmark "Qt" and the folder "Work" from initTestCase(), which also
    // shows that the refused sync before had sent nothing.
    QCOMPARE(result.out, QStringLiteral("synced: sent 2, received 0, merged 0, conflicts 0\n"));
    // No --file-name was given, so this is the default name on the server; the local file is
    // called bookmarks.xml.
    QVERIFY(m_server.get(QStringLiteral("bookmarks.xbel")).contains("https://qt.io/"));

    // A password given on standard input is used for that run only.
    result = run({ QStringLiteral("sync"), QStringLiteral("--password-stdin") }, "wrong\n");
    QCOMPARE(result.code, 1);
    QVERIFY2(result.err.contains(QLatin1String("refused the login (401")), qPrintable(result.err));
    // Nothing was edited since the last successful sync, hence the zero counts.
    result = run({ QStringLiteral("sync"), QStringLiteral("--password-stdin") },
        DavServer::password().toUtf8() + '\n');
    QCOMPARE(result.code, 0);
    QCOMPARE(result.out, QStringLiteral("synced: sent 0, received 0, merged 0, conflicts 0\n"));

    // Without a secret store the setup says so; the password lands in no file.
    result = run({ QStringLiteral("sync"), QStringLiteral("--setup"), url, QStringLiteral("--user"),
                     DavServer::user(), QStringLiteral("--password-stdin") },
        "never-written\n");
    QCOMPARE(result.code, 1);
    QVERIFY2(
        result.err.contains(QLatin1String("no secret store answered")), qPrintable(result.err));
    for (const QString &directory : { QDir::homePath(), m_dir.path() }) {
        // Hidden is needed to see dot files and to descend into directories such as .config. The
        // tool inherits HOME from this process, so both directories are places it could have
        // written to.
        QDirIterator files(directory, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile written(files.next());
            QVERIFY(written.open(QIODevice::ReadOnly));
            QVERIFY2(!written.readAll().contains("never-written"), qPrintable(written.fileName()));
        }
    }
}

VELTEST_MAIN(SyncToolTest)

#include "tst_synctool.moc"
