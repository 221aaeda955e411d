// Whole syncs of two collections ("machines") through a WebDAV server the
// test starts on 127.0.0.1.

#include "davserver.h"
#include "syncnotation.h"
#include "velbookmarksync_p.h"
#include "velsynclocal_p.h"
#include "velsyncwebdav_p.h"

#include <velbookmarks.h>
#include <veltest.h>

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <memory>
#include <utime.h>

namespace {

// The sync lock sits beside this file under the same name plus ".lock"; the tests build that name
// themselves to plant, read or age a lock.
const QString serverFile = QStringLiteral("bookmarks.xbel");

void expectPlainHttpWarning()
{
    // Qt Test fails a test whose ignored message does not arrive, so this also demands the
    // warning. It must be registered before the call that logs it.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("plain HTTP")));
}

// One machine: a collection of its own and its sync, configured for the server.
class Machine
{
public:
    // The order matters: the collection file is written and closed first, because the manager is
    // then created on it, and the sync on the manager. An empty spec gives an empty collection. A
    // constructor cannot return a test failure, so problems end the program through qFatal.
    Machine(const QString &directory, const QString &name, const QString &spec, const QUrl &url)
        : path(directory + QLatin1Char('/') + name + QLatin1String(".xml"))
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)
            || file.write(Notation().xbel(spec, Notation::NoIds).toUtf8()) < 0)
            qFatal("cannot write %s", qPrintable(path));
        file.close();
        manager = VelBookmarkManager::managerForFile(path, name);
        sync = std::make_unique<VelBookmarkSync>(manager);
        // configure() logs the warning, as the test server speaks plain HTTP, so the expectation
        // has to stand before that call.
        expectPlainHttpWarning();
        const VelError error = sync->configure(url, DavServer::user());
        if (error.isError())
            qFatal("configure: %s", qPrintable(error.reason()));
        sync->setPassword(DavServer::password());
        // -1 turns off syncing after saves, so that edits made by a test stay unsynced until it
        // calls run(). Tests about automatic syncs set a delay of their own afterwards.
        sync->setSyncAfterSave(-1);
        sync->setLockPollInterval(50);
        // In milliseconds. lockHeld() relies on this limit when it checks that a failing sync
        // waited at least 1000 ms; change both together.
        sync->setLockWaitLimit(1000);
        sync->setTimeout(5000);
    }

    // Runs one sync to its end.
    VelError run()
    {
        // Tells a sync that ended from a loop that merely timed out. It also covers a signal sent
        // from inside syncNow(): quit() on a loop not yet running has no effect, so exec() must
        // then be skipped.
        bool ended = false;
        VelError outcome;
        QEventLoop loop;
        const auto done = QObject::connect(sync.get(), &VelBookmarkSync::synced, &loop, [&] {
            ended = true;
            loop.quit();
        });
        const auto failed = QObject::connect(
            sync.get(), &VelBookmarkSync::failed, &loop, [&](const VelError &error) {
                ended = true;
                outcome = error;
                loop.quit();
            });
        // Bounds the wait at 30 seconds, so a sync that signals nothing becomes an UnknownError
        // and not a hanging test. The loop is the timer's context, so a timer still pending when
        // run() returns goes with it.
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        sync->syncNow();
        if (!ended)
            loop.exec();
        // The lambdas refer to locals of this call, while the sync object lives on and may run
        // again.
        QObject::disconnect(done);
        QObject::disconnect(failed);
        if (!ended)
            return VelError(VelError::UnknownError, QStringLiteral("the sync did not end"));
        return outcome;
    }

    // A sync that must fail, logging why.
    VelError runFailing()
    {
        // The warning is required as well as silenced: a sync that unexpectedly succeeds fails the
        // test for want of the message, besides returning no error.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Sync failed: ")));
        return run();
    }

    QString tree() const
    {
        // A deep copy, so that nothing done to the elements while reading them reaches the live
        // collection.
        const QDomElement copy
            = manager->internalDocument().documentElement().cloneNode(true).toElement();
        return Notation::render(VelSyncLocal(copy).tree());
    }

    // Searches depth first in document order and returns the first match, or a null bookmark. A
    // folder's own title is tried before its contents: in "a b F{c}", looking for "c" passes a, b
    // and F and then descends into F. With equal titles the earlier entry wins, so the specs keep
    // titles distinct.
    VelBookmark find(const QString &title, VelBookmarkGroup group = VelBookmarkGroup()) const
    {
        if (group.isNull())
            group = manager->root();
        for (VelBookmark entry = group.first(); !entry.isNull(); entry = group.next(entry)) {
            if (entry.fullText() == title)
                return entry;
            if (entry.isGroup()) {
                const VelBookmark inside = find(title, entry.toGroup());
                if (!inside.isNull())
                    return inside;
            }
        }
        return VelBookmark();
    }

    // Edits, each saved as a host saves.
    void add(const QString &title, const QString &folder = QString())
    {
        // The title serves as host too, so a new entry appears as the bare title in tree(). An
        // empty folder name means the root; any other must name a folder that exists.
        VelBookmarkGroup group = folder.isEmpty() ? manager->root() : find(folder).toGroup();
        group.addBookmark(title, QUrl(QStringLiteral("https://%1/").arg(title)), QString());
        manager->emitChanged(group);
    }
    void remove(const QString &title)
    {
        const VelBookmark entry = find(title);
        entry.parentGroup().deleteBookmark(entry);
        manager->emitChanged();
    }
    void move(const QString &title, const QString &folder)
    {
        const VelBookmark entry = find(title);
        // The target is looked up before the entry is taken out. The entry handle remains usable
        // after that and is added at the end of the target: moving a into F turns "a b F{c}" into
        // "b F{c a}".
        VelBookmarkGroup target = find(folder).toGroup();
        entry.parentGroup().deleteBookmark(entry);
        target.addBookmark(entry);
        manager->emitChanged();
    }
    void rename(const QString &title, const QString &newTitle)
    {
        // The link stays as it was, so b retitled x shows as "x^b". That lets a test tell a
        // retitled entry from a new one.
        find(title).setFullText(newTitle);
        manager->emitChanged();
    }
    void setHost(const QString &title, const QString &host)
    {
        find(title).setUrl(QUrl(QStringLiteral("https://%1/").arg(host)));
        manager->emitChanged();
    }

    // Moves the collection's modification time by seconds.
    void shiftTime(int seconds)
    {
        // Works on the file's timestamp alone and leaves the content as it is. Saving sets a new
        // time, so call this after the last edit; a negative value makes the collection look older
        // than it is.
        const QByteArray name = QFile::encodeName(path);
        const time_t when = time(nullptr) + seconds;
        const utimbuf times { when, when };
        if (utime(name.constData(), &times) != 0)
            qFatal("utime %s", name.constData());
    }

    // The sync state is looked for beside the collection, under this path plus ".sync".
    QString path;
    // Not owned: no destructor here deletes it, and it outlives the Machine.
    VelBookmarkManager *manager = nullptr;
    // Owned, and the one member a test may reset early, as closedDuringSync() does. The run
    // functions need it to be set.
    std::unique_ptr<VelBookmarkSync> sync;
};

using Edit = std::function<void(Machine &)>;

// The syncs one sync object runs on its own, and whether two ever overlapped.
struct SyncCounter
{
    // The lambdas capture this, so a counter must stay at its address, and the sync must not
    // signal once the counter is gone. Connect it after any priming run, or that run is counted
    // too.
    explicit SyncCounter(VelBookmarkSync *sync)
    {
        QObject::connect(sync, &VelBookmarkSync::progress, [this](VelBookmarkSync::Stage stage) {
            if (stage != VelBookmarkSync::Locking)
                return;
            // Reaching the Locking stage counts as the start of a run, so before it is added the
            // two counts must agree. With started 1 and ended 0, a second Locking means two runs
            // at once. The flag stays set, so a later balanced run cannot hide the overlap.
            overlapped = overlapped || started != ended;
            ++started;
        });
        QObject::connect(sync, &VelBookmarkSync::synced, [this] { ++ended; });
        QObject::connect(sync, &VelBookmarkSync::failed, [this](const VelError &error) {
            ++ended;
            failures.append(error.reason());
        });
    }

    int started = 0;
    // Counts failed runs as well as successful ones; otherwise a single failure would make the
    // next run look like an overlap.
    int ended = 0;
    bool overlapped = false;
    QStringList failures;
};

// The server's file with a bookmark another machine added.
QByteArray withBookmark(const QByteArray &file, const QByteArray &title, int id)
{
    // The entry goes in at root level, after the existing ones. The title is inserted unescaped
    // and doubles as host, so it must be plain text, and the id must not be taken in the file; the
    // callers pass 99.
    QByteArray copy = file;
    return copy.replace("</xbel>",
        "<bookmark href=\"https://" + title + "/\" id=\"" + QByteArray::number(id) + "\"><title>"
            + title + "</title></bookmark></xbel>");
}

// Renders the file in the same notation as Machine::tree(), so one expected string serves both
// sides and differences in ids or layout do not matter. Tests that care about bytes compare the
// file itself.
QString serverTree(DavServer &server)
{
    VelSyncTree tree;
    QString reason;
    VelSyncFormat::read(server.get(serverFile), &tree, &reason);
    return Notation::render(tree);
}

// A file that cannot be opened reads as empty, the same as an empty file.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Lets an Edit travel through a test data column (addColumn and QFETCH). The macro specialises a
// Qt template and so has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Edit)

class SyncServerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls init() and cleanup() around each row of data, so a row starts with a server of
    // its own, while the temporary directory and the machine counter last for the whole run. A
    // slot ending in _data fills the rows of the slot it is named after.
    void init();
    void cleanup();
    void scenario_data();
    void scenario();
    void offlineEdits();
    void lockHeld();
    void lockRenewed_data();
    void lockRenewed();
    void lockTakeover_data();
    void lockTakeover();
    void lockIgnored();
    void ownLockLeftBehind();
    void lockLost_data();
    void lockLost();
    void closedDuringSync_data();
    void closedDuringSync();
    void refusals_data();
    void refusals();
    void extensionFile();
    void passwordNeverStored();
    void syncAfterSave();
    void saveBurst();
    void saveDuringSync();
    void onInterval();
    void apacheServer();

private:
    // Collections are never removed during the run: their managers live on
    // and follow their files.
    std::unique_ptr<Machine> machine(const QString &name, const QString &spec = QString())
    {
        // The counter keeps paths distinct across rows, giving "1-a.xml", "2-b.xml", then
        // "3-a.xml". Reusing a path would meet the manager and state file of an earlier row. Call
        // it after init(), since it takes the server's URL.
        return std::make_unique<Machine>(m_dir.path(),
            QStringLiteral("%1-%2").arg(++m_machines).arg(name), spec, m_server->url());
    }

    QTemporaryDir m_dir;
    int m_machines = 0;
    std::unique_ptr<DavServer> m_server;
};

void SyncServerTest::init()
{
    m_server = std::make_unique<DavServer>();
    // An empty string means the server is up. Anything else is the reason it could not start here,
    // which skips the test and does not fail it.
    const QString problem = m_server->start();
    if (!problem.isEmpty())
        QSKIP(qPrintable(problem));
}

void SyncServerTest::cleanup()
{
    // Runs after a failed test too, so a server does not outlive the row it was made for.
    m_server.reset();
}

void SyncServerTest::scenario_data()
{
    QTest::addColumn<QString>("initialA");
    QTest::addColumn<QString>("initialB");
    QTest::addColumn<bool>("primed"); // both synced once before the edits
    QTest::addColumn<Edit>("editA");
    QTest::addColumn<Edit>("editB");
    // What both collections and the server's file must come to, in the notation of
    // Machine::tree().
    QTest::addColumn<QString>("expected");

    const Edit none = [](Machine &) {};
    QTest::newRow("first sync from here") << "a F{b}"
                                          << "" << false << none << none << "a F{b}";
    QTest::newRow("first sync into here") << ""
                                          << "a F{b}" << false << none << none << "a F{b}";
    // Neither side has synced before, so entries can be matched only by what they are: b, F and c
    // exist on both and appear once, while d and e, known to B alone, are added. A's order leads.
    QTest::newRow("first sync, both full")
        << "a b F{c}"
        << "b F{c d} e" << false << none << none << "a b F{c d} e";

    // The primed rows leave B's collection empty, as B receives this start through the priming
    // syncs.
    const QString start = QStringLiteral("a b F{c}");
    // Edits made on one machine alone. Each row is used twice below, once with the edit on A and
    // once on B, and the outcome must not depend on which it was.
    const struct
    {
        const char *name;
        Edit edit;
        const char *expected;
    } oneSide[] = {
        { "add", [](Machine &m) { m.add(QStringLiteral("n"), QStringLiteral("F")); },
            "a b F{c n}" },
        { "remove", [](Machine &m) { m.remove(QStringLiteral("b")); }, "a F{c}" },
        { "move", [](Machine &m) { m.move(QStringLiteral("a"), QStringLiteral("F")); },
            "b F{c a}" },
        { "rename", [](Machine &m) { m.rename(QStringLiteral("c"), QStringLiteral("x")); },
            "a b F{x^c}" },
        { "edit link", [](Machine &m) { m.setHost(QStringLiteral("b"), QStringLiteral("z")); },
            "a b^z F{c}" },
        { "remove folder", [](Machine &m) { m.remove(QStringLiteral("F")); }, "a b" },
        { "remove and add",
            [](Machine &m) {
                // A removal and an addition in one go must stay two changes: b goes and n is new,
                // with no attempt to read them as a retitled b, which would show as "n^b".
                m.remove(QStringLiteral("b"));
                m.add(QStringLiteral("n"));
            },
            "a F{c} n" },
    };
    for (const auto &row : oneSide) {
        QTest::addRow("%s here", row.name)
            << start << QString() << true << row.edit << none << QString::fromLatin1(row.expected);
        QTest::addRow("%s there", row.name)
            << start << QString() << true << none << row.edit << QString::fromLatin1(row.expected);
    }
    // Changes that do not conflict are combined, even on one entry. A adds n and retitles b; B
    // removes a and moves b into F. So a is gone, b lies in F under its new title as "x^b", and n
    // stays at the root.
    QTest::newRow("different edits on both") << start << QString() << true << Edit([](Machine &m) {
        m.add(QStringLiteral("n"));
        m.rename(QStringLiteral("b"), QStringLiteral("x"));
    }) << Edit([](Machine &m) {
        m.remove(QStringLiteral("a"));
        m.move(QStringLiteral("b"), QStringLiteral("F"));
    }) << "F{c x^b} n";
    // Both machines make the same changes independently. The merge must recognise them as the
    // same: one n and not two, and no complaint about b being gone already.
    const Edit same = [](Machine &m) {
        m.add(QStringLiteral("n"));
        m.remove(QStringLiteral("b"));
        m.rename(QStringLiteral("c"), QStringLiteral("x"));
    };
    QTest::newRow("same edits on both")
        << start << QString() << true << same << same << "a F{x^c} n";
    // The later change wins: the server's version was written at A's sync,
    // B's collection when it was saved (its time set back or ahead here).
    for (const int shift : { -60, 60 }) {
        // Both retitle c, so one title must give way. A syncs first and puts x on the server. At
        // -60 B's collection looks a minute older than that write and x stays; at 60 it looks
        // newer and y replaces it. A minute is far more than the syncs take.
        QTest::addRow("same title changed on both, %s later", shift < 0 ? "server" : "there")
            << start << QString() << true
            << Edit([](Machine &m) { m.rename(QStringLiteral("c"), QStringLiteral("x")); })
            << Edit([shift](Machine &m) {
                   // The rename saves the file and so sets its time to now; shifting has to come
                   // second.
                   m.rename(QStringLiteral("c"), QStringLiteral("y"));
                   m.shiftTime(shift);
               })
            << (shift < 0 ? "a b F{x^c}" : "a b F{y^c}");
    }
    // A removes b while B retitles it. The edit outlasts the removal, so b comes back on A under
    // its new title.
    QTest::newRow("edited here, removed there")
        << start << QString() << true << Edit([](Machine &m) { m.remove(QStringLiteral("b")); })
        << Edit([](Machine &m) { m.rename(QStringLiteral("b"), QStringLiteral("x")); })
        << "a x^b F{c}";
}

// A syncs, B syncs, A syncs: both collections and the server's file end equal.
void SyncServerTest::scenario()
{
    QFETCH(QString, initialA);
    QFETCH(QString, initialB);
    QFETCH(bool, primed);
    QFETCH(Edit, editA);
    QFETCH(Edit, editB);
    QFETCH(QString, expected);

    auto a = machine(QStringLiteral("a"), initialA);
    auto b = machine(QStringLiteral("b"), initialB);
    // Priming gives both machines a common last synced state. Without one, a missing entry could
    // not be told from one that was never there, and removals would not carry over.
    if (primed) {
        QVERIFY(!a->run().isError());
        QVERIFY(!b->run().isError());
        QCOMPARE(b->tree(), initialA);
    }
    // Both edits are made before either machine syncs, so the second sync has to merge changes
    // made without knowledge of the other side.
    editA(*a);
    editB(*b);
    // The third sync is needed: the first uploads A's edits, the second merges them with B's and
    // uploads the result, and only then can A fetch what B changed.
    for (Machine *m : { a.get(), b.get(), a.get() }) {
        const VelError error = m->run();
        QVERIFY2(!error.isError(), qPrintable(error.reason()));
    }
    QCOMPARE(a->tree(), expected);
    QCOMPARE(b->tree(), expected);
    QCOMPARE(serverTree(*m_server), expected);
    // Nothing is left to do: a further sync writes nothing.
    const QByteArray file = m_server->get(serverFile);
    QVERIFY(!b->run().isError());
    QVERIFY(!b->sync->lastSummary().uploaded);
    // Compared as bytes, so even a rewrite that changes just ids or layout would show.
    QCOMPARE(m_server->get(serverFile), file);
    // A finished sync leaves no lock behind; the next writer would have to wait on it.
    int lockStatus = 0;
    m_server->get(serverFile + QLatin1String(".lock"), &lockStatus);
    QCOMPARE(lockStatus, 404);
}

// Syncs fail while the server is away; the edits made meanwhile all arrive
// once it is back.
void SyncServerTest::offlineEdits()
{
    auto a = machine(QStringLiteral("a"), QStringLiteral("a b"));
    auto b = machine(QStringLiteral("b"));
    QVERIFY(!a->run().isError());
    QVERIFY(!b->run().isError());
    // From here on A's edits pile up over two failed syncs, one after the first edit and one after
    // the next two, with a last edit after both.
    m_server->stop();
    a->add(QStringLiteral("n1"));
    QCOMPARE(a->runFailing().code(), VelError::ReadError);
    a->rename(QStringLiteral("a"), QStringLiteral("x"));
    a->remove(QStringLiteral("b"));
    const VelError down = a->runFailing();
    QCOMPARE(down.code(), VelError::ReadError);
    QVERIFY2(
        down.reason().contains(QLatin1String("could not be reached")), qPrintable(down.reason()));
    a->add(QStringLiteral("n2"));
    // The failed syncs have neither undone nor dropped an edit in the collection.
    QCOMPARE(a->tree(), QStringLiteral("x^a n1 n2"));
    // The machines were configured with the URL from before the stop, so the restarted server has
    // to answer at the same one and still have the file.
    QCOMPARE(m_server->start(), QString());
    b->add(QStringLiteral("m"));
    QVERIFY(!a->run().isError());
    QVERIFY(!b->run().isError());
    QVERIFY(!a->run().isError());
    // Four edits from A and one from B have met. B's m stands ahead of n1 and n2, as A's additions
    // were already on the server when B merged.
    QCOMPARE(a->tree(), QStringLiteral("x^a m n1 n2"));
    QCOMPARE(b->tree(), a->tree());
}

// A lock another writer holds is waited for, then reported; once stale
// (not renewed for 15 minutes) it is taken over.
void SyncServerTest::lockHeld()
{
    auto a = machine(QStringLiteral("a"), QStringLiteral("a"));
    QVERIFY(!a->run().isError());
    const QString lock = serverFile + QLatin1String(".lock");
    // "held" is not the content a sync writes, so this lock belongs to somebody else.
    QCOMPARE(m_server->put(lock, "held"), 201);
    a->add(QStringLiteral("n"));
    const QByteArray before = m_server->get(serverFile);
    QElapsedTimer waited;
    waited.start();
    const VelError held = a->runFailing();
    QCOMPARE(held.code(), VelError::LockError);
    QVERIFY2(held.reason().contains(QLatin1String("another writer")), qPrintable(held.reason()));
    // The wait limit set in Machine's constructor. A shorter time would mean the sync gave up
    // without waiting it out.
    QVERIFY(waited.elapsed() >= 1000);
    QCOMPARE(m_server->get(serverFile), before);
    QCOMPARE(m_server->get(lock), QByteArray("held")); // another writer's lock is never removed

    // Sixteen minutes without renewal.
    const QByteArray lockPath = QFile::encodeName(m_server->directory() + QLatin1Char('/') + lock);
    // 16 minutes are 960 seconds, past the 900 after which a lock counts as stale. The time is set
    // on the lock file in the server's own directory, because its age is taken from what the
    // server reports and not from its content.
    const time_t old = time(nullptr) - 16 * 60;
    const utimbuf times { old, old };
    QCOMPARE(utime(lockPath.constData(), &times), 0);
    // Expecting this message proves the stale lock was noticed and taken over, not just missed.
    QTest::ignoreMessage(
        QtWarningMsg, QRegularExpression(QStringLiteral("Taking over the sync lock")));
    QVERIFY(!a->run().isError());
    // The n that could not be synced while the lock was held arrives now.
    QCOMPARE(serverTree(*m_server), QStringLiteral("a n"));
    int status = 0;
    m_server->get(lock, &status);
    QCOMPARE(status, 404);
}

void SyncServerTest::lockRenewed_data()
{
    QTest::addColumn<int>("renewMsec");
    QTest::addColumn<int>("holdMsec"); // how long each sync dwells between lock and write

    // A hold of 1200 ms leaves room for several renewals at 200 ms.
    QTest::newRow("renewed while held") << 200 << 1200;
    // A renewal is on its way nearly always, the release among them.
    QTest::newRow("renewed all the time") << 1 << 150;
}

// While a sync holds the lock it keeps renewing it, so that no other writer
// takes it for stale; a renewal never outlives the release.
void SyncServerTest::lockRenewed()
{
    QFETCH(int, renewMsec);
    QFETCH(int, holdMsec);

    auto a = machine(QStringLiteral("a"), QStringLiteral("a"));
    // The arguments are the renewal period and the stale age, both in milliseconds; the latter
    // stays at 15 minutes here.
    VelSyncLockPeriods::set(a->sync.get(), renewMsec, 15 * 60 * 1000);
    QVERIFY(!a->run().isError());
    const QString lock = serverFile + QLatin1String(".lock");
    const QString lockPath = m_server->directory() + QLatin1Char('/') + lock;
    QByteArray taken;
    QByteArray renewed;
    QDateTime takenAt;
    QDateTime renewedAt;
    // At the Merging stage the lock is held and nothing is written yet. Staying in this handler
    // stretches that moment, and qWait() keeps the event loop going so that renewals can run
    // meanwhile. The lock is read before and after the pause.
    QObject::connect(a->sync.get(), &VelBookmarkSync::progress, [&](VelBookmarkSync::Stage stage) {
        if (stage != VelBookmarkSync::Merging)
            return;
        taken = m_server->get(lock);
        takenAt = QFileInfo(lockPath).lastModified();
        QTest::qWait(holdMsec);
        renewed = m_server->get(lock);
        renewedAt = QFileInfo(lockPath).lastModified();
    });
    QStringList expected { QStringLiteral("a") };
    for (const QString &title :
        { QStringLiteral("n1"), QStringLiteral("n2"), QStringLiteral("n3") }) {
        a->add(title);
        expected.append(title);
        const VelError error = a->run();
        QVERIFY2(!error.isError(), qPrintable(error.reason()));
        QVERIFY2(renewed != taken, renewed.constData());
        // A lock reads as a token, a space and a time. Renewing changes the time, so the content
        // differs above, but the token must remain the same.
        QCOMPARE(renewed.split(' ').value(0), taken.split(' ').value(0)); // still this sync's
        QVERIFY(renewedAt > takenAt);
        QCOMPARE(serverTree(*m_server), expected.join(QLatin1Char(' ')));
        // A renewal that reached the server after the release would create the lock again, and it
        // would be found here.
        int status = 0;
        m_server->get(lock, &status);
        QCOMPARE(status, 404);
    }
}

void SyncServerTest::lockTakeover_data()
{
    QTest::addColumn<bool>("holderRenews");
    QTest::addColumn<int>("waitLimit");
    QTest::addColumn<bool>("takenOver");

    // The lock turns stale at 3000 ms, well inside the 8000 ms limit.
    QTest::newRow("goes stale while waited on") << false << 8000 << true;
    // The limit of 4500 ms lies beyond the stale age of 3000, so a sync that measured from the
    // lock's first write would wrongly take it over before giving up.
    QTest::newRow("renewed by its holder") << true << 4500 << false;
}

// A lock's age is that of its last renewal, by the server's clock: one left
// behind is taken over once stale, one its holder renews is waited on until
// the limit.
void SyncServerTest::lockTakeover()
{
    QFETCH(bool, holderRenews);
    QFETCH(int, waitLimit);
    QFETCH(bool, takenOver);

    constexpr int staleMsec = 3000;
    auto a = machine(QStringLiteral("a"), QStringLiteral("a"));
    VelSyncLockPeriods::set(a->sync.get(), 100, staleMsec);
    a->sync->setLockWaitLimit(waitLimit);
    QVERIFY(!a->run().isError());
    a->add(QStringLiteral("n"));
    const QByteArray before = m_server->get(serverFile);
    const QString lock = serverFile + QLatin1String(".lock");
    QCOMPARE(m_server->put(lock, "held"), 201);
    QTimer holder;
    // Plays the other writer by writing the same content again, so only the lock's time changes.
    // The timer fires while the sync's event loop runs. This server answers 201 to an overwrite
    // too, unlike Apache in apacheServer().
    QObject::connect(
        &holder, &QTimer::timeout, [&] { QCOMPARE(m_server->put(lock, "held"), 201); });
    if (holderRenews)
        holder.start(200);
    QElapsedTimer waited;
    waited.start();
    if (takenOver) {
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression(QStringLiteral("Taking over the sync lock")));
        const VelError error = a->run();
        QVERIFY2(!error.isError(), qPrintable(error.reason()));
        // Last-Modified counts whole seconds.
        QVERIFY2(
            waited.elapsed() >= staleMsec - 1000, qPrintable(QString::number(waited.elapsed())));
        QCOMPARE(serverTree(*m_server), QStringLiteral("a n"));
        int status = 0;
        m_server->get(lock, &status);
        QCOMPARE(status, 404);
    } else {
        const VelError error = a->runFailing();
        // Stops the other writer before the lock and the file are compared.
        holder.stop();
        QCOMPARE(error.code(), VelError::LockError);
        QVERIFY2(
            error.reason().contains(QLatin1String("another writer")), qPrintable(error.reason()));
        QVERIFY(waited.elapsed() >= waitLimit);
        QCOMPARE(m_server->get(serverFile), before);
        QCOMPARE(m_server->get(lock), QByteArray("held"));
    }
}

// A writer that ignores the lock and writes between this side's read and
// write is not overwritten: the write is refused (ETag) and merged anew.
void SyncServerTest::lockIgnored()
{
    auto a = machine(QStringLiteral("a"), QStringLiteral("a"));
    QVERIFY(!a->run().isError());
    a->add(QStringLiteral("n"));
    bool wrote = false;
    QObject::connect(a->sync.get(), &VelBookmarkSync::progress, [&](VelBookmarkSync::Stage stage) {
        // The refused upload leads to another merge, which signals this stage again. Without the
        // flag the file would be changed under that attempt as well, adding id 900 a second time.
        if (stage != VelBookmarkSync::Merging || wrote)
            return;
        wrote = true;
        QByteArray file = m_server->get(serverFile);
        file.replace("</xbel>",
            "<bookmark href=\"https://w/\" id=\"900\">\n  <title>w</title>\n</bookmark>\n</xbel>");
        QCOMPARE(m_server->put(serverFile, file), 201);
    });
    QVERIFY(!a->run().isError());
    QVERIFY(wrote);
    // The second merge keeps both additions: this side's n and the other writer's w.
    QCOMPARE(serverTree(*m_server), QStringLiteral("a n w"));
    QCOMPARE(a->tree(), QStringLiteral("a n w"));
}

// A lock this sync object left on the server (when reading it back right
// after the PUT gave something else, say) is its own: a sync goes on with it
// rather than waiting on itself until the lock goes stale.
void SyncServerTest::ownLockLeftBehind()
{
    auto a = machine(QStringLiteral("a"), QStringLiteral("a"));
    QVERIFY(!a->run().isError());
    const QString lock = serverFile + QLatin1String(".lock");
    QByteArray token;
    // The token belongs to the sync object and cannot be known beforehand, so it is read off the
    // lock during a real run: the part before the space.
    const QMetaObject::Connection peek = QObject::connect(
        a->sync.get(), &VelBookmarkSync::progress, [&](VelBookmarkSync::Stage stage) {
            if (stage == VelBookmarkSync::Merging)
                token = m_server->get(lock).split(' ').value(0);
        });
    a->add(QStringLiteral("n"));
    QVERIFY(!a->run().isError());
    QObject::disconnect(peek);
    QVERIFY(!token.isEmpty());
    // A lock as this sync would have left it, with its own token and a fresh time, so that
    // staleness cannot be why it gets past.
    const QByteArray left
        = token + ' ' + QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toUtf8();
    QCOMPARE(m_server->put(lock, left), 201);
    // Far below the stale age, so a sync that waited on its own lock would fail with a LockError
    // after two seconds.
    a->sync->setLockWaitLimit(2000);
    a->add(QStringLiteral("m"));
    const VelError error = a->run();
    QVERIFY2(!error.isError(), qPrintable(error.reason()));
    QCOMPARE(serverTree(*m_server), QStringLiteral("a n m"));
    int status = 0;
    m_server->get(lock, &status);
    QCOMPARE(status, 404);
}

void SyncServerTest::lockLost_data()
{
    QTest::addColumn<bool>("asleep"); // no renewal runs during the pause
    QTest::addColumn<QByteArray>("other"); // the lock the other writer left; empty: none

    QTest::newRow("seen by a renewal") << false << QByteArray("held");
    QTest::newRow("machine asleep, seen before the write") << true << QByteArray("held");
    QTest::newRow("taken over and released, seen by a renewal") << false << QByteArray();
}

// A sync paused past the stale age may find its lock taken over: it then
// writes nothing to the server and leaves the new holder's lock alone.
void SyncServerTest::lockLost()
{
    QFETCH(bool, asleep);
    QFETCH(QByteArray, other);

    // The pause below lasts 500 ms, longer than this period, so a renewal falls due within it.
    constexpr int renewMsec = 300;
    auto a = machine(QStringLiteral("a"), QStringLiteral("a"));
    VelSyncLockPeriods::set(a->sync.get(), renewMsec, 15 * 60 * 1000);
    QVERIFY(!a->run().isError());
    a->add(QStringLiteral("n"));
    const QByteArray before = m_server->get(serverFile);
    const QString lock = serverFile + QLatin1String(".lock");
    const QMetaObject::Connection pause = QObject::connect(
        a->sync.get(), &VelBookmarkSync::progress, [&](VelBookmarkSync::Stage stage) {
            if (stage != VelBookmarkSync::Merging)
                return;
            // Stands in for the other writer: it either replaces the lock or, having finished
            // already, leaves none. Both mean that this sync no longer holds it.
            if (other.isEmpty())
                QCOMPARE(m_server->remove(lock), 204);
            else
                QCOMPARE(m_server->put(lock, other), 201);
            // msleep() blocks the thread, so no timer fires and the loss must be noticed before
            // the write. qWait() keeps handling events, so the renewal comes round during the
            // pause and meets the changed lock.
            if (asleep)
                QThread::msleep(renewMsec + 200);
            else
                QTest::qWait(renewMsec + 200);
        });
    // This warning comes in addition to the one runFailing() expects, and both have to appear.
    QTest::ignoreMessage(QtWarningMsg,
        QRegularExpression(QStringLiteral("^The sync lock .* was taken over by another writer")));
    const VelError error = a->runFailing();
    QCOMPARE(error.code(), VelError::LockError);
    QVERIFY2(error.reason().contains(QLatin1String("took over")), qPrintable(error.reason()));
    QCOMPARE(m_server->get(serverFile), before);
    int status = 0;
    const QByteArray left = m_server->get(lock, &status);
    // With the lock gone, the sync must not have put its own back; with another's in place, that
    // one must survive.
    QCOMPARE(status, other.isEmpty() ? 404 : 200);
    if (!other.isEmpty())
        QCOMPARE(left, other);
    // Giving up costs nothing locally: the edit stays and is uploaded by the next sync.
    QCOMPARE(a->tree(), QStringLiteral("a n"));

    // Once the other writer is done, the next sync brings it.
    QObject::disconnect(pause);
    if (!other.isEmpty())
        QCOMPARE(m_server->remove(lock), 204);
    QVERIFY(!a->run().isError());
    QCOMPARE(serverTree(*m_server), QStringLiteral("a n"));
}

void SyncServerTest::closedDuringSync_data()
{
    QTest::addColumn<bool>("lockTakenMeanwhile");

    QTest::newRow("its own lock") << false;
    QTest::newRow("another writer's lock by then") << true;
}

// A sync object closed while it holds the lock (a host quitting mid-sync)
// removes its lock, never another writer's.
void SyncServerTest::closedDuringSync()
{
    QFETCH(bool, lockTakenMeanwhile);

    auto a = machine(QStringLiteral("a"), QStringLiteral("a"));
    QVERIFY(!a->run().isError());
    a->add(QStringLiteral("n"));
    const QString lock = serverFile + QLatin1String(".lock");
    bool merging = false;
    QObject::connect(a->sync.get(), &VelBookmarkSync::progress, [&](VelBookmarkSync::Stage stage) {
        if (stage != VelBookmarkSync::Merging)
            return;
        merging = true;
        if (lockTakenMeanwhile)
            QCOMPARE(m_server->put(lock, "held"), 201);
        // Deferred because the handler runs inside a signal of the very object to be destroyed;
        // resetting it right here would pull it away from under its own code.
        QTimer::singleShot(0, [&] { a->sync.reset(); }); // the upload is under way then
    });
    // Not run(): the object goes away before it can signal an end, and run() would sit out its 30
    // seconds.
    a->sync->syncNow();
    QTRY_VERIFY(!a->sync);
    // Proves the object was closed in the middle of a sync that had reached the merge.
    QVERIFY(merging);
    // The lock is released after the sync object is gone, by a child of the application with this
    // name. Looking at the lock before that child has finished would be too early.
    QTRY_VERIFY(!qApp->findChild<QObject *>(QStringLiteral("velbookmarks-sync-release")));
    int status = 0;
    const QByteArray left = m_server->get(lock, &status);
    if (lockTakenMeanwhile)
        QCOMPARE(left, QByteArray("held"));
    else
        QCOMPARE(status, 404);
}

void SyncServerTest::refusals_data()
{
    QTest::addColumn<QByteArray>("serverContent"); // empty: no file
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("serverDown");
    QTest::addColumn<int>("code");
    // A part of the message, matched with contains(), so the rows give just enough to identify the
    // cause.
    QTest::addColumn<QString>("reason");

    QTest::newRow("wrong password") << QByteArray() << "wrong" << false
                                    << int(VelError::PermissionError) << "refused the login (401";
    QTest::newRow("server down") << QByteArray() << DavServer::password() << true
                                 << int(VelError::ReadError) << "could not be reached";
    // JSON and not XBEL; it must be reported as encrypted, not as a damaged file.
    QTest::newRow("encrypted file")
        << QByteArray("{\"ciphertext\":\"3f1a\",\"iv\":\"00\",\"salt\":\"11\"}")
        << DavServer::password() << false << int(VelError::UnsupportedError) << "encrypted";
    QTest::newRow("damaged file") << QByteArray("<xbel version=\"1.0\"><folder>")
                                  << DavServer::password() << false << int(VelError::FormatError)
                                  << "not well-formed";
}

// A sync that cannot be done changes nothing, on either side, and says why.
void SyncServerTest::refusals()
{
    QFETCH(QByteArray, serverContent);
    QFETCH(QString, password);
    QFETCH(bool, serverDown);
    QFETCH(int, code);
    QFETCH(QString, reason);

    if (!serverContent.isEmpty())
        QCOMPARE(m_server->put(serverFile, serverContent), 201);
    auto a = machine(QStringLiteral("a"), QStringLiteral("a F{b}"));
    // The collection as bytes, since a refused sync must not even rewrite it with the same
    // entries.
    const QByteArray collection = readFile(a->path);
    a->sync->setPassword(password);
    if (serverDown)
        m_server->stop();
    const VelError error = a->runFailing();
    QCOMPARE(int(error.code()), code);
    QVERIFY2(error.reason().contains(reason), qPrintable(error.reason()));
    QCOMPARE(readFile(a->path), collection);
    // No sync has succeeded yet, so there is no synced state to record. A state file written here
    // would make the next sync compare against something that never was on both sides.
    QVERIFY(!QFile::exists(a->path + QLatin1String(".sync")));
    // The server has to be up again before its side can be checked.
    if (serverDown)
        QCOMPARE(m_server->start(), QString());
    int fileStatus = 0;
    const QByteArray fileNow = m_server->get(serverFile, &fileStatus);
    QCOMPARE(fileStatus, serverContent.isEmpty() ? 404 : 200);
    if (!serverContent.isEmpty())
        QCOMPARE(fileNow, serverContent);
    int lockStatus = 0;
    m_server->get(serverFile + QLatin1String(".lock"), &lockStatus);
    QCOMPARE(lockStatus, 404);
}

// A file in the extension's own layout is read, merged and written back in
// that layout: only the new entry and the highest id differ.
void SyncServerTest::extensionFile()
{
    // The expected file is put together from the same pieces as the original. The split comes just
    // before the folder's closing tag, where a bookmark added to that folder belongs.
    const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                            "<!DOCTYPE xbel PUBLIC \"+//IDN python.org//DTD XML Bookmark Exchange "
                            "Language 1.0//EN//XML\" "
                            "\"http://pyxml.sourceforge.net/topics/dtds/xbel.dtd\">\n"
                            "<xbel version=\"1.0\">\n";
    const QByteArray folder = "<folder id=\"3\">\n"
                              "  <title>Tools &amp; more</title>\n"
                              "  <bookmark href=\"https://qt.io/?a=1&amp;b=2\" id=\"7\">\n"
                              "    <title>Qt&apos;s home</title>\n"
                              "  </bookmark>\n";
    const QByteArray rest = "</folder>\n"
                            "<bookmark href=\"https://example.org/\" id=\"5\">\n"
                            "  <title>Example</title>\n"
                            "</bookmark>\n"
                            "</xbel>";
    const QByteArray original = head
        + "<!--- highestId :7: for Floccus bookmark sync browser extension -->\n\n" + folder + rest;
    QCOMPARE(m_server->put(serverFile, original), 201);

    auto a = machine(QStringLiteral("a"));
    QVERIFY(!a->run().isError());
    // The empty machine only receives entries, so there is nothing to upload and the file stays
    // the same to the byte.
    QVERIFY(!a->sync->lastSummary().uploaded);
    QCOMPARE(m_server->get(serverFile), original);
    // Entities are decoded on the way in: &apos; and &amp; arrive as plain characters in titles
    // and links.
    const VelBookmark qt = a->find(QStringLiteral("Qt's home"));
    QCOMPARE(qt.url(), QUrl(QStringLiteral("https://qt.io/?a=1&b=2")));
    QCOMPARE(qt.parentGroup().fullText(), QStringLiteral("Tools & more"));

    a->add(QStringLiteral("new"), QStringLiteral("Tools & more"));
    QVERIFY(!a->run().isError());
    // The highest id was 7, so the new bookmark gets 8 and the comment at the top is raised to
    // match. Ids 3, 7 and 5 stay with their entries, and the escapes are written as they were.
    QCOMPARE(m_server->get(serverFile),
        head + "<!--- highestId :8: for Floccus bookmark sync browser extension -->\n\n" + folder
            + "  <bookmark href=\"https://new/\" id=\"8\">\n"
              "    <title>new</title>\n"
              "  </bookmark>\n"
            + rest);
}

// The password given for a run reaches no file: not the configuration, not
// the collection, not the sync state.
void SyncServerTest::passwordNeverStored()
{
    auto a = machine(QStringLiteral("a"), QStringLiteral("a"));
    QVERIFY(!a->run().isError());
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QLatin1String("/velbookmarkrc");
    // The user name does belong in the configuration. Finding it shows that this is the file in
    // use, so that the missing password means something.
    QVERIFY(readFile(config).contains(DavServer::user().toUtf8()));
    for (const QString &path : QStringList { config, a->path, a->path + QLatin1String(".sync") })
        QVERIFY2(!readFile(path).contains(DavServer::password().toUtf8()), qPrintable(path));
}

// A host's save starts a sync a moment later; the sync's own save does not
// start another.
void SyncServerTest::syncAfterSave()
{
    auto a = machine(QStringLiteral("a"), QStringLiteral("a"));
    QVERIFY(!a->run().isError());
    int syncs = 0;
    // Connected after the first run, so the count starts with the syncs that saves set off.
    QObject::connect(a->sync.get(), &VelBookmarkSync::synced, [&syncs] { ++syncs; });
    a->sync->setSyncAfterSave(50);
    a->add(QStringLiteral("n"));
    QTRY_COMPARE_WITH_TIMEOUT(syncs, 1, 10000);
    QCOMPARE(serverTree(*m_server), QStringLiteral("a n"));
    // Gives the next sync something to bring in. It then has to save the collection itself, and
    // that save is the one that must not start a third sync.
    m_server->put(serverFile, withBookmark(m_server->get(serverFile), "w", 99));
    a->add(QStringLiteral("m"));
    QTRY_COMPARE_WITH_TIMEOUT(syncs, 2, 10000);
    QCOMPARE(a->tree(), QStringLiteral("a n m w"));
    // Six times the delay, enough for an unwanted further sync to show.
    QTest::qWait(300);
    QCOMPARE(syncs, 2);
}

// A burst of saves gives one sync, a moment after the last of them.
void SyncServerTest::saveBurst()
{
    constexpr int delay = 400;
    auto a = machine(QStringLiteral("a"), QStringLiteral("a"));
    QVERIFY(!a->run().isError());
    SyncCounter count(a->sync.get());
    QElapsedTimer sinceLastSave;
    qint64 startedAfter = -1;
    QObject::connect(a->sync.get(), &VelBookmarkSync::progress, [&](VelBookmarkSync::Stage stage) {
        // Records the first start alone. The clock restarts after each save, so a sync begun in
        // the middle of the burst would record a short time and fail the check below.
        if (stage == VelBookmarkSync::Locking && startedAfter < 0)
            startedAfter = sinceLastSave.elapsed();
    });
    a->sync->setSyncAfterSave(delay);
    // Five saves with pauses of 40 ms take some 160 ms, well within the delay of 400, so the delay
    // must start over at each save and not run out in between.
    for (int i = 0; i < 5; ++i) {
        if (i)
            QTest::qWait(40);
        a->add(QStringLiteral("n%1").arg(i));
        sinceLastSave.start();
    }
    QTRY_COMPARE_WITH_TIMEOUT(count.ended, 1, 10000);
    // Allows 360 ms for a delay of 400: Qt's coarse timers may fire up to 5% early, and the clock
    // starts slightly after the save.
    QVERIFY2(startedAfter >= delay * 9 / 10, qPrintable(QString::number(startedAfter)));
    QCOMPARE(serverTree(*m_server), QStringLiteral("a n0 n1 n2 n3 n4"));
    QTest::qWait(delay + 200);
    QCOMPARE(count.started, 1);
    QVERIFY2(count.failures.isEmpty(), qPrintable(count.failures.join(QLatin1Char('\n'))));
}

// A save while a sync runs, after it has read the collection, is synced by
// another run once this one ended; the two never overlap.
void SyncServerTest::saveDuringSync()
{
    auto a = machine(QStringLiteral("a"), QStringLiteral("a"));
    QVERIFY(!a->run().isError());
    SyncCounter count(a->sync.get());
    bool savedLate = false;
    QObject::connect(a->sync.get(), &VelBookmarkSync::progress, [&](VelBookmarkSync::Stage stage) {
        // By the Uploading stage the collection has been read and merged, so this save comes too
        // late for the current run. The flag keeps the second run, which uploads as well, from
        // adding another.
        if (stage != VelBookmarkSync::Uploading || savedLate)
            return;
        savedLate = true;
        a->add(QStringLiteral("late"));
        QTest::qWait(300); // longer than the delay: its sync is due while this one runs
    });
    a->sync->setSyncAfterSave(50);
    a->add(QStringLiteral("n"));
    QTRY_COMPARE_WITH_TIMEOUT(count.ended, 2, 10000);
    QVERIFY(savedLate);
    QCOMPARE(serverTree(*m_server), QStringLiteral("a n late"));
    // If the due sync had started during the wait in the handler, it would have reached Locking
    // with one run still open.
    QVERIFY(!count.overlapped);
    QVERIFY2(count.failures.isEmpty(), qPrintable(count.failures.join(QLatin1Char('\n'))));
    QTest::qWait(300);
    QCOMPARE(count.started, 2);
}

// On an interval the sync runs by itself, bringing what other machines
// wrote, never twice at once, also among syncs after saves; an interval of
// 0 stops it.
void SyncServerTest::onInterval()
{
    constexpr int interval = 100;
    auto a = machine(QStringLiteral("a"), QStringLiteral("a"));
    QVERIFY(!a->run().isError());
    QCOMPARE(a->sync->interval(), 0);
    SyncCounter count(a->sync.get());
    // 0 syncs right after a save, whereas -1 would turn that off.
    a->sync->setSyncAfterSave(0);
    a->sync->setInterval(interval);
    QCOMPARE(a->sync->interval(), interval);
    // Any 2xx answer will do. There are no local edits at this point, so the syncs running on the
    // interval have nothing to upload over this change.
    QCOMPARE(m_server->put(serverFile, withBookmark(m_server->get(serverFile), "w", 99)) / 100, 2);
    QTRY_COMPARE_WITH_TIMEOUT(a->tree(), QStringLiteral("a w"), 10000);
    // Saves come at half the interval, so syncs due after a save and syncs due on the interval
    // crowd each other.
    for (int i = 0; i < 4; ++i) {
        a->add(QStringLiteral("n%1").arg(i));
        QTest::qWait(interval / 2);
    }
    QTRY_COMPARE_WITH_TIMEOUT(serverTree(*m_server), QStringLiteral("a w n0 n1 n2 n3"), 10000);
    // The loop made four saves, so six ended syncs take runs of the interval as well.
    QTRY_VERIFY_WITH_TIMEOUT(count.ended >= 6, 10000);

    a->sync->setInterval(0);
    QCOMPARE(a->sync->interval(), 0);
    // Stopping the interval does not end a run under way; it has to finish before the counts are
    // compared.
    QTRY_VERIFY_WITH_TIMEOUT(!a->sync->isRunning(), 10000);
    const int ran = count.started;
    // Five intervals without a new start show that the timer has stopped.
    QTest::qWait(interval * 5);
    QCOMPARE(count.started, ran);
    QCOMPARE(count.ended, ran);
    QVERIFY(!count.overlapped);
    QVERIFY2(count.failures.isEmpty(), qPrintable(count.failures.join(QLatin1Char('\n'))));
}

// The same against Apache's mod_dav, which honours If-Match: a write over
// a version of the file that is no longer there is refused by the server.
void SyncServerTest::apacheServer()
{
    // A server of its own beside the one from init(). The test is skipped where Apache cannot be
    // started.
    DavServer apache(DavServer::Apache);
    const QString problem = apache.start();
    if (!problem.isEmpty())
        QSKIP(qPrintable(problem));
    Machine a(m_dir.path(), QStringLiteral("apache-a"), QStringLiteral("a F{b}"), apache.url());
    Machine b(m_dir.path(), QStringLiteral("apache-b"), QString(), apache.url());
    QVERIFY(!a.run().isError());
    QVERIFY(!b.run().isError());
    a.add(QStringLiteral("n"), QStringLiteral("F"));
    b.rename(QStringLiteral("a"), QStringLiteral("x"));
    for (Machine *m : { &a, &b, &a })
        QVERIFY(!m->run().isError());
    QCOMPARE(a.tree(), QStringLiteral("x^a F{b n}"));
    QCOMPARE(b.tree(), a.tree());

    // The syncs above show results only. Talking to the server directly shows the status codes
    // that the protection against overwriting rests on.
    VelSyncWebDav dav;
    dav.setCredentials(DavServer::user(), DavServer::password());
    const QUrl url = apache.url().resolved(QUrl(serverFile));
    // Turns a request with a callback into a plain call by running an event loop until the answer
    // is in. The callback must come from that loop: a quit() before exec() would be lost and the
    // wait would not end.
    auto wait = [](const std::function<void(const VelSyncWebDav::Callback &)> &request) {
        VelSyncWebDav::Reply answer;
        QEventLoop loop;
        request([&](const VelSyncWebDav::Reply &reply) {
            answer = reply;
            loop.quit();
        });
        loop.exec();
        return answer;
    };
    const VelSyncWebDav::Reply read
        = wait([&](const VelSyncWebDav::Callback &done) { dav.get(url, done); });
    QCOMPARE(read.status, 200);
    QVERIFY(!read.etag.isEmpty());
    // Apache answers 204 when it replaces a file. From here on the ETag read above names a version
    // that no longer exists.
    QCOMPARE(apache.put(serverFile, "<xbel version=\"1.0\"/>"), 204);
    // An upload on condition that the file is still the version that was read. 412 means the
    // condition failed and nothing was written.
    const VelSyncWebDav::Reply stale = wait([&](const VelSyncWebDav::Callback &done) {
        dav.put(url, read.body, read.etag, false, done);
    });
    QCOMPARE(stale.status, 412);
    const VelSyncWebDav::Reply fresh = wait([&](const VelSyncWebDav::Callback &done) {
        dav.put(url, read.body, QByteArray(), true, done);
    });
    QCOMPARE(fresh.status, 412); // If-None-Match: * over a file that exists
    // Neither refused upload touched the file.
    QCOMPARE(apache.get(serverFile), QByteArray("<xbel version=\"1.0\"/>"));
}

VELTEST_MAIN(SyncServerTest)

#include "tst_syncserver.moc"
