// Figures for the sync of a 10,000-bookmark collection with ten changes on
// each side: the merge (reading the collection, mapping ids, merging three
// ways, applying the result, writing the server's file), the three-way merge
// alone, and, when rclone is installed, a whole sync against it on
// 127.0.0.1 with the requests it makes. Prints met / MISSED for each target.

#include "davserver.h"
#include "velsynclocal_p.h"
#include "velsyncmerge_p.h"
#include "velsyncround_p.h"

#include <velbookmarks.h>

#include <QCoreApplication>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Ids run from 1 to folders * (perFolder + 1), here 10,100: one for each folder and each bookmark.
// The change functions below name folders up to 53, so with fewer than 54 folders some of the ten
// changes would silently not happen.
constexpr int folders = 100;
constexpr int perFolder = 100; // 10,000 bookmarks
constexpr int runs = 7;

// The agreed version: folders of bookmarks, server ids 1.., local ids s1..
enum Additions { NoAdditions, AddedHere, AddedThere };

// Builds one version of the collection as XBEL text. The callback sees each bookmark in order and
// may alter its title or link, or clear keep to leave it out. Both strings go into the XML
// unescaped, so what a callback adds must hold no & or <.
QString xbel(bool local, Additions additions,
    const std::function<void(int folder, int bookmark, QString &title, QString &href, bool &keep)>
        &change)
{
    QString xml = QStringLiteral("<xbel version=\"1.0\">");
    int id = 0;
    for (int f = 0; f < folders; ++f) {
        const int folderId = ++id;
        xml += QStringLiteral("<folder id=\"%1%2\"><title>Folder %3</title>")
                   .arg(local ? QStringLiteral("s") : QString())
                   .arg(folderId)
                   .arg(f);
        for (int b = 0; b < perFolder; ++b) {
            // The id is taken before keep is known, so a removed bookmark leaves a gap and does
            // not shift the ids after it. Folder 1 has id 102 and its first bookmark 103 in each
            // version, which lets the versions be matched entry by entry.
            const int bookmarkId = ++id;
            QString title = QStringLiteral("Bookmark %1.%2").arg(f).arg(b);
            QString href = QStringLiteral("https://example.org/%1/%2").arg(f).arg(b);
            bool keep = true;
            change(f, b, title, href, keep);
            if (keep)
                xml += QStringLiteral(
                    "<bookmark href=\"%1\" id=\"%2%3\"><title>%4</title></bookmark>")
                           .arg(href, local ? QStringLiteral("s") : QString())
                           .arg(bookmarkId)
                           .arg(title);
        }
        if (additions == AddedHere && f == 0)
            for (int n = 0; n < 3; ++n)
                xml += QStringLiteral("<bookmark href=\"https://new.example/%1\"><title>New "
                                      "here %1</title></bookmark>")
                           .arg(n);
        // The server's additions take the ids after the last agreed one, 100 * 101 + 1 + n, so
        // 10,101 to 10,103. Additions made here carry no id at all.
        if (additions == AddedThere && f == folders - 1)
            for (int n = 0; n < 3; ++n)
                xml += QStringLiteral("<bookmark href=\"https://new.example/s%1\" id=\"%2\">"
                                      "<title>New there %1</title></bookmark>")
                           .arg(n)
                           .arg(folders * (perFolder + 1) + 1 + n);
        xml += QStringLiteral("</folder>");
    }
    return xml + QStringLiteral("</xbel>");
}

// Ten changes on each side, none on the same entry: four renames, three
// additions, two removals, one edited link.
void localChanges(int f, int b, QString &title, QString &href, bool &keep)
{
    // With the three additions in folder 0 this makes ten. The server's side keeps to folders 51
    // to 53 and 99, so no folder is changed from both sides.
    if (f == 1 && b < 4)
        title += QStringLiteral(" (renamed here)");
    if (f == 2 && b < 2)
        keep = false;
    if (f == 3 && b == 0)
        href += QStringLiteral("?here");
}

void remoteChanges(int f, int b, QString &title, QString &href, bool &keep)
{
    if (f == 51 && b < 4)
        title += QStringLiteral(" (renamed there)");
    if (f == 52 && b < 2)
        keep = false;
    if (f == 53 && b == 0)
        href += QStringLiteral("?there");
}

void noChange(int, int, QString &, QString &, bool &) { }

// The same bookmarks in one folder, the folders gone: the merge then sees
// every entry, as it does when the changes touch every folder.
VelSyncTree flattened(const VelSyncTree &tree)
{
    // Keys stay as they are, so three trees flattened this way can still be matched with each
    // other. Children of the root follow the order that descendants() gives.
    VelSyncTree flat;
    for (const QString &key : tree.descendants(VelSyncTree::rootId())) {
        VelSyncEntry entry = tree.entries.value(key);
        if (entry.kind == VelSyncEntry::Folder)
            continue;
        entry.parent = VelSyncTree::rootId();
        flat.entries.insert(key, entry);
        flat.entries[VelSyncTree::rootId()].children.append(key);
    }
    return flat;
}

// Takes a copy because it sorts. The list must not be empty; of 7 runs it returns index 3, and for
// an even count it would return the upper of the two middle values.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A target is met when value is at most limit, so a value equal to the limit passes.
struct Verdict
{
    const char *what;
    double value;
    double limit;
    const char *unit;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    VelSyncState state;
    // The state stands for the last sync: base is the agreed file in the server's ids, and
    // localIdOf leads from each of those to the local id, 102 to s102 for instance.
    state.base = xbel(false, NoAdditions, noChange).toUtf8();
    for (int id = 1; id <= folders * (perFolder + 1); ++id)
        state.localIdOf.insert(QString::number(id), QStringLiteral("s%1").arg(id));
    VelSyncTree remote;
    QString reason;
    VelSyncFormat::read(xbel(false, AddedThere, remoteChanges).toUtf8(), &remote, &reason);
    const QString localXml = xbel(true, AddedHere, localChanges);
    VelSyncTree base;
    VelSyncFormat::read(state.base, &base, &reason);

    std::vector<double> rounds;
    std::vector<double> merges;
    std::vector<double> flatMerges;
    VelSyncRound last;
    for (int r = 0; r < runs; ++r) {
        // The document is parsed anew for each run, before the clock starts. A QDomElement refers
        // to the document's own nodes, so a round that applies its result changes the document,
        // and a second run on it would find the merge already done.
        QDomDocument document;
        document.setContent(localXml);
        QElapsedTimer clock;
        clock.start();
        last = VelSyncRound::run(document.documentElement(), state, remote, true);
        rounds.push_back(clock.nsecsElapsed() / 1e6);
    }
    {
        // The merge alone, on the collection already in the server's ids.
        VelSyncTree local;
        VelSyncFormat::read(xbel(false, AddedHere, localChanges).toUtf8(), &local, &reason);
        for (int r = 0; r < runs; ++r) {
            QElapsedTimer clock;
            clock.start();
            const VelSyncMergeResult result = VelSyncMerge::merge(base, local, remote, true);
            merges.push_back(clock.nsecsElapsed() / 1e6);
            Q_UNUSED(result)
        }
        const VelSyncTree flatBase = flattened(base);
        const VelSyncTree flatLocal = flattened(local);
        const VelSyncTree flatRemote = flattened(remote);
        for (int r = 0; r < runs; ++r) {
            QElapsedTimer clock;
            clock.start();
            const VelSyncMergeResult result
                = VelSyncMerge::merge(flatBase, flatLocal, flatRemote, true);
            flatMerges.push_back(clock.nsecsElapsed() / 1e6);
            Q_UNUSED(result)
        }
    }
    // Two parts of the round on their own.
    std::vector<double> reads;
    std::vector<double> writes;
    for (int r = 0; r < runs; ++r) {
        QDomDocument document;
        document.setContent(localXml);
        QElapsedTimer clock;
        clock.start();
        const VelSyncLocal local(document.documentElement(), state.localIdOf.values());
        reads.push_back(clock.nsecsElapsed() / 1e6);
        // The clock starts again so that writes holds the writing alone. The tree written is the
        // merge result of the last timed round.
        clock.restart();
        const QByteArray file = VelSyncFormat::write(last.result.merged);
        writes.push_back(clock.nsecsElapsed() / 1e6);
        Q_UNUSED(file)
    }
    const int bookmarks = folders * perFolder;
    std::printf("Sync of %d bookmarks in %d folders, 10 changes on each side (%d runs, median)\n",
        bookmarks, folders, runs);
    std::printf(
        "  %-52s %10.1f ms\n", "merge round (read, map, merge, apply, write file)", median(rounds));
    std::printf("  %-52s %10.1f ms\n", "three-way merge alone", median(merges));
    std::printf("  %-52s %10.1f ms\n", "the same, all bookmarks in one folder", median(flatMerges));
    std::printf(
        "  %-52s %10.1f ms\n", "reading the collection (with its local ids)", median(reads));
    std::printf("  %-52s %10.1f ms\n", "writing the server's file", median(writes));
    std::printf("  %-52s %10d / %d / %d / %d\n", "sent / received / merged / conflicts",
        last.result.sent, last.result.received, last.result.merged_, last.result.conflicts);
    std::printf("  %-52s %10lld KiB\n", "server file", qint64(last.serverFile.size() / 1024));

    std::vector<Verdict> verdicts { { "merge of one sync", median(rounds), 200, "ms" } };

    // A whole sync against a real server: how often the file goes each way.
    DavServer server;
    // An empty string means the server runs; otherwise the text is the reason for skipping. The
    // merge figures and their verdict are reported either way.
    const QString problem = server.start();
    if (!problem.isEmpty()) {
        std::printf("  whole sync: skipped (%s)\n", qPrintable(problem));
    } else {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bookmarks.xml"));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(localXml.toUtf8());
        // Closed before the manager is given the path, so that no text is still waiting in the
        // buffer.
        file.close();
        // The sync gets the same three versions as the rounds above: the local text in the file,
        // the remote tree on the server, and the agreed version in the saved state. All three have
        // to be in place before syncNow().
        server.put(QStringLiteral("bookmarks.xbel"), VelSyncFormat::write(remote));
        QFile stateFile(VelSyncState::pathFor(path));
        state.server = DavServer::user() + QLatin1Char('@') + server.url().toString()
            + QLatin1String("bookmarks.xbel");
        state.save(VelSyncState::pathFor(path), &reason);
        VelBookmarkManager *manager
            = VelBookmarkManager::managerForFile(path, QStringLiteral("bench"));
        VelBookmarkSync sync(manager);
        sync.configure(server.url(), DavServer::user());
        sync.setPassword(DavServer::password());
        sync.setSyncAfterSave(-1);
        int downloads = 0;
        int uploads = 0;
        // Each comparison adds 0 or 1, so a counter grows once per report of its stage.
        QObject::connect(&sync, &VelBookmarkSync::progress, [&](VelBookmarkSync::Stage stage) {
            downloads += stage == VelBookmarkSync::Downloading;
            uploads += stage == VelBookmarkSync::Uploading;
        });
        QEventLoop loop;
        bool ok = false;
        QObject::connect(&sync, &VelBookmarkSync::synced, &loop, [&] {
            ok = true;
            loop.quit();
        });
        // A failure and the 60-second limit both end the loop with ok still false; only synced
        // sets it. Without the timer, a sync that reports neither would keep the benchmark waiting
        // forever.
        QObject::connect(&sync, &VelBookmarkSync::failed, &loop, &QEventLoop::quit);
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        QElapsedTimer clock;
        clock.start();
        sync.syncNow();
        loop.exec();
        std::printf("  %-52s %10.1f ms (%s)\n", "whole sync on 127.0.0.1",
            clock.nsecsElapsed() / 1e6, ok ? "synced" : qPrintable(sync.lastError().reason()));
        // Only the two counters are measured; the requests in brackets are fixed text.
        std::printf("  %-52s %10d GET, %d PUT (besides: lock GET, PUT, GET, DELETE; one HEAD)\n",
            "file transfers", downloads, uploads);
        // Added only when the server started, so a skipped sync shows no verdict for its
        // transfers.
        verdicts.push_back({ "file GETs of one sync", double(downloads), 1, "" });
        verdicts.push_back({ "file PUTs of one sync", double(uploads), 1, "" });
    }

    std::printf("\nTargets:\n");
    for (const Verdict &verdict : verdicts)
        std::printf("  %-40s %8.1f%s (at most %.0f%s): %s\n", verdict.what, verdict.value,
            verdict.unit, verdict.limit, verdict.unit,
            verdict.value <= verdict.limit ? "met" : "MISSED");
    // A missed target shows only in the printed text; the exit code is 0 all the same.
    return 0;
}
