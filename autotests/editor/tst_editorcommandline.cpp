// The editor's command line, run as hosts start it: a process.

#include "veltest.h"

#include <QProcess>
#include <QTemporaryDir>

// The tests run the built program at VEL_EDITOR_PATH and judge it from outside, by exit status,
// output and the bytes of one collection file that they share.
class TestEditorCommandLine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QFile file(collection());
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The tree is one folder holding one bookmark, so /0 is the folder and /0/0 the bookmark.
        // The rows that expect "no entry" and german() count on this: /0/5, /0/0/0 and /7 must
        // lead nowhere.
        file.write("<!DOCTYPE xbel>\n<xbel><folder><title>Work</title>"
                   "<bookmark href=\"https://a.example/\"><title>A</title></bookmark>"
                   "</folder></xbel>\n");
    }

    // The expected code also picks the stream that refused() searches: standard output for 0,
    // standard error otherwise.
    void refused_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        const QString file = collection();
        QTest::newRow("help") << QStringList { QStringLiteral("--help") } << 0
                              << QStringLiteral("--customcaption <caption>");
        QTest::newRow("version") << QStringList { QStringLiteral("--version") } << 0
                                 << QStringLiteral("veleditbookmarks 0.");
        QTest::newRow("unknown option") << QStringList { QStringLiteral("--frobnicate"), file } << 1
                                        << QStringLiteral("Unknown option 'frobnicate'");
        QTest::newRow("option without its value")
            << QStringList { QStringLiteral("--customcaption") } << 1
            << QStringLiteral("Missing value after '--customcaption'");
        QTest::newRow("file in a missing folder")
            << QStringList { m_dir.filePath(QStringLiteral("none/bookmarks.xml")) } << 1
            << QStringLiteral("no such file or folder");
        QTest::newRow("folder for a file")
            << QStringList { m_dir.path() } << 1 << QStringLiteral("is a folder");
        QTest::newRow("two files")
            << QStringList { file, file } << 1 << QStringLiteral("one collection file at most");
        QTest::newRow("address not an address") << QStringList { QStringLiteral("--address"),
            QStringLiteral("0/x"), file } << 1 << QStringLiteral("not an address: \"0/x\"");
        QTest::newRow("address past the end")
            << QStringList { QStringLiteral("--address"), QStringLiteral("/0/5"), file } << 1
            << QStringLiteral("no entry at \"/0/5\"");
        QTest::newRow("address below a bookmark") << QStringList { QStringLiteral("--address"),
            QStringLiteral("/0/0/0"), file } << 1 << QStringLiteral("no entry at \"/0/0/0\"");
        // This passes a folder too, as the "folder for a file" row does, but expects the tour's
        // own message, so it also pins which of the two complaints comes out.
        QTest::newRow("tour without a file") << QStringList { QStringLiteral("--tour"),
            m_dir.path() } << 1 << QStringLiteral("the tour needs a collection file");
    }

    // What ends the program before a window: help, version and bad input,
    // each with its exit status and a message that says what was wrong.
    void refused()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, code);
        QFETCH(QString, message);
        // Taken before the start and compared at the end, so a refused run that touches the
        // collection fails the row.
        const QByteArray before = bytes();
        QProcess process;
        process.start(QStringLiteral(VEL_EDITOR_PATH), arguments);
        // Also false when the program cannot be started. An editor that opened its window instead
        // of refusing would run into this limit of 20 seconds.
        QVERIFY(process.waitForFinished(20000));
        // Checked first because the exit code means nothing after a crash.
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), code);
        const QString output = QString::fromUtf8(
            code == 0 ? process.readAllStandardOutput() : process.readAllStandardError());
        // A substring is enough, so "veleditbookmarks 0." fits any 0.x version and the help text
        // may grow around the option.
        QVERIFY2(output.contains(message), qPrintable(output));
        QCOMPARE(bytes(), before);
    }

    // The editor speaks the user's language, from the library's catalogue.
    void german()
    {
        QProcess process;
        // The set given to the process replaces its whole environment, so it starts as a copy of
        // the current one and changes just the language and the data path.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LANG"), QStringLiteral("de_DE.UTF-8"));
        // LC_ALL outranks LANG and the other LC_ variables, so a value inherited from the caller
        // cannot win.
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("de_DE.UTF-8"));
        env.insert(QStringLiteral("XDG_DATA_DIRS"), QStringLiteral(VEL_TEST_DATA_DIR));
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(VEL_EDITOR_PATH),
            { QStringLiteral("--address"), QStringLiteral("/7"), collection() });
        QVERIFY(process.waitForFinished(20000));
        QCOMPARE(process.exitCode(), 1);
        const QString error = QString::fromUtf8(process.readAllStandardError());
        // The German quotes are part of the check: „/7“ here, where the English message has
        // straight ones.
        QVERIFY2(
            error.contains(QStringLiteral("kein Eintrag bei \u201e/7\u201c")), qPrintable(error));
    }

private:
    QString collection() const { return m_dir.filePath(QStringLiteral("bookmarks.xml")); }
    // A file that cannot be opened reads as empty.
    QByteArray bytes() const
    {
        QFile file(collection());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QTemporaryDir m_dir;
};

VELTEST_MAIN(TestEditorCommandLine)
#include "tst_editorcommandline.moc"
