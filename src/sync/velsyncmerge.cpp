/*
 * Merges three trees keyed by the same ids by turning each into a small XBEL document and handing
 * these to the collection's own merge, which leaves its result in the local document. That
 * document is read back into a tree, and the tree is then compared with the three inputs for the
 * counts, the change flags and the conflict log. Folders found equal on the three sides go into
 * the documents empty and are filled again from the local tree, so the same set must serve both
 * steps. Reading back has to come before the reporting and counting, which walk the merged tree. A
 * separate pass pairs entries that have no common id yet by title and link.
 */
#include "velsyncmerge_p.h"

#include "velbookmarkmerge_p.h"
#include "velxbelnames_p.h"

#include <QDomDocument>
#include <QSet>

namespace {

const QString tagFolder = QLatin1String(VelXbel::Folder);
const QString tagBookmark = QLatin1String(VelXbel::Bookmark);
const QString tagTitle = QLatin1String(VelXbel::Title);
const QString attributeHref = QLatin1String(VelXbel::Href);
const QString attributeId = QLatin1String(VelXbel::Id);

// Null for an unknown key. The pointer goes into the tree's own container, so it holds only as
// long as that tree is not changed.
const VelSyncEntry *find(const VelSyncTree &tree, const QString &key)
{
    const auto it = tree.entries.constFind(key);
    return it == tree.entries.constEnd() ? nullptr : &it.value();
}

// The parent is compared too, so a move counts as a change of the entry that moved. A new order
// within a folder is found elsewhere, by comparing the children lists.
bool sameState(const VelSyncEntry &a, const VelSyncEntry &b)
{
    return a.sameContent(b) && a.parent == b.parent;
}

// The three values go in with one arg() call, so a title that holds "%3" is not taken for a place
// to fill. A folder 7 called News gives: entry 7 "News".
QString describe(const QString &key, const VelSyncEntry &entry)
{
    return QStringLiteral("entry %1 \"%2\"%3")
        .arg(key, entry.title,
            entry.href.isEmpty() ? QString() : QStringLiteral(" <%1>").arg(entry.href));
}

// Folders whose entries, all the way down, are the same on all three sides:
// the merge can change nothing in them, so it does not see what they hold.
// Most folders of a large collection are such, between two syncs.
QSet<QString> untouchedFolders(
    const VelSyncTree &base, const VelSyncTree &local, const VelSyncTree &remote)
{
    QSet<QString> untouched;
    QStringList folders = local.descendants(VelSyncTree::rootId());
    // descendants() leaves out the folder it starts from, so the root is added here. It comes
    // first and is therefore decided last, once its subfolders are known.
    folders.prepend(VelSyncTree::rootId());
    // Backwards: a folder's entries before the folder.
    for (auto it = folders.crbegin(); it != folders.crend(); ++it) {
        const VelSyncEntry *here = find(local, *it);
        if (!here || here->kind != VelSyncEntry::Folder)
            continue;
        bool same = true;
        for (const VelSyncTree *tree : { &base, &remote }) {
            const VelSyncEntry *there = find(*tree, *it);
            // The lists are compared with their order, so a folder whose entries were only
            // rearranged on one side still goes through the merge.
            same = same && there && there->kind == VelSyncEntry::Folder
                && there->children == here->children;
        }
        // A folder's own title is checked in its parent's turn, not in its own. If folder 5 was
        // renamed on the server and its entries are the same, 5 is in the set but its parent is
        // not: the merge sees the new title and an empty folder 5.
        for (int i = 0; same && i < here->children.size(); ++i) {
            const QString &key = here->children.at(i);
            const VelSyncEntry *l = find(local, key);
            const VelSyncEntry *b = find(base, key);
            const VelSyncEntry *r = find(remote, key);
            // All three pointers are checked here, which is what lets copyUntouched() look up a
            // remote entry without a test for null.
            same = l && b && r && b->sameContent(*l) && r->sameContent(*l)
                && (l->kind != VelSyncEntry::Folder || untouched.contains(key));
        }
        if (same)
            untouched.insert(*it);
    }
    return untouched;
}

// One side as XBEL for the collection's three-way merge: folders, bookmarks,
// their ids, titles and links; untouched folders without their entries. What
// else the server's file carries is taken from its newest version afterwards.
QDomDocument toDocument(const VelSyncTree &tree, const QSet<QString> &untouched)
{
    QDomDocument document;
    QDomElement root = document.createElement(QLatin1String(VelXbel::Xbel));
    document.appendChild(root);
    // An explicit stack: folders nest as deep as the file says.
    QVector<QPair<const VelSyncEntry *, QDomElement>> folders;
    // If nothing changed anywhere, the document is a bare root element and the merged tree comes
    // wholly from copyUntouched().
    if (!untouched.contains(VelSyncTree::rootId()))
        folders.append({ &tree.root(), root });
    while (!folders.isEmpty()) {
        // Taking the last folder first does not disturb the order of entries: each folder's
        // children are appended to its own element in one go.
        const auto folder = folders.takeLast();
        for (const QString &key : folder.first->children) {
            const VelSyncEntry *entry = find(tree, key);
            if (!entry)
                continue;
            const bool isFolder = entry->kind == VelSyncEntry::Folder;
            QDomElement element = document.createElement(isFolder ? tagFolder : tagBookmark);
            if (!isFolder)
                element.setAttribute(attributeHref, entry->href);
            // The key becomes the id attribute, which is what the merge identifies entries by and
            // what read() finds them by afterwards.
            element.setAttribute(attributeId, key);
            QDomElement title = document.createElement(tagTitle);
            title.appendChild(document.createTextNode(entry->title));
            element.appendChild(title);
            // A copy of the handle, since the folder taken from the stack is const. DOM handles
            // share their node, so the child still ends up in the document.
            QDomElement parent = folder.second;
            parent.appendChild(element);
            // An untouched folder gets its element and title but no entries. It is equally empty
            // in the three documents, so the merge sees no removal in it.
            if (isFolder && !untouched.contains(key))
                folders.append({ entry, element });
        }
    }
    return document;
}

// Builds the result in three steps: read(), then report(), then count(). Each may run only once,
// since the counters add up from zero. It keeps references to the three trees, which must outlive
// it.
class Outcome
{
public:
    Outcome(const VelSyncTree &base, const VelSyncTree &local, const VelSyncTree &remote)
        : base(base)
        , local(local)
        , remote(remote)
    { }

    // The merged collection as a tree, the entries of untouched folders
    // from the local side. Each entry carries what the server's file had
    // beyond the merge, from its newest version.
    void read(const QDomElement &root, const QSet<QString> &untouched)
    {
        VelSyncTree &merged = result.merged;
        // Starts above whatever id was declared or used on any side, so an id given below is new.
        // With 40 as the highest, the first one is 41.
        merged.highestId = qMax(base.highestId, remote.highestId);
        for (const VelSyncTree *tree : { &base, &local, &remote }) {
            // A key that is not a number converts to 0 and leaves the highest id as it is.
            for (auto it = tree->entries.constBegin(); it != tree->entries.constEnd(); ++it)
                merged.highestId = qMax(merged.highestId, it.key().toLongLong());
        }
        merged.rootAttributes = remote.rootAttributes;
        merged.entries[VelSyncTree::rootId()].extraElements = remote.root().extraElements;

        struct Folder
        {
            QDomElement element;
            QString key;
            QString id; // in the merge; another key only for an id met twice
        };
        QVector<Folder> folders { { root, VelSyncTree::rootId(), VelSyncTree::rootId() } };
        while (!folders.isEmpty()) {
            const Folder folder = folders.takeLast();
            // The set holds ids from before the merge, so the folder's id is looked up and not its
            // key, which may have been replaced.
            if (untouched.contains(folder.id)) {
                // The element of such a folder is empty. Going on would overwrite the children
                // just copied with an empty list.
                copyUntouched(folder.id, folder.key);
                continue;
            }
            QStringList children;
            for (QDomElement element = folder.element.firstChildElement(); !element.isNull();
                 element = element.nextSiblingElement()) {
                const bool isFolder = element.tagName() == tagFolder;
                if (!isFolder && element.tagName() != tagBookmark)
                    continue;
                const QString id = element.attribute(attributeId);
                QString key = id;
                // The server's present version comes first. For an entry the server removed but
                // the merge kept, the base has the server's last version; an entry new on this
                // side is found only in local.
                const VelSyncEntry *source = find(remote, key);
                if (!source)
                    source = find(base, key);
                if (!source)
                    source = find(local, key);
                // Only entries of different kinds under one id (a server's
                // file that gave an id anew) can meet twice: one gets a new id.
                if (key.isEmpty() || merged.entries.contains(key))
                    key = QString::number(++merged.highestId);
                VelSyncEntry entry;
                if (source) {
                    entry.extraAttributes = source->extraAttributes;
                    entry.extraElements = source->extraElements;
                }
                entry.kind = isFolder ? VelSyncEntry::Folder : VelSyncEntry::Bookmark;
                entry.parent = folder.key;
                // An entry without a title element gets an empty title: a null element's text is
                // empty.
                entry.title = element.firstChildElement(tagTitle).text();
                entry.href = isFolder ? QString() : element.attribute(attributeHref);
                merged.entries.insert(key, entry);
                children.append(key);
                // The entry is already in the merged tree when its folder is put on the stack, so
                // its children list has a place to go when its turn comes.
                if (isFolder)
                    folders.append({ element, key, id });
            }
            merged.entries[folder.key].children = children;
        }
    }

    // Logs the clashes and counts the entries both sides changed without one. The conflicts carry
    // server ids, as the identity option returns the id attribute, so they can be compared with
    // the tree's keys.
    void report(const QList<VelBookmarkMerge::Conflict> &conflicts)
    {
        QSet<QString> clashed;
        for (const VelBookmarkMerge::Conflict &conflict : conflicts) {
            clashed.insert(conflict.identity);
            result.conflictLog.append(logLine(conflict));
        }
        result.conflicts = conflicts.size();
        const auto &entries = result.merged.entries;
        for (auto it = entries.constBegin(); it != entries.constEnd(); ++it) {
            const VelSyncEntry *b = find(base, it.key());
            const VelSyncEntry *l = find(local, it.key());
            const VelSyncEntry *r = find(remote, it.key());
            // Counts an entry that exists on the three sides and differs from the base on both. A
            // title changed here and a move to another folder there make one; an entry new on one
            // side or removed on one makes none.
            if (b && l && r && !sameState(*l, *b) && !sameState(*r, *b)
                && !clashed.contains(it.key()))
                ++result.merged_;
        }
    }

    // Compares the merged tree with each side. What differs from local was received, what differs
    // from remote was sent; an entry renamed here and moved there differs from both and counts
    // once in each.
    void count()
    {
        const auto &entries = result.merged.entries;
        for (auto it = entries.constBegin(); it != entries.constEnd(); ++it) {
            const VelSyncEntry *l = find(local, it.key());
            const VelSyncEntry *r = find(remote, it.key());
            // The root is not an entry to count, but its list of children is compared below like
            // that of other folders.
            if (it.key() != VelSyncTree::rootId()) {
                if (!l || !sameState(*l, *it))
                    ++result.received;
                if (!r || !sameState(*r, *it))
                    ++result.sent;
            }
            if (it->kind == VelSyncEntry::Folder) {
                // Catches what the counters miss: a new order alone changes no entry, so it raises
                // the flag with nothing received.
                if (!l || l->children != it->children)
                    result.localChanged = true;
                if (!r || r->children != it->children)
                    result.remoteChanged = true;
            }
        }
        // Entries that the merged tree no longer has are removals. One still present locally was
        // removed by the server, so it counts as received; one still on the server counts as sent.
        for (const VelSyncTree *side : { &local, &remote }) {
            for (auto it = side->entries.constBegin(); it != side->entries.constEnd(); ++it) {
                if (!entries.contains(it.key()))
                    ++(side == &local ? result.received : result.sent);
            }
        }
        // A new title or link leaves the children lists alone, so the counters have to raise the
        // flags as well.
        result.localChanged = result.localChanged || result.received > 0;
        result.remoteChanged = result.remoteChanged || result.sent > 0;
    }

    VelSyncMergeResult result;

private:
    // Fills a folder the merge saw empty. Structure, titles and links come from the local tree,
    // the extra attributes and elements from the remote one. The id must be in the untouched set:
    // only then is each entry below it sure to exist in remote.
    void copyUntouched(const QString &id, const QString &key)
    {
        VelSyncTree &merged = result.merged;
        merged.entries[key].children = local.entries.value(id).children;
        const QStringList below = local.descendants(id);
        for (const QString &child : below) {
            VelSyncEntry entry = local.entries.value(child);
            const VelSyncEntry *source = find(remote, child);
            entry.extraAttributes = source->extraAttributes;
            entry.extraElements = source->extraElements;
            // Only direct children name this folder as their parent. Those further down refer to
            // folders whose keys stay the same.
            if (entry.parent == id)
                entry.parent = key;
            merged.entries.insert(child, entry);
        }
    }

    // A line for the log naming the entry, the side whose version stays and,
    // for a clash of values, the value that lost, so nothing goes silently.
    QString logLine(const VelBookmarkMerge::Conflict &conflict) const
    {
        const QString &key = conflict.identity;
        // The merged tree comes first, so the line shows the title and link that stay. An entry
        // missing there is described from one of the sides, or by the merge's own text if none has
        // it.
        const VelSyncEntry *entry = find(result.merged, key);
        for (const VelSyncTree *tree : { &local, &remote, &base }) {
            if (!entry)
                entry = find(*tree, key);
        }
        const QString who = entry ? describe(key, *entry) : conflict.entry;
        const QString here = QStringLiteral("here");
        const QString there = QStringLiteral("on the server");
        // For a folder the conflict may come from an entry inside it, so the wording leaves both
        // possible.
        const bool folder = entry && entry->kind == VelSyncEntry::Folder;
        const QString changed = folder ? QStringLiteral("changed (it or what it holds)")
                                       : QStringLiteral("edited or moved");
        switch (conflict.kind) {
        // A clash of values needs a part for each field, put together after the switch. The other
        // kinds are told in one sentence and return from here.
        case VelBookmarkMerge::Conflict::BothChanged:
            break;
        case VelBookmarkMerge::Conflict::BothMoved:
            return QStringLiteral("%1 was moved on both sides; it stays where %2 put it")
                .arg(who,
                    conflict.oursKept ? QStringLiteral("this side") : QStringLiteral("the server"));
        case VelBookmarkMerge::Conflict::RemovedByOurs:
            // For bookmark 12 this reads: entry 12, its title and link, "was removed here but
            // edited or moved on the server; it is kept". The next case swaps the two sides.
            return QStringLiteral("%1 was removed %2 but %3 %4; it is kept")
                .arg(who, here, changed, there);
        case VelBookmarkMerge::Conflict::RemovedByTheirs:
            return QStringLiteral("%1 was removed %2 but %3 %4; it is kept")
                .arg(who, there, changed, here);
        }
        // The value that lost is still in the tree of the side that lost; the value that was kept
        // is in the merged entry.
        const VelSyncEntry *lost = find(conflict.oursKept ? remote : local, key);
        QStringList parts;
        for (const QString &field : conflict.fields) {
            // The merge names an attribute's field with a leading @ and a child element's field by
            // its bare tag.
            const bool link = field == QLatin1Char('@') + attributeHref;
            if (!entry || !lost || (!link && field != tagTitle))
                continue; // the merge sees no other field of the server's file
            parts.append(
                QStringLiteral("the %1 changed on both sides; kept \"%2\" (the later, %3), not "
                               "\"%4\"")
                    .arg(link ? QStringLiteral("link") : QStringLiteral("title"),
                        link ? entry->href : entry->title,
                        conflict.oursKept ? QStringLiteral("this side's")
                                          : QStringLiteral("the server's"),
                        link ? lost->href : lost->title));
        }
        return who + QStringLiteral(": ") + parts.join(QStringLiteral("; "));
    }

    const VelSyncTree &base;
    const VelSyncTree &local;
    const VelSyncTree &remote;
};

// The first letter keeps a folder apart from a bookmark with the same title and an empty link.
QString contentKey(const VelSyncEntry &entry)
{
    return (entry.kind == VelSyncEntry::Folder ? QStringLiteral("f\n") : QStringLiteral("b\n"))
        + entry.title + QLatin1Char('\n') + entry.href;
}

} // namespace

VelSyncMergeResult VelSyncMerge::merge(
    const VelSyncTree &base, const VelSyncTree &local, const VelSyncTree &remote, bool localIsLater)
{
    const QSet<QString> untouched = untouchedFolders(base, local, remote);
    const QDomDocument baseDocument = toDocument(base, untouched);
    const QDomDocument remoteDocument = toDocument(remote, untouched);
    // Not const, because this document becomes the result: the merge changes the nodes behind the
    // root element it is given, and read() then walks them.
    QDomDocument localDocument = toDocument(local, untouched);
    VelBookmarkMerge::Options options;
    options.identity = [](const QDomElement &element) { return element.attribute(attributeId); };
    options.oursWins = localIsLater;
    options.editBeatsRemoval = true;
    options.oursFirst = true;
    // The server's side goes in as theirs and the local side as ours, which is what oursWins,
    // oursKept and the log's wording rely on.
    const VelBookmarkMerge::Result merged = VelBookmarkMerge::merge(baseDocument.documentElement(),
        remoteDocument.documentElement(), localDocument.documentElement(), options);
    Outcome outcome(base, local, remote);
    outcome.read(localDocument.documentElement(), untouched);
    outcome.report(merged.conflicts);
    outcome.count();
    return outcome.result;
}

// Walks the two trees folder pair by folder pair from the roots, so equal entries in folders that
// are not paired do not match. A listed child must have an entry in its tree, since the lookups
// are used without a check.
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
        // Filled backwards so that taking from the end gives the server's order. For equal remote
        // bookmarks 8 and 9 the list is 9, 8: the first local one gets 8, the second 9, a third
        // stays unpaired.
        for (auto it = remoteChildren.crbegin(); it != remoteChildren.crend(); ++it) {
            if (remoteFree(*it))
                candidates[contentKey(remote.entries.find(*it).value())].append(*it);
        }
        for (const QString &child : localFolder->children) {
            const VelSyncEntry &entry = local.entries.find(child).value();
            // A child that is not free keeps its id. If it is a folder on both sides, wherever the
            // server has it now, its contents are still searched for new entries.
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
            // Taking the key out of the list means no remote entry is paired twice.
            const QString match = found->takeLast();
            pairs.insert(child, match);
            if (entry.kind == VelSyncEntry::Folder)
                folders.append({ child, match });
        }
    }
    return pairs;
}
