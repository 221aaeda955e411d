/*
 * Gives a test a private home directory, runs it under a stricter message handler and supplies
 * helpers for files, XML and icons. isolateHome() redirects the environment and affects only
 * lookups made after it. exec() puts guardedHandler in front of QtTest's own handler for the
 * length of the run, so an unexpected warning or critical message on the main thread fails the
 * test. That includes the warning writeFile() prints when it cannot write.
 */
#include "veltest.h"

#include <QDir>
#include <QIcon>
#include <QPixmap>
#include <QTemporaryDir>
#include <QThread>

#include <QtTest/private/qtestlog_p.h>

namespace {

// Set by exec(). guardedHandler calls it without a null check, so that handler must be installed
// through exec().
QtMessageHandler previousHandler = nullptr;

void guardedHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtWarningMsg && type != QtCriticalMsg) {
        previousHandler(type, context, message);
        return;
    }
    // QtTest's own handler swallows a message that matches an ignoreMessage and
    // takes it off its list; a message that is still counted was not expected.
    const int pendingBefore = QTestLog::unhandledIgnoreMessages();
    previousHandler(type, context, message);
    // With two messages pending, a drop to one means this message was expected; if the count stays
    // at two, it was not.
    if (QTestLog::unhandledIgnoreMessages() < pendingBefore)
        return;
    if (QThread::currentThread() != QCoreApplication::instance()->thread())
        return; // QtTest's results are not thread-safe; the message is printed above
    // Stops recursion if reporting the failure itself raises a warning. A plain static is enough
    // because other threads have returned above.
    static bool failing = false;
    if (failing)
        return;
    failing = true;
    const QByteArray text = "Unexpected message: " + message.toLocal8Bit();
    // Qt leaves the file null when the code is built without message context.
    QTest::qFail(text.constData(), context.file ? context.file : "unknown", context.line);
    failing = false;
}

} // namespace

namespace VelTest {

void isolateHome()
{
    // Static, so repeated calls share one directory, which lasts until the program exits.
    static QTemporaryDir home(QDir::tempPath() + QStringLiteral("/veltest-home-XXXXXX"));
    if (!home.isValid())
        qFatal("VelTest::isolateHome: cannot create a temporary home directory");
    const QByteArray path = QFile::encodeName(home.path());
    qputenv("HOME", path);
    qputenv("XDG_CONFIG_HOME", path + "/.config");
    qputenv("XDG_DATA_HOME", path + "/.local/share");
    qputenv("XDG_CACHE_HOME", path + "/.cache");
    // The system-wide directories are redirected as well, otherwise settings and data installed on
    // the machine would leak into the tests.
    qputenv("XDG_CONFIG_DIRS", path + "/etc-xdg");
    qputenv("XDG_DATA_DIRS", path + "/usr-share");
    qputenv("XDG_RUNTIME_DIR", path + "/runtime");
    QDir().mkpath(QString::fromLocal8Bit(path + "/runtime"));
    // Qt expects the runtime directory to have mode 0700 and warns otherwise, which would count as
    // an unexpected message.
    QFile::setPermissions(QString::fromLocal8Bit(path + "/runtime"),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

int exec(QObject *testObject, int argc, char **argv)
{
    QTest::qInit(testObject, argc, argv);
    // qInit installed QtTest's message handler; ours goes in front of it.
    previousHandler = qInstallMessageHandler(guardedHandler);
    const int result = QTest::qRun();
    // Undone in reverse order, so that messages during the cleanup go to QtTest alone and cannot
    // fail a test that is over.
    qInstallMessageHandler(previousHandler);
    QTest::qCleanup();
    return result;
}

QDomDocument parseXml(const QString &xml)
{
    QDomDocument doc;
    QString error;
    if (!doc.setContent(xml, &error))
        qFatal("VelTest::parseXml: bad fixture: %s", qPrintable(error));
    return doc;
}

// An empty file and one that cannot be opened both give an empty array; only ok tells them apart.
QByteArray readFile(const QString &path, bool *ok)
{
    QFile file(path);
    const bool opened = file.open(QIODevice::ReadOnly);
    if (ok)
        *ok = opened;
    return opened ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // Writes are buffered, so an error such as a full disk may appear only at the flush.
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush())
        return true;
    qWarning("VelTest::writeFile: cannot write %s: %s", qPrintable(path),
        qPrintable(file.errorString()));
    return false;
}

QString samplePath(const QString &relativePath)
{
    // A copy of the real-world files is kept byte for byte in the repository.
    const QStringList roots = {
        qEnvironmentVariable("VEL_SAMPLES_DIR"),
        QStringLiteral(VEL_SOURCE_DIR "/autotests/samples"),
    };
    for (const QString &root : roots) {
        // An empty path would make QDir search the current directory.
        if (root.isEmpty())
            continue;
        const QString path = QDir(root).absoluteFilePath(relativePath);
        if (QFileInfo::exists(path))
            return QDir::cleanPath(path);
    }
    return QString();
}

// A failed QVERIFY returns from this function only; the caller carries on.
void installIconTheme(const QString &directory, const QStringList &names)
{
    const QString theme = directory + QStringLiteral("/veltest");
    QVERIFY(QDir().mkpath(theme + QStringLiteral("/16x16")));
    QFile index(theme + QStringLiteral("/index.theme"));
    QVERIFY(index.open(QIODevice::WriteOnly));
    index.write("[Icon Theme]\nName=veltest\nDirectories=16x16\n\n"
                "[16x16]\nSize=16\nType=Fixed\n");
    index.close();
    QPixmap pixmap(16, 16);
    for (const QString &name : names) {
        // The hue comes from the name, so icons can be told apart by colour: a hash of 725 gives
        // hue 5. Two names can still share a hue.
        pixmap.fill(QColor::fromHsv(int(qHash(name) % 360), 200, 200));
        QVERIFY(pixmap.save(theme + QStringLiteral("/16x16/") + name + QStringLiteral(".png")));
    }
    QIcon::setThemeSearchPaths({ directory });
    QIcon::setThemeName(QStringLiteral("veltest"));
}

} // namespace VelTest
