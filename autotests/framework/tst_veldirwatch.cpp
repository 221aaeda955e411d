/*
 * Checks a file watcher and a backup function on real files in temporary directories. Signal spies
 * collect what the watcher reports while the test, or a shell it starts, writes, renames and
 * removes files. The QTRY macros and qWait run the event loop between a change and its check, so
 * counts are cleared or noted before such a wait. Each test builds its own directory and, where
 * needed, its own watch, so no state passes from one to the next.
 */
#include "veltest.h"

#include <velbackup.h>
#include <veldirwatch.h>

#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

using VelTest::readFile;
using VelTest::writeFile;

// The argument of the last emission, or a null string.
QString lastPath(const QSignalSpy &spy)
{
    // The null string equals no real path, so a comparison after no emission fails cleanly instead
    // of reading an empty list.
    return spy.isEmpty() ? QString() : spy.last().at(0).toString();
}

// A file with content, watched, and a spy on its changes.
struct WatchedFile
{
    WatchedFile()
        : path(dir.filePath(QStringLiteral("w.xml")))
    {
        // The file exists before it is watched, so later changes count as dirty, the one signal
        // spied on here.
        writeFile(path, "x");
        watch.addFile(path);
    }

    // The order of these members matters: path is built from dir, and dirty needs a living watch.
    // Destruction runs backwards, so the watch is gone before its directory is deleted.
    QTemporaryDir dir;
    QString path;
    VelDirWatch watch;
    QSignalSpy dirty { &watch, &VelDirWatch::dirty };
};

} // namespace

class TestVelDirWatch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fileLifeCycle();
    void missingDirectory();
    void otherProcess();
    void removeFileStopsReports();
    void acknowledgedChange();
    void backup();
};

void TestVelDirWatch::fileLifeCycle()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("w.xml"));
    VelDirWatch watch;
    QSignalSpy created(&watch, &VelDirWatch::created);
    QSignalSpy dirty(&watch, &VelDirWatch::dirty);
    QSignalSpy deleted(&watch, &VelDirWatch::deleted);
    // The file does not exist yet, so the first write must show up as created, not dirty.
    watch.addFile(path);
    QVERIFY(watch.contains(path));

    writeFile(path, "1");
    QTRY_COMPARE(created.count(), 1);
    QCOMPARE(lastPath(created), path);

    writeFile(path, "22");
    QTRY_VERIFY(dirty.count() >= 1);
    QCOMPARE(lastPath(dirty), path);

    // Replaced by rename several times: the watch follows each new file.
    // (The gap between remove and rename may be reported as deleted and created.)
    for (int i = 0; i < 3; ++i) {
        // Either signal may answer a replacement, so the sum is compared: with one created and one
        // dirty so far, before is 2 and the loop waits for a third report.
        const int before = dirty.count() + created.count();
        writeFile(path + QLatin1String(".tmp"), QByteArray(i + 3, 'x'));
        QVERIFY(QFile::remove(path));
        QVERIFY(QFile::rename(path + QLatin1String(".tmp"), path));
        QTRY_VERIFY(dirty.count() + created.count() > before);
    }
    // The exact counts of 1 further down need spies without the reports from the loop.
    created.clear();
    deleted.clear();
    // A rename over the file, as a save file does it, then a write in place.
    writeFile(path + QLatin1String(".tmp"), "renamed");
    // The POSIX call replaces an existing target in one step; QFile::rename refuses to, which is
    // why the loop above removes the file first.
    QVERIFY(::rename(QFile::encodeName(path + QLatin1String(".tmp")).constData(),
                QFile::encodeName(path).constData())
        == 0);
    // The event loop has not run since the rename, so a report delivered through it is still to
    // come and is not lost here.
    dirty.clear();
    QTRY_VERIFY(dirty.count() >= 1);
    dirty.clear();
    writeFile(path, "in place");
    QTRY_VERIFY(dirty.count() >= 1);

    QVERIFY(QFile::remove(path));
    QTRY_COMPARE(deleted.count(), 1);
    QCOMPARE(lastPath(deleted), path);
    writeFile(path, "back");
    QTRY_COMPARE(created.count(), 1);
    QCOMPARE(lastPath(created), path);
    QCOMPARE(deleted.count(), 1);
}

void TestVelDirWatch::missingDirectory()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a/b/w.xml"));
    VelDirWatch watch;
    QSignalSpy created(&watch, &VelDirWatch::created);
    // Neither a nor a/b exists yet, and both appear together with the file before the event loop
    // runs again.
    watch.addFile(path);
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("a/b"))));
    writeFile(path, "x");
    QTRY_COMPARE(created.count(), 1);
    QCOMPARE(lastPath(created), path);
}

void TestVelDirWatch::otherProcess()
{
    WatchedFile file;
    const QString &path = file.path;
    QSignalSpy &dirty = file.dirty;
    // The shell takes the argument "sh" as $0 and the path as $1. Old and new content are both one
    // byte, so the size does not reveal this change.
    const QString command = QStringLiteral("printf y > \"$1.new\" && mv \"$1.new\" \"$1\"");
    QCOMPARE(QProcess::execute(QStringLiteral("/bin/sh"),
                 { QStringLiteral("-c"), command, QStringLiteral("sh"), path }),
        0);
    // Reported at once by the system's notification, or by the next look at
    // the file within a second; the test gives a loaded machine more time.
    QTRY_VERIFY(dirty.count() >= 1);
    QCOMPARE(lastPath(dirty), path);
}

void TestVelDirWatch::removeFileStopsReports()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("w.xml"));
    const QString other = dir.filePath(QStringLiteral("other.xml"));
    VelDirWatch watch;
    QSignalSpy dirty(&watch, &VelDirWatch::dirty);
    QSignalSpy created(&watch, &VelDirWatch::created);
    watch.addFile(path);
    watch.addFile(other);
    watch.removeFile(path);
    QVERIFY(!watch.contains(path));
    writeFile(path, "x");
    writeFile(other, "y");
    // The report for the other file shows that the watch is working, which gives the silence about
    // the removed one its meaning.
    QTRY_COMPARE(created.count(), 1);
    QCOMPARE(lastPath(created), other);
    QTest::qWait(200);
    QCOMPARE(created.count(), 1);
    QCOMPARE(dirty.count(), 0);
}

void TestVelDirWatch::acknowledgedChange()
{
    WatchedFile file;
    const QString &path = file.path;
    QSignalSpy &dirty = file.dirty;

    // The caller's own replacement: not reported.
    writeFile(path + QLatin1String(".tmp"), "mine");
    QVERIFY(::rename(QFile::encodeName(path + QLatin1String(".tmp")).constData(),
                QFile::encodeName(path).constData())
        == 0);
    // This comes before the event loop runs again, so no pending notice of the rename can be
    // handled first.
    file.watch.acknowledge(path);
    QTest::qWait(300);
    QCOMPARE(dirty.count(), 0);

    // The next one is.
    writeFile(path, "theirs, longer");
    // The size goes from 4 to 14 bytes, and the earlier acknowledgement must not swallow this
    // change.
    QTRY_COMPARE(dirty.count(), 1);
}

void TestVelDirWatch::backup()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("b.xml"));
    // Without a source file the call returns false and creates nothing.
    QVERIFY(!VelBackup::simpleBackupFile(path, QString(), QStringLiteral(".bak")));
    QVERIFY(!QFile::exists(path + QLatin1String(".bak")));

    writeFile(path, "first");
    // Owner-only rights differ from the usual defaults, so the comparison below shows that the
    // backup takes over those of its source.
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QVERIFY(VelBackup::simpleBackupFile(path, QString(), QStringLiteral(".bak")));
    QCOMPARE(readFile(path + QLatin1String(".bak")), QByteArray("first"));
    QCOMPARE(QFile::permissions(path + QLatin1String(".bak")), QFile::permissions(path));

    // An earlier backup of the same name is replaced.
    writeFile(path, "second, longer");
    QVERIFY(VelBackup::simpleBackupFile(path, QString(), QStringLiteral(".bak")));
    QCOMPARE(readFile(path + QLatin1String(".bak")), QByteArray("second, longer"));

    // Into another directory.
    const QString other = dir.filePath(QStringLiteral("backups"));
    QVERIFY(QDir().mkpath(other));
    // The suffix is added to the bare file name, so b.xml becomes backups/b.xml~; with an empty
    // directory argument, as above, the backup lands beside the source.
    QVERIFY(VelBackup::simpleBackupFile(path, other, QStringLiteral("~")));
    QCOMPARE(readFile(other + QLatin1String("/b.xml~")), QByteArray("second, longer"));
}

VELTEST_MAIN(TestVelDirWatch)

#include "tst_veldirwatch.moc"
