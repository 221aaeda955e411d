#include "veltest.h"

#include <velbookmarkgroup.h>
#include <velnsbookmarkexporterimpl.h>
#include <veloperabookmarkexporterimpl.h>

#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

const QByteArray oldContent = "the browser's own file\n";
const QFileDevice::Permissions privateFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner
    | QFileDevice::ReadUser | QFileDevice::WriteUser;

using VelTest::readFile;
using VelTest::writeFile;

// Every entry below dir with its content; links and directories marked.
QMap<QString, QByteArray> snapshot(const QString &dir)
{
    QMap<QString, QByteArray> entries;
    QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        const QString name = QDir(dir).relativeFilePath(path);
        if (info.isSymLink())
            entries.insert(name + QLatin1Char('@'), QFile::encodeName(info.symLinkTarget()));
        else if (info.isDir())
            entries.insert(name + QLatin1Char('/'), QByteArray());
        else {
            bool readable = false;
            const QByteArray content = readFile(path, &readable);
            entries.insert(name, readable ? content : QByteArray("<unreadable>"));
        }
    }
    return entries;
}

// The names whose entries differ between two snapshots.
QStringList differences(
    const QMap<QString, QByteArray> &before, const QMap<QString, QByteArray> &after)
{
    QStringList names;
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (after.value(it.key(), "<missing>") != it.value())
            names << it.key();
    }
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (!before.contains(it.key()))
            names << it.key() + QStringLiteral(" (new)");
    }
    return names;
}

// A folder with a bookmark whose title needs escaping, then a bookmark.
VelBookmarkGroup smallCollection(QDomDocument &doc)
{
    doc = QDomDocument();
    doc.appendChild(doc.createElement(QStringLiteral("xbel")));
    VelBookmarkGroup root(doc.documentElement());
    root.createNewFolder(QStringLiteral("F"))
        .addBookmark(QStringLiteral("a & b"), QUrl(QStringLiteral("http://a/?x=1&y=2")), QString());
    root.addBookmark(QStringLiteral("c"), QUrl(QStringLiteral("http://c/")), QString());
    return root;
}

void exportTo(const QString &format, const QString &path, const VelBookmarkGroup &root)
{
    if (format == QLatin1String("netscape"))
        VelNSBookmarkExporterImpl(path).write(root);
    else
        VelOperaBookmarkExporterImpl(path).write(root);
}

QByteArray exportHead(const QString &format)
{
    return format == QLatin1String("netscape") ? QByteArray("<!DOCTYPE NETSCAPE-Bookmark-file-1>\n")
                                               : QByteArray("Opera Hotlist version 2.0\n");
}

// One row for each exporter that writes a single file.
void fileFormatRows()
{
    QTest::addColumn<QString>("format");
    QTest::newRow("netscape") << QStringLiteral("netscape");
    QTest::newRow("opera") << QStringLiteral("opera");
}

// The command that runs the export helper with every write(2) failing. The
// sanitizer runtime must stay first among the preloaded libraries.
QStringList withFailingWrites(const QString &fiuRun, const QStringList &helper)
{
    QStringList command { fiuRun, QStringLiteral("-x"), QStringLiteral("-c"),
        QStringLiteral("enable name=posix/io/rw/write") };
#ifdef VEL_ASAN_RUNTIME
    command << QStringLiteral("/bin/sh") << QStringLiteral("-c")
            << QStringLiteral("LD_PRELOAD=\"$0 $LD_PRELOAD\" exec \"$@\"")
            << QStringLiteral(VEL_ASAN_RUNTIME);
#endif
    return command + helper;
}

// A tmpfs mounted on a directory for as long as it lives.
struct SmallFileSystem
{
    QTemporaryDir dir;
    bool mounted = false;
    QString problem;

    SmallFileSystem()
    {
        if (geteuid() != 0) {
            problem = QStringLiteral("mounting a small tmpfs needs root");
            return;
        }
        mounted = dir.isValid()
            && mount("tmpfs", QFile::encodeName(dir.path()).constData(), "tmpfs",
                   MS_NOSUID | MS_NODEV, "size=256k")
                == 0;
        if (!mounted)
            problem = QStringLiteral("cannot mount a tmpfs here: ")
                + QString::fromLocal8Bit(std::strerror(errno));
    }
    ~SmallFileSystem()
    {
        if (mounted)
            umount2(QFile::encodeName(dir.path()).constData(), MNT_DETACH);
    }
    // Fills all but pages of its space.
    bool fill(int pages)
    {
        struct statvfs fs;
        if (statvfs(QFile::encodeName(dir.path()).constData(), &fs) != 0)
            return false;
        const qint64 size = qint64(fs.f_bavail) * qint64(fs.f_frsize) - pages * 4096;
        return size > 0
            && writeFile(dir.filePath(QStringLiteral(".filler")), QByteArray(int(size), 'x'));
    }
};

} // namespace

class TestExportFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void replacesThroughLinks_data();
    void replacesThroughLinks();
    void netscapeBackupIsNeverWrittenThrough();
    void specialFilesAreNotReplaced_data();
    void specialFilesAreNotReplaced();
    void failedWritesKeepOldFiles_data();
    void failedWritesKeepOldFiles();
    void netscapeWritesAnyPath_data();
    void netscapeWritesAnyPath();
};

void TestExportFiles::replacesThroughLinks_data()
{
    fileFormatRows();
}

void TestExportFiles::replacesThroughLinks()
{
    // The destination is a link to the real file, which only its owner may
    // read: the real file gets the export and keeps its access rights, the
    // link stays a link.
    QFETCH(QString, format);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString real = dir.filePath(QStringLiteral("real"));
    const QString link = dir.filePath(QStringLiteral("link"));
    QVERIFY(writeFile(real, oldContent));
    QVERIFY(QFile::setPermissions(real, privateFile));
    QVERIFY(QFile::link(QStringLiteral("real"), link));

    QDomDocument doc;
    exportTo(format, link, smallCollection(doc));

    QCOMPARE(QFileInfo(link).symLinkTarget(), real);
    QVERIFY(readFile(real).startsWith(exportHead(format)));
    QCOMPARE(QFile::permissions(real), privateFile);
    if (format == QLatin1String("netscape")) {
        // The backup is a copy of what the file held, as private as it was.
        const QString backup = link + QStringLiteral(".beforeorv");
        QCOMPARE(readFile(backup), oldContent);
        QCOMPARE(QFile::permissions(backup), privateFile);
        QVERIFY(!QFileInfo(backup).isSymLink());
    }
}

void TestExportFiles::netscapeBackupIsNeverWrittenThrough()
{
    // A backup name that is a link, to a file or to nowhere, counts as an
    // earlier backup: it is left alone, and so is what it points to.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("bookmarks.html"));
    const QString victim = dir.filePath(QStringLiteral("victim"));
    QVERIFY(writeFile(victim, "keep"));
    QDomDocument doc;
    const VelBookmarkGroup root = smallCollection(doc);
    for (const QString &target : { victim, dir.filePath(QStringLiteral("nowhere")) }) {
        QVERIFY(writeFile(path, oldContent));
        QFile::remove(path + QStringLiteral(".beforeorv"));
        QVERIFY(QFile::link(target, path + QStringLiteral(".beforeorv")));
        VelNSBookmarkExporterImpl(path).write(root);
        QVERIFY(readFile(path).startsWith(exportHead(QStringLiteral("netscape"))));
        QCOMPARE(QFileInfo(path + QStringLiteral(".beforeorv")).symLinkTarget(), target);
    }
    QCOMPARE(readFile(victim), QByteArray("keep"));
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("nowhere"))));
}

void TestExportFiles::specialFilesAreNotReplaced_data()
{
    fileFormatRows();
}

void TestExportFiles::specialFilesAreNotReplaced()
{
    // A FIFO (or a link to a device) at the destination is no bookmark file:
    // writing it would block or replace the node with a regular file.
    QFETCH(QString, format);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("fifo"));
    QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    QTest::ignoreMessage(
        QtCriticalMsg, qPrintable(QStringLiteral("Can't write to file \"%1\"").arg(path)));
    QDomDocument doc;
    exportTo(format, path, smallCollection(doc));
    struct stat st;
    QCOMPARE(::lstat(QFile::encodeName(path).constData(), &st), 0);
    QVERIFY(S_ISFIFO(st.st_mode));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
        QStringList(QStringLiteral("fifo")));
}

void TestExportFiles::failedWritesKeepOldFiles_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("fullDisk");
    for (const char *format : { "netscape", "opera", "favorites" }) {
        QTest::addRow("%s, failing writes", format) << QString::fromLatin1(format) << false;
        QTest::addRow("%s, full disk", format) << QString::fromLatin1(format) << true;
    }
}

void TestExportFiles::failedWritesKeepOldFiles()
{
    // Whatever fails, every file is whole: the old one, or, for a favorites
    // shortcut written before the disk filled up, the whole new one. Nothing
    // half-written or left over, no backup of a file that was not replaced,
    // and the failure is reported.
    QFETCH(QString, format);
    QFETCH(bool, fullDisk);

    std::unique_ptr<SmallFileSystem> small;
    QTemporaryDir plain;
    QString base = plain.path();
    if (fullDisk) {
        small.reset(new SmallFileSystem);
        if (!small->mounted)
            QSKIP(qPrintable(small->problem));
        base = small->dir.path();
    }
    const QString fiuRun = QStandardPaths::findExecutable(QStringLiteral("fiu-run"));
    if (!fullDisk && fiuRun.isEmpty())
        QSKIP("fiu-run (Debian's fiu-utils) is not installed");

    // 200 bookmarks: some 50 KB of HTML or hotlist, 40 shortcuts of which 10
    // replace old ones.
    const bool favorites = format == QLatin1String("favorites");
    const QString dir = base + QStringLiteral("/out");
    QVERIFY(QDir().mkdir(dir));
    QString destination = dir + QStringLiteral("/bookmarks");
    int count = 200;
    if (favorites) {
        destination = dir;
        count = 40;
        for (int i = 0; i < 10; ++i)
            QVERIFY(writeFile(dir + QStringLiteral("/b%1.url").arg(i), oldContent));
    } else {
        QVERIFY(writeFile(destination, oldContent));
    }
    if (small)
        QVERIFY(small->fill(3));
    const auto before = snapshot(dir);

    const QStringList helper { QStringLiteral(EXPHELPER_PATH), format, destination,
        QString::number(count) };
    const QStringList command = fullDisk ? helper : withFailingWrites(fiuRun, helper);
    QProcess process;
    process.start(command.first(), command.mid(1));
    QVERIFY(process.waitForFinished(60000));
    const QByteArray log = process.readAllStandardError();
    QVERIFY2(!log.contains("Sanitizer") && !log.contains("runtime error:"), log.constData());

    const auto after = snapshot(dir);
    if (!favorites || !fullDisk) {
        QCOMPARE(differences(before, after), QStringList());
    } else {
        for (auto it = after.cbegin(); it != after.cend(); ++it) {
            const int number = it.key().mid(1).chopped(4).toInt();
            const QByteArray whole = "[InternetShortcut]\r\nURL=http://new.example/"
                + QByteArray::number(number) + '/' + QByteArray(200, 'p') + "\r\n";
            QVERIFY2(it.key() == QStringLiteral("b%1.url").arg(number), qPrintable(it.key()));
            QVERIFY2(it.value() == whole || (number < 10 && it.value() == oldContent),
                qPrintable(it.key()));
        }
        for (int i = 0; i < 10; ++i)
            QVERIFY(after.contains(QStringLiteral("b%1.url").arg(i)));
    }
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    // A full disk is told as such.
    if (fullDisk)
        QCOMPARE(QString::fromLatin1(process.readAllStandardOutput().trimmed()),
            QStringLiteral("error %1").arg(int(VelError::NoSpaceError)));
}

void TestExportFiles::netscapeWritesAnyPath_data()
{
    QTest::addColumn<QString>("destination"); // below the test's directory
    QTest::addColumn<bool>("existing");
    QTest::addColumn<int>("code");
    QTest::newRow("new file") << QStringLiteral("new.html") << false << int(VelError::NoError);
    QTest::newRow("existing file") << QStringLiteral("old.html") << true << int(VelError::NoError);
    QTest::newRow("missing directory")
        << QStringLiteral("none/new.html") << false << int(VelError::NotFoundError);
    QTest::newRow("a directory") << QStringLiteral("dir") << false << int(VelError::NotAFileError);
}

void TestExportFiles::netscapeWritesAnyPath()
{
    // writeFile() makes a new file as well as it replaces one, and says what
    // went wrong; write() keeps refusing a path with no browser file.
    QFETCH(QString, destination);
    QFETCH(bool, existing);
    QFETCH(int, code);
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("dir"))));
    const QString path = dir.filePath(destination);
    if (existing)
        QVERIFY(writeFile(path, oldContent));
    QDomDocument doc;
    const VelBookmarkGroup root = smallCollection(doc);
    VelNSBookmarkExporterImpl exporter(path);
    if (code != VelError::NoError)
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("^Can't write")));
    QCOMPARE(exporter.writeFile(root), code == VelError::NoError);
    QCOMPARE(int(exporter.error()), code);
    QCOMPARE(exporter.errorString().isEmpty(), code == VelError::NoError);
    QVERIFY(!exporter.backupError().isError());
    if (code == VelError::NoError) {
        QVERIFY(readFile(path).startsWith(exportHead(QStringLiteral("netscape"))));
        QCOMPARE(QFile::exists(path + QStringLiteral(".beforeorv")), existing);
    }
}

VELTEST_MAIN(TestExportFiles)

#include "tst_exportfiles.moc"
