#ifndef VELSYNCTREE_P_H
#define VELSYNCTREE_P_H

#include "velbookmarksglobal_p.h"

#include <QByteArray>
#include <QHash>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

// One side of a sync as a plain tree: the server's file, the collection, or
// the version both agreed on last time. Entries are keyed by the server's ids
// (as text); the root folder is "0".
struct VelSyncEntry
{
    enum Kind { Folder, Bookmark };
    Kind kind = Bookmark;
    QString parent;
    QStringList children; // folders only, in order
    QString title;
    QString href;
    // What the server's file carries beyond ids, titles and links, written
    // back as it was read.
    QVector<QPair<QString, QString>> extraAttributes;
    QStringList extraElements; // unknown child elements, serialized

    bool sameContent(const VelSyncEntry &other) const
    {
        return kind == other.kind && title == other.title && href == other.href;
    }
};

struct VELBOOKMARKS_AUTOTEST_EXPORT VelSyncTree
{
    static QString rootId() { return QStringLiteral("0"); }

    QHash<QString, VelSyncEntry> entries;
    qint64 highestId = 0;
    // Attributes of the xbel element beyond its version, kept as read.
    QVector<QPair<QString, QString>> rootAttributes;

    VelSyncTree();
    const VelSyncEntry &root() const { return entries.find(rootId()).value(); }
    int count() const { return entries.size() - 1; }
    // The ids below folder, depth first, in order.
    QStringList descendants(const QString &folder) const;
};

// The server's file format: XBEL 1.0 with numeric ids and a comment carrying
// the highest id, in the exact layout the browsers' sync extension writes, so
// each side reads what the other wrote without a byte of difference.
namespace VelSyncFormat {

enum class ReadStatus { Ok, Encrypted, NotXbel };

// Reads a server file. Entries without a usable id (none, not a number, or
// one already used) get new ids above the highest.
VELBOOKMARKS_AUTOTEST_EXPORT ReadStatus read(
    const QByteArray &bytes, VelSyncTree *tree, QString *reason);

VELBOOKMARKS_AUTOTEST_EXPORT QByteArray write(const VelSyncTree &tree);

} // namespace VelSyncFormat

#endif
