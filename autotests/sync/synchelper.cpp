// One "machine" of the two-machine test: edits its own collection at random
// for a while and syncs it now and then, then writes what its own entries
// must look like everywhere at the end.
//
// synchelper COLLECTION URL USER SECONDS SEED NAME EXPECTED  (password in SYNC_PASSWORD)

#include <velbookmarks.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QThread>
#include <QTimer>

#include <cstdio>

namespace {

// Turns one asynchronous sync into a blocking call. The result is a default VelError after synced
// and the reported error after failed. Both connections have the loop as receiver or context, so
// they end with it and repeated calls do not pile up handlers.
VelError syncOnce(VelBookmarkSync &sync)
{
    VelError outcome;
    QEventLoop loop;
    QObject::connect(&sync, &VelBookmarkSync::synced, &loop, &QEventLoop::quit);
    QObject::connect(&sync, &VelBookmarkSync::failed, &loop, [&](const VelError &error) {
        outcome = error;
        loop.quit();
    });
    sync.syncNow();
    loop.exec();
    return outcome;
}

// Searches depth first and returns the first match in order, a folder itself before what it holds,
// or a null bookmark when nothing matches.
VelBookmark findTitle(const VelBookmarkGroup &group, const QString &title)
{
    for (VelBookmark entry = group.first(); !entry.isNull(); entry = group.next(entry)) {
        if (entry.fullText() == title)
            return entry;
        if (entry.isGroup()) {
            const VelBookmark inside = findTitle(entry.toGroup(), title);
            if (!inside.isNull())
                return inside;
        }
    }
    return VelBookmark();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 8) {
        std::fprintf(stderr, "usage: synchelper COLLECTION URL USER SECONDS SEED NAME EXPECTED\n");
        return 2;
    }
    const QString name = args.at(6);
    VelBookmarkManager *manager = VelBookmarkManager::managerForFile(args.at(1), name);
    VelBookmarkSync sync(manager);
    if (sync.configure(QUrl(args.at(2)), args.at(3)).isError())
        return 2;
    sync.setPassword(qEnvironmentVariable("SYNC_PASSWORD"));
    sync.setSyncAfterSave(-1);
    sync.setLockPollInterval(20);
    sync.setLockWaitLimit(30000);
    // The same seed gives the same draws, but the number of passes still depends on the clock.
    QRandomGenerator random(args.at(5).toUInt());

    // Own entries: title -> folder title ("" for the top).
    QJsonObject expected;
    const QString folderTitle = name + QLatin1String("-folder");
    if (findTitle(manager->root(), folderTitle).isNull()) {
        manager->root().createNewFolder(folderTitle);
        manager->emitChanged();
    }
    int edits = 0;
    int syncs = 0;
    // Counts up and is never reused, so a removed title does not come back and a title names one
    // entry.
    int next = 0;
    QElapsedTimer clock;
    clock.start();
    const qint64 limit = args.at(4).toLongLong() * 1000;
    while (clock.elapsed() < limit) {
        // QJsonObject returns its keys sorted, so a drawn index picks the same title for the same
        // content.
        const QStringList own = expected.keys();
        // Of 0 to 99, below 45 adds, 45 to 64 renames, 65 to 84 moves and the rest removes. With
        // no own entries left it adds, whatever was drawn.
        const int action = random.bounded(100);
        VelBookmarkGroup folder = findTitle(manager->root(), folderTitle).toGroup();
        if (own.isEmpty() || action < 45) {
            const QString title = QStringLiteral("%1-%2").arg(name).arg(next++);
            const bool inFolder = random.bounded(2) == 1;
            (inFolder ? folder : manager->root())
                .addBookmark(
                    title, QUrl(QStringLiteral("https://%1.example/").arg(title)), QString());
            expected.insert(title, inFolder ? folderTitle : QString());
        } else {
            // Picks from the expected titles only, so the other side's entries are left alone and
            // the final result is known without asking it.
            const QString title = own.at(random.bounded(own.size()));
            VelBookmark entry = findTitle(manager->root(), title);
            if (action < 65) {
                const QString renamed = title + QLatin1Char('r');
                entry.setFullText(renamed);
                // take() drops the old title and hands its folder on to the new one: "A-3" in the
                // folder becomes "A-3r" in the folder.
                expected.insert(renamed, expected.take(title));
            } else if (action < 85) {
                // An empty folder title means the entry is at the top, so each move goes to the
                // other of the two places.
                const bool toFolder = expected.value(title).toString().isEmpty();
                entry.parentGroup().deleteBookmark(entry);
                (toFolder ? folder : manager->root()).addBookmark(entry);
                expected.insert(title, toFolder ? folderTitle : QString());
            } else {
                entry.parentGroup().deleteBookmark(entry);
                expected.remove(title);
            }
        }
        manager->emitChanged();
        ++edits;
        // About one edit in three is followed by a sync, so several edits often gather before the
        // next one.
        if (random.bounded(3) == 0) {
            syncOnce(sync); // a failure (the other holds the lock too long) is picked up later
            ++syncs;
        }
        QThread::msleep(random.bounded(50));
    }
    // The last edits reach the server.
    for (int attempt = 0; attempt < 20; ++attempt) {
        const VelError error = syncOnce(sync);
        if (!error.isError())
            break;
        // Only the twentieth failure in a row is reported; earlier ones just lead to another
        // attempt.
        if (attempt == 19) {
            std::fprintf(stderr, "synchelper: %s\n", qPrintable(error.reason()));
            return 1;
        }
    }
    // Written only after a sync has succeeded, so the listed entries include the last edits. Exit
    // status 1 covers a failed sync or write, 2 wrong arguments or a failed configuration.
    QFile out(args.at(7));
    if (!out.open(QIODevice::WriteOnly) || out.write(QJsonDocument(expected).toJson()) < 0)
        return 1;
    std::printf("%d edits, %d syncs\n", edits, syncs);
    return 0;
}
