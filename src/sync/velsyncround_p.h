#ifndef VELSYNCROUND_P_H
#define VELSYNCROUND_P_H

#include "velsyncmerge_p.h"

#include <QDomElement>
#include <QHash>
#include <QSet>

// What a collection keeps of its sync between runs, beside it: the server's
// file as of the last sync (the base of the next merge) and which local entry
// each server id is. Server ids this side gave to new entries stay
// "tentative" until a write of the server's file succeeded: another writer
// may have given the same id to something else meanwhile.
struct VELBOOKMARKS_AUTOTEST_EXPORT VelSyncState
{
    QString server; // the file this state belongs to
    QByteArray base; // empty before the first sync
    QHash<QString, QString> localIdOf; // server id -> local id
    QSet<QString> tentative;

    static QString pathFor(const QString &collection);
    // An unreadable state counts as none: the next sync merges both sides
    // as a first sync does, which loses nothing.
    static VelSyncState load(const QString &path, const QString &server, QString *warning);
    bool save(const QString &path, QString *reason) const;
};

// One merge of a sync, on the collection's DOM: reads the collection, maps
// it to server ids, merges it with base and remote, applies the result to the
// collection and gives the server's new file.
struct VELBOOKMARKS_AUTOTEST_EXPORT VelSyncRound
{
    VelSyncMergeResult result;
    QByteArray serverFile; // what the server's file becomes
    bool collectionChanged = false; // the collection must be saved
    VelSyncState state; // the state once the collection is saved

    static VelSyncRound run(const QDomElement &collectionRoot, const VelSyncState &state,
        const VelSyncTree &remote, bool localIsLater);
};

#endif
