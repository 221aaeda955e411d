#include "velsyncmerge_p.h"

#include <QSet>

#include <list>

namespace {

const VelSyncEntry *find(const VelSyncTree &tree, const QString &key)
{
    const auto it = tree.entries.constFind(key);
    return it == tree.entries.constEnd() ? nullptr : &it.value();
}

bool sameState(const VelSyncEntry &a, const VelSyncEntry &b)
{
    return a.sameContent(b) && a.parent == b.parent;
}

QString describe(const QString &key, const VelSyncEntry &entry)
{
    return QStringLiteral("entry %1 \"%2\"%3")
        .arg(key, entry.title,
            entry.href.isEmpty() ? QString() : QStringLiteral(" <%1>").arg(entry.href));
}

class Merger
{
public:
    Merger(const VelSyncTree &base, const VelSyncTree &local, const VelSyncTree &remote,
        bool localIsLater)
        : base(base)
        , local(local)
        , remote(remote)
        , localIsLater(localIsLater)
    { }

    VelSyncMergeResult run()
    {
        VelSyncTree &merged = result.merged;
        merged.highestId = qMax(base.highestId, remote.highestId);
        merged.rootAttributes = remote.rootAttributes;
        // Root extras come from the server's file.
        merged.entries[VelSyncTree::rootId()].extraElements = remote.root().extraElements;

        QSet<QString> keys;
        for (const VelSyncTree *tree : { &base, &local, &remote }) {
            for (auto it = tree->entries.constBegin(); it != tree->entries.constEnd(); ++it)
                keys.insert(it.key());
        }
        keys.remove(VelSyncTree::rootId());
        for (const QString &key : qAsConst(keys))
            decide(key);
        for (const QString &key : qAsConst(keys)) {
            if (merged.entries.contains(key))
                keepParentAlive(key);
        }
        breakCycles();
        orderChildren();
        count();
        for (auto it = merged.entries.constBegin(); it != merged.entries.constEnd(); ++it)
            merged.highestId = qMax(merged.highestId, it.key().toLongLong());
        return result;
    }

private:
    // One field, three ways; the later side wins a clash, and the value that
    // lost is logged.
    QString pick(const QString &key, const VelSyncEntry &entry, const char *field,
        const QString *bv, const QString &lv, const QString &rv, bool *clash)
    {
        if (lv == rv)
            return lv;
        if (bv && lv == *bv)
            return rv;
        if (bv && rv == *bv)
            return lv;
        *clash = true;
        const QString &winner = localIsLater ? lv : rv;
        const QString &loser = localIsLater ? rv : lv;
        result.conflictLog.append(
            QStringLiteral("%1: the %2 changed on both sides; kept \"%3\" (the later, %4), not "
                           "\"%5\"")
                .arg(describe(key, entry), QLatin1String(field), winner,
                    localIsLater ? QStringLiteral("this side's") : QStringLiteral("the server's"),
                    loser));
        return winner;
    }

    void decide(const QString &key)
    {
        const VelSyncEntry *b = find(base, key);
        const VelSyncEntry *l = find(local, key);
        const VelSyncEntry *r = find(remote, key);
        VelSyncEntry entry;
        if (l && r) {
            bool clash = false;
            entry = *r;
            entry.children.clear();
            entry.title
                = pick(key, *l, "title", b ? &b->title : nullptr, l->title, r->title, &clash);
            entry.href = pick(key, *l, "link", b ? &b->href : nullptr, l->href, r->href, &clash);
            entry.parent
                = pick(key, *l, "folder", b ? &b->parent : nullptr, l->parent, r->parent, &clash);
            if (clash)
                ++result.conflicts;
            else if (b && !sameState(*l, *b) && !sameState(*r, *b))
                ++result.merged_;
        } else if (l || r) {
            const VelSyncEntry *present = l ? l : r;
            if (b && sameState(*present, *b))
                return; // removed on the other side, unchanged here
            if (b) {
                // Edited on one side, removed on the other: the edit is kept.
                ++result.conflicts;
                result.conflictLog.append(
                    QStringLiteral("%1 was removed %2 but edited %3; it is kept")
                        .arg(describe(key, *present),
                            l ? QStringLiteral("on the server") : QStringLiteral("here"),
                            l ? QStringLiteral("here") : QStringLiteral("on the server")));
            }
            entry = *present;
            entry.children.clear();
            // What the server's file carried beyond the entry comes from its
            // last version.
            entry.extraAttributes = b && l ? b->extraAttributes : entry.extraAttributes;
            entry.extraElements = b && l ? b->extraElements : entry.extraElements;
        } else {
            return; // removed on both sides
        }
        result.merged.entries.insert(key, entry);
    }

    // A folder removed on one side stays when something is to live in it.
    void keepParentAlive(const QString &key)
    {
        QString parent = result.merged.entries.value(key).parent;
        while (parent != VelSyncTree::rootId() && !result.merged.entries.contains(parent)) {
            const VelSyncEntry *source = find(local, parent);
            if (!source)
                source = find(remote, parent);
            if (!source)
                source = find(base, parent);
            if (!source) {
                // Only a damaged side can name a folder nobody has.
                result.merged.entries[key].parent = VelSyncTree::rootId();
                return;
            }
            VelSyncEntry folder = *source;
            folder.children.clear();
            result.conflictLog.append(
                QStringLiteral("%1 was removed on one side, but the other added or moved "
                               "entries into it; it is kept")
                    .arg(describe(parent, folder)));
            ++result.conflicts;
            result.merged.entries.insert(parent, folder);
            parent = folder.parent;
        }
    }

    // Moves on both sides can put two folders into each other; such a folder
    // goes to the root instead.
    void breakCycles()
    {
        QHash<QString, int> state; // 1: on the current path, 2: reaches the root
        auto &entries = result.merged.entries;
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            QStringList path;
            QString key = it.key();
            while (key != VelSyncTree::rootId() && state.value(key) == 0) {
                state.insert(key, 1);
                path.append(key);
                const VelSyncEntry &entry = entries.find(key).value();
                QString parent = entry.parent;
                const auto parentIt = entries.constFind(parent);
                if (parentIt == entries.constEnd() || parentIt->kind != VelSyncEntry::Folder) {
                    entries[key].parent = VelSyncTree::rootId();
                    break;
                }
                if (state.value(parent) == 1) {
                    result.conflictLog.append(
                        QStringLiteral("%1 and a folder in it were moved into each other; it "
                                       "is moved to the top")
                            .arg(describe(key, entry)));
                    ++result.conflicts;
                    entries[key].parent = VelSyncTree::rootId();
                    break;
                }
                key = parent;
            }
            for (const QString &done : qAsConst(path))
                state.insert(done, 2);
        }
    }

    static QStringList common(const QStringList &sequence, const QSet<QString> &in)
    {
        QStringList out;
        for (const QString &key : sequence) {
            if (in.contains(key))
                out.append(key);
        }
        return out;
    }

    static bool reordered(const QStringList &side, const QStringList &baseSequence)
    {
        const QSet<QString> sideSet(side.cbegin(), side.cend());
        const QSet<QString> baseSet(baseSequence.cbegin(), baseSequence.cend());
        return common(side, baseSet) != common(baseSequence, sideSet);
    }

    QStringList sequence(const VelSyncTree &tree, const QString &folder) const
    {
        const VelSyncEntry *entry = find(tree, folder);
        return entry && entry->kind == VelSyncEntry::Folder ? entry->children : QStringList();
    }

    // Each folder's order: the order of the side that rearranged it (the
    // later one when both did), with the other side's new entries placed
    // after the entry they follow there.
    void orderChildren()
    {
        auto &entries = result.merged.entries;
        QHash<QString, QStringList> members;
        for (auto it = entries.constBegin(); it != entries.constEnd(); ++it) {
            if (it.key() != VelSyncTree::rootId())
                members[it->parent].append(it.key());
        }
        for (auto it = members.constBegin(); it != members.constEnd(); ++it) {
            const QString &folder = it.key();
            const QSet<QString> inFolder(it->cbegin(), it->cend());
            const QStringList l = sequence(local, folder);
            const QStringList r = sequence(remote, folder);
            const QStringList b = sequence(base, folder);
            const bool localMoved = reordered(l, b);
            const bool remoteMoved = reordered(r, b);
            const bool localFirst = localMoved && (!remoteMoved || localIsLater);
            const QStringList &primary = localFirst ? l : r;
            const QStringList &secondary = localFirst ? r : l;

            std::list<QString> order;
            QHash<QString, std::list<QString>::iterator> placed;
            for (const QString &key : primary) {
                if (inFolder.contains(key) && !placed.contains(key))
                    placed.insert(key, order.insert(order.end(), key));
            }
            auto insertAt = order.begin();
            for (const QString &key : secondary) {
                const auto found = placed.constFind(key);
                if (found != placed.constEnd()) {
                    insertAt = std::next(found.value());
                } else if (inFolder.contains(key)) {
                    const auto at = order.insert(insertAt, key);
                    placed.insert(key, at);
                    insertAt = std::next(at);
                }
            }
            QStringList children;
            children.reserve(it->size());
            for (const QString &key : order)
                children.append(key);
            // Entries that neither side had here (moved to the top by a repair).
            for (const QString &key : *it) {
                if (!placed.contains(key))
                    children.append(key);
            }
            entries[folder].children = children;
        }
    }

    void count()
    {
        const auto &entries = result.merged.entries;
        for (auto it = entries.constBegin(); it != entries.constEnd(); ++it) {
            const VelSyncEntry *l = find(local, it.key());
            const VelSyncEntry *r = find(remote, it.key());
            if (it.key() != VelSyncTree::rootId()) {
                if (!l || !sameState(*l, *it))
                    ++result.received;
                if (!r || !sameState(*r, *it))
                    ++result.sent;
            }
            if (it->kind == VelSyncEntry::Folder) {
                if (!l || l->children != it->children)
                    result.localChanged = true;
                if (!r || r->children != it->children)
                    result.remoteChanged = true;
            }
        }
        for (const VelSyncTree *side : { &local, &remote }) {
            for (auto it = side->entries.constBegin(); it != side->entries.constEnd(); ++it) {
                if (!entries.contains(it.key()))
                    ++(side == &local ? result.received : result.sent);
            }
        }
        result.localChanged = result.localChanged || result.received > 0;
        result.remoteChanged = result.remoteChanged || result.sent > 0;
    }

    const VelSyncTree &base;
    const VelSyncTree &local;
    const VelSyncTree &remote;
    const bool localIsLater;
    VelSyncMergeResult result;
};

QString contentKey(const VelSyncEntry &entry)
{
    return (entry.kind == VelSyncEntry::Folder ? QStringLiteral("f\n") : QStringLiteral("b\n"))
        + entry.title + QLatin1Char('\n') + entry.href;
}

} // namespace

VelSyncMergeResult VelSyncMerge::merge(
    const VelSyncTree &base, const VelSyncTree &local, const VelSyncTree &remote, bool localIsLater)
{
    return Merger(base, local, remote, localIsLater).run();
}

QHash<QString, QString> VelSyncMerge::matchByContent(const VelSyncTree &local,
    const VelSyncTree &remote, const std::function<bool(const QString &)> &localFree,
    const std::function<bool(const QString &)> &remoteFree)
{
    QHash<QString, QString> pairs;
    QVector<QPair<QString, QString>> folders { { VelSyncTree::rootId(), VelSyncTree::rootId() } };
    while (!folders.isEmpty()) {
        const QPair<QString, QString> folder = folders.takeLast();
        const VelSyncEntry *localFolder = find(local, folder.first);
        const VelSyncEntry *remoteFolder = find(remote, folder.second);
        if (!localFolder || !remoteFolder)
            continue;
        QHash<QString, QStringList> candidates;
        const QStringList &remoteChildren = remoteFolder->children;
        for (auto it = remoteChildren.crbegin(); it != remoteChildren.crend(); ++it) {
            if (remoteFree(*it))
                candidates[contentKey(remote.entries.find(*it).value())].append(*it);
        }
        for (const QString &child : localFolder->children) {
            const VelSyncEntry &entry = local.entries.find(child).value();
            if (!localFree(child)) {
                const VelSyncEntry *same = find(remote, child);
                if (entry.kind == VelSyncEntry::Folder && same
                    && same->kind == VelSyncEntry::Folder)
                    folders.append({ child, child });
                continue;
            }
            auto found = candidates.find(contentKey(entry));
            if (found == candidates.end() || found->isEmpty())
                continue;
            const QString match = found->takeLast();
            pairs.insert(child, match);
            if (entry.kind == VelSyncEntry::Folder)
                folders.append({ child, match });
        }
    }
    return pairs;
}
