#ifndef VELSYNCMERGE_P_H
#define VELSYNCMERGE_P_H

#include "velsynctree_p.h"

#include <functional>

// The three-way merge of one sync: base (what both sides agreed on last
// time), local (the collection now) and remote (the server's file now), all
// keyed by the server's ids. The collection's own merge does the work, the
// server's ids as the entries' identities; this side counts and logs.
struct VELBOOKMARKS_AUTOTEST_EXPORT VelSyncMergeResult
{
    VelSyncTree merged;
    int sent = 0; // entries the server's file gets from this side
    int received = 0; // entries this side gets from the server
    int merged_ = 0; // entries changed on both sides without a clash
    int conflicts = 0; // the same field changed differently on both sides
    bool localChanged = false; // the collection needs the merged tree
    bool remoteChanged = false; // the server's file needs the merged tree
    // One line per conflict, naming the value that lost, so nothing is lost
    // silently.
    QStringList conflictLog;
};

namespace VelSyncMerge {

// Merges; when the same field changed differently on both sides, the later
// change wins (localIsLater says which one that is) and the other is logged.
// An entry edited or moved on one side and removed on the other is kept. A
// folder removed on one side keeps what the other added, moved or edited in
// it. Folders moved into each other on the two sides stay where the local
// side put them.
VELBOOKMARKS_AUTOTEST_EXPORT VelSyncMergeResult merge(const VelSyncTree &base,
    const VelSyncTree &local, const VelSyncTree &remote, bool localIsLater);

// Pairs equal entries of two trees that no id pairs yet (both sides added
// the same, or a first sync): folders of the same title, bookmarks of the
// same title and link, under folders already paired. Only keys the
// predicates call free take part. Returns local key -> remote key.
VELBOOKMARKS_AUTOTEST_EXPORT QHash<QString, QString> matchByContent(const VelSyncTree &local,
    const VelSyncTree &remote, const std::function<bool(const QString &)> &localFree,
    const std::function<bool(const QString &)> &remoteFree);

} // namespace VelSyncMerge

#endif
