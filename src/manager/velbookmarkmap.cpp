/*
 * Finds bookmarks by their stored address through an index filled by walking the whole tree.
 * rebuildIfStale() has to run before bookmarksForUrl(), which reads the index as it stands.
 */
#include "velbookmarkgroup.h"
#include "velbookmarkmanager.h"
#include "velbookmarkmap_p.h"

void VelBookmarkMap::rebuildIfStale(const VelBookmarkManager *manager)
{
    // Loading the collection first: the read marks the index stale.
    const VelBookmarkGroup root = manager->root();
    if (!m_stale)
        return;
    m_stale = false;
    m_index.clear();
    traverse(root);
}

QList<VelBookmark> VelBookmarkMap::bookmarksForUrl(const QString &url) const
{
    return m_index.value(url);
}

void VelBookmarkMap::visit(const VelBookmark &bookmark)
{
    if (bookmark.isSeparator())
        return;
    // Bookmarks that share an address collect in one list, so duplicates are all found.
    m_index[bookmark.internalElement().attribute(QStringLiteral("href"))].append(bookmark);
}
