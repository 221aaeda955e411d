#ifndef VELSYNCLOCAL_P_H
#define VELSYNCLOCAL_P_H

#include "velsynctree_p.h"

#include <QDomElement>
#include <QHash>

// The collection's side of a sync. Each folder and bookmark of the
// collection carries a local id (its XBEL id attribute) that the sync state
// maps to the server's ids; separators and everything the server's file has
// no room for (times, descriptions, icons, metadata) stay in the collection
// only, where they are.
class VELBOOKMARKS_AUTOTEST_EXPORT VelSyncLocal
{
public:
    // Reads the collection below root (the xbel element). Entries without a
    // local id, or with one an earlier entry already has (a pasted copy), get
    // one; idsAdded() then says the collection changed. New local ids are
    // above usedIds: an id the sync state still maps to a server id (that
    // of an entry removed here since) is never given to another entry.
    explicit VelSyncLocal(const QDomElement &root, const QStringList &usedIds = QStringList());

    // The collection as a tree keyed by local ids; the root is "0".
    const VelSyncTree &tree() const { return m_tree; }
    bool idsAdded() const { return m_idsAdded; }

    // Makes the collection the merged tree. localIdOf maps a merged key to
    // the local id of its entry; keys it does not know become new entries,
    // whose local ids are added to it. Entries the merged tree lacks are
    // removed. Fields the server's file lacks are left as they are. current
    // is the collection as it is, in the merged tree's keys: entries and
    // folders equal there are left alone.
    void apply(
        const VelSyncTree &merged, QHash<QString, QString> *localIdOf, const VelSyncTree &current);

private:
    QDomElement elementFor(
        const QString &key, const VelSyncEntry &entry, QHash<QString, QString> *localIdOf);
    void arrange(QDomElement folder, const QVector<QDomElement> &children);
    QString newLocalId();

    QDomElement m_root;
    VelSyncTree m_tree;
    QHash<QString, QDomElement> m_elements;
    qint64 m_highestLocal = 0;
    bool m_idsAdded = false;
};

#endif
