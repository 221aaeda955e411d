/*
 * Loads and saves what a collection remembers of its last sync, and runs one merge between the
 * collection and the server's file. A run re-keys the collection by server ids, pairs its new
 * entries with equal new ones of the server, numbers the others and then merges. The result is
 * applied to the collection's DOM and written out as the server's new bytes, but the server's file
 * itself is not written here. For that reason the returned state still has the old base and marks
 * ids the server does not have yet as tentative.
 */
#include "velsyncround_p.h"

#include "velfilewriter_p.h"
#include "velsynclocal_p.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

QString VelSyncState::pathFor(const QString &collection)
{
    return collection + QLatin1String(".sync");
}

// Each early return gives a state with the server set and nothing else, which the next run treats
// as a first sync. The warning is written only for a file that cannot be opened or parsed and is
// otherwise left as the caller had it.
VelSyncState VelSyncState::load(const QString &path, const QString &server, QString *warning)
{
    VelSyncState state;
    state.server = server;
    QFile file(path);
    if (!file.exists())
        return state;
    if (!file.open(QIODevice::ReadOnly)) {
        *warning = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return state;
    }
    QJsonParseError error;
    // Parsing damaged text gives a null document and so an empty object, which is why the error
    // can be checked after this line.
    const QJsonObject object = QJsonDocument::fromJson(file.readAll(), &error).object();
    if (error.error != QJsonParseError::NoError) {
        *warning = QStringLiteral("%1 is damaged (%2); the next sync merges both sides anew")
                       .arg(path, error.errorString());
        return state;
    }
    if (object.value(QLatin1String("server")).toString() != server)
        return state; // another server or file: a first sync with it
    state.base = object.value(QLatin1String("base")).toString().toUtf8();
    const QJsonObject map = object.value(QLatin1String("map")).toObject();
    for (auto it = map.constBegin(); it != map.constEnd(); ++it)
        state.localIdOf.insert(it.key(), it.value().toString());
    for (const auto &id : object.value(QLatin1String("tentative")).toArray())
        state.tentative.insert(id.toString());
    return state;
}

bool VelSyncState::save(const QString &path, QString *reason) const
{
    QJsonObject object;
    object.insert(QLatin1String("server"), server);
    // The base is kept as text within the JSON, so its bytes have to be UTF-8.
    object.insert(QLatin1String("base"), QString::fromUtf8(base));
    QJsonObject map;
    for (auto it = localIdOf.constBegin(); it != localIdOf.constEnd(); ++it)
        map.insert(it.key(), it.value());
    object.insert(QLatin1String("map"), map);
    QJsonArray ids;
    for (const QString &id : tentative)
        ids.append(id);
    object.insert(QLatin1String("tentative"), ids);
    return VelFileWriter::replaceContent(
        path, QJsonDocument(object).toJson(QJsonDocument::Compact), reason);
}

namespace {

// The collection's tree re-keyed by server ids. Entries the state knows keep
// their server id; new ones (and those whose tentative id the server gave to
// something else) get a key of "new:" and their local id.
VelSyncTree toServerIds(const VelSyncTree &local, const VelSyncState &state,
    const VelSyncTree &base, const VelSyncTree &remote, QHash<QString, QString> *localOf)
{
    // The state maps server ids to local ids; the collection is walked by local ids and needs the
    // other direction.
    QHash<QString, QString> serverOf;
    for (auto it = state.localIdOf.constBegin(); it != state.localIdOf.constEnd(); ++it)
        serverOf.insert(it.value(), it.key());
    // Tells whether a server id still means this entry. In the base the kind is enough, even if
    // the server has since removed it: the merge must see that removal. Outside the base the
    // remote must have it with the same kind, and a tentative id also needs the same content. If
    // 41 was given to bookmark A here but is bookmark B on the server, A counts as new.
    auto known = [&](const QString &serverId, const VelSyncEntry &entry) {
        const auto inBase = base.entries.constFind(serverId);
        if (inBase != base.entries.constEnd())
            return inBase->kind == entry.kind;
        const auto inRemote = remote.entries.constFind(serverId);
        if (inRemote == remote.entries.constEnd() || inRemote->kind != entry.kind)
            return false;
        return !state.tentative.contains(serverId) || inRemote->sameContent(entry);
    };
    // The map must be complete before the second loop, which translates parents and children that
    // may come later in the container than the entry naming them.
    QHash<QString, QString> keyOf { { VelSyncTree::rootId(), VelSyncTree::rootId() } };
    for (auto it = local.entries.constBegin(); it != local.entries.constEnd(); ++it) {
        if (it.key() == VelSyncTree::rootId())
            continue;
        const QString serverId = serverOf.value(it.key());
        keyOf.insert(it.key(),
            !serverId.isEmpty() && known(serverId, *it) ? serverId
                                                        : QLatin1String("new:") + it.key());
    }
    VelSyncTree tree;
    for (auto it = local.entries.constBegin(); it != local.entries.constEnd(); ++it) {
        VelSyncEntry entry = *it;
        entry.parent = keyOf.value(entry.parent);
        for (QString &child : entry.children)
            child = keyOf.value(child);
        const QString key = keyOf.value(it.key());
        tree.entries.insert(key, entry);
        localOf->insert(key, it.key());
    }
    return tree;
}

// Gives entries new keys, fixing their folders' and children's references.
void rename(VelSyncTree &tree, const QHash<QString, QString> &names)
{
    // The order of renames does not matter, because each one also corrects the entries next to it.
    // If a folder becomes 41 first, its new child already names 41 as parent when its own turn
    // comes. A new name must not be in the tree yet, or it would replace that entry.
    for (auto it = names.constBegin(); it != names.constEnd(); ++it) {
        VelSyncEntry entry = tree.entries.take(it.key());
        QStringList &siblings = tree.entries[entry.parent].children;
        // Replaced in place, so the entry keeps its position in the folder.
        siblings[siblings.indexOf(it.key())] = it.value();
        for (const QString &child : qAsConst(entry.children))
            tree.entries[child].parent = it.value();
        tree.entries.insert(it.value(), entry);
    }
}

qint64 highestKnownId(const VelSyncTree &base, const VelSyncTree &remote, const VelSyncState &state)
{
    qint64 highest = qMax(base.highestId, remote.highestId);
    for (const VelSyncTree *tree : { &base, &remote }) {
        for (auto it = tree->entries.constBegin(); it != tree->entries.constEnd(); ++it)
            highest = qMax(highest, it.key().toLongLong());
    }
    // The state may know ids that neither file has, such as one given in a round whose server
    // write failed. They count as used.
    for (auto it = state.localIdOf.constBegin(); it != state.localIdOf.constEnd(); ++it)
        highest = qMax(highest, it.key().toLongLong());
    return highest;
}

} // namespace

VelSyncRound VelSyncRound::run(const QDomElement &collectionRoot, const VelSyncState &state,
    const VelSyncTree &remote, bool localIsLater)
{
    VelSyncRound round;
    VelSyncLocal local(collectionRoot, state.localIdOf.values());
    VelSyncTree base;
    QString ignored;
    // A base that cannot be read is taken as empty, as before a first sync, and the reason is
    // dropped.
    if (!state.base.isEmpty()
        && VelSyncFormat::read(state.base, &base, &ignored) != VelSyncFormat::ReadStatus::Ok)
        base = VelSyncTree();

    QHash<QString, QString> localOf; // key -> local id
    VelSyncTree ours = toServerIds(local.tree(), state, base, remote, &localOf);

    // New entries equal to new entries of the server (both sides added the
    // same, or a first sync) become one; the others get fresh server ids.
    auto freeHere = [](const QString &key) { return key.startsWith(QLatin1String("new:")); };
    // A remote entry that is in the base but no longer here was removed on this side. Pairing it
    // with a new entry would hide that removal from the merge.
    auto freeThere = [&](const QString &key) {
        return !base.entries.contains(key) && !ours.entries.contains(key);
    };
    QHash<QString, QString> names = VelSyncMerge::matchByContent(ours, remote, freeHere, freeThere);
    // Numbering comes after the pairing, so only entries without a partner use up an id: with 40
    // as the highest known, they get 41, 42 and so on.
    qint64 next = highestKnownId(base, remote, state);
    for (auto it = ours.entries.constBegin(); it != ours.entries.constEnd(); ++it) {
        if (freeHere(it.key()) && !names.contains(it.key()))
            names.insert(it.key(), QString::number(++next));
    }
    // Done after the loop, since it takes out and inserts the very entries the loop walks over.
    rename(ours, names);
    QHash<QString, QString> localIdOf;
    // Keys that were not renamed stand for themselves, so the map covers every entry of the
    // collection.
    for (auto it = localOf.constBegin(); it != localOf.constEnd(); ++it)
        localIdOf.insert(names.value(it.key(), it.key()), it.value());

    round.result = VelSyncMerge::merge(base, ours, remote, localIsLater);
    // Ids added to the collection have to be saved even when the merge changed nothing, or the
    // state would refer to ids the saved collection lacks.
    round.collectionChanged = local.idsAdded() || round.result.localChanged;
    if (round.result.localChanged)
        local.apply(round.result.merged, &localIdOf, ours);
    round.serverFile = VelSyncFormat::write(round.result.merged);

    round.state.server = state.server;
    // The merged file is not on the server yet, so the last agreed version remains the base.
    round.state.base = state.base;
    // The root has the same key in every tree and needs no mapping.
    localIdOf.remove(VelSyncTree::rootId());
    for (auto it = localIdOf.constBegin(); it != localIdOf.constEnd(); ++it) {
        // An entry the merge removed drops out of the map with its id.
        if (!round.result.merged.entries.contains(it.key()))
            continue;
        round.state.localIdOf.insert(it.key(), it.value());
        // This also marks an entry the server removed and the merge kept. While its id is in the
        // base, the next run accepts it without looking at this set.
        if (!remote.entries.contains(it.key()))
            round.state.tentative.insert(it.key());
    }
    return round;
}
