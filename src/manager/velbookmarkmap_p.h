#ifndef VELBOOKMARKMAP_P_H
#define VELBOOKMARKMAP_P_H

#include <velbookmark.h>
#include <velbookmarkgrouptraverser.h>

#include <QList>
#include <QMap>
#include <QString>

class VelBookmarkManager;

// The bookmarks of a collection by their stored "href", built from the whole
// tree on first use and again after every read of the file.
class VelBookmarkMap : public VelBookmarkGroupTraverser
{
public:
    VelBookmarkMap() = default;

    void rebuildIfStale(const VelBookmarkManager *manager);
    QList<VelBookmark> bookmarksForUrl(const QString &url) const;
    // Also lets go of the bookmarks of the old document at once.
    void markStale()
    {
        m_stale = true;
        m_index.clear();
    }

private:
    void visit(const VelBookmark &bookmark) override;
    void visitEnter(const VelBookmarkGroup &) override { }
    void visitLeave(const VelBookmarkGroup &) override { }

    QMap<QString, QList<VelBookmark>> m_index;
    bool m_stale = true;
};

#endif
