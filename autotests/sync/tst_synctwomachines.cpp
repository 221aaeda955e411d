// Two library processes, each with a home of its own (two machines), edit
// at random and sync through one WebDAV server; at the end both collections
// hold every edit of both. SYNC_STRESS_SECONDS sets the length of the run (default 60 s).

#include "davserver.h"
#include "syncnotation.h"
#include "velsynclocal_p.h"

#include <veltest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <memory>

class SyncTwoMachinesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void randomEdits();
};

namespace {

struct Machine
{
    QString name;
    // Removed with its contents when the Machine is destroyed, so everything read from it has to
    // be read before that.
    QTemporaryDir home;
    QString collection() const { return home.filePath(QStringLiteral("bookmarks.xml")); }
    // A JSON object written by the helper: each key is the title of an entry, each value the title
    // of its folder, empty for the top level.
    QString expected() const { return home.filePath(QStringLiteral("expected.json")); }

    // Returns without waiting; the caller owns the process and must wait for it. The helper takes
    // its arguments by position, so their order here has to match what it reads.
    void start(QProcess &process, const DavServer &server, int seconds, int seed,
        const QString &expectedPath) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Pointing all of them at one private directory keeps the settings, data and caches of the
        // two processes apart, as on two machines.
        for (const char *variable :
            { "HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR" })
            env.insert(QLatin1String(variable), home.path());
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        env.insert(QStringLiteral("SYNC_PASSWORD"), DavServer::password());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(env);
        // Errors and normal output arrive in one stream, so a single readAll() gives the whole
        // log.
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral(SYNC_HELPER_PATH),
            { collection(), server.url().toString(), DavServer::user(), QString::number(seconds),
                QString::number(seed), name, expectedPath });
    }

    VelSyncTree tree() const
    {
        QFile file(collection());
        if (!file.open(QIODevice::ReadOnly))
            return VelSyncTree();
        QDomDocument document;
        document.setContent(&file);
        return VelSyncLocal(document.documentElement()).tree();
    }
};

// Returns the title of the folder holding the first entry with this title, so titles must be
// unique for a definite answer. An empty result means the top level if found is true, and no such
// entry if it is false.
QString folderOf(const VelSyncTree &tree, const QString &title, bool *found)
{
    *found = false;
    for (auto it = tree.entries.constBegin(); it != tree.entries.constEnd(); ++it) {
        if (it.key() != VelSyncTree::rootId() && it->title == title) {
            *found = true;
            return it->parent == VelSyncTree::rootId() ? QString()
                                                       : tree.entries.value(it->parent).title;
        }
    }
    return QString();
}

} // namespace

void SyncTwoMachinesTest::randomEdits()
{
    DavServer server;
    const QString problem = server.start();
    if (!problem.isEmpty())
        QSKIP(qPrintable(problem));
    const int seconds = qEnvironmentVariableIsSet("SYNC_STRESS_SECONDS")
        ? qEnvironmentVariableIntValue("SYNC_STRESS_SECONDS")
        : 60;
    // Between 0 and 99999. B gets the next number, so 4711 gives A 4711 and B 4712 and their edits
    // differ.
    const int seed = int(QRandomGenerator::global()->bounded(100000));
    qInfo("seed %d, %d s", seed, seconds);

    Machine machines[2];
    machines[0].name = QStringLiteral("A");
    machines[1].name = QStringLiteral("B");
    // Declared after the machines and so destroyed before them: no process outlives the home it
    // works in.
    QProcess processes[2];
    // Both are started before either is waited for, so that their edits and syncs overlap.
    for (int i = 0; i < 2; ++i)
        machines[i].start(processes[i], server, seconds, seed + i, machines[i].expected());
    for (int i = 0; i < 2; ++i) {
        // Two minutes on top of the editing time: a run of 60 s may take 180000 ms.
        if (!processes[i].waitForFinished((seconds + 120) * 1000)) {
            // What they logged tells why (a lock nobody releases, say).
            for (int k = 0; k < 2; ++k) {
                // Both are stopped, not only the late one, and waited for so that their output is
                // complete. If A had already finished, its log was printed earlier and is empty
                // here.
                processes[k].kill();
                processes[k].waitForFinished();
                qInfo("%s: %s", qPrintable(machines[k].name),
                    processes[k].readAll().trimmed().constData());
            }
            QFAIL("the machines did not finish their edits in time");
        }
        const QByteArray output = processes[i].readAll().trimmed();
        QVERIFY2(processes[i].exitCode() == 0, output.constData());
        qInfo("%s: %s", qPrintable(machines[i].name), output.constData());
    }
    // One more sync each picks up the other's last edits.
    for (int i = 0; i < 2; ++i) {
        QProcess last;
        // Zero seconds leave no time for edits. The separate path keeps expected.json from the
        // timed run intact. Waiting inside the loop puts A's sync before B's; the trees can only
        // be equal below if B then sends nothing new, as A does not sync again.
        machines[i].start(last, server, 0, seed, machines[i].home.filePath(QStringLiteral("none")));
        QVERIFY(last.waitForFinished(120000));
        QVERIFY2(last.exitCode() == 0, last.readAll().constData());
    }

    const VelSyncTree first = machines[0].tree();
    const VelSyncTree second = machines[1].tree();
    // Compared as text, so a failure shows where they differ. Once they are equal, checking the
    // first tree covers both.
    QCOMPARE(Notation::render(first), Notation::render(second));
    int entries = 0;
    for (const Machine &machine : machines) {
        QFile file(machine.expected());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonObject expected = QJsonDocument::fromJson(file.readAll()).object();
        for (auto it = expected.constBegin(); it != expected.constEnd(); ++it) {
            bool found = false;
            const QString folder = folderOf(first, it.key(), &found);
            QVERIFY2(found, qPrintable(it.key()));
            QCOMPARE(folder, it.value().toString());
        }
        // Each machine adds one entry beyond those its file lists: files with 5 and 7 titles make
        // 6 + 8 = 14.
        entries += expected.size() + 1;
    }
    // Nothing removed came back, nothing came twice.
    QCOMPARE(first.count(), entries);
}

VELTEST_MAIN(SyncTwoMachinesTest)

#include "tst_synctwomachines.moc"
