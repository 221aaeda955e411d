// Programs editing one collection at the same time, as real processes: the
// command-line tool and a host. No edit of any of them may be lost.
#include "veltest.h"

#include <QDir>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <memory>
#include <vector>

namespace {

// How long each run of writers lasts; VEL_STRESS_SECONDS makes it longer.
int stressSeconds(int fallback)
{
    // An unset variable or one that is not a number reads as 0, so these and negative values fall
    // back to the caller's default.
    const int seconds = qEnvironmentVariableIntValue("VEL_STRESS_SECONDS");
    return seconds > 0 ? seconds : fallback;
}

// A file that can't be opened gives the same empty array as an empty one, so compare the result
// only with content that is not empty.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces whatever the file held. The flush makes a write error that buffering would hide show up
// in the result.
bool writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.flush();
}

struct ToolRun
{
    // Also the value for a run that did not end normally, so a crash can't pass for one of the
    // tool's own exit codes.
    int exitCode = -1;
    QByteArray output;
    QByteArray errors;
};

// Blocks until the tool has ended. The process object is local and needs no event loop, so several
// writer threads can call this at once.
ToolRun runTool(const QString &path, const QStringList &arguments)
{
    QProcess process;
    process.start(
        QStringLiteral(VEL_TOOL_PATH), QStringList { QStringLiteral("--file"), path } + arguments);
    ToolRun run;
    // A tool that hangs for a minute is killed and waited for. It then counts as crashed, so the
    // caller sees exit code -1 instead of a stuck test.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.output = process.readAllStandardOutput();
    run.errors = process.readAllStandardError();
    return run;
}

// The collection every run starts from: a folder of entries that removals
// and moves take from, so that those stay well-defined while others add.
constexpr int poolSize = 60;
// Titles p0 to p59 are all different, so an entry that was doubled or dropped can be told from one
// that only moved.
QByteArray startCollection()
{
    QByteArray xml
        = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xbel><folder><title>pool</title>";
    for (int i = 0; i < poolSize; ++i)
        xml += "<bookmark href=\"https://pool.example/" + QByteArray::number(i) + "\"><title>p"
            + QByteArray::number(i) + "</title></bookmark>";
    return xml + "</folder></xbel>\n";
}

struct Contents
{
    QStringList rootTitles; // bookmarks directly in the root
    QStringList poolTitles;
    bool valid = false;
};

// Reads the file with a plain XML parser, independently of the tool. If it can't be opened or
// parsed, valid stays false and the lists stay empty, so callers check valid before they trust a
// count.
Contents readContents(const QString &path)
{
    Contents contents;
    QFile file(path);
    QDomDocument document;
    if (!file.open(QIODevice::ReadOnly) || !document.setContent(file.readAll()))
        return contents;
    const QDomElement root = document.documentElement();
    // Visits direct children only: a bookmark that ended up inside the folder is not counted as
    // one of the root.
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (e.tagName() == QLatin1String("bookmark"))
            contents.rootTitles << e.firstChildElement(QStringLiteral("title")).text();
    }
    const QDomElement pool = root.firstChildElement(QStringLiteral("folder"));
    for (QDomElement e = pool.firstChildElement(QStringLiteral("bookmark")); !e.isNull();
         e = e.nextSiblingElement(QStringLiteral("bookmark")))
        contents.poolTitles << e.firstChildElement(QStringLiteral("title")).text();
    // The first folder must still be the pool; otherwise the pool titles gathered above would
    // belong to something else.
    contents.valid
        = pool.firstChildElement(QStringLiteral("title")).text() == QLatin1String("pool");
    return contents;
}

// What one writer did and saw.
struct WriterLog
{
    // Only titles whose tool run returned 0, so each of them has to be in the file at the end.
    QStringList added;
    int removed = 0;
    int moved = 0;
    QStringList failures;
};

// Adds to the root, moves the pool's first entry to its end, or removes it,
// 10 to 200 ms apart, until the time is up. The pool never runs dry: each
// writer removes at most its share of it.
void runWriter(const QString &path, int writer, int seconds, int maxRemovals, WriterLog *log)
{
    // A fixed seed for each writer (17 for writer 0, 7936 for writer 1) repeats its sequence of
    // random numbers in each run; how the processes interleave still varies.
    QRandomGenerator random(quint32(writer * 7919 + 17));
    QElapsedTimer timer;
    timer.start();
    // The time is checked only between edits, so the last tool run may end well after the limit
    // and callers must wait longer than the given seconds. The counter also advances after a
    // failure, so no title is used twice.
    for (int n = 0; timer.elapsed() < seconds * 1000; ++n) {
        const int choice = random.bounded(10);
        QStringList arguments;
        QString title;
        // Of ten choices, 0 to 5 add, 6 and 7 move, 8 and 9 remove. Once the removals are used up
        // everything becomes an add, so a maximum of 0 gives a writer that only adds.
        if (choice < 6 || log->removed >= maxRemovals) {
            title = QStringLiteral("w%1-%2").arg(writer).arg(n);
            arguments << QStringLiteral("add") << title
                      << QStringLiteral("https://example.org/%1/%2").arg(writer).arg(n);
        } else if (choice < 8) {
            arguments << QStringLiteral("mv") << QStringLiteral("/0/0")
                      << QStringLiteral("--folder") << QStringLiteral("/0");
        } else {
            arguments << QStringLiteral("rm") << QStringLiteral("/0/0");
        }
        const ToolRun run = runTool(path, arguments);
        // A refused edit is logged with the tool's error text and left out of the counts, so it is
        // not mistaken for a lost one.
        if (run.exitCode != 0) {
            log->failures << arguments.join(QLatin1Char(' ')) + QStringLiteral(": ")
                    + QString::fromLocal8Bit(run.errors);
        } else if (!title.isEmpty()) {
            // Only adds set a title, so a title that is not empty tells them from moves and
            // removals.
            log->added << title;
        } else if (arguments.first() == QLatin1String("rm")) {
            ++log->removed;
        } else {
            ++log->moved;
        }
        QThread::msleep(10 + random.bounded(190));
    }
}

} // namespace

// Each test function makes its own temporary directory and collection, so none depends on what
// another left behind.
class TestConcurrentEdits : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void toolWriters_data();
    void toolWriters();
    void hostBesideTool();
    void addsStartedTogether();
    void damagedCollectionNotRewritten();
    void backupsAndRestore();
};

void TestConcurrentEdits::toolWriters_data()
{
    QTest::addColumn<int>("writers");
    QTest::newRow("2 writers") << 2;
    QTest::newRow("4 writers") << 4;
    QTest::newRow("8 writers") << 8;
}

void TestConcurrentEdits::toolWriters()
{
    QFETCH(int, writers);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("bookmarks.xml"));
    QVERIFY(writeFile(path, startCollection()));

    const int seconds = stressSeconds(4);
    // Sized once and never resized, because the threads keep pointers to the elements. Each thread
    // writes only its own log, and the logs are read after the threads have ended, so no lock is
    // needed.
    std::vector<WriterLog> logs(writers);
    std::vector<std::unique_ptr<QThread>> threads;
    for (int w = 0; w < writers; ++w) {
        // Dividing by one more than the number of writers leaves entries over: 2 writers take at
        // most 20 each of the 60, 8 writers at most 6 each, which leaves at least 12. So "/0/0"
        // always has an entry to name.
        threads.emplace_back(
            QThread::create(runWriter, path, w, seconds, poolSize / (writers + 1), &logs[w]));
        threads.back()->start();
    }
    // The two extra minutes cover a last tool run that uses up its own limit of one minute.
    for (auto &thread : threads)
        QVERIFY(thread->wait(seconds * 1000 + 120000));

    const Contents contents = readContents(path);
    QVERIFY(contents.valid);
    int adds = 0;
    int removals = 0;
    QStringList lost;
    QStringList failures;
    for (const WriterLog &log : logs) {
        adds += log.added.size();
        removals += log.removed;
        failures += log.failures;
        for (const QString &title : log.added) {
            // Exactly one is required, so an add that was applied twice is reported here as well.
            if (contents.rootTitles.count(title) != 1)
                lost << title;
        }
    }
    // Every removal took a different entry of the pool, every move kept it.
    const int poolLeft = contents.poolTitles.size();
    // The size alone could hide an error: one entry lost and another doubled still add up.
    // Comparing with the distinct titles catches that.
    QStringList distinct = contents.poolTitles;
    distinct.removeDuplicates();
    // Printed before the checks, so the figures are there for a failing run too.
    qInfo("%d writers: %d adds, %d lost (%.1f %%); %d removals, pool %d of %d expected", writers,
        adds, int(lost.size()), adds ? 100.0 * lost.size() / adds : 0.0, removals, poolLeft,
        poolSize - removals);
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
    QVERIFY2(lost.isEmpty(), qPrintable(QStringLiteral("lost: ") + lost.join(QLatin1Char(' '))));
    QCOMPARE(poolLeft, poolSize - removals);
    QCOMPARE(distinct.size(), poolLeft);
    // Without this, a run in which nobody added anything would pass with nothing lost.
    QVERIFY(adds > 0);
}

void TestConcurrentEdits::hostBesideTool()
{
    // A host that edits through managerForFile and emitChanged, following the
    // file as it changes, beside the tool adding to the same collection.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("bookmarks.xml"));
    QVERIFY(writeFile(path, startCollection()));
    QProcess host;
    host.start(
        QStringLiteral(RELHELPER_PATH), { QStringLiteral("edit"), path, QStringLiteral("1") });
    QVERIFY(host.waitForStarted());

    const int seconds = stressSeconds(4);
    WriterLog toolLog;
    // No removals allowed means that each step of this writer is an add, so its whole log can be
    // looked up in the root.
    std::unique_ptr<QThread> tool(QThread::create(runWriter, path, 2, seconds, 0, &toolLog));
    tool->start();
    QElapsedTimer timer;
    timer.start();
    int hostAdds = 0;
    while (timer.elapsed() < seconds * 1000) {
        host.write(QByteArray("add ") + QByteArray::number(++hostAdds) + '\n');
        // Output may arrive in pieces, so this waits for a whole line. If the host ends or is
        // silent for 20 seconds the loop stops, and the comparison below fails on the incomplete
        // reply.
        while (!host.canReadLine() && host.waitForReadyRead(20000)) { }
        QCOMPARE(host.readLine().trimmed(), QByteArray("added ") + QByteArray::number(hostAdds));
        // The host's own loop runs meanwhile and reads in the tool's saves.
        QThread::msleep(20 + QRandomGenerator::global()->bounded(80));
    }
    QVERIFY(tool->wait(120000));
    // The end of its input is the host's signal that no more commands come. It has to precede the
    // wait, and the host must then end by itself with code 0.
    host.closeWriteChannel();
    QVERIFY(host.waitForFinished(20000));
    QCOMPARE(host.exitCode(), 0);

    const Contents contents = readContents(path);
    QVERIFY(contents.valid);
    QStringList lost;
    for (const QString &title : toolLog.added) {
        if (contents.rootTitles.count(title) != 1)
            lost << title;
    }
    int hostLost = 0;
    // The host's adds were numbered from 1 and each was acknowledged, so each number up to the
    // last must be found once.
    for (int n = 1; n <= hostAdds; ++n)
        hostLost += contents.rootTitles.count(QStringLiteral("edit %1 by 1").arg(n)) == 1 ? 0 : 1;
    qInfo("tool: %d adds, %d lost; host: %d adds, %d lost", int(toolLog.added.size()),
        int(lost.size()), hostAdds, hostLost);
    QVERIFY2(toolLog.failures.isEmpty(), qPrintable(toolLog.failures.join(QLatin1Char('\n'))));
    QVERIFY2(lost.isEmpty(), qPrintable(lost.join(QLatin1Char(' '))));
    QCOMPARE(hostLost, 0);
}

void TestConcurrentEdits::addsStartedTogether()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("bookmarks.xml"));
    QVERIFY(writeFile(path, startCollection()));
    constexpr int rounds = 20;
    for (int round = 0; round < rounds; ++round) {
        QProcess one;
        QProcess two;
        // Returns without waiting for the process, so that the second tool starts while the first
        // may still be reading or saving.
        const auto start = [&](QProcess &process, const QString &title) {
            process.start(QStringLiteral(VEL_TOOL_PATH),
                { QStringLiteral("--file"), path, QStringLiteral("add"), title,
                    QStringLiteral("https://example.org/") + title });
        };
        start(one, QStringLiteral("a%1").arg(round));
        start(two, QStringLiteral("b%1").arg(round));
        QVERIFY(one.waitForFinished(30000) && two.waitForFinished(30000));
        QCOMPARE(one.exitCode(), 0);
        QCOMPARE(two.exitCode(), 0);
    }
    // Read once after all 40 adds, so an edit that a later round dropped is noticed as well.
    const Contents contents = readContents(path);
    QVERIFY(contents.valid);
    QStringList missing;
    for (int round = 0; round < rounds; ++round) {
        for (const QString &title :
            { QStringLiteral("a%1").arg(round), QStringLiteral("b%1").arg(round) }) {
            if (contents.rootTitles.count(title) != 1)
                missing << title;
        }
    }
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char(' '))));
}

void TestConcurrentEdits::damagedCollectionNotRewritten()
{
    // Reading a damaged collection keeps a copy of it and writes nothing
    // else: no rewrite, no backup, no cache, no earlier version; an edit is
    // refused and leaves it as it is too.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("bookmarks.xml"));
    // Cut off inside a title, but with one complete bookmark before the cut: saving just the
    // readable part would change the bytes and be seen below.
    const QByteArray damaged
        = "<xbel><bookmark href=\"https://p/\"><title>p</title></bookmark><folder><title>u";
    QVERIFY(writeFile(path, damaged));
    const ToolRun list = runTool(path, { QStringLiteral("list") });
    // Listing may succeed or be refused; what this rules out is a crash or a timeout, which give
    // -1.
    QVERIFY2(list.exitCode == 0 || list.exitCode == 1, list.errors.constData());
    const ToolRun add = runTool(
        path, { QStringLiteral("add"), QStringLiteral("x"), QStringLiteral("https://x/") });
    QCOMPARE(add.exitCode, 1);
    QVERIFY2(add.errors.contains("damaged"), add.errors.constData());
    QCOMPARE(readFile(path), damaged);
    QCOMPARE(readFile(path + QStringLiteral(".corrupt")), damaged);
    // The full sorted listing, hidden files included, so a leftover lock or temporary file fails
    // the test too.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        QStringList({ QStringLiteral("bookmarks.xml"), QStringLiteral("bookmarks.xml.corrupt") }));
}

void TestConcurrentEdits::backupsAndRestore()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("bookmarks.xml"));
    const QByteArray original = startCollection();
    QVERIFY(writeFile(path, original));
    // Mode 0640 differs from the common defaults 0600 and 0644, so a kept version created with
    // default rights would be noticed.
    QVERIFY(QFile::setPermissions(path,
        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser
            | QFile::ReadGroup));
    // Versions of other days kept earlier, more than are kept.
    const QString folder = path + QStringLiteral(".backups");
    QVERIFY(QDir().mkpath(folder));
    for (int day = 1; day <= 12; ++day) {
        // The day is padded to two digits, as in 20200103-120000.xbel, so that the names sort by
        // date.
        QVERIFY(writeFile(
            folder + QStringLiteral("/202001%1-120000.xbel").arg(day, 2, 10, QLatin1Char('0')),
            "<xbel><bookmark href=\"https://day/" + QByteArray::number(day) + "\"/></xbel>"));
    }
    const auto tool = [&](const QStringList &arguments) { return runTool(path, arguments); };
    QCOMPARE(tool({ QStringLiteral("add"), QStringLiteral("one"), QStringLiteral("https://one/") })
                 .exitCode,
        0);
    QCOMPARE(tool({ QStringLiteral("add"), QStringLiteral("two"), QStringLiteral("https://two/") })
                 .exitCode,
        0);

    // The day's first save kept the version it replaced, with its rights; the
    // later one none; the oldest went.
    const ToolRun listed = tool({ QStringLiteral("backups") });
    QCOMPARE(listed.exitCode, 0);
    // 12 old versions and the one from the first add make 13, of which ten stay. The output is
    // trimmed because its last line break would otherwise count as an eleventh line.
    QCOMPARE(listed.output.trimmed().split('\n').size(), 10);
    QVERIFY2(
        listed.output.startsWith("1  " + QDate::currentDate().toString(Qt::ISODate).toLatin1()),
        listed.output.constData());
    // Compares versions by content, since the name of one made during the test depends on when it
    // runs.
    const auto keptVersions = [&] {
        QList<QByteArray> versions;
        const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files);
        for (const QFileInfo &info : files)
            versions << readFile(info.filePath());
        return versions;
    };
    QCOMPARE(keptVersions().size(), 10);
    QCOMPARE(keptVersions().count(original), 1);
    QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/20200103-120000.xbel")));
    // The boundary of the clean-up: 13 less ten removes days 1 to 3. Had the second add kept a
    // version as well, day 4 would be gone too.
    QVERIFY(QFileInfo::exists(folder + QStringLiteral("/20200104-120000.xbel")));
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files);
    for (const QFileInfo &info : files) {
        if (readFile(info.filePath()) == original)
            QCOMPARE(info.permissions(), QFile::permissions(path));
    }

    // A restore is a save: the version it replaces is kept in turn, and can
    // itself be restored.
    const QByteArray beforeRestore = readFile(path);
    QCOMPARE(tool({ QStringLiteral("restore"), QStringLiteral("1") }).exitCode, 0);
    // The starting collection has bookmarks only in its folder, so an empty root shows that both
    // adds were undone.
    QCOMPARE(readContents(path).rootTitles, QStringList());
    QCOMPARE(readContents(path).poolTitles.size(), poolSize);
    QCOMPARE(keptVersions().count(beforeRestore), 1);
    // The same number now names another version: the one the first restore replaced has become the
    // newest, so this brings both adds back.
    QCOMPARE(tool({ QStringLiteral("restore"), QStringLiteral("1") }).exitCode, 0);
    QCOMPARE(readContents(path).rootTitles,
        QStringList({ QStringLiteral("one"), QStringLiteral("two") }));

    // One more than the ten versions kept, so the number names nothing and the tool has to say so.
    const ToolRun missing = tool({ QStringLiteral("restore"), QStringLiteral("11") });
    QCOMPARE(missing.exitCode, 1);
    QVERIFY2(missing.errors.contains("no earlier version 11"), missing.errors.constData());
}

VELTEST_MAIN(TestConcurrentEdits)

#include "tst_concurrentedits.moc"
