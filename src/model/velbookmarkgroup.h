#ifndef VELBOOKMARKGROUP_H
#define VELBOOKMARKGROUP_H

#include <velbookmark.h>

/// The folder view of a bookmark: its entries ("folder", "bookmark" and
/// "separator" children, in document order) and the edits on them. Edits only
/// change the DOM; the caller saves and announces them with
/// VelBookmarkManager::emitChanged(). Every method of a null group is safe
/// and returns null handles, -1 or false.
/// \ingroup collection
class VELBOOKMARKS_EXPORT VelBookmarkGroup : public VelBookmark
{
public:
    /// A null group.
    VelBookmarkGroup();
    /// A group handle on element, which may be null.
    VelBookmarkGroup(const QDomElement &element);

    /// \name Entries
    /// Other children of the folder's element (its title, info, elements of
    /// other programs) are not entries and are stepped over.
    //@{
    /// The first entry; null for an empty folder.
    VelBookmark first() const;
    /// The entry before current; null when current is the first.
    VelBookmark previous(const VelBookmark &current) const;
    /// The entry after current; null when current is the last.
    VelBookmark next(const VelBookmark &current) const;
    /// The index of child among the entries; -1 when it is not one of them.
    int indexOf(const VelBookmark &child) const;
    //@}

    /// Whether the folder is shown unfolded (folded="no").
    bool isOpen() const;
    /// Whether this folder is the toolbar folder (toolbar="yes").
    bool isToolbarGroup() const;
    /// The first folder at or below this one, depth first, that is the
    /// toolbar folder; null when there is none.
    QDomElement findToolbar() const;
    /// The URLs of the bookmarks directly in this folder, in order.
    QList<QUrl> groupUrlList() const;

    /// \name Edits
    //@{
    /// Appends a new folder titled text; returns it (null for a null group).
    VelBookmarkGroup createNewFolder(const QString &text);
    /// Appends a new separator; returns it (null for a null group).
    VelBookmark createNewSeparator();
    /// Appends bookmark's element, moving it here if it is in a tree
    /// already; returns bookmark.
    VelBookmark addBookmark(const VelBookmark &bookmark);
    /// Appends a new bookmark of url (stored fully encoded) titled text with
    /// the theme icon icon; returns it (null for a null group).
    VelBookmark addBookmark(const QString &text, const QUrl &url, const QString &icon);
    /// Moves bookmark to just after after, one of this folder's entries, or
    /// to the front when after is null. Fails, changing nothing, when after
    /// is not an entry here, or when bookmark is this folder or holds it.
    bool moveBookmark(const VelBookmark &bookmark, const VelBookmark &after);
    /// Removes bookmark, with everything below it, when it is an entry of
    /// this folder; otherwise does nothing.
    void deleteBookmark(const VelBookmark &bookmark);
    //@}

    /// The first entry element from start on, going forwards (goNext) or
    /// backwards through start's siblings; null when there is none.
    QDomElement nextKnownTag(const QDomElement &start, bool goNext) const;
};

Q_DECLARE_TYPEINFO(VelBookmarkGroup, Q_MOVABLE_TYPE);

#endif
