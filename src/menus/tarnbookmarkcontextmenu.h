#ifndef TARNBOOKMARKCONTEXTMENU_H
#define TARNBOOKMARKCONTEXTMENU_H

#include <velbookmarkcontextmenu.h>

/// The context menu of a browser's bookmark entries: the bookmark context menu
/// with "Open in New Window" and "Open in New Tab" for bookmarks and, when the
/// setting "FilteredToolbar" is on, the toolbar mark.
/// \ingroup menus
class VELBOOKMARKS_EXPORT TarnBookmarkContextMenu : public VelBookmarkContextMenu
{
    Q_OBJECT
public:
    /// The menu of bookmark, an entry of manager's collection.
    TarnBookmarkContextMenu(
        const VelBookmark &bookmark, VelBookmarkManager *manager, VelBookmarkOwner *owner);
    ~TarnBookmarkContextMenu() override;

    void addActions() override;

public Q_SLOTS:
    /// Asks the owner to open the bookmark in a new tab.
    void openInNewTab();
    /// Asks the owner to open the bookmark in a new window.
    void openInNewWindow();
    /// Marks or unmarks the entry for the filtered toolbar, and saves.
    void toggleShowInToolbar();
};

#endif
