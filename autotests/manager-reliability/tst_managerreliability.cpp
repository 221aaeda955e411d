#include "relcollection.h"
#include "veltest.h"

#include <velbookmarkmanager.h>

#include <QDir>
#include <QDirIterator>
#include <QDomDocument>
#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

const QString saveFailureText = QStringLiteral("Unable to save bookmarks in");

// The command that runs the helper with every call of a kind failing, such as
// "posix/io/rw/write" for write(2). The sanitizer runtime must stay first
// among the preloaded libraries.
QStringList failingCalls(const QString &fiuRun, const QString &failure)
{
    QStringList command { fiuRun, QStringLiteral("-x"), QStringLiteral("-f"), QString(),
        QStringLiteral("-c"), QStringLiteral("enable name=") + failure };
#ifdef VEL_ASAN_RUNTIME
    command << QStringLiteral("/bin/sh") << QStringLiteral("-c")
            << QStringLiteral("LD_PRELOAD=\"$0 $LD_PRELOAD\" exec \"$@\"")
            << QStringLiteral(VEL_ASAN_RUNTIME);
#endif
    return command;
}

// The helpers' environment. Unwinding the whole stack on every allocation, as
// the tests' leak suppressions need for Qt's platform plugin, makes a
// sanitized helper about ten times slower; the helpers load no such plugin.
QProcessEnvironment helperEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString lsanOptions = QStringLiteral("LSAN_OPTIONS");
    if (env.contains(lsanOptions)) {
        QString options = env.value(lsanOptions);
        options.replace(
            QLatin1String("fast_unwind_on_malloc=0"), QLatin1String("fast_unwind_on_malloc=1"));
        env.insert(lsanOptions, options);
    }
    return env;
}

// A helper process that is always gone when the test function ends.
class Helper
{
public:
    // wrapper: a command that runs the helper, such as failingWrites().
    explicit Helper(const QStringList &arguments, const QStringList &wrapper = QStringList())
    {
        process.setProcessEnvironment(helperEnvironment());
        if (wrapper.isEmpty()) {
            process.start(QStringLiteral(RELHELPER_PATH), arguments);
        } else {
            process.start(wrapper.first(),
                wrapper.mid(1) + QStringList(QStringLiteral(RELHELPER_PATH)) + arguments);
        }
    }
    ~Helper()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }

    bool started() { return process.waitForStarted(10000); }

    // Whether the helper still runs, after waiting a moment for it to end.
    bool running()
    {
        return process.state() != QProcess::NotRunning && !process.waitForFinished(2);
    }

    QString readLine(int timeout = 20000)
    {
        while (!process.canReadLine()) {
            if (process.state() == QProcess::NotRunning || !process.waitForReadyRead(timeout))
                break;
        }
        return QString::fromLocal8Bit(process.readLine()).trimmed();
    }

    void writeLine(const QString &line) { process.write(line.toLocal8Bit() + '\n'); }

    // The exit code of a helper that ended on its own, or -1.
    int finish(int timeout = 30000)
    {
        process.closeWriteChannel();
        if (process.state() != QProcess::NotRunning && !process.waitForFinished(timeout))
            return -1;
        if (process.exitStatus() != QProcess::NormalExit)
            return -1;
        return process.exitCode();
    }

    void kill()
    {
        process.kill();
        process.waitForFinished(10000);
    }

    // Everything the helper wrote to its error output so far.
    QByteArray stderrOutput()
    {
        errors += process.readAllStandardError();
        return errors;
    }
    bool sanitizerClean()
    {
        const QByteArray text = stderrOutput();
        return !text.contains("Sanitizer") && !text.contains("runtime error:");
    }

    QProcess process;

private:
    QByteArray errors;
};

// Every file below dir with its content, to see that a failed save changed
// nothing. Without side files: the backup copy and the toolbar cache may go
// or come, the collection itself may not.
QMap<QString, QByteArray> snapshot(const QString &dir, bool withSideFiles = true)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!withSideFiles
            && (path.endsWith(QLatin1String(".bak")) || path.endsWith(QLatin1String(".tbcache"))))
            continue;
        QFile file(path);
        const QString name = QDir(dir).relativeFilePath(path);
        if (it.fileInfo().isDir())
            files.insert(name + QLatin1Char('/'), QByteArray());
        else if (file.open(QIODevice::ReadOnly))
            files.insert(name, file.readAll());
        else
            files.insert(name, QByteArrayLiteral("<unreadable>"));
    }
    return files;
}

// What differs between two snapshots, or an empty string.
QString changes(const QMap<QString, QByteArray> &before, const QMap<QString, QByteArray> &after)
{
    QStringList lines;
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (!after.contains(it.key()))
            lines << QStringLiteral("removed ") + it.key();
        else if (after.value(it.key()) != it.value())
            lines << QStringLiteral("changed ") + it.key();
    }
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (!before.contains(it.key()))
            lines << QStringLiteral("added ") + it.key();
    }
    return lines.join(QLatin1String(", "));
}

using VelTest::writeFile;

// Writes a collection with a helper process, so that this process's managers
// and its once-per-process save report stay untouched.
bool writeCollection(const QString &path, int writer, int generation, int size)
{
    Helper helper({ QStringLiteral("burst"), path, QString::number(writer), QString::number(size),
        QString::number(generation), QString::number(generation) });
    return helper.finish() == 0;
}

} // namespace

class TestManagerReliability : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void saveToBlockedPath_data();
    void saveToBlockedPath();
    void killedWhileSaving();
    void leftoversOfAKilledHolder();
    void alternatingWriters();
    void concurrentWriters();
    void externalManagerFollowsRewrites();
    void oneManagerForManyThreads();
    void failedWritesKeepFile();
    void failedReadsKeepFile();
    void twoEditorsLoseNothing();
    void registryFreeWhileReading();
    void fullFileSystemKeepsFile();
    void fullFileSystemBackup();
    void savesAlikeInEveryProcess();
};

void TestManagerReliability::saveToBlockedPath_data()
{
    QTest::addColumn<bool>("fileFirst");
    QTest::newRow("parent is a file, then a directory at the path") << true;
    QTest::newRow("directory at the path, then parent is a file") << false;
}

void TestManagerReliability::saveToBlockedPath()
{
    QFETCH(bool, fileFirst);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Neither can be written, not even by root.
    const QString blocker = dir.filePath(QStringLiteral("plain"));
    QVERIFY(writeFile(blocker, "a plain file, not a directory\n"));
    const QString belowFile = blocker + QStringLiteral("/bookmarks.xml");
    const QString directory = dir.filePath(QStringLiteral("bookmarks.xml"));
    QVERIFY(QDir().mkpath(directory));
    QVERIFY(writeFile(directory + QStringLiteral("/inside"), "kept\n"));
    const auto before = snapshot(dir.path());

    const QString first = fileFirst ? belowFile : directory;
    const QString second = fileFirst ? directory : belowFile;
    Helper helper({ QStringLiteral("save"), QStringLiteral("20"), first, second });
    // No save done; an error signal for each failed save, and one from the
    // read of the directory, which is not a collection file. The log reports
    // the first failed save only.
    QCOMPARE(helper.finish(), 3);
    const QByteArray output = helper.process.readAllStandardOutput();
    QVERIFY2(output.contains("save " + QFile::encodeName(first) + " 0"), output.constData());
    QVERIFY2(output.contains("save " + QFile::encodeName(second) + " 0"), output.constData());
    QCOMPARE(output.count("error " + saveFailureText.toUtf8()), 2);

    const QByteArray log = helper.stderrOutput();
    QCOMPARE(log.count(saveFailureText.toUtf8()), 1);
    QVERIFY2(log.contains(QFile::encodeName(first)), log.constData());
    QVERIFY2(helper.sanitizerClean(), log.constData());
    const QString changed = changes(before, snapshot(dir.path()));
    QVERIFY2(changed.isEmpty(), qPrintable(changed));
}

void TestManagerReliability::killedWhileSaving()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("bookmarks.xml"));
    const int size = 300;
    int lastGeneration = 0;
    int laterKills = 0;
    for (int round = 0; round < 50; ++round) {
        Helper helper(
            { QStringLiteral("loop"), path, QString::number(size), QStringLiteral("30") });
        const QStringList ready = helper.readLine().split(QLatin1Char(' '));
        QVERIFY2(ready.size() == 3 && ready[0] == QLatin1String("ready"),
            qPrintable(ready.join(QLatin1Char(' ')) + QLatin1Char(' ')
                + QString::fromLocal8Bit(helper.stderrOutput())));
        const int firstGeneration = ready[1].toInt();
        // Anywhere in the next few saves, whatever one save takes in this build.
        const int roundMicroseconds = qMax(1000, ready[2].toInt());
        QThread::usleep(QRandomGenerator::global()->bounded(3 * roundMicroseconds));
        helper.kill();
        QVERIFY2(helper.sanitizerClean(), helper.stderrOutput().constData());

        // Whatever moment the kill hit, the file is one whole collection, and
        // never one older than a save that had already completed.
        const RelCollection::State state = RelCollection::inspectFile(path, size);
        QVERIFY2(
            state.valid, qPrintable(QStringLiteral("round %1: %2").arg(round).arg(state.problem)));
        QVERIFY(state.generation >= firstGeneration);
        QVERIFY(state.generation >= lastGeneration);
        laterKills += state.generation > firstGeneration ? 1 : 0;
        lastGeneration = state.generation;
    }
    qInfo("%d of 50 kills came after more saves than the first", laterKills);

    // No temporary file of a killed save is left once another save is done:
    // only the collection, its backup, its cache and its earlier versions,
    // and a user's own file of a name like theirs.
    QVERIFY(writeFile(path + QStringLiteral(".backup"), "the user's\n"));
    Helper after({ QStringLiteral("resave"), path });
    QCOMPARE(after.finish(), 0);
    const QStringList expected { QStringLiteral("bookmarks.xml"),
        QStringLiteral("bookmarks.xml.bak"), QStringLiteral("bookmarks.xml.backups/"),
        QStringLiteral("bookmarks.xml.tbcache"), QStringLiteral("bookmarks.xml.backup") };
    QStringList left;
    const auto files = snapshot(dir.path());
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        const bool generation = it.key().startsWith(QLatin1String("bookmarks.xml.backups/"))
            && it.key().endsWith(QLatin1String(".xbel"));
        if (!expected.contains(it.key()) && !generation)
            left << it.key();
    }
    QVERIFY2(left.isEmpty(), qPrintable(left.join(QLatin1Char(' '))));
}

// A killed save's temporary file may have a name a user could have chosen
// ("bookmarks.xml.backup"): the next save removes it when it was made while
// the killed process held the lock, and leaves a user's file of such a name.
void TestManagerReliability::leftoversOfAKilledHolder()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("bookmarks.xml"));
    Helper first({ QStringLiteral("resave"), path });
    QCOMPARE(first.finish(), 0);

    // The lock of a process that is gone, taken an hour ago.
    QProcess gone;
    gone.start(QStringLiteral("sh"), { QStringLiteral("-c"), QStringLiteral("echo $$") });
    QVERIFY(gone.waitForFinished(10000));
    const QByteArray pid = gone.readAllStandardOutput().trimmed();
    QVERIFY(!pid.isEmpty());
    const QDateTime locked = QDateTime::currentDateTime().addSecs(-3600);
    const auto writeAt = [](const QString &file, const QByteArray &bytes, const QDateTime &time) {
        QFile out(file);
        return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.flush()
            && out.setFileTime(time, QFileDevice::FileModificationTime);
    };
    QVERIFY(writeAt(path + QStringLiteral(".lock"),
        pid + "\nrelhelper\n" + QSysInfo::machineHostName().toUtf8() + '\n', locked));
    QVERIFY(writeAt(path + QStringLiteral(".rcnepj"), "<xbel", locked.addSecs(2)));
    QVERIFY(writeAt(path + QStringLiteral(".bak.123456"), "<xbel", locked.addSecs(1)));
    QVERIFY(writeAt(path + QStringLiteral(".backup"), "the user's", locked.addSecs(-60)));
    QVERIFY(writeAt(path + QStringLiteral(".before"), "the user's", locked.addSecs(1800)));

    Helper after({ QStringLiteral("resave"), path });
    QCOMPARE(after.finish(), 0);
    QVERIFY(!QFile::exists(path + QStringLiteral(".rcnepj")));
    QVERIFY(!QFile::exists(path + QStringLiteral(".bak.123456")));
    QVERIFY(QFile::exists(path + QStringLiteral(".backup")));
    QVERIFY(QFile::exists(path + QStringLiteral(".before")));
    QVERIFY(!QFile::exists(path + QStringLiteral(".lock")));

    // Without a killed holder, such names stay.
    QVERIFY(writeAt(path + QStringLiteral(".abcdef"), "the user's", QDateTime::currentDateTime()));
    Helper again({ QStringLiteral("resave"), path });
    QCOMPARE(again.finish(), 0);
    QVERIFY(QFile::exists(path + QStringLiteral(".abcdef")));
}

void TestManagerReliability::alternatingWriters()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("bookmarks.xml"));
    const int size = 40;
    Helper one({ QStringLiteral("serve"), path, QStringLiteral("1"), QString::number(size) });
    Helper two({ QStringLiteral("serve"), path, QStringLiteral("2"), QString::number(size) });
    QVERIFY(one.started());
    QVERIFY(two.started());
    Helper *writers[] = { &one, &two };
    for (int generation = 1; generation <= 200; ++generation) {
        Helper *writer = writers[generation % 2];
        writer->writeLine(QStringLiteral("save %1").arg(generation));
        QCOMPARE(writer->readLine(), QStringLiteral("saved %1 1").arg(generation));
        // The save is whole, and so is the other writer's last save where
        // it is merged in (its manager had not read it before replacing all).
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QDomDocument document;
        QVERIFY(document.setContent(file.readAll()));
        QMap<int, int> generationOf;
        for (QDomElement folder
             = document.documentElement().firstChildElement(QStringLiteral("folder"));
             !folder.isNull(); folder = folder.nextSiblingElement(QStringLiteral("folder"))) {
            QDomDocument single;
            single.appendChild(single.createElement(QStringLiteral("xbel")))
                .appendChild(single.importNode(folder, true));
            const RelCollection::State state
                = RelCollection::inspectRoot(single.documentElement(), size);
            QVERIFY2(state.valid, qPrintable(state.problem));
            QVERIFY2(!generationOf.contains(state.writer), "two folders of one writer");
            generationOf.insert(state.writer, state.generation);
        }
        QCOMPARE(generationOf.value(generation % 2 ? 2 : 1), generation);
    }
    QCOMPARE(one.finish(), 0);
    QCOMPARE(two.finish(), 0);
    QVERIFY2(one.sanitizerClean(), one.stderrOutput().constData());
    QVERIFY2(two.sanitizerClean(), two.stderrOutput().constData());
}

void TestManagerReliability::concurrentWriters()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("bookmarks.xml"));
    const int size = 40;
    QVERIFY(writeCollection(path, 1, 0, size));
    const auto burstOf = [&](int writer) {
        return QStringList { QStringLiteral("burst"), path, QString::number(writer),
            QString::number(size), QStringLiteral("1"), QStringLiteral("100") };
    };
    Helper one(burstOf(1));
    Helper two(burstOf(2));
    QVERIFY(one.started());
    QVERIFY(two.started());
    // Read while both replace the file, without any turn-taking.
    int reads = 0;
    while (one.running() || two.running()) {
        const RelCollection::State state = RelCollection::inspectFile(path, size);
        QVERIFY2(state.valid, qPrintable(state.problem));
        ++reads;
    }
    QCOMPARE(one.finish(), 0);
    QCOMPARE(two.finish(), 0);
    QVERIFY2(one.sanitizerClean(), one.stderrOutput().constData());
    QVERIFY2(two.sanitizerClean(), two.stderrOutput().constData());
    const RelCollection::State last = RelCollection::inspectFile(path, size);
    QVERIFY2(last.valid, qPrintable(last.problem));
    QCOMPARE(last.generation, 100);
    QVERIFY(reads > 0);
}

void TestManagerReliability::externalManagerFollowsRewrites()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("bookmarks.xml"));
    const int size = 20;
    QVERIFY(writeCollection(path, 1, 0, size));

    VelBookmarkManager *manager = VelBookmarkManager::managerForExternalFile(path);
    const std::unique_ptr<VelBookmarkManager> owner(manager);
    QCOMPARE(RelCollection::inspectRoot(manager->root().internalElement(), size).generation, 0);

    // Every re-read replaces the document; each must come with a signal, and
    // each document the manager shows must be a whole collection.
    QDomElement rootAtSignal = manager->root().internalElement();
    int lastGeneration = 0;
    QString problem;
    QSignalSpy spy(manager, &VelBookmarkManager::changed);
    connect(manager, &VelBookmarkManager::changed, this, [&] {
        rootAtSignal = manager->root().internalElement();
        const RelCollection::State state = RelCollection::inspectRoot(rootAtSignal, size);
        if (!state.valid)
            problem = state.problem;
        else if (state.generation < lastGeneration)
            problem = QStringLiteral("went back to generation %1").arg(state.generation);
        lastGeneration = state.generation;
    });

    Helper writer({ QStringLiteral("burst"), path, QStringLiteral("1"), QString::number(size),
        QStringLiteral("1"), QStringLiteral("100") });
    QVERIFY(writer.started());
    QTRY_VERIFY_WITH_TIMEOUT(!writer.running(), 30000);
    QCOMPARE(writer.finish(), 0);
    QVERIFY2(writer.sanitizerClean(), writer.stderrOutput().constData());

    QTRY_COMPARE_WITH_TIMEOUT(lastGeneration, 100, 10000);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QVERIFY(manager->root().internalElement() == rootAtSignal);
    // Reports still on their way must not take it anywhere else.
    QTest::qWait(300);
    QVERIFY(manager->root().internalElement() == rootAtSignal);
    QCOMPARE(RelCollection::inspectRoot(manager->root().internalElement(), size).generation, 100);
    QVERIFY(!spy.isEmpty());
    for (const QList<QVariant> &arguments : qAsConst(spy)) {
        QCOMPARE(arguments.at(0).toString(), QString(QLatin1String("")));
        QVERIFY(!arguments.at(0).toString().isNull());
        QVERIFY(arguments.at(1).toString().isNull());
    }
    qInfo("%d re-reads for 100 rewrites", int(spy.count()));
}

void TestManagerReliability::oneManagerForManyThreads()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (int round = 0; round < 20; ++round) {
        const QString path = dir.filePath(QStringLiteral("round%1.xml").arg(round));
        constexpr int threadCount = 16;
        VelBookmarkManager *found[threadCount] = {};
        std::atomic<int> waiting { threadCount };
        std::vector<std::unique_ptr<QThread>> threads;
        for (int i = 0; i < threadCount; ++i) {
            threads.emplace_back(QThread::create([&, i] {
                // Start together, to meet in the registry.
                --waiting;
                while (waiting.load() > 0)
                    QThread::yieldCurrentThread();
                found[i] = VelBookmarkManager::managerForFile(path, QStringLiteral("threads"));
            }));
            threads.back()->start();
        }
        for (const auto &thread : threads)
            QVERIFY(thread->wait(10000));
        const std::unique_ptr<VelBookmarkManager> manager(found[0]);
        QVERIFY(manager);
        for (VelBookmarkManager *other : found)
            QCOMPARE(other, manager.get());
        QCOMPARE(VelBookmarkManager::managerForFile(path, QString()), manager.get());
    }
}

void TestManagerReliability::failedWritesKeepFile()
{
    const QString fiuRun = QStandardPaths::findExecutable(QStringLiteral("fiu-run"));
    if (fiuRun.isEmpty())
        QSKIP("fiu-run (Debian's fiu-utils) is not installed");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("bookmarks.xml"));
    QVERIFY(writeCollection(path, 1, 1, 20));
    const auto before = snapshot(dir.path(), false);

    // Every write(2) of the helper fails; reading the old file still works.
    Helper helper({ QStringLiteral("save"), QStringLiteral("200"), path },
        failingCalls(fiuRun, QStringLiteral("posix/io/rw/write")));
    // No save done, the failure reported through the error signal.
    QCOMPARE(helper.finish(), 1);
    QVERIFY2(helper.sanitizerClean(), helper.stderrOutput().constData());
    const QString changed = changes(before, snapshot(dir.path(), false));
    QVERIFY2(changed.isEmpty(), qPrintable(changed));
    QVERIFY(RelCollection::inspectFile(path, 20).valid);
}

void TestManagerReliability::failedReadsKeepFile()
{
    const QString fiuRun = QStandardPaths::findExecutable(QStringLiteral("fiu-run"));
    if (fiuRun.isEmpty())
        QSKIP("fiu-run (Debian's fiu-utils) is not installed");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("bookmarks.xml"));
    QVERIFY(writeCollection(path, 1, 1, 20));
    QVERIFY(writeFile(path + QStringLiteral(".bak"), "an earlier backup\n"));
    const auto before = snapshot(dir.path());

    // Every read(2) of the helper fails: the collection it shows is empty,
    // and its save must not replace the file, nor the backup.
    Helper helper({ QStringLiteral("save"), QStringLiteral("20"), path },
        failingCalls(fiuRun, QStringLiteral("posix/io/rw/read")));
    // No save done; the failed read and the refused save each reported.
    QCOMPARE(helper.finish(), 2);
    const QByteArray output = helper.process.readAllStandardOutput();
    QVERIFY2(output.contains("error Unable to read bookmarks from " + QFile::encodeName(path)),
        output.constData());
    QVERIFY2(output.contains("error " + saveFailureText.toUtf8()), output.constData());
    const QByteArray log = helper.stderrOutput();
    QVERIFY2(log.contains("can't read \"" + QFile::encodeName(path)), log.constData());
    QVERIFY2(helper.sanitizerClean(), log.constData());
    const QString changed = changes(before, snapshot(dir.path()));
    QVERIFY2(changed.isEmpty(), qPrintable(changed));
}

void TestManagerReliability::twoEditorsLoseNothing()
{
    // Two programs edit one collection through their own regular managers,
    // each edit saved at once. Each follows the other's saves, so with edits
    // at least 100 ms apart every one of them is in the file at the end.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("bookmarks.xml"));
    Helper one({ QStringLiteral("edit"), path, QStringLiteral("1") });
    Helper two({ QStringLiteral("edit"), path, QStringLiteral("2") });
    QVERIFY(one.started());
    QVERIFY(two.started());
    Helper *editors[] = { &one, &two };
    constexpr int edits = 30;
    QString order;
    for (int edit = 1; edit <= edits; ++edit) {
        const int who = QRandomGenerator::global()->bounded(2);
        order += QString::number(who + 1);
        editors[who]->writeLine(QStringLiteral("add %1").arg(edit));
        QCOMPARE(editors[who]->readLine(), QStringLiteral("added %1").arg(edit));
        QThread::msleep(100);
    }
    QCOMPARE(one.finish(), 0);
    QCOMPARE(two.finish(), 0);
    const QByteArray log = one.stderrOutput() + two.stderrOutput();
    QVERIFY2(one.sanitizerClean() && two.sanitizerClean(), log.constData());

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QDomDocument document;
    QVERIFY(document.setContent(file.readAll()));
    QStringList found;
    for (QDomElement bookmark
         = document.documentElement().firstChildElement(QStringLiteral("bookmark"));
         !bookmark.isNull(); bookmark = bookmark.nextSiblingElement(QStringLiteral("bookmark")))
        found << bookmark.attribute(QStringLiteral("href")).section(QLatin1Char('/'), -1);
    QStringList expected;
    for (int edit = 1; edit <= edits; ++edit)
        expected << QString::number(edit);
    QVERIFY2(found == expected,
        qPrintable(QStringLiteral("editors %1 left %2").arg(order, found.join(QLatin1Char(' ')))));
    // Saves that came before the other's change was read in, if any.
    qInfo("%d saves found another program's version",
        int(log.count("was changed by another program")));
}

namespace {

std::function<void(const QString &)> s_onMessage;
QtMessageHandler s_previousHandler = nullptr;

void forwardMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (s_onMessage)
        s_onMessage(message);
    s_previousHandler(type, context, message);
}

} // namespace

void TestManagerReliability::registryFreeWhileReading()
{
    // While one thread's new manager reads its file, and keeps a copy of the
    // damage it found there, another thread asks for another manager: the
    // registry must not make it wait for that file system.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("damaged.xml"));
    QVERIFY(writeFile(path, "<xbel><folder><title>cut off"));
    const QString other = dir.filePath(QStringLiteral("other.xml"));

    VelBookmarkManager *otherManager = nullptr;
    std::unique_ptr<QThread> asker;
    bool answered = false;
    s_onMessage = [&](const QString &message) {
        if (asker || !message.startsWith(QLatin1String("Damaged bookmark file")))
            return;
        asker.reset(QThread::create(
            [&] { otherManager = VelBookmarkManager::managerForFile(other, QString()); }));
        asker->start();
        answered = asker->wait(3000);
    };
    s_previousHandler = qInstallMessageHandler(forwardMessage);
    QTest::ignoreMessage(
        QtWarningMsg, QRegularExpression(QStringLiteral("^Damaged bookmark file ")));
    const std::unique_ptr<VelBookmarkManager> manager(
        VelBookmarkManager::managerForExternalFile(path));
    qInstallMessageHandler(s_previousHandler);
    s_onMessage = nullptr;

    QVERIFY(asker);
    QVERIFY(asker->wait(10000));
    const std::unique_ptr<VelBookmarkManager> otherOwner(otherManager);
    QVERIFY(answered);
    QVERIFY(otherManager);
    QCOMPARE(VelBookmarkManager::managerForFile(other, QString()), otherManager);
    QCOMPARE(VelBookmarkManager::managerForExternalFile(path), manager.get());
}

namespace {

// A small tmpfs over dir, gone again with the object; mounted() false where
// this process may not mount one.
class SmallFileSystem
{
public:
    SmallFileSystem(const QString &dir, const char *size)
        : path(QFile::encodeName(dir))
    {
        const QByteArray options = QByteArray("size=") + size;
        ok = geteuid() == 0
            && mount("tmpfs", path.constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData())
                == 0;
    }
    ~SmallFileSystem()
    {
        if (ok)
            umount2(path.constData(), MNT_DETACH);
    }
    bool mounted() const { return ok; }

    // Fills it up to the given number of free bytes, with a file in it.
    bool fillLeaving(qint64 bytes) const
    {
        struct statvfs fs;
        if (statvfs(path.constData(), &fs) != 0)
            return false;
        const qint64 fillerSize = qint64(fs.f_bavail) * fs.f_frsize - bytes;
        return fillerSize > 0
            && writeFile(QFile::decodeName(path) + QStringLiteral("/filler"),
                QByteArray(int(fillerSize), 'x'));
    }

private:
    QByteArray path;
    bool ok = false;
};

} // namespace

void TestManagerReliability::fullFileSystemKeepsFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const SmallFileSystem fs(dir.path(), "256k");
    if (!fs.mounted())
        QSKIP("cannot mount a small tmpfs here (needs root)");

    const QString path = dir.filePath(QStringLiteral("bookmarks.xml"));
    QVERIFY(writeCollection(path, 1, 1, 20));
    // Leave a few pages: the new, larger collection begins to be written and
    // then runs out of space part way.
    QVERIFY(fs.fillLeaving(3 * 4096));
    const auto before = snapshot(dir.path(), false);

    Helper helper({ QStringLiteral("save"), QStringLiteral("2000"), path });
    QCOMPARE(helper.finish(), 1);
    const QByteArray log = helper.stderrOutput();
    QCOMPARE(log.count(saveFailureText.toUtf8()), 1);
    QVERIFY2(helper.sanitizerClean(), log.constData());
    // The system's own reason, not an unknown error.
    const QByteArray output = helper.process.readAllStandardOutput();
    QVERIFY2(output.contains("No space left on device"), output.constData());
    const QString changed = changes(before, snapshot(dir.path(), false));
    QVERIFY2(changed.isEmpty(), qPrintable(changed));
    QVERIFY(RelCollection::inspectFile(path, 20).valid);
}

void TestManagerReliability::fullFileSystemBackup()
{
    // Room for the new, small collection but not for the backup of the large
    // one it replaces: the save is done and says so, the failed backup is
    // reported, and no older backup is left that claims to be the version
    // before this save.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const SmallFileSystem fs(dir.path(), "1m");
    if (!fs.mounted())
        QSKIP("cannot mount a small tmpfs here (needs root)");
    const QString path = dir.filePath(QStringLiteral("bookmarks.xml"));
    QVERIFY(writeCollection(path, 1, 1, 2000));
    QVERIFY(writeFile(path + QStringLiteral(".bak"), "an earlier backup\n"));
    QVERIFY(QFileInfo(path).size() > 32 * 4096);
    QVERIFY(fs.fillLeaving(16 * 4096));

    Helper helper({ QStringLiteral("save"), QStringLiteral("20"), path });
    // One save done, one error signal.
    QCOMPARE(helper.finish(), 11);
    const QByteArray output = helper.process.readAllStandardOutput();
    QVERIFY2(
        output.contains("error The backup copy of " + QFile::encodeName(path)), output.constData());
    QVERIFY2(output.contains("No space left on device"), output.constData());
    QVERIFY2(helper.sanitizerClean(), helper.stderrOutput().constData());
    QVERIFY(!QFileInfo::exists(path + QStringLiteral(".bak")));
    QVERIFY(RelCollection::inspectFile(path, 20).valid);
}

void TestManagerReliability::savesAlikeInEveryProcess()
{
    // Qt's DOM orders attributes by a hash seeded anew in every process: the
    // same collection saved by two programs must still be the same file.
    QFile sample(VelTest::samplePath(QStringLiteral("xbel/dwvisser-floccus-bookmarks.xbel")));
    QVERIFY(sample.open(QIODevice::ReadOnly));
    const QByteArray many = "<xbel><bookmark href=\"h\" id=\"1\" added=\"a\" modified=\"m\" "
                            "visited=\"v\" icon=\"i\" toolbar=\"no\" folded=\"yes\"/></xbel>";
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (const QByteArray &original : { sample.readAll(), many }) {
        QByteArray first;
        for (int run = 0; run < 4; ++run) {
            const QString path = dir.filePath(QStringLiteral("copy%1.xml").arg(run));
            QVERIFY(writeFile(path, original));
            Helper helper({ QStringLiteral("resave"), path });
            QCOMPARE(helper.finish(), 0);
            QFile saved(path);
            QVERIFY(saved.open(QIODevice::ReadOnly));
            const QByteArray bytes = saved.readAll();
            QVERIFY(bytes != original);
            if (run == 0)
                first = bytes;
            else
                QVERIFY2(bytes == first,
                    qPrintable(QStringLiteral("run %1 saved other bytes").arg(run)));
        }
    }
}

VELTEST_MAIN(TestManagerReliability)

#include "tst_managerreliability.moc"
