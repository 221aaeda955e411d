/*
 * Exercises the bookmark manager against real files and checks what ends up on disk, in the
 * in-memory document and in the emitted signals. QtTest runs init, one test and cleanup in turn
 * for each test or data row, so each run has its own temporary directory and the managers it
 * tracked are deleted before that directory goes. A typical test writes a file, asks for a
 * manager, announces the log messages it expects, and only then calls root() or another method
 * that makes the manager read. Messages have to be announced before the call that logs them, and
 * signal spies set up before the change they count. The switches, the registry of managers and the
 * once-only report of a failed save belong to the whole process, so the order of the tests matters
 * for them. Helpers at the top build special files, describe what is at a path and filter
 * messages.
 */
#include "veltest.h"

#include <velbookmarkconfigflags_p.h>
#include <velbookmarkmanager.h>
#include <velcollectionfile_p.h>

#include <QDomDocument>
#include <QLockFile>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QXmlStreamReader>

#include <sys/fsuid.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

using VelTest::readFile;
using VelTest::writeFile;

// What another program does when it saves: a new file renamed over the old.
void replaceFile(const QString &path, const QByteArray &bytes)
{
    // The new bytes are complete under another name before the old file goes, so a reader finds
    // the old file, no file or the whole new one, but not half of one.
    writeFile(path + QLatin1String(".new"), bytes);
    // QFile::rename does not overwrite an existing file, so the old one is removed first. For a
    // moment the path has no file, and a manager watching it may notice that state too.
    QFile::remove(path);
    QVERIFY(QFile::rename(path + QLatin1String(".new"), path));
}

// Qt's parser lets some faults pass (an undeclared entity, for one), so a
// strict parser has the last word where the system has one.
bool isReadableXml(const QByteArray &bytes)
{
    // Two stages: Qt's parser must accept the bytes and find a root element, then xmllint must
    // agree if it is installed. Without xmllint the answer rests on Qt alone.
    QDomDocument document;
    if (!document.setContent(bytes) || document.documentElement().isNull())
        return false;
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (xmllint.isEmpty())
        return true;
    QProcess process;
    // The lone "-" makes xmllint read from standard input, and --nonet keeps it from fetching a
    // DTD over the network.
    process.start(
        xmllint, { QStringLiteral("--nonet"), QStringLiteral("--noout"), QStringLiteral("-") });
    process.write(bytes);
    // Closing the channel is what ends the input for xmllint. Without it the program would wait
    // for more, and the wait below would run out after 30 seconds.
    process.closeWriteChannel();
    // A timeout, a crash and a non-zero exit code all count as unreadable.
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit
        && process.exitCode() == 0;
}

// Puts a path in the form it has in log messages, where a streamed QString stands in double
// quotes: /tmp/d/b.xml becomes "/tmp/d/b.xml" with the quotes included.
QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// What is at path, to see that nothing replaced it: the kind and access
// rights, where a link points, and a regular file's inode, size, time and
// bytes (the first megabyte of a large one).
QString describe(const QString &path)
{
    // lstat looks at the link itself instead of what it points to, so a link replaced by a plain
    // file shows as a difference. Any failure of the call gives "nothing", which tests also
    // compare against to see that no file was made.
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return QStringLiteral("nothing");
    // The whole mode is written in octal, file type included: a regular file with rights 0600
    // gives 100600, a FIFO with the same rights 10600.
    QString text = QString::number(st.st_mode, 8);
    if (S_ISLNK(st.st_mode))
        text += QLatin1String(" -> ")
            + QFile::decodeName(QFile::encodeName(QFileInfo(path).symLinkTarget()));
    // Only regular files are opened. Opening a FIFO for reading would block until a writer came,
    // and a device could be read without end.
    if (S_ISREG(st.st_mode)) {
        text += QStringLiteral(" inode %1 size %2 time %3.%4 ")
                    .arg(st.st_ino)
                    .arg(st.st_size)
                    .arg(st.st_mtim.tv_sec)
                    .arg(st.st_mtim.tv_nsec);
        QFile file(path);
        // A file this user may not read adds no bytes. The text then rests on the mode, inode,
        // size and time, which still differ if the file is replaced or written.
        if (file.open(QIODevice::ReadOnly))
            text += QString::fromLatin1(file.read(1 << 20).toHex());
    }
    return text;
}

// Follows links, unlike describe, so for a linked backup it gives the rights of the file at the
// end of the chain. The mask keeps the nine access bits; -1 stands for a failed call and can equal
// no mode.
int modeOf(const QString &path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

// A device reading as endless zeros: a node of the test's own where it may
// make one (root, who could also replace the system's), else the system's,
// which a user without those rights cannot replace whatever the library does.
// Empty where neither is safe.
QString makeZeroDevice(const QString &path)
{
    // Making a device node takes a privilege that ordinary users lack, so for them this call fails
    // and the system's device is considered next.
    if (::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0600, makedev(1, 5)) == 0)
        return path;
    // Root gets an empty string here when mknod failed, as it can in a container. The caller then
    // reports that the kind cannot be made, and the test is skipped.
    return geteuid() != 0 && QFileInfo(QStringLiteral("/dev/zero")).exists()
        ? QStringLiteral("/dev/zero")
        : QString();
}

// Makes at path what the kind names; false (with the reason) where the
// system does not allow it. Targets of links go into dir.
bool makeSpecialFile(const QString &kind, const QString &path, const QString &dir, QString *why)
{
    const QByteArray name = QFile::encodeName(path);
    // The target's name comes from the link's own: for d/c.xml.bak it is d/target-of-c.xml.bak.
    // Targets of different special files in one directory therefore do not collide.
    const QString target = dir + QLatin1String("/target-of-") + QFileInfo(path).fileName();
    if (kind == QLatin1String("FIFO"))
        return ::mkfifo(name.constData(), 0600) == 0;
    if (kind == QLatin1String("link to a FIFO"))
        return ::mkfifo(QFile::encodeName(target).constData(), 0600) == 0
            && QFile::link(target, path);
    // The reason is filled in before the attempt and stays there on success, so a caller may look
    // at it only after a false result.
    if (kind == QLatin1String("link to a character device")) {
        *why = QStringLiteral("no device node could be made here");
        const QString device = makeZeroDevice(target);
        // The empty string has to be ruled out first: it means that no device can be used, so
        // there is nothing to link to.
        return !device.isEmpty() && QFile::link(device, path);
    }
    if (kind == QLatin1String("directory"))
        return QDir().mkpath(path);
    *why = QStringLiteral("unknown kind ") + kind;
    return false;
}

// The process reports one failed save only, from whichever test fails one
// first: a test that may be that one, or may run alone, lets it pass here.
class SaveReportAllowed
{
public:
    // Puts a filter in front of QtTest's message handler for the lifetime of the object. Only one
    // may exist at a time: a second would store the filter as its own predecessor, and the filter
    // would then call itself without end.
    SaveReportAllowed() { s_previous = qInstallMessageHandler(filter); }
    // Puts the former handler back at the end of the scope, also when a failed check or a skip
    // returns from the test early.
    ~SaveReportAllowed() { qInstallMessageHandler(s_previous); }

private:
    static void filter(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        // Only critical messages that begin with this text are swallowed; the leading quote is
        // part of the logged message. Everything else goes on to QtTest's handler, so expectations
        // set with ignoreMessage are still met and unexpected messages still show.
        if (type != QtCriticalMsg
            || !message.startsWith(QLatin1String("\"Unable to save bookmarks in ")))
            s_previous(type, context, message);
    }
    // Static because a Qt message handler is a plain function with no object to ask. It is null
    // until the first object is constructed, and the filter is not installed before that.
    static QtMessageHandler s_previous;
};
QtMessageHandler SaveReportAllowed::s_previous = nullptr;

// Reads as another user from here to the end of the scope, where the test runs
// as root and so could read anything: the file system user of this thread
// changes, and root's rights to override access rights go with it.
struct AsOtherUser
{
    // Also the owner that unreadableFileKept gives its file when run as root, so that the file's
    // own access rights decide what this user can do with it.
    static constexpr uid_t nobody = 65534;
    // For an ordinary user nothing is switched, even if wanted: the access rights already hold for
    // that user, and only root could change the file system user.
    explicit AsOtherUser(bool wanted)
        : active(wanted && geteuid() == 0)
    {
        // The change holds for the calling thread only, so the read being tested has to happen on
        // this thread while the object lives.
        if (active)
            setfsuid(nobody);
    }
    ~AsOtherUser()
    {
        // Going back to user 0 is right because active is set only when the process runs as root.
        if (active)
            setfsuid(0);
    }
    // Const, so the destructor undoes exactly what the constructor did.
    const bool active;
};

const QByteArray sampleCollection = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE xbel>\n"
                                    "<xbel dbusName=\"sample\">\n"
                                    " <folder><title>F0</title>\n"
                                    "  <bookmark href=\"http://a/\"><title>A</title></bookmark>\n"
                                    "  <separator/>\n"
                                    "  <folder toolbar=\"yes\"><title>Toolbar</title>\n"
                                    "   <bookmark href=\"http://t/\"><title>T</title></bookmark>\n"
                                    "  </folder>\n"
                                    " </folder>\n"
                                    " <bookmark href=\"http://b/\"><title>B</title></bookmark>\n"
                                    " <folder><title>F2</title>\n"
                                    "  <bookmark href=\"http://a/\"><title>A2</title></bookmark>\n"
                                    " </folder>\n"
                                    "</xbel>\n";

} // namespace

// QtTest runs the private slots in the order they are declared, so moving a declaration changes
// what has already happened in the process when a test starts. A slot ending in _data fills the
// table for the test of the same name, which then runs once per row.
class TestBookmarkManager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void configDefaults();
    void registry();
    void newFileDefaultDocument_data();
    void newFileDefaultDocument();
    void readsLazilyAndOnce();
    void readWarnings_data();
    void readWarnings();
    void collectionName_data();
    void collectionName();
    void xmlDeclarationRepaired();
    void saveWritesBackupAndDirectory();
    void toolbarCacheFile_data();
    void toolbarCacheFile();
    void toolbarFromCache();
    void toolbarMarksRoot();
    void findByAddress_data();
    void findByAddress();
    void changeSignals();
    void handlesOutliveTheirDocument();
    void unwritableCharacters();
    void wideCharacterReferences();
    void prefixesDeclaredInForeignFiles();
    void damagedFileKept();
    void hostileContent_data();
    void hostileContent();
    void garbageFile();
    void nesting_data();
    void nesting();
    void externalFollowsOtherWriter_data();
    void externalFollowsOtherWriter();
    void managerFromWorkerThread();
    void externalKeepsItsOwnSaves_data();
    void externalKeepsItsOwnSaves();
    void editorArguments();
    void editorMissing();
    void errorBoxOnlyWhereAllowed();
    void urlIndex();
    void urlIndexAfterReread();
    void failedSaveReportedOnce();
    void unreadableFileKept_data();
    void unreadableFileKept();
    void specialFilesNeverReplaced_data();
    void specialFilesNeverReplaced();
    void sideFilesTakeCollectionMode_data();
    void sideFilesTakeCollectionMode();
    void backupThroughLink_data();
    void backupThroughLink();
    void otherProgramsVersionKept_data();
    void otherProgramsVersionKept();
    void fileNotReadIsMerged();
    void packedBaseMerges();
    void collectionLock();
    // Has to come after configDefaults, which expects switches that no configuration file has
    // touched.
    void configValues();

private:
    // Valid only between init and cleanup, when the temporary directory exists.
    QString filePath(const QString &name) const { return m_dir->filePath(name); }
    // Hands a manager to cleanup for deletion and turns off automatic error handling, so that an
    // expected failure cannot open a message box and hold up the run. A test that wants to see the
    // box or the default setting has to turn it on again or not call this. Tracking a manager
    // twice is harmless, as both guarded pointers become null with the first delete.
    VelBookmarkManager *track(VelBookmarkManager *manager)
    {
        m_managers.append(manager);
        manager->setAutoErrorHandlingEnabled(false, nullptr);
        return manager;
    }

    // Destroying the object removes the directory with all its files, so resetting the pointer is
    // what clears the disk between tests.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Guarded pointers, because some tests delete a manager themselves and cleanup must not delete
    // it again.
    QList<QPointer<VelBookmarkManager>> m_managers;
};

// Runs before each test function and each data row, so file names can repeat between tests without
// one seeing another's files.
void TestBookmarkManager::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
}

// Managers go first and the directory after them, so that no tracked manager is left watching
// files that are being removed.
void TestBookmarkManager::cleanup()
{
    // Entries whose manager a test already deleted are null here, and deleting null does nothing.
    for (const auto &manager : qAsConst(m_managers))
        delete manager.data();
    m_managers.clear();
    m_dir.reset();
}

void TestBookmarkManager::configDefaults()
{
    // No configuration file: the documented defaults. Runs first, before any
    // file exists and before anything else reads the switches.
    const VelBookmarkConfigFlags *flags = VelBookmarkConfigFlags::self();
    QCOMPARE(flags->advancedAddDialog, false);
    // The two switches have opposite defaults. configValues later sets both to the other value, so
    // that a change shows in each.
    QCOMPARE(flags->contextMenuActions, true);
}

// One path has one manager, whichever function asks for it and whatever name it passes. Managers
// without a file are the exception: creating one makes a new object each time.
void TestBookmarkManager::registry()
{
    const QString path = filePath(QStringLiteral("b.xml"));
    VelBookmarkManager *first
        = track(VelBookmarkManager::managerForFile(path, QStringLiteral("one")));
    // The second name is not part of the lookup: the path alone decides.
    QCOMPARE(VelBookmarkManager::managerForFile(path, QStringLiteral("two")), first);
    QCOMPARE(VelBookmarkManager::managerForExternalFile(path), first);
    QCOMPARE(first->path(), path);
    // Neither lookup above turned back on what track switched off.
    QVERIFY(first->autoErrorHandlingEnabled() == false);

    // Paths are compared as strings: another spelling is another manager.
    const QString other = m_dir->path() + QLatin1String("/./b.xml");
    VelBookmarkManager *second = track(VelBookmarkManager::managerForFile(other, QString()));
    QVERIFY(second != first);

    const QString external = filePath(QStringLiteral("e.xml"));
    VelBookmarkManager *ext = track(VelBookmarkManager::managerForExternalFile(external));
    // The lookup works in the other direction as well: an external manager is handed out to a
    // caller asking for a regular one.
    QCOMPARE(VelBookmarkManager::managerForFile(external, QStringLiteral("x")), ext);

    VelBookmarkManager *temp1 = track(VelBookmarkManager::createTempManager());
    VelBookmarkManager *temp2 = track(VelBookmarkManager::createTempManager());
    QVERIFY(temp1 != temp2);
    QVERIFY(temp1->path().isEmpty());
    // An empty path finds a manager without a file, the first one made, although temp2 exists by
    // now.
    QCOMPARE(VelBookmarkManager::managerForFile(QString(), QString()), temp1);
    QVERIFY(VelBookmarkManager::createTempManager() != temp1);
    track(VelBookmarkManager::managerForFile(QString(), QString()));

    // A deleted manager is forgotten; the next request makes a new one.
    delete first;
    // The new object may get the address the old one had, so the test does not compare pointers;
    // it checks that the manager is there and has the right path.
    VelBookmarkManager *again = track(VelBookmarkManager::managerForFile(path, QString()));
    QVERIFY(again);
    QCOMPARE(again->path(), path);

    // Not given to track, which would turn off the very setting checked here. It is therefore
    // deleted by hand.
    VelBookmarkManager *fresh = VelBookmarkManager::createTempManager();
    QVERIFY(fresh->autoErrorHandlingEnabled());
    delete fresh;
}

void TestBookmarkManager::newFileDefaultDocument_data()
{
    QTest::addColumn<bool>("external");
    QTest::addColumn<QString>("name");
    QTest::newRow("regular, named") << false << QStringLiteral("tarn");
    QTest::newRow("regular, empty name") << false << QString();
    QTest::newRow("external") << true << QString();
}

void TestBookmarkManager::newFileDefaultDocument()
{
    QFETCH(bool, external);
    QFETCH(QString, name);
    const QString path = filePath(QStringLiteral("new.xml"));
    // Both kinds of manager are asked for a path with no file, so root() has to come from the
    // default document and not from disk.
    VelBookmarkManager *manager = track(external ? VelBookmarkManager::managerForExternalFile(path)
                                                 : VelBookmarkManager::managerForFile(path, name));
    const QDomElement root = manager->root().internalElement();
    QCOMPARE(root.tagName(), QStringLiteral("xbel"));
    QCOMPARE(root.attribute(QStringLiteral("xmlns:mime")), QString(MimeInfoNamespaceUri));
    QCOMPARE(
        root.attribute(QStringLiteral("xmlns:bookmark")), QString(DesktopBookmarkNamespaceUri));
    QCOMPARE(root.attribute(QStringLiteral("xmlns:orvpriv")), QString(LibraryPrivateNamespaceUri));
    QVERIFY(QString(LibraryPrivateNamespaceUri) != QString(LibraryOwnerUri));
    // A regular manager writes the attribute even when its name is empty, and an external one has
    // none. The next comparison could not tell these apart, since attribute() gives an empty
    // string for an absent attribute too.
    QCOMPARE(root.hasAttribute(QStringLiteral("dbusName")), !external);
    QCOMPARE(root.attribute(QStringLiteral("dbusName")), name);
    // The XML declaration has to sit directly before the root element, not just somewhere in the
    // document.
    const QDomNode declaration = root.previousSibling();
    QVERIFY(declaration.isProcessingInstruction());
    QCOMPARE(declaration.nodeName(), QStringLiteral("xml"));
    QCOMPARE(declaration.toProcessingInstruction().data(),
        QStringLiteral("version=\"1.0\" encoding=\"UTF-8\""));
    QCOMPARE(manager->internalDocument().doctype().name(), QStringLiteral("xbel"));
    QVERIFY(!QFile::exists(path)); // nothing written until saved

    if (external) {
        // The watcher notices the file that did not exist before.
        QSignalSpy changed(manager, &VelBookmarkManager::changed);
        writeFile(path, "<xbel><bookmark href=\"http://created/\"/></xbel>");
        // The notice comes through the event loop, which QTRY_VERIFY keeps running while it waits.
        // The count may pass one, since a single write can be reported more than once.
        QTRY_VERIFY(changed.count() >= 1);
        QCOMPARE(manager->root().first().url(), QUrl(QStringLiteral("http://created/")));
    } else {
        QVERIFY(manager->save());
        QVERIFY(isReadableXml(readFile(path)));
    }
}

void TestBookmarkManager::readsLazilyAndOnce()
{
    const QString path = filePath(QStringLiteral("lazy.xml"));
    writeFile(path, "<xbel><bookmark href=\"http://one/\"><title>one</title></bookmark></xbel>");
    // Asking for the manager must not touch the file: the first version, with the title "one", is
    // replaced before anything is used and must not turn up.
    VelBookmarkManager *manager = track(VelBookmarkManager::managerForFile(path, QString()));
    // Not read at construction: what is on disk at first use counts.
    writeFile(path, "<xbel><bookmark href=\"http://two/\"><title>two</title></bookmark></xbel>");
    QCOMPARE(manager->root().first().text(), QStringLiteral("two"));
    // Read once: later changes on disk are not seen without a re-read.
    writeFile(
        path, "<xbel><bookmark href=\"http://three/\"><title>three</title></bookmark></xbel>");
    // The document and root() are two ways in to the same data, and both have to keep showing the
    // version read first.
    QCOMPARE(manager->internalDocument().documentElement().firstChildElement().attribute(
                 QStringLiteral("href")),
        QStringLiteral("http://two/"));
    QCOMPARE(manager->root().first().text(), QStringLiteral("two"));
}

void TestBookmarkManager::readWarnings_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("warning"); // %1: the quoted path
    QTest::addColumn<QString>("rootTag");
    QTest::addColumn<bool>("rewritten");

    // The two blanks before the placeholder belong to the message. An expectation given as plain
    // text has to match the logged line exactly.
    const QString missing
        = QStringLiteral("VelBookmarkManager::parse : main tag is missing, creating default  %1");
    // The first two rows differ only in the manager's name. With a name the document gets it as
    // dbusName and is saved at once; with a null name the empty file is left as it is.
    QTest::newRow("empty, named") << QByteArray() << QStringLiteral("tarn") << missing
                                  << QStringLiteral("xbel") << true;
    QTest::newRow("empty, null name")
        << QByteArray() << QString() << missing << QStringLiteral("xbel") << false;
    QTest::newRow("html root") << QByteArray("<html><body/></html>") << QString()
                               << QStringLiteral(
                                      "VelBookmarkManager::parse : unknown main tag  \"html\"")
                               << QStringLiteral("html") << false;
}

// Covers files that are there but have no usable xbel root: which warning is logged, what document
// results and whether the file is written, and then what happens once the file is gone.
void TestBookmarkManager::readWarnings()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, name);
    QFETCH(QString, warning);
    QFETCH(QString, rootTag);
    QFETCH(bool, rewritten);

    const QString path = filePath(QStringLiteral("w.xml"));
    writeFile(path, content);
    VelBookmarkManager *manager = track(VelBookmarkManager::managerForFile(path, name));
    // Only filled in where there is a placeholder. QString::arg logs a warning of its own when it
    // finds none, and the html row has none.
    if (warning.contains(QLatin1String("%1")))
        warning = warning.arg(quoted(path));
    // The message has to be expected before root() below, which does the reading. QtTest fails a
    // test whose expected message does not come.
    QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
    const VelBookmarkGroup root = manager->root();
    QCOMPARE(root.internalElement().tagName(), rootTag);
    QCOMPARE(root.internalElement().hasAttribute(QStringLiteral("dbusName")), rewritten);
    if (rewritten) {
        QCOMPARE(root.internalElement().attribute(QStringLiteral("dbusName")), name);
        // The renaming save wrote the file at once, with a backup of what was there.
        const QByteArray written = readFile(path);
        QVERIFY(written.contains("dbusName=\"tarn\""));
        QVERIFY(isReadableXml(written));
        QVERIFY(QFile::exists(path + QLatin1String(".bak")));
        // The backup holds the bytes from before the rewrite, which in this row means an empty
        // file.
        QCOMPARE(readFile(path + QLatin1String(".bak")), content);
    } else {
        QCOMPARE(readFile(path), content);
        QVERIFY(!QFile::exists(path + QLatin1String(".bak")));
    }
    // In each row the document in memory has a declaration before its root, the html one included.
    // Where nothing was rewritten, the file itself was just seen to be unchanged.
    QCOMPARE(manager->root().internalElement().previousSibling().nodeName(), QStringLiteral("xml"));

    // A file that cannot be opened any more: the default document.
    QVERIFY(QFile::remove(path));
    QTest::ignoreMessage(
        QtWarningMsg, qPrintable(QStringLiteral("Can't open %1").arg(quoted(path))));
    // Forces a re-read; otherwise the document read earlier would go on being shown.
    manager->notifyCompleteChange(QString());
    QCOMPARE(manager->root().internalElement().attribute(QStringLiteral("xmlns:orvpriv")),
        QString(LibraryPrivateNamespaceUri));
    // Unlike the document for a new file, the one after this failed read has no dbusName, even in
    // the row where the manager is named tarn, and no file is created for it.
    QVERIFY(!manager->root().internalElement().hasAttribute(QStringLiteral("dbusName")));
    QVERIFY(!QFile::exists(path));
}

void TestBookmarkManager::collectionName_data()
{
    QTest::addColumn<QString>("managerName");
    QTest::addColumn<QString>("expectedArgument");
    QTest::addColumn<bool>("rewritten");
    // The name in the file is "sample". A manager with another name replaces it and saves at once;
    // an equal or null name leaves the file alone.
    QTest::newRow("other name wins") << QStringLiteral("mine") << QStringLiteral("mine") << true;
    QTest::newRow("same name") << QStringLiteral("sample") << QStringLiteral("sample") << false;
    QTest::newRow("null name takes the file's") << QString() << QStringLiteral("sample") << false;
}

void TestBookmarkManager::collectionName()
{
    QFETCH(QString, managerName);
    QFETCH(QString, expectedArgument);
    QFETCH(bool, rewritten);

    const QString path = filePath(QStringLiteral("named.xml"));
    writeFile(path, sampleCollection);
    VelBookmarkManager *manager = track(VelBookmarkManager::managerForFile(path, managerName));
    QCOMPARE(
        manager->root().internalElement().attribute(QStringLiteral("dbusName")), expectedArgument);
    // The file must differ from the original exactly in the row that expects a rewrite. In the
    // other rows reading must leave every byte as it was.
    QCOMPARE(readFile(path) != sampleCollection, rewritten);
    if (rewritten) {
        QVERIFY(readFile(path).contains("dbusName=\"mine\""));
        // Written after the declaration was repaired: the file is UTF-8,
        // whatever encoding the file's own declaration named.
        QVERIFY(readFile(path).startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    }
}

void TestBookmarkManager::xmlDeclarationRepaired()
{
    const QString path = filePath(QStringLiteral("pi.xml"));
    // The file starts with a declaration that names no encoding, followed by a stylesheet
    // instruction. After loading, one declaration must be left and the stylesheet instruction
    // gone.
    writeFile(path,
        "<?xml version=\"1.0\"?>\n<?xml-stylesheet href=\"s.css\"?>\n"
        "<xbel><bookmark href=\"x\"><title>t</title></bookmark></xbel>\n");
    VelBookmarkManager *manager = track(VelBookmarkManager::managerForFile(path, QString()));
    const QDomDocument document = manager->internalDocument();
    int declarations = 0;
    for (QDomNode node = document.firstChild(); !node.isNull(); node = node.nextSibling()) {
        QVERIFY(node.nodeName() != QLatin1String("xml-stylesheet"));
        // The comparison adds 1 for each node named xml, so a repaired declaration put in beside
        // the old one would give 2.
        declarations += node.nodeName() == QLatin1String("xml");
    }
    QCOMPARE(declarations, 1);
    QCOMPARE(document.documentElement().previousSibling().nodeName(), QStringLiteral("xml"));
    QVERIFY(manager->save());
    const QByteArray saved = readFile(path);
    // The file on disk had no encoding in its declaration, so this shows that the repaired one is
    // what gets written.
    QVERIFY(saved.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"));
    QVERIFY(isReadableXml(saved));
}

void TestBookmarkManager::saveWritesBackupAndDirectory()
{
    // Neither sub nor sub/dir exists yet.
    const QString path = filePath(QStringLiteral("sub/dir/s.xml"));
    VelBookmarkManager *manager = track(VelBookmarkManager::managerForFile(path, QString()));
    QVERIFY(manager->save(false)); // creates the directories
    const QByteArray first = readFile(path);
    QVERIFY(isReadableXml(first));
    QVERIFY(!QFile::exists(path + QLatin1String(".tbcache")));

    VelBookmarkGroup root = manager->root();
    // The title holds the characters that XML has to escape: an ampersand, angle brackets and
    // quotes.
    root.addBookmark(
        QStringLiteral("New & <odd> \"title\""), QUrl(QStringLiteral("http://n/")), QString());
    // Naming the manager's own path behaves like a save: the previous version, kept in first,
    // becomes the backup.
    QVERIFY(manager->saveAs(path, false));
    QCOMPARE(readFile(path + QLatin1String(".bak")), first);
    QVERIFY(readFile(path).contains("http://n/"));

    // saveAs writes elsewhere without changing the manager's path.
    const QString copy = filePath(QStringLiteral("copy.xml"));
    QVERIFY(manager->saveAs(copy));
    QCOMPARE(manager->path(), path);
    // Nothing was edited between the two saves, so writing the same document twice has to give the
    // same bytes.
    QCOMPARE(readFile(copy), readFile(path));
}

void TestBookmarkManager::toolbarCacheFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("cacheFlag");
    // A marker is needed because an empty value already has a meaning: the cache file exists and
    // holds nothing, as in the row without a toolbar.
    QTest::addColumn<QByteArray>("cache"); // "-": no cache file

    // Only the toolbar folder is written, laid out afresh with one blank per level, starting at
    // one: the folder, then its title at two and the title within the bookmark at three. The
    // layout of the source file does not carry over.
    QTest::newRow("toolbar folder")
        << sampleCollection << true
        << QByteArray(" <folder toolbar=\"yes\">\n  <title>Toolbar</title>\n"
                      "  <bookmark href=\"http://t/\">\n   <title>T</title>\n"
                      "  </bookmark>\n </folder>\n");
    QTest::newRow("cache flag off") << sampleCollection << false << QByteArray("-");
    // When the root itself is the toolbar no cache is kept, and an old one has to go.
    QTest::newRow("root is the toolbar")
        << QByteArray("<xbel toolbar=\"yes\"><bookmark href=\"x\"/></xbel>") << true
        << QByteArray("-");
    QTest::newRow("no toolbar") << QByteArray("<xbel><bookmark href=\"x\"/></xbel>") << true
                                << QByteArray("");
}

void TestBookmarkManager::toolbarCacheFile()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, cacheFlag);
    QFETCH(QByteArray, cache);

    const QString path = filePath(QStringLiteral("tb.xml"));
    const QString cacheName = path + QLatin1String(".tbcache");
    writeFile(path, content);
    // An old cache is put in place first, so that each row shows it either removed or replaced and
    // none passes just because there was none.
    writeFile(cacheName, "stale");
    VelBookmarkManager *manager = track(VelBookmarkManager::managerForFile(path, QString()));
    QVERIFY(manager->save(cacheFlag));
    if (cache == "-") {
        QVERIFY(!QFile::exists(cacheName));
    } else {
        QCOMPARE(readFile(cacheName), cache);
        // Strictly older, because a cache that is not newer than the collection is ignored on
        // reading, as toolbarFromCache shows. Equal times would make a freshly written cache
        // useless.
        QVERIFY(QFileInfo(path).lastModified() < QFileInfo(cacheName).lastModified());
    }
}

void TestBookmarkManager::toolbarFromCache()
{
    const QString path = filePath(QStringLiteral("cached.xml"));
    writeFile(path, sampleCollection);
    VelBookmarkManager *writer = track(VelBookmarkManager::managerForFile(path, QString()));
    QVERIFY(writer->save());
    // The registry would otherwise return this same manager below, with its collection already
    // loaded, and the cache would not be consulted.
    delete writer;

    // Prove the collection is not read: its content changes, its date does not.
    const QDateTime date = QFileInfo(path).lastModified();
    QByteArray changed = sampleCollection;
    changed.replace("<title>Toolbar</title>", "<title>Changed</title>");
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(changed);
        // The bytes have to reach the file before its time is set. Buffered bytes written out on
        // closing would move the time forward again.
        file.flush();
        QVERIFY(file.setFileTime(date, QFileDevice::FileModificationTime));
    }

    // toolbar() is called before root(), while the collection is not loaded. The title "Toolbar"
    // can only come from the cache, since the collection now says "Changed".
    VelBookmarkManager *reader = track(VelBookmarkManager::managerForFile(path, QString()));
    VelBookmarkGroup toolbar = reader->toolbar();
    QCOMPARE(toolbar.fullText(), QStringLiteral("Toolbar"));
    QCOMPARE(toolbar.first().url(), QUrl(QStringLiteral("http://t/")));
    QCOMPARE(reader->toolbar(), toolbar); // the cache document is kept
    // Edits go into the cache document only.
    toolbar.setFullText(QStringLiteral("Edited"));
    // Loading the collection ends the cache's use.
    QCOMPARE(reader->root().internalElement().tagName(), QStringLiteral("xbel"));
    QCOMPARE(reader->toolbar().fullText(), QStringLiteral("Changed"));

    // A cache no newer than the collection is ignored.
    delete reader;
    QVERIFY(QFile(path + QLatin1String(".tbcache")).open(QIODevice::ReadWrite));
    {
        QFile cacheFile(path + QLatin1String(".tbcache"));
        QVERIFY(cacheFile.open(QIODevice::ReadWrite));
        // The cache gets the very time of the collection. Equal is not newer, so the new manager
        // must go to the collection and find "Changed".
        QVERIFY(cacheFile.setFileTime(date, QFileDevice::FileModificationTime));
    }
    reader = track(VelBookmarkManager::managerForFile(path, QString()));
    QCOMPARE(reader->toolbar().fullText(), QStringLiteral("Changed"));
}

// A collection without a toolbar folder uses its root as the toolbar and marks it with
// toolbar="yes". The mark is made in memory only until someone saves.
void TestBookmarkManager::toolbarMarksRoot()
{
    const QString path = filePath(QStringLiteral("plain.xml"));
    writeFile(path, "<xbel><bookmark href=\"x\"><title>x</title></bookmark></xbel>");
    VelBookmarkManager *manager = track(VelBookmarkManager::managerForFile(path, QString()));
    manager->root(); // loaded: the cache is not consulted
    const VelBookmarkGroup toolbar = manager->toolbar();
    QCOMPARE(toolbar, manager->root());
    QCOMPARE(manager->root().internalElement().attribute(QStringLiteral("toolbar")),
        QStringLiteral("yes"));
    QVERIFY(!readFile(path).contains("toolbar")); // neither saved
}

void TestBookmarkManager::findByAddress_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("title"); // "<root>", or empty for not found

    // No address and a lone slash both stand for the root group.
    QTest::newRow("empty") << QString() << QStringLiteral("<root>");
    QTest::newRow("slash") << QStringLiteral("/") << QStringLiteral("<root>");
    QTest::newRow("/0") << QStringLiteral("/0") << QStringLiteral("F0");
    // Positions count every entry, separators too: F0 holds A at 0, the separator at 1 and the
    // Toolbar folder at 2.
    QTest::newRow("/0/2") << QStringLiteral("/0/2") << QStringLiteral("Toolbar");
    // A plus sign separates parts just as a slash does.
    QTest::newRow("/0+2") << QStringLiteral("/0+2") << QStringLiteral("Toolbar");
    QTest::newRow("/0/2/0") << QStringLiteral("/0/2/0") << QStringLiteral("T");
    // A part that is no position names nothing, rather than the first entry
    // on which a caller would then act.
    QTest::newRow("/x") << QStringLiteral("/x") << QString();
    QTest::newRow("ERROR") << QStringLiteral("ERROR") << QString();
    QTest::newRow("ERROR/0") << QStringLiteral("ERROR/0") << QString();
    QTest::newRow("/-1") << QStringLiteral("/-1") << QString();
    QTest::newRow("/0/x") << QStringLiteral("/0/x") << QString();
    QTest::newRow("/ 0") << QStringLiteral("/ 0") << QString();
    // The empty part between the slash and the plus sign is skipped, which leaves position 0.
    QTest::newRow("/+0") << QStringLiteral("/+0") << QStringLiteral("F0"); // "+" separates
    // Parts are compared by value, so leading zeros change nothing.
    QTest::newRow("/00 is /0") << QStringLiteral("/00") << QStringLiteral("F0");
    // This is 2 to the power of 32, which cut to 32 bits would become 0 and name F0. Such a number
    // has to be refused, not wrapped.
    QTest::newRow("/4294967296") << QStringLiteral("/4294967296") << QString();
    QTest::newRow("/1") << QStringLiteral("/1") << QStringLiteral("B");
    QTest::newRow("/99") << QStringLiteral("/99") << QString();
    // Entry /1 is the bookmark B, which has no entries below it.
    QTest::newRow("below a bookmark") << QStringLiteral("/1/0") << QString();
    // The top level has entries 0 to 2. The walk has to end at 3 and not go on from some other
    // entry with the last part.
    QTest::newRow("past the end, then on") << QStringLiteral("/3/0") << QString();
}

void TestBookmarkManager::findByAddress()
{
    QFETCH(QString, address);
    QFETCH(QString, title);

    const QString path = filePath(QStringLiteral("find.xml"));
    writeFile(path, sampleCollection);
    VelBookmarkManager *manager
        = track(VelBookmarkManager::managerForFile(path, QStringLiteral("sample")));
    if (title.isEmpty()) {
        // Each failed lookup logs the address as given. The successful rows expect no message.
        QTest::ignoreMessage(QtWarningMsg,
            qPrintable(QStringLiteral("VelBookmarkManager::findByAddress: couldn't find item  %1")
                           .arg(quoted(address))));
    }
    const VelBookmark found = manager->findByAddress(address);
    if (title.isEmpty())
        QVERIFY(found.isNull());
    else if (title == QLatin1String("<root>"))
        QCOMPARE(found, VelBookmark(manager->root()));
    else
        QCOMPARE(found.fullText(), title);
}

// Follows each way a change is announced: an edit made here, a configuration change, a re-read
// asked for by a caller, and a report about the file. Each has its own signal and arguments.
void TestBookmarkManager::changeSignals()
{
    const QString path = filePath(QStringLiteral("sig.xml"));
    writeFile(path, sampleCollection);
    VelBookmarkManager *manager
        = track(VelBookmarkManager::managerForFile(path, QStringLiteral("sample")));
    QSignalSpy bookmarksChanged(manager, &VelBookmarkManager::bookmarksChanged);
    QSignalSpy changed(manager, &VelBookmarkManager::changed);
    QSignalSpy configChanged(manager, &VelBookmarkManager::bookmarkConfigChanged);

    VelBookmarkGroup folder = manager->findByAddress(QStringLiteral("/2")).toGroup();
    folder.addBookmark(QStringLiteral("added"), QUrl(QStringLiteral("http://added/")), QString());
    // Saves first and then announces the address of the changed group, so the file already holds
    // the new entry when the signal is checked.
    manager->emitChanged(folder);
    QCOMPARE(bookmarksChanged.count(), 1);
    QCOMPARE(bookmarksChanged.at(0).at(0).toString(), QStringLiteral("/2"));
    QVERIFY(readFile(path).contains("http://added/"));

    manager->emitChanged();
    QCOMPARE(bookmarksChanged.count(), 2);
    // Without a group the address is empty, which is the address of the root.
    QVERIFY(bookmarksChanged.at(1).at(0).toString().isEmpty());

    manager->emitConfigChanged();
    QCOMPARE(configChanged.count(), 1);

    // A complete change re-reads the file written by someone else.
    writeFile(path, "<xbel dbusName=\"sample\"><bookmark href=\"http://other/\"/></xbel>");
    manager->notifyCompleteChange(QStringLiteral("x"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toString(), QString(QLatin1String("")));
    // Needed beside the comparison above, as QCOMPARE treats a null string and an empty one as
    // equal. The group address is empty but not null.
    QVERIFY(!changed.at(0).at(0).toString().isNull());
    QCOMPARE(changed.at(0).at(1).toString(), QStringLiteral("x"));
    QCOMPARE(manager->root().first().url(), QUrl(QStringLiteral("http://other/")));

    // From here on the manager ignores requests for a complete change, so the count stays at 1.
    // The setting remains in force for the rest of the test.
    manager->setUpdate(false);
    manager->notifyCompleteChange(QStringLiteral("y"));
    QCOMPARE(changed.count(), 1);

    VelBookmarkManager *temp = track(VelBookmarkManager::createTempManager());
    QSignalSpy tempChanged(temp, &VelBookmarkManager::changed);
    temp->notifyCompleteChange(QStringLiteral("z"));
    QCOMPARE(tempChanged.count(), 0);
    // Edits of a collection without a file are announced, not reported as
    // failed saves.
    QSignalSpy tempError(temp, &VelBookmarkManager::error);
    QSignalSpy tempBookmarksChanged(temp, &VelBookmarkManager::bookmarksChanged);
    // Without a path there is nowhere to save, so the result is false, yet no error signal
    // follows.
    QVERIFY(!temp->save());
    temp->emitChanged();
    QCOMPARE(tempBookmarksChanged.count(), 1);
    QCOMPARE(tempError.count(), 0);
    // A cache name built from an empty path would be just ".tbcache" and land in the working
    // directory.
    QVERIFY(!QFile::exists(QStringLiteral(".tbcache")));

    // Only external managers watch; a report for another path is ignored.
    QMetaObject::invokeMethod(
        manager, "slotFileChanged", Q_ARG(QString, filePath(QStringLiteral("other"))));
    QCOMPARE(changed.count(), 1);
    // A report for the manager's own path is followed even though setUpdate(false) still holds, so
    // that setting does not hold back reports about the file.
    QMetaObject::invokeMethod(manager, "slotFileChanged", Q_ARG(QString, path));
    QCOMPARE(changed.count(), 2);
    // A change found on disk has no caller to name, so the second argument is null, while
    // notifyCompleteChange passed on its own argument.
    QVERIFY(changed.at(1).at(1).toString().isNull());

    // The declared order and parameter names of the signals.
    const QMetaObject *meta = manager->metaObject();
    const QStringList expected = {
        QStringLiteral("bookmarkCompleteChange(QString)"),
        QStringLiteral("bookmarksChanged(QString)"),
        QStringLiteral("bookmarkConfigChanged()"),
        QStringLiteral("changed(QString,QString)"),
        QStringLiteral("configChanged()"),
        QStringLiteral("error(QString)"),
    };
    QStringList signalList;
    // Starting at methodOffset leaves out the signals inherited from QObject. The order in the
    // list is the order of declaration, so reordering the signals in the header makes this fail
    // too.
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        if (meta->method(i).methodType() == QMetaMethod::Signal)
            signalList << QString::fromLatin1(meta->method(i).methodSignature());
    }
    QCOMPARE(signalList, expected);
    // Connections by string and other users of the meta object depend on the exact signature, and
    // scripts may see the parameter names, so both are pinned here.
    const QMetaMethod changedMethod = meta->method(meta->indexOfSignal("changed(QString,QString)"));
    QCOMPARE(changedMethod.parameterNames(),
        QList<QByteArray>({ QByteArrayLiteral("groupAddress"), QByteArrayLiteral("caller") }));
}

void TestBookmarkManager::handlesOutliveTheirDocument()
{
    // Handles taken before a re-read point into the discarded document: edits
    // through them do not reach the collection, and must not crash.
    const QString path = filePath(QStringLiteral("stale.xml"));
    writeFile(path, sampleCollection);
    VelBookmarkManager *manager
        = track(VelBookmarkManager::managerForFile(path, QStringLiteral("sample")));
    VelBookmarkGroup folder = manager->findByAddress(QStringLiteral("/0")).toGroup();
    VelBookmark bookmark = manager->findByAddress(QStringLiteral("/1"));
    VelBookmarkGroup toolbar = manager->toolbar();
    // Makes the manager build its URL index as well, so that entries of the old document are held
    // there too when it is discarded.
    QVERIFY(manager->updateAccessMetadata(QStringLiteral("http://b/")));

    manager->notifyCompleteChange(QString());
    folder.addBookmark(QStringLiteral("lost"), QUrl(QStringLiteral("http://lost/")), QString());
    folder.createNewFolder(QStringLiteral("lost folder")).createNewSeparator();
    bookmark.setFullText(QStringLiteral("lost title"));
    bookmark.updateAccessMetadata();
    toolbar.addBookmark(QStringLiteral("lost"), QUrl(QStringLiteral("http://lost/")), QString());
    // The old document lives on for as long as a handle refers to it, so reading through the
    // handle still works and gives the old title.
    QCOMPARE(folder.fullText(), QStringLiteral("F0"));
    QVERIFY(manager->save());
    QVERIFY(!readFile(path).contains("lost"));

    // Also after the manager itself is gone.
    delete manager;
    folder.addBookmark(QStringLiteral("later"), QUrl(QStringLiteral("http://later/")), QString());
    bookmark.setDescription(QStringLiteral("later"));
}

void TestBookmarkManager::unwritableCharacters()
{
    const QString path = filePath(QStringLiteral("fffe.xml"));
    VelBookmarkManager *manager = track(VelBookmarkManager::managerForFile(path, QString()));
    VelBookmarkGroup root = manager->root();
    // Neither U+FFFE nor U+0001 is allowed in an XML 1.0 document, even as a character reference.
    const QString title = QStringLiteral("a") + QChar(0xFFFE) + QChar(0x1) + QStringLiteral("b");
    VelBookmark bookmark = root.addBookmark(title, QUrl(QStringLiteral("http://x/")), QString());
    QVERIFY(manager->save());
    const QByteArray saved = readFile(path);
    QVERIFY(isReadableXml(saved));
    // Each of the two characters becomes U+FFFD in the file, so the length of the text is kept and
    // nothing around them is lost.
    QVERIFY(saved.contains(QStringLiteral("a\uFFFD\uFFFDb").toUtf8()));
    QCOMPARE(bookmark.fullText(), title); // the document keeps its text
}

void TestBookmarkManager::wideCharacterReferences()
{
    // Qt's own parser cuts references beyond U+FFFF to 16 bits, and a save
    // would make that permanent.
    const QString path = filePath(QStringLiteral("wide.xml"));
    // The same character three ways: in hexadecimal in an attribute, in hexadecimal in text and in
    // decimal in text, 128512 being 0x1F600. Cut to 16 bits it would turn into U+F600.
    writeFile(path,
        "<xbel><bookmark href=\"http://x/?&#x1F600;\"><title>a&#x1F600;b&#128512;"
        "</title></bookmark></xbel>");
    VelBookmarkManager *manager = track(VelBookmarkManager::managerForFile(path, QString()));
    // Outside the 16-bit range, so a QString holds it as two code units. Building it from UCS-4
    // gives the pair that the repaired text must have.
    const QString grin = QString::fromUcs4(U"\U0001F600");
    const VelBookmark bookmark = manager->root().first();
    QCOMPARE(bookmark.fullText(), QStringLiteral("a") + grin + QStringLiteral("b") + grin);
    QCOMPARE(bookmark.internalElement().attribute(QStringLiteral("href")),
        QStringLiteral("http://x/?") + grin);
    QVERIFY(manager->save());
    // The save writes the character itself in UTF-8, no longer a reference that a later read could
    // cut short.
    QVERIFY(readFile(path).contains(
        QString(QStringLiteral("a") + grin + QStringLiteral("b")).toUtf8()));
}

void TestBookmarkManager::prefixesDeclaredInForeignFiles()
{
    // Another program's file without the library's declarations: what the
    // library adds to it must still be namespace-well-formed.
    const QString path = filePath(QStringLiteral("foreign.xml"));
    writeFile(path,
        "<?xml version=\"1.0\"?>\n<xbel version=\"1.0\"><bookmark href=\"http://a/\">"
        "<title>a</title></bookmark></xbel>\n");
    VelBookmarkManager *manager = track(VelBookmarkManager::managerForFile(path, QString()));
    VelBookmarkGroup root = manager->root();
    // Data goes into two places, a new entry with an icon and, below, the entry that was already
    // in the file; addBookmark appends, so first() is still the foreign one.
    root.addBookmark(QStringLiteral("b"), QUrl(QStringLiteral("http://b/")), QStringLiteral("go"));
    root.first().setMimeType(QStringLiteral("text/html"));
    QVERIFY(manager->save());
    QXmlStreamReader reader(readFile(path)); // namespace-aware
    // The reader reports an undeclared prefix only when it gets to it, so the whole file has to be
    // read before asking for an error.
    while (!reader.atEnd())
        reader.readNext();
    QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
}

void TestBookmarkManager::damagedFileKept()
{
    const QString path = filePath(QStringLiteral("damaged.xml"));
    // Cutting the sample in half leaves elements open, so it is not well-formed, but its first
    // folder is still there to be recovered.
    const QByteArray truncated = QByteArray(sampleCollection).left(sampleCollection.size() / 2);
    writeFile(path, truncated);
    // On a file of one's own, Qt reports the rights of the owner and again those of the current
    // user. Both sets are needed for the comparison with the copy to hold.
    const QFileDevice::Permissions privateFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner
        | QFileDevice::ReadUser | QFileDevice::WriteUser;
    QVERIFY(QFile::setPermissions(path, privateFile));
    VelBookmarkManager *manager
        = track(VelBookmarkManager::managerForFile(path, QStringLiteral("tarn")));
    const QString copy = path + QLatin1String(".corrupt");
    QTest::ignoreMessage(QtWarningMsg,
        qPrintable(
            QStringLiteral("Damaged bookmark file %1 kept as %2").arg(quoted(path), quoted(copy))));
    QCOMPARE(manager->root().first().fullText(), QStringLiteral("F0")); // the partial document
    // Saving twice pushes the damaged bytes out of the ordinary backup, which holds only the
    // version before the last save. The .corrupt copy must not be affected by that.
    QVERIFY(manager->save());
    QVERIFY(manager->save());
    QCOMPARE(readFile(copy), truncated);
    // The copy holds the user's data, so it may not be readable by more people than the original
    // was.
    QCOMPARE(QFile::permissions(copy), privateFile);
    QVERIFY(isReadableXml(readFile(path)));

    // Reading the same damage again makes no second copy; new damage does.
    writeFile(path, truncated);
    manager->notifyCompleteChange(QString());
    QVERIFY(!QFile::exists(copy + QLatin1String(".1")));
    // Different damaged bytes get a copy of their own with a number added, and the first copy
    // stays as it was.
    writeFile(path, "<xbel><folder>");
    QTest::ignoreMessage(QtWarningMsg,
        QRegularExpression(QStringLiteral("^Damaged bookmark file .* kept as .*corrupt\\.1\"$")));
    manager->notifyCompleteChange(QString());
    QCOMPARE(readFile(copy), truncated);
    QCOMPARE(readFile(copy + QLatin1String(".1")), QByteArray("<xbel><folder>"));
}

// Each row is a file that asks the parser to expand entities or to read another file. The second
// column is a pattern for the warning, the third the title expected; a null title means that the
// text is not compared.
void TestBookmarkManager::hostileContent_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<QString>("title"); // of the first bookmark

    const QString entities
        = QStringLiteral("^Bookmark file uses entities, which are not expanded: ");
    QByteArray laughs = "<?xml version=\"1.0\"?><!DOCTYPE xbel [<!ENTITY l0 \"lol\">";
    // Each entity refers ten times to the one before it, so l9 stands for 10 to the power of 9
    // copies of "lol", about 3 GB of text from a file of a few hundred bytes.
    for (int i = 1; i < 10; ++i) {
        laughs += "<!ENTITY l" + QByteArray::number(i) + " \"";
        for (int j = 0; j < 10; ++j)
            laughs += "&l" + QByteArray::number(i - 1) + ';';
        laughs += "\">";
    }
    laughs += "]><xbel><bookmark href=\"x\"><title>&l9;</title></bookmark></xbel>";
    QTest::newRow("billion laughs") << laughs << entities << QStringLiteral("&l9;");

    // No nesting here: one entity of 20000 characters used 20000 times, which would expand to 400
    // million characters from a file of about 120 KB.
    QByteArray quadratic = "<!DOCTYPE xbel [<!ENTITY big \"" + QByteArray(20000, 'x')
        + "\">]><xbel><bookmark href=\"x\"><title>";
    for (int i = 0; i < 20000; ++i)
        quadratic += "&big;";
    quadratic += "</title></bookmark></xbel>";
    QTest::newRow("quadratic blowup") << quadratic << entities << QString();

    // The marker is replaced by the path of a file that the test creates. If the parser followed
    // the reference, that file's text would appear as the title.
    QTest::newRow("external entity")
        << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE xbel [<!ENTITY s SYSTEM \"%SECRET%\">]>"
                      "<xbel><bookmark href=\"x\"><title>&s;</title></bookmark></xbel>")
        << entities << QStringLiteral("&s;");
    QTest::newRow("external DTD")
        << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE xbel SYSTEM \"%SECRET%\">"
                      "<xbel><bookmark href=\"x\"><title>t</title></bookmark></xbel>")
        << QStringLiteral("^Bookmark file refers to other files, which are not read: ")
        << QStringLiteral("t");
    // XML itself declares amp but not nbsp, so the first is resolved and the second stays in the
    // title as it was written.
    QTest::newRow("undeclared entity") << QByteArray(
        "<xbel><bookmark href=\"x\"><title>a&nbsp;b &amp; c</title></bookmark></xbel>")
                                       << entities << QStringLiteral("a&nbsp;b & c");
}

void TestBookmarkManager::hostileContent()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, warning);
    QFETCH(QString, title);

    const QString secret = filePath(QStringLiteral("secret.txt"));
    writeFile(secret, "TOPSECRET");
    const QString path = filePath(QStringLiteral("hostile.xml"));
    // Done before the file is written, so the document names a file that exists and could be read.
    content.replace("%SECRET%", QFile::encodeName(secret));
    writeFile(path, content);

    VelBookmarkManager *manager = track(VelBookmarkManager::managerForFile(path, QString()));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(warning));
    // A hang or a blow-up would show as the test's timeout.
    const QDomDocument document = manager->internalDocument();
    QCOMPARE(document.documentElement().tagName(), QStringLiteral("xbel"));
    // Looks through the whole document and not only the title, since the text could also have come
    // in elsewhere.
    QVERIFY(!document.toString().contains(QLatin1String("TOPSECRET")));
    if (!title.isNull())
        QCOMPARE(manager->root().first().fullText(), title);
    // The unexpanded references have to survive a save in a form that a strict parser accepts
    // without the declarations being followed.
    QVERIFY(manager->save());
    const QByteArray saved = readFile(path);
    QVERIFY(isReadableXml(saved));
    QVERIFY(!saved.contains("TOPSECRET"));
}

void TestBookmarkManager::garbageFile()
{
    // 200 MB that are not XML: a little noise, then a sparse tail, so the
    // file costs no disk until it is copied.
    const QString path = filePath(QStringLiteral("garbage.xml"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QByteArray noise(4096, '\0');
        // A fixed pattern instead of random bytes, so each run sees the same file. It starts 13,
        // 151 and repeats after 251 bytes.
        for (int i = 0; i < noise.size(); ++i)
            noise[i] = char((i * 7919 + 13) % 251);
        file.write(noise);
        // Growing the file leaves the new part unwritten; the size becomes 209715200 bytes while
        // only the noise takes up space.
        QVERIFY(file.resize(200 * 1024 * 1024));
    }
    VelBookmarkManager *manager = track(VelBookmarkManager::managerForFile(path, QString()));
    // Two messages in this order: the bytes are kept as damaged, and then, since no root element
    // could be found, the default document is made.
    QTest::ignoreMessage(
        QtWarningMsg, QRegularExpression(QStringLiteral("^Damaged bookmark file ")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("main tag is missing")));
    QCOMPARE(manager->root().internalElement().tagName(), QStringLiteral("xbel"));
    // The whole file has to be kept, not only the part that was looked at.
    QCOMPARE(QFileInfo(path + QLatin1String(".corrupt")).size(), QFileInfo(path).size());
    // The copy may take real space on disk, so it is removed at once.
    QFile::remove(path + QLatin1String(".corrupt"));
}

void TestBookmarkManager::nesting_data()
{
    QTest::addColumn<QByteArray>("prolog");
    QTest::addColumn<int>("depth");
    QTest::addColumn<bool>("accepted");
    // This row and the next fix the limit exactly: that many folders are accepted and one more is
    // refused.
    QTest::newRow("at the limit") << QByteArray() << int(VelBookmark::MaxNestingDepth) << true;
    QTest::newRow("one too deep") << QByteArray() << int(VelBookmark::MaxNestingDepth) + 1 << false;
    QTest::newRow("10000 deep") << QByteArray() << 10000 << false;
    // Qt's parser recurses: this deep it exhausts the stack, so nothing in the
    // document type may hide the nesting from the check.
    const QByteArray apostrophe = "<!DOCTYPE xbel [ <!-- don't --> ]>";
    QTest::newRow("50000 deep behind an apostrophe in a comment") << apostrophe << 50000 << false;
    QTest::newRow("at the limit behind an apostrophe in a comment")
        << apostrophe << int(VelBookmark::MaxNestingDepth) << true;
}

// Builds folders inside one another with a single bookmark at the bottom. The depth counts the
// folders only, not the root.
void TestBookmarkManager::nesting()
{
    QFETCH(QByteArray, prolog);
    QFETCH(int, depth);
    QFETCH(bool, accepted);

    QByteArray content = prolog + "<xbel>";
    for (int i = 0; i < depth; ++i)
        content += "<folder><title>f</title>";
    content += "<bookmark href=\"deep\"/>";
    for (int i = 0; i < depth; ++i)
        content += "</folder>";
    content += "</xbel>";
    const QString path = filePath(QStringLiteral("deep.xml"));
    writeFile(path, content);

    VelBookmarkManager *manager = track(VelBookmarkManager::managerForFile(path, QString()));
    if (!accepted) {
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression(QStringLiteral("^Damaged bookmark file ")));
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression(QStringLiteral("main tag is missing")));
    }
    const VelBookmarkGroup root = manager->root();
    QCOMPARE(root.internalElement().tagName(), QStringLiteral("xbel"));
    // When refused, the default document is shown and has no entries. When accepted, the first
    // entry is the outermost folder.
    QCOMPARE(root.first().isNull(), !accepted);
    if (accepted) {
        // The bookmark sits below all the folders, so both building the index and saving have to
        // get through the full depth.
        QVERIFY(manager->updateAccessMetadata(QStringLiteral("deep")));
        QVERIFY(manager->save());
        QVERIFY(readFile(path).contains("visit_count"));
    } else {
        QCOMPARE(readFile(path + QLatin1String(".corrupt")), content);
    }
}

void TestBookmarkManager::externalFollowsOtherWriter_data()
{
    QTest::addColumn<bool>("external");
    QTest::newRow("external manager") << true;
    // Another host, or the bookmark editor the library starts, saves too.
    QTest::newRow("regular manager") << false;
}

void TestBookmarkManager::externalFollowsOtherWriter()
{
    QFETCH(bool, external);
    const QString path = filePath(QStringLiteral("ext.xml"));
    writeFile(path, "<xbel><bookmark href=\"http://0/\"/></xbel>");
    VelBookmarkManager *manager
        = track(external ? VelBookmarkManager::managerForExternalFile(path)
                         : VelBookmarkManager::managerForFile(path, QString()));
    QCOMPARE(manager->root().first().url(), QUrl(QStringLiteral("http://0/")));
    QSignalSpy changed(manager, &VelBookmarkManager::changed);

    // Replaced by rename, again and again: the watch follows the new file.
    for (int i = 1; i <= 3; ++i) {
        const QUrl url(QStringLiteral("http://%1/").arg(i));
        replaceFile(path, "<xbel><bookmark href=\"" + url.toEncoded() + "\"/></xbel>");
        // Reads root() again and again while the event loop runs, until the watcher has brought in
        // the new file.
        QTRY_COMPARE(manager->root().first().url(), url);
        // At least i, since one replacement removes and then renames and may be reported more than
        // once.
        QVERIFY(changed.count() >= i);
        QVERIFY(changed.last().at(0).toString().isEmpty());
        QVERIFY(changed.last().at(1).toString().isNull());
    }
    // Written in place.
    writeFile(path, "<xbel><bookmark href=\"http://inplace/\"/></xbel>");
    QTRY_COMPARE(manager->root().first().url(), QUrl(QStringLiteral("http://inplace/")));

    // Deleted: the default document; created again: read again.
    QTest::ignoreMessage(
        QtWarningMsg, qPrintable(QStringLiteral("Can't open %1").arg(quoted(path))));
    // From here only notices caused by the deletion are counted.
    changed.clear();
    QVERIFY(QFile::remove(path));
    QTRY_VERIFY(changed.count() >= 1);
    QVERIFY(manager->root().first().isNull());
    QCOMPARE(manager->root().internalElement().attribute(QStringLiteral("xmlns:orvpriv")),
        QString(LibraryPrivateNamespaceUri));
    // The path must still be followed while there is no file at it, or the newly created file
    // would go unnoticed.
    writeFile(path, "<xbel><bookmark href=\"http://back/\"/></xbel>");
    QTRY_COMPARE(manager->root().first().url(), QUrl(QStringLiteral("http://back/")));
}

void TestBookmarkManager::externalKeepsItsOwnSaves_data()
{
    QTest::addColumn<bool>("external");
    QTest::newRow("external manager") << true;
    QTest::newRow("regular manager") << false;
}

void TestBookmarkManager::externalKeepsItsOwnSaves()
{
    // Its own saves are not re-read: handles the editing code holds stay in
    // the collection, so a second edit through them is not lost.
    QFETCH(bool, external);
    const QString path = filePath(QStringLiteral("own.xml"));
    writeFile(path, "<xbel><folder><title>f</title></folder></xbel>");
    VelBookmarkManager *manager
        = track(external ? VelBookmarkManager::managerForExternalFile(path)
                         : VelBookmarkManager::managerForFile(path, QString()));
    QSignalSpy changed(manager, &VelBookmarkManager::changed);
    VelBookmarkGroup folder = manager->findByAddress(QStringLiteral("/0")).toGroup();
    folder.addBookmark(QStringLiteral("one"), QUrl(QStringLiteral("http://one/")), QString());
    manager->emitChanged(folder);
    // Lets the event loop run long enough for a notice about the manager's own save to arrive. If
    // that led to a re-read, the folder handle would point into a discarded document and the
    // second bookmark would not reach the file.
    QTest::qWait(300);
    folder.addBookmark(QStringLiteral("two"), QUrl(QStringLiteral("http://two/")), QString());
    manager->emitChanged(folder);
    QTest::qWait(300);
    // No notice of change came from either save, so no handle was made stale.
    QCOMPARE(changed.count(), 0);
    const QByteArray saved = readFile(path);
    QVERIFY(saved.contains("http://one/"));
    QVERIFY(saved.contains("http://two/"));

    // Another writer after that is still followed.
    replaceFile(path, "<xbel><bookmark href=\"http://other/\"/></xbel>");
    QTRY_COMPARE(changed.count(), 1);
    QCOMPARE(manager->root().first().url(), QUrl(QStringLiteral("http://other/")));
}

void TestBookmarkManager::managerFromWorkerThread()
{
    // A manager asked for on a thread that then ends still works on the
    // application's thread, its watcher included.
    const QString path = filePath(QStringLiteral("thread.xml"));
    writeFile(path, "<xbel><bookmark href=\"http://0/\"/></xbel>");
    VelBookmarkManager *fromThread = nullptr;
    // The lambda writes to a local variable by reference. That works because the thread is waited
    // for before the variable is read.
    std::unique_ptr<QThread> thread(
        QThread::create([&] { fromThread = VelBookmarkManager::managerForExternalFile(path); }));
    thread->start();
    QVERIFY(thread->wait(10000));
    track(fromThread);
    // A QObject belongs to the thread that creates it, and no events are delivered to one whose
    // thread has ended. The manager therefore has to belong to the application's thread for its
    // watcher to work.
    QCOMPARE(fromThread->thread(), QCoreApplication::instance()->thread());
    QCOMPARE(VelBookmarkManager::managerForExternalFile(path), fromThread);
    replaceFile(path, "<xbel><bookmark href=\"http://1/\"/></xbel>");
    QTRY_COMPARE(fromThread->root().first().url(), QUrl(QStringLiteral("http://1/")));
}

namespace {

// An editor of the test's own, first on PATH, that writes its arguments to a file.
struct FakeEditor
{
    // Installs the script, then changes PATH for the whole process until the destructor runs, so
    // that the manager finds this program first under the editor's name.
    explicit FakeEditor(const QString &dir)
        : binDir(dir + QLatin1String("/bin"))
        , log(dir + QLatin1String("/editor-args"))
        , oldPath(qgetenv("PATH"))
    {
        QDir().mkpath(binDir);
        const QString script = binDir + QLatin1String("/veleditbookmarks");
        QFile file(script);
        if (file.open(QIODevice::WriteOnly)) {
            // The script writes one argument per line to a temporary name and moves it into place
            // when done. A test polling for the log therefore sees either no log or a complete
            // one. An argument with a line break in it would count as two.
            file.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \""
                + QFile::encodeName(log) + ".tmp\"\nmv \"" + QFile::encodeName(log) + ".tmp\" \""
                + QFile::encodeName(log) + "\"\n");
            file.close();
            // Without the right to execute, the search through PATH would pass over the script.
            file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
        }
        qputenv("PATH", QFile::encodeName(binDir) + ':' + oldPath);
    }
    // Restores PATH also when a failed check leaves the test early.
    ~FakeEditor() { qputenv("PATH", oldPath); }

    // What the last run recorded (QTRY_COMPARE reads it more than once).
    QStringList arguments() const
    {
        QFile file(log);
        // The editor runs as a separate process, so there may be no log yet. The empty list does
        // not match the expected one, and the test tries again.
        if (!file.open(QIODevice::ReadOnly))
            return QStringList();
        QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        // Each argument ends with a line break, so splitting "a\nb\n" gives a, b and an empty
        // part, which is dropped here.
        lines.removeLast();
        return lines;
    }
    // Has to be called before each run; otherwise the arguments of the run before could be
    // compared.
    void clear() { QFile::remove(log); }

    QString binDir;
    QString log;
    QByteArray oldPath;
};

} // namespace

void TestBookmarkManager::editorArguments()
{
    FakeEditor editor(m_dir->path());

    VelBookmarkManager *user = track(VelBookmarkManager::userBookmarksManager());
    QCOMPARE(user->path(),
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
            + QLatin1String("/tarn/bookmarks.xml"));
    editor.clear();
    user->slotEditBookmarks();
    // The user's own collection opens the editor with a caption and a D-Bus name; the plain
    // managers below pass --nobrowser instead. In each case the path comes last.
    QTRY_COMPARE(editor.arguments(),
        QStringList({ QStringLiteral("--customcaption"), QGuiApplication::applicationDisplayName(),
            QStringLiteral("--dbusObjectName"), QStringLiteral("tarn"), user->path() }));

    // A path with blanks and shell characters stays one argument.
    const QString path = filePath(QStringLiteral("a b;$(touch x).xml"));
    VelBookmarkManager *plain = track(VelBookmarkManager::managerForFile(path, QString()));
    editor.clear();
    plain->slotEditBookmarks();
    QTRY_COMPARE(editor.arguments(), QStringList({ QStringLiteral("--nobrowser"), path }));
    editor.clear();
    plain->slotEditBookmarksAtAddress(QStringLiteral("/3/1"));
    QTRY_COMPARE(editor.arguments(),
        QStringList({ QStringLiteral("--nobrowser"), QStringLiteral("--address"),
            QStringLiteral("/3/1"), path }));
    // The flag set to true here drops --nobrowser, and the caption takes its place.
    plain->setEditorOptions(QStringLiteral("My caption"), true);
    editor.clear();
    plain->slotEditBookmarks();
    QTRY_COMPARE(editor.arguments(),
        QStringList({ QStringLiteral("--customcaption"), QStringLiteral("My caption"), path }));
    // If the path had gone through a shell, $(touch x) would have run and left a file named x in
    // the working directory.
    QVERIFY(!QFile::exists(QStringLiteral("x")));

    // A relative path that looks like an option is passed as a path.
    VelBookmarkManager *dashed
        = track(VelBookmarkManager::managerForFile(QStringLiteral("-rf.xml"), QString()));
    editor.clear();
    dashed->slotEditBookmarks();
    QTRY_COMPARE(editor.arguments(),
        QStringList({ QStringLiteral("--nobrowser"), QStringLiteral("./-rf.xml") }));
}

void TestBookmarkManager::editorMissing()
{
    const QByteArray oldPath = qgetenv("PATH");
    // The only directory on PATH is the temporary one, which holds no program, so starting the
    // editor has to fail.
    qputenv("PATH", QFile::encodeName(m_dir->path()));
    VelBookmarkManager *manager
        = track(VelBookmarkManager::managerForFile(filePath(QStringLiteral("e.xml")), QString()));
    QSignalSpy error(manager, &VelBookmarkManager::error);
    for (int i = 0; i < 2; ++i) {
        QTest::ignoreMessage(QtWarningMsg, "\"Failed to start veleditbookmarks\"");
        manager->slotEditBookmarksAtAddress(QStringLiteral("/0"));
    }
    // Restored before the comparisons, because a failed one returns at once and would leave later
    // tests without a usable PATH.
    qputenv("PATH", oldPath);
    QCOMPARE(error.count(), 2); // every time
    QCOMPARE(error.at(0).at(0).toString(),
        QStringLiteral("Cannot launch veleditbookmarks.\n\nMost likely you do not have "
                       "veleditbookmarks currently installed"));
}

void TestBookmarkManager::errorBoxOnlyWhereAllowed()
{
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(m_dir->path()));
    VelBookmarkManager *manager
        = track(VelBookmarkManager::managerForFile(filePath(QStringLiteral("box.xml")), QString()));
    // Undoes what track switched off, since the box is what is being tested here.
    manager->setAutoErrorHandlingEnabled(true, nullptr);
    QSignalSpy error(manager, &VelBookmarkManager::error);

    // Allowed, on the application's thread: a box, closed here once it shows.
    QString boxTitle;
    QString boxText;
    // The box runs an event loop of its own, and slotEditBookmarks does not return until it is
    // closed. A timer started beforehand still fires inside that loop, looks for the box every 10
    // ms and closes it.
    QTimer closer;
    connect(&closer, &QTimer::timeout, this, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            boxTitle = box->windowTitle();
            boxText = box->text();
            box->done(QMessageBox::Ok);
        }
    });
    closer.start(10);
    // The offscreen platform says so when a box shows.
    QTest::ignoreMessage(QtWarningMsg, "This plugin does not support propagateSizeHints()");
    QTest::ignoreMessage(QtWarningMsg, "\"Failed to start veleditbookmarks\"");
    manager->slotEditBookmarks();
    closer.stop();
    QCOMPARE(boxTitle, QCoreApplication::applicationName());
    QVERIFY(boxText.startsWith(QLatin1String("Cannot launch veleditbookmarks.")));
    QCOMPARE(error.count(), 1);

    // On another thread: no box (it would block that thread here), but the signal.
    std::unique_ptr<QThread> thread(QThread::create([manager] { manager->slotEditBookmarks(); }));
    thread->start();
    QVERIFY(thread->wait(10000));
    // Polled, since a signal from another thread may be delivered through the event loop.
    QTRY_COMPARE(error.count(), 2);

    // Not allowed: no box on any thread.
    manager->setAutoErrorHandlingEnabled(false, nullptr);
    QTest::ignoreMessage(QtWarningMsg, "\"Failed to start veleditbookmarks\"");
    manager->slotEditBookmarks();
    QCOMPARE(error.count(), 3);
    qputenv("PATH", oldPath);
}

void TestBookmarkManager::urlIndex()
{
    const QString path = filePath(QStringLiteral("index.xml"));
    writeFile(path, sampleCollection);
    VelBookmarkManager *manager
        = track(VelBookmarkManager::managerForFile(path, QStringLiteral("sample")));

    // The first use reads the collection and builds the index once: an edit
    // made after it is not in the index until the next read.
    QVERIFY(manager->updateAccessMetadata(QStringLiteral("http://a/")));
    // The edit changes the document, but the index was built by the call before, so the new URL is
    // not found until the collection is read again.
    manager->root().addBookmark(
        QStringLiteral("n"), QUrl(QStringLiteral("http://new/")), QString());
    QVERIFY(!manager->updateAccessMetadata(QStringLiteral("http://new/")));
    // A at /0/0 and A2 at /2/0 have the same URL, and one call has to count the visit on both:
    // first 1 each, then 2.
    const VelBookmark a1 = manager->findByAddress(QStringLiteral("/0/0"));
    const VelBookmark a2 = manager->findByAddress(QStringLiteral("/2/0"));
    QCOMPARE(a1.metaDataItem(QStringLiteral("visit_count")), QStringLiteral("1"));
    QCOMPARE(a2.metaDataItem(QStringLiteral("visit_count")), QStringLiteral("1"));
    QVERIFY(manager->updateAccessMetadata(QStringLiteral("http://a/")));
    QCOMPARE(a1.metaDataItem(QStringLiteral("visit_count")), QStringLiteral("2"));
    QCOMPARE(a2.metaDataItem(QStringLiteral("visit_count")), QStringLiteral("2"));
    // B has another URL and gets no count.
    QVERIFY(manager->findByAddress(QStringLiteral("/1"))
                .metaDataItem(QStringLiteral("visit_count"))
                .isEmpty());

    // URLs are matched as exact strings: without the trailing slash or in capitals the address is
    // not found, although a browser would take them for the same place.
    QVERIFY(!manager->updateAccessMetadata(QStringLiteral("http://a")));
    QVERIFY(!manager->updateAccessMetadata(QStringLiteral("HTTP://A/")));
    QVERIFY(!manager->updateAccessMetadata(QStringLiteral("http://nowhere/")));
    // Visit counts and the added bookmark are held in memory until someone saves.
    QVERIFY(readFile(path) == sampleCollection); // neither saved

    // The whole document is compared before and after, because for a URL that is in the collection
    // updateFavicon must still change nothing.
    const QString docBefore = manager->internalDocument().toString();
    manager->updateFavicon(QStringLiteral("http://a/"), QStringLiteral("http://a/favicon.ico"));
    QCOMPARE(manager->internalDocument().toString(), docBefore);

    VelBookmarkManager *empty = track(VelBookmarkManager::createTempManager());
    // A manager without a file has an empty index, and an empty URL matches nothing in it.
    QVERIFY(!empty->updateAccessMetadata(QString()));
    QVERIFY(!empty->updateAccessMetadata(QStringLiteral("http://a/")));
}

void TestBookmarkManager::urlIndexAfterReread()
{
    const QString path = filePath(QStringLiteral("reread.xml"));
    writeFile(path, sampleCollection);
    VelBookmarkManager *manager
        = track(VelBookmarkManager::managerForFile(path, QStringLiteral("sample")));
    QVERIFY(manager->updateAccessMetadata(QStringLiteral("http://b/")));
    const VelBookmark oldB = manager->findByAddress(QStringLiteral("/1"));

    // Another writer adds a bookmark; the re-read index finds it.
    writeFile(path, "<xbel dbusName=\"sample\"><bookmark href=\"http://c/\"/></xbel>");
    manager->notifyCompleteChange(QString());
    QVERIFY(manager->updateAccessMetadata(QStringLiteral("http://c/")));
    // B is gone from the file, so the index built after the re-read must not still lead to its old
    // entry.
    QVERIFY(!manager->updateAccessMetadata(QStringLiteral("http://b/")));

    // After a failed read the index forgets the discarded document as well.
    QVERIFY(QFile::remove(path));
    QTest::ignoreMessage(
        QtWarningMsg, qPrintable(QStringLiteral("Can't open %1").arg(quoted(path))));
    manager->notifyCompleteChange(QString());
    QVERIFY(!manager->updateAccessMetadata(QStringLiteral("http://c/")));
    // The handle still reads from the discarded document. Its count is still 1, so the failed
    // lookups above did not reach that document.
    QCOMPARE(oldB.metaDataItem(QStringLiteral("visit_count")), QStringLiteral("1"));
}

// The critical message is expected here exactly once, so a test that runs earlier must not use it
// up. Later tests that fail a save use SaveReportAllowed in case they run alone.
void TestBookmarkManager::failedSaveReportedOnce()
{
    // The box and the log line come once per process, the signal and the last
    // error for every failure: everything about it is here.
    const QString good = filePath(QStringLiteral("good.xml"));
    writeFile(good, sampleCollection);
    writeFile(good + QLatin1String(".tbcache"), "old cache");
    VelBookmarkManager *first
        = track(VelBookmarkManager::managerForFile(good, QStringLiteral("sample")));
    QSignalSpy firstError(first, &VelBookmarkManager::error);
    QSignalSpy bookmarksChanged(first, &VelBookmarkManager::bookmarksChanged);

    // A plain file stands where a directory is needed, so the save fails with ENOTDIR for any
    // user, root included.
    const QString blocker = filePath(QStringLiteral("plainfile"));
    writeFile(blocker, "x");
    const QString underFile = blocker + QLatin1String("/b.xml");
    QTest::ignoreMessage(QtCriticalMsg,
        QRegularExpression(QStringLiteral("^\"Unable to save bookmarks in %1\\. File reported "
                                          "the following error-code: \\d+\\.\"$")
                               .arg(QRegularExpression::escape(underFile))));
    QVERIFY(!first->saveAs(underFile));
    QCOMPARE(firstError.count(), 1);
    QCOMPARE(first->lastError().code(), VelError::NotFoundError);
    // The system's reason, not a guess at one.
    QVERIFY(firstError.at(0).at(0).toString().contains(qt_error_string(ENOTDIR)));
    // When the collection cannot be written, no cache may be left beside it.
    QVERIFY(!QFile::exists(underFile + QLatin1String(".tbcache")));

    // A directory where the file should be: fails, reported by the signal
    // only, nothing lost.
    const QString dirPath = filePath(QStringLiteral("isdir.xml"));
    QVERIFY(QDir().mkpath(dirPath));
    // No critical message is expected this time: the one log line per process is used up, but the
    // signal and the last error still come.
    QVERIFY(!first->saveAs(dirPath));
    QCOMPARE(firstError.count(), 2);
    QCOMPARE(first->lastError().code(), VelError::NotAFileError);
    VelBookmarkManager *second = track(VelBookmarkManager::managerForFile(dirPath, QString()));
    QTest::ignoreMessage(QtWarningMsg,
        qPrintable(QStringLiteral("VelBookmarkManager::parse: can't read %1 \"it is a "
                                  "directory\" - it is not saved over until it can be read")
                       .arg(quoted(dirPath))));
    QSignalSpy secondError(second, &VelBookmarkManager::error);
    QSignalSpy secondChanged(second, &VelBookmarkManager::bookmarksChanged);
    // The manager has not read anything yet, so root() tries here and fails with the first error.
    // The edit goes into the default document.
    second->root().addBookmark(QStringLiteral("x"), QUrl(QStringLiteral("http://x/")), QString());
    second->emitChanged(second->root());
    // The failed read, then the save refused because of it.
    QCOMPARE(secondError.count(), 2);
    QVERIFY(secondError.at(0).at(0).toString().startsWith(
        QLatin1String("Unable to read bookmarks from")));
    QCOMPARE(secondChanged.count(), 1); // announced although the save failed
    QCOMPARE(second->lastError().code(), VelError::NotAFileError);
    // Errors are reported by the manager they happened to: those of the second do not show up in
    // the first.
    QCOMPARE(firstError.count(), 2);
    QVERIFY(QFileInfo(dirPath).isDir());

    // The good file and its old cache were not touched by the failures.
    QCOMPARE(readFile(good), sampleCollection);
    // saveAs to another place does not count as a change to the collection, whether or not it
    // succeeds.
    QCOMPARE(bookmarksChanged.count(), 0);
}

void TestBookmarkManager::unreadableFileKept_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("external"); // read at once, before anyone could connect
    QTest::newRow("no read permission, write allowed")
        << QStringLiteral("no read permission") << false;
    QTest::newRow("over 2 GiB") << QStringLiteral("over 2 GiB") << false;
    QTest::newRow("FIFO") << QStringLiteral("FIFO") << false;
    QTest::newRow("link to a FIFO") << QStringLiteral("link to a FIFO") << false;
    QTest::newRow("link to a character device")
        << QStringLiteral("link to a character device") << false;
    QTest::newRow("directory") << QStringLiteral("directory") << false;
    QTest::newRow("FIFO, external manager") << QStringLiteral("FIFO") << true;
    QTest::newRow("no read permission, external manager")
        << QStringLiteral("no read permission") << true;
}

void TestBookmarkManager::unreadableFileKept()
{
    // A file that is there but cannot be read whole is not an empty
    // collection: the default document is shown, the error said, and nothing
    // replaces the file or its backup until a read of it succeeds.
    QFETCH(QString, kind);
    QFETCH(bool, external);
    const SaveReportAllowed saveReport;
    const QString path = filePath(QStringLiteral("unreadable.xml"));
    const QString backup = path + QLatin1String(".bak");
    // A backup with known content, so that a refused save which still touched it would show.
    writeFile(backup, "an earlier backup\n");
    QString why;
    if (kind == QLatin1String("no read permission")) {
        writeFile(path, sampleCollection);
        // Only the file's own rights keep another user out.
        QCOMPARE(::chmod(QFile::encodeName(m_dir->path()).constData(), 0755), 0);
        // With 0200 the owner may write but not read. A check for write access alone would
        // therefore let a save replace a file nobody had read.
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0200), 0);
        // Root could read any file, so the file is given to the user that AsOtherUser switches to,
        // and the read is then made as that user.
        if (geteuid() == 0)
            QCOMPARE(
                ::chown(QFile::encodeName(path).constData(), AsOtherUser::nobody, gid_t(-1)), 0);
    } else if (kind == QLatin1String("over 2 GiB")) {
        // Sparse: no disk is used, and the size alone says it cannot be read.
        writeFile(path, sampleCollection);
        // One byte over the limit: 2147483649. The cast is needed because shifting a 32-bit int
        // that far would overflow.
        QVERIFY(QFile::resize(path, (qint64(1) << 31) + 1));
    } else if (!makeSpecialFile(kind, path, m_dir->path(), &why)) {
        QSKIP(qPrintable(why));
    }
    // Taken before the manager exists, so anything it does to the file from here on shows as a
    // difference.
    const QString before = describe(path);
    const QString backupBefore = describe(backup);

    QTest::ignoreMessage(QtWarningMsg,
        QRegularExpression(QStringLiteral("^VelBookmarkManager::parse: can't read %1 \".+\" - "
                                          "it is not saved over until it can be read$")
                               .arg(QRegularExpression::escape(quoted(path)))));
    // Read when first used; an external manager reads it at once, and then
    // must not ask the system to watch what the user may not read.
    VelBookmarkGroup root;
    const bool otherUserReads = kind == QLatin1String("no read permission");
    // Held by pointer so that the switch can begin and end between statements, and so that each
    // row makes it before its manager reads.
    std::unique_ptr<AsOtherUser> otherUser;
    if (external)
        otherUser.reset(new AsOtherUser(otherUserReads));
    VelBookmarkManager *manager
        = track(external ? VelBookmarkManager::managerForExternalFile(path)
                         : VelBookmarkManager::managerForFile(path, QStringLiteral("sample")));
    QSignalSpy error(manager, &VelBookmarkManager::error);
    // A regular manager reads only at root() below, so the switch comes just before that; the
    // external one had to have it at construction.
    if (!external)
        otherUser.reset(new AsOtherUser(otherUserReads));
    root = manager->root();
    // Back to root before anything else, or the saves below would be refused for the wrong reason.
    otherUser.reset();
    QVERIFY(root.first().isNull());
    QCOMPARE(root.internalElement().attribute(QStringLiteral("xmlns:orvpriv")),
        QString(LibraryPrivateNamespaceUri));
    // An external manager failed before the spy was connected, so its error has to come again
    // through the event loop. Hence the wait.
    QTRY_COMPARE(error.count(), 1);
    QVERIFY(manager->lastError().isError());
    // Not found would mean that there is nothing to protect. A file that is there but unreadable
    // needs an error of its own.
    QVERIFY(manager->lastError().code() != VelError::NotFoundError);
    QVERIFY(error.at(0).at(0).toString().contains(manager->lastError().reason()));

    // Neither an edit's save, nor one asked for, nor one naming the path.
    root.addBookmark(QStringLiteral("new"), QUrl(QStringLiteral("http://new/")), QString());
    manager->emitChanged(root);
    QVERIFY(!manager->save());
    QVERIFY(!manager->save());
    QVERIFY(!manager->saveAs(path, true));
    // Another spelling of the path, so comparing strings would not be enough to see that it is the
    // same file.
    QVERIFY(!manager->saveAs(m_dir->path() + QLatin1String("/./unreadable.xml"))); // the same file
    QCOMPARE(describe(path), before);
    QCOMPARE(describe(backup), backupBefore);
    QCOMPARE(describe(path + QLatin1String(".tbcache")), QStringLiteral("nothing"));
    // Each refused save reported too, as a failure to read.
    QCOMPARE(error.count(), 6);
    QVERIFY(manager->lastError().code() != VelError::NotFoundError);
    const int errors = error.count();
    // Elsewhere the collection shown may be saved.
    QVERIFY(manager->saveAs(filePath(QStringLiteral("elsewhere.xml"))));

    // Once the file can be read, the watcher reads it, and saving is back.
    QSignalSpy changed(manager, &VelBookmarkManager::changed);
    if (kind == QLatin1String("no read permission")) {
        // Nothing but the access rights changes here, and the watcher has to notice even that.
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0600), 0);
    } else {
        // For a link this removes the link and not its target, so the new file is an ordinary one
        // at the path itself.
        QVERIFY(QFileInfo(path).isDir() ? QDir(path).removeRecursively() : QFile::remove(path));
        writeFile(path, sampleCollection);
    }
    QTRY_COMPARE(manager->root().first().fullText(), QStringLiteral("F0"));
    QVERIFY(changed.count() >= 1);
    QVERIFY(manager->save());
    // The save works again and so does the backup: the earlier content is replaced by the file
    // that has now been read.
    QCOMPARE(readFile(backup), sampleCollection);
    QCOMPARE(error.count(), errors);
}

void TestBookmarkManager::specialFilesNeverReplaced_data()
{
    QTest::addColumn<QString>("suffix"); // of the special file's name; empty: saveAs names it
    QTest::addColumn<QString>("kind");
    const QStringList kinds = { QStringLiteral("FIFO"), QStringLiteral("link to a FIFO"),
        QStringLiteral("link to a character device") };
    // Three places and three kinds make nine rows, for instance "saveAs to a FIFO" and ".bak link
    // to a FIFO".
    for (const QString &suffix :
        { QString(), QStringLiteral(".tbcache"), QStringLiteral(".bak") }) {
        for (const QString &kind : kinds) {
            const QString what
                = suffix.isEmpty() ? QStringLiteral("saveAs to a ") : suffix + QLatin1Char(' ');
            QTest::newRow(qPrintable(what + kind)) << suffix << kind;
        }
    }
}

void TestBookmarkManager::specialFilesNeverReplaced()
{
    // Only regular files are read or replaced: a FIFO would block, a device
    // be read without end, and either be replaced by a plain file.
    QFETCH(QString, suffix);
    QFETCH(QString, kind);
    const SaveReportAllowed saveReport;
    const QString path = filePath(QStringLiteral("c.xml"));
    writeFile(path, sampleCollection);
    // Without a suffix the special file is separate and named only by saveAs; with one it sits
    // where the manager would look for its own cache or backup.
    const QString special
        = suffix.isEmpty() ? filePath(QStringLiteral("special.xml")) : path + suffix;
    QString why;
    if (!makeSpecialFile(kind, special, m_dir->path(), &why))
        QSKIP(qPrintable(why));
    const QString before = describe(special);
    // The cache looks newer than the collection: it would be read.
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // The collection is dated a minute back, so a special file made just now at the cache's
        // path counts as newer.
        QVERIFY(file.setFileTime(
            QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
    }

    VelBookmarkManager *manager
        = track(VelBookmarkManager::managerForFile(path, QStringLiteral("sample")));
    // Must come from the collection. In the cache rows, opening the FIFO would block here for good
    // and the device would be read without end.
    QCOMPARE(manager->toolbar().fullText(), QStringLiteral("Toolbar"));
    if (suffix.isEmpty()) {
        QVERIFY(!manager->saveAs(special));
        QCOMPARE(describe(special + QLatin1String(".tbcache")), QStringLiteral("nothing"));
    } else {
        // Side files are a convenience: the collection is saved all the same.
        QVERIFY(manager->save());
        QVERIFY(readFile(path).contains("dbusName=\"sample\""));
    }
    // The kind, rights and link target are all as before, so the file was neither replaced nor
    // turned from a link into a plain file.
    QCOMPARE(describe(special), before);
}

void TestBookmarkManager::sideFilesTakeCollectionMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("oldSideFiles"); // a cache and a backup readable by all
    QTest::newRow("0600") << 0600 << false;
    QTest::newRow("0600, old side files 0644") << 0600 << true;
    QTest::newRow("0640") << 0640 << false;
    QTest::newRow("0664, old side files 0644") << 0664 << true;
}

void TestBookmarkManager::sideFilesTakeCollectionMode()
{
    // The cache holds the toolbar's addresses, the backup the whole
    // collection: who may not read the one may read neither.
    QFETCH(int, mode);
    QFETCH(bool, oldSideFiles);
    const QString path = filePath(QStringLiteral("private.xml"));
    writeFile(path, sampleCollection);
    // Set with chmod because the umask would take bits away from a mode given on creation.
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
    const QStringList sideFiles
        = { path + QLatin1String(".tbcache"), path + QLatin1String(".bak") };
    // Old side files have to be changed to the collection's mode in both directions: narrowed from
    // 0644 to 0600, or widened to 0664.
    if (oldSideFiles) {
        for (const QString &side : sideFiles) {
            writeFile(side, "old");
            QCOMPARE(::chmod(QFile::encodeName(side).constData(), 0644), 0);
        }
    }
    VelBookmarkManager *manager
        = track(VelBookmarkManager::managerForFile(path, QStringLiteral("sample")));
    manager->root().addBookmark(QStringLiteral("n"), QUrl(QStringLiteral("http://n/")), QString());
    QVERIFY(manager->save());
    // The second save overwrites a cache and a backup that the manager made itself, which must
    // keep the mode as well.
    QVERIFY(manager->save());
    QCOMPARE(modeOf(path), mode);
    for (const QString &side : sideFiles)
        QCOMPARE(QString::number(modeOf(side), 8), QString::number(mode, 8));
    QVERIFY(readFile(path + QLatin1String(".tbcache")).contains("http://t/"));
}

void TestBookmarkManager::backupThroughLink_data()
{
    QTest::addColumn<QString>("layout");
    QTest::newRow("link to a backup elsewhere") << QStringLiteral("existing");
    QTest::newRow("link to nothing yet") << QStringLiteral("dangling");
    QTest::newRow("link to a link") << QStringLiteral("two links");
}

void TestBookmarkManager::backupThroughLink()
{
    // A backup that is a link (to a synced folder, say) stays one: the copy
    // is written where it points, as the collection is.
    QFETCH(QString, layout);
    const QString path = filePath(QStringLiteral("linked.xml"));
    writeFile(path, sampleCollection);
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0600), 0);
    QVERIFY(QDir().mkpath(filePath(QStringLiteral("kept"))));
    const QString target = filePath(QStringLiteral("kept/backup.xml"));
    const QString hop = filePath(QStringLiteral("kept/hop"));
    // Only the dangling layout has no file at the target, so there the save has to create it
    // through the link.
    if (layout != QLatin1String("dangling"))
        writeFile(target, "an older backup");
    if (layout == QLatin1String("two links")) {
        QVERIFY(QFile::link(target, hop));
        // Here .bak points to hop and hop to the target. Following only one link would replace hop
        // by a plain file.
        QVERIFY(QFile::link(hop, path + QLatin1String(".bak")));
    } else {
        QVERIFY(QFile::link(target, path + QLatin1String(".bak")));
    }

    VelBookmarkManager *manager
        = track(VelBookmarkManager::managerForFile(path, QStringLiteral("sample")));
    manager->root().addBookmark(QStringLiteral("n"), QUrl(QStringLiteral("http://n/")), QString());
    QVERIFY(manager->save());
    QVERIFY(QFileInfo(path + QLatin1String(".bak")).isSymLink());
    if (layout == QLatin1String("two links"))
        QVERIFY(QFileInfo(hop).isSymLink());
    // The backup holds the collection from before the save, without the added bookmark.
    QCOMPARE(readFile(target), sampleCollection);
    // modeOf follows the links, so this checks the real backup file, which takes the collection's
    // 0600 and not its own older mode.
    QCOMPARE(modeOf(target), 0600);
}

void TestBookmarkManager::otherProgramsVersionKept_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("new file renamed over it") << QStringLiteral("rename");
    QTest::newRow("written in place") << QStringLiteral("in place");
    QTest::newRow("in place, same size, later time") << QStringLiteral("same size");
}

void TestBookmarkManager::otherProgramsVersionKept()
{
    // Saved by another program after this manager read the file, and before
    // the watcher could tell: the save merges that version's edits with this
    // manager's, keeps that version as the backup, and announces the change.
    QFETCH(QString, how);
    const QString path = filePath(QStringLiteral("shared.xml"));
    writeFile(path, sampleCollection);
    VelBookmarkManager *manager
        = track(VelBookmarkManager::managerForFile(path, QStringLiteral("sample")));
    // root() reads the file here, so this version is the base against which both sides' edits are
    // later compared.
    manager->root().addBookmark(
        QStringLiteral("mine"), QUrl(QStringLiteral("http://mine/")), QString());

    QByteArray theirs = sampleCollection;
    QByteArray theirTitle = "<title>Theirs</title>";
    if (how == QLatin1String("same size")) {
        // B becomes C, one letter for one, so the size stays the same and, written in place, the
        // inode too. Only the time tells that the file has changed.
        theirTitle = "<title>C</title>";
        theirs.replace("<title>B</title>", theirTitle);
        writeFile(path, theirs);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Moved five seconds ahead, since two writes close together could end up with the same
        // time on a file system with coarse time stamps.
        QVERIFY(file.setFileTime(
            QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
    } else {
        theirs.replace("<title>B</title>", theirTitle);
        if (how == QLatin1String("rename"))
            replaceFile(path, theirs);
        else
            writeFile(path, theirs);
    }
    // No event loop has run since the other program's write, so the watcher has not spoken, and
    // the save has to find the change itself.
    QSignalSpy changed(manager, &VelBookmarkManager::changed);
    QVERIFY(manager->save());
    QCOMPARE(readFile(path + QLatin1String(".bak")), theirs);
    QVERIFY(readFile(path).contains("http://mine/"));
    QVERIFY(readFile(path).contains(theirTitle));
    // The merge brought in entries this side had not seen, so the save announces it once, as a
    // re-read would.
    QCOMPARE(changed.count(), 1);
    QVERIFY(manager->internalDocument().toString(-1).contains(QString::fromUtf8(theirTitle)));
    // The file is this manager's own version now: nothing more to merge.
    QVERIFY(manager->save());
    QCOMPARE(changed.count(), 1);
    // The backup is now the merged version that the first save wrote, which holds this side's
    // bookmark.
    QCOMPARE(readFile(path + QLatin1String(".bak")).contains("http://mine/"), true);
}

void TestBookmarkManager::fileNotReadIsMerged()
{
    // A manager that found no file (as a read that failed for a moment
    // does) shows a new collection; a save that then finds a file merges
    // with it instead of writing its one entry over thousands.
    const QString path = filePath(QStringLiteral("appeared.xml"));
    // There is no file at this point, so root() below gives the default document and the new
    // bookmark is its only entry.
    VelBookmarkManager *manager
        = track(VelBookmarkManager::managerForFile(path, QStringLiteral("late")));
    manager->root().addBookmark(
        QStringLiteral("new"), QUrl(QStringLiteral("http://new/")), QString());
    QByteArray many = "<xbel>";
    for (int i = 0; i < 2000; ++i)
        many += "<bookmark href=\"http://b/" + QByteArray::number(i)
            + "\"><title>b</title></bookmark>";
    writeFile(path, many + "</xbel>");
    QVERIFY(manager->save());
    QDomDocument saved;
    QVERIFY(saved.setContent(readFile(path)));
    // The 2000 from the file plus the one added here.
    QCOMPARE(saved.elementsByTagName(QStringLiteral("bookmark")).count(), 2001);
    // The entries keep the file's order in memory too: its first is still first, and the added one
    // does not push in front.
    QCOMPARE(manager->root().first().url(), QUrl(QStringLiteral("http://b/0")));
}

void TestBookmarkManager::packedBaseMerges()
{
    // A large collection's base is held packed once read or saved. A merge
    // from it must still tell this side's removal from the other side's
    // addition: from no base or a wrong one the removed entry comes back.
    const QString path = filePath(QStringLiteral("packed.xml"));
    QByteArray many = "<xbel>";
    for (int i = 0; i < 2000; ++i)
        many += "<bookmark href=\"http://b/" + QByteArray::number(i) + "\"><title>b"
            + QByteArray::number(i) + "</title></bookmark>";
    replaceFile(path, many + "</xbel>");
    // Works with the file class directly, since whether the base is packed cannot be seen through
    // the manager.
    VelCollectionFile file(path);
    QDomDocument ours;
    QCOMPARE(int(file.read(ours).kind), int(VelCollectionFile::ReadKind::Read));
    // In the first round the base comes from the read, in the second from the save before it, so
    // both ways of getting a packed base are covered.
    for (int round = 0; round < 2; ++round) {
        // Polled, since packing need not be finished when the read or save returns.
        QTRY_VERIFY(file.basePacked());
        // This side removes its first entry; the other side retitles the last.
        const QDomElement first = ours.documentElement().firstChildElement();
        const QString removed = first.attribute(QStringLiteral("href"));
        ours.documentElement().removeChild(first);
        QDomDocument theirs;
        // Parsed from disk, where the entry removed above is still present. Only the base can tell
        // that this side removed it and the other did not add it.
        QVERIFY(theirs.setContent(readFile(path)));
        const QString retitled = QStringLiteral("theirs %1").arg(round);
        // The last bookmark's first child element is its title, so the other side's edit is far
        // from the removal and there is no conflict to settle.
        QDomElement title = theirs.documentElement().lastChildElement().firstChildElement();
        title.replaceChild(theirs.createTextNode(retitled), title.firstChild());
        replaceFile(path, theirs.toByteArray(-1));

        const VelCollectionFile::SaveOutcome saved
            = file.save(ours, path, VelCollectionFile::SaveOptions());
        QVERIFY(saved.status);
        QVERIFY(saved.merged);
        const QByteArray written = readFile(path);
        QVERIFY(written.contains(retitled.toUtf8()));
        QVERIFY(!written.contains("\"" + removed.toUtf8() + "\""));
        // Each round removes one entry: 1999 are left after the first and 1998 after the second.
        // The blank after the name keeps longer element names out of the count.
        QCOMPARE(written.count("<bookmark "), 1999 - round);
    }
}

void TestBookmarkManager::collectionLock()
{
    const QString path = filePath(QStringLiteral("locked.xml"));
    const QString lockPath = path + QStringLiteral(".lock");
    writeFile(path, "<xbel/>");
    VelBookmarkManager *manager = track(VelBookmarkManager::managerForFile(path, QString()));
    QSignalSpy errors(manager, &VelBookmarkManager::error);
    {
        // Held by a live process: the wait ends with an error that says so.
        QLockFile other(lockPath);
        QVERIFY(other.lock());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("lockCollection")));
        QVERIFY(!manager->lockCollection(200));
        QCOMPARE(errors.count(), 1);
        QCOMPARE(manager->lastError().code(), VelError::LockError);
    }
    QVERIFY(manager->lockCollection(200));
    // Locking again while holding the lock adds a level instead of waiting for itself, and each
    // level needs an unlock of its own.
    QVERIFY(manager->lockCollection(200)); // nested
    manager->root().addBookmark(QStringLiteral("a"), QUrl(QStringLiteral("http://a/")), QString());
    // The save runs while the lock is held and must neither wait for it nor release it.
    QVERIFY(manager->save());
    manager->unlockCollection();
    // One of two levels is gone, so the lock file must still be there.
    QVERIFY(QFileInfo::exists(lockPath));
    manager->unlockCollection();
    QVERIFY(!QFileInfo::exists(lockPath));

    // A process killed while it made the lock file leaves it empty: stale
    // once older than making one takes.
    writeFile(lockPath, QByteArray());
    QFile lockFile(lockPath);
    QVERIFY(lockFile.open(QIODevice::ReadWrite));
    // An empty lock file names no process that could be asked, so its age is all there is to go
    // by. Ten seconds back makes it old enough.
    QVERIFY(lockFile.setFileTime(
        QDateTime::currentDateTime().addSecs(-10), QFileDevice::FileModificationTime));
    lockFile.close();
    QVERIFY(manager->save());
    // The save removed the stale lock, took its own and released it. The error count is still 1,
    // from the wait that ran out at the start.
    QVERIFY(!QFileInfo::exists(lockPath));
    QCOMPARE(errors.count(), 1);
}

void TestBookmarkManager::configValues()
{
    VelBookmarkConfigFlags *flags = VelBookmarkConfigFlags::self();
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QVERIFY(QDir().mkpath(dir));
    // Both values are the reverse of the defaults, so each switch shows whether the file was read.
    writeFile(dir + QLatin1String("/velbookmarkrc"),
        "[Bookmarks]\nAdvancedAddBookmarkDialog=true\nContextMenuActions=false\n");
    QCOMPARE(flags->advancedAddDialog, false); // read once, until told

    const QString path = filePath(QStringLiteral("cfg.xml"));
    writeFile(path, "<xbel><bookmark href=\"http://1/\"/></xbel>");
    VelBookmarkManager *manager = track(VelBookmarkManager::managerForFile(path, QString()));
    // Reads the collection once, so that the new content written next can only show up through a
    // re-read.
    manager->root();
    writeFile(path, "<xbel><bookmark href=\"http://2/\"/></xbel>");
    QSignalSpy configChanged(manager, &VelBookmarkManager::configChanged);
    // Does three things, checked below: emits the signal, reads the switches again and makes the
    // collection be read again.
    manager->notifyConfigChanged();
    QCOMPARE(configChanged.count(), 1);
    QCOMPARE(flags->advancedAddDialog, true);
    QCOMPARE(flags->contextMenuActions, false);
    QCOMPARE(manager->root().first().url(), QUrl(QStringLiteral("http://2/")));
    // The switches outlive the test, so the file is removed and the defaults are read back in.
    QFile::remove(dir + QLatin1String("/velbookmarkrc"));
    flags->readConfig();
    QCOMPARE(flags->advancedAddDialog, false);
}

// The .moc file included after this is needed because a class with Q_OBJECT is declared here and
// not in a header.
VELTEST_MAIN(TestBookmarkManager)

#include "tst_bookmarkmanager.moc"
