#ifndef VELBOOKMARKGROUP_H
#define VELBOOKMARKGROUP_H

#include <velbookmark.h>

/// The folder view of a bookmark: its entries ("folder", "bookmark" and
/// "separator" children, in document order) and the edits on them. Edits only
/// change the DOM; the caller saves and announces them.
class VELBOOKMARKS_EXPORT VelBookmarkGroup : public VelBookmark
{
public:
    VelBookmarkGroup();
    VelBookmarkGroup(const QDomElement &element);

    VelBookmark first() const;
    VelBookmark previous(const VelBookmark &current) const;
    VelBookmark next(const VelBookmark &current) const;
    int indexOf(const VelBookmark &child) const;

    bool isOpen() const;
    bool isToolbarGroup() const;
    QDomElement findToolbar() const;
    QList<QUrl> groupUrlList() const;

    VelBookmarkGroup createNewFolder(const QString &text);
    VelBookmark createNewSeparator();
    VelBookmark addBookmark(const VelBookmark &bookmark);
    VelBookmark addBookmark(const QString &text, const QUrl &url, const QString &icon);
    bool moveBookmark(const VelBookmark &bookmark, const VelBookmark &after);
    void deleteBookmark(const VelBookmark &bookmark);

    QDomElement nextKnownTag(const QDomElement &start, bool goNext) const;
};

Q_DECLARE_TYPEINFO(VelBookmarkGroup, Q_MOVABLE_TYPE);

#endif
